#!/usr/bin/env python3
"""Builds the reference site: copies docs/ into OUT/src, writes into each member
page its signatures from the member table, generates the member indexes and
the enumerations page, checks that every member has its page (and every page
its member), and runs `mkdocs build --strict` into OUT/site.

    build_site.py MEMBERS_JSON OUT
"""

import pathlib
import shutil
import subprocess
import sys

import yaml

import pages


def fail(message):
    print(f"build_site: {message}", file=sys.stderr)
    sys.exit(1)


def member_pages(classes, src):
    """Writes the signatures into every member page and the index of each class."""
    nav = {}
    for cls in classes:
        folder = pages.MEMBER_PAGES[cls["name"]]
        members = pages.own_members(cls)
        have = {p.stem for p in (pages.PAGES / folder).glob("*.md")} - {"index"}
        missing = sorted(set(members) - have)
        extra = sorted(have - set(members))
        if missing:
            fail(f"{cls['name']}: no page docs/pages/{folder}/NAME.md for " + ", ".join(missing))
        if extra:
            fail(f"docs/pages/{folder}: pages for no member of {cls['name']}: " + ", ".join(extra))
        entries = []
        index = [f"# {cls['name']}", "", f"*{cls['help']}* (`{cls['prog_id']}`, "
                 f"interface `{cls['interface']}` of the type library `{cls['library']}`).", ""]
        if (pages.PAGES / folder / "index.md").exists():
            index += [(pages.PAGES / folder / "index.md").read_text(encoding="utf-8"), ""]
        index += ["| Member | Kind | Description |", "|---|---|---|"]
        for name, rows in members.items():
            page = src / folder / f"{name}.md"
            text = page.read_text(encoding="utf-8")
            head, _, body = text.partition("\n")
            if head != f"# {name}":
                fail(f"docs/pages/{folder}/{name}.md must start with the line '# {name}'")
            page.write_text(head + "\n\n" + pages.signature_block(rows) + body, encoding="utf-8")
            kinds = "method" if rows[0]["kind"] == "method" else (
                "property" if len(rows) > 1 else "read-only property")
            index.append(f"| [{name}]({name}.md) | {kinds} | {rows[0]['help']} |")
            entries.append({name: f"{folder}/{name}.md"})
        (src / folder / "index.md").write_text("\n".join(index) + "\n", encoding="utf-8")
        nav[folder] = [{"Overview": f"{folder}/index.md"}] + entries
    return nav


def enumerations_page(classes, src):
    seen, out = set(), ["# Enumerations", "",
                        "The numbers every surface takes; the names are those of the type "
                        "libraries, of `orbelin/enums.hpp` and of the call-script language.", ""]
    for cls in classes:
        for e in cls["enums"]:
            if e["name"] in seen:
                continue
            seen.add(e["name"])
            out += [f"## {e['name']}", "", f"{e['help']}.", "", "| Name | Value | Meaning |",
                    "|---|---|---|"]
            out += [f"| `{m['name']}` | {m['value']} | {m['help']} |" for m in e["members"]]
            out.append("")
    (src / "enumerations.md").write_text("\n".join(out), encoding="utf-8")


def expand_nav(items, generated):
    out = []
    for item in items:
        (title, target), = item.items()
        if isinstance(target, str) and target.startswith("generated:"):
            out.append({title: generated[target.split(":", 1)[1]]})
        elif isinstance(target, list):
            out.append({title: expand_nav(target, generated)})
        else:
            out.append(item)
    return out


def main():
    if len(sys.argv) != 3:
        fail("usage: build_site.py MEMBERS_JSON OUT")
    classes = pages.load_classes(sys.argv[1])
    out = pathlib.Path(sys.argv[2]).resolve()
    src = out / "src"
    if src.exists():
        shutil.rmtree(src)
    shutil.copytree(pages.PAGES, src)
    try:
        for page in pages.all_pages():
            pages.read_examples(page)
    except pages.PageError as e:
        fail(str(e))
    generated = member_pages(classes, src)
    enumerations_page(classes, src)
    config = yaml.safe_load((pages.DOCS / "mkdocs.yml").read_text(encoding="utf-8"))
    config["nav"] = expand_nav(config["nav"], generated)
    config["docs_dir"] = str(src)
    config["site_dir"] = str(out / "site")
    (out / "mkdocs.yml").write_text(yaml.safe_dump(config, sort_keys=False), encoding="utf-8")
    result = subprocess.run(["mkdocs", "build", "--strict", "--quiet", "-f", str(out / "mkdocs.yml")])
    if result.returncode != 0:
        fail("mkdocs build --strict failed")
    print(f"build_site: {sum(1 for _ in (out / 'site').rglob('*.html'))} pages in {out / 'site'}")


if __name__ == "__main__":
    main()
