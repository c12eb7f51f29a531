// Writes a Value as the call-script literal that makes it, for Print of an
// array: Array("O'Brien", 5, CDbl(1.5), CInt(3), True, CDate("2026-12-22"),
// CCur("12.5"), Null, Empty), ArrayFrom(lower, ...) for another lower bound.
#ifndef ORBELIN_TOOLS_VALUE_LITERAL_HPP_
#define ORBELIN_TOOLS_VALUE_LITERAL_HPP_

#include <optional>
#include <string>

#include "orbelin/value.hpp"

namespace orbelin::host {

// The literal (UTF-8) that, read back by the script parser, makes a Value
// equal to v: same kind, same payload, arrays element by element. nullopt when
// no literal does: an object, a typed, unsized or multi-dimensional array, an
// array holding such a value, a text holding a line break, a number that is
// not finite, a date with a fraction of a second.
std::optional<std::string> LiteralOf(const Value& v);

}  // namespace orbelin::host

#endif  // ORBELIN_TOOLS_VALUE_LITERAL_HPP_
