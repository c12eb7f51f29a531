// Names and literals in the form a state's profile asks for: the chosen
// engine's, or the dialect's when the engine is generic, so that a generic
// state writes exactly what clsOrbelin writes.
#ifndef ORBELIN_RENDER_STATE_FORMS_HPP_
#define ORBELIN_RENDER_STATE_FORMS_HPP_

#include <string>
#include <string_view>

#include "orbelin/enums.hpp"
#include "orbelin/error.hpp"
#include "orbelin/value.hpp"
#include "render/engine_profile.hpp"
#include "render/formatting.hpp"
#include "render/state.hpp"

namespace orbelin::internal {

// The record names and literals are recorded and rendered with: the
// engine's, or the dialect's when the engine is generic.
inline const EngineProfile& ProfileOf(const BuilderState& s) noexcept {
  if (s.engine == ENGINE_GENERIC) [[likely]]
    return DialectProfile(s.sql_type);
  return ProfileFor(static_cast<Engine>(s.engine), s.sql_type);
}

// Whether anything of the statement is recorded: a column, a value, a
// condition, a sort column or a FROM source.
inline bool HasRecordedParts(const BuilderState& s) noexcept {
  return !s.field_items.empty() || !s.value_items.empty() || !s.where_items.empty() ||
         !s.order_items.empty() || !s.from.empty();
}

// Chooses engine (ENGINE_GENERIC: the dialect sql_type) and, for an engine,
// the dialect its record implies, so that the two never disagree. The parts
// already recorded are in the forms of the engine in force, so a statement
// that has any keeps its engine: a change fails with Error 25130 and changes
// nothing, and the text is never a mix of two engines' forms. The dialect of
// the generic engine may change, as it always could.
inline void SetProfile(BuilderState& s, Engine engine, std::int32_t sql_type) {
  if (s.engine != static_cast<std::int32_t>(engine) && HasRecordedParts(s)) {
    throw Error::FromNumber(kErrEngineFixedByRecordedParts);
  }
  s.engine = static_cast<std::int32_t>(engine);
  s.sql_type = ProfileFor(engine, sql_type).sql_type;
}

// The dialects' records write names with FormatName and texts with
// AppendQuoted, checking nothing (engine_profile_test holds them to it): the
// generic engine takes those forms without reading its record, on the path
// every clsOrbelin takes.

// The name as the state's profile writes it. Throws as FormatName and the
// engine's names do (6, 25070).
template <typename Out>
void AppendStateName(Out& out, std::u16string_view name, const BuilderState& s) {
  if (s.engine == ENGINE_GENERIC) [[likely]] {
    AppendFormattedName(out, name, s.auto_bracket);
  } else {
    AppendProfileName(out, name, ProfileOf(s), s.auto_bracket);
  }
}

inline std::u16string StateName(std::u16string_view name, const BuilderState& s) {
  return ProfileName(name, ProfileOf(s), s.auto_bracket);
}

// The column text as the state's profile writes it. Inlined: a condition's
// recording is too large for the compiler to take it in by itself.
template <typename Out>
[[gnu::always_inline]] inline void AppendStateColumn(Out& out, std::u16string_view field,
                                                     std::u16string_view table,
                                                     const BuilderState& s) {
  if (s.engine == ENGINE_GENERIC) [[likely]] {
    AppendColumnText(out, field, table, s.auto_bracket);
  } else {
    AppendProfileColumn(out, field, table, ProfileOf(s), s.auto_bracket);
  }
}

// A quoted text (throws 25080 where the profile refuses it).
template <typename Out>
void AppendStateText(Out& out, std::u16string_view text, const BuilderState& s) {
  if (s.engine == ENGINE_GENERIC) [[likely]] {
    AppendQuoted(out, text);
  } else {
    AppendProfileText(out, text, ProfileOf(s));
  }
}

// A date value's literal (throws 25080 where the profile refuses it).
inline std::u16string StateDate(const Value& date, const BuilderState& s) {
  return ProfileDate(date, ProfileOf(s));
}

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_STATE_FORMS_HPP_
