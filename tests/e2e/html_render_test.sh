#!/usr/bin/env bash
# The HTML report in a real browser: headless Chromium renders the page to a PNG in a wide and in
# a narrow window; the picture has the window's size and its screen block shows the drawing with
# its marked fields, its lines joined and at a readable size: the widest screen line whole in the
# wide window, a sideways scroll in the narrow one; a field drawn with "_" shows its underscores.
# Skips where no Chromium is installed.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "${LYMVEX_BIN_DIR:?}" && pwd)/lymvex-report"
[ -x "$bin" ] || { echo "FAIL: $bin is not built" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/html_render_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$here/batch_lib.sh"
source "$here/render_lib.sh"

# A screen whose frame takes all 80 columns, so the narrow window must show the whole width.
cat >"$work/wide.cla" <<'SOURCE'
Orders PROCEDURE
Scr  SCREEN   WINDOW(8,80),PRE(SCR)
       ROW(1,1)   STRING('<201><205>{78}<187>')
       ROW(2,1)   STRING('<186>')
       COL(3)     STRING('Order:')
       COL(10)    ENTRY(@n6),USE(ORD:NUMBER)
       COL(20)    STRING('Customer:')
       COL(30)    ENTRY(@s40),USE(ORD:CUSTOMER)
       COL(80)    STRING('<186>')
       ROW(3,1)   STRING('<186>')
       COL(3)     STRING('Date:')
       COL(10)    ENTRY(@d2),USE(ORD:DATE),SKIP
       COL(80)    STRING('<186>')
       ROW(4,1)   STRING('<200><205>{78}<188>')
     .
SOURCE
"$bin" --format html "$work/wide.cla" -o "$work/wide.html" || fail "the page was not written"

# The 57th field takes the "_" Id character; it stands right above another field.
{
  printf 'Ids PROCEDURE\r\nScr SCREEN WINDOW(10,80),PRE(SCR)\r\n'
  for column in $(seq 1 56); do
    printf '       ROW(5,%d) ENTRY(@s1),USE(F%02d)\r\n' "$column" "$column"
  done
  printf '       ROW(1,60) ENTRY(@s10),USE(UNDER)\r\n       ROW(2,60) ENTRY(@s10),USE(BELOW)\r\n'
  printf '     .\r\n'
} >"$work/underscore.cla"
"$bin" --format html "$work/underscore.cla" -o "$work/underscore.html" || fail "no underscore page"

# render WIDTH HEIGHT [scrolls]: the wide page in that window, then the picture's checks.
render() {
  shoot wide.html "$1" "$2" || return
  python3 "$here/screen_png_check.py" "$png" "$@" || fail "the page at $1x$2"
}
render 1024 768
render 400 740 scrolls
render 360 740 scrolls
if shoot underscore.html 1024 500; then
  python3 "$here/underscore_png_check.py" "$png" || fail "the \"_\" Id is hidden"
fi

[ "$failures" -eq 0 ] && echo "PASS: the page renders" && exit 0
echo "$failures failure(s)" >&2
exit 1
