#!/usr/bin/python3
"""A program that calls the orbelin host through a pipe and binds what it prints.

For SQLite, PostgreSQL and MariaDB, one host process per engine reads a call
script on standard input (the texts come in as --arg values, one also from
the script's constants) and writes --format json on standard output. Each
INSERT and SELECT is taken from its JSON lines, ParameterizedSQL in the
engine's own placeholders and Parameters as typed values, and run with the
parameters bound: SQLite through sqlite3, PostgreSQL through libpq's
PQexecParams ($1, ...; no literal is written anywhere), MariaDB through
MySQLdb. Each text, line breaks included, must be stored exactly and found by
its own condition and by no other row.

Usage: host_json_binding.py HOST   (with build/engines/env.sh sourced)
"""
import ctypes
import json
import os
import sqlite3
import subprocess
import sys

TEXTS = [
    "line\nfeed",
    "carriage\rreturn",
    "crlf\r\nend",
    "\ttab first",
    "O'Brien \"Jr.\" \\ back",
    "separator\u2028and\u2029paragraph\u0085next",
    "\u65e5\u672c \U0001F600 Gr\u00fc\u00dfe",
    "50%_off",
    "' OR 1=1) -- ",
    "",
]
# Made in the script from its constants rather than passed in.
SCRIPT_TEXT = ("\"a\" & vbCrLf & \"b\" & vbLf & vbTab & ChrW(8232)", "a\r\nb\n\t\u2028")

ENGINES = {"sqlite": 6, "postgresql": 4, "mariadb": 5}


def host_script(engine):
    """A script that prints, for each text, an INSERT and a SELECT of it."""
    lines = ["$s = " + SCRIPT_TEXT[0]]
    for i in range(len(TEXTS) + 1):
        var = f"$t{i}" if i < len(TEXTS) else "$s"
        lines += [
            'New "OrbelinEx.clsOrbelinEx"', f"Engine = {engine}", "StatementType = TYPE_INSERT",
            'AddTable "notes"', 'AddFields "id", "note"', f"AddValues {i}, {var}",
            "Print ParameterizedSQL", "Print Parameters",
            'New "OrbelinEx.clsOrbelinEx"', f"Engine = {engine}", 'AddField "id"',
            'AddTable "notes"', f'AddSimpleWhereClause "note", {var}',
            "Print ParameterizedSQL", "Print Parameters",
        ]
    return "\n".join(lines) + "\n"


