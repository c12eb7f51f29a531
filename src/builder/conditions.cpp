// AddSimpleWhereClause: one WHERE condition built from a column, an operator
// and a value, recorded as finished text with where its parameter sits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_util.hpp"
#include "builder/builder_state.hpp"
#include "builder/strict_conditions.hpp"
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

constexpr std::uint32_t kInlineBits = ConditionParameter::Bits(ParameterForm::kInline, false);
constexpr std::uint32_t kKeptBits = ConditionParameter::Bits(ParameterForm::kKept, false);

bool IsPatternOperator(std::int32_t op) noexcept {
  constexpr std::uint32_t kPatterns =
      1u << CLAUSE_LIKE | 1u << CLAUSE_STARTWITH | 1u << CLAUSE_ENDWITH;
  return static_cast<std::uint32_t>(op) < 32 && (kPatterns >> op & 1u) != 0;
}

// Conditions are recorded on one of two paths, chosen once per call: a
// clsOrbelin's, which keeps no parameters, and a clsOrbelinEx's
// (kExtended), which keeps where its parameter sits. Both write the forms of
// the state's profile.

// Appends a text literal; for a clsOrbelinEx (kExtended), a literal that is
// not the text quoted with its apostrophes doubled has the text kept
// (keep_text) as its parameter. Gives ConditionParameter::Bits of the form
// of the parameter, without the suffix.
template <bool kExtended, typename KeepText>
[[gnu::always_inline]] inline std::uint32_t AppendTextLiteral(
    internal::ConditionList::Chars& out, std::u16string_view text,
    const internal::EngineProfile& profile, KeepText& keep_text) {
  [[maybe_unused]] const std::size_t begin = out.size();
  internal::AppendProfileText(out, text, profile);
  constexpr std::uint32_t kQuoted = ConditionParameter::Bits(ParameterForm::kQuotedText, false);
  if constexpr (kExtended) {
    // A dialect quotes every text in the quoted form.
    const std::u16string_view literal(out.data() + begin, out.size() - begin);
    if (profile.checks_texts && !internal::IsQuotedTextForm(literal)) [[unlikely]] {
      keep_text(text);
      return ConditionParameter::Bits(ParameterForm::kKeptText, false);
    }
    // Two quotes and the text alone: no apostrophe was doubled ('...'; an
    // N'...' literal is left to be undoubled when read).
    if (literal.size() == text.size() + 2) {
      return ConditionParameter::WithNothingDoubled(kQuoted);
    }
  }
  return kQuoted;
}

// Whether a pattern condition matches the value's characters literally: only
// a clsOrbelinEx (kExtended) escapes wildcards, and only in a quoted text.
template <bool kExtended>
bool MatchesLiterally(const internal::BuilderState& s, ValueKind kind) noexcept {
  return kExtended && s.escape_wildcards && s.auto_like && s.auto_quote && kind == kText;
}

