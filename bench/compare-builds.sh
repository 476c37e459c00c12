#!/usr/bin/env bash
# Compares what two builds' lymvex-report write: bench/compare-builds.sh OLD_BUILD NEW_BUILD
# [COUNT]. Over every fixture, the fuzzers' seeds and regressions, each alone, and COUNT (default
# 3000) generated sources (bench/random_sources.py) in one call with -d, in every reading and
# format: the reports' bytes, the exit status and what goes to standard error must be the same.
# Exits 1 at the first mode that differs, naming the sources; a mode the old build lacks is
# passed over and said so.
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OLD_BUILD_DIR NEW_BUILD_DIR [COUNT]" >&2; exit 2; }
old=$1/lymvex-report new=$2/lymvex-report count=${3:-3000}
for program in "$old" "$new"; do
  [ -x "$program" ] || { echo "$program is not built" >&2; exit 2; }
done
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/lymvex-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Each input under a name of its own, so that the reports of one folder never collide.
mkdir -p "$work/one" "$work/many"
while IFS= read -r file; do
  name=${file#"$root"/}
  cp "$file" "$work/one/${name//\//-}"
done < <(find "$root/tests/fixtures" "$root/fuzz/seeds" "$root/fuzz/regressions" -type f \
  \( -name '*.cla' -o -name '*.clw' \) | sort)
python3 "$root/bench/random_sources.py" "$work/many" "$count" || exit 2
singles=("$work"/one/*)

modes=("" "--same-id" "--lenient" "--all-screens" "--lenient --all-screens"
  "--same-id --all-screens" "--windows" "--windows --all-screens" "--windows --same-id"
  "--format=json" "--format=json --lenient --all-screens" "--format=json --windows --all-screens"
  "--format=html" "--format=html --same-id --all-screens" "--format=html --windows"
  "--encoding=utf-8" "--newline=lf" "--source-encoding=utf-8 --all-screens"
  "--source-encoding=cp1252 --lenient")

# Runs one build over every input in one mode; everything it wrote goes under $3.
run_build() {
  local program=$1 out=$3 source
  local -a options
  read -r -a options <<<"$2"
  mkdir -p "$out/one" "$out/many"
  for source in "${singles[@]}"; do
    "$program" "${options[@]}" "$source" -o "$out/one/${source##*/}.out" \
      2>"$out/one/${source##*/}.err"
    echo $? >"$out/one/${source##*/}.status"
  done
  "$program" "${options[@]}" -d "$out/many" "$work"/many/*.cla 2>"$out/many.err.raw"
  echo $? >"$out/many.status"
  # Sources documented side by side tell their troubles in any order.
  sort "$out/many.err.raw" >"$out/many.err" && rm "$out/many.err.raw"
}

# Paths of the run's own folder say nothing of the program.
normalize() {
  find "$1" -name '*.err' -exec sed -i "s|$1|RUN|g; s|$work|WORK|g" {} +
}

compared=0 skipped=()
for mode in "${modes[@]}"; do
  lacking=
  for option in $mode; do
    "$old" --help | grep -q -- "${option%%=*}" || lacking=$option
  done
  if [ -n "$lacking" ]; then
    skipped+=("${mode} (the old build has no ${lacking%%=*})")
    continue
  fi
  rm -rf "$work/old" "$work/new"
  run_build "$old" "$mode" "$work/old"
  run_build "$new" "$mode" "$work/new"
  normalize "$work/old"
  normalize "$work/new"
  if ! diff -r -q "$work/old" "$work/new" >"$work/differences"; then
    echo "DIFFERENT in mode '${mode:-default}':"
    head -20 "$work/differences"
    exit 1
  fi
  compared=$((compared + 1))
done
echo "identical: ${#singles[@]} fixtures and seeds one by one and $count generated sources" \
  "in one call, in $compared modes"
for mode in "${skipped[@]}"; do echo "passed over: $mode"; done
exit 0
