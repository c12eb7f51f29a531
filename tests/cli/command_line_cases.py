#!/usr/bin/env python3
"""Runs the orbelin host as a process on a table of command-line cases and
checks standard output, standard error and the exit status of each apart.

Each case writes its script to a file "case.orb" in a fresh directory (or
passes it on standard input) and runs the host there. In the arguments and
expected texts, {script} stands for the script file's path and {dir} for the
directory.

Usage: command_line_cases.py HOST MAN_PAGE
"""
import os
import subprocess
import sys
import tempfile

NOT_SUPPORTED = "Error 438: Object doesn't support this property or method"

# A DELETE whose condition has a misspelt member: the failure the host must
# not hide.
TYPO = ('Print "before"\n'
        'StatementType = TYPE_DELETE\n'
        'AddTable "Customers"\n'
        'AddSimpleWhereClaus "ID", 5\n'
        'Print "after"\n')

# Outside data with both quotes, a line feed and text beyond ASCII.
AWKWARD = "O'Brien \"Jr.\"\nZo\u00eb \u65e5\u672c"
AWKWARD_SQL = AWKWARD.replace("'", "''")

INT64_MAX, INT64_MIN = "9223372036854775807", "-9223372036854775808"


class Case:
    def __init__(self, name, args, script=None, stdin=None, out="", err="", status=0,
                 err_contains=None):
        self.name, self.args, self.script, self.stdin = name, args, script, stdin
        self.out, self.err, self.status, self.err_contains = out, err, status, err_contains


