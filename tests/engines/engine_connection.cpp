// What the engine drivers share: texts of dates and numbers, the variables
// that locate the servers, errors and the description of rows.
#include "engines/engine_connection.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace orbelin::engines {

std::string DescribeRows(const Rows& rows) {
  if (rows.empty()) return "(no rows)";
  std::string out;
  for (const Row& row : rows) {
    if (!out.empty()) out += '\n';
    out += '(';
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out += ", ";
      out += row[i] ? "'" + *row[i] + "'" : "NULL";
    }
    out += ')';
  }
  return out;
}

std::string DateText(const Date& d) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

std::string DateTimeText(const DateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, " %02d:%02d:%02d", t.hour, t.minute, t.second);
  std::string written = DateText(t.date) + text;
  if (t.microsecond != 0) {
    std::snprintf(text, sizeof text, ".%06d", t.microsecond);
    written += text;
    while (written.back() == '0') written.pop_back();
  }
  return written;
}

std::string DoubleText(double d) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, d);
  return std::string(text, result.ptr);
}

std::string RequiredEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    throw EngineError(std::string(name) +
                      " is not set: start the servers with scripts/engines/servers.sh "
                      "(engines_start BUILD_DIR) and source BUILD_DIR/engines/env.sh, or run "
                      "scripts/tests.d/45-engines.sh");
  }
  return value;
}

void ThrowEngineError(std::string_view engine, std::string_view message, std::string_view sql) {
  constexpr std::size_t kShown = 300;
  std::string text(engine);
  text += ": ";
  text += message;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  text += " in: ";
  text += sql.substr(0, kShown);
  if (sql.size() > kShown) text += "...";
  throw EngineError(text);
}

}  // namespace orbelin::engines
