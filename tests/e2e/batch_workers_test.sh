#!/usr/bin/env bash
# The batch command's workers seen from outside: names that would act (on the parent, on the
# terminal), the signals that end a run or were ignored from its start, and the pool's own
# failures told for what they are.
set -uo pipefail

bin="$(cd "${LYMVEX_BIN_DIR:?}" && pwd)/lymvex-report"
fixtures="$(cd "${LYMVEX_FIXTURES:?}" && pwd)/report"
shim=${LYMVEX_FAULT_SHIM:-}
[ -n "$shim" ] && shim=$(realpath "$shim")
[ -x "$bin" ] || { echo "FAIL: $bin is not built" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/batch_workers_test.XXXXXX")
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/batch_lib.sh"
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
cd "$work" || exit 1
cp "$fixtures/basic.cla" good.cla
"$bin" good.cla -o good.rpt || fail "the reference report failed"

shim_usable() {
  [ -n "$shim" ] && [ -f "$shim" ] && ! grep -q 'lib[at]san' <<<"$(ldd "$bin")"
}

# --- Names that once faked a worker's message (a job's end, one that does not exist): the good
# source is documented and kept, the bad one fails alone, and the parent does not crash.
for fake in $'a\n\0010 -1' $'a\n\00199999999 -1' $'\001'"0 0"; do
  rm -rf rep && mkdir rep
  expect_exit 1 "a name faking a message" -- "$bin" -j 1 -d rep -- good.cla "$fake"
  cmp -s rep/good.rpt good.rpt || fail "a faked message: good.rpt lost or wrong"
  grep -qx "1 documented, 1 failed" "$work/err" || fail "a faked message: counts: $(cat -A "$work/err")"
done

# --- Control characters in names reach standard error escaped, in -d mode, alone, and in a
# usage error; no escape byte at all gets through.
evil=$'\e]2;owned\a\e[2J\e[31mred'
for line in "-d rep -- good.cla $evil.cla" "-- $evil.cla" "-o $evil/x.rpt good.cla" "-d $evil good.cla"; do
  # shellcheck disable=SC2086  # each case is meant to split into its words
  "$bin" $line >/dev/null 2>"$work/err"
  grep -q $'\e' "$work/err" && fail "an escape reached standard error: $line"
  grep -qF '\x1b]2;owned\x07\x1b[2J\x1b[31mred' "$work/err" || fail "the name is not shown escaped: $(cat "$work/err")"
done

# --- The work files live in memory: a temporary folder that cannot be used stops nothing.
rm -rf rep && mkdir rep
expect_exit 0 "an unusable TMPDIR" -- env TMPDIR=/nonexistent "$bin" -j 2 good.cla "$fixtures/many.cla" -d rep
[ "$(tail -1 "$work/err")" = "2 documented, 0 failed" ] || fail "an unusable TMPDIR: $(cat "$work/err")"
[ -s rep/many.rpt ] && [ -s rep/good.rpt ] || fail "an unusable TMPDIR: the reports are missing"

# Sources big enough that a run lasts while signals come.
mkdir -p src
awk 'BEGIN { print "P PROCEDURE\r"; print "S SCREEN\r";
             for (k = 1; k <= 3000; k++) printf "  ROW(%d,1) ENTRY(@s8),USE(F%d)\r\n", k, k;
             print "  .\r" }' >src/s00.cla
