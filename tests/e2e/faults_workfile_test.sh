# The work file's faults as a user meets them: a current directory that is read-only, a stale work
# file from a killed run, a damaged one, a file named "workfile" that is not ours, and a second
# copy of the program in the same directory. Each ends with a clear message and loses nothing:
# no file of someone else is touched, and no file of the failed run is left behind.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8  # columns of the captured screen count characters

fixtures="${LYMVEX_FIXTURES:?}/report"
cp "$fixtures/basic.cla" "$fixtures/many.cla" "$E2E_DIR/"
mkdir -p "$E2E_ROOT/tmp"

# report_to_screen SOURCE: names the source, then SCREEN and Ok in the destination dialog.
report_to_screen() {
  e2e_wait_for "Input file name:"
  e2e_text "$1"
  e2e_keys Enter M-o
  e2e_wait_for "Destination:"
  e2e_keys Up Enter Enter
}
# report_to_file SOURCE NAME: the same with a file destination.
report_to_file() {
  e2e_wait_for "Input file name:"
  e2e_text "$1"
  e2e_keys Enter M-o
  e2e_wait_for "Destination:"
  e2e_keys Down Down Down Down Down Down Down Down Down Enter
  e2e_text "$2"
  e2e_keys Enter M-o
}
# expect_stop ERROR-LINE CODE: the stop message shows the line; Ok ends the program with CODE.
expect_stop() {
  e2e_wait_for "Cause: workfile File could not be opened"
  e2e_wait_for "$1"
  e2e_keys Enter
  e2e_wait_exit
  [ "$E2E_EXIT" -eq "$2" ] || e2e_fail "after '$1': exit code $E2E_EXIT, not $2"
  e2e_terminal_restored || e2e_fail "after '$1': terminal not restored"
}
listing() { (cd "$1" && ls -A | sort | tr '\n' ' '); }
# The temporary reports left in CLATMP, which a failed run must not add to.
no_temp_reports() {
  [ -z "$(ls -A "$E2E_ROOT/tmp")" ] || e2e_fail "$1: left in CLATMP: $(ls -A "$E2E_ROOT/tmp")"
}

# --- A read-only current directory: the work file and the temporary report go to a private
# folder under $TMPDIR, the report is made and shown, and the folder goes at the end. Root writes
# anywhere, so the program then runs as "nobody" in a directory that only root may write.
readonly_wrap=""
if [ "$(id -u)" -eq 0 ]; then
  nobody_wrap="setpriv --reuid=65534 --regid=65534 --clear-groups"  # nobody
  if $nobody_wrap test -x "$LYMVEX_BIN_DIR/lymvex" 2>/dev/null; then
    readonly_wrap=$nobody_wrap
  else
    echo "SKIP: read-only directory: root cannot be denied and lymvex cannot run as nobody here"
  fi
