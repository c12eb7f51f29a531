#!/usr/bin/env bash
# Runs the Windows tests' steps under wine, in a prefix of the build tree:
#   wine_test.sh template PREFIX             makes a fresh prefix (wineboot)
#   wine_test.sh setup PREFIX DLL...         a fresh prefix, regsvr32 each DLL
#   wine_test.sh script PREFIX PRELUDE FILE  runs FILE (.vbs or .js) after
#                                            PRELUDE through cscript
#   wine_test.sh cscript PREFIX FILE         runs FILE of the current folder
#                                            through cscript, nothing added
#   wine_test.sh unregister PREFIX DLL...    regsvr32 /u each DLL
#   wine_test.sh regfree PREFIX CLIENT DLL MANIFEST
#                                            runs CLIENT from a folder holding
#                                            it, DLL and MANIFEST
# $ORBELIN_WINE is the loader of the binaries' bitness (/usr/lib/wine/wine64
# or /usr/lib/wine/wine): the 32-bit loader runs the 32-bit regsvr32 and
# cscript. setup copies $ORBELIN_WINE_TEMPLATE when it names a prefix made
# before by "template", which saves a wineboot per prefix.
# cscript reports neither compile errors nor unhandled run-time errors (it
# prints nothing and exits 0), so a script passes only when it ends by
# printing its sentinel line with no failures and exits 0.
set -uo pipefail
export WINEDEBUG=-all
WINE="${ORBELIN_WINE:-/usr/lib/wine/wine64}"
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
action="$1"
export WINEPREFIX="$(realpath -m "$2")"
shift 2

winpath() { "$WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

fresh_prefix() {
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  if [ -n "${ORBELIN_WINE_TEMPLATE:-}" ] && [ -f "$ORBELIN_WINE_TEMPLATE/system.reg" ]; then
    # Hard links: a booted prefix is over a gigabyte of DLLs that no test
    # changes. The registry files are copied, since they are the prefix's
    # state (wine rewrites them through a new file, which would leave the
    # template alone, but a copy does not depend on that).
    cp -al "$ORBELIN_WINE_TEMPLATE" "$WINEPREFIX" || { echo "cannot copy the template prefix"; exit 1; }
    for reg in "$WINEPREFIX"/*.reg; do
      cp --remove-destination "$ORBELIN_WINE_TEMPLATE/$(basename "$reg")" "$reg"
    done
  else
    # The 64-bit loader makes a prefix in which both bitnesses run.
    /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }
    wineserver -w
  fi
}

case "$action" in
  template)
    fresh_prefix
    echo "prefix made: $WINEPREFIX"
    ;;
  setup)
    fresh_prefix
    for dll in "$@"; do
      "$WINE" regsvr32 /s "$(winpath "$dll")" || { echo "regsvr32 $dll failed: $?"; exit 1; }
    done
    echo "registered: $*"
    ;;
  unregister)
    status=0
    for dll in "$@"; do
      "$WINE" regsvr32 /u /s "$(winpath "$dll")" || { echo "regsvr32 /u $dll failed: $?"; status=1; }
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
    # are offset by the prelude's length. The German run gets a name of its
    # own, since it runs the same test.
    [ "${LC_ALL:-}" = "de_DE.UTF-8" ] && name="de_DE_$name"
    cat "$prelude" "$file" > "$out_dir/$name"
    output="$(cd "$out_dir" && bash "$self" cscript "$WINEPREFIX" "$name")"
    status=$?
    printf '%s\n' "$output"
    last="$(printf '%s\n' "$output" | grep -v '^$' | tail -n 1)"
    if [[ "$last" != "SENTINEL "*" failures=0" ]]; then
      echo "no clean sentinel line: the script stopped early or failed checks"
      exit 1
    fi
    exit $status
    ;;
  cscript)
    # Wine's start of cscript itself now and then fails under load
    # ("ShellExecuteEx failed") before the script runs at all; only that is
    # tried again.
    for attempt in 1 2 3; do
      output="$("$WINE" cscript //nologo "$1" 2>&1 | tr -d '\r')"
      status=$?
      [[ "$output" == *"ShellExecuteEx failed"* ]] || break
      echo "cscript did not start (attempt $attempt): $output" >&2
    done
    printf '%s\n' "$output"
    exit $status
    ;;
  regfree)
    client="$1"
    dir="$WINEPREFIX/../regfree"
    rm -rf "$dir"
    mkdir -p "$dir"
    cp "$client" "$2" "$3" "$dir/"
    cd "$dir" && "$WINE" "./$(basename "$client")"
    ;;
  *)
    echo "unknown action $action" >&2
    exit 2
    ;;
esac
