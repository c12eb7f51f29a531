// AddSimpleWhereClause: one WHERE condition built from a column, an operator
// and a value, recorded as finished text.
#include <cstdint>
#include <string>
#include <string_view>

#include "builder/value_checks.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/error.hpp"
#include "render/formatting.hpp"
#include "render/state.hpp"

namespace orbelin {
namespace {

bool IsPatternOperator(std::int32_t op) noexcept {
  return op == CLAUSE_LIKE || op == CLAUSE_STARTWITH || op == CLAUSE_ENDWITH;
}

// Appends the right-hand side of a condition: the value as a pattern for the
// three LIKE forms, otherwise as a literal.
void AppendConditionValue(internal::ConditionList::Chars& out, const Value& v, std::int32_t op,
                          const internal::BuilderState& s) {
  // A bare date after "=" or "<" would be read as arithmetic
  // (2026-12-22 is 1992), so a date always becomes a literal of the dialect.
  if (!IsPatternOperator(op) && v.kind() == kDate) {
    out.append(internal::DateLiteral(v, s.sql_type));
    return;
  }
  // A text is used where it is; any other value is converted first.
  const bool is_text = v.kind() == kText;
  const std::u16string converted = is_text ? std::u16string() : ToText(v);
  const std::u16string_view text = is_text ? std::u16string_view(v.text()) : converted;
  if (!IsPatternOperator(op)) {
    if (is_text && s.auto_quote) {
      internal::AppendQuoted(out, text);
    } else {
      out.append(text);
    }
    return;
  }
  // A pattern is made of the value's text whatever its kind: the wildcards go
  // in first so that quoting puts them inside the apostrophes.
  internal::TextBuffer pattern;
  const char16_t w = internal::LikeWildcard(s.sql_type);
  if (s.auto_like && op != CLAUSE_STARTWITH) pattern.push_back(w);
  pattern.append(text);
  if (s.auto_like && op != CLAUSE_ENDWITH) pattern.push_back(w);
  if (s.auto_quote) {
    internal::AppendQuoted(out, pattern);
  } else {
    out.append(pattern);
  }
}

}  // namespace

void clsOrbelin::AddSimpleWhereClause(std::u16string_view FieldName, const Value& value,
                                      std::u16string_view TableName, CLAUSE_OPERATOR Op,
                                      WHERE_CLAUSE_LOGIC Logic) {
  AddSimpleWhereClause(FieldName, value, TableName, &Op, Logic);
}

void clsOrbelin::AddSimpleWhereClause(std::u16string_view FieldName, const Value& value,
                                      std::u16string_view TableName, CLAUSE_OPERATOR* Op,
                                      WHERE_CLAUSE_LOGIC Logic) {
  internal::BuilderState& s = state();
  const Value& v = value.deref();

  if (!internal::IsValidValue(v)) throw Error::FromNumber(kErrInvalidArgumentType);
  // The new condition takes position size + 1, a 16-bit number.
  if (s.where_items.size() >= static_cast<std::size_t>(internal::kMaxPosition)) {
    throw Error::FromNumber(kErrOverflow);
  }

  // The condition is formatted in place; one that fails part-way is not kept.
  auto condition = [&](internal::ConditionList::Chars& out) {
    internal::AppendColumnText(out, FieldName, TableName, s.auto_bracket);

    // Only LIKE falls back to "=" for a value that is not text, and the caller
    // sees the change even if the call fails further on. The starts-with and
    // ends-with forms keep their wildcard even for a number ("Code LIKE '12%'").
    std::int32_t op = Op ? *Op : kDefaultOp;
    if (op == CLAUSE_LIKE && v.kind() != kText) {
      op = CLAUSE_EQUALS;
      if (Op) *Op = CLAUSE_EQUALS;
    }

    out.push_back(u' ');
    out.append(internal::OperatorText(op));
    out.push_back(u' ');
    AppendConditionValue(out, v, op, s);
  };
  s.where_items.Append(condition, {.logic = Logic});
}

}  // namespace orbelin
