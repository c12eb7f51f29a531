// The values that call-script literals stand for: number literals, and the
// texts that CCur, CDec and CDate read. Each refuses what it cannot hold with
// a SyntaxError: a literal out of range is a line that does not parse.
#ifndef ORBELIN_TOOLS_LITERAL_VALUES_HPP_
#define ORBELIN_TOOLS_LITERAL_VALUES_HPP_

#include <cstdint>
#include <optional>
#include <string_view>

#include "orbelin/value.hpp"

namespace orbelin::host {

// "[-]digits" as a 64-bit signed integer; nullopt outside that range.
std::optional<std::int64_t> ParseInteger(std::string_view digits);

// True for a number literal written without "." or exponent.
bool IsIntegerLiteral(std::string_view number);

// A number literal as a bare value: a 32-bit integer (kind 3), or a double
// when it has a "." or an exponent. An integer outside the 32-bit range is a
// syntax error.
Value NumberValue(std::string_view number);

// "[-]digits[.digits]", blanks allowed at both ends: currency rounded half to
// even at four places, decimal with at most 28 places.
Value CurrencyValue(std::string_view text);
Value DecimalValue(std::string_view text);

// "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss", years 100 to 9999.
Value DateValue(std::string_view text);

}  // namespace orbelin::host

#endif  // ORBELIN_TOOLS_LITERAL_VALUES_HPP_
