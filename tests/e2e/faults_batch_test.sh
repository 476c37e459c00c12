#!/usr/bin/env bash
# The batch command where the machine fails it: a source that cannot be read to its end, a work
# file or a report beyond the file-size limit, memory running out. Each must end in a message and
# exit 1, with no report passed off as complete and nothing of the run left behind.
set -uo pipefail

bin="$(cd "${LYMVEX_BIN_DIR:?}" && pwd)/lymvex-report"
fixtures="$(cd "${LYMVEX_FIXTURES:?}" && pwd)/report"
shim=${LYMVEX_FAULT_SHIM:-}
[ -n "$shim" ] && shim=$(realpath "$shim")
[ -x "$bin" ] || { echo "FAIL: $bin is not built" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/faults_batch_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
source "$(dirname "$0")/batch_lib.sh"

# expect_failure DESCRIPTION STDERR-TEXT -- COMMAND...: exit 1, the text on standard error, no
# work folder left, and standard output (kept in $work/out) empty.
expect_failure() {
  local what=$1 text=$2
  shift 3
  expect_exit 1 "$what" -- "$@"
  grep -qF -- "$text" "$work/err" || fail "$what: stderr lacks '$text': $(cat "$work/err")"
  grep -qF -- "(Error" "$work/err" && fail "$what: the program's code after the system's words"
  [ -s "$work/out" ] && fail "$what: a report went to standard output"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "$what: left behind: $(ls -A "$TMPDIR")"
}

# A shim cannot come before the sanitizers' own run-time library. (ldd's list is read whole: a
# grep that quits at the first match could end ldd by SIGPIPE and fail the pipe.)
shim_usable() {
  [ -n "$shim" ] && [ -f "$shim" ] && ! grep -q 'lib[at]san' <<<"$(ldd "$bin")"
}

# big.cla: one SCREEN with 3000 entries, whose work file is far beyond 64 KiB.
{
  printf 'Big PROCEDURE\r\nBig SCREEN\r\n'
  for i in $(seq 1 3000); do printf '  ROW(%d,%d) ENTRY(@S3),USE(V%d)\r\n' $((i % 200 + 1)) $((i % 70 + 1)) "$i"; done
  printf ' .\r\n'
} >"$work/big.cla"

# --- A read error is no end of file: /proc/self/mem reads with EIO from its first byte.
if [ -r /proc/self/mem ]; then
  expect_failure "/proc/self/mem" "/proc/self/mem: Input/output error" -- "$bin" /proc/self/mem
else
  echo "SKIP: /proc/self/mem: not readable here"
fi

# --- A read that fails after 64 KiB, before the SCREEN ends: no "no SCREEN" or partial report.
{
  printf 'Late PROCEDURE\r\n'
  for i in $(seq 1 3000); do printf '! a comment line to carry the screen past the first read %d\r\n' "$i"; done
  printf 'Late SCREEN\r\n  ROW(1,1) ENTRY(@S3),USE(A)\r\n .\r\n'
} >"$work/late.cla"
if shim_usable; then
  expect_failure "read failing after 64 KiB" "late.cla: Input/output error" -- \
    env -C "$work" LD_PRELOAD="$shim" LYMVEX_FAIL_READ=late.cla "$bin" late.cla
  expect_failure "read failing after 64 KiB, to a file" "late.cla: Input/output error" -- \
    env -C "$work" LD_PRELOAD="$shim" LYMVEX_FAIL_READ=late.cla "$bin" late.cla -o late.rpt
  [ -e "$work/late.rpt" ] && fail "read failing after 64 KiB: a report file was written"
  # With --all-screens the first screen's pages are printed before the read fails: none are kept.
  { printf 'First PROCEDURE\r\nFirst SCREEN\r\n  ROW(1,1) STRING(\x27one\x27)\r\n .\r\n'; cat "$work/late.cla"; } >"$work/two.cla"
  expect_failure "read failing at the second screen" "two.cla: Input/output error" -- \
    env -C "$work" LD_PRELOAD="$shim" LYMVEX_FAIL_READ=two.cla "$bin" --all-screens two.cla -o two.rpt
  [ -e "$work/two.rpt" ] && fail "read failing at the second screen: a report file was kept"
else
  echo "SKIP: read failing after 64 KiB: no usable fault shim"
fi

# --- The work file beyond the file-size limit (64 KiB): with SIGXFSZ ignored, and at its default
# as a login shell has it; the report goes to a pipe, which the limit does not touch. The work
# file lives in memory until it outgrows SQLite's cache (2 MB), then in a deleted temporary file,
# which is what the limit stops: 40,000 entries take it there.
awk 'BEGIN { printf "Huge PROCEDURE\r\nHuge SCREEN\r\n";
             for (i = 1; i <= 40000; i++) printf "  ROW(%d,%d) ENTRY(@S3),USE(V%d)\r\n", int(i / 70) + 1, i % 70 + 1, i;
             printf " .\r\n" }' >"$work/huge.cla"