fi
if [ "$(id -u)" -ne 0 ] || [ -n "$readonly_wrap" ]; then
  chmod 755 "$E2E_ROOT"
  mkdir -p "$E2E_ROOT/ro" "$E2E_ROOT/src" "$E2E_ROOT/tmpdir"
  cp "$fixtures/basic.cla" "$E2E_ROOT/src/"
  [ -n "$readonly_wrap" ] && chown -R 65534 "$E2E_ROOT/src" "$E2E_ROOT/tmp" "$E2E_ROOT/tmpdir"
  chmod 555 "$E2E_ROOT/ro"
  saved_dir=$E2E_DIR
  E2E_DIR="$E2E_ROOT/ro"
  E2E_WRAP="$readonly_wrap" E2E_ENV="TMPDIR=$E2E_ROOT/tmpdir" e2e_start
  report_to_screen "$E2E_ROOT/src/basic.cla"
  e2e_wait_for "Viewing: $E2E_ROOT/src/basic.cla"
  e2e_wait_for "Screen layout:"
  private=$(ls -d "$E2E_ROOT"/tmpdir/lymvex.* 2>/dev/null | head -1)
  [ -n "$private" ] && [ -e "$private/workfile" ] && [ -e "$private/RPT00001.\$\$\$" ] ||
    e2e_fail "read-only directory: no work file and report in a private folder: $(ls -AR "$E2E_ROOT/tmpdir")"
  e2e_keys M-x
  e2e_wait_exit
  [ "$E2E_EXIT" -eq 0 ] || e2e_fail "read-only directory: exit code $E2E_EXIT"
  [ -z "$(ls -A "$E2E_ROOT/ro")" ] || e2e_fail "read-only directory: $(ls -A "$E2E_ROOT/ro")"
  [ -z "$(ls -A "$E2E_ROOT/tmpdir")" ] || e2e_fail "the private folder stays: $(ls -AR "$E2E_ROOT/tmpdir")"
  no_temp_reports "read-only directory"
  chmod 755 "$E2E_ROOT/ro"
  [ -n "$readonly_wrap" ] && chown -R root "$E2E_ROOT/tmp" "$E2E_ROOT/tmpdir"
  E2E_DIR=$saved_dir
  e2e_restart
fi

# --- A stale work file from a killed run: the next run reuses it, emptied, and removes it.
e2e_start
report_to_screen many.cla
e2e_wait_for 'Viewing: '
kill -KILL "$(e2e_pid)"
e2e_wait_exit
[ -e "$E2E_DIR/workfile" ] || e2e_fail "the killed run left no work file to test with"
cp "$E2E_DIR/workfile" "$E2E_ROOT/stale.workfile"
rm -f "$E2E_DIR/RPT00001.\$\$\$"
# Its writes were never committed; records a stale file might still hold must not reach the report.
if command -v sqlite3 >/dev/null; then
  sqlite3 "$E2E_DIR/workfile" "INSERT INTO keyed_records VALUES (1, 99, 1, 'aSTALE:RECORD')"
fi
e2e_restart
e2e_start
report_to_file basic.cla out.rpt
e2e_wait_for "Viewing: out.rpt"
cmp -s "$E2E_DIR/out.rpt" "$fixtures/basic.rpt" ||
  e2e_fail "the report over a stale work file: $(cmp "$E2E_DIR/out.rpt" "$fixtures/basic.rpt" 2>&1)"
e2e_keys M-x
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "stale work file: exit code $E2E_EXIT"
[ ! -e "$E2E_DIR/workfile" ] || e2e_fail "the stale work file was not removed at the end"
rm -f "$E2E_DIR/out.rpt"

# --- Files named "workfile" that are not a work file: reported, never touched, never removed.
# damaged: a work file of ours whose pages after the first are overwritten.
head -c 4096 "$E2E_ROOT/stale.workfile" >"$E2E_ROOT/damaged"
head -c 65536 /dev/zero | tr '\0' '\245' >>"$E2E_ROOT/damaged"
printf 'Notes for Monday\r\n' >"$E2E_ROOT/text"
printf 'SQLite format 3\0' >"$E2E_ROOT/header-only"
for kind in damaged text header-only; do
  e2e_restart
  cp "$E2E_ROOT/$kind" "$E2E_DIR/workfile"
  before=$(listing "$E2E_DIR")
  E2E_ENV="CLATMP=$E2E_ROOT/tmp" e2e_start
  report_to_screen basic.cla
  e2e_wait_for "File : workfile"
  expect_stop "Error: 36 - Invalid Data File" 0
  cmp -s "$E2E_DIR/workfile" "$E2E_ROOT/$kind" || e2e_fail "$kind: the workfile was changed"
  [ "$(listing "$E2E_DIR")" = "$before" ] || e2e_fail "$kind: the directory holds $(listing "$E2E_DIR")"
  no_temp_reports "$kind"
