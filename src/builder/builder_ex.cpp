// clsOrbelinEx's own members: its settings, which the shared core reads when
// it records and renders, and the reads of the statement with bound
// parameters and of the source tables.
#include "orbelin/builder_ex.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builder/builder_state.hpp"
#include "builder/from_sources.hpp"
#include "render/build_sql.hpp"
#include "render/engine_profile.hpp"
#include "render/state.hpp"
#include "render/state_forms.hpp"

namespace orbelin {

using internal::BuilderState;

clsOrbelinEx::clsOrbelinEx() : clsOrbelin(Extended{}) {}
clsOrbelinEx::clsOrbelinEx(const clsOrbelinEx& other) : clsOrbelin(other, Extended{}) {}
clsOrbelinEx::clsOrbelinEx(clsOrbelinEx&& other) noexcept
    : clsOrbelin(std::move(other), Extended{}) {}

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

internal::ParameterizedStatement Render(const BuilderState& s) {
  if (s.strict) internal::CheckStrict(s);
  return internal::BuildParameterizedSQL(s);
}

}  // namespace

// The first read renders and keeps the statement; the next change drops it
// (clsOrbelin::state()).
const Statement& clsOrbelinEx::KeptStatement() const {
  const BuilderState& s = state();
  if (const internal::ParameterizedStatement* kept = s.kept_statement.get()) return *kept;
  s.kept_statement.Keep(Render(s));
  statement_kept_ = true;
  return *s.kept_statement.get();
}

std::u16string clsOrbelinEx::ParameterizedSQL() const { return KeptStatement().text; }

Value clsOrbelinEx::Parameters() const { return Value::Array(KeptStatement().parameters); }

Statement clsOrbelinEx::Build() const {
  const BuilderState& s = state();
  if (const internal::ParameterizedStatement* kept = s.kept_statement.get()) {
    return *kept;
  }
  return Render(s);
}

Value clsOrbelinEx::TableNames() const {
  const std::vector<std::u16string_view> names =
      internal::SourceTableNames(state().from, internal::ProfileOf(state()));
  std::vector<Value> items;
  items.reserve(names.size());
  for (std::u16string_view name : names) items.emplace_back(std::u16string(name));
  return Value::Array(std::move(items));
}

}  // namespace orbelin
