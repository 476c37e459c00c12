#!/usr/bin/env bash
# The batch command with many sources and -d DIR: every report byte-identical to a single call's,
# failures that never stop the others, usage errors that write nothing, the progress on a terminal
# and an interrupt that stops every worker and leaves nothing partial.
set -uo pipefail

bin="$(cd "${LYMVEX_BIN_DIR:?}" && pwd)/lymvex-report"
fixtures="$(cd "${LYMVEX_FIXTURES:?}" && pwd)/report"
[ -x "$bin" ] || { echo "FAIL: $bin is not built" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/lymvex_report_many_test.XXXXXX")
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/batch_lib.sh"

leftover_workfolders() { ls -d "$TMPDIR"/lymvex-report.* 2>/dev/null | wc -l; }
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
cd "$fixtures" || exit 1

# Every report as a single call writes it, a missing source among them reported and counted.
for jobs in 1 2 16; do
  rm -rf "$work/out.d" && mkdir "$work/out.d"
  expect_exit 1 "-j $jobs with a missing source" -- "$bin" -j "$jobs" basic.cla missing.cla many.cla \
    noscreen.cla -d "$work/out.d"
  for golden in basic many noscreen; do
    cmp "$work/out.d/$golden.rpt" "$golden.rpt" || fail "-j $jobs: $golden.rpt differs"
  done
  [ -e "$work/out.d/missing.rpt" ] && fail "-j $jobs: a report was left for the missing source"
  printf '%s\n' "lymvex-report: missing.cla: No such file or directory" \
    "3 documented, 1 failed" | cmp -s - "$work/err" || {
    fail "-j $jobs: standard error is not just the failure and the summary"
    sed 's/^/    stderr: /' "$work/err" >&2
  }
done
expect_exit 0 "all documented, options passed on" -- "$bin" --same-id --jobs=2 many.cla \
  --directory "$work/out.d"
cmp "$work/out.d/many.rpt" many-same-id.rpt || fail "--same-id with -d: report differs"
grep -qx "1 documented, 0 failed" "$work/err" || fail "no summary after a clean run"
expect_exit 0 "UTF-8 into the folder" -- "$bin" --encoding=utf-8 --newline=lf basic.cla -d "$work/out.d"
cmp "$work/out.d/basic.rpt" basic-utf8.rpt || fail "-d with UTF-8: report differs"

# A hand-written screen the designer's form passes over is told and counted apart; its report,
# the notice, is written as a call of its own writes it.
rm -rf "$work/out.d" && mkdir "$work/out.d"
expect_exit 1 "hand-written and missing sources" -- "$bin" -j 2 basic.cla handwritten.cla \
  missing.cla noscreen.cla -d "$work/out.d"
grep -qx "lymvex-report: handwritten.cla: no SCREEN in the designer's form; --lenient reads hand-written ones" \
  "$work/err" || fail "-d: the hand-written source is not told"
grep -qx "2 documented, 1 with no SCREEN in the designer's form, 1 failed" "$work/err" ||
  fail "-d: the hand-written source is not counted apart: $(tail -1 "$work/err")"
"$bin" handwritten.cla 2>/dev/null | cmp -s - "$work/out.d/handwritten.rpt" ||
  fail "-d: the hand-written source's report differs from a call of its own"
expect_exit 0 "--lenient into the folder" -- "$bin" --lenient handwritten.cla -d "$work/out.d"
grep -qx "1 documented, 0 failed" "$work/err" || fail "--lenient: $(cat "$work/err")"

# Sources that cannot be read among others: the others documented, exit 1.
rm -rf "$work/out.d" && mkdir "$work/out.d"
mkdir -p "$work/folder.cla"
expect_exit 1 "a folder among the sources" -- "$bin" basic.cla "$work/folder.cla" many.cla -d "$work/out.d"
grep -q "folder.cla: Is a directory" "$work/err" || fail "the folder source is not told"
[ -e "$work/out.d/basic.rpt" ] && [ -e "$work/out.d/many.rpt" ] || fail "the others were stopped"
printf 'P PROCEDURE\r\n' >"$work/locked.cla"
chmod 000 "$work/locked.cla"
if [ -r "$work/locked.cla" ]; then
  echo "SKIP: an unreadable source cannot be made here (running as root)" >&2
else
  rm -rf "$work/out.d" && mkdir "$work/out.d"
  expect_exit 1 "an unreadable source" -- "$bin" basic.cla "$work/locked.cla" many.cla -d "$work/out.d"
  grep -q "locked.cla: Permission denied" "$work/err" || fail "the unreadable source is not told"
  [ -e "$work/out.d/basic.rpt" ] && [ -e "$work/out.d/many.rpt" ] || fail "the others were stopped"
fi

# Usage errors and unusable folders write nothing.
rm -rf "$work/out.d" && mkdir "$work/out.d"
mkdir -p "$work/other"
cp basic.cla "$work/other/basic.cla"
cp basic.cla "$work/other/basic.txt"
for line in "basic.cla $work/other/basic.cla" "basic.cla $work/other/basic.txt" "- basic.cla" \
  "basic.cla -o $work/r.rpt" "basic.cla -j 0" "basic.cla -j x"; do
  # shellcheck disable=SC2086  # each case is meant to split into its words
  expect_exit 2 "usage: $line" -- "$bin" $line -d "$work/out.d"
done
expect_exit 2 "the same name twice" -- "$bin" basic.cla many.cla "$work/other/basic.cla" -d "$work/out.d"
grep -qx "lymvex-report: basic.cla and $work/other/basic.cla would both be reported as basic.rpt" \
  "$work/err" || fail "the same name twice: the reason is not told"
[ -z "$(ls -A "$work/out.d")" ] || fail "a usage error wrote into the folder"
printf 'x' >"$work/plain"
for dir in "$work/no/such" "$work/plain"; do
  expect_exit 1 "folder $dir" -- "$bin" basic.cla many.cla -d "$dir"
  grep -qE "lymvex-report: $dir: (No such file or directory|Not a directory)" "$work/err" ||
    fail "folder $dir: no clear error"
done
[ -e "$work/no" ] && fail "a missing folder was made"
mkdir "$work/readonly" && chmod 555 "$work/readonly"
if [ -w "$work/readonly" ]; then
  echo "SKIP: a folder that cannot be written cannot be made here (running as root)" >&2
else
  expect_exit 1 "a folder that cannot be written" -- "$bin" basic.cla -d "$work/readonly"
  grep -q "Permission denied" "$work/err" || fail "unwritable folder: no clear error"
fi

# On a terminal: a progress bar, then the summary on a line of its own.
if command -v script >/dev/null; then
  script -qec "'$bin' basic.cla many.cla noscreen.cla -d '$work/out.d' -j 2" /dev/null >"$work/tty"
  grep -q '\] 3/3' "$work/tty" || fail "no progress bar on a terminal"
  tr '\r' '\n' <"$work/tty" | grep -q '^.\[K3 documented, 0 failed' ||
    fail "on a terminal the summary does not replace the bar"
  # In a narrow terminal each drawing fits short of the last column, so none wraps onto a line
  # of its own that the next drawing would leave behind.
  script -qec "stty cols 40; '$bin' basic.cla many.cla noscreen.cla -d '$work/out.d' -j 1" /dev/null >"$work/tty"
  widest=$(tr '\r' '\n' <"$work/tty" | sed 's/\x1b\[K//g' | awk '{ if (length($0) > w) w = length($0) } END { print w }')
  [ "$widest" -le 39 ] || fail "in 40 columns a progress line is $widest characters wide"
  grep -q '\] 3/3' "$work/tty" || fail "no progress bar in 40 columns"
else
  echo "SKIP: no script(1) to give the command a terminal" >&2
fi
[ "$(leftover_workfolders)" -eq 0 ] || fail "a work folder was left in $TMPDIR"

# An interrupt while many run: every worker stops, nothing partial, no work folder left, and the
# reports an earlier run left keep their content until a complete one takes their place.
cd "$work" || exit 1
mkdir many.d reports
awk 'BEGIN { print "P PROCEDURE\r"; print "S SCREEN\r";
             for (k = 1; k <= 3000; k++) printf "  ROW(%d,1) ENTRY(@s8),USE(F%d)\r\n", k, k;
             print "  .\r" }' >many.d/s000.cla
