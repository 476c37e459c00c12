#!/usr/bin/env bash
# Where a report of the batch command goes and what it may replace: a report takes the place of
# the file it is named after only once complete, keeping what the user had until then; in a
# folder (-d) it takes the place of whatever stands at its name, a link too, never following it
# and never over a source of the run; standard output and standard input on one file are
# refused; a replaced file keeps its owner and group and loses its set-user and set-group bits,
# and a file the user could not write is not replaced.
set -uo pipefail

bin="$(cd "${LYMVEX_BIN_DIR:?}" && pwd)/lymvex-report"
fixtures="$(cd "${LYMVEX_FIXTURES:?}" && pwd)/report"
[ -x "$bin" ] || { echo "FAIL: $bin is not built" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/report_place_test.XXXXXX")
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
source "$(dirname "$0")/batch_lib.sh"
cd "$work" || exit 1
cp "$fixtures/basic.cla" "$fixtures/many.cla" .

# --- In a folder, a link at a report's name is replaced by the report: neither another source
# it points at nor a file outside is written. A source standing at a report's name itself (a
# hard link) is refused with its name, and the other sources are still documented.
mkdir -p src o
cp basic.cla src/one.cla
cp many.cla src/three.cla
printf 'decoy\n' >decoy
ln -s ../src/three.cla o/one.rpt
ln -s ../decoy o/three.rpt
expect_exit 0 "-d over links" -- "$bin" -d o src/one.cla src/three.cla
cmp -s src/three.cla many.cla || fail "-d: a link at a report's name led the report over a source"
[ "$(cat decoy)" = decoy ] || fail "-d: a link at a report's name led the report over a file outside"
for name in one three; do
  [ -f "o/$name.rpt" ] && [ ! -L "o/$name.rpt" ] || fail "-d: o/$name.rpt is not the report itself"
done
cmp -s o/one.rpt <("$bin" src/one.cla) || fail "-d: o/one.rpt is not the report of src/one.cla"
ln -f src/one.cla o/three.rpt
expect_exit 1 "-d over a hard link of a source" -- "$bin" -d o src/one.cla src/three.cla
expect_stderr "o/three.rpt: the report would overwrite the source file src/one.cla"
cmp -s src/one.cla basic.cla || fail "-d: a source was written over through its hard link"
expect_stderr "1 documented, 1 failed"

# --- Standard input and standard output on one file: refused as a named source is.
cp basic.cla b.cla
bash -c '"$1" - <b.cla 1<>b.cla' - "$bin" 2>"$work/err"
[ $? -eq 1 ] || fail "- with standard output on the source: not refused"
expect_stderr "standard output: the report would overwrite its own source file"
cmp -s b.cla basic.cla || fail "- with standard output on the source: the source changed"
expect_exit 1 "- -o the file standard input reads" -- bash -c '"$1" - -o b.cla <b.cla' - "$bin"
cmp -s b.cla basic.cla || fail "- -o the file standard input reads: the source changed"

# --- A replaced file keeps its owner and group and loses its set-user and set-group bits
# (taking another user's owner needs root).
if [ "$(id -u)" -eq 0 ]; then
  for mode in 640 6755; do
    printf 'x' >"owned$mode.rpt"
    chown 65534:65534 "owned$mode.rpt"
    chmod "$mode" "owned$mode.rpt"
    expect_exit 0 "over a file of another user, mode $mode" -- "$bin" basic.cla -o "owned$mode.rpt"
    want="65534:65534 $((mode == 6755 ? 755 : 640))"
    got=$(stat -c '%u:%g %a' "owned$mode.rpt")
    [ "$got" = "$want" ] || fail "mode $mode: the replaced file is $got, not $want"
  done
else
  echo "SKIP: keeping another user's owner needs root"
fi

# --- As an ordinary user: a file the user may not write is not replaced, though the folder
# would allow it; where the folder takes no new file beside the report (read-only, the report
# writable), nothing is written in place, directly or through a link, however the report ends.
as_user=()
if [ "$(id -u)" -ne 0 ]; then
  as_user=(env)
elif command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [ ${#as_user[@]} -eq 0 ]; then
  echo "SKIP: no ordinary user to run as"
else
  mkdir user
  cp basic.cla user/
  printf 'Gap PROCEDURE\r\nGap SCREEN\r\n  ROW(1,1) STRING(%s)\r\n  ROW(30000,1) STRING(%s)\r\n .\r\n' \
    "'top'" "'end'" >user/gap.cla
  printf 'read-only\n' >user/ro.rpt
  chmod 444 user/ro.rpt
  mkdir user/fixed
  printf 'earlier\n' >user/fixed/kept.rpt
  chmod 666 user/fixed/kept.rpt
  ln -s fixed/kept.rpt user/link.rpt
  [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 user
  chmod 555 user/fixed
  chmod 755 "$work"
  mkdir -m 1777 "$work/user-tmp"
  expect_exit 1 "over a file that may not be written" -- \
    env -C user TMPDIR="$work/user-tmp" "${as_user[@]}" "$bin" basic.cla -o ro.rpt
  expect_stderr "ro.rpt: Permission denied"
  [ "$(cat user/ro.rpt)" = read-only ] || fail "a file that may not be written was replaced"
  for report in fixed/kept.rpt link.rpt; do
    for source in basic.cla gap.cla; do
      expect_exit 1 "$source to $report in a read-only folder" -- env -C user TMPDIR="$work/user-tmp" \
        "${as_user[@]}" bash -c 'trap "" XFSZ; ulimit -f 32; exec "$@"' - "$bin" "$source" -o "$report"
      expect_stderr "$report: Permission denied"
      [ "$(cat user/fixed/kept.rpt)" = earlier ] || fail "$source to $report: the earlier content is lost"
    done
  done
  [ -L user/link.rpt ] || fail "the link to a report in a read-only folder is gone"
fi

# --- Closed standard descriptors are opened on /dev/null before anything else: a report to a
# closed standard output, or a source from a closed standard input, is an error, and no file of
# the run takes the number of a closed one (error text would go into it).
expect_exit 1 "standard output closed" -- bash -c 'exec "$1" basic.cla >&-' - "$bin"
expect_stderr "lymvex-report: standard output: Bad file descriptor"
expect_exit 1 "standard input closed" -- bash -c 'exec "$1" - <&-' - "$bin"
expect_stderr "lymvex-report: standard input: Bad file descriptor"
[ -s "$work/out" ] && fail "standard input closed: a report was written"
expect_exit 0 "-o with standard output closed" -- bash -c 'exec "$1" basic.cla -o closed.rpt >&-' - "$bin"
cmp -s closed.rpt <("$bin" basic.cla) || fail "-o with standard output closed: not the report"
mkfifo held
bash -c 'exec "$1" - 2>&-' - "$bin" <held >held.rpt &
pid=$!
exec 3>held
deadline=$((SECONDS + 10))
until ls -l "/proc/$pid/fd" 2>/dev/null | grep -q workfile || [ $SECONDS -ge $deadline ]; do sleep 0.02; done
[ "$(readlink "/proc/$pid/fd/2")" = /dev/null ] ||
  fail "standard error closed: descriptor 2 is $(readlink "/proc/$pid/fd/2")"
cat basic.cla >&3
exec 3>&-
wait "$pid" || fail "standard error closed: the report failed"
cmp -s held.rpt <("$bin" - <basic.cla) || fail "standard error closed: not the report"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "report places: all checks passed"
