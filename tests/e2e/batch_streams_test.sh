#!/usr/bin/env bash
# The batch command reads any stream as it reads standard input: a FIFO named as SOURCE,
# /dev/stdin from a pipe, a process substitution <(...). Each gives the report of its bytes, the
# name as given in its header, and nothing is written anywhere but the report. Needs no terminal.
set -uo pipefail

bin="$(cd "${LYMVEX_BIN_DIR:?}" && pwd)/lymvex-report"
fixtures="$(cd "${LYMVEX_FIXTURES:?}" && pwd)/report"
[ -x "$bin" ] || { echo "FAIL: $bin is not built" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/batch_streams_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/batch_lib.sh"
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR" "$work/run"
cd "$work/run" || exit 1

# The golden report with the header's name as the source was named.
named() { sed "s|File Name: basic.cla|File Name: $1|" "$fixtures/basic.rpt"; }

# A FIFO named as the source, its writer coming after the command started.
mkfifo "$work/basic.cla"
cat "$fixtures/basic.cla" >"$work/basic.cla" &
expect_exit 0 "a FIFO as SOURCE" -- "$bin" "$work/basic.cla"
wait
named "$work/basic.cla" | cmp -s - "$work/out" || fail "a FIFO as SOURCE: the report differs"

# /dev/stdin from a pipe, and a process substitution.
cat "$fixtures/basic.cla" | "$bin" /dev/stdin >"$work/out" 2>"$work/err" || fail "/dev/stdin: exit $?: $(cat "$work/err")"
named /dev/stdin | cmp -s - "$work/out" || fail "/dev/stdin from a pipe: the report differs"
substituted=
"$bin" <(cat "$fixtures/basic.cla") >"$work/out" 2>"$work/err" || fail "<(...): exit $?: $(cat "$work/err")"
substituted=$(sed -n 's/^ *File Name: \([^\r]*\)\r$/\1/p' "$work/out")
[ -n "$substituted" ] && named "$substituted" | cmp -s - "$work/out" || fail "<(...): the report differs"

# The data formats and the lenient hint read a stream's bytes too.
cat "$fixtures/basic.cla" | "$bin" --format=json - >"$work/out" || fail "json from a pipe: exit $?"
sed 's|"source": "basic.cla"|"source": "-"|' "$fixtures/basic.json" | cmp -s - "$work/out" ||
  fail "json from a pipe: differs from basic.json"
cat "$fixtures/handwritten.cla" | "$bin" - >/dev/null 2>"$work/err"
grep -qF "lymvex-report: -: no SCREEN in the designer's form" "$work/err" || fail "the hint is lost on a pipe"

# Nothing but the reports: no work file, no copy of a stream, neither here nor in TMPDIR.
[ -z "$(ls -A "$work/run" "$TMPDIR" | grep -v ':$')" ] || fail "left behind: $(ls -AR "$work/run" "$TMPDIR")"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "batch streams: all checks passed"
