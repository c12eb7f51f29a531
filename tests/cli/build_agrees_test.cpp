// Build() gives what ParameterizedSQL and Parameters give, after every line of
// every golden script and example run on a clsOrbelinEx, read in either
// order, and a failing read fails Build with the same error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "orbelin/builder_ex.hpp"
#include "orbelin/dispatch.hpp"
#include "runner.hpp"
#include "script_parser.hpp"

namespace orbelin::host {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Scripts() {
  std::vector<fs::path> scripts;
  for (const char* dir : {ORBELIN_GOLDEN_DIR, ORBELIN_EXAMPLES_DIR}) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() == ".orb") scripts.push_back(entry.path());
    }
  }
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

// The error number of a read, 0 when it succeeds.
template <typename Read>
std::int32_t ErrorOf(Read&& read) {
  try {
    read();
    return 0;
  } catch (const Error& e) {
    return e.number();
  }
}

// Checks the three reads of b against each other, on copies so that each
// order starts with nothing kept.
void CheckReads(const clsOrbelinEx& b, const std::string& where) {
  clsOrbelinEx built_first = b;
  orbelin::Statement built;
  const std::int32_t build_error = ErrorOf([&] { built = built_first.Build(); });

  clsOrbelinEx read_first = b;
  std::u16string text;
  Value parameters;
  const std::int32_t text_error = ErrorOf([&] { text = read_first.ParameterizedSQL(); });
  const std::int32_t parameters_error = ErrorOf([&] { parameters = read_first.Parameters(); });
  ASSERT_EQ(build_error, text_error) << where;
  ASSERT_EQ(build_error, parameters_error) << where;
  if (build_error != 0) return;

  EXPECT_EQ(built.text, text) << where;
  EXPECT_EQ(Value::Array(built.parameters), parameters) << where;
  // Built after the properties were read: from the kept statement.
  const orbelin::Statement kept = read_first.Build();
  EXPECT_EQ(kept.text, text) << where;
  EXPECT_EQ(Value::Array(kept.parameters), parameters) << where;
  // And the properties read after Build, on the instance itself.
  EXPECT_EQ(built_first.ParameterizedSQL(), text) << where;
  EXPECT_EQ(built_first.Parameters(), parameters) << where;
}

TEST(BuildAgrees, AfterEveryLineOfEveryScript) {
  const std::vector<fs::path> scripts = Scripts();
  ASSERT_GE(scripts.size(), 20u) << "the scripts were not found";
  std::size_t checked = 0;
  for (const fs::path& path : scripts) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream script;
    script << in.rdbuf();
    std::ostringstream discarded;
    DisplayPrinter printer(discarded);
    Runner runner(printer, *ClassFactory::Find(u"OrbelinEx.clsOrbelinEx"));
    std::istringstream lines(script.str());
    std::string line;
    for (std::size_t number = 1; std::getline(lines, line); ++number) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Statement statement;
      try {
        statement = ParseLine(line);
      } catch (const SyntaxError&) {
        continue;  // a script of malformed lines on purpose
      }
      runner.Run(statement, number);
      if (clsOrbelinEx* ex = runner.object().builder_ex()) {
        CheckReads(*ex, path.filename().string() + ":" + std::to_string(number));
        ++checked;
      }
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  EXPECT_GT(checked, 1000u);
}

}  // namespace
}  // namespace orbelin::host
