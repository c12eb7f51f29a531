#!/usr/bin/env python3
"""Compares two copies of a wine prefix's registry file (system.reg or
user.reg): prints every key that was added, removed or whose values changed,
and exits 1 when there is one.

Left out, since no installer writes them: wine's hardware enumeration, which
it redoes at each start (System\\CurrentControlSet, the network cards), and
the empty containers Windows Installer makes for its own bookkeeping on its
first run (a key without values below its roots)."""
import re
import sys

HARDWARE = ("System\\\\CurrentControlSet\\\\",
            "Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\NetworkCards")
INSTALLER_ROOTS = ("Software\\\\Classes\\\\Installer\\\\",
                   "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Installer\\\\",
                   "Software\\\\Microsoft\\\\Installer\\\\")


def load(path):
    keys = {}
    current = None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            header = re.match(r"^\[(.*)\](?: \d+)?$", line)
            if header:
                current = header.group(1)
                keys.setdefault(current, set())
            elif current is not None and line and not line.startswith("#time"):
                keys[current].add(line)
    return {k: v for k, v in keys.items()
            if not k.startswith(HARDWARE) and not (not v and k.startswith(INSTALLER_ROOTS))}


def main():
    before, after = load(sys.argv[1]), load(sys.argv[2])
    changed = 0
    for key in sorted(set(before) | set(after)):
        if before.get(key) == after.get(key):
            continue
        changed += 1
        if key not in before:
            print(f"added:   [{key}] {sorted(after[key])}")
        elif key not in after:
            print(f"removed: [{key}]")
        else:
            print(f"changed: [{key}] +{sorted(after[key] - before[key])} "
                  f"-{sorted(before[key] - after[key])}")
    sys.exit(1 if changed else 0)


if __name__ == "__main__":
    main()
