#!/usr/bin/env bash
# Fails when a file under src/ or tools/ includes a header of a layer above its own (or beside
# it, where the two do not stand on each other). The order is the one CMakeLists.txt links in.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A below=(
  [platform/files]=""
  [platform/lists]="platform/files"
  [platform/terminal]="platform/files platform/lists"
  [platform/process]="platform/files platform/lists platform/terminal"
  [platform/devices]="platform/files platform/lists platform/terminal platform/process"
  [text]=""
)
platform="platform/files platform/lists platform/terminal platform/process platform/devices"
below[parser]="text $platform"
below[notices]="parser ${below[parser]}"
below[report]="${below[parser]} parser"
below[batch]="report ${below[report]}"
below[dialogs]="report notices ${below[notices]}"
below[shell]="batch dialogs ${below[dialogs]}"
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
[ "$failed" -eq 0 ] && echo "layers: every include points down"
exit "$failed"
