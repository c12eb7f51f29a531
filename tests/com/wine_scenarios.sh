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
#       as shipped against each bitness registered from there
#   wine_scenarios.sh installer PREFIX DIST STAGE X86_BUILD X64_BUILD
#       the installers of DIST under msiexec: both bitnesses per machine (each
#       uninstalled first once), each script host running the end-to-end
#       tests and the installed examples; a major upgrade from an older
#       package of the same files (built from STAGE, package-windows's staged
#       files), and the downgrade refused; per user, each bitness alone. After each round's uninstalls no
#       file is left and the registry is as before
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
  output="$("$@" 2>&1)" || { fail "$what"$'\n'"$(printf '%s\n' "$output" | sed 's/^/    /')"; return 1; }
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
# The files of the reference site the package ships (ORBELIN_PACKAGE_DOCS,
# set by the Windows stage): expected under docs/ in the zip and in every
# installed folder, and nothing else there.
site_files=()
if [ -n "${ORBELIN_PACKAGE_DOCS:-}" ]; then
  [ -f "$ORBELIN_PACKAGE_DOCS/index.html" ] || { echo "ORBELIN_PACKAGE_DOCS has no index.html"; exit 1; }
  mapfile -t site_files < <(cd "$ORBELIN_PACKAGE_DOCS" && find . -type f | sed 's|^\./||' | sort)
fi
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

