// Appending a Value's text form without a temporary.
#ifndef ORBELIN_BASE_VALUE_TEXT_HPP_
#define ORBELIN_BASE_VALUE_TEXT_HPP_

#include <string>

#include "orbelin/value.hpp"

namespace orbelin::internal {

// Appends TextForm(v) to out; empty and null add nothing. Throws what
// TextForm throws (Error 13 for a Value without text, Error 6 for a date or
// a floating-point number that has no text form), leaving out as it was.
void AppendTextForm(std::u16string& out, const Value& v);

}  // namespace orbelin::internal

#endif  // ORBELIN_BASE_VALUE_TEXT_HPP_
