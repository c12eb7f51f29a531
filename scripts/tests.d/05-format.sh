# Fails when a C++ file in the repository is not formatted by .clang-format,
# or when a library layer includes a header of a later one.
# Generated tables (*.inc) are left as their generators write them.
source "$(dirname "$0")/../lib.sh"
ensure_packages clang-format
cd "$ORBELIN_ROOT"
unformatted=()
while IFS= read -r f; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done < <(git ls-files '*.cpp' '*.hpp' '*.h')
if [ ${#unformatted[@]} -ne 0 ]; then
  echo "not formatted (run clang-format -i on them):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
echo "every C++ file is formatted"
bash "$ORBELIN_ROOT/scripts/check-layers.sh"