shipped_examples=(example.vbs example.js Example.bas parameters.vbs)
# run_examples BITNESS PACKAGE_FOLDER EXAMPLES_FOLDER: each script example,
# byte for byte as shipped, under that bitness's cscript in its own folder;
# its output must be examples_output/NAME.txt exactly. The constants an
# example defines for itself must be those of the package's Orbelin.vbs.
run_examples() {
  local bitness="$1" package="$2" examples="$3" example output
  for example in example.vbs example.js parameters.vbs; do
    cmp -s "$here/../../packaging/windows/examples/$example" "$examples/$example" ||
      fail "$examples/$example is not the shipped file"
    output="$(cd "$examples" &&
      ORBELIN_WINE="$(loader "$bitness")" bash "$here/wine_test.sh" cscript "$WINEPREFIX" "$example" 2>&1)"
    diff <(printf '%s\n' "$output") "$here/examples_output/$example.txt" >/dev/null ||
      fail "$bitness $example printed, from $examples:"$'\n'"$(diff <(printf '%s\n' "$output") "$here/examples_output/$example.txt" | sed 's/^/    /')"
  done
  local constant
  while read -r constant; do
    grep -qxF "$constant" <(tr -d '\r' < "$package/Orbelin.vbs") ||
      fail "$constant of the examples is not in Orbelin.vbs"
  done < <(cat "$examples"/*.vbs | tr -d '\r' | grep '^Const ')
}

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
    listed=(README-windows.md LICENSE Orbelin.vbs Orbelin.js "${shipped_examples[@]/#/examples/}")
    for b in x86 x64; do
      listed+=("$b/Orbelin.dll" "$b/Orbelin.tlb" "$b/OrbelinEx.tlb" "$b/Orbelin.X.manifest")
    done
    listed+=("${site_files[@]/#/docs/}")
    for f in "${site_files[@]}"; do
      cmp -s "$ORBELIN_PACKAGE_DOCS/$f" "$folder/docs/$f" || fail "docs/$f is not the built site's"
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
      run_examples "$b" "$folder" "$folder/examples"
      # The reference pages' VBScript and JScript examples, through the server
      # registered from the package; each output must be the one its page shows.
      reference="$WINEPREFIX/drive_c/reference-$b"
      python3 "$here/../../scripts/docs/run_examples.py" --write-scripts "$reference" >/dev/null
      for example in "$reference"/*.vbs "$reference"/*.js; do
        [ -e "$example" ] || continue
        (cd "$reference" && ORBELIN_WINE="$(loader "$b")" bash "$here/wine_test.sh" cscript \
          "$WINEPREFIX" "$(basename "$example")" >"${example%.*}.out" 2>"${example%.*}.err") || true
      done
      step "$b reference page examples" python3 "$here/../../scripts/docs/run_examples.py" \
        --check-scripts "$reference"
      step "$b unregister from the package" regsvr "$b" /u "$folder/$b/Orbelin.dll"
    done
    step "no key left" client x64 "$x64" unregistered
    finish
    ;;
  installer)
    dist="$(realpath "$1")"
    stage="$(realpath "$2")"
    x86="$3"
    x64="$4"
    fresh_prefix
    declare -A build=([x86]="$x86" [x64]="$x64")
    declare -A folder=([x86]="$WINEPREFIX/drive_c/Program Files (x86)/Orbelin"
                       [x64]="$WINEPREFIX/drive_c/Program Files/Orbelin")
    user_folder="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Programs"
    installed=(LICENSE README-windows.md Orbelin.dll Orbelin.tlb OrbelinEx.tlb Orbelin.X.manifest
               Orbelin.vbs Orbelin.js "${shipped_examples[@]/#/examples/}" "${site_files[@]/#/docs/}")
    package() {  # package x86|x64 [-user]
      local found=("$dist"/Orbelin-*-"$1${2:-}".msi)
      echo "${found[0]}"
    }
    msiexec() {  # msiexec /i|/x PACKAGE
      "$wine64" msiexec "$1" "$(winpath "$2")" /qn
    }
    same_files() {  # same_files FOLDER: the installed files, no other
      local listing
      listing="$(cd "$1" 2>/dev/null && find . -type f | sed 's|^\./||' | sort)"
      [ "$listing" = "$(printf '%s\n' "${installed[@]}" | sort)" ] ||
        fail "files in $1:"$'\n'"$listing"
    }
    works() {  # works BITNESS WHEN: both classes from that bitness's script host
      step "$1 script host $2" script "$1" "$end_to_end"
      step "$1 clsOrbelinEx script $2" script "$1" "$ex_members"
      step "$1 registration $2" client "$1" "${build[$1]}" typelib
      step "$1 clsOrbelinEx registration $2" client "$1" "${build[$1]}" extypelib
    }
    nothing_left() {  # nothing_left WHEN
      step "no key left $1" client x64 "$x64" unregistered
      step "no key left $1, as the 32-bit client sees it" client x86 "$x86" unregistered
      wineserver -w
      for reg in system user; do
        step "$reg.reg as before $1" python3 "$here/registry_diff.py" "$WINEPREFIX/../before-$reg.reg" "$WINEPREFIX/$reg.reg"
      done
      local left
      left="$(find "${folder[x86]}" "${folder[x64]}" "$user_folder" 2>/dev/null)"
      [ -z "$left" ] || fail "left $1:"$'\n'"$left"
    }

    # The script hosts register their own type library when first started,
    # wine updates its fonts' keys: both happen before the registry is
    # taken as it was.
    for b in x64 x86; do script "$b" "$end_to_end" >/dev/null 2>&1; done
    wineserver -w
    for reg in system user; do cp "$WINEPREFIX/$reg.reg" "$WINEPREFIX/../before-$reg.reg"; done

    for first in x86 x64; do
      [ "$first" = x64 ] && second=x86 || second=x64
      step "install x64 per machine" msiexec /i "$(package x64)"
      step "install x86 per machine" msiexec /i "$(package x86)"
      for b in x64 x86; do
        same_files "${folder[$b]}"
        cmp -s "${folder[$b]}/Orbelin.dll" "$stage/$b/Orbelin.dll" || fail "$b Orbelin.dll is not the packaged one"
        works "$b" "with both installed"
        run_examples "$b" "${folder[$b]}" "${folder[$b]}/examples"
      done
      step "uninstall $first" msiexec /x "$(package "$first")"
      [ ! -e "${folder[$first]}" ] || fail "${folder[$first]} left after uninstalling $first"
      works "$second" "after uninstalling $first"
      run_examples "$second" "${folder[$second]}" "${folder[$second]}/examples"
      step "uninstall $second" msiexec /x "$(package "$second")"
      nothing_left "after uninstalling $first, then $second"
    done

    echo "==> upgrade"
    # An older package of the same files with the same upgrade code.
    older="$WINEPREFIX/../Orbelin-0.9.0-x64.msi"
    step "build an older package" "$here/../../scripts/build-msi" "$stage" x64 machine 0.9.0 "$older"
    step "install the older package" msiexec /i "$older"
    step "install the newer package over it" msiexec /i "$(package x64)"
    products="$(for view in 64 32; do "$wine64" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s /reg:$view 2>/dev/null; done |
      tr -d '\r' | grep -c 'DisplayName.*REG_SZ.*Orbelin')"
    [ "$products" = 1 ] || fail "$products installations of Orbelin after the upgrade, want 1"
    version="$(basename "$(package x64)" | sed 's/^Orbelin-\(.*\)-x64.msi$/\1/')"
    "$wine64" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
      grep -q "DisplayVersion.*REG_SZ.*$version" || fail "the installation after the upgrade is not version $version"
    same_files "${folder[x64]}"
    works x64 "after the upgrade"
    # The other way round is refused, and leaves the newer one as it was.
    msiexec /i "$older" >/dev/null 2>&1 && fail "the older package installed over the newer one"
    "$wine64" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
      grep -q "DisplayVersion.*REG_SZ.*$version" || fail "the newer installation is gone after the refused downgrade"
    same_files "${folder[x64]}"
    step "uninstall the upgraded package" msiexec /x "$(package x64)"
    nothing_left "after the upgrade's uninstall"

    echo "==> per user"
    # Wine 8 keeps the user's classes in one view, so the two bitnesses are
    # installed for the user one after the other.
    for b in x64 x86; do
      step "install $b for the user" msiexec /i "$(package "$b" -user)"
      same_files "$user_folder/Orbelin/$b"
      step "$b keys under the user's classes only" client "$b" "${build[$b]}" peruser-installed
      step "uninstall $b for the user" msiexec /x "$(package "$b" -user)"
      nothing_left "after uninstalling $b for the user"
    done
    finish
    ;;
  *)
    echo "unknown action $action" >&2
    exit 2
    ;;
esac
