#!/usr/bin/env python3
"""Runs a golden call script through the native host and, translated to
VBScript, through Orbelin.dll under wine; both must print the same lines and
end with the same status.

The translation is mechanical, line by line:
    Member a, , b        b.Member a, , b          (then the error check)
    Member = a           b.Member = a
    Print item           the item's display form, as the host prints it
    $name = a            Assign v_name, a
    New                  a fresh instance of the class --class names (in the
                         script's '! args), clsOrbelin by default
    New "ProgID"         a fresh instance of that class
Texts beyond ASCII, and values the script language writes as constructors (CInt(2.5), CCur("1.5"),
CDate(...), ArrayFrom(1, ...), Collection(...), Missing, ...) are made by the
test-only helper server from exact texts, so that no rounding or locale of the
script engine comes between; integer literals become CLng(n), enumeration
members their numbers (read from the generated IDL).

Print of an array writes it as the host does, Array(...) with each element's
literal, through the helper server's own writer (Literal).

Usage: differential.py --host HOST --prefix WINEPREFIX --wine LOADER --out DIR --idl IDL... SCRIPT
"""
import argparse
import datetime
import decimal
import os
import re
import subprocess
import sys

CONSTRUCTORS = {
    "cint", "clng", "cbyte", "cintptr", "csng", "cdbl", "ccur", "cdec", "cdate", "cbool",
    "cerr", "record", "dataobject", "object", "array", "arrayfrom", "typedarray",
    "unsizedarray", "matrix", "collection",
}
PROPERTIES = {"sql", "tablecount", "statementtype", "sqltype", "jointype", "autobracket",
              "autolike", "autoquote", "complexfromclause"}


class Unsupported(Exception):
    pass


class UndefinedVariable(Exception):
    pass


TEXT_CONSTANTS = {"vbcr": "\r", "vblf": "\n", "vbcrlf": "\r\n", "vbtab": "\t",
                  "vbnullchar": "\0"}


def joined_text(expr):
    """The text of a text expression made only of literals, the text constants
    and ChrW(n), joined with '&'; None for any other expression."""
    parts = split_top(expr, "&")
    text = []
    for p in parts:
        low = p.lower()
        m = re.fullmatch(r"chrw\s*\(\s*(\d+)\s*\)", low)
        if p.startswith('"') and p.endswith('"') and len(p) >= 2:
            text.append(p[1:-1].replace('""', '"'))
        elif low in TEXT_CONSTANTS:
            text.append(TEXT_CONSTANTS[low])
        elif m:
            text.append(chr(int(m.group(1))))
        else:
            return None
    if len(parts) == 1 and not (parts[0].lower() in TEXT_CONSTANTS or
                                parts[0].lower().startswith("chrw")):
        return None  # a lone literal keeps its own translation
    return "".join(text)


def strip_comment(line):
    """The line without a ' comment outside text literals."""
    in_text = False
    for i, c in enumerate(line):
        if c == '"':
            in_text = not in_text
        elif c == "'" and not in_text:
            return line[:i]
    return line


def split_top(text, sep=","):
    """Splits at separators outside text literals and parentheses."""
    parts, depth, in_text, start = [], 0, False, 0
    for i, c in enumerate(text):
        if c == '"':
            in_text = not in_text
        elif in_text:
            continue
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        elif c == sep and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return [p.strip() for p in parts]


def vb_text(literal):
    """A text literal of the call-script language in VBScript, which reads its
    files as ANSI and has no ChrW under wine: a text beyond ASCII is made by
    the helper from its UTF-16 code units."""
    inner = literal[1:-1].replace('""', '"')
    if all(32 <= ord(c) < 127 for c in inner):
        return literal
    units = inner.encode("utf-16-le", "surrogatepass")
    codes = " ".join(f"{units[i] | units[i + 1] << 8:04X}" for i in range(0, len(units), 2))
    return f'h.Utf16("{codes}")'


def rounded(text):
    return int(decimal.Decimal(text).to_integral_value(rounding=decimal.ROUND_HALF_EVEN))


