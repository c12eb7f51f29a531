# Cross-builds Orbelin.dll with mingw-w64 and runs its tests under wine: a
# native build makes the IDL generator and the host first, the cross build
# generates the IDL, compiles it with widl and builds the DLL, its test-only
# helper server and the C++ client; ctest registers them in a fresh wine
# prefix and runs the C++, VBScript, JScript and differential tests.
source "$(dirname "$0")/../lib.sh"
# wine provides the wine, wineserver and widl commands; ensure_packages skips
# recommended packages, so it is named with the others.
ensure_packages g++-mingw-w64-x86-64 wine wine64 wine64-tools libwine-dev

host_dir="$ORBELIN_ROOT/build-com-host"
com_dir="$ORBELIN_ROOT/build-com"

cmake -S "$ORBELIN_ROOT" -B "$host_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORBELIN_BUILD_COM=ON -DORBELIN_BUILD_TESTS=OFF -DORBELIN_BUILD_TOOLS=ON >/dev/null
cmake --build "$host_dir" -j "$JOBS" --target orbelin_idl_generator orbelin_host

# Release code with undefined behaviour trapping and the library's assertions
# on: mingw has no sanitizer runtimes, but these two need none and work under
# wine.
cmake -S "$ORBELIN_ROOT" -B "$com_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$ORBELIN_ROOT/cmake/mingw-w64.cmake" \
  -DCMAKE_CXX_FLAGS="-fsanitize=undefined -fsanitize-undefined-trap-on-error -D_GLIBCXX_ASSERTIONS" \
  -DORBELIN_BUILD_TESTS=OFF -DORBELIN_BUILD_TOOLS=OFF \
  -DORBELIN_HOST_TOOLS="$host_dir/orbelin-host-tools.cmake" >/dev/null
cmake --build "$com_dir" -j "$JOBS"

# The tests share one wine prefix, made and torn down by ctest fixtures.
ctest --test-dir "$com_dir/src/automation/com" --output-on-failure -j "$JOBS"