for k in $(seq -w 1 299); do cp many.d/s000.cla "many.d/s$k.cla"; done
for k in $(seq -w 0 299); do printf 'earlier\r\n' >"reports/s$k.rpt"; done
"$bin" many.d/s000.cla -o whole.rpt || fail "the reference report failed"
whole=$(wc -c <whole.rpt)
complete() { find reports -name '*.rpt' -size "${whole}c" | wc -l; }
# A script's background job starts with SIGINT ignored, which the command then keeps.
env --default-signal=INT "$bin" -j 2 many.d/*.cla -d reports 2>interrupt.err &
pid=$!
deadline=$((SECONDS + 20))
until [ "$(complete)" -ge 4 ] || [ $SECONDS -ge $deadline ]; do sleep 0.02; done
workers=$(pgrep -P "$pid")
[ -n "$workers" ] || fail "no workers were seen running"
kill -INT "$pid"
wait "$pid"
status=$?
pid=
[ "$status" -eq 130 ] || fail "interrupted: exit $status, expected 130"
for worker in $workers; do kill -0 "$worker" 2>/dev/null && fail "worker $worker still runs"; done
done_count=$(complete)
echo "interrupted with $done_count of 300 reports written, workers: $(echo $workers)"
[ "$done_count" -lt 300 ] || fail "the interrupt came too late to test anything"
for report in reports/*.rpt; do
  [ "$(wc -c <"$report")" -eq "$whole" ] || [ "$(cat "$report")" = $'earlier\r' ] ||
    fail "$report is a partial report"
done
[ "$(ls reports | wc -l)" -eq 300 ] || fail "an earlier report was lost"
[ "$(leftover_workfolders)" -eq 0 ] || fail "an interrupted worker left its work folder"

# An interrupt among many small sources, whose workers finish reports faster than the parent
# hears of them: no report that had taken its place is deleted, none is left partial, and no
# passing name is left in the folder.
mkdir small.d small.out
basic=$(<"$fixtures/basic.cla")
earlier() { for k in $(seq -w 1 1500); do printf 'earlier\r\n' >"small.out/s$k.rpt"; done; }
for k in $(seq -w 1 1500); do printf '%s\n' "$basic" >"small.d/s$k.cla"; done
small_whole=$("$bin" small.d/s0001.cla | wc -c)
for round in 1 2; do
  earlier
  "$bin" -j 8 small.d/*.cla -d small.out 2>/dev/null &
  pid=$!
  deadline=$((SECONDS + 20))
  until [ "$(find small.out -size "${small_whole}c" | wc -l)" -ge 100 ] ||
    [ $SECONDS -ge $deadline ]; do sleep 0.01; done
  kill -INT "$pid"
  wait "$pid"
  pid=
  [ "$(ls -A small.out | wc -l)" -eq 1500 ] ||
    fail "round $round: the interrupt deleted reports or left others: $(ls -A small.out | grep -v '^s.*\.rpt$')"
  partial=$(find small.out -type f ! -size "${small_whole}c" ! -size 9c)
  [ -z "$partial" ] || fail "round $round: neither the earlier file nor the report: $partial"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "lymvex-report with many sources: all checks passed"