class Translator:
    def __init__(self, enums, prog_id, assigned=()):
        self.enums = enums
        self.prog_id = prog_id
        # The variables set so far, in the order the script runs: a script
        # has no branches, so this is known line by line.
        self.assigned = set(assigned)

    def value(self, expr):
        """A VBScript expression for one argument of the call-script language."""
        e = expr.strip()
        low = e.lower()
        joined = joined_text(e)
        if joined is not None:
            return vb_text('"' + joined.replace('"', '""') + '"')
        if e.startswith("$") and e[1:].lower() not in self.assigned:
            raise UndefinedVariable()
        if e.startswith('"'):
            return vb_text(e)  # the same syntax, "" included
        if e.startswith("$"):
            return "v_" + e[1:].lower()
        if re.fullmatch(r"-?\d+", e):
            return f"CLng({e})"
        if re.fullmatch(r"-?(\d+\.\d*|\.\d+|\d+)([eE][-+]?\d+)?", e):
            return f'h.Double("{e}")'
        if low in ("true", "false", "null", "empty", "nothing"):
            return low.capitalize()
        if low == "missing":
            return "h.Missing()"
        if low in self.enums:
            return f"CLng({self.enums[low]})"
        m = re.fullmatch(r"([A-Za-z_]\w*)\s*\((.*)\)", e, re.S)
        if m and m.group(1).lower() in CONSTRUCTORS:
            return self.constructor(m.group(1).lower(), m.group(2))
        raise Unsupported(f"value {expr!r}")

    def constructor(self, name, inner):
        args = [a for a in split_top(inner)] if inner.strip() else []
        vals = lambda xs: ", ".join(self.value(a) for a in xs)
        lit = lambda a: a.strip().strip('"')
        if name == "cint":
            return f'h.Int16("{rounded(lit(args[0]))}")'
        if name == "clng":
            return f"CLng({rounded(lit(args[0]))})"
        if name == "cbyte":
            return f'h.Byte("{rounded(lit(args[0]))}")'
        if name == "cintptr":
            return f'h.IntPtr("{rounded(lit(args[0]))}")'
        if name == "csng":
            return f'h.Single("{lit(args[0])}")'
        if name == "cdbl":
            return f'h.Double("{lit(args[0])}")'
        if name == "ccur":
            units = (decimal.Decimal(lit(args[0])) * 10000).to_integral_value(
                rounding=decimal.ROUND_HALF_EVEN)
            return f'h.CurrencyUnits("{int(units)}")'
        if name == "cdec":
            return f'h.Decimal("{lit(args[0])}")'
        if name == "cdate":
            return f'h.Date("{self.date_days(lit(args[0]))!r}")'
        if name == "cbool":
            a = args[0].strip().lower()
            if a in ("true", "false"):
                return a.capitalize()
            return "True" if decimal.Decimal(a) != 0 else "False"
        if name == "cerr":
            return f'h.ErrorCode("{int(lit(args[0]))}")'
        if name == "record":
            return "h.Record()"
        if name == "dataobject":
            return "h.Unknown()"
        if name == "object":
            return "h.NewObject()"
        if name == "array":
            return f"Array({vals(args)})"
        if name == "arrayfrom":
            return f"h.ArrayFrom({vals(args)})"
        if name == "typedarray":
            return f"h.TypedArray({vals(args)})"
        if name == "unsizedarray":
            return "h.Unsized()"
        if name == "matrix":
            return f"h.Matrix({vals(args)})"
        if name == "collection":
            return f"h.NewCollection({vals(args)})"
        raise Unsupported(name)

    @staticmethod
    def date_days(text):
        """Days since 1899-12-30, the fraction counting the time of day forwards."""
        m = re.fullmatch(r"(\d{4})-(\d\d)-(\d\d)(?: (\d\d):(\d\d):(\d\d))?", text)
        if not m:
            raise Unsupported(f"date {text!r}")
        y, mo, d = int(m.group(1)), int(m.group(2)), int(m.group(3))
        h, mi, s = (int(m.group(i) or 0) for i in (4, 5, 6))
        days = (datetime.date(y, mo, d) - datetime.date(1899, 12, 30)).days
        time = (h * 3600 + mi * 60 + s) / 86400
        return float(days - time if days < 0 and time else days + time)

    def arguments(self, text):
        if not text.strip():
            return ""
        parts = split_top(text)
        out = [self.value(p) if p else "" for p in parts]
        # A trailing empty argument cannot be written in VBScript: pass the
        # omitted-argument code explicitly, as an engine would.
        if out and out[-1] == "":
            out[-1] = "h.Missing()"
        return ", ".join(out)

    def statement(self, line):
        # Reading a variable no statement set is the host's own error 500: the
        # statement calls nothing. Wine's VBScript has no such error (under
        # Option Explicit it raises 438), so the translation raises the
        # host's error itself and leaves the server out of that line.
        try:
            return self.translated(line)
        except UndefinedVariable:
            return ['Err.Raise 500, "host", "Variable is undefined"', "Check"]

    def translated(self, line):
        low = line.lower()
        if low == "new":
            return ["Set b = Nothing", f"Set b = CreateObject(\"{self.prog_id}\")", "Check"]
        m = re.fullmatch(r"new\s+(.+)", line, re.I | re.S)
        if m:
            return ["Set b = Nothing", f"Set b = CreateObject({self.value(m.group(1))})", "Check"]
        m = re.fullmatch(r"print\s+(.*)", line, re.I | re.S)
        if m:
            item = m.group(1).strip()
            if re.fullmatch(r"[A-Za-z_]\w*", item) and item.lower() not in self.enums and \
                    item.lower() not in TEXT_CONSTANTS and \
                    item.lower() not in ("true", "false", "null", "empty", "nothing", "missing"):
                return [f"Assign tmp, b.{item}", "PrintChecked tmp"]
            return [f"Assign tmp, {self.value(item)}", "PrintChecked tmp"]
        m = re.fullmatch(r"\$(\w+)\s*=\s*(.*)", line, re.S)
        if m:
            code = [f"Assign v_{m.group(1).lower()}, {self.value(m.group(2))}", "Check"]
            self.assigned.add(m.group(1).lower())
            return code
        m = re.fullmatch(r"([A-Za-z_]\w*)\s*=\s*(.*)", line, re.S)
        if m:
            return [f"b.{m.group(1)} = {self.value(m.group(2))}", "Check"]
        m = re.fullmatch(r"([A-Za-z_]\w*)(?:\s+(.*))?", line, re.S)
        if m:
            args = self.arguments(m.group(2) or "")
            return [f"b.{m.group(1)} {args}".rstrip(), "Check"]
        raise Unsupported(f"statement {line!r}")


