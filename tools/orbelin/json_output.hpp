// The host's --format json output: every line one JSON object, each Value in
// its typed form ({"type":"text","value":"a\nb"}, {"type":"intptr","value":
// "-9223372036854775808"}, {"type":"array","lower":0,"value":[...]}, ...).
#ifndef ORBELIN_TOOLS_JSON_OUTPUT_HPP_
#define ORBELIN_TOOLS_JSON_OUTPUT_HPP_

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "orbelin/error.hpp"
#include "orbelin/value.hpp"
#include "runner.hpp"

namespace orbelin::host {

// A JSON string holding exactly these units: a lone surrogate as its \uXXXX
// escape, every other character as itself or its escape.
std::string JsonString(std::u16string_view text);

// The typed form of v ({"type":"nothing"} for the null object reference).
// Throws Error 13 for a Value with none: an object, a record, a data object,
// a typed, unsized or multi-dimensional array, or an array holding one;
// Error 6 for a date too far from 1899-12-30 to be written.
std::string JsonValue(const Value& v);

// {"line":N,"print":VALUE}
class JsonPrinter : public Printer {
 public:
  explicit JsonPrinter(std::ostream& out) : out_(out) {}
  void Print(std::size_t line, const Value& v) override;

 private:
  std::ostream& out_;
};

// {"line":N,"error":{"number":n,"description":"..."}}
std::string JsonErrorLine(std::size_t line, const Error& e);
// {"line":N,"syntax_error":"..."}; message is UTF-8.
std::string JsonSyntaxErrorLine(std::size_t line, std::string_view message);

}  // namespace orbelin::host

#endif  // ORBELIN_TOOLS_JSON_OUTPUT_HPP_
