#!/usr/bin/env python3
"""Runs golden call scripts through the orbelin host and compares its output.

A golden script is an ordinary call script whose expected output stands in
comments beside the cases:

    AddTable "Customers"
    Print SQL
    '-> SELECT * FROM Customers

Each "'->" line gives the next expected line of standard output, exactly as
it follows "'-> " (a bare "'->" expects an empty line). The host sees these
lines as comments, so the script runs unchanged. The host runs with
--transcript, so a failed call's "Error N: description" line stands in the
output in its place. Two optional directives:

    '! args: --strict      command-line options for the host
    '! status: 1           expected exit status (default 0)

Usage:
    run_golden.py HOST SCRIPT...              golden scripts
    run_golden.py HOST --malformed FILE       each line of FILE must fail to parse
    run_golden.py HOST --command-line VERSION --help, --version, files, stdin
    run_golden.py HOST --same-output PROGID SCRIPT...
                                              each script gives byte for byte the
                                              same output, errors and status with
                                              --class PROGID as without it
    run_golden.py HOST --json SCRIPT...       each script's --format json output
                                              is JSON Lines which, decoded,
                                              gives the --transcript output
                                              value by value, and the same status
"""
import json
import os
import subprocess
import sys
import tempfile

EXPECT = "'->"
DIRECTIVE = "'!"


def run(host, args, stdin=b""):
    p = subprocess.run([host] + args, input=stdin, capture_output=True, timeout=60)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def expectations(path):
    expected, options, status = [], [], 0
    with open(path, encoding="utf-8") as f:
        for raw in f.read().split("\n"):
            line = raw.rstrip("\r").lstrip(" \t")
            if line.startswith(EXPECT):
                rest = line[len(EXPECT):]
                expected.append(rest[1:] if rest.startswith(" ") else rest)
            elif line.startswith(DIRECTIVE):
                key, _, value = line[len(DIRECTIVE):].strip().partition(":")
                if key.strip() == "args":
                    options = value.split()
                elif key.strip() == "status":
                    status = int(value)
    return expected, options, status


def check_golden(host, path):
    expected, options, status = expectations(path)
    code, out, err = run(host, ["--transcript"] + options + [path])
    actual = out.split("\n")
    if actual and actual[-1] == "":
        actual.pop()
    failures = []
    for i in range(max(len(expected), len(actual))):
        want = expected[i] if i < len(expected) else None
        got = actual[i] if i < len(actual) else None
        if want != got:
            failures.append(f"  output line {i + 1}:\n    expected -->|{want}|<--\n"
                            f"    actual   -->|{got}|<--")
    if code != status:
        failures.append(f"  exit status {code}, expected {status}; stderr: {err.strip()}")
    if failures:
        print(f"{path}: FAILED")
        print("\n".join(failures[:20]))
        if len(failures) > 20:
            print(f"  ... and {len(failures) - 20} more")
        return False
    print(f"{path}: {len(expected)} lines as expected")
    return True


def check_malformed(host, path):
    """Every line of the file, put between two good lines, stops the run."""
    ok = True
    with open(path, encoding="utf-8") as f:
        cases = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    for case in cases:
        script = f'Print "before"\n{case}\nPrint "after"\n'.encode("utf-8")
        code, out, err = run(host, ["-"], script)
        if code != 2 or out != "before\n" or ":2:" not in err:
            ok = False
            print(f"malformed line -->|{case}|<-- : status {code}, stdout {out!r}, stderr {err!r}")
    print(f"{path}: {len(cases)} malformed lines checked")
    return ok


