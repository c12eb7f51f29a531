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
"""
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
    results = [check_golden(host, p) for p in argv[2:]]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
