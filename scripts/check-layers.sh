#!/usr/bin/env bash
# Fails when a file of a library layer includes a header of a later layer:
# base <- render <- builder <- automation, each using only those before it.
# The public headers under include/orbelin/ belong to a layer too (the one
# that implements them, below), so a lower layer may not include a later
# layer's public header either, and a public header may not include one of a
# later layer than its own.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
layers=(base render builder automation)

# The layer of a public header, by its path under include/orbelin/.
public_layer() {
  case "$1" in
    builder.hpp | builder_ex.hpp | orbelin.hpp) echo builder ;;
    dispatch.hpp | internal/*) echo automation ;;
    *) echo base ;;
  esac
}
rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && echo "$i" && return; done
  echo "unknown layer $1" >&2
  exit 2
}

# Each include of a file, against the rank of the layer the file is in.
check_file() {
  local file="$1" own="$2" line target layer
  while IFS= read -r line; do
    target="${line#*\"}"
    target="${target%\"*}"
    case "$target" in
      orbelin/*) layer="$(public_layer "${target#orbelin/}")" ;;
      base/* | render/* | builder/* | automation/*) layer="${target%%/*}" ;;
      *) continue ;;
    esac
    if [ "$(rank "$layer")" -gt "$own" ]; then
      echo "$file (layer ${layers[$own]}) includes $target of the later layer $layer"
      status=1
    fi
  done < <(grep -hE '^#include "' "$file")
}

for layer in "${layers[@]}"; do
  own="$(rank "$layer")"
  while IFS= read -r f; do check_file "$f" "$own"; done \
    < <(find "src/$layer" -name '*.cpp' -o -name '*.hpp' -o -name '*.inc')
done
while IFS= read -r f; do
  check_file "$f" "$(rank "$(public_layer "${f#include/orbelin/}")")"
done < <(find include/orbelin -name '*.hpp' -o -name '*.hpp.in')

[ "$status" -eq 0 ] && echo "layers include only the layers before them"
exit "$status"
