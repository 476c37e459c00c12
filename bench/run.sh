#!/usr/bin/env bash
# Runs every benchmark program built into BUILD/bench (argument 1, default build) and prints the
# results table, headed by the machine it ran on. Exits 1 when any benchmark clearly missed its
# goal (by more than the run's own spread) or could not run.
set -uo pipefail
build=${1:-build}
shopt -s nullglob
cores=$(nproc)
model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
memory=$(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo)
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
status=0 ran=0
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== ${b##*/}"
  "$b" | tee -a "$rows" || status=1
  ran=1
done
[ "$ran" -eq 1 ] || { echo "no benchmarks built yet"; exit 1; }
{
  echo "Machine: $cores cores, ${model:-unknown processor}, $memory; $(date -u +%Y-%m-%d)"
  echo
  echo "| What | Input | Lymvex | Limits in the same run | Ratio | Goal | |"
  echo "|---|---|---|---|---|---|---|"
  grep '^|' "$rows"
} >"$build/bench/results.md"
echo
cat "$build/bench/results.md"
exit $status
