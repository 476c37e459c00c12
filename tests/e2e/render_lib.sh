# Pictures of a page in a real browser, for the scripts that look at the HTML report as a user
# sees it. Source it after batch_lib.sh and after setting $work; it ends the script as skipped
# where Chromium (Debian's chromium package) or python3, which looks at the pictures, is missing.
#
#   shoot page.html 1024 768 && python3 check.py "$png"   # the picture of $work/page.html

browser=$(command -v chromium || command -v chromium-browser) || {
  echo "SKIP: no Chromium installed (Debian's chromium package) to render the page"
  exit 77
}
command -v python3 >/dev/null || { echo "SKIP: no python3 to look at the picture"; exit 77; }

sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)  # Chromium's sandbox refuses to run as root
shots=0
# shoot PAGE WIDTH HEIGHT: $work/PAGE as a PNG of that window, named in $png; false without one.
shoot() {
  shots=$((shots + 1))
  png="$work/page-$shots.png"
  timeout 90 "$browser" --headless --disable-gpu --disable-background-networking \
    --disable-component-update --disable-sync --no-first-run "${sandbox[@]}" \
    --user-data-dir="$work/profile-$shots" --force-color-profile=srgb --hide-scrollbars \
    --window-size="$2,$3" --screenshot="$png" "file://$work/$1" >"$work/browser.log" 2>&1
  if [ ! -s "$png" ]; then
    fail "Chromium made no picture of $1 at $2x$3"
    tail -5 "$work/browser.log" | sed 's/^/    browser: /' >&2
    return 1
  fi
}
