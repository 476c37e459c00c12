#!/usr/bin/env bash
# The batch command's JSON and HTML reports end to end: golden outputs byte for byte, every JSON
# document valid against the schema in docs/ and every page sound to an HTML parser, and bad
# input that leaves no report behind. Needs no terminal, so it runs without tmux.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "${LYMVEX_BIN_DIR:?}" && pwd)/lymvex-report"
fixtures="$(cd "${LYMVEX_FIXTURES:?}" && pwd)/report"
schema="$here/../../docs/screens.schema.json"
[ -x "$bin" ] || { echo "FAIL: $bin is not built" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/data_formats_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$here/batch_lib.sh"

export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
cd "$fixtures" || exit 1

# Golden outputs, to a file and to standard output.
goldens=()
for name in basic noscreen many markup; do
  for format in json html; do
    golden="$name.$format"
    goldens+=("$golden")
    expect_exit 0 "$golden to a file" -- "$bin" --format "$format" "$name.cla" -o "$work/$golden"
    cmp "$work/$golden" "$golden" || fail "$golden: output differs"
    expect_exit 0 "$golden to standard output" -- "$bin" "$name.cla" --format="$format"
    cmp "$work/out" "$golden" || fail "$golden: standard output differs"
  done
done
# The lenient reading and every screen of a file (one section each, with a table of contents).
for format in json html; do
  goldens+=("handwritten.$format" "three.$format")
  expect_exit 0 "--lenient $format" -- "$bin" --lenient --format "$format" handwritten.cla
  cmp "$work/out" "handwritten.$format" || fail "--lenient: differs from handwritten.$format"
  expect_exit 0 "--all-screens $format" -- "$bin" --all-screens --format "$format" three.cla
  cmp "$work/out" "three.$format" || fail "--all-screens: differs from three.$format"
done
for format in json html; do
  goldens+=("many-same-id.$format")
  expect_exit 0 "--same-id $format" -- "$bin" --same-id --format "$format" many.cla
  cmp "$work/out" "many-same-id.$format" || fail "--same-id: differs from many-same-id.$format"
done
# Many sources into a folder: each report under its format's extension, as one call writes it.
mkdir "$work/many"
for format in json html; do
  expect_exit 0 "-d with $format" -- "$bin" --format "$format" -d "$work/many" -j 2 basic.cla many.cla
  for name in basic many; do
    cmp "$work/many/$name.$format" "$name.$format" || fail "-d: $name.$format differs"
  done
done
[ "$(ls "$work/many" | wc -l)" -eq 4 ] || fail "-d wrote other files: $(ls "$work/many")"
expect_exit 0 "--format text" -- "$bin" --format text basic.cla
cmp "$work/out" basic.rpt || fail "--format text differs from the default report"

# Bad input: the errors of the text report, and no report file.
for format in json html; do
  expect_exit 1 "$format of a missing source" -- "$bin" --format "$format" missing.cla -o "$work/missing.$format"
  expect_stderr "missing.cla: No such file or directory"
  [ -e "$work/missing.$format" ] && fail "$format: a report was written for a missing source"
  expect_exit 1 "$format into a folder" -- "$bin" --format "$format" basic.cla -o "$work"
  expect_stderr "$work: Is a directory"
  if [ -w /dev/full ]; then
    expect_exit 1 "$format onto a full device" -- "$bin" --format "$format" basic.cla -o /dev/full
    expect_stderr "/dev/full: No space left on device"
  fi
done
expect_exit 2 "an unknown format" -- "$bin" --format xml basic.cla
expect_stderr "expected text, json or html, not 'xml'"
expect_exit 2 "an encoding for json" -- "$bin" --format json --encoding utf-8 basic.cla
expect_stderr "--encoding and --newline shape the text report only"
expect_exit 2 "--format without a name" -- "$bin" basic.cla --format
[ -z "$(ls -A "$TMPDIR")" ] || fail "work folders left behind: $(ls "$TMPDIR")"

# The schema and the HTML parser, on every golden output.
check_data_formats "$schema" "the golden outputs" "${goldens[@]}"

[ "$failures" -eq 0 ] && echo "PASS: data formats" && exit 0
echo "$failures failure(s)" >&2
exit 1
