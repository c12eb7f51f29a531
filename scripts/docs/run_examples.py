#!/usr/bin/env python3
"""Runs the examples of the reference pages and compares each one's output with
the output its page shows. Any difference fails, naming the page and line.

    run_examples.py --prefix DIR [--kinds orb,sh,cpp] [--update]
        orb, sh and cpp examples against the package installed in DIR (its
        bin/orbelin, include/ and lib/pkgconfig/orbelin.pc)
    run_examples.py --kinds sql [--engines sqlite,postgresql,mariadb]
        sql examples on the engines their pages name (PostgreSQL and MariaDB
        through the servers of scripts/engines/servers.sh, ORBELIN_PG_* and
        ORBELIN_MARIADB_* in the environment; SQLite in process)
    run_examples.py --write-scripts DIR        (vbscript, jscript)
    run_examples.py --check-scripts DIR        (after each DIR/N.vbs or N.js
                                               has run into DIR/N.out)
        the Windows script examples, run by cscript under Wine elsewhere

--update writes the actual output into the pages instead of failing (for
writing a page; review the change before committing it).
"""

import argparse
import concurrent.futures
import os
import pathlib
import sqlite3
import subprocess
import sys
import tempfile
import time

import pages

SCRIPT_SUFFIX = {"vbscript": ".vbs", "jscript": ".js"}


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=120, **kwargs)


def page_files(example, examples):
    """The files an example's page defines with file=NAME, for its sh examples."""
    return {e.options["file"]: e.code for e in examples
            if e.page == example.page and "file" in e.options}


def run_orb(example, prefix, examples, work):
    path = work / example.options.get("file", "example.orb")
    path.write_text(example.code, encoding="utf-8")
    command = [str(prefix / "bin" / "orbelin"), "--transcript"]
    if "class" in example.options:
        command += ["--class", example.options["class"]]
    result = run(command + [path.name], cwd=work)
    if result.returncode != 0 or result.stderr:
        return f"[exit status {result.returncode}]\n{result.stderr}{result.stdout}"
    return result.stdout


def run_sh(example, prefix, examples, work):
    for name, text in page_files(example, examples).items():
        (work / name).write_text(text, encoding="utf-8")
    env = dict(os.environ, PATH=f"{prefix / 'bin'}:{os.environ['PATH']}", LC_ALL="C.UTF-8")
    result = run(["bash", "-c", "exec 2>&1\n" + example.code], cwd=work, env=env)
    out = result.stdout
    if result.returncode != 0:
        out += f"[exit status {result.returncode}]\n"
    return out


def run_cpp(example, prefix, examples, work):
    source = work / "example.cpp"
    source.write_text(example.code, encoding="utf-8")
    env = dict(os.environ, PKG_CONFIG_PATH=str(prefix / "lib" / "pkgconfig"))
    # libs=a,b: more pkg-config packages the program uses (sqlite3).
    extra = [lib for lib in example.options.get("libs", "").split(",") if lib]
    flags = run(["pkg-config", "--cflags", "--libs", "orbelin", *extra], env=env)
    if flags.returncode != 0:
        return "[pkg-config failed]\n" + flags.stderr
    built = run(["c++", "-std=c++20", "-O1", "-Wall", "-Wextra", "-Werror", str(source),
                 *flags.stdout.split(), "-o", str(work / "example")])
    if built.returncode != 0:
        return "[does not compile]\n" + built.stderr
    result = run([str(work / "example")])
    if result.returncode != 0 or result.stderr:
        return f"[exit status {result.returncode}]\n{result.stderr}{result.stdout}"
    return result.stdout


# ---- SQL on the engines ---------------------------------------------------------------------


def fixture(example):
    name = example.options.get("setup")
    return (pages.DOCS / "fixtures" / f"{name}.sql").read_text(encoding="utf-8") if name else ""


def rows_text(rows):
    return "".join(" | ".join("NULL" if v is None else str(v) for v in row) + "\n" for row in rows)


def sql_sqlite(example):
    db = sqlite3.connect(":memory:")
    db.executescript(fixture(example))
    out = ""
    for statement in split_statements(example.code):
        out += rows_text(db.execute(statement).fetchall())
    return out


def split_statements(text):
    return [s.strip() for s in text.split(";\n") if s.strip().rstrip(";")]


def sql_postgresql(example):
    env = dict(os.environ, PGHOST=os.environ["ORBELIN_PG_HOST"],
               PGPORT=os.environ["ORBELIN_PG_PORT"], PGUSER=os.environ["ORBELIN_PG_USER"])
    database = f"docs_{os.getpid()}_{example.line}"
    run(["createdb", database], env=env)
    try:
        script = "\\set ON_ERROR_STOP on\n\\o /dev/null\n" + fixture(example) + "\n\\o\n" + example.code
        result = run(["psql", "-X", "-q", "-A", "-t", "-F", " | ", "-P", "null=NULL", "-d", database],
                     input=script, env=env)
        return result.stdout if result.returncode == 0 else "[psql failed]\n" + result.stderr
    finally:
        run(["dropdb", database], env=env)


