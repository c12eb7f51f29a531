# Throwaway PostgreSQL and MariaDB servers for the engine tests. Source it:
#
#   source scripts/engines/servers.sh
#   trap 'engines_stop build' EXIT
#   engines_start build            # writes build/engines/env.sh
#   source build/engines/env.sh    # ORBELIN_PG_* and ORBELIN_MARIADB_*
#
# It installs nothing: it expects Debian's postgresql (15) and mariadb-server
# (10.11) and says which package is missing. Each start makes a fresh cluster
# under DIR/engines (initdb, mariadb-install-db) with durability turned off,
# listens on a Unix socket only (no TCP port), and waits for the server to
# answer. The sockets live in directories only the server's user (and root)
# can enter, so the password-free logins (trust for the PostgreSQL socket,
# unix_socket for MariaDB) are reachable by nobody else.
#
# As root, each server runs as its package's system user (postgres, mysql):
# PostgreSQL refuses to run as root. When those users cannot reach DIR, or the
# socket paths would be too long, the state goes to a private directory under
# ${TMPDIR:-/tmp} instead; DIR/engines/state-root names it for engines_stop.
#
# ENGINES_START_TIMEOUT (seconds, default 60) bounds each server's start-up.

ENGINES_PG_PORT=5432
ENGINES_DATABASE=orbelin
ENGINES_PG_USER=orbelin

# Runs a command as the given system user when we are root, else as ourselves.
_engines_as() {
  local user="$1"; shift
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$user" -- "$@"
  else
    "$@"
  fi
}

_engines_fail() {
  echo "engines: $*" >&2
  return 1
}

# The newest PostgreSQL server binaries Debian installed.
_engines_pg_bindir() {
  if [ -n "${ORBELIN_PG_BINDIR:-}" ]; then
    echo "$ORBELIN_PG_BINDIR"
    return
  fi
  local dir
  dir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
  if [ -n "$dir" ] && [ -x "$dir/initdb" ]; then echo "$dir"; fi
}

