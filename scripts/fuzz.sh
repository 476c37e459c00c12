#!/usr/bin/env bash
# Builds the fuzzers with clang and runs them side by side: each first over its kept regression
# inputs (fuzz/regressions/TARGET/, whole), then on fresh inputs grown from its seeds
# (fuzz/seeds/TARGET/) for FUZZ_SECONDS (default 60) or FUZZ_RUNS executions (0: no count),
# whichever ends first. Inputs are at most FUZZ_MAX_LEN bytes (default 768: a source with a screen
# of a dozen controls, as much coverage as larger inputs reach, and the size at which the
# whole-source fuzzer, which makes the whole report of each input in a run of its own, keeps near
# a thousand executions a second). Prints each target's executions, executions a second and coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
runs=${FUZZ_RUNS:-0}
max_len=${FUZZ_MAX_LEN:-768}
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLYMVEX_FUZZ=ON \
  -DLYMVEX_WERROR="${WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzzers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fuzz_one TARGET: its regressions, then the fuzzing; the log in $build/TARGET.log.
fuzz_one() {
  local name=$1 fuzzer="$build/fuzz/$1_fuzz" corpus="$work/$1" log="$build/$1.log"
  local regressions=fuzz/regressions/$name
  mkdir -p "$corpus"
  [ -d "fuzz/seeds/$name" ] && cp -rL "fuzz/seeds/$name/." "$corpus/"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    "$fuzzer" -rss_limit_mb=2048 "$regressions"/* >"$log" 2>&1 ||
      { echo "regression input of $name fails (see $log)"; return 1; }
  fi
  (cd "$corpus" && "$OLDPWD/$fuzzer" -max_total_time="$seconds" -runs="$((runs > 0 ? runs : -1))" \
    -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$OLDPWD/$build/$name-" "$corpus" >>"$OLDPWD/$log" 2>&1)
}

limit="${seconds}s"
[ "$runs" -gt 0 ] && limit+=" or $runs runs"
echo "== fuzzing each target for $limit, inputs up to $max_len bytes"
pids=()
names=()
for fuzzer in "$build"/fuzz/*_fuzz; do
  name=$(basename "$fuzzer" _fuzz)
  fuzz_one "$name" &
  pids+=("$!")
  names+=("$name")
done
failed=0
printf '%-14s %12s %9s %7s %8s\n' target execs exec/s cov features
for k in "${!pids[@]}"; do
  name=${names[$k]}
  wait "${pids[$k]}" || { failed=1; echo "$name: a crash or a failing regression input (see $build/$name.log)"; }
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/$name.log" | tail -1)
  cov=$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE).*cov: ' "$build/$name.log" | tail -1 |
    sed -E 's/.*cov: ([0-9]+) ft: ([0-9]+).*/\1 \2/')
  printf '%-14s %12s %9s %7s %8s\n' "$name" "${execs:-?}" "${speed:-?}" ${cov:-? ?}
done
[ "$failed" -eq 0 ] && echo "fuzzing: no crash found" || { echo "fuzzing found a crash (see $build/)"; exit 1; }
