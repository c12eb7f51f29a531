// orbelin: runs a call script against clsOrbelin through its automation
// surface. Exit status 0 when the script ran to its end (failed calls
// included), 1 when --strict stopped it at a failed call, 2 for a line that
// does not parse, a file that cannot be read or a bad command line.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "runner.hpp"
#include "script_parser.hpp"

namespace {

constexpr const char* kUsage = R"(Usage: orbelin [--strict] [FILE | -]
       orbelin --help | --version

Runs a call script against one instance of clsOrbelin, the SQL statement
builder, created through its class factory ("Orbelin.clsOrbelin"). Every call
goes late-bound through the automation surface: the member is looked up by
name and invoked by dispatch id with the arguments as Values. With no FILE, or
with "-", the script is read from standard input. Scripts are UTF-8.

Statements, one per line ("'" starts a comment; a line starting with "#" is one):
  Member [arg] {, [arg]}   call a method; an empty slot omits an argument
  Member = arg             write a property
  Print item               print a readable property, a $variable or a literal
  $name = arg              set a variable (passed by reference as an argument)
  New                      release the instance and start a fresh one
Names, keywords and variables are matched without regard to letter case.

Values:
  "text" ("" inside is one ")   42  -7 (32-bit)   1.5  1e3 (double)
  True  False  Null  Empty  Nothing  Missing  and enumeration members
  CInt(n) CLng(n) CByte(n) CIntPtr(n) CSng(x) CDbl(x) CBool(x) CErr(n)
  CCur("12.34") CDec("12.34") CDate("2026-12-22") CDate("2026-12-22 10:30:00")
  Record() DataObject() Object() UnsizedArray() Matrix(rows, cols)
  Array(v, ...) ArrayFrom(lower, v, ...) TypedArray(kind, v, ...) Collection(v, ...)
  A $variable stands only as a whole argument, not inside a value.

Print writes the text form of a value, Null for null and nothing for empty. A
failed call writes "Error N: description" and the script goes on.

Options:
  --strict    stop at the first failed call, with exit status 1
  --help      print this text
  --version   print the version

Exit status: 0 the script ran to its end, 1 stopped by --strict, 2 a line that
does not parse (its number goes to standard error), a file that cannot be
read, or a bad command line.
)";

// Reads a whole file; false when it cannot be opened or read (a directory
// opens but does not read).
bool ReadFile(const std::string& path, std::string& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

int UsageError(const std::string& message) {
  std::cerr << "orbelin: " << message << "\nTry 'orbelin --help'.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool strict = false;
  std::string path;
  bool have_path = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "orbelin " << ORBELIN_VERSION << '\n';
      return 0;
    }
    if (arg == "--strict") {
      strict = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option '" + std::string(arg) + "'");
    } else if (have_path) {
      return UsageError("one script at a time");
    } else {
      path = arg;
      have_path = true;
    }
  }

  std::string script;
  std::string name = "<stdin>";
  if (!have_path || path == "-") {
    script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    if (!ReadFile(path, script)) {
      std::cerr << "orbelin: cannot read " << path << '\n';
      return 2;
    }
    name = path;
  }
  // A byte-order mark some editors write is not part of the first line.
  if (script.starts_with("\xEF\xBB\xBF")) script.erase(0, 3);

  orbelin::host::Runner runner(std::cout);
  std::size_t start = 0;
  for (int line_number = 1; start < script.size(); ++line_number) {
    std::size_t end = script.find('\n', start);
    if (end == std::string::npos) end = script.size();
    std::string_view line(script.data() + start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    start = end + 1;

    orbelin::host::Statement statement;
    try {
      statement = orbelin::host::ParseLine(line);
    } catch (const orbelin::host::SyntaxError& e) {
      std::cout.flush();
      std::cerr << name << ":" << line_number << ": syntax error: " << e.what() << '\n';
      return 2;
    }
    if (!runner.Run(statement) && strict) {
      std::cout.flush();
      return 1;
    }
  }
  std::cout.flush();
  return 0;
}
