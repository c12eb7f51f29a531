# Installs the package into a temporary prefix, builds a consumer project
# against it with find_package(Orbelin CONFIG), and runs the installed host on
# the quick-start example and the golden scripts; checks that the host's
# manual page renders and the examples are installed. Reuses the Release tree
# of the unit stage (ORBELIN_BUILD_DIR overrides it).
source "$(dirname "$0")/../lib.sh"
ensure_packages man-db
build_dir="${ORBELIN_BUILD_DIR:-$ORBELIN_ROOT/build}"
[ -f "$build_dir/CMakeCache.txt" ] || build_tree "$build_dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j "$JOBS" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

echo "-- consumer project against $prefix"
cmake -S "$ORBELIN_ROOT/tests/install/consumer" -B "$work/consumer" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
"$work/consumer/consumer"

echo "-- installed host"
host="$prefix/bin/orbelin"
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
echo "ok golden scripts through the installed host"

echo "-- installed manual page and examples"
page="$prefix/share/man/man1/orbelin.1"
if ! rendered="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" || [ -n "$rendered" ]; then
  echo "man -l $page: -->|$rendered|<--"
  exit 1
fi
MANWIDTH=80 man -l "$page" | grep -q -- '--transcript' || { echo "$page: no --transcript"; exit 1; }
for example in "$ORBELIN_ROOT"/examples/*.orb; do
  cmp -s "$example" "$prefix/share/orbelin/examples/$(basename "$example")" ||
    { echo "$(basename "$example") is not installed under share/orbelin/examples"; exit 1; }
done
echo "ok manual page renders; examples installed"