CASES = [
    # name / arguments / script / expected stdout, stderr, status
    Case("clean script", ["{script}"], 'AddTable "T"\nPrint SQL\n',
         out="SELECT * FROM T\n"),
    Case("failed call in the middle", ["{script}"], TYPO + "Print SQL\n",
         out="before\nafter\nDELETE FROM Customers\n",
         err=f"{{script}}:4: {NOT_SUPPORTED}\n", status=1),
    Case("failed call, standard input", ["-"], stdin=TYPO,
         out="before\nafter\n", err=f"<stdin>:4: {NOT_SUPPORTED}\n", status=1),
    Case("failed Print and property read", ["{script}"],
         'Print TypedArray(3, 1)\nStatementType = TYPE_INSERT\nPrint SQL\nPrint "end"\n',
         out="end\n",
         err="{script}:1: Error 13: Type mismatch\n{script}:3: Error 9: Subscript out of range\n",
         status=1),
    Case("--strict stops at the failure", ["--strict", "{script}"], TYPO,
         out="before\n", err=f"{{script}}:4: {NOT_SUPPORTED}\n", status=1),
    Case("--transcript", ["--transcript", "{script}"], TYPO,
         out=f"before\n{NOT_SUPPORTED}\nafter\n"),
    Case("--transcript --strict", ["--transcript", "--strict", "{script}"], TYPO,
         out=f"before\n{NOT_SUPPORTED}\n", status=1),
    Case("syntax error", ["{script}"], 'Print "a"\nAddField "x\nPrint "b"\n',
         out="a\n", err="{script}:2: syntax error: text literal without its closing '\"'\n",
         status=2),
    Case("syntax error after a failed call", ["{script}"], 'AddValue Null\nAddField (\n',
         err="{script}:1: Error 94: Invalid use of Null\n", status=2,
         err_contains="{script}:2: syntax error:"),
    Case("values nested to the limit and one beyond", ["{script}"],
         "$x = " + "Array(" * 64 + "1" + ")" * 64 + '\nPrint "ok"\n$y = ' + "Array(" * 65
         + "1" + ")" * 65 + "\n", out="ok\n", status=2,
         err_contains="{script}:3: syntax error: Array: cannot make this value "
                      "(Error 28: Out of stack space)"),
    Case("missing file", ["{dir}/missing.orb"],
         err="orbelin: cannot read {dir}/missing.orb: No such file or directory\n", status=2),
    Case("a directory", ["{dir}"], err="orbelin: cannot read {dir}: Is a directory\n", status=2),
    Case("--arg passed to a condition and printed back", ["--arg", "Who", AWKWARD, "{script}"],
         'AddTable "People"\nAddSimpleWhereClause "Name", $who\nPrint SQL\nPrint $WHO\n',
         out=f"SELECT * FROM People WHERE (Name = '{AWKWARD_SQL}')\n{AWKWARD}\n"),
    Case("--arg is passed by reference", ["--arg", "op", "1", "--arg", "v", "", "{script}"],
         'AddTable "T"\nAddSimpleWhereClause "N", 5, , $op\nPrint $op\nPrint SQL\nPrint $v\n',
         out="0\nSELECT * FROM T WHERE (N = 5)\n\n"),
    Case("--arg repeated: the last one counts", ["--arg", "x", "1", "--arg", "X", "2", "-"],
         stdin="Print $x\n", out="2\n"),
    Case("--arg value not UTF-8", [b"--arg", b"x", b"caf\xe9", "{script}"], 'Print "x"\n',
         status=2, err_contains="not valid UTF-8"),
    Case("--arg name not a variable name", ["--arg", "$x", "1", "{script}"], 'Print "x"\n',
         status=2, err_contains="not a variable name"),
    Case("--arg without its value", ["{script}", "--arg", "x"], 'Print "x"\n',
         status=2, err_contains="--arg needs a NAME and a VALUE"),
    Case("-- ends the options", ["--", "-x.orb"], out="dash\n"),
    Case("a dash name without --", ["-x.orb"], status=2, err_contains="unknown option '-x.orb'"),
    # The class: --class chooses it, New "ProgID" switches it, and an unknown
    # ProgID is a failed call that keeps the instance.
    Case("--class in any letter case", ["--class", "orbelinex.CLSORBELINEX", "{script}"],
         'Strict = True\nPrint Strict\nNew\nPrint Strict\n', out="True\nFalse\n"),
    Case("New with an unknown ProgID", ["{script}"],
         'AddTable "T"\nNew "Orbelin.NoSuchClass"\nPrint SQL\nNew "OrbelinEx.clsOrbelinEx"\n'
         'Print TableCount\nPrint ParameterizedSQL\n',
         out="SELECT * FROM T\n0\n\n",
         err="{script}:2: Error 429: Cannot create object\n", status=1),
    Case("New with a class GUID is no ProgID", ["--transcript", "{script}"],
         'New "{100305E5-0075-4122-AE6B-A5B03D600C63}"\nPrint Strict\n',
         out="Error 429: Cannot create object\n"
             f"{NOT_SUPPORTED}\n"),
    Case("--class with an unknown ProgID", ["--class", "Orbelin.clsNothing", "{script}"],
         'Print "x"\n', status=2, err_contains="no class has the ProgID 'Orbelin.clsNothing'"),
    Case("--class without its PROGID", ["{script}", "--class"], 'Print "x"\n',
         status=2, err_contains="--class needs a PROGID"),
    # --format json: one object a line, errors in their place, exit status as
    # in the default mode.
    Case("--format json", ["--format", "json", "{script}"],
         'AddTable "T"\nPrint SQL\nAddField Null\nPrint CIntPtr(-9223372036854775808)\n'
         'Print "a" & vbLf & ChrW(55296)\nPrint Array(CDec("1.50"), CCur("12.5"), CDate("2026-12-22 10:30:00"))\n',
         out='{"line":2,"print":{"type":"text","value":"SELECT * FROM T"}}\n'
             '{"line":3,"error":{"number":13,"description":"Type mismatch"}}\n'
             '{"line":4,"print":{"type":"intptr","value":"-9223372036854775808"}}\n'
             '{"line":5,"print":{"type":"text","value":"a\\n\\ud800"}}\n'
             '{"line":6,"print":{"type":"array","lower":0,"value":[{"type":"decimal","value":"1.50"},'
             '{"type":"currency","value":"12.5"},{"type":"date","value":"2026-12-22T10:30:00"}]}}\n',
         status=1),
    Case("--format json, a syntax error", ["--format", "json", "{script}"],
         'Print 1\nPrint (\n', out='{"line":1,"print":{"type":"int32","value":1}}\n'
         '{"line":2,"syntax_error":"expected a value, found \'(\'"}\n',
         status=2, err="{script}:2: syntax error: expected a value, found '('\n"),
    Case("--format json --strict", ["--strict", "--format", "json", "{script}"],
         'Print $x\nPrint 1\n',
         out='{"line":1,"error":{"number":500,"description":"Variable is undefined"}}\n', status=1),
    Case("--format json with --transcript", ["--transcript", "--format", "json", "{script}"],
         'Print 1\n', status=2, err_contains="--transcript and --format json"),
    Case("--format of another kind", ["--format", "xml", "{script}"], 'Print 1\n', status=2,
         err_contains="unknown format 'xml'"),
    # Undefined variables and --arg names no statement reads.
    Case("an undefined variable, --strict", ["--strict", "--arg", "name", "x", "{script}"],
         'StatementType = TYPE_DELETE\nAddTable "notes"\n'
         'AddSimpleWhereClause "note", $nmae, , CLAUSE_ENDWITH\nPrint SQL\n',
         err="{script}:3: Error 500: Variable is undefined\n"
             "orbelin: warning: --arg name was never used\n", status=1),
    Case("an --arg never read", ["--arg", "nmae", "x", "--arg", "used", "y", "{script}"],
         'Print $used\n', out="y\n", err="orbelin: warning: --arg nmae was never used\n"),
    Case("an --arg never read, --strict", ["--strict", "--arg", "nmae", "x", "{script}"],
         'Print 1\n', out="1\n", err="orbelin: warning: --arg nmae was never used\n", status=1),
    Case("an --arg read by a failed statement counts as read", ["--arg", "v", "x", "{script}"],
         'AddTable $v, 2\n', err="{script}:1: Error 450: Wrong number of arguments or invalid "
         "property assignment\n", status=1),
    Case("Print of a text with line breaks writes it as it is", ["{script}"],
         'Print "one" & vbLf & "two" & vbCrLf & vbTab & "three"\n',
         out="one\ntwo\r\n\tthree\n"),
    # A text with a line break prints in an array joined with the constants.
    Case("a parameter holding a line feed", ["--class", "OrbelinEx.clsOrbelinEx",
                                             "--arg", "t", "a\r\nb\n", "{script}"],
         'AddTable "T"\nAddSimpleWhereClause "N", $t\nPrint Parameters\nPrint ParameterizedSQL\n',
         out='Array("a" & vbCrLf & "b" & vbLf)\nSELECT * FROM T WHERE (N = ?)\n'),
    Case("CIntPtr over the 64-bit range", ["{script}"],
         f"Print CIntPtr({INT64_MAX})\nPrint CIntPtr({INT64_MIN})\n"
         f"$n = CIntPtr({INT64_MIN})\nPrint $n\nPrint CIntPtr(CLng(-5))\n",
         out=f"{INT64_MAX}\n{INT64_MIN}\n{INT64_MIN}\n-5\n"),
    Case("CIntPtr one beyond the top", ["{script}"], "Print CIntPtr(9223372036854775808)\n",
         err="{script}:1: syntax error: integer 9223372036854775808 is outside the 64-bit range\n",
         status=2),
    Case("CIntPtr one beyond the bottom", ["{script}"], "Print CIntPtr(-9223372036854775809)\n",
         err="{script}:1: syntax error: integer -9223372036854775809 is outside the 64-bit range\n",
         status=2),
    Case("a wide literal outside CIntPtr", ["{script}"], "Print CLng(4294967296)\n",
         err="{script}:1: syntax error: integer 4294967296 is outside the 32-bit range\n",
         status=2),
]


