#!/usr/bin/env bash
# The batch command's --windows end to end: the text, JSON and HTML reports of windows written in
# the generated style and by hand, byte for byte as kept; a SCREEN beside them still documented;
# every JSON document valid against the schema and every page sound to an HTML parser; bad
# windows documented within bounds; without --windows a window is no screen. Needs no terminal.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "${LYMVEX_BIN_DIR:?}" && pwd)/lymvex-report"
fixtures="$(cd "${LYMVEX_FIXTURES:?}" && pwd)/windows"
schema="$here/../../docs/screens.schema.json"
[ -x "$bin" ] || { echo "FAIL: $bin is not built" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/windows_dialect_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$here/batch_lib.sh"

export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
cd "$fixtures" || exit 1

# golden NAME FILE OPTION...: the report of FILE with the options is NAME as kept.
golden() {
  local name=$1 file=$2
  shift 2
  expect_exit 0 "$name" -- "$bin" --windows "$@" "$file"
  cmp "$work/out" "$name" || fail "$name: the report differs"
}
data=()
for name in form browse frame handwritten; do
  golden "$name.rpt" "$name.clw"
  for format in json html; do
    golden "$name.$format" "$name.clw" --format "$format"
    data+=("$name.$format")
  done
done
golden form-same-id.rpt form.clw --same-id
# A SCREEN of the DOS dialect in the same file: the first structure alone, or all in their order.
golden mixed.rpt mixed.clw
golden mixed-all.rpt mixed.clw --all-screens
# A window between two SCREENs: each page names its own structure's procedure.
golden interleaved-all.rpt interleaved.clw --all-screens
# Where the two readings part ways (a SCREEN in a MAP or a labelled OMIT that only one reading
# passes over, a label only the dialect takes, a lower-case window continued by "|", a label
# alone on its line): each structure as its own reading takes it, in the order kept.
golden apart.rpt apart.clw
golden apart-all.rpt apart.clw --all-screens
golden apart-all.json apart.clw --all-screens --format json
golden apart-later.rpt apart-later.clw
golden apart-later-all.rpt apart-later.clw --all-screens
data+=(apart-all.json)
for format in json html; do
  golden "mixed-all.$format" mixed.clw --all-screens --format "$format"
  data+=("mixed-all.$format")
done

# From standard input, the SCREEN's second reading too.
expect_exit 0 "a mixed source from standard input" -- "$bin" --windows --all-screens - <mixed.clw
[ "$(grep -c "Procedure Name:" "$work/out")" -eq 3 ] || fail "standard input: not every structure documented"

# Many sources into a folder, each as one call writes it.
mkdir "$work/many"
expect_exit 0 "-d with --windows" -- "$bin" --windows --format html -d "$work/many" -j 2 form.clw browse.clw
for name in form browse; do
  cmp "$work/many/$name.html" "$name.html" || fail "-d: $name.html differs"
done

# With --format html the folder becomes a site: an index of every window, in HTML and JSON.
mkdir "$work/site"
expect_exit 0 "-d with an index" -- "$bin" --windows --all-screens --format html -d "$work/site" form.clw mixed.clw
for format in html json; do
  cmp "$work/site/index.$format" "site-index.$format" || fail "the folder's index.$format differs"
done
[ -e "$work/many/index.html" ] || fail "-d with --format html wrote no index"
cp form.clw "$work/index.clw"
expect_exit 2 "a source named as the index" -- "$bin" --windows --format html -d "$work/site" "$work/index.clw"
expect_stderr "would be reported under the name of the folder's index"
mkdir "$work/text"
expect_exit 0 "-d without html" -- "$bin" --windows -d "$work/text" form.clw
[ -e "$work/text/index.html" ] && fail "a folder of text reports got an index"

# Without --windows nothing changes: a window is no SCREEN.
expect_exit 0 "a window without --windows" -- "$bin" form.clw
grep -q "This procedure does not contain any SCREEN structure!" "$work/out" ||
  fail "without --windows a window was documented"
grep -q "Update a part" "$work/out" && fail "without --windows the window's title shows"

# Bad windows: what was read is drawn, within bounds, and the run ends.
printf 'W WINDOW('"'"'open'"'"'),AT(,,100,40)\n  PROMPT('"'"'Still here'"'"'),AT(4,4)\n  LIST,AT(4,12,80,20),FORMAT('"'"'20L~A~@s5\n' >"$work/open.clw"
expect_exit 0 "an unclosed WINDOW" -- timeout 10 "$bin" --windows "$work/open.clw"
grep -q "Still here" "$work/out" || fail "an unclosed WINDOW lost its controls"
{
  echo "W WINDOW('huge'),AT(-5,-5,2147483648,2147483648)"
  for i in $(seq 1 10000); do echo "  ENTRY(@s5),AT($i,$i,-2147483648,99999999999)"; done
  echo " END"
} >"$work/huge.clw"
expect_exit 0 "absurd places and ten thousand controls" -- timeout 20 "$bin" --windows --format json "$work/huge.clw"
[ "$(wc -c <"$work/out")" -lt 100000000 ] || fail "the absurd window's report is not bounded"
: >"$work/empty.clw"
expect_exit 0 "--windows on an empty source" -- "$bin" --windows "$work/empty.clw"
grep -q "This procedure does not contain any SCREEN structure!" "$work/out" ||
  fail "an empty source gave no notice"
# A SCREEN the lenient reading finds inside a MAP, where the dialect sees none: the notice alone,
# with nothing of the SCREEN read on the way.
printf '  MAP\nHid SCREEN WINDOW(3,20),PRE(H)\n  ROW(2,2) STRING('"'"'in the map'"'"')\n .\n  END\n' >"$work/map.clw"
expect_exit 0 "a SCREEN only one reading sees" -- "$bin" --windows "$work/map.clw"
grep -q "This procedure does not contain any SCREEN structure!" "$work/out" ||
  fail "a SCREEN in a MAP: no notice"
grep -q "in the map" "$work/out" && fail "a SCREEN in a MAP: its records were printed"
# The first SCREEN's reading ends past its close, the comments after it too, as without
# --windows: a line cut there is told.
{
  printf 'P PROCEDURE\nS SCREEN WINDOW(3,10)\n  ROW(1,1) STRING('"'"'x'"'"')\n .\n\n  ! '
  head -c 70000 /dev/zero | tr '\0' 'y'
  printf '\n  CODE\n'
} >"$work/cut.clw"
expect_exit 0 "a long comment after the first SCREEN" -- "$bin" --windows --lenient "$work/cut.clw"
expect_stderr "line 6 is longer than 65536 characters"
[ -z "$(ls -A "$TMPDIR")" ] || fail "work folders left behind: $(ls "$TMPDIR")"

check_data_formats "$schema" "the reports" "${data[@]}"

[ "$failures" -eq 0 ] && echo "PASS: the Windows dialect" && exit 0
echo "$failures failure(s)" >&2
exit 1
