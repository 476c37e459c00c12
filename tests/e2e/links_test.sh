# Links and names that would lead the report onto the wrong file: the temporary report's name
# swapped for a link while the run waits, a destination that leads to the work file (through a
# link that dangles until the work file is made), the names of the work file's side files, and a
# user's own file of such a name. No file but the report's own is ever written or removed.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8  # columns of the captured screen count characters

cp "$LYMVEX_FIXTURES/report/basic.cla" "$E2E_DIR/basic.cla"
mkdir -p "$E2E_ROOT/tmp"
printf 'Notes that must survive\r\n' >"$E2E_ROOT/victim"
cp "$E2E_ROOT/victim" "$E2E_ROOT/victim.orig"

victim_intact() {
  cmp -s "$E2E_ROOT/victim" "$E2E_ROOT/victim.orig" || e2e_fail "$1: the file behind the link was written"
}

# --- RPT00001.$$$ replaced by a link to another file while the key-rebuild notice waits (the
# temporary file is made before the work file is opened): the report still goes into the file
# that was made for it, the viewer shows that file, and the end leaves the link, which is not
# the program's own, where it is.
cp "$LYMVEX_FIXTURES/shell/missing_key.db" "$E2E_DIR/workfile"
E2E_ENV="CLATMP=$E2E_ROOT/tmp" e2e_start
e2e_wait_for "Input file name:"
e2e_text "basic.cla"
e2e_keys Enter M-o
e2e_wait_for "Destination:"
e2e_keys Up Enter Enter
e2e_wait_for "Key file is invalid"
[ -f "$E2E_ROOT/tmp/RPT00001.\$\$\$" ] || e2e_fail "no temporary report before the work file opens"
rm "$E2E_ROOT/tmp/RPT00001.\$\$\$"
ln -s "$E2E_ROOT/victim" "$E2E_ROOT/tmp/RPT00001.\$\$\$"
e2e_keys Enter
e2e_wait_for "Viewing: basic.cla"
e2e_wait_for "Screen layout:"
e2e_screen | grep -qF "Notes that must survive" && e2e_fail "the viewer shows the file behind the link"
victim_intact "a link swapped in for the temporary report"
e2e_keys M-x
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "swapped temporary report: exit code $E2E_EXIT"
victim_intact "a link swapped in for the temporary report, at the end"
[ -L "$E2E_ROOT/tmp/RPT00001.\$\$\$" ] || e2e_fail "the link swapped in was deleted"
rm -f "$E2E_ROOT/tmp/RPT00001.\$\$\$"
[ -z "$(ls -A "$E2E_ROOT/tmp")" ] || e2e_fail "left in CLATMP: $(ls -A "$E2E_ROOT/tmp")"
e2e_only_left "basic.cla " "swapped temporary report"

# --- Destinations that reach the work file or a side file of it are refused in the dialog: a
# link to "workfile" that dangles while the dialog looks, and each side file's own name.
e2e_restart
ln -s workfile "$E2E_DIR/out.rpt"
e2e_start
for name in out.rpt workfile-journal workfile-wal ./workfile-shm; do
  if [ "$name" = out.rpt ]; then
    e2e_to_file basic.cla "$name"
  else
    e2e_keys Enter
    e2e_wait_gone "The report cannot be written over"
    for ((i = 0; i < 20; i++)); do e2e_keys BSpace; done
    e2e_text "$name"
    e2e_keys Enter M-o
  fi
  e2e_wait_for "The report cannot be written over"
  e2e_wait_for "the program's work file."
done
e2e_keys Enter
e2e_wait_gone "The report cannot be written over"
e2e_keys M-c
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "refused destinations: exit code $E2E_EXIT"
[ -L "$E2E_DIR/out.rpt" ] || e2e_fail "the user's link was removed"
e2e_only_left "basic.cla out.rpt " "refused destinations"

# --- The same link made after the dialog accepted the name, while the key-rebuild notice waits:
# refused when the report opens, the work file untouched by it, the link kept.
e2e_restart
rm "$E2E_DIR/out.rpt"
cp "$LYMVEX_FIXTURES/shell/missing_key.db" "$E2E_DIR/workfile"
e2e_start
e2e_to_file basic.cla out.rpt
e2e_wait_for "Key file is invalid"
ln -s workfile "$E2E_DIR/out.rpt"
e2e_keys Enter
e2e_wait_for "The report could not be written to"
e2e_wait_for "Error 5: Access Denied"
e2e_screen | grep -qF "Viewing:" && e2e_fail "a report over the work file was shown"
e2e_keys Enter
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "a link to the work file at open: exit code $E2E_EXIT"
[ -L "$E2E_DIR/out.rpt" ] || e2e_fail "the user's link was removed"
e2e_only_left "basic.cla out.rpt " "a link to the work file at open"
rm "$E2E_DIR/out.rpt"

# --- A user's own file named as a side file of the work file: SQLite would take it for its own,
# so the work file is refused with a message naming it, and the file survives the run.
for side in workfile-journal workfile-wal workfile-shm; do
  e2e_restart
  printf 'my own notes\r\n' >"$E2E_DIR/$side"
  e2e_start
  e2e_wait_for "Input file name:"
  e2e_text "basic.cla"
  e2e_keys Enter M-o
  e2e_wait_for "Destination:"
  e2e_keys Up Enter Enter
  e2e_wait_for "Cause: workfile File could not be opened"
  e2e_wait_for "File : $side"
  e2e_wait_for "Error: 36 - Invalid Data File"
  e2e_keys Enter
  e2e_wait_exit
  [ "$E2E_EXIT" -eq 0 ] || e2e_fail "a user's $side: exit code $E2E_EXIT"
  [ "$(cat "$E2E_DIR/$side")" = $'my own notes\r' ] || e2e_fail "a user's $side was changed or removed"
  e2e_only_left "basic.cla $side " "a user's $side"
  rm "$E2E_DIR/$side"
done
echo "PASS"