def check_command_line(host, version):
    ok = True

    def expect(what, cond, detail):
        nonlocal ok
        if not cond:
            ok = False
            print(f"{what}: {detail}")

    code, out, _ = run(host, ["--version"])
    expect("--version", code == 0 and out == f"orbelin {version}\n", f"{code} {out!r}")
    code, out, _ = run(host, ["--help"])
    expect("--help", code == 0 and "Usage: orbelin" in out and "--strict" in out, f"{code}")
    code, out, err = run(host, ["--no-such-option"])
    expect("unknown option", code == 2 and out == "" and err, f"{code} {out!r}")
    code, out, err = run(host, ["/nonexistent/x.orb"])
    expect("missing file", code == 2 and out == "" and "cannot read" in err, f"{code} {err!r}")
    with tempfile.TemporaryDirectory() as d:
        code, out, err = run(host, [d])
        expect("a directory", code == 2 and out == "" and "cannot read" in err, f"{code} {err!r}")
    code, out, err = run(host, ["a.orb", "b.orb"])
    expect("two scripts", code == 2 and out == "", f"{code} {out!r}")

    script = b'AddTable "T"\r\nPrint SQL\r\n'
    for args in (["-"], []):
        code, out, _ = run(host, args, script)
        expect(f"stdin {args}", code == 0 and out == "SELECT * FROM T\n", f"{code} {out!r}")
    code, out, _ = run(host, ["-"], b'\xef\xbb\xbfPrint "x"\nPrint "y"')
    expect("byte-order mark, no final line break", code == 0 and out == "x\ny\n", f"{code} {out!r}")

    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "caf\u00e9.orb")
        with open(path, "wb") as f:
            f.write("AddField \"Caf\u00e9 \u00e0 l'\u00e9t\u00e9\"\nAddTable \"\u65e5\u672c\"\nPrint SQL\n"
                    .encode("utf-8"))
        code, out, _ = run(host, [path])
        expect("UTF-8 round trip", code == 0 and
               out == "SELECT [Caf\u00e9 \u00e0 l'\u00e9t\u00e9] FROM \u65e5\u672c\n", f"{code} {out!r}")
    print("command line checked")
    return ok


def check_same_output(host, prog_id, paths):
    """Runs each script as the golden run does (--transcript and its
    directives) and in the default mode (errors on standard error with
    FILE:LINE), once with the default class and once with --class prog_id."""
    ok = True
    for path in paths:
        _, options, _ = expectations(path)
        if "--class" in options or "--list" in options:
            print(f"{path}: chooses its own class or lists one; leave it out of the comparison")
            ok = False
            continue
        for mode in (["--transcript"], []):
            plain = run(host, mode + options + [path])
            other = run(host, ["--class", prog_id] + mode + options + [path])
            if plain != other:
                ok = False
                print(f"{path} {' '.join(mode) or '(default mode)'}: differs with --class {prog_id}")
                for what, a, b in zip(("status", "stdout", "stderr"), plain, other):
                    if a != b:
                        print(f"  {what}:\n    default -->|{a}|<--\n    {prog_id} -->|{b}|<--")
    print(f"{len(paths)} scripts compared with --class {prog_id}")
    return ok


# ---- --format json against the literal mode ---------------------------------
# Numbers are kept as the host wrote them: its JSON numbers are the shortest
# digits, the same as its text form of a double.
def decode(line):
    return json.loads(line, parse_float=lambda t: t, parse_int=lambda t: t)


def unpaired_surrogates_replaced(text):
    """What the host's UTF-8 output shows of a text: a lone surrogate as U+FFFD."""
    return text.encode("utf-16", "surrogatepass").decode("utf-16", "replace")


def units(text):
    data = text.encode("utf-16-le", "surrogatepass")
    return [int.from_bytes(data[i:i + 2], "little") for i in range(0, len(data), 2)]


def text_literal(text):
    """The literal Print writes in an array: quoted runs joined with '&'."""
    pieces, run, u = [], [], units(text)
    names = {13: "vbCr", 10: "vbLf", 9: "vbTab", 0: "vbNullChar"}

    def flush():
        if run:
            s = bytes(b for unit in run for b in unit.to_bytes(2, "little")).decode(
                "utf-16-le", "surrogatepass")
            pieces.append('"' + s.replace('"', '""') + '"')
            run.clear()
    i = 0
    while i < len(u):
        c = u[i]
        pair = 0xD800 <= c <= 0xDBFF and i + 1 < len(u) and 0xDC00 <= u[i + 1] <= 0xDFFF
        if pair:
            run += u[i:i + 2]
            i += 2
            continue
        if c in names or c < 0x20 or c in (0x85, 0x2028, 0x2029) or 0xD800 <= c <= 0xDFFF:
            flush()
            if c == 13 and i + 1 < len(u) and u[i + 1] == 10:
                pieces.append("vbCrLf")
                i += 1
            else:
                pieces.append(names.get(c, f"ChrW({c})"))
        else:
            run.append(c)
        i += 1
    flush()
    return " & ".join(pieces) or '""'