done
# Another program's SQLite database named workfile: its layout is refused with code 47, and a run
# that only starts and ends (Esc) does not delete it either.
if command -v sqlite3 >/dev/null; then
  e2e_restart
  rm -f "$E2E_DIR/workfile"
  sqlite3 "$E2E_DIR/workfile" "CREATE TABLE notes (x); INSERT INTO notes VALUES ('keep me')"
  cp "$E2E_DIR/workfile" "$E2E_ROOT/foreign.db"
  e2e_start
  report_to_screen basic.cla
  e2e_wait_for "Error accessing: workfile"
  e2e_wait_for "Code: 47 Invalid Record Declaration"
  e2e_keys Enter
  e2e_wait_exit
  [ "$E2E_EXIT" -eq 47 ] || e2e_fail "a foreign database: exit code $E2E_EXIT, not 47"
  e2e_restart
  e2e_start
  e2e_wait_for "Input file name:"
  e2e_keys Escape
  e2e_wait_exit
  cmp -s "$E2E_DIR/workfile" "$E2E_ROOT/foreign.db" || e2e_fail "the foreign database was changed or removed"
  [ ! -e "$E2E_DIR/RPT00001.\$\$\$" ] || e2e_fail "the run ended by code 47 left its temporary report"
else
  echo "SKIP: another program's database named workfile: no sqlite3 command to make one"
fi

# A symbolic link named workfile, pointing nowhere yet: never followed, never removed.
e2e_restart
rm -f "$E2E_DIR/workfile"
ln -s "$E2E_ROOT/elsewhere.db" "$E2E_DIR/workfile"
E2E_ENV="CLATMP=$E2E_ROOT/tmp" e2e_start
report_to_screen basic.cla
expect_stop "Error: 36 - Invalid Data File" 0
[ -L "$E2E_DIR/workfile" ] || e2e_fail "the workfile link was removed"
[ ! -e "$E2E_ROOT/elsewhere.db" ] || e2e_fail "a work file was made where the link points"
no_temp_reports "a workfile link"
rm -f "$E2E_DIR/workfile"
cp "$E2E_ROOT/header-only" "$E2E_DIR/workfile"

# Cancel in the destination dialog never opens the work file: nothing is said, nothing touched.
e2e_restart
e2e_start
e2e_wait_for "Input file name:"
e2e_text "basic.cla"
e2e_keys Enter M-o
e2e_wait_for "Destination:"
e2e_keys M-c
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "Cancel beside a foreign workfile: exit code $E2E_EXIT"
cmp -s "$E2E_DIR/workfile" "$E2E_ROOT/header-only" || e2e_fail "Cancel touched the foreign workfile"
rm -f "$E2E_DIR/workfile"

# --- A second copy in the same directory: refused with "Sharing Violation"; the first copy's
# work file and temporary report survive it, and its own temporary report does not.
e2e_restart
e2e_start
report_to_screen many.cla
e2e_wait_for 'Viewing: '
E2E_SESSION=second e2e_start
E2E_SESSION=second report_to_screen basic.cla
E2E_SESSION=second e2e_wait_for "File : workfile"
E2E_SESSION=second expect_stop "Error: 64 - Sharing Violation" 0
[ -e "$E2E_DIR/workfile" ] && [ -e "$E2E_DIR/RPT00001.\$\$\$" ] ||
  e2e_fail "the second copy took the first one's files: $(listing "$E2E_DIR")"
[ ! -e "$E2E_DIR/RPT00002.\$\$\$" ] || e2e_fail "the second copy left its temporary report"
# The first copy goes on as if nothing happened.
e2e_keys End
e2e_wait_gone "Procedure Name: Many"
e2e_keys M-x
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "the first copy: exit code $E2E_EXIT"
[ "$(listing "$E2E_DIR")" = "basic.cla many.cla " ] || e2e_fail "left behind: $(listing "$E2E_DIR")"
echo "PASS"
