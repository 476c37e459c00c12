# Links and names that would lead the report onto the wrong file: the temporary report's name
# swapped for a link while the run waits. No file but the report's own is ever written.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8  # columns of the captured screen count characters

cp "$LYMVEX_FIXTURES/report/basic.cla" "$E2E_DIR/basic.cla"
mkdir -p "$E2E_ROOT/tmp"
printf 'Notes that must survive\r\n' >"$E2E_ROOT/victim"
cp "$E2E_ROOT/victim" "$E2E_ROOT/victim.orig"

victim_intact() {
  cmp -s "$E2E_ROOT/victim" "$E2E_ROOT/victim.orig" || e2e_fail "$1: the file behind the link was written"
}
only_left() {
  local left
  left=$(cd "$E2E_DIR" && ls -A | sort | tr '\n' ' ')
  [ "$left" = "$1" ] || e2e_fail "$2: the directory holds '$left', not '$1'"
}

# --- RPT00001.$$$ replaced by a link to another file while the key-rebuild notice waits (the
# temporary file is made before the work file is opened): the report still goes into the file
# that was made for it, and the link is what the end removes.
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
e2e_wait_for "Viewing: $E2E_ROOT/tmp/RPT00001.\$\$\$"
victim_intact "a link swapped in for the temporary report"
e2e_keys M-x
e2e_wait_exit
[ "$E2E_EXIT" -eq 0 ] || e2e_fail "swapped temporary report: exit code $E2E_EXIT"
victim_intact "a link swapped in for the temporary report, at the end"
[ -z "$(ls -A "$E2E_ROOT/tmp")" ] || e2e_fail "left in CLATMP: $(ls -A "$E2E_ROOT/tmp")"
only_left "basic.cla " "swapped temporary report"
echo "PASS"
