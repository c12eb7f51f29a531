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
// array holding such a value, a number that is not finite, a date with a
// fraction of a second. A text holding a line break or another character a
// quoted literal cannot show is written with '&' and the constants:
// "a" & vbCrLf & ChrW(8232).
std::optional<std::string> LiteralOf(const Value& v);

// A decimal with every place of its scale: CDec("1.50") keeps scale 2, which
// the shortest text form would lose.
std::string DecimalText(const Decimal& d);

}  // namespace orbelin::host

#endif  // ORBELIN_TOOLS_VALUE_LITERAL_HPP_
