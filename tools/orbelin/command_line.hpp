// The orbelin command line: its options and the --help text.
#ifndef ORBELIN_TOOLS_COMMAND_LINE_HPP_
#define ORBELIN_TOOLS_COMMAND_LINE_HPP_

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orbelin::host {

struct Options {
  enum class Action { kRun, kHelp, kVersion, kList };
  Action action = Action::kRun;
  bool strict = false;      // stop at the first failed call
  bool transcript = false;  // failed calls' error lines on standard output
  bool json = false;        // --format json: every line one JSON object
  // --arg NAME VALUE, in order: NAME without "$", VALUE as given (UTF-8).
  std::vector<std::pair<std::string, std::string>> variables;
  std::string path;  // empty or "-": standard input
  // --class: the ProgID of the class of the first instance and of New
  // without a ProgID, as a creatable class spells it.
  std::string class_prog_id = "Orbelin.clsOrbelin";
};

// A command line the host does not take; the message says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads argv. --help and --version end the reading where they stand; "--"
// makes every later argument a file name. Throws UsageError for an unknown
// option, an --arg without its NAME and VALUE, a NAME that is not a
// variable name, a VALUE that is not UTF-8, a --class without a ProgID or
// with one no class has, a --format other than json, --transcript with
// --format json, or more than one script.
Options ParseCommandLine(int argc, const char* const* argv);

extern const char kUsage[];

}  // namespace orbelin::host

#endif  // ORBELIN_TOOLS_COMMAND_LINE_HPP_
