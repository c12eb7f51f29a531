// orbelin: runs a call script against clsOrbelin (or the class --class
// names) through its automation surface. Print output goes to standard
// output; a failed call's error line goes to standard error with its file and
// line (or, with --transcript, to standard output in its place; with
// --format json, every line is a JSON object on standard output). Exit status
// 0 when every call succeeded, 1 when one failed (with --transcript only when
// --strict stopped the run), 2 for a line that does not parse, a file that
// cannot be read, a --arg value that is not UTF-8 or a bad command line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "command_line.hpp"
#include "interface_view.hpp"
#include "json_output.hpp"
#include "member_list.hpp"
#include "orbelin/text.hpp"
#include "runner.hpp"

namespace {

using orbelin::host::Options;

// Reads a whole file; on failure returns false with the reason in errno's
// words (a directory opens but does not read: "Is a directory").
bool ReadFile(const std::string& path, std::string& out, std::string& reason) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    reason = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  const bool ok = std::ferror(f) == 0;
  if (!ok) reason = std::strerror(errno);
  std::fclose(f);
  return ok;
}

int Run(const Options& options) {
  std::string script;
  std::string name = "<stdin>";
  if (options.path.empty() || options.path == "-") {
    script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::string reason;
    if (!ReadFile(options.path, script, reason)) {
      std::cerr << "orbelin: cannot read " << options.path << ": " << reason << '\n';
      return 2;
    }
    name = options.path;
  }

  const orbelin::ClassFactory* factory =
      orbelin::ClassFactory::Find(orbelin::FromUtf8(options.class_prog_id));
  orbelin::host::DisplayPrinter display(std::cout);
  orbelin::host::JsonPrinter json(std::cout);
  orbelin::host::Runner runner(options.json ? static_cast<orbelin::host::Printer&>(json) : display,
                               *factory);
  for (const auto& [variable, value] : options.variables) {
    runner.SetVariable(variable, orbelin::Value(orbelin::FromUtf8(value)));
  }
  const auto end = orbelin::host::RunScript(
      script, runner, options.strict, [&](std::size_t line, const orbelin::Error& e) {
        const std::string message =
            "Error " + std::to_string(e.number()) + ": " + orbelin::ToUtf8(e.description());
        if (options.json) {
          std::cout << orbelin::host::JsonErrorLine(line, e) << '\n';
        } else if (options.transcript) {
          std::cout << message << '\n';
        } else {
          // Flushed first, so a terminal shows the error among the lines it
          // follows.
          std::cout.flush();
          std::cerr << name << ':' << line << ": " << message << '\n';
        }
      });
  if (end.syntax_error_line != 0 && options.json) {
    std::cout << orbelin::host::JsonSyntaxErrorLine(end.syntax_error_line, end.syntax_error)
              << '\n';
  }
  std::cout.flush();
  if (end.syntax_error_line != 0) {
    std::cerr << name << ':' << end.syntax_error_line << ": syntax error: " << end.syntax_error
              << '\n';
  }
  // An --arg no statement read is most likely a misspelt name: the script
  // ran without the value meant for it.
  bool unused_arg = false;
  for (const auto& [variable, value] : options.variables) {
    if (runner.WasRead(variable)) continue;
    std::cerr << "orbelin: warning: --arg " << variable << " was never used\n";
    unused_arg = true;
  }
  if (end.syntax_error_line != 0) return 2;
  if (end.stopped || (unused_arg && options.strict)) return 1;
  return end.failed_calls > 0 && !options.transcript ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = orbelin::host::ParseCommandLine(argc, argv);
  } catch (const orbelin::host::UsageError& e) {
    std::cerr << "orbelin: " << e.what() << "\nTry 'orbelin --help'.\n";
    return 2;
  }
  switch (options.action) {
    case Options::Action::kHelp:
      std::cout << orbelin::host::kUsage;
      return 0;
    case Options::Action::kVersion:
      std::cout << "orbelin " << ORBELIN_VERSION << '\n';
      return 0;
    case Options::Action::kList:
      orbelin::host::WriteMemberList(std::cout,
                                     *orbelin::host::FindClassInterface(options.class_prog_id));
      return 0;
    case Options::Action::kRun:
      break;
  }
  return Run(options);
}
