#!/usr/bin/env bash
# Runs every benchmark program built into BUILD/bench (argument 1, default build).
set -euo pipefail
build=${1:-build}
shopt -s nullglob
ran=0
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== ${b##*/}"
  "$b"
  ran=1
done
[ "$ran" -eq 1 ] || echo "no benchmarks built yet"
