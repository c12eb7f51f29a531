#!/usr/bin/env bash
# The Windows tests that take both bitnesses of Orbelin.dll, run under wine
# in prefixes copied from $ORBELIN_WINE_TEMPLATE:
#   wine_scenarios.sh side-by-side PREFIX X86_BUILD X64_BUILD
#       both registered in one prefix, each used by its own script host
#       (both classes); unregistering one (either first) leaves the other
#       working, and unregistering both leaves no key
#   wine_scenarios.sh per-user PREFIX X86_BUILD X64_BUILD
#       regsvr32 /n /i:user: the class under the user's keys only, and what
#       they name a working server (wine 8 does not look up classes in the
#       user's tree, so no script host can create it there); /u removes
#       every key
#   wine_scenarios.sh package PREFIX ZIP X86_BUILD X64_BUILD
#       the Windows package unpacked into an empty folder: every file it
#       lists is there, its manifests match its DLLs, and each example runs
#       against each bitness registered from there
# X86_BUILD and X64_BUILD are the cross build trees (for the C++ client).
set -uo pipefail
export WINEDEBUG=-all
here="$(cd "$(dirname "$0")" && pwd)"
action="$1"
export WINEPREFIX="$(realpath -m "$2")"
shift 2

wine32=/usr/lib/wine/wine
wine64=/usr/lib/wine/wine64
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# step DESCRIPTION COMMAND...: runs the command, its output indented.
step() {
  local what="$1"
  shift
  local output
  output="$("$@" 2>&1)" || fail "$what"$'\n'"$(printf '%s\n' "$output" | sed 's/^/    /')"
}
loader() { [ "$1" = x86 ] && echo "$wine32" || echo "$wine64"; }
winpath() { "$wine64" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
regsvr() {  # regsvr BITNESS ARGS... DLL
  local bitness="$1"
  shift
  local args=("$@")
  local dll="${args[-1]}"
  unset 'args[-1]'
  "$(loader "$bitness")" regsvr32 /s "${args[@]}" "$(winpath "$dll")"
}
client() {  # client BITNESS BUILD MODE...
  local bitness="$1" build="$2"
  shift 2
  "$(loader "$bitness")" "$build/tests/com/orbelin_com_client.exe" "$@"
}
script() {  # script BITNESS FILE: the end-to-end test under that bitness's cscript
  ORBELIN_WINE="$(loader "$1")" bash "$here/wine_test.sh" script "$WINEPREFIX" "$here/prelude.vbs" "$2"
}
fresh_prefix() { bash "$here/wine_test.sh" template "$WINEPREFIX" >/dev/null || exit 1; }
finish() {
  wineserver -k 2>/dev/null
  if [ "$failures" -ne 0 ]; then
    echo "$action: $failures failures"
    exit 1
  fi
  echo "$action: passed"
}

end_to_end="$here/scripts/end_to_end.vbs"
ex_members="$here/scripts/ex_members.vbs"

case "$action" in
  side-by-side)
    x86="$1"
    x64="$2"
    fresh_prefix
    declare -A dll=([x86]="$x86/src/automation/com/Orbelin.dll" [x64]="$x64/src/automation/com/Orbelin.dll")
    declare -A build=([x86]="$x86" [x64]="$x64")
    for first in x64 x86; do
      [ "$first" = x64 ] && second=x86 || second=x64
      step "register x86" regsvr x86 "${dll[x86]}"
      step "register x64" regsvr x64 "${dll[x64]}"
      for b in x86 x64; do
        step "$b script host with both registered" script "$b" "$end_to_end"
        step "$b clsOrbelinEx script with both registered" script "$b" "$ex_members"
        step "$b registration with both registered" client "$b" "${build[$b]}" typelib
        step "$b clsOrbelinEx registration with both registered" client "$b" "${build[$b]}" extypelib
      done
      step "unregister $first" regsvr "$first" /u "${dll[$first]}"
      step "$second script host after unregistering $first" script "$second" "$end_to_end"
      step "$second clsOrbelinEx script after unregistering $first" script "$second" "$ex_members"
      step "$second registration after unregistering $first" client "$second" "${build[$second]}" typelib
      step "$second clsOrbelinEx registration after unregistering $first" client "$second" "${build[$second]}" extypelib
      step "unregister $second" regsvr "$second" /u "${dll[$second]}"
      step "no key left after unregistering $first, then $second" client x64 "$x64" unregistered
      step "no key left, as the 32-bit client sees it" client x86 "$x86" unregistered
    done
    finish
    ;;
  per-user)
    x86="$1"
    x64="$2"
    fresh_prefix
    for b in x64 x86; do
      [ "$b" = x64 ] && build="$x64" || build="$x86"
      dll="$build/src/automation/com/Orbelin.dll"
      step "$b regsvr32 /n /i:user" regsvr "$b" /n /i:user "$dll"
      step "$b keys under the user's classes only" client "$b" "$build" peruser
      step "$b regsvr32 /u /n /i:user" regsvr "$b" /u /n /i:user "$dll"
      step "$b no key left after the per-user removal" client "$b" "$build" unregistered
    done
    finish
    ;;
  package)
    zip="$(realpath "$1")"
    x86="$2"
    x64="$3"
    fresh_prefix
    folder="$WINEPREFIX/drive_c/Orbelin"
    rm -rf "$folder"
    mkdir -p "$folder"
    (cd "$folder" && cmake -E tar xf "$zip") || { echo "cannot unpack $zip"; exit 1; }
    listed=(README-windows.md Orbelin.vbs Orbelin.js examples/example.vbs examples/example.js
            examples/Example.bas examples/parameters.vbs)
    for b in x86 x64; do
      listed+=("$b/Orbelin.dll" "$b/Orbelin.tlb" "$b/OrbelinEx.tlb" "$b/Orbelin.X.manifest")
    done
    for f in "${listed[@]}"; do
      [ -s "$folder/$f" ] || fail "missing from the package: $f"
    done
    extra="$(cd "$folder" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "${listed[@]}" | sort))"
    [ -z "$extra" ] || fail "not listed, yet in the package: $extra"
    step "x86 DLL imports and exports" bash "$here/check_dll.sh" i686-w64-mingw32-objdump "$folder/x86/Orbelin.dll"
    step "x64 DLL imports and exports" bash "$here/check_dll.sh" x86_64-w64-mingw32-objdump "$folder/x64/Orbelin.dll"
    i686-w64-mingw32-objdump -f "$folder/x86/Orbelin.dll" | grep -q "file format pei-i386" || fail "x86/Orbelin.dll is not a 32-bit DLL"
    x86_64-w64-mingw32-objdump -f "$folder/x64/Orbelin.dll" | grep -q "file format pei-x86-64" || fail "x64/Orbelin.dll is not a 64-bit DLL"
    for b in x86 x64; do
      [ "$b" = x64 ] && build="$x64" || build="$x86"
      step "$b manifest matches its DLL" client "$b" "$build" manifest "$(winpath "$folder/$b/Orbelin.X.manifest")" "$(winpath "$folder/$b/Orbelin.dll")"
      step "$b register from the package" regsvr "$b" "$folder/$b/Orbelin.dll"
      # Each example prints its query, reports the error of its blank
      # table (VBScript with Err.Source) and ends with "done".
      declare -A error_line=(
        [example.vbs]="Error 25000 from Orbelin.clsOrbelin: Table Name property must be set"
        [example.js]="Error 25000: Table Name property must be set"
        [parameters.vbs]="Error 25050 from OrbelinEx.clsOrbelinEx: UPDATE or DELETE without a condition")
      declare -A statement_line=(
        [example.vbs]="SELECT [First Name], Age FROM Customers WHERE ([Last Name] = 'O''Brien') ORDER BY Age DESC"
        [example.js]="SELECT [First Name], Age FROM Customers WHERE ([Last Name] = 'O''Brien') ORDER BY Age DESC"
        [parameters.vbs]="SELECT * FROM Notes WHERE (Note LIKE \$1 ESCAPE '!') AND (Owner = \$2)")
      # Wine 8's VBScript has neither ExecuteGlobal nor Execute (error 445),
      # so the VBScript example runs with Orbelin.vbs written in where it
      # loads it; the JScript one runs as it is.
      awk -v constants="$folder/Orbelin.vbs" \
        '/^ExecuteGlobal / { while ((getline line < constants) > 0) print line; next } { print }' \
        "$folder/examples/example.vbs" > "$folder/examples/example_inlined.vbs"
      awk -v constants="$folder/Orbelin.vbs" \
        '/^ExecuteGlobal / { while ((getline line < constants) > 0) print line; next } { print }' \
        "$folder/examples/parameters.vbs" > "$folder/examples/parameters_inlined.vbs"
      for example in example.vbs example.js parameters.vbs; do
        run="$example"
        [ "$example" = example.vbs ] && run=example_inlined.vbs
        [ "$example" = parameters.vbs ] && run=parameters_inlined.vbs
        output="$(cd "$folder/examples" &&
          ORBELIN_WINE="$(loader "$b")" bash "$here/wine_test.sh" cscript "$WINEPREFIX" "$run" 2>&1)"
        if ! grep -qxF "${statement_line[$example]}" <<<"$output" ||
          ! grep -qxF "${error_line[$example]}" <<<"$output" || [ "$(tail -n 1 <<<"$output")" != "done" ]; then
          fail "$b $example did not print its statements and errors:"$'\n'"$output"
        fi
      done
      step "$b unregister from the package" regsvr "$b" /u "$folder/$b/Orbelin.dll"
    done
    step "no key left" client x64 "$x64" unregistered
    finish
    ;;
  *)
    echo "unknown action $action" >&2
    exit 2
    ;;
esac
