// Reads the orbelin command line, and holds the --help text.
#include "command_line.hpp"

#include <string_view>

#include "interface_view.hpp"
#include "orbelin/text.hpp"
#include "script_text.hpp"

namespace orbelin::host {

const char kUsage[] =
    R"(Usage: orbelin [--class PROGID] [--strict] [--transcript | --format json]
               [--arg NAME VALUE]... [--] [FILE | -]
       orbelin [--class PROGID] --list | --help | --version

Runs a call script against one instance of clsOrbelin, the SQL statement
builder, created through its class factory ("Orbelin.clsOrbelin"), or of
clsOrbelinEx ("OrbelinEx.clsOrbelinEx") with --class. Every call goes
late-bound through the automation surface: the member is looked up by name
and invoked by dispatch id with the arguments as Values. With no FILE, or
with "-", the script is read from standard input. Scripts are UTF-8.

Statements, one per line ("'" starts a comment, so does a leading "#"):
  Member [arg] {, [arg]}   call a method; an empty slot omits an argument
  Member = arg             write a property
  Print item               print a readable property, a $variable or a literal
  $name = arg              set a variable (passed by reference as an argument)
  New                      release the instance and start a fresh one
  New "ProgID"             the same with an instance of that class (any case);
                           an unknown ProgID fails with 429 and keeps the
                           instance
Names, keywords and variables are matched without regard to letter case.
Reading a variable that nothing set fails that statement with Error 500.
"orbelin --list" shows every member with its parameters, and the enumerations.

Values:
  "text" ("" inside is one ")   42  -7 (32-bit)   1.5  1e3 (double)
  "a" & vbCrLf & "b": texts joined with vbCr vbLf vbCrLf vbTab vbNullChar
  and ChrW(n) (the UTF-16 unit n, 0 to 65535)
  True  False  Null  Empty  Nothing  Missing  and enumeration members
  CInt(n) CLng(n) CByte(n) CIntPtr(n) CSng(x) CDbl(x) CBool(x) CErr(n)
  CCur("12.34") CDec("12.34") CDate("2026-12-22") CDate("2026-12-22 10:30:00")
  Record() DataObject() Object() UnsizedArray() Matrix(rows, cols)
  Array(v, ...) ArrayFrom(lower, v, ...) TypedArray(kind, v, ...)
  Collection(v, ...)
  CIntPtr takes any integer of the 64-bit range; other integers are 32-bit.
  A $variable stands only as a whole argument, not inside a value.

Print writes the text form of a value to standard output, Null for null and
nothing for empty; an array of Values as the literal that makes it
(Array("a" & vbLf, 5, CDbl(1.5)), ArrayFrom(1, ...) for another lower
bound). A failed statement writes "FILE:LINE: Error N: description" to
standard error ("<stdin>" for standard input) and the script goes on.

Options:
  --strict            stop at the first failed statement; an --arg that no
                      statement read makes the exit status 1
  --transcript        write each failed statement's "Error N: description"
                      to standard output in its place among the Print lines
  --format json       write JSON Lines: {"line":N,"print":VALUE} with the
                      value typed and exact, {"line":N,"error":{"number":n,
                      "description":"..."}}, {"line":N,"syntax_error":"..."}
  --arg NAME VALUE    set $NAME to the text VALUE, exactly as given (any
                      character, line feeds included) before the first line
                      runs; repeatable. The way to pass outside data to a
                      script without quoting it into the script's text. An
                      --arg no statement reads is reported at the end.
  --class PROGID      the class of the first instance and of New without a
                      ProgID: Orbelin.clsOrbelin (the default) or
                      OrbelinEx.clsOrbelinEx, in any letter case
  --list              list the members and enumerations of the class, then exit
  --help              print this text
  --version           print the version
  --                  end of options (a FILE named "-x.orb" can follow)

Exit status: 0 every statement succeeded (with --transcript: the script ran
to its end), 1 a statement failed (with --transcript: only when --strict
stopped the run), 2 a line that does not parse (its number goes to standard
error), a file that cannot be read, or a bad command line.
)";

namespace {

// The decoder turns every malformed sequence into U+FFFD, so only well-formed
// UTF-8 comes back unchanged from the round trip.
bool IsUtf8(std::string_view s) { return ToUtf8(FromUtf8(s)) == s; }

// "Orbelin.clsOrbelin or OrbelinEx.clsOrbelinEx"
std::string ProgIdList() {
  std::string list;
  for (const InterfaceView& view : ClassInterfaces()) {
    list += (list.empty() ? "" : " or ") + view.prog_id;
  }
  return list;
}

}  // namespace

Options ParseCommandLine(int argc, const char* const* argv) {
  Options options;
  bool have_path = false;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool is_option = !options_ended && arg.size() > 1 && arg[0] == '-';
    if (!is_option) {
      if (have_path) throw UsageError("one script at a time");
      options.path = arg;
      have_path = true;
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      options.action = Options::Action::kHelp;
      return options;
    } else if (arg == "--version") {
      options.action = Options::Action::kVersion;
      return options;
    } else if (arg == "--list") {
      options.action = Options::Action::kList;
    } else if (arg == "--class") {
      if (argc - i < 2) throw UsageError("--class needs a PROGID");
      const std::string prog_id = argv[++i];
      const InterfaceView* view = FindClassInterface(prog_id);
      if (view == nullptr) {
        throw UsageError("--class: no class has the ProgID '" + prog_id + "' (" + ProgIdList() +
                         ")");
      }
      options.class_prog_id = view->prog_id;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--transcript") {
      options.transcript = true;
    } else if (arg == "--format") {
      if (argc - i < 2) throw UsageError("--format needs a FORMAT (json)");
      const std::string_view format = argv[++i];
      if (format != "json") {
        throw UsageError("--format: unknown format '" + std::string(format) + "' (json)");
      }
      options.json = true;
    } else if (arg == "--arg") {
      if (argc - i < 3) throw UsageError("--arg needs a NAME and a VALUE");
      const std::string name = argv[++i];
      const std::string value = argv[++i];
      if (!IsName(name)) {
        throw UsageError("--arg: '" + name +
                         "' is not a variable name (a letter or '_', then letters, digits "
                         "and '_', without the '$')");
      }
      if (!IsUtf8(value)) throw UsageError("--arg " + name + ": the value is not valid UTF-8");
      options.variables.emplace_back(name, value);
    } else {
      throw UsageError("unknown option '" + std::string(arg) + "'");
    }
  }
  if (options.transcript && options.json) {
    throw UsageError(
        "--transcript and --format json do not go together (JSON has every error in its place)");
  }
  return options;
}

}  // namespace orbelin::host
