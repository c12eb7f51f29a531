"""The reference pages as data: the member table (written by orbelin_doc_data),
the signatures generated from it, and the examples of the page sources.

An example in a page source is a marker line, the example's code block and,
after it, a ```text block with the output it gives:

    <!-- example: orb class=OrbelinEx.clsOrbelinEx -->
    ```vb
    AddTable "Customers"
    Print SQL
    ```
    prints
    ```text
    SELECT * FROM Customers
    ```

Kinds: orb (a call script run by the host with --transcript), sh (a shell
script with the installed host on PATH), cpp (a program built against the
installed package; `libs=` names more pkg-config packages it uses), vbscript and jscript (run by cscript under Wine through
the registered server), sql (run on the engines its `engines=` option names,
after the fixture its `setup=` option names), file (a file with the name of
its `file=` option that the page's sh examples find in their folder; it has
no output block). A code block that is no example
must be marked ```text (grammar, tables) or be a command to type (```sh,
```cmake); anything else fails the check.
"""

import json
import os
import pathlib
import re
import shlex

# ORBELIN_DOCS_DIR points the checks at another copy of docs/ (the stage checks
# that a wrong output shown in a copy fails).
DOCS = pathlib.Path(os.environ.get("ORBELIN_DOCS_DIR",
                                   pathlib.Path(__file__).resolve().parents[2] / "docs"))
PAGES = DOCS / "pages"
MEMBER_PAGES = {"clsOrbelin": "members", "clsOrbelinEx": "members-ex"}

EXAMPLE_KINDS = {"orb", "sh", "cpp", "vbscript", "jscript", "sql", "file"}
UNEXECUTED_FENCES = {"text", "sh", "cmake"}
_MARKER = re.compile(r"^<!-- example: (\w+)(.*?)-->\s*$")


class PageError(Exception):
    pass


class Example:
    def __init__(self, page, line, kind, options, code, output, output_span):
        self.page = page  # path of the source page
        self.line = line  # 1-based line of the marker
        self.kind = kind
        self.options = options
        self.code = code
        self.output = output
        self.output_span = output_span  # lines of the output block's body

    def where(self):
        return f"{self.page.relative_to(DOCS.parent)}:{self.line}"


def _fences(lines):
    """(start, end, info) of each fenced block: the opening and closing lines."""
    fences, start, info = [], None, ""
    for i, line in enumerate(lines):
        if line.startswith("```"):
            if start is None:
                start, info = i, line[3:].strip()
            else:
                fences.append((start, i, info))
                start = None
    if start is not None:
        raise PageError(f"line {start + 1}: a code block that is never closed")
    return fences


def read_examples(page):
    """Every example of a page; raises PageError for a block that is neither."""
    lines = page.read_text(encoding="utf-8").split("\n")
    fences = _fences(lines)
    claimed, examples = set(), []
    for i, line in enumerate(lines):
        m = _MARKER.match(line)
        if not m:
            continue
        kind = m.group(1)
        if kind not in EXAMPLE_KINDS:
            raise PageError(f"{page}:{i + 1}: unknown example kind {kind}")
        options = dict(o.split("=", 1) if "=" in o else (o, "") for o in shlex.split(m.group(2)))
        after = [f for f in fences if f[0] > i]
        if kind == "file":  # a file the page's sh examples use: no output of its own
            if not after or "file" not in options:
                raise PageError(f"{page}:{i + 1}: a file needs file=NAME and its code block")
            claimed.add(after[0][0])
            code = "\n".join(lines[after[0][0] + 1 : after[0][1]]) + "\n"
            examples.append(Example(page, i + 1, kind, options, code, "", None))
            continue
        if len(after) < 2 or after[1][2] != "text":
            raise PageError(f"{page}:{i + 1}: an example needs its code and then a ```text output block")
        code_fence, out_fence = after[0], after[1]
        claimed.update({code_fence[0], out_fence[0]})
        code = "\n".join(lines[code_fence[0] + 1 : code_fence[1]]) + "\n"
        output = "\n".join(lines[out_fence[0] + 1 : out_fence[1]])
        examples.append(Example(page, i + 1, kind, options, code,
                                output + "\n" if output else "", (out_fence[0] + 1, out_fence[1])))
    for start, _, info in fences:
        if start in claimed:
            continue
        if info not in UNEXECUTED_FENCES:
            raise PageError(f"{page}:{start + 1}: a ```{info} block that is no example "
                            f"(add an example marker, or mark it ```text)")
    return examples


def all_pages():
    """The reference pages, and the README, whose examples run the same way."""
    readme = DOCS.parent / "README.md"
    return sorted(PAGES.rglob("*.md")) + ([readme] if readme.exists() else [])


