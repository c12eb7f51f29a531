#!/usr/bin/env python3
"""Regenerates src/render/reserved_words.inc from the engines themselves.

  PostgreSQL  pg_get_keywords() of the running server, categories R (reserved)
              and T (reserved, but allowed as a function or type name).
  MariaDB     the documented reserved words (reserved_words/mariadb_documented.txt)
              and every word of INFORMATION_SCHEMA.KEYWORDS, each tried by the
              running server as a bare column name and as a bare table name;
              a word is kept when the server refuses either.
  SQLite      every sqlite3_keyword_name() of the library, through a small C
              helper compiled here (the list holds non-reserved keywords too).
  SQL Server  Microsoft's published list, reserved_words/sqlserver.txt.
  Access      Microsoft's published list, reserved_words/access.txt.

Quoting a keyword that is not reserved is harmless, so a list may be wider
than the engine's reserved set; it must never be narrower.

Usage: scripts/gen_reserved_words.py [--build-dir DIR] [--output FILE]

The servers are the ones named by the ORBELIN_PG_* and ORBELIN_MARIADB_*
variables that scripts/engines/servers.sh writes to DIR/engines/env.sh. When
they are not set, throwaway servers are started in DIR (default
build-reserved-words) and stopped at the end. Needs the packages postgresql,
mariadb-server, libsqlite3-dev and a C compiler.
"""
import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LISTS = os.path.join(ROOT, "scripts", "reserved_words")
IDENTIFIER = re.compile(r"^[A-Z_][A-Z0-9_]*$")


def fail(message):
    sys.exit("gen_reserved_words: " + message)


def run(args, stdin=None):
    done = subprocess.run(args, input=stdin, capture_output=True, text=True)
    return done.returncode, done.stdout, done.stderr


def read_list(name):
    """The words of a list file: blank-separated, '#' starts a comment line."""
    words = []
    with open(os.path.join(LISTS, name), encoding="ascii") as f:
        for line in f:
            if not line.startswith("#"):
                words.extend(w.upper() for w in line.split())
    for w in words:
        if not IDENTIFIER.match(w):
            fail("%s: %r is not a plain word" % (name, w))
    return words


def read_env_file(path):
    env = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^export (\w+)=(.*)$", line.strip())
            if m:
                env[m.group(1)] = shlex.split(m.group(2))[0]
    return env


def servers_script(command, build_dir):
    script = os.path.join(ROOT, "scripts", "engines", "servers.sh")
    return subprocess.run(
        ["bash", "-c", 'set -euo pipefail; source "$0"; %s "$1"' % command, script, build_dir]
    ).returncode


def psql():
    found = shutil.which("psql")
    if found:
        return found
    for d in sorted(os.listdir("/usr/lib/postgresql"), reverse=True):
        candidate = os.path.join("/usr/lib/postgresql", d, "bin", "psql")
        if os.access(candidate, os.X_OK):
            return candidate
    fail("psql not found (install postgresql)")


def postgresql_words(env):
    base = [psql(), "-X", "-A", "-t", "-q", "-v", "ON_ERROR_STOP=1",
            "-h", env["ORBELIN_PG_HOST"], "-p", env["ORBELIN_PG_PORT"],
            "-U", env["ORBELIN_PG_USER"], "-d", env["ORBELIN_PG_DATABASE"]]
    rc, out, err = run(base + ["-c", "SELECT upper(word) FROM pg_get_keywords() "
                               "WHERE catcode IN ('R', 'T')"])
    if rc != 0:
        fail("PostgreSQL: " + err.strip())
    words = out.split()
    rc, version, err = run(base + ["-c", "SHOW server_version"])
    if rc != 0:
        fail("PostgreSQL: " + err.strip())
    return words, version.split()[0]


