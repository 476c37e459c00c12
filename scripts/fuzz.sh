#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for FUZZ_SECONDS (default 60): first over the kept
# regression inputs (fuzz/regressions/TARGET/), then fresh inputs from the seeds in fuzz/seeds/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLYMVEX_FUZZ=ON \
  -DLYMVEX_WERROR="${WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzzers
failed=0
for fuzzer in "$build"/fuzz/*_fuzz; do
  name=$(basename "$fuzzer" _fuzz)
  regressions=fuzz/regressions/$name
  corpus=$(mktemp -d)
  [ -d "fuzz/seeds/$name" ] && cp -r "fuzz/seeds/$name/." "$corpus/"
  echo "== fuzzing $name for ${seconds}s"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    "$fuzzer" "$regressions"/* >/dev/null 2>&1 || { echo "regression input of $name fails"; failed=1; }
  fi
  if ! (cd "$corpus" && "$OLDPWD/$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$OLDPWD/$build/$name-" "$corpus" 2>&1 | tail -n 3); then
    failed=1
  fi
  rm -rf "$corpus"
done
[ "$failed" -eq 0 ] && echo "fuzzing: no crash found" || { echo "fuzzing found a crash (see $build/)"; exit 1; }
