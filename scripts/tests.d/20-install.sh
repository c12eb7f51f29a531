# Installs the package into temporary prefixes and uses it as a client would:
#  1. the static library of the Release tree of the unit stage (reused;
#     ORBELIN_BUILD_DIR overrides it);
#  2. a shared library (BUILD_SHARED_LIBS=ON), the library alone, in a tree
#     of its own (ORBELIN_SHARED_BUILD_DIR, default the Release tree's name
#     with -shared): its SONAME, and that it exports nothing of
#     orbelin::internal.
# Against each, the consumer project (tests/install/consumer) is built with
# find_package(Orbelin) and again with `pkg-config --cflags --libs orbelin`,
# and run. Last, the installed host runs the quick-start example and the
# golden scripts, and its manual page must render and the examples be
# installed.
source "$(dirname "$0")/../lib.sh"
ensure_packages pkg-config binutils man-db libsqlite3-dev
build_dir="${ORBELIN_BUILD_DIR:-$ORBELIN_ROOT/build}"
shared_dir="${ORBELIN_SHARED_BUILD_DIR:-$build_dir-shared}"
[ -f "$build_dir/CMakeCache.txt" ] || build_tree "$build_dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j "$JOBS" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
consumer_src="$ORBELIN_ROOT/tests/install/consumer"

# The consumer built both ways against the package in prefix $1, named $2.
# Whether it links the shared library is checked from its dynamic section.
check_consumer() {
  local prefix="$1" kind="$2" out="$work/consumer-$2"
  echo "-- consumer, $kind library, find_package(Orbelin)"
  cmake -S "$consumer_src" -B "$out/cmake" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$out/cmake" >/dev/null
  "$out/cmake/consumer"

  echo "-- consumer, $kind library, pkg-config"
  local flags
  flags="$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs orbelin)"
  # shellcheck disable=SC2086
  c++ -std=c++20 -O1 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror \
    "$consumer_src/main.cpp" $flags -o "$out/pkg-config-consumer"
  LD_LIBRARY_PATH="$prefix/lib" "$out/pkg-config-consumer"

  for exe in "$out/cmake/consumer" "$out/pkg-config-consumer"; do
    local needs=no
    readelf -d "$exe" | grep -q 'NEEDED.*\[liborbelin\.so\.1\]' && needs=yes
    if [ "$kind" = shared ] && [ "$needs" = no ]; then
      echo "$exe does not load liborbelin.so.1"; exit 1
    elif [ "$kind" = static ] && [ "$needs" = yes ]; then
      echo "$exe loads liborbelin.so.1 although the library is static"; exit 1
    fi
  done
}

static_prefix="$work/static"
cmake --install "$build_dir" --prefix "$static_prefix" >/dev/null
[ -f "$static_prefix/include/orbelin/version.hpp" ] || { echo "version.hpp not installed"; exit 1; }
check_consumer "$static_prefix" static

echo "-- shared library"
cmake -S "$ORBELIN_ROOT" -B "$shared_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBS=ON -DORBELIN_BUILD_TESTS=OFF -DORBELIN_BUILD_TOOLS=OFF \
  -DORBELIN_BUILD_BENCHMARKS=OFF -DORBELIN_BUILD_FUZZERS=OFF >/dev/null
cmake --build "$shared_dir" -j "$JOBS" >/dev/null
shared_prefix="$work/shared"
cmake --install "$shared_dir" --prefix "$shared_prefix" >/dev/null
library="$(readlink -f "$shared_prefix/lib/liborbelin.so")"
soname="$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')"
if [ "$soname" != liborbelin.so.1 ] || [ ! -e "$shared_prefix/lib/liborbelin.so.1" ]; then
  echo "liborbelin's SONAME is '$soname', expected liborbelin.so.1 beside it"; exit 1
fi
exported="$(nm -D --defined-only -C "$library")"
if grep -q 'orbelin::internal' <<<"$exported"; then
  echo "liborbelin.so exports internal symbols:"
  grep 'orbelin::internal' <<<"$exported" | head -20
  exit 1
fi
# ORBELIN_BUILD_TOOLS=OFF builds no tool at all.
tools_built="$(find "$shared_dir/tools" -type f -perm -u+x 2>/dev/null || true)"
if [ -n "$tools_built" ]; then
  echo "ORBELIN_BUILD_TOOLS=OFF built tools: $tools_built"; exit 1
fi
public=$(grep -c ' orbelin::' <<<"$exported" || true)
echo "ok $(basename "$library"): SONAME $soname, $public public symbols, none of orbelin::internal"
check_consumer "$shared_prefix" shared

