# Cross-builds Orbelin.dll for 64-bit and 32-bit Windows with mingw-w64 and
# runs its tests under wine, each bitness with its own loader named
# explicitly (/usr/lib/wine/wine64, /usr/lib/wine/wine): a native build makes
# the IDL and package-data generators and the host first; each cross build
# generates the IDL, compiles it with widl for its bitness and builds the DLL,
# its test-only helper server and the C++ clients; ctest registers them in a
# prefix of their own and runs the C++, VBScript, JScript and differential
# tests. Then both bitnesses side by side in one prefix, per-user
# registration, and the Windows package unpacked and used.
# One prefix is booted once and copied for every later one.
source "$(dirname "$0")/../lib.sh"
# The 32-bit loader is an i386 package. wine provides the wine, wineserver
# and widl commands; ensure_packages skips recommended packages, so it is
# named with the others.
dpkg --print-foreign-architectures | grep -qx i386 || { [ "$(id -u)" -eq 0 ] || sudo=sudo; ${sudo:-} dpkg --add-architecture i386; }
ensure_packages g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 wine32:i386 wine64-tools libwine-dev

host_dir="$ORBELIN_ROOT/build-com-host"
wine_dir="$ORBELIN_ROOT/build-com-wine"
export ORBELIN_WINE_TEMPLATE="$wine_dir/template"

cmake -S "$ORBELIN_ROOT" -B "$host_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORBELIN_BUILD_COM=ON -DORBELIN_BUILD_TESTS=OFF -DORBELIN_BUILD_TOOLS=ON \
  -DORBELIN_BUILD_BENCHMARKS=OFF -DORBELIN_BUILD_FUZZERS=OFF >/dev/null
cmake --build "$host_dir" -j "$JOBS" --target orbelin_idl_generator orbelin_package_data orbelin_host

# The prefix every test copies: a WoW64 one, in which both bitnesses run. It
# boots while the cross builds compile.
rm -rf "$wine_dir"
mkdir -p "$wine_dir"
(ORBELIN_WINE_TEMPLATE="" bash "$ORBELIN_ROOT/tests/com/wine_test.sh" template "$ORBELIN_WINE_TEMPLATE" \
  > "$wine_dir/template.log" 2>&1) &
template_job=$!

# Release code with undefined behaviour trapping and the library's assertions
# on: mingw has no sanitizer runtimes, but these two need none and work under
# wine.
build_windows() {
  local dir="$1" toolchain="$2"
  cmake -S "$ORBELIN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ORBELIN_ROOT/cmake/$toolchain" \
    -DCMAKE_CXX_FLAGS="-fsanitize=undefined -fsanitize-undefined-trap-on-error -D_GLIBCXX_ASSERTIONS" \
    -DORBELIN_BUILD_COM=ON -DORBELIN_BUILD_TESTS=OFF -DORBELIN_BUILD_TOOLS=OFF \
    -DORBELIN_HOST_TOOLS="$host_dir/orbelin-host-tools.cmake" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}
x64_dir="$ORBELIN_ROOT/build-com-x64"
x86_dir="$ORBELIN_ROOT/build-com-x86"
build_windows "$x64_dir" toolchain-x86_64-w64-mingw32.cmake
build_windows "$x86_dir" toolchain-i686-w64-mingw32.cmake
wait "$template_job" || { cat "$wine_dir/template.log"; exit 1; }

# Each bitness's suite shares one prefix, made and torn down by ctest fixtures.
for dir in "$x64_dir" "$x86_dir"; do
  echo "==> tests of $(basename "$dir")"
  ctest --test-dir "$dir/src/automation/com" --output-on-failure -j "$JOBS"
done

echo "==> both bitnesses side by side, per-user registration"
bash "$ORBELIN_ROOT/tests/com/wine_scenarios.sh" side-by-side "$wine_dir/side-by-side" "$x86_dir" "$x64_dir"
bash "$ORBELIN_ROOT/tests/com/wine_scenarios.sh" per-user "$wine_dir/per-user" "$x86_dir" "$x64_dir"

echo "==> the Windows package"
ORBELIN_PACKAGE_DIST="$wine_dir/dist" "$ORBELIN_ROOT/scripts/package-windows"
bash "$ORBELIN_ROOT/tests/com/wine_scenarios.sh" package "$wine_dir/package" "$wine_dir"/dist/Orbelin-*-windows.zip "$x86_dir" "$x64_dir"