PRELUDE = r'''On Error Resume Next
Dim b, h, fmt, tmp, failed
failed = False
Set h = CreateObject("OrbelinTest.Helper")
Set fmt = CreateObject("Orbelin.clsOrbelin")
Set b = CreateObject(PROG_ID)
If Err.Number <> 0 Then WScript.Echo "cannot create the objects: " & Err.Description : WScript.Quit 3

Sub Assign(target, value)
  If IsObject(value) Then
    Set target = value
  Else
    target = value
  End If
End Sub

Sub Stopped(status)
  WScript.Echo "SENTINEL differential"
  WScript.Quit status
End Sub

' The error line of a failed call, as the host prints it.
Sub Check()
  If Err.Number <> 0 Then
    WScript.Echo "Error " & Err.Number & ": " & h.Escape(Err.Description)
    Err.Clear
    failed = True
  End If
  If failed And STOP_AT_FAILURE Then Stopped 1
End Sub

' The host's display form: text as it is, Null, nothing for Empty, the text
' form of a number, date or Boolean (the builder's own, read back through a
' text property), an array as its literal (the helper's), and error 13 for
' what has none.
Sub PrintChecked(x)
  Dim t, kind
  If Err.Number <> 0 Then
    Check
    Exit Sub
  End If
  On Error Resume Next
  If IsArray(x) Then
    t = h.Literal(x)
    If Err.Number = 0 Then WScript.Echo h.Escape(t)
  ElseIf IsObject(x) Then
    Err.Raise 13, "Display", "Type mismatch"
  ElseIf IsNull(x) Then
    WScript.Echo "Null"
  ElseIf IsEmpty(x) Then
    WScript.Echo ""
  Else
    kind = VarType(x)
    If kind = 8 Then
      WScript.Echo h.Escape(x)
    ElseIf kind = 10 Or kind = 13 Or kind = 36 Then
      Err.Raise 13, "Display", "Type mismatch"
    Else
      fmt.ComplexFromClause = x
      t = fmt.ComplexFromClause
      If Err.Number = 0 Then WScript.Echo h.Escape(t)
    End If
  End If
  Check
End Sub

'''


