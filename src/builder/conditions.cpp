// AddSimpleWhereClause: one WHERE condition built from a column, an operator
// and a value, recorded as finished text with where its parameter sits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "builder/value_checks.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/error.hpp"
#include "render/engine_profile.hpp"
#include "render/formatting.hpp"
#include "render/parameters.hpp"
#include "render/state.hpp"
#include "render/state_forms.hpp"

namespace orbelin {
namespace {

using internal::ConditionParameter;
using internal::ParameterForm;

bool IsPatternOperator(std::int32_t op) noexcept {
  constexpr std::uint32_t kPatterns =
      1u << CLAUSE_LIKE | 1u << CLAUSE_STARTWITH | 1u << CLAUSE_ENDWITH;
  return static_cast<std::uint32_t>(op) < 32 && (kPatterns >> op & 1u) != 0;
}

char16_t PatternWildcard(const internal::BuilderState& s) noexcept {
  if (s.engine == ENGINE_GENERIC) return internal::LikeWildcard(s.sql_type);
  return internal::EngineWildcard(static_cast<internal::Engine>(s.engine));
}

// Appends the right-hand side of a condition: the value as a pattern for the
// three LIKE forms, otherwise as a literal. Gives the form its parameter
// takes and whether kBangEscapeSuffix follows the literal.
[[gnu::always_inline]] inline std::pair<ParameterForm, bool> AppendConditionValue(
    internal::ConditionList::Chars& out, const Value& v, std::int32_t op,
    const internal::BuilderState& s) {
  // A bare date after "=" or "<" would be read as arithmetic
  // (2026-12-22 is 1992), so a date always becomes a literal of the dialect
  // or engine.
  if (!IsPatternOperator(op) && v.kind() == kDate) {
    out.append(internal::StateDate(v, s));
    return {ParameterForm::kKept, false};
  }
  // An engine has its own Boolean words; SQL Server has none but 1 and 0.
  if (!IsPatternOperator(op) && v.kind() == kBoolean && internal::HasEngine(s)) [[unlikely]] {
    out.append(internal::EngineBoolean(v.boolean(), internal::EngineOf(s)));
    return {ParameterForm::kKept, false};
  }
  // A text is used where it is; any other value is converted first.
  const bool is_text = v.kind() == kText;
  const std::u16string converted = is_text ? std::u16string() : ToText(v);
  const std::u16string_view text = is_text ? std::u16string_view(v.text()) : converted;
  if (!IsPatternOperator(op)) {
    if (is_text && s.auto_quote) {
      internal::AppendStateText(out, text, s);
      return {ParameterForm::kQuotedText, false};
    }
    out.append(text);
    // Unquoted text is SQL the client wrote, and empty has no literal at all.
    const bool literal = internal::IsParameterKind(v.kind());
    return {literal ? ParameterForm::kKept : ParameterForm::kInline, false};
  }
  // A pattern is made of the value's text whatever its kind: the wildcards go
  // in first so that quoting puts them inside the apostrophes. A text that is
  // to match literally has its special characters escaped between them.
  internal::TextBuffer pattern;
  const char16_t w = PatternWildcard(s);
  std::u16string_view suffix;
  if (s.auto_like && op != CLAUSE_STARTWITH) pattern.push_back(w);
  if (s.escape_wildcards && s.auto_like && s.auto_quote && is_text) {
    const auto engine = static_cast<internal::Engine>(s.engine);
    suffix = internal::AppendEscapedPatternValue(pattern, text,
                                                 internal::WildcardEscapeFor(engine, s.sql_type));
  } else {
    pattern.append(text);
  }
  if (s.auto_like && op != CLAUSE_ENDWITH) pattern.push_back(w);
  if (!s.auto_quote) {
    out.append(pattern);
    return {ParameterForm::kInline, false};
  }
  internal::AppendStateText(out, std::u16string_view(pattern), s);
  out.append(suffix);
  return {ParameterForm::kQuotedText, !suffix.empty()};
}

// Records a condition whose value passed the checks; with kKeepsParameters
// also where its parameter sits.
template <bool kKeepsParameters>
void RecordCondition(internal::BuilderState& s, std::u16string_view FieldName, const Value& v,
                     std::u16string_view TableName, CLAUSE_OPERATOR* Op, WHERE_CLAUSE_LOGIC Logic) {
  // A value that is kept as a parameter is recorded first and dropped again
  // should the condition not be recorded, so that the two stay in step.
  // Only LIKE falls back to "=" for a value that is not text. The starts-with
  // and ends-with forms keep their wildcard even for a number
  // ("Code LIKE '12%'").
  const ValueKind kind = v.kind();
  const std::int32_t given = Op ? *Op : kDefaultOp;
  const bool downgrade = given == CLAUSE_LIKE && kind != kText;
  const std::int32_t op = downgrade ? static_cast<std::int32_t>(CLAUSE_EQUALS) : given;

  internal::ParameterRecords* records = nullptr;
  if constexpr (kKeepsParameters) {
    if (!IsPatternOperator(op) && internal::IsParameterKind(kind)) {
      records = &s.parameters.Make();
      records->condition_values.push_back(internal::KeptValue::Of(v));
    }
  }

  // The condition is formatted in place; one that fails part-way is not kept.
  [[maybe_unused]] bool keeps_value = false;
  auto condition = [&](internal::ConditionList::Chars& out) {
    [[maybe_unused]] const std::size_t start = out.size();
    internal::AppendStateColumn(out, FieldName, TableName, s);

    // The caller sees the fall-back to "=" even if the call fails further on.
    if (downgrade && Op) *Op = CLAUSE_EQUALS;

    internal::ConditionInfo info{.logic = Logic, .parameter = {}};
    // "= NULL" matches nothing and "= " is no SQL: a missing value is asked
    // for with IS NULL, and no other comparison has a meaning for it.
    if (s.null_comparisons && (kind == kNull || kind == kEmpty)) {
      if (op == CLAUSE_EQUALS) {
        out.append(u" IS NULL");
      } else if (op == CLAUSE_DOESNOTEQUAL) {
        out.append(u" IS NOT NULL");
      } else {
        throw Error::FromNumber(kErrInvalidUseOfNull);
      }
      return info;
    }

    out.push_back(u' ');
    out.append(internal::OperatorText(op));
    out.push_back(u' ');
    [[maybe_unused]] const std::size_t literal = out.size() - start;
    [[maybe_unused]] const auto [form, escape_suffix] = AppendConditionValue(out, v, op, s);
    if constexpr (kKeepsParameters) {
      if (form != ParameterForm::kInline && literal <= ConditionParameter::kMaxBegin) {
        info.parameter = ConditionParameter{.begin = static_cast<std::uint32_t>(literal),
                                            .form = static_cast<std::uint32_t>(form),
                                            .escape_suffix = escape_suffix};
        keeps_value = form == ParameterForm::kKept;
      }
    }
    return info;
  };
  if constexpr (!kKeepsParameters) {
    s.where_items.AppendRecord(condition);
  } else {
    try {
      s.where_items.AppendRecord(condition);
    } catch (...) {
      if (records != nullptr) {
        records->condition_values.truncate(records->condition_values.size() - 1);
      }
      throw;
    }
    if (records != nullptr && !keeps_value) {
      records->condition_values.truncate(records->condition_values.size() - 1);
    }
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
  if (s.keeps_parameters) {
    RecordCondition<true>(s, FieldName, v, TableName, Op, Logic);
  } else {
    RecordCondition<false>(s, FieldName, v, TableName, Op, Logic);
  }
}

}  // namespace orbelin
