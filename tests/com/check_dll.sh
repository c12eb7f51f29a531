#!/usr/bin/env bash
# Checks what Orbelin.dll imports and exports, with the target's objdump:
#   check_dll.sh OBJDUMP DLL
# It may import system DLLs only (the runtimes are linked statically), and it
# exports the five entry points by their plain names, also on i686, where the
# compiler decorates stdcall functions (DllCanUnloadNow@0).
set -euo pipefail
objdump="$1"
dll="$2"
dump="$("$objdump" -p "$dll")"
imports="$(printf '%s\n' "$dump" | grep 'DLL Name' | tr -d ' \t' | sort -u)"
printf '%s\n' "$imports"
status=0
if printf '%s\n' "$imports" | grep -viE 'DLLName:(kernel32|advapi32|oleaut32|ole32|msvcrt|user32)\.dll'; then
  echo "imports beyond the system DLLs"
  status=1
fi
for f in DllCanUnloadNow DllGetClassObject DllInstall DllRegisterServer DllUnregisterServer; do
  if ! grep -Eq "^\s*\[ *[0-9]+\] $f\$" <<<"$dump"; then
    echo "not exported by that name: $f"
    status=1
  fi
done
exit $status
