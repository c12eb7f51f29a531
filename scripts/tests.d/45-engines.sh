# Runs the engine tests: PostgreSQL and MariaDB from Debian, each a throwaway
# server on a private Unix socket inside the build tree (scripts/engines/
# servers.sh), stopped at the end also when a test fails or the run is
# interrupted; SQLite in process. Reuses the Release tree of the unit stage
# (ORBELIN_BUILD_DIR overrides it) with the engine tests turned on, so only
# the drivers and their tests are compiled anew. Then a Python program drives
# the host through a pipe and binds the parameters it prints as JSON, and
# tests/engines/misuse_cases.py sends the host's statements through psycopg2,
# MySQLdb and Python's sqlite3 in the client encodings that could turn a
# character into a quote; the SQL examples of the reference pages run on
# the same servers.
source "$(dirname "$0")/../lib.sh"
source "$ORBELIN_ROOT/scripts/engines/servers.sh"
ensure_packages postgresql mariadb-server libpq-dev libmariadb-dev libsqlite3-dev pkg-config \
  python3 python3-psycopg2 python3-mysqldb
dir="${ORBELIN_BUILD_DIR:-$ORBELIN_ROOT/build}"
start=$SECONDS

cmake -S "$ORBELIN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORBELIN_BUILD_ENGINE_TESTS=ON >/dev/null
cmake --build "$dir" -j "$JOBS" --target engine_tests orbelin_host
built=$SECONDS

trap 'engines_stop "$dir"' EXIT
trap 'exit 130' INT TERM
engines_start "$dir"
source "$dir/engines/env.sh"
up=$SECONDS

timeout 900 "$dir/tests/engines/engine_tests" --gtest_brief=1
# A program calling the host through a pipe binds its JSON parameters. Debian's
# python3, which has the MariaDB client module.
/usr/bin/python3 "$ORBELIN_ROOT/tests/engines/host_json_binding.py" "$dir/tools/orbelin/orbelin"
timeout 300 /usr/bin/python3 "$ORBELIN_ROOT/tests/engines/misuse_cases.py" \
  "$dir/tools/orbelin/orbelin" | grep -v '^ok '
# The reference pages' SQL examples, on the engines each page names.
/usr/bin/python3 "$ORBELIN_ROOT/scripts/docs/run_examples.py" --kinds sql
tested=$SECONDS
engines_stop "$dir"
trap - EXIT
echo "engine stage: build $((built - start)) s, servers up $((up - built)) s," \
  "tests $((tested - up)) s, servers down $((SECONDS - tested)) s"
