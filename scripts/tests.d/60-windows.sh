# Cross-builds Orbelin.dll for 64-bit and 32-bit Windows with mingw-w64 and
# runs its tests under wine, each bitness with its own loader named
# explicitly (/usr/lib/wine/wine64, /usr/lib/wine/wine): a native build makes
# the IDL and package-data generators and the host first; each cross build
# generates the IDL, compiles it with widl for its bitness and builds the DLL,
# its test-only helper server and the C++ clients; ctest registers them in a
# prefix of their own and runs the C++, VBScript, JScript and differential
# tests. Then both bitnesses side by side in one prefix, per-user
# registration, the Windows package unpacked and used, and its installers
# under msiexec. The package is built signed with a throwaway certificate,
# under strace, which shows every program the package script runs (each
# must come from the packages it installs), and once more unsigned.
# One prefix is booted once and copied for every later one.
source "$(dirname "$0")/../lib.sh"
# The 32-bit loader is an i386 package. wine provides the wine, wineserver
# and widl commands; ensure_packages skips recommended packages, so it is
# named with the others.
ensure_i386
ensure_packages "${WINDOWS_PACKAGE_PACKAGES[@]}" wine wine64 wine32:i386 openssl strace

host_dir="$ORBELIN_ROOT/build-com-host"
wine_dir="$ORBELIN_ROOT/build-com-wine"
export ORBELIN_WINE_TEMPLATE="$wine_dir/template"

cmake -S "$ORBELIN_ROOT" -B "$host_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORBELIN_BUILD_COM=ON -DORBELIN_BUILD_TESTS=OFF -DORBELIN_BUILD_TOOLS=ON \
  -DORBELIN_BUILD_BENCHMARKS=OFF -DORBELIN_BUILD_FUZZERS=OFF >/dev/null
cmake --build "$host_dir" -j "$JOBS" --target orbelin_idl_generator orbelin_package_data orbelin_host \
  orbelin_doc_members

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

echo "==> the reference site, shipped in the package as docs/"
ensure_packages mkdocs
/usr/bin/python3 "$ORBELIN_ROOT/scripts/docs/build_site.py" "$host_dir/tools/doc_data/members.json" \
  "$wine_dir/docs"
export ORBELIN_PACKAGE_DOCS="$wine_dir/docs/site"

echo "==> the Windows package, signed"
signing="$wine_dir/signing"
mkdir -p "$signing"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Orbelin test signing" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$signing/key.pem" -out "$signing/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$signing/key.pem" -in "$signing/cert.pem" -out "$signing/cert.p12" \
  -passout pass:throwaway
ORBELIN_SIGN_PKCS12="$signing/cert.p12" ORBELIN_SIGN_PASSWORD=throwaway ORBELIN_PACKAGE_DIST="$wine_dir/dist" \
  strace -f -qq -e trace=execve -e signal=none -o "$wine_dir/package.trace" "$ORBELIN_ROOT/scripts/package-windows"
echo "==> the programs the package script ran, and their packages"
bash "$ORBELIN_ROOT/tests/com/tool_packages.sh" "$wine_dir/package.trace" \
  "${HOST_PACKAGES[@]}" "${WINDOWS_PACKAGE_PACKAGES[@]}"

echo "==> the signatures"
signed="$wine_dir/signed"
rm -rf "$signed"
mkdir -p "$signed/zip"
(cd "$signed/zip" && cmake -E tar xf "$wine_dir"/dist/Orbelin-*-windows.zip)
files=("$signed"/zip/x86/Orbelin.dll "$signed"/zip/x64/Orbelin.dll "$wine_dir"/dist/*.msi)
for msi in "$wine_dir"/dist/*.msi; do
  mkdir -p "$signed/$(basename "$msi")"
  msiextract -C "$signed/$(basename "$msi")" "$msi" >/dev/null
  files+=("$(find "$signed/$(basename "$msi")" -name Orbelin.dll)")
done
[ "${#files[@]}" -eq 10 ] || { echo "expected 2 DLLs in the zip, 4 installers and a DLL in each: ${files[*]}"; exit 1; }
for f in "${files[@]}"; do
  osslsigncode verify -CAfile "$signing/cert.pem" -in "$f" > "$signed/verify.log" 2>&1 ||
    { cat "$signed/verify.log"; echo "FAIL: the signature of $f"; exit 1; }
  echo "signed: ${f#"$wine_dir"/}"
done

bash "$ORBELIN_ROOT/tests/com/wine_scenarios.sh" package "$wine_dir/package" "$wine_dir"/dist/Orbelin-*-windows.zip "$x86_dir" "$x64_dir"
bash "$ORBELIN_ROOT/tests/com/wine_scenarios.sh" installer "$wine_dir/installer" "$wine_dir/dist" \
  "$ORBELIN_ROOT/build-package-stage" "$x86_dir" "$x64_dir"

echo "==> the Windows package unsigned"
ORBELIN_PACKAGE_DIST="$wine_dir/dist-unsigned" "$ORBELIN_ROOT/scripts/package-windows" >/dev/null
for msi in "$wine_dir"/dist-unsigned/*.msi; do
  ! osslsigncode verify -in "$msi" >/dev/null 2>&1 || { echo "FAIL: $msi is signed"; exit 1; }
done
ls -l "$wine_dir"/dist-unsigned