def sql_mariadb(example):
    socket, user = os.environ["ORBELIN_MARIADB_SOCKET"], os.environ["ORBELIN_MARIADB_USER"]
    base = ["mariadb", "--no-defaults", f"--socket={socket}", f"--user={user}"]
    database = f"docs_{os.getpid()}_{example.line}"
    run(base + ["-e", f"CREATE DATABASE {database}"])
    try:
        run(base + [database], input=fixture(example))
        result = run(base + ["-N", "-B", database], input=example.code)
        if result.returncode != 0:
            return "[mariadb failed]\n" + result.stderr
        return "".join(line.replace("\t", " | ") + "\n" for line in result.stdout.splitlines())
    finally:
        run(base + ["-e", f"DROP DATABASE {database}"])


SQL_ENGINES = {"sqlite": sql_sqlite, "postgresql": sql_postgresql, "mariadb": sql_mariadb}


def run_sql(example, engines):
    named = [e for e in example.options.get("engines", "").split(",") if e]
    if not named:
        return "[no engines= option]\n", []
    outputs = {}
    for engine in named:
        if engine not in SQL_ENGINES:
            return f"[unknown engine {engine}]\n", []
        if engine in engines:
            try:
                outputs[engine] = SQL_ENGINES[engine](example)
            except KeyError as missing:
                return (f"[{engine}: {missing} is not set; the servers of "
                        f"scripts/engines/servers.sh write it]\n"), []
    if len(set(outputs.values())) == 1:
        return next(iter(outputs.values())), list(outputs)
    # The engines disagree: each one's output, labelled.
    return "".join(f"[{e}]\n{o}" for e, o in outputs.items()), list(outputs)


# ---- Driver ---------------------------------------------------------------------------------


PENDING_UPDATES = []


def check(examples, runner, update):
    """Runs each example; a differing output fails, or with update is kept
    for write_updates."""
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "4"))) as pool:
        results = list(pool.map(runner, examples))
    for example, actual in results:
        if actual == example.output:
            continue
        if update:
            PENDING_UPDATES.append((example, actual))
            continue
        failures += 1
        print(f"FAIL {example.where()} ({example.kind}): the page shows\n{example.output}"
              f"--- but it gives\n{actual}---")
    return failures


def write_updates():
    """Writes the kept outputs from the end of each page, so the places of the
    others stay where the pages were read."""
    for example, actual in sorted(PENDING_UPDATES, key=lambda r: (str(r[0].page), -r[0].line)):
        pages.write_output(example, actual)
        print(f"updated {example.where()}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--prefix", type=pathlib.Path)
    parser.add_argument("--kinds", default="orb,sh,cpp")
    parser.add_argument("--engines", default="sqlite,postgresql,mariadb")
    parser.add_argument("--write-scripts", type=pathlib.Path)
    parser.add_argument("--check-scripts", type=pathlib.Path)
    parser.add_argument("--update", action="store_true")
    args = parser.parse_args()
    started = time.monotonic()
    examples = pages.all_examples()
    scripts = [e for e in examples if e.kind in SCRIPT_SUFFIX]

    if args.write_scripts:
        args.write_scripts.mkdir(parents=True, exist_ok=True)
        for i, e in enumerate(scripts):
            (args.write_scripts / f"{i}{SCRIPT_SUFFIX[e.kind]}").write_text(
                e.code.replace("\n", "\r\n"), encoding="ascii")
        print(f"{len(scripts)} script examples written to {args.write_scripts}")
        return 0
    if args.check_scripts:
        def script_output(pair):
            i, e = pair
            out = (args.check_scripts / f"{i}.out").read_bytes().decode("ascii", "replace")
            return e, out.replace("\r\n", "\n")
        failures = check(list(enumerate(scripts)), script_output, args.update)
        counts = {k: sum(1 for e in scripts if e.kind == k) for k in SCRIPT_SUFFIX}
    else:
        kinds = args.kinds.split(",")
        chosen = [e for e in examples if e.kind in kinds]
        if "sql" in kinds:
            engines = args.engines.split(",")
            ran = {}

            def sql_runner(e):
                actual, used = run_sql(e, engines)
                for engine in used:
                    ran[engine] = ran.get(engine, 0) + 1
                return e, actual
            failures = check([e for e in chosen if e.kind == "sql"], sql_runner, args.update)
            counts = {f"sql on {k}": v for k, v in sorted(ran.items())}
        else:
            counts = {}
            failures = 0
        local = [e for e in chosen if e.kind in ("orb", "sh", "cpp")]
        if local:
            if args.prefix is None:
                parser.error("--prefix is needed for orb, sh and cpp examples")
            prefix = args.prefix.resolve()
            runners = {"orb": run_orb, "sh": run_sh, "cpp": run_cpp}

            def local_runner(e):
                with tempfile.TemporaryDirectory() as work:
                    return e, runners[e.kind](e, prefix, examples, pathlib.Path(work))
            failures += check(local, local_runner, args.update)
            for k in ("orb", "sh", "cpp"):
                counts[k] = sum(1 for e in local if e.kind == k)
    write_updates()
    summary = ", ".join(f"{v} {k}" for k, v in counts.items())
    print(f"examples: {summary}; {failures} failed; {time.monotonic() - started:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