def all_examples():
    examples = []
    for page in all_pages():
        examples.extend(read_examples(page))
    return examples


def write_output(example, output):
    """Puts output into the page in place of the example's shown output."""
    lines = example.page.read_text(encoding="utf-8").split("\n")
    body = output[:-1] if output.endswith("\n") else output
    start, end = example.output_span
    lines[start:end] = body.split("\n") if body else []
    example.page.write_text("\n".join(lines), encoding="utf-8")


# ---- The member table -----------------------------------------------------------------------


def load_classes(json_path):
    return json.loads(pathlib.Path(json_path).read_text(encoding="utf-8"))["classes"]


def own_members(cls):
    """The class's own members by name, in slot order: {name: [rows]}."""
    grouped = {}
    for m in cls["members"]:
        if m["interface"] == cls["interface"]:
            grouped.setdefault(m["name"], []).append(m)
    return grouped


def member_page(cls, name):
    return PAGES / MEMBER_PAGES[cls["name"]] / f"{name}.md"


# ---- Signatures -----------------------------------------------------------------------------

_CPP_TYPES = {"String": "std::u16string_view", "Variant": "const Value&", "Boolean": "bool",
              "Long": "std::int32_t"}
_CPP_RESULTS = {"String": "std::u16string", "Variant": "Value", "Boolean": "bool",
                "Long": "std::int32_t"}


def _vb_param(p):
    text = ("ParamArray " if p["param_array"] else "") + ("ByRef " if p["by_ref"] else "")
    text += p["name"] + ("() As Variant" if p["param_array"] else " As " + p["type"])
    if p["default"] is not None:
        text += " = " + p["default"]
    return ("Optional " if p["optional"] else "") + text


def _cpp_default(p):
    if p["default"] is not None:
        if p["type"] == "Variant":  # a Variant default is a Boolean's (0 false, -1 true)
            return "Value(" + ("true" if p["default"] != "0" else "false") + ")"
        return {"True": "true", "False": "false"}.get(p["default"], p["default"])
    if p["type"] == "String":
        return "kOmittedText"
    return "kOmittedJoinType" if p["type"] == "JOIN_TYPE" else "{}"


def _cpp_param(p):
    if p["param_array"]:
        return "std::span<const Value> args"
    text = _CPP_TYPES.get(p["type"], p["type"]) + " " + p["name"]
    return text + (" = " + _cpp_default(p) if p["optional"] else "")


def _script_args(params, sep=", "):
    text = ""
    for i, p in enumerate(params):
        piece = p["name"] + (", ..." if p["param_array"] else "")
        if p["optional"]:
            text += "[" + (sep if i else "") + piece + "]"
        else:
            text += (sep if i else "") + piece
    return text


def signatures(rows):
    """{language: text} for one member: its method, or its property's read and write."""
    vb, js, cpp, script = [], [], [], []
    for m in rows:
        name, params = m["name"], m["params"]
        if m["kind"] == "method":
            vb.append(f"Sub {name}(" + ", ".join(_vb_param(p) for p in params) + ")")
            js.append(f"obj.{name}(" + _script_args(params) + ");")
            cpp.append(f"void {name}(" + ", ".join(_cpp_param(p) for p in params) + ");")
            script.append(f"{name} " + _script_args(params) if params else name)
        elif m["kind"] == "get":
            vb.append(f"Property Get {name}() As {m['result_type']}")
            js.append(f"value = obj.{name};")
            cpp.append(f"{_CPP_RESULTS.get(m['result_type'], m['result_type'])} {name}();")
            script.append(f"Print {name}")
        else:
            p = params[0]
            vb.append(f"Property Let {name}({p['name']} As {p['type']})")
            js.append(f"obj.{name} = {p['name']};")
            cpp.append(f"void {name}({_CPP_TYPES.get(p['type'], p['type'])} {p['name']});")
            script.append(f"{name} = {p['name']}")
    return {"VBA and VBScript": vb, "JScript": js, "C++": cpp, "Call script": script}


_FENCE_LANG = {"VBA and VBScript": "vb", "JScript": "js", "C++": "cpp", "Call script": "vb"}


def signature_block(rows):
    """The Markdown of the signatures section of a member page."""
    out = [f"*{rows[0]['help']}.*", "", "## Signatures", ""]
    for language, lines in signatures(rows).items():
        out += [f"**{language}**", "", "```" + _FENCE_LANG[language], *lines, "```", ""]
    kinds = ", ".join(f"{m['kind']} (slot {m['slot']}, dispatch id 0x{m['dispid'] & 0xFFFFFFFF:08X})"
                      for m in rows)
    out += [f"Interface `{rows[0]['interface']}`: {kinds}.", ""]
    return "\n".join(out)