def real_literal(token):
    return token if any(c in token for c in ".e") else token + ".0"


def literal(v):
    t, x = v["type"], v.get("value")
    simple = {"empty": "Empty", "null": "Null", "nothing": "Nothing"}
    if t in simple:
        return simple[t]
    if t == "boolean":
        return "True" if x else "False"
    if t == "int32":
        return x
    wrapped = {"int16": "CInt", "byte": "CByte", "intptr": "CIntPtr", "error": "CErr"}
    if t in wrapped:
        return f"{wrapped[t]}({x})"
    if t in ("single", "double"):
        return f"{'CSng' if t == 'single' else 'CDbl'}({real_literal(x)})"
    if t in ("currency", "decimal", "date"):
        name = {"currency": "CCur", "decimal": "CDec", "date": "CDate"}[t]
        return f'{name}("{x.replace("T", " ") if t == "date" else x}")'
    if t == "text":
        return text_literal(x)
    if t == "array":
        inner = ", ".join(literal(e) for e in x)
        lower = int(v["lower"])
        return f"Array({inner})" if lower == 0 else (
            f"ArrayFrom({lower}{', ' if inner else ''}{inner})")
    raise ValueError(f"unknown type {t}")


def display(v):
    """The line the literal mode prints for the typed value v."""
    t, x = v["type"], v.get("value")
    if t in ("error", "nothing"):
        return "Error 13: Type mismatch"  # no text form at the top level
    if t == "array":
        return literal(v)
    if t == "text":
        return unpaired_surrogates_replaced(x)
    if t == "decimal":
        return x.rstrip("0").rstrip(".") if "." in x else x
    if t == "date":
        return x.replace("T", " ")
    if t == "boolean":
        return "True" if x else "False"
    return {"empty": "", "null": "Null"}.get(t, x)


def check_json(host, path):
    _, options, status = expectations(path)
    literal_run = run(host, ["--transcript"] + options + [path])
    json_run = run(host, ["--format", "json"] + options + [path])
    failures, rebuilt = [], []
    for n, line in enumerate(json_run[1].split("\n")[:-1], 1):
        try:
            obj = decode(line)
        except ValueError as e:
            failures.append(f"  JSON line {n} does not parse ({e}): {line}")
            continue
        if not isinstance(obj, dict) or "line" not in obj:
            failures.append(f"  JSON line {n} is not an object with a line: {line}")
        elif "print" in obj:
            rebuilt.extend(display(obj["print"]).split("\n"))
        elif "error" in obj:
            rebuilt.append(f"Error {obj['error']['number']}: {obj['error']['description']}")
        elif "syntax_error" not in obj:
            failures.append(f"  JSON line {n} is neither a print nor an error: {line}")
    want = literal_run[1].split("\n")[:-1]
    for i in range(max(len(want), len(rebuilt))):
        a = want[i] if i < len(want) else None
        b = rebuilt[i] if i < len(rebuilt) else None
        if a != b:
            failures.append(f"  line {i + 1}: literal -->|{a}|<--, from JSON -->|{b}|<--")
    # --transcript makes failed calls status 0; JSON keeps the default mode's.
    default_status = run(host, options + [path])[0]
    if json_run[0] != default_status:
        failures.append(f"  exit status {json_run[0]}, the default mode's is {default_status}")
    if failures:
        print(f"{path}: --format json FAILED")
        print("\n".join(failures[:20]))
        return False
    print(f"{path}: {len(rebuilt)} JSON lines give the literal output")
    return True


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    host = argv[1]
    if argv[2] == "--malformed":
        return 0 if check_malformed(host, argv[3]) else 1
    if argv[2] == "--command-line":
        return 0 if check_command_line(host, argv[3]) else 1
    if argv[2] == "--same-output":
        return 0 if check_same_output(host, argv[3], argv[4:]) else 1
    if argv[2] == "--json":
        return 0 if all([check_json(host, p) for p in argv[3:]]) else 1
    results = [check_golden(host, p) for p in argv[2:]]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