def mariadb_words(env):
    base = ["mariadb", "--no-defaults", "--batch", "--skip-column-names",
            "--socket=" + env["ORBELIN_MARIADB_SOCKET"], "--user=" + env["ORBELIN_MARIADB_USER"],
            env["ORBELIN_MARIADB_DATABASE"]]
    rc, out, err = run(base + ["-e", "SELECT VERSION(); SELECT UPPER(WORD) FROM "
                               "INFORMATION_SCHEMA.KEYWORDS"])
    if rc != 0:
        fail("MariaDB: " + err.strip())
    lines = out.split()
    version, keywords = lines[0], lines[1:]
    documented = read_list("mariadb_documented.txt")
    candidates = sorted(set(documented) | {w for w in keywords if IDENTIFIER.match(w)})
    # A known word and a made-up one first: if the probe cannot tell them
    # apart, the server did not judge the names and the list would be wrong.
    probes = ["SELECT", "ORBELIN_NOT_A_KEYWORD"] + candidates
    # One probe per line, so the line number of an error names the word; each
    # line removes what its CREATE TABLE made. The third probe is the word
    # bare as the first column of a SELECT, where the select options
    # (SQL_CACHE, SQL_BUFFER_RESULT, ...) are refused although CREATE TABLE
    # takes them; there only a syntax error (1064) counts, as an unknown
    # column (1054) is what any free name gives.
    script = ["CREATE TABLE orbelin_select_probe (x INT);"]
    per_word = 3
    for w in probes:
        script.append("CREATE TABLE orbelin_probe (%s INT); DROP TABLE IF EXISTS orbelin_probe;" % w)
        script.append("CREATE TABLE %s (x INT); DROP TABLE IF EXISTS `%s`;" % (w, w))
        script.append("SELECT %s FROM orbelin_select_probe;" % w)
    script.append("DROP TABLE orbelin_select_probe;")
    rc, out, err = run(base + ["--force"], stdin="\n".join(script) + "\n")
    refused = {}
    for m in re.finditer(r"^ERROR (\d+) \(\w+\) at line (\d+)", err, re.M):
        line = int(m.group(2)) - 2
        if line < 0 or line >= per_word * len(probes):
            fail("MariaDB probe failed outside the word probes:\n" + err[:2000])
        if line % per_word == 2 and m.group(1) != "1064":
            continue
        word = probes[line // per_word]
        refused.setdefault(word, set()).add(m.group(1))
    if "SELECT" not in refused or "ORBELIN_NOT_A_KEYWORD" in refused:
        fail("MariaDB probe cannot tell reserved from free names:\n" + err[:2000])
    kept = [w for w in candidates if w in refused]
    codes = sorted({c for w in kept for c in refused[w]})
    unused = sorted(set(documented) - set(kept))
    print("MariaDB %s: %d candidates, %d refused (errors %s); documented but accepted: %s"
          % (version, len(candidates), len(kept), ", ".join(codes), " ".join(unused) or "none"),
          file=sys.stderr)
    return kept, version


SQLITE_HELPER = r"""
#include <sqlite3.h>
#include <stdio.h>
int main(void) {
  printf("%s\n", sqlite3_libversion());
  for (int i = 0; i < sqlite3_keyword_count(); ++i) {
    const char* name;
    int length;
    if (sqlite3_keyword_name(i, &name, &length) == SQLITE_OK) printf("%.*s\n", length, name);
  }
  return 0;
}
"""


def sqlite_words():
    compiler = os.environ.get("CC") or shutil.which("cc") or shutil.which("gcc")
    if not compiler:
        fail("no C compiler for the SQLite helper (install build-essential)")
    with tempfile.TemporaryDirectory() as tmp:
        source, program = os.path.join(tmp, "keywords.c"), os.path.join(tmp, "keywords")
        with open(source, "w", encoding="ascii") as f:
            f.write(SQLITE_HELPER)
        rc, _, err = run([compiler, "-o", program, source, "-lsqlite3"])
        if rc != 0:
            fail("compiling the SQLite helper failed (install libsqlite3-dev):\n" + err)
        rc, out, err = run([program])
        if rc != 0:
            fail("the SQLite helper failed: " + err)
    lines = out.split()
    return [w.upper() for w in lines[1:]], lines[0]


def write_table(out, name, comment, words):
    words = sorted(set(words))
    for w in words:
        if not IDENTIFIER.match(w):
            fail("%s: %r is not a plain word" % (name, w))
    out.write("\n")
    for line in comment:
        out.write("// %s\n" % line if line else "//\n")
    out.write("// %d words.\n" % len(words))
    out.write("constexpr std::string_view %s[] = {\n" % name)
    line = "   "
    for w in words:
        item = ' "%s",' % w
        if len(line) + len(item) > 100:
            out.write(line + "\n")
            line = "   "
        line += item
    out.write(line + "\n};\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build-reserved-words"))
    parser.add_argument("--output", default=os.path.join(ROOT, "src", "render", "reserved_words.inc"))
    args = parser.parse_args()

    env = {k: v for k, v in os.environ.items() if k.startswith("ORBELIN_")}
    started = False
    if "ORBELIN_PG_HOST" not in env or "ORBELIN_MARIADB_SOCKET" not in env:
        if servers_script("engines_start", args.build_dir) != 0:
            fail("the servers did not start")
        started = True
        env = read_env_file(os.path.join(args.build_dir, "engines", "env.sh"))
    try:
        pg, pg_version = postgresql_words(env)
        my, my_version = mariadb_words(env)
    finally:
        if started:
            servers_script("engines_stop", args.build_dir)
    lite, lite_version = sqlite_words()

    tables = [
        ("kSqlServerReservedWords", ["SQL Server: Microsoft's list of SQL Server reserved keywords,",
                                     "\"Reserved Keywords (Transact-SQL)\" (scripts/reserved_words/sqlserver.txt)."],
         read_list("sqlserver.txt")),
        ("kPostgreSqlReservedWords", ["PostgreSQL %s: pg_get_keywords() of the server, categories R" % pg_version,
                                      "(reserved) and T (reserved, but allowed as a function or type name)."],
         pg),
        ("kMySqlReservedWords", ["MariaDB %s: the documented reserved words and the words of" % my_version,
                                 "INFORMATION_SCHEMA.KEYWORDS that the server refuses as a bare column",
                                 "name or a bare table name (CREATE TABLE) or, bare as the first",
                                 "column of a SELECT, with a syntax error; default sql_mode."],
         my),
        ("kSqliteReservedWords", ["SQLite %s: every sqlite3_keyword_name(); the list holds the" % lite_version,
                                  "keywords that SQLite would also accept as names, which quoting keeps safe."],
         lite),
        ("kAccessReservedWords", ["Access: Microsoft's \"SQL reserved words\" of the Access database engine",
                                  "(scripts/reserved_words/access.txt)."],
         read_list("access.txt")),
    ]
    with open(args.output, "w", encoding="ascii") as out:
        out.write("// Generated by scripts/gen_reserved_words.py. Do not edit; run it again.\n")
        out.write("// Each table: upper-case ASCII words sorted by byte value, for a binary search.\n")
        for name, comment, words in tables:
            write_table(out, name, comment, words)
    print("wrote %s" % os.path.relpath(args.output, ROOT), file=sys.stderr)


if __name__ == "__main__":
    main()