def translate(path, enums):
    strict = False
    body = []
    options = host_options(path)
    prog_id = "Orbelin.clsOrbelin"
    if "--class" in options:
        prog_id = options[options.index("--class") + 1]
    given = [options[i + 1].lower() for i, o in enumerate(options[:-1]) if o == "--arg"]
    tr = Translator(enums, prog_id, given)
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f.read().split("\n"), 1):
            line = raw.rstrip("\r")
            stripped = line.strip()
            if stripped.startswith("'!") and "--strict" in stripped:
                strict = True
            code = strip_comment(line).strip()
            if not code or code.startswith("#"):
                continue
            body.append(f"' {number}: " + code.encode("ascii", "replace").decode())
            body.extend(tr.statement(code))
    # Not named STRICT: wine's VBScript then misreads b.Strict = ... as the constant.
    return (f"Const STOP_AT_FAILURE = {'True' if strict else 'False'}\n" +
            f"Const PROG_ID = \"{prog_id}\"\n" + PRELUDE + "\n".join(body) +
            "\nStopped 0\n"), strict


def escape(line):
    """The host's line as the server side prints it: UTF-16 code units beyond
    ASCII as \\uXXXX, backslashes doubled."""
    out = []
    units = line.encode("utf-16-le")
    for i in range(0, len(units), 2):
        u = units[i] | units[i + 1] << 8
        out.append("\\\\" if u == 0x5C else chr(u) if u < 0x80 else f"\\u{u:04X}")
    return "".join(out)


def enums_from_idl(paths):
    enums = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for m in re.finditer(r"^\s*([A-Z_]+) = (-?\d+),?(?:\s*//.*)?$", f.read(), re.M):
                enums[m.group(1).lower()] = int(m.group(2))
    return enums


def host_options(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("'!") and line[2:].strip().startswith("args:"):
                return line[2:].strip()[5:].split()
    return []


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", required=True)
    ap.add_argument("--prefix", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--idl", required=True, action="append",
                    help="an IDL whose enumerations the scripts name (repeatable)")
    ap.add_argument("--wine", default="wine",
                    help="the wine loader of the server's bitness (wine64 or wine)")
    ap.add_argument("script")
    a = ap.parse_args()

    try:
        vbs, _ = translate(a.script, enums_from_idl(a.idl))
    except Unsupported as e:
        print(f"{a.script}: cannot translate: {e}")
        return 1
    os.makedirs(a.out, exist_ok=True)
    name = os.path.splitext(os.path.basename(a.script))[0] + ".vbs"
    with open(os.path.join(a.out, name), "w", encoding="ascii") as f:
        f.write(vbs.replace("\n", "\r\n"))

    host = subprocess.run([a.host, "--transcript"] + host_options(a.script) + [a.script],
                          capture_output=True, timeout=60)
    env = dict(os.environ, WINEPREFIX=a.prefix, WINEDEBUG="-all", LC_ALL="C.UTF-8")
    com = subprocess.run([a.wine, "cscript", "//nologo", name], cwd=a.out, env=env,
                         capture_output=True, timeout=120)
    want = [escape(l) for l in host.stdout.decode("utf-8", "replace").split("\n")]
    got = com.stdout.decode("utf-8", "replace").replace("\r", "").split("\n")
    for lines in (want, got):
        if lines and lines[-1] == "":
            lines.pop()
    if not got or got[-1] != "SENTINEL differential":
        print(f"{name}: the script did not run to its end; output:")
        print("\n".join(got[-20:]))
        return 1
    got.pop()
    failures = []
    for i in range(max(len(want), len(got))):
        w = want[i] if i < len(want) else None
        g = got[i] if i < len(got) else None
        if w != g:
            failures.append(f"  line {i + 1}: host -->|{w}|<--\n          server -->|{g}|<--")
    if host.returncode != com.returncode:
        failures.append(f"  status: host {host.returncode}, server {com.returncode}")
    if failures:
        print(f"{a.script}: the server differs from the host")
        print("\n".join(failures[:30]))
        return 1
    print(f"{a.script}: {len(want)} lines alike, status {host.returncode}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
