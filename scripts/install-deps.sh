#!/usr/bin/env bash
# Installs the Debian packages Lymvex needs to build, test and run; does nothing when all are there.
# With the argument "fuzz" it also installs clang and its fuzzing runtime.
set -euo pipefail
# Chromium only renders the HTML report in one end-to-end test, which skips without it: where it
# cannot be installed, the rest is still installed and nothing fails. groff-base and man-db check
# and show the manual pages; dpkg-dev and lintian build and check the Debian package.
packages=(cmake g++ make pkg-config libncurses-dev libsqlite3-dev libgtest-dev tmux clang-format
  nlohmann-json3-dev python3 python3-jsonschema groff-base man-db dpkg-dev lintian)
optional=(chromium)
[ "${1:-}" = fuzz ] && packages+=(clang libclang-rt-dev)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
missing_optional=()
for p in "${optional[@]}"; do installed "$p" || missing_optional+=("$p"); done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo=(sudo)
else
  [ ${#missing[@]} -eq 0 ] && exit 0  # only the optional browser is missing
  echo "Lymvex needs these packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q "${missing[@]}"
fi
if [ ${#missing_optional[@]} -gt 0 ]; then
  { [ ${#missing[@]} -gt 0 ] || "${sudo[@]}" apt-get update -q; } &&
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing_optional[@]}" ||
    echo "Note: ${missing_optional[*]} could not be installed; the HTML rendering test will skip." >&2
fi