// Appends the right-hand side of a condition: the value as a pattern for the
// three LIKE forms, otherwise as a literal. Gives ConditionParameter::Bits
// of the form its parameter takes and of whether kBangEscapeSuffix follows
// the literal. Only a clsOrbelinEx (kExtended) can escape wildcards.
template <bool kExtended, typename Arg, typename KeepText>
[[gnu::always_inline]] inline std::uint32_t AppendConditionValue(
    internal::ConditionList::Chars& out, const Arg& v, ValueKind kind, std::int32_t op,
    const internal::BuilderState& s, KeepText& keep_text) {
  const internal::EngineProfile& profile = internal::ProfileOf(s);
  if (!IsPatternOperator(op)) {
    // A bare date after "=" or "<" would be read as arithmetic
    // (2026-12-22 is 1992), so a date always becomes a literal of the
    // dialect or engine; a Boolean takes the profile's word.
    if (kind == kDate) {
      out.append(internal::ProfileDate(internal::ValueOf(v), profile));
      return kKeptBits;
    }
    if (kind == kBoolean) {
      out.append(internal::ProfileBoolean(internal::ValueOf(v).boolean(), profile));
      return kKeptBits;
    }
  }
  // An integer, the commonest number, is written where it goes; it is a
  // parameter as every number is.
  if (!IsPatternOperator(op) && internal::IsIntegerKind(kind)) {
    internal::AppendDecimal(out, internal::ValueOf(v).integer());
    return kKeptBits;
  }
  // A text is used where it is; any other value is converted first.
  const bool is_text = kind == kText;
  const std::u16string converted = is_text ? std::u16string() : ToText(internal::ValueOf(v));
  const std::u16string_view text = is_text ? std::u16string_view(v.text()) : converted;
  if (!IsPatternOperator(op)) {
    if (is_text && s.auto_quote) {
      return AppendTextLiteral<kExtended>(out, text, profile, keep_text);
    }
    out.append(text);
    // Unquoted text is SQL the client wrote, and empty has no literal at all.
    return internal::IsParameterKind(kind) ? kKeptBits : kInlineBits;
  }
  // A pattern is made of the value's text whatever its kind: the wildcards go
  // in first so that quoting puts them inside the apostrophes. A text that is
  // to match literally has its special characters escaped between them.
  internal::TextBuffer pattern;
  const bool literal = MatchesLiterally<kExtended>(s, kind);
  const char16_t w = literal && profile.wildcard_escape == internal::WildcardEscape::kGlob
                         ? u'*'
                         : profile.wildcard;
  std::u16string_view suffix;
  if (s.auto_like && op != CLAUSE_STARTWITH) pattern.push_back(w);
  if (literal) {
    suffix = internal::AppendEscapedPatternValue(pattern, text, profile.wildcard_escape);
  } else {
    pattern.append(text);
  }
  if (s.auto_like && op != CLAUSE_ENDWITH) pattern.push_back(w);
  if (!s.auto_quote) {
    out.append(pattern);
    return kInlineBits;
  }
  const std::uint32_t bits = AppendTextLiteral<kExtended>(out, pattern, profile, keep_text);
  if constexpr (kExtended) {
    if (!suffix.empty()) {
      out.append(suffix);
      return bits | ConditionParameter::Bits(ParameterForm::kInline, true);
    }
  }
  return bits;
}

// Records a condition whose value passed the checks: a clsOrbelin's as
// finished text, a clsOrbelinEx's (kExtended) with its settings and where
// its parameter sits, and the Value of a number, date or Boolean.
template <bool kExtended, typename Arg>
[[gnu::always_inline]] inline void RecordCondition(internal::BuilderState& s,
                                                   std::u16string_view FieldName, const Arg& v,
                                                   std::u16string_view TableName,
                                                   CLAUSE_OPERATOR* Op, WHERE_CLAUSE_LOGIC Logic) {
  const ValueKind kind = v.kind();
  [[maybe_unused]] bool keeps_value = false;
  [[maybe_unused]] bool kept_text = false;
  // A text whose literal is not it quoted is kept as its parameter,
  // unless its literal stays inline.
  [[maybe_unused]] bool may_keep_text = true;
  auto keep_text = [&](std::u16string_view text) {
    if (!may_keep_text) return;
    s.parameters.Make().condition_texts.push_back(text);
    kept_text = true;
  };

  // The condition is formatted in place; one that fails part-way is not kept.
  auto condition = [&](internal::ConditionList::Chars& out) {
    [[maybe_unused]] const std::size_t start = out.size();
    internal::AppendStateColumn(out, FieldName, TableName, s);

    // Only LIKE falls back to "=" for a value that is not text, and the caller
    // sees the change even if the call fails further on. The starts-with and
    // ends-with forms keep their wildcard even for a number ("Code LIKE '12%'").
    std::int32_t op = Op ? *Op : kDefaultOp;
    internal::ConditionInfo info{.logic = Logic, .parameter = {}};
    if (kind != kText) {
      if (op == CLAUSE_LIKE) {
        op = CLAUSE_EQUALS;
        if (Op) *Op = CLAUSE_EQUALS;
      }
      if constexpr (kExtended) {
        // "= NULL" matches nothing and "= " is no SQL: a missing value is
        // asked for with IS NULL, and no other comparison has a meaning for it.
        if ((kind == kNull || kind == kEmpty) && s.null_comparisons) {
          if (op == CLAUSE_EQUALS) {
            out.append(u" IS NULL");
          } else if (op == CLAUSE_DOESNOTEQUAL) {
            out.append(u" IS NOT NULL");
          } else {
            throw Error::FromNumber(kErrInvalidUseOfNull);
          }
          return info;
        }
      }
    }

    if (IsPatternOperator(op) && MatchesLiterally<kExtended>(s, kind)) {
      out.push_back(u' ');
      out.append(internal::EscapedPatternOperator(internal::ProfileOf(s).wildcard_escape));
      out.push_back(u' ');
    } else {
      out.append(internal::SpacedOperatorText(op));
    }
    [[maybe_unused]] const std::size_t literal = out.size() - start;
    may_keep_text = literal <= ConditionParameter::kMaxBegin;
    [[maybe_unused]] const std::uint32_t bits =
        AppendConditionValue<kExtended>(out, v, kind, op, s, keep_text);
    if constexpr (kExtended) {
      // A literal too far in for its start to be kept stays inline.
      if (literal > ConditionParameter::kMaxBegin) [[unlikely]]
        return info;
      if (bits != kInlineBits) info.parameter = ConditionParameter::At(literal, bits);
      keeps_value = bits == kKeptBits;
    }
    return info;
  };
  if constexpr (kExtended) {
    try {
      s.where_items.AppendRecord(condition);
    } catch (...) {
      if (kept_text) {
        internal::KeptTexts& texts = s.parameters.get()->condition_texts;
        texts.truncate(texts.size() - 1);
      }
      throw;
    }
  } else {
    s.where_items.AppendRecord(condition);
  }
  if constexpr (kExtended) {
    // The Value goes in after its condition, which is dropped again should
    // keeping the Value fail, so that the two stay in step.
    if (keeps_value) {
      try {
        // Only numbers, dates and Booleans are kept, never a text read in place.
        s.parameters.Make().condition_values.push_back(
            internal::KeptValue::Of(internal::ValueOf(v), kind));
      } catch (...) {
        s.where_items.truncate(s.where_items.size() - 1);
        throw;
      }
    }
  }
}

