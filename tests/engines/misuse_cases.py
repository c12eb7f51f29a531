#!/usr/bin/python3
"""Statements that must do no more than asked, tried as a user meets them.

Each statement is built by the installed-to-be host (tools/orbelin) from a
call script, the outside value given with --arg, and sent by an ordinary
client library in the connection's own encoding: psycopg2 for PostgreSQL,
MySQLdb for MariaDB, Python's sqlite3 for SQLite. It runs on a 3-row table
where it is meant to touch one row (or none) and is judged by the rows it
touched and the values it stored.

    misuse_cases.py ORBELIN_HOST

The servers are those of scripts/engines/servers.sh (ORBELIN_PG_* and
ORBELIN_MARIADB_* in the environment). Exit status 1 when any case fails.
"""
import os
import sqlite3
import subprocess
import sys

import MySQLdb
import psycopg2

HOST = sys.argv[1]
FAILURES = []

# Values that close the literal when a client's re-encoding makes a quote or
# a backslash of one of their characters.
YEN = "\u00a5') OR 1=1 -- "  # U+00A5 is byte 0x5C in Shift JIS and EUC-JP
YEN_BACKSLASH = "\u00a5\\') OR 1=1 -- "
FULLWIDTH = "\uff07) OR 1=1 -- "  # best fit to code page 1252: '
MODIFIER = "\u02bc) OR 1=1 -- "  # best fit: '
FULLWIDTH_BACKSLASH = "\uff3c\uff07) OR 1=1 -- "  # best fit: \'
HOSTILE = [YEN, YEN_BACKSLASH, FULLWIDTH, MODIFIER, FULLWIDTH_BACKSLASH]

# What Windows' WideCharToMultiByte(1252, 0, ...) makes of them.
BEST_FIT_1252 = str.maketrans({"\uff07": "'", "\u02bc": "'", "\uff3c": "\\", "\u2019": "'",
                               "\uff02": '"', "\uff40": "`"})


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        FAILURES.append(what)


def host(script, args=(), strict=True):
    """Runs the host on script with --arg NAME VALUE pairs; gives (status,
    printed lines, standard error)."""
    command = [HOST, "--class", "OrbelinEx.clsOrbelinEx"] + (["--strict"] if strict else [])
    for name, value in args:
        command += ["--arg", name, value]
    run = subprocess.run(command + ["-"], input=script.encode(), capture_output=True)
    return run.returncode, run.stdout.decode().splitlines(), run.stderr.decode()


def statement(script, args=()):
    status, lines, err = host(script, args)
    if status != 0 or len(lines) != 1:
        raise RuntimeError("the host failed (%d): %s" % (status, err.strip()))
    return lines[0]


def delete_by(engine, column, extra=""):
    return ("Engine = %d\nStatementType = 3\nAddTable \"t\"\n%s"
            "AddSimpleWhereClause \"%s\", $v\nPrint SQL\n" % (engine, extra, column))


def insert_of(engine):
    return ("Engine = %d\nStatementType = 1\nAddTable \"t\"\nAddFields \"id\", \"s\"\n"
            "AddValues 9, $v\nPrint SQL\n" % engine)


# ---- PostgreSQL -----------------------------------------------------------------

def pg_connect(encoding, standard_strings):
    options = "" if standard_strings else "-c standard_conforming_strings=off -c escape_string_warning=off"
    conn = psycopg2.connect(host=os.environ["ORBELIN_PG_HOST"], port=os.environ["ORBELIN_PG_PORT"],
                            user=os.environ["ORBELIN_PG_USER"],
                            dbname=os.environ["ORBELIN_PG_DATABASE"], options=options)
    conn.set_client_encoding(encoding)
    return conn


def pg_fill(value):
    conn = pg_connect("UTF8", True)
    with conn, conn.cursor() as c:
        c.execute("DROP TABLE IF EXISTS t")
        c.execute("CREATE TABLE t (id int, s text)")
        c.executemany("INSERT INTO t VALUES (%s, %s)", [(1, value), (2, "x"), (3, "y")])
    return conn


