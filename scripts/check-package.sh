#!/usr/bin/env bash
# Checks the Debian package `make package` built: its Depends name the runtime libraries, it
# unpacks into a scratch root whose programs run and document a source, and lintian (when
# installed) reports no error and no unhardened program.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(ls "${BUILD:-build}"/package/lymvex_*.deb)}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lymvex-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

depends=$(dpkg-deb -f "$deb" Depends)
[ "$(dpkg-deb -f "$deb" Suggests)" = cups-client ] ||
  { echo "FAIL: the package does not suggest cups-client for the print spooler" >&2; exit 1; }
for library in libncursesw6 libsqlite3-0; do
  grep -qw "$library" <<<"$depends" || { echo "FAIL: Depends lacks $library: $depends" >&2; exit 1; }
done

dpkg -x "$deb" "$scratch/root"
bin="$scratch/root/usr/bin"
"$bin/lymvex" --version | grep -qx "lymvex 1.0" || { echo "FAIL: the packaged lymvex" >&2; exit 1; }
(cd tests/fixtures/report && "$bin/lymvex-report" basic.cla) | cmp - tests/fixtures/report/basic.rpt ||
  { echo "FAIL: the packaged lymvex-report" >&2; exit 1; }
for page in lymvex lymvex-report; do
  MANWIDTH=80 man -l "$scratch/root/usr/share/man/man1/$page.1.gz" | grep -q "^SYNOPSIS" ||
    { echo "FAIL: the packaged manual page $page(1)" >&2; exit 1; }
done

if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges" |
    tee "$scratch/lintian" >&2 || true
  if grep -q "^E:" "$scratch/lintian"; then
    echo "FAIL: lintian reports errors" >&2
    exit 1
  fi
  # The programs are built with Debian's hardening flags: stack protector, fortified calls,
  # immediate binding.
  if grep -q "hardening-" "$scratch/lintian"; then
    echo "FAIL: lintian finds the programs unhardened" >&2
    exit 1
  fi
else
  echo "lintian is not installed: the package's policy check is skipped" >&2
fi
echo "package $(basename "$deb"): Depends: $depends; unpacked, runs"
