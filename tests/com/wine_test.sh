#!/usr/bin/env bash
# Runs the Windows tests' steps under wine, in a prefix of the build tree:
#   wine_test.sh setup PREFIX DLL...         fresh prefix, regsvr32 each DLL
#   wine_test.sh script PREFIX PRELUDE FILE  runs FILE (.vbs or .js) after
#                                            PRELUDE through cscript
#   wine_test.sh unregister PREFIX DLL...    regsvr32 /u each DLL
# cscript reports neither compile errors nor unhandled run-time errors (it
# prints nothing and exits 0), so a script passes only when it ends by
# printing its sentinel line with no failures and exits 0.
set -uo pipefail
export WINEDEBUG=-all
action="$1"
export WINEPREFIX="$2"
shift 2

winpath() { wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }

case "$action" in
  setup)
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    wine wineboot --init >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }
    wineserver -w
    for dll in "$@"; do
      wine regsvr32 /s "$(winpath "$dll")" || { echo "regsvr32 $dll failed: $?"; exit 1; }
    done
    echo "registered: $*"
    ;;
  unregister)
    status=0
    for dll in "$@"; do
      wine regsvr32 /u /s "$(winpath "$dll")" || { echo "regsvr32 /u $dll failed: $?"; status=1; }
    done
    exit $status
    ;;
  script)
    prelude="$1"
    file="$2"
    name="$(basename "$file")"
    out_dir="$WINEPREFIX/../scripts"
    mkdir -p "$out_dir"
    # One file: the prelude's helpers, then the test. Line numbers in errors
    # are offset by the prelude's length.
    cat "$prelude" "$file" > "$out_dir/$name"
    output="$(cd "$out_dir" && wine cscript //nologo "$name" 2>&1 | tr -d '\r')"
    status=$?
    printf '%s\n' "$output"
    last="$(printf '%s\n' "$output" | grep -v '^$' | tail -n 1)"
    if [[ "$last" != "SENTINEL "*" failures=0" ]]; then
      echo "no clean sentinel line: the script stopped early or failed checks"
      exit 1
    fi
    exit $status
    ;;
  *)
    echo "unknown action $action" >&2
    exit 2
    ;;
esac