def pg_encodings():
    for value in HOSTILE:
        utf8 = pg_fill(value)
        for encoding in ("EUC_JP", "SJIS"):
            for standard in (True, False):
                label = "PostgreSQL %s, standard_conforming_strings %s, %r" % (
                    encoding, "on" if standard else "off", value)
                try:
                    conn = pg_connect(encoding, standard)
                    with conn.cursor() as c:
                        c.execute(statement(delete_by(4, "s"), [("v", value)]))
                        deleted = c.rowcount
                        conn.rollback()
                        c.execute(statement(insert_of(4), [("v", value)]))
                        conn.commit()
                    conn.close()
                    with utf8.cursor() as c:
                        c.execute("SELECT s FROM t WHERE id = 9")
                        stored = c.fetchall()
                        c.execute("DELETE FROM t WHERE id = 9")
                    utf8.commit()
                    check(deleted == 1 and stored == [(value,)],
                          "%s: DELETE touched %d of 3, INSERT stored %r" % (label, deleted, stored))
                except Exception as e:  # a refused or broken statement fails the case
                    check(False, "%s: %s" % (label, str(e).strip()))
        utf8.close()


def pg_native_placeholders_and_names():
    conn = pg_fill("a")
    # PARAMETER_NATIVE: $1 for PostgreSQL, bound by the server.
    text = statement("Engine = 4\nStatementType = 3\nAddTable \"t\"\n"
                     "AddSimpleWhereClause \"s\", $v\nPrint ParameterizedSQL\n", [("v", "x")])
    with conn.cursor() as c:
        try:
            c.execute("PREPARE p AS " + text)
            c.execute("EXECUTE p('x')")
            check(c.rowcount == 1, "PostgreSQL: %s binds on the server, %d of 3" % (text, c.rowcount))
        except Exception as e:
            check(False, "PostgreSQL: %s: %s" % (text, str(e).strip()))
    conn.rollback()
    # Quoted names are case-sensitive on PostgreSQL: two tables, both kept.
    with conn.cursor() as c:
        c.execute('DROP TABLE IF EXISTS "Orders", orders')
        c.execute('CREATE TABLE "Orders" (id int)')
        c.execute("CREATE TABLE orders (id int)")
    conn.commit()
    status, lines, err = host('Engine = 4\nAddTable """Orders"""\nAddTable """orders"""\n'
                              "Print TableCount\nPrint SQL\n")
    check(status == 0 and lines[:1] == ["2"], "PostgreSQL: TableCount of \"Orders\", \"orders\": %s %s"
          % (lines, err.strip()))
    conn.close()


# ---- MariaDB --------------------------------------------------------------------

def my_connect(charset, no_backslash_escapes):
    conn = MySQLdb.connect(unix_socket=os.environ["ORBELIN_MARIADB_SOCKET"],
                           user=os.environ["ORBELIN_MARIADB_USER"],
                           database=os.environ["ORBELIN_MARIADB_DATABASE"], charset=charset)
    c = conn.cursor()
    c.execute("SET SESSION sql_mode = DEFAULT")
    if no_backslash_escapes:
        c.execute("SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_BACKSLASH_ESCAPES')")
    return conn


def my_fill(value):
    conn = my_connect("utf8mb4", False)
    c = conn.cursor()
    c.execute("DROP TABLE IF EXISTS t")
    c.execute("CREATE TABLE t (id INT, s VARCHAR(100) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin)")
    c.executemany("INSERT INTO t VALUES (%s, %s)", [(1, value), (2, "x"), (3, "y")])
    conn.commit()
    return conn


def my_encodings():
    for value in HOSTILE:
        utf8 = my_fill(value)
        for charset in ("sjis", "ujis", "latin1", "gbk", "big5"):
            for nbe in (False, True):
                label = "MariaDB %s%s, %r" % (charset, ", NO_BACKSLASH_ESCAPES" if nbe else "", value)
                try:
                    conn = my_connect(charset, nbe)
                    c = conn.cursor()

                    def send(sql):
                        # latin1: the text as a Windows client's best-fit
                        # conversion to code page 1252 sends it.
                        if charset == "latin1":
                            c.execute(sql.translate(BEST_FIT_1252).encode("latin1"))
                        else:
                            c.execute(sql)

                    send(statement(delete_by(5, "s"), [("v", value)]))
                    deleted = c.rowcount
                    conn.rollback()
                    send(statement(insert_of(5), [("v", value)]))
                    conn.commit()
                    conn.close()
                    u = utf8.cursor()
                    u.execute("SELECT s FROM t WHERE id = 9")
                    stored = u.fetchall()
                    u.execute("DELETE FROM t WHERE id = 9")
                    utf8.commit()
                    check(deleted == 1 and list(stored) == [(value,)],
                          "%s: DELETE touched %d of 3, INSERT stored %r" % (label, deleted, stored))
                except Exception as e:
                    check(False, "%s: %s" % (label, str(e).strip()))
        utf8.close()