for k in $(seq -w 1 59); do cp src/s00.cla "src/s$k.cla"; done
"$bin" src/s00.cla -o whole.rpt || fail "the reference report failed"
whole=$(wc -c <whole.rpt)
cat src/*.cla >all.cla
"$bin" --all-screens all.cla -o all.rpt || fail "the reference report of all screens failed"
complete() { find "$1" -name '*.rpt' -size "${whole}c" | wc -l; }
wait_for_reports() {
  local deadline=$((SECONDS + 20))
  until [ "$(complete "$1")" -ge "$2" ] || [ $SECONDS -ge $deadline ]; do sleep 0.02; done
}

# --- Every ending signal reaches the workers: once the command has ended none of them runs,
# nothing partial is left, and it ended by that signal (SIGQUIT as exit 131, without a core).
for sig in QUIT TERM HUP INT; do
  rm -rf rep && mkdir rep
  env --default-signal=INT,QUIT "$bin" -j 3 src/*.cla -d rep 2>"$work/err" &
  pid=$!
  wait_for_reports rep 2
  workers=$(pgrep -P "$pid")
  [ -n "$workers" ] || fail "SIG$sig: no workers were seen running"
  kill "-$sig" "$pid"
  wait "$pid"
  status=$?
  pid=
  want=$((128 + $(kill -l "$sig")))
  [ "$status" -eq "$want" ] || fail "SIG$sig: exit $status, expected $want"
  for worker in $workers; do kill -0 "$worker" 2>/dev/null && fail "SIG$sig: worker $worker outlived the command"; done
  for report in rep/*.rpt; do
    [ "$(wc -c <"$report")" -eq "$whole" ] || fail "SIG$sig: $report is partial"
  done
  [ "$(complete rep)" -lt 60 ] || fail "SIG$sig: came too late to test anything"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "SIG$sig: left behind: $(ls -A "$TMPDIR")"
done

# --- A worker killed outright: its source is told as lost, the others are documented, and it
# leaves nothing behind in the temporary folder.
short=$(mktemp -d /tmp/lwk.XXXXXX)
rm -rf rep && mkdir rep
TMPDIR=$short "$bin" -j 2 src/*.cla -d rep 2>"$work/err" &
pid=$!
wait_for_reports rep 2
victim=$(pgrep -P "$pid" | head -1)
[ -n "$victim" ] || fail "kill -9: no worker was seen"
kill -KILL "$victim"
wait "$pid"
status=$?
pid=
[ "$status" -eq 1 ] || fail "kill -9 of a worker: exit $status"
grep -q "the worker documenting it ended unexpectedly: Killed$" "$work/err" || fail "kill -9: the lost source is not told"
grep -qx "59 documented, 1 failed" "$work/err" || fail "kill -9: $(tail -1 "$work/err")"
[ -z "$(ls -A "$short")" ] || fail "kill -9 of a worker left: $(ls -AR "$short")"
rm -rf "$short"

# --- A signal ignored from the start stays ignored: nohup's hang-up, a script's background
# job's interrupt. The run goes on to its end, every report written, in -d mode and alone.
for sig in HUP INT; do
  rm -rf rep && mkdir rep
  env --ignore-signal="$sig" "$bin" -j 2 src/*.cla -d rep 2>"$work/err" &
  pid=$!
  wait_for_reports rep 2
  kill "-$sig" "$pid"
  for worker in $(pgrep -P "$pid"); do kill "-$sig" "$worker" 2>/dev/null; done
  wait "$pid"
  status=$?
  pid=
  [ "$status" -eq 0 ] || fail "SIG$sig ignored from the start: exit $status"
  [ "$(complete rep)" -eq 60 ] || fail "SIG$sig ignored from the start: $(complete rep) of 60 reports"
  env --ignore-signal="$sig" "$bin" --all-screens all.cla -o alone.rpt &
  pid=$!
  until [ "$(readlink "/proc/$pid/exe")" = "$bin" ] || ! kill -0 "$pid" 2>/dev/null; do sleep 0.001; done
  while kill "-$sig" "$pid" 2>/dev/null; do sleep 0.01; done
  wait "$pid"
  status=$?
  pid=
  [ "$status" -eq 0 ] && cmp -s alone.rpt all.rpt || fail "SIG$sig ignored from the start, one source: exit $status"
done

# --- The pool's own failures: no descriptor for a worker's pipes, no process for a worker, a
# wait that fails. Each source is told with the reason, nothing is counted as documented, exit 1.
rm -rf rep && mkdir rep
# Only the standard three open, and room for one pipe: the pool's own, but no worker's.
expect_exit 1 "no descriptors" -- bash -c 'for fd in $(ls /proc/$$/fd); do
    [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done; ulimit -n 6 && exec "$0" good.cla src/s01.cla -d rep' "$bin"
grep -qx "lymvex-report: good.cla: no worker could be started to document it: Too many open files" \
  "$work/err" && grep -qx "0 documented, 2 failed" "$work/err" || fail "no descriptors: $(cat "$work/err")"
if shim_usable; then
  expect_exit 1 "no processes" -- env LD_PRELOAD="$shim" LYMVEX_FAIL_FORK=1 "$bin" good.cla src/s01.cla -d rep
  grep -qx "lymvex-report: src/s01.cla: no worker could be started to document it: Resource temporarily unavailable" \
    "$work/err" && grep -qx "0 documented, 2 failed" "$work/err" || fail "no processes: $(cat "$work/err")"
  grep -q "ended unexpectedly" "$work/err" && fail "no processes: told as a worker that ended"
  rm -rf rep && mkdir rep
  timeout 20 env LD_PRELOAD="$shim" LYMVEX_FAIL_POLL=1 "$bin" -j 2 src/*.cla -d rep 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "a failing poll: exit $status"
  grep -qx "lymvex-report: the workers could not be followed: poll: Cannot allocate memory" "$work/err" ||
    fail "a failing poll: $(cat "$work/err")"
  for report in rep/*.rpt; do
    [ -e "$report" ] || continue
    [ "$(wc -c <"$report")" -eq "$whole" ] || fail "a failing poll: $report is partial"
  done
  [ -z "$(ls -A "$TMPDIR")" ] || fail "a failing poll: left behind: $(ls -A "$TMPDIR")"
else
  echo "SKIP: no usable fault shim for fork and poll"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "batch workers: all checks passed"
