#!/usr/bin/env bash
# Checks that a script needs no more than the Debian packages it installs:
#   tool_packages.sh TRACE PACKAGE...
# TRACE is `strace -f -e trace=execve` output of a run of the script;
# PACKAGE... what the script installs. Every program the run started must
# belong to one of them, to a package they depend on, or to an essential
# package (a minimal Debian system has those). Prints each program with its
# package; exits 1 when one is outside.
set -uo pipefail
ORBELIN_ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
trace="$1"
shift
allowed="$(mktemp)"
trap 'rm -f "$allowed"' EXIT
{
  apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
    --no-breaks --no-replaces --no-enhances "$@" 2>/dev/null | grep -v '^ ' | sed 's/:.*//'
  dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' | awk '$2 == "yes" || $3 == "required" { print $1 }'
} | sort -u > "$allowed"

status=0
# Only the calls that started a program: execve(...) = 0.
programs="$(sed -n 's/^[0-9]* *execve("\([^"]*\)".* = 0$/\1/p' "$trace" | sort -u)"
[ -n "$programs" ] || { echo "no program started in $trace"; exit 1; }
# The package that installed a file, tried under the name it was run by,
# the file it resolves to, and (Debian's merged /usr) the same without /usr.
owner_of() {
  local path
  for path in "$1" "$(realpath "$1")" "${1#/usr}" "$(realpath "$1" | sed 's|^/usr||')"; do
    dpkg -S "$path" 2>/dev/null | grep -v '^diversion' | head -n 1 | sed 's/:.*//; s/, .*//' | grep . && return
  done
}
while read -r program; do
  owner="$(owner_of "$program")"
  case "$program" in
    "$ORBELIN_ROOT"/*) owner="(built by the script)" ;;
  esac
  printf '%-60s %s\n' "$program" "${owner:-(no package)}"
  if [ "$owner" != "(built by the script)" ] && ! grep -qxF "$owner" "$allowed"; then
    echo "FAIL: $program belongs to ${owner:-no package}, which the script does not install"
    status=1
  fi
done <<<"$programs"
exit $status