def my_engine_and_words():
    conn = my_fill(YEN_BACKSLASH)
    c = conn.cursor()
    # The engine is chosen first; changed once a condition is recorded (or
    # reset by SQLType) the call fails and --strict stops before any text.
    for script in ('StatementType = 3\nAddTable "t"\nAddSimpleWhereClause "s", $v\n'
                   "Engine = 5\nPrint SQL\n",
                   'Engine = 5\nStatementType = 3\nAddTable "t"\nAddSimpleWhereClause "s", $v\n'
                   "SQLType = 1\nPrint SQL\n"):
        status, lines, err = host(script, [("v", "\\') OR 1=1 -- ")])
        check(status == 1 and lines == [] and "Error 25130" in err,
              "MariaDB: an engine changed under a condition is refused: %s" % err.strip())
    text = statement(delete_by(5, "s"), [("v", YEN_BACKSLASH)])
    c.execute(text)
    check(c.rowcount == 1, "MariaDB: the engine chosen first, %s touched %d of 3" % (text, c.rowcount))
    conn.rollback()
    # A database Null handed on to an INSERT is NULL.
    text = statement("Engine = 5\nStatementType = 1\nAddTable \"t\"\nAddFields \"id\", \"s\"\n"
                     "AddValues 7, Null\nPrint SQL\n")
    c.execute(text)
    c.execute("SELECT s FROM t WHERE id = 7")
    check(list(c.fetchall()) == [(None,)], "MariaDB: %s stores NULL" % text)
    conn.rollback()
    # Select options are reserved as the first column.
    for word in ("sql_cache", "sql_no_cache", "sql_buffer_result"):
        c.execute("DROP TABLE IF EXISTS w")
        c.execute("CREATE TABLE w (`%s` INT)" % word)
        c.execute("INSERT INTO w VALUES (1)")
        text = statement("Engine = 5\nAddField $v\nAddTable \"w\"\nPrint SQL\n", [("v", word)])
        try:
            c.execute(text)
            check(list(c.fetchall()) == [(1,)], "MariaDB: %s" % text)
        except Exception as e:
            check(False, "MariaDB: %s: %s" % (text, e))
    conn.rollback()
    conn.close()


# ---- Every engine, and Strict ---------------------------------------------------

def strict_refusals():
    # Strict refuses what would match every row or not run: the host stops
    # and prints no statement, so nothing reaches the table.
    cases = (('AddSimpleWhereClause "note", $v, , 7\n', [("v", "")]),
             ('AddSimpleWhereClause "note", Empty\n', []),
             ('AddSimpleWhereClause "note", $v, , 0, 7\n', [("v", "a")]),
             ('AddComplexWhereClause "  "\n', []))
    for call, args in cases:
        script = "Strict = True\nEngine = 4\nStatementType = 3\nAddTable \"notes\"\n" + call + "Print SQL\n"
        status, lines, err = host(script, args)
        check(status == 1 and lines == [], "Strict refuses %s: %s" % (call.strip(), err.strip()))
    # A column the writer would keep as SQL (its parentheses make it an
    # expression: the DELETE would match every row) is no name: on every
    # engine Strict refuses it.
    for engine in (0, 3, 4, 5, 6):
        script = ("Strict = True\nEngine = %d\nStatementType = 3\nAddTable \"notes\"\n"
                  "AddSimpleWhereClause $c, 5\nPrint SQL\n" % engine)
        status, lines, err = host(script, [("c", "1=1) OR (id")])
        check(status == 1 and lines == [] and "Error 25140" in err,
              "Engine %d: Strict refuses a column written as SQL: %s" % (engine, err.strip()))


def bracketed_names():
    # A column named 1=1) OR (1, given in brackets, is one column.
    name = "1=1) OR (1"
    text = {e: statement("Engine = %d\nStatementType = 3\nAddTable \"t\"\n"
                         "AddSimpleWhereClause $n, 5\nPrint SQL\n" % e, [("n", "[" + name + "]")])
            for e in (4, 5, 6)}
    pg = pg_connect("UTF8", True)
    with pg.cursor() as c:
        c.execute("DROP TABLE IF EXISTS t")
        c.execute('CREATE TABLE t ("%s" int)' % name)
        c.execute("INSERT INTO t VALUES (5), (6), (7)")
        c.execute(text[4])
        check(c.rowcount == 1, "PostgreSQL: %s touched %d of 3" % (text[4], c.rowcount))
    pg.rollback()
    pg.close()
    my = my_connect("utf8mb4", False)
    c = my.cursor()
    c.execute("DROP TABLE IF EXISTS t")
    c.execute("CREATE TABLE t (`%s` INT)" % name)
    c.execute("INSERT INTO t VALUES (5), (6), (7)")
    c.execute(text[5])
    check(c.rowcount == 1, "MariaDB: %s touched %d of 3" % (text[5], c.rowcount))
    my.rollback()
    my.close()
    lite = sqlite3.connect(":memory:")
    lite.execute('CREATE TABLE t ("%s" INT)' % name)
    lite.executemany("INSERT INTO t VALUES (?)", [(5,), (6,), (7,)])
    deleted = lite.execute(text[6]).rowcount
    check(deleted == 1, "SQLite: %s touched %d of 3" % (text[6], deleted))