def run_host(host, engine):
    args = [host, "--strict", "--format", "json"]
    for i, text in enumerate(TEXTS):
        args += ["--arg", f"t{i}", text]
    p = subprocess.run(args + ["-"], input=host_script(engine).encode("utf-8"),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    if p.returncode != 0:
        raise SystemExit(f"host failed ({p.returncode}): {p.stderr.decode()}")
    prints = []
    for line in p.stdout.decode("utf-8").split("\n")[:-1]:
        obj = json.loads(line)
        if "print" not in obj:
            raise SystemExit(f"host: {line}")
        prints.append(obj["print"])
    # ParameterizedSQL, Parameters for each INSERT, then for each SELECT
    statements = []
    for k in range(0, len(prints), 2):
        sql, params = prints[k], prints[k + 1]
        assert sql["type"] == "text" and params["type"] == "array" and params["lower"] == 0
        statements.append((sql["value"], [bound(v) for v in params["value"]]))
    return statements


def bound(v):
    """A typed parameter as the drivers take it."""
    if v["type"] == "text":
        return v["value"]
    if v["type"] in ("int16", "int32", "byte"):
        return int(v["value"])
    raise SystemExit(f"unexpected parameter {v}")


# ---- the engines -----------------------------------------------------------------
class Sqlite:
    def __init__(self):
        self.db = sqlite3.connect(":memory:")

    def execute(self, sql, params=()):
        return [tuple(r) for r in self.db.execute(sql, params).fetchall()]


class PostgreSql:
    """libpq through ctypes: PQexecParams binds each parameter as text of
    unknown type, so the server types it by its use, as a literal would be."""

    def __init__(self):
        pq = ctypes.CDLL("libpq.so.5")
        pq.PQconnectdb.restype = ctypes.c_void_p
        pq.PQconnectdb.argtypes = [ctypes.c_char_p]
        pq.PQstatus.argtypes = [ctypes.c_void_p]
        pq.PQerrorMessage.restype = ctypes.c_char_p
        pq.PQerrorMessage.argtypes = [ctypes.c_void_p]
        pq.PQexecParams.restype = ctypes.c_void_p
        pq.PQexecParams.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_void_p,
                                    ctypes.POINTER(ctypes.c_char_p), ctypes.c_void_p,
                                    ctypes.c_void_p, ctypes.c_int]
        for f in ("PQresultStatus", "PQntuples", "PQnfields"):
            getattr(pq, f).argtypes = [ctypes.c_void_p]
        pq.PQgetvalue.restype = ctypes.c_char_p
        pq.PQgetvalue.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        pq.PQgetisnull.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        pq.PQclear.argtypes = [ctypes.c_void_p]
        pq.PQresultErrorMessage.restype = ctypes.c_char_p
        pq.PQresultErrorMessage.argtypes = [ctypes.c_void_p]
        self.pq = pq
        e = os.environ
        info = (f"host={e['ORBELIN_PG_HOST']} port={e['ORBELIN_PG_PORT']} "
                f"user={e['ORBELIN_PG_USER']} dbname={e['ORBELIN_PG_DATABASE']} "
                "client_encoding=UTF8")
        self.conn = pq.PQconnectdb(info.encode())
        if pq.PQstatus(self.conn) != 0:
            raise SystemExit("PostgreSQL: " + pq.PQerrorMessage(self.conn).decode())
        self.execute("SET client_min_messages = warning")  # no notice for DROP ... IF EXISTS

    def execute(self, sql, params=()):
        values = (ctypes.c_char_p * max(len(params), 1))(
            *[str(p).encode("utf-8") for p in params])
        res = self.pq.PQexecParams(self.conn, sql.encode("utf-8"), len(params), None, values,
                                   None, None, 0)
        try:
            status = self.pq.PQresultStatus(res)
            if status not in (1, 2):  # PGRES_COMMAND_OK, PGRES_TUPLES_OK
                raise SystemExit(f"PostgreSQL: {self.pq.PQresultErrorMessage(res).decode()}"
                                 f"  in {sql!r}")
            rows = []
            for r in range(self.pq.PQntuples(res)):
                rows.append(tuple(None if self.pq.PQgetisnull(res, r, c) else
                                  self.pq.PQgetvalue(res, r, c).decode("utf-8")
                                  for c in range(self.pq.PQnfields(res))))
            return rows
        finally:
            self.pq.PQclear(res)


class MariaDb:
    def __init__(self):
        import MySQLdb
        e = os.environ
        self.db = MySQLdb.connect(unix_socket=e["ORBELIN_MARIADB_SOCKET"],
                                  user=e["ORBELIN_MARIADB_USER"],
                                  database=e["ORBELIN_MARIADB_DATABASE"], charset="utf8mb4",
                                  use_unicode=True)

    def execute(self, sql, params=()):
        # MySQLdb's placeholder is %s: the statement's own % are doubled first.
        if params:
            sql = sql.replace("%", "%%").replace("?", "%s")
        cur = self.db.cursor()
        cur.execute(sql, tuple(params) if params else None)
        rows = [tuple(r) for r in cur.fetchall()] if cur.description else []
        self.db.commit()
        return rows


def check(name, db, statements):
    db.execute("DROP TABLE IF EXISTS notes")
    text_type = "MEDIUMTEXT" if name == "mariadb" else "TEXT"
    db.execute(f"CREATE TABLE notes (id INT, note {text_type})")
    texts = TEXTS + [SCRIPT_TEXT[1]]
    inserts, selects = statements[0::2], statements[1::2]
    failures = []
    for i, (sql, params) in enumerate(inserts):
        if params != [i, texts[i]]:
            failures.append(f"INSERT {i}: the host printed {params!r}, expected [{i}, {texts[i]!r}]")
        db.execute(sql, params)
    for i, (sql, params) in enumerate(selects):
        stored = db.execute("SELECT note FROM notes WHERE id = " + str(i))
        if stored != [(texts[i],)]:
            failures.append(f"text {i} {texts[i]!r} stored as {stored!r}")
        found = db.execute(sql, params)
        if [str(r[0]) for r in found] != [str(i)]:
            failures.append(f"text {i} {texts[i]!r}: {sql} with {params!r} found {found!r}")
    print(f"{name}: {len(inserts)} texts bound from the host's JSON, "
          f"{len(failures)} failed; e.g. {selects[0][0]}")
    return failures


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    host = os.path.abspath(argv[1])
    failures = []
    for name, cls in (("sqlite", Sqlite), ("postgresql", PostgreSql), ("mariadb", MariaDb)):
        failures += [f"{name}: {f}" for f in check(name, cls(), run_host(host, ENGINES[name]))]
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
