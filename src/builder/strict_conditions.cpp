// Strict's refusals of conditions that would match every row or not run.
#include "builder/strict_conditions.hpp"

#include <cstdint>
#include <string_view>

#include "orbelin/enums.hpp"
#include "orbelin/error.hpp"
#include "render/engine_profile.hpp"
#include "render/formatting.hpp"
#include "render/state_forms.hpp"

namespace orbelin::internal {
namespace {

bool IsLogic(std::int32_t logic) noexcept { return logic == LOGIC_AND || logic == LOGIC_OR; }

bool IsOperator(std::int32_t op) noexcept { return op >= CLAUSE_EQUALS && op <= CLAUSE_ENDWITH; }

bool IsPattern(std::int32_t op) noexcept {
  return op == CLAUSE_LIKE || op == CLAUSE_STARTWITH || op == CLAUSE_ENDWITH;
}

bool IsBlank(char16_t c) noexcept {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Whether a pattern made of text matches every value of the lengths it
// allows: it has no character that is not a wildcard. The characters that
// EscapeWildcards escapes are literal, so only an empty text has none then.
bool HasNoLiteral(std::u16string_view text, const BuilderState& s) {
  if (s.escape_wildcards && s.auto_like && s.auto_quote) return text.empty();
  const EngineProfile& profile = ProfileOf(s);
  const char16_t any = profile.wildcard;
  const char16_t one = profile.single_wildcard;
  for (char16_t c : text) {
    if (c != any && c != one) return false;
  }
  return true;
}

}  // namespace

void CheckStrictCondition(const BuilderState& s, ValueKind kind, std::u16string_view text,
                          std::int32_t op, std::int32_t logic) {
  if (!s.strict) return;
  if (!IsOperator(op) || !IsLogic(logic)) throw Error::FromNumber(kErrNotEnumerationMember);
  if (kind == kEmpty && !s.null_comparisons) throw Error::FromNumber(kErrConditionWithoutValue);
  if (kind == kText && IsPattern(op) && HasNoLiteral(text, s)) {
    throw Error::FromNumber(kErrPatternMatchesAll);
  }
}

void CheckStrictColumn(const BuilderState& s, std::u16string_view field,
                       std::u16string_view table) {
  if (!s.strict) return;
  TextBuffer column;
  AppendStateColumn(column, field, table, s);
  if (!IsWrittenName(column, ProfileOf(s))) throw Error::FromNumber(kErrColumnNotAName);
}

void CheckStrictClause(const BuilderState& s, std::u16string_view clause, std::int32_t logic) {
  if (!s.strict) return;
  if (!IsLogic(logic)) throw Error::FromNumber(kErrNotEnumerationMember);
  for (char16_t c : clause) {
    if (!IsBlank(c)) return;
  }
  throw Error::FromNumber(kErrBlankCondition);
}

}  // namespace orbelin::internal
