// The builder's formatting operations: names, text literals and operator
// words. Pure functions of their arguments and the settings passed.
#ifndef ORBELIN_RENDER_FORMATTING_HPP_
#define ORBELIN_RENDER_FORMATTING_HPP_

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "base/small_vector.hpp"
#include "base/unit_words.hpp"
#include "orbelin/enums.hpp"
#include "orbelin/value.hpp"

namespace orbelin::internal {

// A text being formatted before it is recorded; a short one stays on the stack.
using TextBuffer = SmallVector<char16_t, 128>;

// Trims a name and brackets it, or each of its dotted parts, when it holds a
// blank and AutoBracket is on:
//   "  Order Date  " -> [Order Date]       "Order Details.Unit Price" -> [Order Details].[Unit
//   Price] "Count(Order ID)" stays as it is       " Orders.OrderID" -> [ Orders].OrderID
// A "]" inside a name or part that gets brackets is doubled: "My [Old] Table"
// -> [My [Old]] Table]. Names left out of brackets stay exactly as given.
// Throws Error 6 for a name with 32767 or more dots.
// The Append forms add the text to out, a std::u16string or a TextBuffer.
std::u16string FormatName(std::u16string_view name, bool auto_bracket);
// The names that hold a character below "/" (a blank, "(", "." and the like).
template <typename Out>
void AppendMarkedName(Out& out, std::u16string_view name, bool auto_bracket);
template <typename Out>
inline void AppendFormattedName(Out& out, std::u16string_view name, bool auto_bracket) {
  // Most names hold none: they stand as they are, without a call.
  if (!AnyUnit(
          name, [](std::uint64_t w) { return HasUnitBelow(w, u'/'); },
          [](char16_t c) { return c < u'/'; })) {
    out.append(name);
    return;
  }
  AppendMarkedName(out, name, auto_bracket);
}

// The column text of AddField, AddOrderClause and AddSimpleWhereClause:
// FormatName(table) + "." + FormatName(field) when table is not "" (untrimmed
// length), else FormatName(field).
std::u16string ColumnText(std::u16string_view field, std::u16string_view table, bool auto_bracket);
// Inline: it is called once per column, and a call costs about what it does.
template <typename Out>
void AppendColumnText(Out& out, std::u16string_view field, std::u16string_view table,
                      bool auto_bracket) {
  if (!table.empty()) {
    AppendFormattedName(out, table, auto_bracket);
    out.push_back(u'.');
  }
  AppendFormattedName(out, field, auto_bracket);
}

// 'text' with every apostrophe doubled: It's -> 'It''s'.
std::u16string QuoteText(std::u16string_view text);
template <typename Out>
void AppendQuoted(Out& out, std::u16string_view text);
// AppendQuoted (after an N when national) of a short text of ASCII without
// NUL or backslash, as most texts are, giving true; anything else appends
// nothing and gives false. Out is a buffer with reserve_back.
template <typename Out>
bool AppendQuotedIfPlainAscii(Out& out, std::u16string_view text, bool national);

// The comparison words of the operators between blanks, by CLAUSE_OPERATOR
// number from CLAUSE_EQUALS to CLAUSE_ENDWITH.
inline constexpr std::u16string_view kSpacedOperatorWords[] = {
    u" = ", u" LIKE ", u" > ", u" < ", u" >= ", u" <= ", u" <> ", u" LIKE ", u" LIKE "};
static_assert(CLAUSE_EQUALS == 0 && CLAUSE_DOESNOTEQUAL == 6 && CLAUSE_ENDWITH == 8 &&
              std::size(kSpacedOperatorWords) == CLAUSE_ENDWITH + 1);
// The comparison word of an operator between blanks: " = ", " LIKE ",
// " > ", ...; " = " for numbers outside the enumeration.
inline std::u16string_view SpacedOperatorText(std::int32_t op) noexcept {
  return kSpacedOperatorWords[static_cast<std::uint32_t>(op) < std::size(kSpacedOperatorWords)
                                  ? op
                                  : CLAUSE_EQUALS];
}
// The same word without its blanks: "=", "LIKE", ">", ...
inline std::u16string_view OperatorText(std::int32_t op) noexcept {
  const std::u16string_view spaced = SpacedOperatorText(op);
  return spaced.substr(1, spaced.size() - 2);
}

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_FORMATTING_HPP_
