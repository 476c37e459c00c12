#!/usr/bin/env bash
# The batch command end to end: golden reports byte for byte, exit codes, and bad input that must
# leave no report behind. Needs no terminal, so it runs without tmux.
set -uo pipefail

bin="$(cd "${LYMVEX_BIN_DIR:?}" && pwd)/lymvex-report"
fixtures="$(cd "${LYMVEX_FIXTURES:?}" && pwd)/report"
[ -x "$bin" ] || { echo "FAIL: $bin is not built" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/lymvex_report_test.XXXXXX")
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/batch_lib.sh"

# The batch command shows nothing, so it links no curses or terminfo library (ldd's list is read
# whole, so that grep cannot end it early).
if grep -qE 'lib(n)?curses|libtinfo' <<<"$(ldd "$bin")"; then
  fail "lymvex-report links a curses library: $(ldd "$bin" | grep -E 'curses|tinfo' | tr -s ' \t\n' ' ')"
fi

leftover_workfolders() { ls -d "$TMPDIR"/lymvex-report.* 2>/dev/null | wc -l; }
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

# Golden reports, to a file and to standard output; "File Name:" shows the name as given.
cd "$fixtures" || exit 1
# option_taken*: an OPTION whose first RADIO stands where another field's record is keeps its
# record at row 0, column 0; the taken key is refused by the work file, which is no failure.
for golden in basic noscreen many option_taken option_taken_bare; do
  expect_exit 0 "$golden to a file" -- "$bin" "$golden.cla" -o "$work/$golden.rpt"
  cmp "$work/$golden.rpt" "$golden.rpt" || fail "$golden: report differs from $golden.rpt"
  expect_exit 0 "$golden to standard output" -- "$bin" "$golden.cla"
  cmp "$work/out" "$golden.rpt" || fail "$golden: standard output differs from $golden.rpt"
done
for format in json html; do
  expect_exit 0 "$format of an OPTION on a taken place" -- "$bin" --format "$format" option_taken.cla
done
mkdir "$work/taken"
expect_exit 0 "-d of OPTIONs on taken places" -- "$bin" -d "$work/taken" option_taken.cla option_taken_bare.cla
for name in option_taken option_taken_bare; do
  cmp "$work/taken/$name.rpt" "$name.rpt" || fail "-d: $name.rpt differs"
done
expect_exit 0 "--same-id" -- "$bin" --same-id many.cla -o "$work/same.rpt"
cmp "$work/same.rpt" many-same-id.rpt || fail "--same-id: report differs from many-same-id.rpt"
expect_exit 0 "option after the source" -- "$bin" many.cla --same-id
cmp "$work/out" many-same-id.rpt || fail "--same-id after SOURCE differs"
# The lenient reading of hand-written source, every screen of a file, and a file with none.
expect_exit 0 "--lenient" -- "$bin" --lenient handwritten.cla -o "$work/handwritten.rpt"
cmp "$work/handwritten.rpt" handwritten.rpt || fail "--lenient: report differs from handwritten.rpt"
# A hand-written screen that the designer's form passes over: the report holds the notice, and
# standard error says why and what reads it; a source without any screen says nothing.
for form in "" --all-screens --format=json; do
  expect_exit 0 "handwritten.cla $form without --lenient" -- "$bin" $form handwritten.cla
  expect_whole_stderr \
    "lymvex-report: handwritten.cla: no SCREEN in the designer's form; --lenient reads hand-written ones"
done
cmp "$work/out" <("$bin" --format=json handwritten.cla 2>/dev/null) || fail "the hint changed the report"
expect_exit 0 "standard input without --lenient" -- "$bin" - <handwritten.cla
expect_stderr "lymvex-report: -: no SCREEN in the designer's form"
for quiet in "noscreen.cla" "--lenient handwritten.cla" "basic.cla"; do
  # shellcheck disable=SC2086  # the words are meant to split
  expect_exit 0 "$quiet" -- "$bin" $quiet
  [ -s "$work/err" ] && fail "$quiet: says $(cat "$work/err")"
done
expect_exit 0 "--all-screens" -- "$bin" three.cla --all-screens -o "$work/three.rpt"
cmp "$work/three.rpt" three.rpt || fail "--all-screens: report differs from three.rpt"
expect_exit 0 "--all-screens without a screen" -- "$bin" --all-screens noscreen.cla
cmp "$work/out" noscreen.rpt || fail "--all-screens: a file without a screen differs from noscreen.rpt"
# A source saved in another character set gives, read as that set, the report of its code page
# 437 original; Windows-1252 has no lines, but its letters arrive. An unknown set is a usage error.
mkdir -p "$work/saved"
for encoding in utf-8 cp850; do
  iconv -f CP437 -t "$encoding" encodings.cla >"$work/saved/encodings.cla" || fail "iconv $encoding"
  (cd "$work/saved" && "$bin" --source-encoding="$encoding" encodings.cla) | cmp -s - encodings.rpt ||
    fail "--source-encoding=$encoding: report differs from encodings.rpt"
done
(cd "$work/saved" && "$bin" encodings.cla) | cmp -s - encodings.rpt &&
  fail "a cp850 source read as cp437 gave the same report: the test shows nothing"
iconv -c -f CP437 -t CP1252 encodings.cla >"$work/saved/encodings.cla"
(cd "$work/saved" && "$bin" --source-encoding cp1252 --encoding utf-8 encodings.cla) |
  grep -q "Año: ñandú, café, Ägypten, ½ £ ¢ ¥" || fail "--source-encoding cp1252: the letters are lost"
expect_exit 2 "an unknown source encoding" -- "$bin" --source-encoding=latin1 basic.cla
expect_stderr "--source-encoding: expected cp437, cp850, cp1252 or utf-8, not 'latin1'"
expect_exit 0 "cp437 asked" -- "$bin" --source-encoding cp437 encodings.cla
cmp -s "$work/out" encodings.rpt || fail "--source-encoding cp437: not the default's report"
# A hand-written line longer than 255 characters is read whole under --lenient: 12 statements on
# one line give 12 fields; one beyond what is kept is told with its number.
long=$(for k in $(seq 1 12); do printf ' ROW(%d,1) ENTRY(@S4),USE(F%02d);' "$k" "$k"; done)
printf 'P PROCEDURE\r\nS SCREEN\r\n%s\r\n .\r\n' "${long%;}" >"$work/long.cla"
expect_exit 0 "a long line" -- "$bin" --lenient "$work/long.cla"
[ "$(grep -c 'F[01][0-9]  *@S4' "$work/out")" -eq 12 ] || fail "a long line: not 12 fields: $(cat "$work/out")"
[ -s "$work/err" ] && fail "a long line read whole: says $(cat "$work/err")"
{ printf 'P PROCEDURE\r\n! note\r\nS SCREEN\r\n ROW(1,1) STRING(%s)\r\n .\r\n' "'$(printf '%70000s' '' | tr ' ' a)'"; } >"$work/cut.cla"
expect_exit 0 "a line beyond what is kept" -- "$bin" --lenient "$work/cut.cla"
expect_stderr "cut.cla: line 4 is longer than 65536 characters; the rest of it was not read"
# Sources in the capitals-only form, without TABs and ";", read the same under --lenient.
for source in ./*.cla ../parser/*.cla ../files/*.cla; do
  if LC_ALL=C grep -q "$(printf '[\t;]')" "$source"; then continue; fi
  for all in "" --all-screens; do
    "$bin" $all "$source" -o "$work/default.rpt" &&
      "$bin" $all --lenient "$source" -o "$work/lenient.rpt" ||
      fail "$source $all: no report"
    cmp -s "$work/default.rpt" "$work/lenient.rpt" || fail "$source $all: --lenient changes the report"
  done
done
# Appending to standard output keeps what was there.
echo "kept" >"$work/append.txt"
"$bin" basic.cla >>"$work/append.txt" || fail "append to standard output"
[ "$(head -1 "$work/append.txt")" = "kept" ] || fail "standard output was truncated"

# Text for terminals: UTF-8 and LF by choice, and by default when standard output is a terminal
# (its pages parted by rules); files, pipes and devices keep the printer's bytes unless told.
expect_exit 0 "UTF-8 and LF" -- "$bin" --encoding=utf-8 --newline=lf basic.cla
cmp "$work/out" basic-utf8.rpt || fail "UTF-8 with LF differs from basic-utf8.rpt"
expect_exit 0 "LF alone" -- "$bin" --newline lf basic.cla
tr -d '\r' <basic.rpt | cmp - "$work/out" || fail "--newline lf: not the report without its CRs"
expect_exit 0 "UTF-8 alone" -- "$bin" --encoding utf-8 basic.cla -o "$work/utf8-crlf.rpt"
sed 's/$/\r/' basic-utf8.rpt | cmp - "$work/utf8-crlf.rpt" || fail "--encoding utf-8: CR LF lost"
expect_exit 0 "the printer's form asked for" -- "$bin" --encoding=cp437 --newline=crlf basic.cla
cmp "$work/out" basic.rpt || fail "--encoding cp437 --newline crlf differs from basic.rpt"
if command -v script >/dev/null; then
  # The terminal's own LF-to-CR-LF turned off, so what the program wrote arrives as written.
  on_terminal() { script -qec "stty -onlcr; $*" /dev/null; }
  # On a terminal the pages are not filled: an empty line and a rule part them, and the report
  # ends with its last line, so the screen shows it rather than blank lines.
  on_terminal "LC_ALL=C.UTF-8 '$bin' --all-screens three.cla" >"$work/tty.out" ||
    fail "report to a terminal: exit $?"
  cmp "$work/tty.out" three-terminal.txt || fail "on a terminal: not the pages parted by rules"
  # --pages keeps the printed pages there, in the terminal's characters or in those asked for.
  on_terminal "LC_ALL=C.UTF-8 '$bin' --pages basic.cla" >"$work/tty.out"
  cmp "$work/tty.out" basic-utf8.rpt || fail "on a terminal with --pages: not UTF-8 with LF"
  on_terminal "'$bin' --pages --encoding cp437 --newline crlf basic.cla" >"$work/tty.out"
  cmp "$work/tty.out" basic.rpt || fail "on a terminal, cp437, crlf and pages asked: not the printer's bytes"
  # The locale's character set: without UTF-8, the stand-ins the interactive program draws.
  for locale in C POSIX; do
    on_terminal "LC_ALL=$locale '$bin' basic.cla" >"$work/tty.out"
    cmp "$work/tty.out" basic-ascii.txt || fail "on a terminal under LC_ALL=$locale: not ASCII"
  done
  on_terminal "LC_ALL=C '$bin' --encoding utf-8 --pages basic.cla" >"$work/tty.out"
  cmp "$work/tty.out" basic-utf8.rpt || fail "on a terminal under LC_ALL=C, utf-8 asked: not UTF-8"
  # Files and pipes keep the printed pages whatever the locale.
  LC_ALL=C "$bin" basic.cla | cmp -s - basic.rpt || fail "a pipe under LC_ALL=C: not the printer's bytes"
else
  echo "SKIP: no script(1) to give the report a terminal" >&2
fi
for bad in "--encoding=latin1" "--newline=cr" "--encoding"; do
  expect_exit 2 "$bad" -- "$bin" basic.cla "$bad"
done

# Usage, help and version.
expect_exit 0 "--help" -- "$bin" --help
grep -q "Usage: lymvex-report" "$work/out" || fail "--help shows no usage"
for option in --lenient --all-screens --source-encoding --pages; do
  grep -q -- "$option" "$work/out" || fail "--help does not show $option"
done
expect_exit 0 "--version" -- "$bin" --version
grep -q "lymvex-report 1.0" "$work/out" || fail "--version shows no version"
# A usage error is its one line and the way to the help, which would scroll it away.
try_help="Try 'lymvex-report --help' for more information."
while IFS='|' read -r what reason args; do
  # shellcheck disable=SC2086  # the arguments are meant to split into their words
  expect_exit 2 "$what" -- "$bin" $args
  printf 'lymvex-report: %s\n%s\n' "$reason" "$try_help" | cmp -s - "$work/err" ||
    { fail "$what: not the reason and the way to --help"; sed 's/^/    stderr: /' "$work/err" >&2; }
done <<'CASES'
no arguments|no SOURCE file given|
two sources|several SOURCE files need -d DIR, the folder for their reports|basic.cla many.cla
unknown option|unknown option --frobnicate|--frobnicate basic.cla
-o without a name|-o needs REPORT|basic.cla -o
an unknown format|--format: expected text, json or html, not 'pdf'|--format=pdf basic.cla
CASES
# The help fits an 80-column terminal.
for program in "$bin" "$(dirname "$bin")/lymvex"; do
  [ -x "$program" ] || continue
  "$program" --help | awk -v p="$program" 'length > 80 { print p ": help line over 80: " $0; bad = 1 }
    END { exit bad }' >&2 || fail "$(basename "$program") --help: lines wider than 80 columns"
done

# The usual Unix forms: -h, combined and attached option values, - for standard input and output.
expect_exit 0 "-h" -- "$bin" -h
grep -q "Usage: lymvex-report" "$work/out" || fail "-h shows no usage"
for form in "-o $work/form.rpt" "-o$work/form.rpt" "--output=$work/form.rpt" "--output $work/form.rpt"; do
  rm -f "$work/form.rpt"
  # shellcheck disable=SC2086  # the form is meant to split into its words
  expect_exit 0 "$form" -- "$bin" $form basic.cla
  cmp "$work/form.rpt" basic.rpt || fail "$form: report differs from basic.rpt"
done
expect_exit 0 "-o -" -- "$bin" basic.cla -o -
cmp "$work/out" basic.rpt || fail "-o -: standard output differs from basic.rpt"
[ -e ./- ] && fail "-o - made a file named -"
sed 's/File Name: basic.cla/File Name: -/' basic.rpt >"$work/stdin.rpt"
"$bin" - <basic.cla >"$work/out" 2>"$work/err" || fail "SOURCE - : exit $?"
cmp "$work/out" "$work/stdin.rpt" || fail "SOURCE -: report differs from basic.rpt"
cat basic.cla | "$bin" -o "$work/piped.rpt" - || fail "SOURCE - from a pipe: exit $?"
cmp "$work/piped.rpt" "$work/stdin.rpt" || fail "SOURCE - from a pipe: report differs"
expect_exit 1 "SOURCE - from a directory" -- "$bin" - <.
expect_stderr "lymvex-report: standard input: Is a directory"

# A source that cannot be documented: a clear message, exit 1, no report file.
cd "$work" || exit 1
mkdir -p adir
printf 'secret\r\n' >unreadable.cla
chmod 000 unreadable.cla
for source in missing.cla adir unreadable.cla; do
  if [ "$source" = unreadable.cla ] && [ -r unreadable.cla ]; then continue; fi  # root reads all
  expect_exit 1 "source $source" -- "$bin" "$source" -o "$work/bad.rpt"
  expect_stderr "lymvex-report: $source: "
  [ -e "$work/bad.rpt" ] && fail "source $source left a report file"
done
# Errors end with the system's own words alone, as other Unix tools say them.
expect_exit 1 "missing source" -- "$bin" missing.cla -o "$work/bad.rpt"
expect_whole_stderr "lymvex-report: missing.cla: No such file or directory"
expect_exit 1 "directory as source" -- "$bin" adir
expect_whole_stderr "lymvex-report: adir: Is a directory"

# A report that cannot be written: exit 1 with the error, nothing claimed complete.
expect_exit 1 "report in a missing folder" -- "$bin" "$fixtures/basic.cla" -o "$work/no/such/r.rpt"
expect_whole_stderr "lymvex-report: $work/no/such/r.rpt: No such file or directory"
expect_exit 1 "report on a full device" -- "$bin" "$fixtures/basic.cla" -o /dev/full
expect_stderr "lymvex-report: /dev/full: No space left on device"
expect_exit 1 "report onto a directory" -- "$bin" "$fixtures/basic.cla" -o adir
expect_whole_stderr "lymvex-report: adir: Is a directory"
# Printers: a port's message names the path it leads to; a port pointed at a file not made yet
# makes it, as the interactive program's readiness test expects; without lp the print spooler
# is named as what is missing.
expect_exit 1 "LPT1 into a missing folder" -- env LYMVEX_LPT1="$work/no/such/lpt1.out" "$bin" \
  "$fixtures/basic.cla" -o LPT1
expect_whole_stderr "lymvex-report: LPT1 ($work/no/such/lpt1.out): No such file or directory"
expect_exit 0 "LPT1 to a file not made yet" -- env LYMVEX_LPT1="$work/printer.out" "$bin" \
  "$fixtures/basic.cla" -o lpt1
"$bin" "$fixtures/basic.cla" -o "$work/direct.rpt"
cmp -s "$work/printer.out" "$work/direct.rpt" || fail "LPT1 to a file: not the report"
expect_exit 1 "PRN without lp" -- env PATH=/nonexistent "$bin" "$fixtures/basic.cla" -o PRN
expect_whole_stderr \
  "lymvex-report: PRN: the print spooler is missing: lp, of the package cups-client, is not installed"
expect_exit 1 "report over its own source" -- "$bin" "$work/append.txt" -o "$work/append.txt"
[ "$(head -1 "$work/append.txt")" = "kept" ] || fail "the source was overwritten by its report"

# Odd sources still give a report: binary bytes and NULs, long lines, an OMIT that never ends,
# an empty file, a SCREEN without controls.
head -c 20000 /dev/urandom >binary.cla
{ printf 'P PROCEDURE\r\nS SCREEN AT(1,1)\r\n'; head -c 600 /dev/zero | tr '\0' 'x'; printf '\r\n  ROW(1,1) STRING(%s)\r\n' "'$(head -c 400 /dev/zero | tr '\0' y)'"; } >long.cla
printf 'P PROCEDURE\r\n  OMIT(\x27**never**\x27)\r\nS SCREEN\r\n  ROW(1,1) STRING(\x27x\x27)\r\n' >omit.cla
: >empty.cla
printf 'P PROCEDURE\r\nS SCREEN WINDOW(5,5)\r\n  .\r\n' >bare.cla
for source in binary.cla long.cla omit.cla empty.cla bare.cla; do
  expect_exit 0 "odd source $source" -- timeout 20 "$bin" "$source" -o "$work/odd.rpt"
  size=$(wc -c <"$work/odd.rpt")
  lines=$(tr -cd '\n' <"$work/odd.rpt" | wc -c)
  [ "$size" -gt 0 ] && [ $((lines % 60)) -eq 0 ] || fail "odd source $source: not whole pages"
done

[ "$(leftover_workfolders)" -eq 0 ] || fail "a work folder was left in $TMPDIR"

# The batch work file is private: an interactive run's "workfile" here is never touched.
printf 'not mine\n' >workfile
expect_exit 0 "beside a workfile" -- "$bin" "$fixtures/basic.cla" -o "$work/beside.rpt"
[ "$(cat workfile)" = "not mine" ] || fail "the current directory's workfile was touched"

# Ended by a signal while its output is stuck: nothing is left in the temporary folder.
awk 'BEGIN { print "P PROCEDURE\r"; print "S SCREEN\r";
             for (k = 1; k <= 3000; k++) printf "  ROW(%d,1) ENTRY(@s8),USE(F%d)\r\n", k, k;
             print "  .\r" }' >big.cla
mkfifo stuck
# SIGQUIT (Ctrl-\) ends the run as termination does; the limit keeps its core dump from the disk.
for signal in TERM:143 QUIT:131; do
  exec 3<>stuck  # a reader that never reads: the report blocks once the pipe is full
  (ulimit -c 0; exec "$bin" big.cla >stuck) &
  pid=$!
  # Stuck once the pipe is full: the kernel shows the process waiting on its write.
  deadline=$((SECONDS + 20))
  until grep -q pipe_write "/proc/$pid/wchan" 2>/dev/null || [ $SECONDS -ge $deadline ]; do
    sleep 0.05
  done
  kill -"${signal%:*}" "$pid"
  status=0
  wait "$pid" || status=$?
  exec 3<&-
  [ "$status" -eq "${signal#*:}" ] || fail "SIG${signal%:*}: exit $status, expected ${signal#*:}"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "SIG${signal%:*} left behind: $(ls -A "$TMPDIR")"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "lymvex-report: all checks passed"
