# Ways a run ends or pauses from outside: Ctrl-\ (SIGQUIT), and a terminal type that cannot
# show the screen. Every end gives the terminal back and leaves no file of the run behind.
source "$LYMVEX_E2E_LIB"
export LC_ALL=C.UTF-8  # columns of the captured screen count characters

cp "$LYMVEX_FIXTURES/report/basic.cla" "$E2E_DIR/basic.cla"

only_left() {
  local left
  left=$(cd "$E2E_DIR" && ls -A | sort | tr '\n' ' ')
  [ "$left" = "$1" ] || e2e_fail "$2: the directory holds '$left', not '$1'"
}
# viewer_for SOURCE: from the main dialog to the viewer of SOURCE's report on the screen.
viewer_for() {
  e2e_wait_for "Input file name:"
  e2e_text "$1"
  e2e_keys Enter M-o
  e2e_wait_for "Destination:"
  e2e_keys Up Enter Enter
  e2e_wait_for 'Viewing: RPT00001.$$$'
}

# --- Ctrl-\ while the viewer shows the report: ended as an interrupt is, exit 128 + 3, with
# the work file and the temporary report removed.
e2e_start
viewer_for basic.cla
[ -e "$E2E_DIR/workfile" ] && [ -e "$E2E_DIR/RPT00001.\$\$\$" ] || e2e_fail "the files of the report are missing"
e2e_keys 'C-\'
e2e_wait_exit
[ "$E2E_EXIT" -eq 131 ] || e2e_fail "exit code $E2E_EXIT after Ctrl-\\"
e2e_terminal_restored || e2e_fail "terminal not restored after Ctrl-\\"
only_left "basic.cla " "Ctrl-\\ in the viewer"

# --- A terminal type that cannot move the cursor is refused as an unknown one is: one line on
# standard error, exit 2, nothing drawn.
for term in dumb no-such-terminal; do
  # A terminal that is taken nonetheless waits for keys that never come: the time limit ends it.
  out=$(cd "$E2E_DIR" && TERM=$term timeout -s KILL 10 script -qec \
    "'$LYMVEX_BIN_DIR/lymvex'; echo \"exit \$?\"" /dev/null </dev/null | tr -d '\r' || true)
  [ "$(printf '%s\n' "$out" | tail -1)" = "exit 2" ] || { echo "FAIL: TERM=$term: $out" >&2; exit 1; }
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 2 ] || { echo "FAIL: TERM=$term: not one line: $out" >&2; exit 1; }
  printf '%s\n' "$out" | head -1 | grep -q "^lymvex: .*terminal" ||
    { echo "FAIL: TERM=$term: no reason given: $out" >&2; exit 1; }
done
only_left "basic.cla " "refused terminals"
echo "PASS"
