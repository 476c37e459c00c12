# Memory running out while the report is written (an allocation failing, as under ulimit -v):
# the interactive program says "Not enough memory" in its stop message and ends with exit 1, its
# work file and the partial report removed; the batch command says so on standard error.
source "$LYMVEX_E2E_LIB"

shim=${LYMVEX_FAULT_SHIM:-}
# ldd's list is read whole: a grep that quits at the first match could end ldd by SIGPIPE, and
# the failed pipe would let a sanitizer build run the shim.
if [ -z "$shim" ] || [ ! -f "$shim" ] || grep -q 'lib[at]san' <<<"$(ldd "$LYMVEX_BIN_DIR/lymvex")"; then
  echo "SKIP: no fault shim that can load before this build's run-time libraries"
  exit 77
fi
shim=$(realpath "$shim")
cp "${LYMVEX_FIXTURES:?}/report/many.cla" "$E2E_DIR/"
mkdir -p "$E2E_DIR/out" "$E2E_ROOT/tmp"
out=$(realpath "$E2E_DIR/out")

# The first allocation after the report's folder is opened for the report (by its full name)
# fails.
E2E_ENV="LD_PRELOAD=$shim LYMVEX_FAIL_MALLOC=$out CLATMP=$E2E_ROOT/tmp" e2e_start
e2e_wait_for "Input file name:"
e2e_text many.cla
e2e_keys Enter M-o
e2e_wait_for "Destination:"
e2e_keys Down Down Down Down Down Down Down Down Down Enter
e2e_text out/many.rpt
e2e_keys Enter M-o
e2e_wait_for "Not enough memory"
e2e_keys Enter
e2e_wait_exit
[ "$E2E_EXIT" -eq 1 ] || e2e_fail "exit code $E2E_EXIT after running out of memory, not 1"
e2e_terminal_restored || e2e_fail "terminal not restored after running out of memory"
[ -e "$E2E_DIR/workfile" ] && e2e_fail "the work file was left behind"
[ -z "$(ls -A "$E2E_DIR/out")" ] || e2e_fail "left in the report's folder: $(ls -A "$E2E_DIR/out")"
[ -z "$(ls -A "$E2E_ROOT/tmp")" ] || e2e_fail "left in CLATMP: $(ls -A "$E2E_ROOT/tmp")"

# The batch command: the same failure for the source it was documenting, exit 1, nothing left.
export TMPDIR="$E2E_ROOT/tmp"
set +e
(cd "$E2E_DIR" && LD_PRELOAD=$shim LYMVEX_FAIL_MALLOC=$out "$LYMVEX_BIN_DIR/lymvex-report" \
  many.cla -o out/many.rpt) 2>"$E2E_ROOT/err"
code=$?
set -e
[ "$code" -eq 1 ] || e2e_fail "lymvex-report out of memory: exit $code, not 1"
grep -qF "lymvex-report: many.cla: Not enough memory" "$E2E_ROOT/err" ||
  e2e_fail "lymvex-report out of memory said: $(cat "$E2E_ROOT/err")"
[ -z "$(ls -A "$E2E_DIR/out")" ] || e2e_fail "lymvex-report left: $(ls -A "$E2E_DIR/out")"
[ -z "$(ls -A "$E2E_ROOT/tmp")" ] || e2e_fail "lymvex-report left its work folder"
echo "PASS: running out of memory"
