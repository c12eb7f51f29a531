#!/usr/bin/env bash
# Fails when a file of a library layer includes a header of a later layer:
# base <- render <- builder <- automation, each using only those before it.
# The public headers under include/orbelin/ may be used by every layer.
set -euo pipefail
cd "$(dirname "$0")/../src"
status=0
check() {
  local layer="$1"; shift
  local forbidden
  forbidden="$(printf '%s/|' "$@")"
  forbidden="${forbidden%|}"
  if hits=$(grep -nE "#include \"(${forbidden})" -r "$layer" --include='*.cpp' --include='*.hpp' --include='*.inc'); then
    echo "layer $layer includes a later layer:"
    echo "$hits"
    status=1
  fi
}
check base render builder automation
check render builder automation
check builder automation
[ "$status" -eq 0 ] && echo "layers include only the layers before them"
exit "$status"