_engines_check_installed() {
  local missing=()
  [ -n "$(_engines_pg_bindir)" ] || missing+=("postgresql (initdb, pg_ctl)")
  command -v mariadbd >/dev/null 2>&1 || missing+=("mariadb-server (mariadbd)")
  command -v mariadb-install-db >/dev/null 2>&1 || missing+=("mariadb-server (mariadb-install-db)")
  command -v mariadb-admin >/dev/null 2>&1 || missing+=("mariadb-client (mariadb-admin)")
  if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || missing+=("postgresql (the postgres system user)")
    id mysql >/dev/null 2>&1 || missing+=("mariadb-server (the mysql system user)")
    command -v runuser >/dev/null 2>&1 || missing+=("util-linux (runuser)")
  fi
  if [ ${#missing[@]} -ne 0 ]; then
    _engines_fail "not installed: ${missing[*]}; install postgresql and mariadb-server"
    return 1
  fi
}

# The directory that holds data, sockets and logs: DIR/engines when the
# servers' users can work there and the socket paths fit, else a private one.
_engines_choose_root() {
  local dir="$1" root="$1/engines"
  mkdir -p "$root"
  root="$(cd "$root" && pwd)"
  local fits=1
  # sun_path holds 107 bytes; the longest socket is run/pg/.s.PGSQL.<port>.
  [ $((${#root} + 24)) -lt 100 ] || fits=0
  if [ "$(id -u)" -eq 0 ] && [ "$fits" -eq 1 ]; then
    chmod 755 "$root"
    local user
    for user in postgres mysql; do
      runuser -u "$user" -- test -x "$root" || fits=0
    done
  fi
  if [ "$fits" -eq 1 ]; then
    echo "$root"
  else
    local private
    private="$(mktemp -d "${TMPDIR:-/tmp}/orbelin-engines.XXXXXX")"
    chmod 755 "$private"
    echo "$private" >"$root/state-root"
    echo "engines: $root cannot hold the servers (socket path length or permissions); using $private" >&2
    echo "$private"
  fi
}

_engines_root_of() {
  local dir="$1"
  if [ -f "$dir/engines/state-root" ]; then
    cat "$dir/engines/state-root"
  elif [ -d "$dir/engines" ]; then
    (cd "$dir/engines" && pwd)
  fi
}

# A directory owned by the given user, closed to everybody else.
_engines_private_dir() {
  local user="$1" path="$2"
  mkdir -p "$path"
  if [ "$(id -u)" -eq 0 ]; then chown "$user:" "$path"; fi
  chmod 700 "$path"
}

# An empty log file the given user can write.
_engines_log_file() {
  local user="$1" path="$2"
  : >"$path"
  if [ "$(id -u)" -eq 0 ]; then chown "$user:" "$path"; fi
}

_engines_show_log() {
  local log="$1"
  if [ -f "$log" ]; then
    echo "---- last lines of $log" >&2
    tail -n 30 "$log" >&2
  fi
}

_engines_start_postgres() {
  local root="$1" user="postgres" timeout="${ENGINES_START_TIMEOUT:-60}"
  [ "$(id -u)" -eq 0 ] || user="$(id -un)"
  local bin data="$root/pg/data" run="$root/run/pg" log="$root/logs/postgresql.log"
  bin="$(_engines_pg_bindir)"
  _engines_private_dir "$user" "$root/pg"
  _engines_private_dir "$user" "$run"
  _engines_log_file "$user" "$log"
  if ! _engines_as "$user" "$bin/initdb" -D "$data" -U "$ENGINES_PG_USER" -E UTF8 --locale=C \
      --auth-local=trust --auth-host=reject --no-sync >"$root/logs/initdb.log" 2>&1; then
    _engines_show_log "$root/logs/initdb.log"
    _engines_fail "initdb failed"
    return 1
  fi
  cat >>"$data/postgresql.conf" <<EOF
listen_addresses = ''
port = $ENGINES_PG_PORT
unix_socket_directories = '$run'
unix_socket_permissions = 0700
fsync = off
synchronous_commit = off
full_page_writes = off
wal_level = minimal
max_wal_senders = 0
shared_buffers = 32MB
max_connections = 30
dynamic_shared_memory_type = mmap
autovacuum = off
EOF
  if ! _engines_as "$user" "$bin/pg_ctl" -D "$data" -l "$log" -w -t "$timeout" start >/dev/null; then
    _engines_show_log "$log"
    _engines_fail "PostgreSQL did not start within $timeout s"
    return 1
  fi
  if ! "$bin/psql" -X -q -h "$run" -p "$ENGINES_PG_PORT" -U "$ENGINES_PG_USER" -d postgres \
      -c "CREATE DATABASE $ENGINES_DATABASE" >>"$log" 2>&1; then
    _engines_show_log "$log"
    _engines_fail "PostgreSQL started but CREATE DATABASE failed"
    return 1
  fi
}

_engines_start_mariadb() {
  local root="$1" user="mysql" client_user="root" timeout="${ENGINES_START_TIMEOUT:-60}"
  if [ "$(id -u)" -ne 0 ]; then
    user="$(id -un)"
    client_user="$user"
  fi
  local data="$root/mariadb/data" run="$root/run/mariadb" log="$root/logs/mariadb.log"
  local socket="$run/mariadb.sock" pidfile="$run/mariadb.pid"
  _engines_private_dir "$user" "$root/mariadb"
  _engines_private_dir "$user" "$run"
  echo "CREATE DATABASE $ENGINES_DATABASE;" >"$root/mariadb/init.sql"
  local server_options=(
    --datadir="$data" --socket="$socket" --pid-file="$pidfile" --skip-networking
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci
    --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --innodb-flush-method=nosync
    --innodb-use-native-aio=0 --innodb-buffer-pool-size=64M --innodb-log-file-size=16M
    --sync-binlog=0 --skip-log-bin --performance-schema=OFF --skip-name-resolve)
  local install_options=(--no-defaults --auth-root-authentication-method=socket --skip-test-db
    --extra-file="$root/mariadb/init.sql")
  if [ "$(id -u)" -eq 0 ]; then
    install_options+=(--user="$user")
  else
    install_options+=(--auth-root-socket-user="$client_user")
  fi
  if ! mariadb-install-db "${install_options[@]}" "${server_options[@]}" \
      >"$root/logs/mariadb-install-db.log" 2>&1; then
    _engines_show_log "$root/logs/mariadb-install-db.log"
    _engines_fail "mariadb-install-db failed"
    return 1
  fi
  _engines_log_file "$user" "$log"
  # mariadbd itself drops root for --user, so $! is the server's own pid.
  local run_as=()
  if [ "$(id -u)" -eq 0 ]; then run_as=(--user="$user"); fi
  mariadbd --no-defaults "${run_as[@]}" "${server_options[@]}" --log-error="$log" \
    </dev/null >/dev/null 2>&1 &
  local server=$! deadline=$((SECONDS + timeout))
  # Ready when the server answers through its socket (mariadb-admin ping says
  # so even before a login); failed when it exits or the time is up.
  until mariadb-admin --no-defaults --socket="$socket" --user="$client_user" \
      --connect-timeout=2 ping >/dev/null 2>&1; do
    if ! kill -0 "$server" 2>/dev/null; then
      _engines_show_log "$log"
      _engines_fail "mariadbd exited during start-up"
      return 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      kill -KILL "$server" 2>/dev/null || true
      _engines_show_log "$log"
      _engines_fail "MariaDB did not answer within $timeout s"
      return 1
    fi
    sleep 0.1
  done
  echo "$client_user" >"$root/mariadb/client-user"
}

# Starts both servers in DIR (a build directory) and writes DIR/engines/env.sh.
# Leftovers of an earlier run in DIR are stopped and wiped first. On failure
# it stops whatever it started and returns 1.
engines_start() {
  local dir="${1:?engines_start needs a build directory}"
  _engines_check_installed || return 1
  engines_stop "$dir" 2>/dev/null || true
  rm -rf "$dir/engines"
  local root
  root="$(_engines_choose_root "$dir")" || return 1
  mkdir -p "$root/logs" "$root/run"
  chmod 755 "$root/run" "$root/logs"
  local started=$SECONDS
  if ! _engines_start_postgres "$root" || ! _engines_start_mariadb "$root"; then
    engines_stop "$dir"
    return 1
  fi
  cat >"$dir/engines/env.sh" <<EOF
# Written by scripts/engines/servers.sh: where the engine tests find the servers.
export ORBELIN_PG_HOST='$root/run/pg'
export ORBELIN_PG_PORT='$ENGINES_PG_PORT'
export ORBELIN_PG_USER='$ENGINES_PG_USER'
export ORBELIN_PG_DATABASE='$ENGINES_DATABASE'
export ORBELIN_MARIADB_SOCKET='$root/run/mariadb/mariadb.sock'
export ORBELIN_MARIADB_USER='$(cat "$root/mariadb/client-user")'
export ORBELIN_MARIADB_DATABASE='$ENGINES_DATABASE'
EOF
  echo "engines: PostgreSQL and MariaDB ready in $((SECONDS - started)) s (state in $root)"
}

# Stops the servers that engines_start started in DIR, also after a failed or
# interrupted start, and removes their data (the logs stay). Safe to call
# more than once and when nothing runs.
engines_stop() {
  local dir="${1:?engines_stop needs a build directory}"
  local root status=0
  root="$(_engines_root_of "$dir")"
  [ -n "$root" ] && [ -d "$root" ] || return 0
  local data="$root/pg/data"
  if [ -f "$data/postmaster.pid" ]; then
    local bin user="postgres" pid
    [ "$(id -u)" -eq 0 ] || user="$(id -un)"
    bin="$(_engines_pg_bindir)"
    pid="$(head -n 1 "$data/postmaster.pid")"
    if ! _engines_as "$user" "$bin/pg_ctl" -D "$data" -m fast -w -t 30 stop >/dev/null 2>&1; then
      kill -KILL "$pid" 2>/dev/null || true
      echo "engines: PostgreSQL did not stop in 30 s; killed it" >&2
      status=1
    fi
  fi
  local pidfile="$root/run/mariadb/mariadb.pid"
  if [ -f "$pidfile" ]; then
    local pid waited=0
    pid="$(cat "$pidfile")"
    kill -TERM "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do
      if [ "$waited" -ge 300 ]; then
        kill -KILL "$pid" 2>/dev/null || true
        echo "engines: MariaDB did not stop in 30 s; killed it" >&2
        status=1
        break
      fi
      sleep 0.1
      waited=$((waited + 1))
    done
    rm -f "$pidfile"
  fi
  rm -rf "$root/pg" "$root/mariadb" "$root/run" "$dir/engines/env.sh"
  if [ -f "$dir/engines/state-root" ]; then
    mkdir -p "$dir/engines/logs"
    cp -r "$root/logs/." "$dir/engines/logs/" 2>/dev/null || true
    rm -rf "$root" "$dir/engines/state-root"
  fi
  return $status
}