echo "-- the C++ page's complete clsOrbelinEx program, against the installed package and SQLite"
example="$ORBELIN_ROOT/examples/bound_sqlite.cpp"
python3 - "$ORBELIN_ROOT/docs/pages/cpp.md" "$example" <<'PY'
import sys
readme, program = (open(p, encoding="utf-8").read() for p in sys.argv[1:3])
marker = "<!-- the program examples/bound_sqlite.cpp, as it is -->\n```cpp\n"
shown = readme.split(marker, 1)[1].split("```\n", 1)[0] if marker in readme else None
if shown != program:
    sys.exit("docs/pages/cpp.md does not show examples/bound_sqlite.cpp as it is")
PY
# shellcheck disable=SC2046
c++ -std=c++20 -Wall -Wextra -Wconversion -Werror "$example" \
  $(PKG_CONFIG_PATH="$static_prefix/lib/pkgconfig" pkg-config --cflags --libs orbelin sqlite3) \
  -o "$work/bound_sqlite"
printed="$("$work/bound_sqlite")"
if [ "$printed" != "$(printf 'SELECT quantity FROM orders WHERE (customer = ?)\n3')" ]; then
  echo "bound_sqlite printed -->|$printed|<--"; exit 1
fi
echo "ok bound_sqlite: the C++ page's program as shown, run on SQLite"

echo "-- added with add_subdirectory: no install rules unless ORBELIN_INSTALL=ON"
parent="$work/parent"
mkdir -p "$parent"
cat >"$parent/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(Parent LANGUAGES CXX)
add_subdirectory("$ORBELIN_ROOT" orbelin)
add_executable(app app.cpp)
target_link_libraries(app PRIVATE Orbelin::orbelin)
install(TARGETS app)
EOF
printf '#include <orbelin/orbelin.hpp>\nint main() { return orbelin::clsOrbelin().SQL().empty(); }\n' \
  >"$parent/app.cpp"
for install_rules in default ON; do
  flags=()
  [ "$install_rules" = ON ] && flags=(-DORBELIN_INSTALL=ON)
  rm -rf "$parent/build" "$parent/prefix"
  cmake -S "$parent" -B "$parent/build" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "$parent/build" -j "$JOBS" >/dev/null
  cmake --install "$parent/build" --prefix "$parent/prefix" >/dev/null
  installed="$(cd "$parent/prefix" && find . -type f | sort | tr '\n' ' ')"
  if [ "$install_rules" = default ] && [ "$installed" != "./bin/app " ]; then
    echo "a parent project installed Orbelin's files too: $installed"; exit 1
  fi
  if [ "$install_rules" = ON ] && ! grep -q "include/orbelin/orbelin.hpp" <<<"$installed"; then
    echo "ORBELIN_INSTALL=ON under add_subdirectory installed no headers: $installed"; exit 1
  fi
  if [ -n "$(find "$parent/build/orbelin/tools" -type f -perm -u+x 2>/dev/null)" ]; then
    echo "add_subdirectory built Orbelin's tools"; exit 1
  fi
done
echo "ok add_subdirectory: only the parent's files installed; ORBELIN_INSTALL=ON adds the package"

echo "-- installed host"
host="$static_prefix/bin/orbelin"
expected="SELECT [First Name], Age FROM Customers WHERE ([Last Name] = 'O''Brien') ORDER BY Age DESC"
actual="$("$host" "$ORBELIN_ROOT/examples/quickstart.orb")"
if [ "$actual" != "$expected" ]; then
  echo "quickstart.orb printed -->|$actual|<--, expected -->|$expected|<--"
  exit 1
fi
echo "ok quickstart: $actual"
if ! report="$(python3 "$ORBELIN_ROOT/tests/cli/run_golden.py" "$host" \
    "$ORBELIN_ROOT"/tests/cli/*.orb "$ORBELIN_ROOT"/examples/*.orb)"; then
  echo "$report"
  exit 1
fi
if ! report="$(python3 "$ORBELIN_ROOT/tests/cli/run_golden.py" "$host" --json \
    "$ORBELIN_ROOT"/tests/cli/*.orb "$ORBELIN_ROOT"/examples/*.orb)"; then
  echo "$report"
  exit 1
fi
echo "ok golden scripts through the installed host, in the literal mode and as JSON"

echo "-- installed manual page and examples"
page="$static_prefix/share/man/man1/orbelin.1"
if ! rendered="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" || [ -n "$rendered" ]; then
  echo "man -l $page: -->|$rendered|<--"
  exit 1
fi
MANWIDTH=80 man -l "$page" | grep -q -- '--transcript' || { echo "$page: no --transcript"; exit 1; }
for example in "$ORBELIN_ROOT"/examples/*.orb; do
  cmp -s "$example" "$static_prefix/share/orbelin/examples/$(basename "$example")" ||
    { echo "$(basename "$example") is not installed under share/orbelin/examples"; exit 1; }
done
echo "ok manual page renders; examples installed"
