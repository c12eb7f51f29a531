// clsOrbelinEx's own members: its settings, which the shared core reads when
// it records and renders, and the reads of the statement with bound
// parameters and of the source tables.
#include "orbelin/builder_ex.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builder/from_sources.hpp"
#include "render/build_sql.hpp"
#include "render/engine_profile.hpp"
#include "render/state.hpp"
#include "render/state_forms.hpp"

namespace orbelin {

using internal::BuilderState;

clsOrbelinEx::clsOrbelinEx() : clsOrbelin(Extended{}) {}

ENGINE_TYPE clsOrbelinEx::Engine() const { return static_cast<ENGINE_TYPE>(state().engine); }

void clsOrbelinEx::Engine(ENGINE_TYPE engine) {
  const std::optional<internal::Engine> known = internal::EngineFromNumber(engine);
  if (!known) return;
  BuilderState& s = state();
  internal::SetProfile(s, *known, s.sql_type);
}

bool clsOrbelinEx::EscapeWildcards() const { return state().escape_wildcards; }
void clsOrbelinEx::EscapeWildcards(bool on) { state().escape_wildcards = on; }

bool clsOrbelinEx::NullComparisons() const { return state().null_comparisons; }
void clsOrbelinEx::NullComparisons(bool on) { state().null_comparisons = on; }

PARAMETER_STYLE clsOrbelinEx::ParameterStyle() const {
  return static_cast<PARAMETER_STYLE>(state().parameter_style);
}
void clsOrbelinEx::ParameterStyle(PARAMETER_STYLE style) {
  if (style >= PARAMETER_QUESTION && style <= PARAMETER_NATIVE) {
    state().parameter_style = style;
  }
}

bool clsOrbelinEx::Strict() const { return state().strict; }
void clsOrbelinEx::Strict(bool on) { state().strict = on; }

namespace {

internal::ParameterizedStatement ReadParameterized(const BuilderState& s) {
  if (s.strict) internal::CheckStrict(s);
  return internal::BuildParameterizedSQL(s);
}

}  // namespace

std::u16string clsOrbelinEx::ParameterizedSQL() const { return ReadParameterized(state()).text; }

Value clsOrbelinEx::Parameters() const {
  return Value::Array(std::move(ReadParameterized(state()).parameters));
}

Value clsOrbelinEx::TableNames() const {
  const std::vector<std::u16string_view> names = internal::SourceTableNames(state().from);
  std::vector<Value> items;
  items.reserve(names.size());
  for (std::u16string_view name : names) items.emplace_back(std::u16string(name));
  return Value::Array(std::move(items));
}

}  // namespace orbelin
