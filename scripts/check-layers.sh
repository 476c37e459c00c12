#!/usr/bin/env bash
# Fails when a file under src/ or tools/ includes a header of a layer above its own (or beside
# it, where the two do not stand on each other). The order is the one CMakeLists.txt links in.
set -euo pipefail
cd "$(dirname "$0")/.."
# The batch command's road (report, batch) stands beside the terminal, so it links no curses.
declare -A below=(
  [platform/files]=""
  [platform/codepage]=""
  [platform/lists]="platform/files"
  [platform/process]="platform/files"
  [platform/terminal]="platform/files platform/codepage platform/lists platform/process"
  [platform/devices]="platform/files platform/codepage platform/process"
  [text]=""
)
platform="platform/files platform/codepage platform/lists platform/process platform/terminal"
platform+=" platform/devices"
below[parser]="text platform/files platform/codepage"
below[windows]="parser ${below[parser]}"
below[notices]="parser text $platform"
below[report]="parser windows ${below[parser]} platform/codepage platform/process platform/devices"
below[batch]="report ${below[report]}"
below[dialogs]="report notices ${below[notices]}"
below[shell]="batch dialogs ${below[dialogs]}"
below[library]="report ${below[report]}"
below[tools]="${below[batch]} batch"
below[main]="shell ${below[shell]}"

layer_of() {  # the layer of a path below src/ or of a header named in an include
  case "$1" in
    platform/*) echo "$1" | cut -d/ -f1-2 ;;
    main.cpp) echo main ;;
    *) echo "${1%%/*}" ;;
  esac
}

failed=0
while IFS=: read -r file include; do
  from=$(layer_of "${file#src/}")
  to=$(layer_of "$include")
  [ "$from" = "$to" ] && continue
  if [[ " ${below[$from]:-} " != *" $to "* ]]; then
    echo "$file includes $include: $to is not below $from"
    failed=1
  fi
done < <(git grep -E '^#include "[^"]+"' -- src tools | sed -E 's/^([^:]+):#include "([^"]+)".*/\1:\2/')

# Inside one folder the files may lean on each other only one way: a unit (a .cpp and the header
# of its name; a header without one stands alone, and <unit>_impl.h is the unit's own private
# part) includes no unit that includes it back, however long the way round. tsort, given each
# folder's pairs of units, names the units of every loop it finds.
edges=$(git grep -E '^#include "[^"]+"' -- src | sed -E 's/^([^:]+):#include "([^"]+)".*/\1 \2/' |
  awk '{
    file = $1; include = $2; sub(/^src\//, "", file)
    folder = file; sub(/\/[^\/]*$/, "", folder)
    to_folder = include; sub(/\/[^\/]*$/, "", to_folder)
    if (folder != to_folder) next
    from = file; sub(/.*\//, "", from); sub(/\.[a-z]+$/, "", from); sub(/_impl$/, "", from)
    to = include; sub(/.*\//, "", to); sub(/\.[a-z]+$/, "", to); sub(/_impl$/, "", to)
    if (from != to) print folder, from, to
  }' | sort -u)
for folder in $(cut -d' ' -f1 <<<"$edges" | sort -u); do
  if ! loops=$(grep "^$folder " <<<"$edges" | cut -d' ' -f2- | tsort 2>&1 >/dev/null); then
    echo "src/$folder: its files include each other in a loop:" \
      "$(grep -v 'input contains a loop' <<<"$loops" | sed 's/^tsort: //' | tr '\n' ' ')"
    failed=1
  fi
done

[ "$failed" -eq 0 ] && echo "layers: every include points down, and no folder's files include in a loop"
exit "$failed"