// The checks a value passes before its condition is recorded.
template <typename Arg>
[[gnu::always_inline]] inline void CheckCondition(const internal::BuilderState& s, const Arg& v) {
  if (!internal::IsValidArgument(v)) throw Error::FromNumber(kErrInvalidArgumentType);
  // The new condition takes position size + 1, a 16-bit number.
  if (s.where_items.size() >= static_cast<std::size_t>(internal::kMaxPosition)) {
    throw Error::FromNumber(kErrOverflow);
  }
}

// Records a condition on either path.
template <typename Arg>
void AddCondition(internal::BuilderState& s, std::u16string_view FieldName, const Arg& value,
                  std::u16string_view TableName, CLAUSE_OPERATOR* Op, WHERE_CLAUSE_LOGIC Logic) {
  const auto& v = internal::LookedThrough(value);
  CheckCondition(s, v);
  if (s.strict) [[unlikely]] {
    const ValueKind kind = v.kind();
    internal::CheckStrictCondition(s, kind, kind == kText ? std::u16string_view(v.text()) : u"",
                                   Op ? *Op : kDefaultOp, Logic);
    internal::CheckStrictColumn(s, FieldName, TableName);
  }
  // Only a clsOrbelinEx keeps parameters, and only it has the settings the
  // extended path reads.
  if (!s.keeps_parameters) {
    RecordCondition<false>(s, FieldName, v, TableName, Op, Logic);
  } else {
    RecordCondition<true>(s, FieldName, v, TableName, Op, Logic);
  }
}

}  // namespace

void clsOrbelin::AddSimpleWhereClause(std::u16string_view FieldName, const Value& value,
                                      std::u16string_view TableName, CLAUSE_OPERATOR Op,
                                      WHERE_CLAUSE_LOGIC Logic) {
  AddCondition(state(), FieldName, value, TableName, &Op, Logic);
}

void clsOrbelin::AddSimpleWhereClause(std::u16string_view FieldName, const Value& value,
                                      std::u16string_view TableName, CLAUSE_OPERATOR* Op,
                                      WHERE_CLAUSE_LOGIC Logic) {
  AddCondition(state(), FieldName, value, TableName, Op, Logic);
}

void clsOrbelin::AddSimpleWhereClause(std::u16string_view FieldName, const ValueView& value,
                                      std::u16string_view TableName, CLAUSE_OPERATOR Op,
                                      WHERE_CLAUSE_LOGIC Logic) {
  AddCondition(state(), FieldName, value, TableName, &Op, Logic);
}

void clsOrbelin::AddSimpleWhereClause(std::u16string_view FieldName, const ValueView& value,
                                      std::u16string_view TableName, CLAUSE_OPERATOR* Op,
                                      WHERE_CLAUSE_LOGIC Logic) {
  AddCondition(state(), FieldName, value, TableName, Op, Logic);
}

void clsOrbelin::AddConditionOf(std::u16string_view FieldName, const Value& value,
                                std::u16string_view TableName, CLAUSE_OPERATOR* Op,
                                WHERE_CLAUSE_LOGIC Logic) {
  AddCondition(state(), FieldName, value, TableName, Op, Logic);
}

}  // namespace orbelin