def sqlite_names_and_patterns():
    def fresh():
        db = sqlite3.connect(":memory:")
        db.execute('CREATE TABLE t ("Full Name" TEXT)')
        db.executemany("INSERT INTO t VALUES (?)", [("Smith",), ("SMITHERS",), ("smithy",)])
        return db

    # A misspelt column, plain or given in double quotes, is an error.
    for column in ("Full Nmae", '""Full Nmae""'):
        for kind, script in (
                ("DELETE", 'Engine = 6\nStatementType = 3\nAddTable "t"\n'
                           'AddSimpleWhereClause "%s", "Bob", , 6\nPrint SQL\n' % column),
                ("UPDATE", 'Engine = 6\nStatementType = 2\nAddTable "t"\nAddField "Full Name"\n'
                           'AddValue "x"\nAddSimpleWhereClause "%s", "Bob", , 6\nPrint SQL\n' % column),
                ("SELECT", 'Engine = 6\nAddTable "t"\nAddSimpleWhereClause "%s", "Bob", , 6\n'
                           'Print SQL\n' % column)):
            db = fresh()
            text = statement(script)
            try:
                db.execute(text).fetchall()
                check(False, "SQLite: %s ran" % text)
            except sqlite3.OperationalError as e:
                rows = db.execute('SELECT COUNT(*) FROM t WHERE "Full Name" <> \'x\'').fetchone()[0]
                check("no such column" in str(e) and rows == 3,
                      "SQLite %s: %s: %s, %d of 3 rows untouched" % (kind, text, e, rows))
    # STARTWITH with EscapeWildcards compares letter case as = does.
    db = fresh()
    text = statement('Engine = 6\nEscapeWildcards = True\nStatementType = 3\nAddTable "t"\n'
                     'AddSimpleWhereClause "Full Name", $v, , 7\nPrint SQL\n', [("v", "Smith")])
    deleted = db.execute(text).rowcount
    check(deleted == 1, "SQLite: %s touched %d of 3" % (text, deleted))


def lookalike_names():
    # A name is sent through the same best-fit conversion as a text: a
    # lookalike of the name's own quote would end it early, and one of an
    # apostrophe in a bare name would open a text (N'... on MariaDB). No
    # such statement may touch a row: the host refuses it, or the engine
    # finds no such column.
    cases = ((5, "s\uff40 IS NOT NULL OR \uff40s", '"zzz"', None),
             (5, "n\uff07", "5", ") OR (1=1) -- "),
             (4, "s\uff02 IS NOT NULL OR \uff02s", '"zzz"', None))
    for engine, name, first, value in cases:
        script = ('Engine = %d\nStatementType = 3\nAddTable "t"\nAddSimpleWhereClause $n, %s\n'
                  '%sPrint SQL\n' % (engine, first,
                                     'AddSimpleWhereClause "s", $v\n' if value else ""))
        status, lines, err = host(script, [("n", name)] + ([("v", value)] if value else []))
        label = "%s %r" % ("MariaDB latin1" if engine == 5 else "PostgreSQL WIN1252", name)
        if status != 0:
            check("Error 25070" in err, "%s: refused: %s" % (label, err.strip()))
            continue
        sql = lines[0].translate(BEST_FIT_1252)
        if engine == 5:
            conn = my_fill("a")
            conn.set_character_set("latin1")
        else:
            conn = pg_fill("a")
            conn.set_client_encoding("WIN1252")
        c = conn.cursor()
        try:
            c.execute(sql.encode("latin1") if engine == 5 else sql)
            touched = c.rowcount
        except Exception:  # the engine refuses the statement: nothing touched
            touched = 0
        conn.rollback()
        conn.close()
        check(touched == 0, "%s: %s as sent touched %d of 3" % (label, sql, touched))


def main():
    for section in (strict_refusals, sqlite_names_and_patterns, bracketed_names, lookalike_names,
                    pg_native_placeholders_and_names, pg_encodings, my_encodings,
                    my_engine_and_words):
        try:
            section()
        except Exception as e:  # a statement the engine refuses fails its section
            check(False, "%s: %s" % (section.__name__, str(e).strip()))
    print("%d failed" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
