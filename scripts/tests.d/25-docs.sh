# Builds the reference site (docs/) with mkdocs --strict, its member pages'
# signatures written from the type library, checks that each member's
# description is the same on its page, in --list and in the manual page, and
# runs its examples (and the README's): call
# scripts and shell sessions through the installed host, C++ programs built
# against the installed package. A copy of the pages with one output changed
# must fail. (The SQL examples run in the engine stage, the VBScript and
# JScript ones in the Windows stage.) Reuses the Release tree of the unit
# stage (ORBELIN_BUILD_DIR overrides it).
source "$(dirname "$0")/../lib.sh"
ensure_packages mkdocs pkg-config libsqlite3-dev
build_dir="${ORBELIN_BUILD_DIR:-$ORBELIN_ROOT/build}"
[ -f "$build_dir/CMakeCache.txt" ] || build_tree "$build_dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j "$JOBS" >/dev/null
start=$SECONDS

out="$build_dir/docs"
# Debian's python3, which has the YAML module mkdocs itself uses.
/usr/bin/python3 "$ORBELIN_ROOT/scripts/docs/build_site.py" "$build_dir/tools/doc_data/members.json" "$out"
# One description per member, the type library's: on its page, in --list and
# in the manual page.
python3 "$ORBELIN_ROOT/scripts/docs/check_descriptions.py" "$build_dir/tools/doc_data/members.json" \
  "$out/site" "$build_dir/tools/orbelin/orbelin" "$build_dir/tools/orbelin/orbelin.1"
built=$SECONDS

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
python3 "$ORBELIN_ROOT/scripts/docs/run_examples.py" --prefix "$work/prefix" --kinds orb,sh,cpp
python3 "$ORBELIN_ROOT/scripts/docs/signature_check.py" "$build_dir/tools/doc_data/members.json" \
  "$work/prefix"

# The check itself: the first call-script example shown with a wrong output.
cp -r "$ORBELIN_ROOT/docs" "$work/docs"
page="$(grep -rl -- '<!-- example: orb' "$work/docs/pages" | sort | head -1)"
python3 - "$page" <<'PY'
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
at = next(i for i, l in enumerate(lines) if l.startswith("<!-- example: orb"))
opened = [i for i in range(at, len(lines)) if lines[i] == "```text"][0]
lines.insert(opened + 1, "a line the example does not print")
open(sys.argv[1], "w", encoding="utf-8").write("\n".join(lines))
PY
if ORBELIN_DOCS_DIR="$work/docs" python3 "$ORBELIN_ROOT/scripts/docs/run_examples.py" \
    --prefix "$work/prefix" --kinds orb >"$work/wrong.log" 2>&1; then
  echo "a wrong output shown in ${page#"$work/"} did not fail the examples"; exit 1
fi
grep -q '^FAIL ' "$work/wrong.log" || { cat "$work/wrong.log"; exit 1; }
echo "ok a wrong output shown in ${page#"$work/"} fails: $(grep -c '^FAIL ' "$work/wrong.log") example"
echo "docs stage: site $((built - start)) s, examples $((SECONDS - built)) s"
