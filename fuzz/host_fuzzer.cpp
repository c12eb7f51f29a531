// Feeds any bytes to the orbelin host as a call script: each line is parsed
// and run as the command-line host runs it, through the class factory and
// late-bound dispatch. A line that does not parse ends the script, as it does
// in the host; a failed call is reported and the script goes on. Anything
// that escapes other than a syntax error (an exception of another type, a
// crash, a leak, a sanitizer report) is a finding.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "orbelin/dispatch.hpp"
#include "runner.hpp"
#include "script_parser.hpp"

namespace {

// Swallows the host's output: only whether it gets there counts.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view script(reinterpret_cast<const char*>(data), size);
  if (script.starts_with("\xEF\xBB\xBF")) script.remove_prefix(3);

  NullBuffer sink;
  std::ostream out(&sink);
  {
    orbelin::host::Runner runner(out);
    std::size_t start = 0;
    while (start < script.size()) {
      std::size_t end = script.find('\n', start);
      if (end == std::string_view::npos) end = script.size();
      std::string_view line = script.substr(start, end - start);
      if (line.ends_with('\r')) line.remove_suffix(1);
      start = end + 1;
      orbelin::host::Statement statement;
      try {
        statement = orbelin::host::ParseLine(line);
      } catch (const orbelin::host::SyntaxError&) {
        break;
      }
      runner.Run(statement);
    }
  }
  // Every instance the runner made has been released with it.
  if (orbelin::LiveObjectCount() != 0) __builtin_trap();
  return 0;
}
