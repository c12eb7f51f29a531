#!/usr/bin/env python3
"""Compiles the C++ signatures the member pages show against the installed
headers: each method and property write must exist with exactly the parameter
types shown, be callable with only its required arguments and with all of
them, and each property read must give the type shown.

    signature_check.py MEMBERS_JSON PREFIX
"""

import os
import pathlib
import subprocess
import sys
import tempfile

import pages


def argument(p, enums):
    if p["param_array"]:
        return "{orbelin::Value(1)}"
    if p["type"] in enums:
        return "orbelin::" + enums[p["type"]]
    return {"String": 'u"x"', "Variant": "orbelin::Value(1)", "Boolean": "true", "Long": "1"}[p["type"]]


def cpp_type(type_name, table):
    return table.get(type_name, "orbelin::" + type_name).replace("Value", "orbelin::Value")


def checks(cls, enums):
    klass = "orbelin::" + cls["name"]
    out = [f"void Check{cls['name']}() {{", f"  {klass} b;"]
    for name, rows in pages.own_members(cls).items():
        for m in rows:
            params = m["params"]
            if m["kind"] == "get":
                result = cpp_type(m["result_type"], pages._CPP_RESULTS)
                out.append(f"  static_assert(std::is_same_v<decltype(b.{name}()), {result}>);")
                continue
            if not any(p["param_array"] for p in params):
                types = ", ".join(cpp_type(p["type"], pages._CPP_TYPES) for p in params)
                out.append(f"  (void)static_cast<void ({klass}::*)({types})>(&{klass}::{name});")
            required = [p for p in params if not p["optional"]]
            for chosen in (required, params):
                out.append(f"  b.{name}(" + ", ".join(argument(p, enums) for p in chosen) + ");")
    return out + ["}"]


def main():
    classes = pages.load_classes(sys.argv[1])
    prefix = pathlib.Path(sys.argv[2]).resolve()
    enums = {e["name"]: e["members"][0]["name"] for c in classes for e in c["enums"]}
    text = ["#include <orbelin/orbelin.hpp>", "#include <type_traits>", ""]
    for cls in classes:
        text += checks(cls, enums) + [""]
    text += ["int main() {"] + [f"  Check{c['name']}();" for c in classes] + ["}"]
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work) / "signatures.cpp"
        source.write_text("\n".join(text) + "\n", encoding="utf-8")
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "orbelin"], capture_output=True,
                               text=True, env=dict(os.environ,
                                                   PKG_CONFIG_PATH=str(prefix / "lib/pkgconfig")))
        result = subprocess.run(["c++", "-std=c++20", "-fsyntax-only", str(source),
                                 *flags.stdout.split()], capture_output=True, text=True)
        if result.returncode != 0:
            print("the C++ signatures of the member pages do not match the headers:")
            print(result.stderr[:6000])
            return 1
    count = sum(len(rows) for c in classes for rows in pages.own_members(c).values())
    print(f"ok the C++ signatures of {count} member rows compile against the installed headers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
