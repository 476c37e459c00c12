#!/usr/bin/env bash
# The HTML mock-up of a window in a real browser: headless Chromium renders the page of a form
# with a SHEET at 1024x768, and the picture shows the window's frame with every control's box
# inside it and the strip of tabs above the page. Skips where no Chromium is installed.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "${LYMVEX_BIN_DIR:?}" && pwd)/lymvex-report"
fixtures="$(cd "${LYMVEX_FIXTURES:?}" && pwd)/windows"
[ -x "$bin" ] || { echo "FAIL: $bin is not built" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/windows_render_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$here/batch_lib.sh"
source "$here/render_lib.sh"

"$bin" --windows --format html "$fixtures/form.clw" -o "$work/form.html" || fail "the page was not written"
if shoot form.html 1024 768; then
  # The first page shows the sheet, four prompts, four fields, a check box, a STRING and two
  # buttons: thirteen boxes.
  python3 "$here/window_png_check.py" "$png" 13 || fail "the window's picture"
fi

[ "$failures" -eq 0 ] && echo "PASS: the window renders" && exit 0
echo "$failures failure(s)" >&2
exit 1
