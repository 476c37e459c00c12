#!/usr/bin/env bash
# Fails when a C++ file under src, tools, tests, bench or fuzz differs from what clang-format (the
# .clang-format at the root) makes of it, and names the files; `scripts/check-format.sh --fix`
# formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' 'tests/*.cpp' \
  'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
drift=()
for file in "${files[@]}"; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || drift+=("$file")
done
if [ "${#drift[@]}" -gt 0 ]; then
  echo "clang-format would change these files (run scripts/check-format.sh --fix):"
  printf '  %s\n' "${drift[@]}"
  exit 1
fi
echo "format: ${#files[@]} files as clang-format makes them"
