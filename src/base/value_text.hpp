// The text forms of Values, appended without a temporary: the standard,
// locale-free text of each kind that has one.
#ifndef ORBELIN_BASE_VALUE_TEXT_HPP_
#define ORBELIN_BASE_VALUE_TEXT_HPP_

#include <cstdint>
#include <string>

#include "orbelin/value.hpp"

namespace orbelin::internal {

// Appends TextForm(v) to out; empty and null add nothing. Throws Error 13 for
// a Value without text and Error 6 for a number or date that cannot be
// written, leaving out as it was.
void AppendTextForm(std::u16string& out, const Value& v);

// "2026-12-22", or "2026-12-22 10:30:00" when the time is not midnight.
// Error 6 for a NaN or a date too far from 1899-12-30.
void AppendDateText(std::u16string& out, double days);

// The shortest text that reads back as the same number: "1.5", "1e+20".
// Error 6 for an infinity or a NaN.
void AppendFloatText(std::u16string& out, double d);
void AppendFloatText(std::u16string& out, float f);

// Currency units of 1/10000 with the places they need: 15000 -> "1.5".
void AppendCurrencyText(std::u16string& out, std::int64_t units);

// A decimal with the places it needs: 12.3450 -> "12.345", -0.00 -> "0".
void AppendDecimalText(std::u16string& out, const Decimal& d);

}  // namespace orbelin::internal

#endif  // ORBELIN_BASE_VALUE_TEXT_HPP_
