#!/usr/bin/env python3
"""Checks that each member's one-line description, from the type library's
table, is the one every surface shows: the member's reference page, the line
of `orbelin --list`, and the manual page's members section.

    check_descriptions.py MEMBERS_JSON SITE HOST MANUAL_PAGE
"""

import html
import pathlib
import re
import subprocess
import sys

import pages


def roff(text):
    return text.replace("\\", "\\e").replace("-", "\\-")


def main():
    classes = pages.load_classes(sys.argv[1])
    site, host, manual = pathlib.Path(sys.argv[2]), sys.argv[3], pathlib.Path(sys.argv[4])
    manual_text = manual.read_text(encoding="utf-8")
    failures, checked = [], 0
    for cls in classes:
        listing = subprocess.run([host, "--class", cls["prog_id"], "--list"], capture_output=True,
                                 text=True, check=True).stdout
        for name, rows in pages.own_members(cls).items():
            help_text = rows[0]["help"]
            checked += 1
            page = site / pages.MEMBER_PAGES[cls["name"]] / f"{name}.html"
            if f"<em>{html.escape(help_text, quote=False)}.</em>" not in page.read_text(encoding="utf-8"):
                failures.append(f"{page}: no line '{help_text}.'")
            for m in rows:
                if not any(re.match(rf"^ *{m['slot']}  {m['kind']} +0x[0-9A-F]{{8}}  {name}\b", line)
                           and line.endswith("' " + help_text) for line in listing.splitlines()):
                    failures.append(f"orbelin --class {cls['prog_id']} --list: {m['kind']} {name} "
                                    f"without '{help_text}'")
            if f".B {name}\n{roff(help_text)}.\n" not in manual_text:
                failures.append(f"{manual}: {name} without '{help_text}.'")
    for f in failures:
        print("FAIL", f)
    print(f"{'ok' if not failures else 'FAIL'} the descriptions of {checked} members: the same on "
          f"their pages, in orbelin --list and in the manual page")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
