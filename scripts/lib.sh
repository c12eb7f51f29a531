# Shared helpers for the set-up and test scripts. Source it; do not run it.
set -euo pipefail
ORBELIN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc)}"

# Installs the Debian packages that are not installed yet (as root, or through
# sudo when there is one). apt-get waits up to ten minutes for the package
# lock, so a machine updating itself does not fail the command at once.
# Without root or sudo it stops with one line naming what to install.
APT_WAIT=(-o DPkg::Lock::Timeout=600)
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "error: neither root nor sudo; install these first: apt-get install ${missing[*]}" >&2
      exit 1
    fi
    sudo="sudo"
  fi
  echo "==> installing ${missing[*]}"
  $sudo apt-get "${APT_WAIT[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${APT_WAIT[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}" >/dev/null
}

# What the library and the host need, and no more: the quick start.
HOST_PACKAGES=(build-essential cmake ninja-build)

# The packages the default build needs: the library, host, tests (GoogleTest,
# SQLite), benchmarks and fuzz replay (LLVM's FuzzedDataProvider header).
ensure_build_packages() {
  ensure_packages "${HOST_PACKAGES[@]}" git python3 libgtest-dev googletest libsqlite3-dev \
    libbenchmark-dev libclang-rt-dev
}

# What scripts/package-windows needs besides the build packages: the cross
# compilers, widl (wine64-tools, as widl-stable) with the 32-bit stdole2.tlb
# (libwine:i386), wine's loaders of both bitnesses (the type libraries get
# their enumeration members' help strings under wine), wixl and msibuild for
# the installers, osslsigncode for signing. The i386 architecture must be
# added first.
WINDOWS_PACKAGE_PACKAGES=(g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine64-tools libwine-dev libwine:i386 wine64 wine32:i386
  wixl msitools osslsigncode)

# Adds the i386 architecture, which the 32-bit Windows parts need.
ensure_i386() {
  dpkg --print-foreign-architectures | grep -qx i386 && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo dpkg --add-architecture i386
}

# Everything the whole test run needs, installed at once so that no stage
# builds without a dependency a later stage would have brought.
ensure_test_packages() {
  ensure_build_packages
  # The 32-bit Windows tests need wine's 32-bit loader, an i386 package.
  ensure_i386
  ensure_packages clang clang-format valgrind abigail-tools xz-utils \
    "${WINDOWS_PACKAGE_PACKAGES[@]}" wine wine64 wine32:i386 openssl strace \
    postgresql mariadb-server libpq-dev libmariadb-dev pkg-config python3-mysqldb mkdocs
}

# Configures and builds the native tree in $1 with the remaining arguments.
build_tree() {
  local dir="$1"; shift
  cmake -S "$ORBELIN_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}