expect_failure "work file beyond the limit, SIGXFSZ ignored" "huge.cla: workfile: File too large" -- \
  bash -c 'set -o pipefail; trap "" XFSZ; (ulimit -f 64; exec "$1" "$2") | cat' - "$bin" "$work/huge.cla"
expect_failure "work file beyond the limit" "huge.cla: workfile: File too large" -- \
  bash -c 'ulimit -f 64; "$1" "$2"' - "$bin" "$work/huge.cla"

# --- A full disk under the work file reads in the system's words, not as an unknown error.
if shim_usable; then
  expect_failure "a full disk under the work file" "huge.cla: workfile: No space left on device" -- \
    env LD_PRELOAD="$shim" LYMVEX_FULL_DISK=1 "$bin" "$work/huge.cla"
  grep -q "Unknown Error" "$work/err" && fail "a full disk: told as an unknown error"
else
  echo "SKIP: a full disk: no usable fault shim"
fi

# --- The report beyond the file-size limit (32 KiB): a write error, no partial report kept. The
# rows between the two strings print as blank lines, so the work file stays far smaller.
printf 'Gap PROCEDURE\r\nGap SCREEN\r\n  ROW(1,1) STRING(\x27top\x27)\r\n  ROW(30000,1) STRING(\x27end\x27)\r\n .\r\n' >"$work/gap.cla"
expect_failure "report beyond the limit" "gap.rpt: File too large" -- \
  bash -c 'ulimit -f 32; cd "$1" && "$2" gap.cla -o gap.rpt' - "$work" "$bin"
[ -e "$work/gap.rpt" ] && fail "report beyond the limit: the partial report was kept"

# --- A report that fails part-way leaves the file it was to replace as it was, and a symbolic
# link to it a link; a complete one takes its place through the link, with the file's permissions.
printf 'earlier\n' >"$work/kept.rpt"
chmod 640 "$work/kept.rpt"
ln -s kept.rpt "$work/link.rpt"
expect_failure "report through a link beyond the limit" "link.rpt: File too large" -- \
  bash -c 'ulimit -f 32; cd "$1" && "$2" gap.cla -o link.rpt' - "$work" "$bin"
[ -L "$work/link.rpt" ] || fail "failed report through a link: the link is gone"
[ "$(cat "$work/kept.rpt")" = earlier ] || fail "failed report: the earlier content is lost"
(cd "$fixtures" && "$bin" basic.cla -o "$work/link.rpt") || fail "report through a link failed"
[ -L "$work/link.rpt" ] || fail "report through a link: the link was replaced by a file"
cmp -s "$work/kept.rpt" "$fixtures/basic.rpt" || fail "report through a link: the target lacks it"
[ "$(stat -c %a "$work/kept.rpt")" = 640 ] || fail "report: the file's permissions changed"
leftover=$(cd "$work" && ls -A | grep -v -x -e tmp -e out -e err -e '.*\.cla' -e kept.rpt -e link.rpt)
[ -z "$leftover" ] || fail "reports left files behind: $leftover"

# --- Standard output opened on the source itself, read-write or appending, as -o of it is.
for redirect in '1<>' '>>'; do
  cp "$fixtures/basic.cla" "$work/self.cla"
  bash -c "\"\$1\" \"\$2\" $redirect\"\$2\"" - "$bin" "$work/self.cla" 2>"$work/err"
  got=$?
  [ "$got" -eq 1 ] || fail "standard output $redirect the source: exit $got, expected 1"
  expect_stderr "standard output: the report would overwrite its own source file"
  cmp -s "$work/self.cla" "$fixtures/basic.cla" || fail "standard output $redirect the source: changed"
done
rm -f "$work/self.cla"

# --- A FIFO is written directly, for the reader at its other end.
# The test holds the FIFO open itself, so a reader is there before the report opens it (a reader
# started in the background might not be yet); the report fits the pipe, so it is all there when
# the command ends, and a marker written after it shows that nothing more came.
mkfifo "$work/fifo"
exec 7<>"$work/fifo"
(cd "$fixtures" && "$bin" basic.cla -o "$work/fifo") || fail "report to a FIFO failed"
timeout 10 head -c "$(stat -c %s "$fixtures/basic.rpt")" <&7 >"$work/from_fifo"
printf END >&7
[ "$(timeout 10 head -c 3 <&7)" = END ] || fail "report to a FIFO: more than the report came"
exec 7>&-
cmp -s "$work/from_fifo" "$fixtures/basic.rpt" || fail "report to a FIFO: the reader got other bytes"
rm -f "$work/fifo" "$work/from_fifo"

[ "$failures" -eq 0 ] && echo "PASS: faults of the batch command" || exit 1