def substitute(text, script, directory):
    if isinstance(text, bytes):
        return text
    return text.replace("{script}", script).replace("{dir}", directory)


def run_case(host, case):
    with tempfile.TemporaryDirectory() as d:
        script = os.path.join(d, "case.orb")
        with open(script, "w", encoding="utf-8") as f:
            f.write(case.script or "")
        with open(os.path.join(d, "-x.orb"), "w", encoding="utf-8") as f:
            f.write('Print "dash"\n')
        args = [substitute(a, script, d) for a in case.args]
        stdin = (case.stdin or "").encode("utf-8")
        p = subprocess.run([host] + args, input=stdin, capture_output=True, cwd=d, timeout=60)
        out = p.stdout.decode("utf-8", "replace")
        err = p.stderr.decode("utf-8", "replace")
        failures = []
        if out != substitute(case.out, script, d):
            failures.append(f"stdout -->|{out}|<--, expected -->|{substitute(case.out, script, d)}|<--")
        if case.err_contains is not None:
            want = substitute(case.err_contains, script, d)
            if want not in err or not err.startswith(substitute(case.err, script, d)):
                failures.append(f"stderr -->|{err}|<-- does not hold -->|{want}|<--")
        elif err != substitute(case.err, script, d):
            failures.append(f"stderr -->|{err}|<--, expected -->|{substitute(case.err, script, d)}|<--")
        if p.returncode != case.status:
            failures.append(f"exit status {p.returncode}, expected {case.status}")
        return failures


def check_documentation(host, man_page):
    """--help mentions --list, and the manual page describes every option
    that --help lists."""
    failures = []
    help_text = subprocess.run([host, "--help"], capture_output=True, text=True).stdout
    options = sorted({w.rstrip(",") for line in help_text.splitlines()
                      for w in line.split()[:1] if w.startswith("--")})
    if "--list" not in options:
        failures.append(f"--help lists no --list; options seen: {options}")
    wide = [line for line in help_text.splitlines() if len(line) > 80]
    if wide:
        failures.append(f"--help has lines wider than 80 columns: {wide}")
    with open(man_page, encoding="utf-8") as f:
        page = f.read().replace("\\-", "-")
    for option in options:
        if option not in page:
            failures.append(f"the manual page does not describe {option}")
    return failures


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    host, man_page = os.path.abspath(argv[1]), argv[2]
    failed = 0
    for case in CASES:
        failures = run_case(host, case)
        if failures:
            failed += 1
            print(f"{case.name}: FAILED\n  " + "\n  ".join(failures))
    doc_failures = check_documentation(host, man_page)
    if doc_failures:
        failed += 1
        print("documentation: FAILED\n  " + "\n  ".join(doc_failures))
    print(f"{len(CASES)} command-line cases and the documentation: {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
