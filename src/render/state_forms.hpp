// Names and literals in the form a state's settings ask for: the chosen
// engine's profile, or the dialect's forms when the engine is generic, so
// that a generic state writes exactly what clsOrbelin writes.
#ifndef ORBELIN_RENDER_STATE_FORMS_HPP_
#define ORBELIN_RENDER_STATE_FORMS_HPP_

#include <string>
#include <string_view>

#include "orbelin/enums.hpp"
#include "orbelin/value.hpp"
#include "render/engine_profile.hpp"
#include "render/formatting.hpp"
#include "render/state.hpp"

namespace orbelin::internal {

inline bool HasEngine(const BuilderState& s) noexcept { return s.engine != ENGINE_GENERIC; }
inline Engine EngineOf(const BuilderState& s) noexcept { return static_cast<Engine>(s.engine); }

// FormatName, or the engine's name. Throws as they do (6, 25070).
template <typename Out>
void AppendStateName(Out& out, std::u16string_view name, const BuilderState& s) {
  if (!HasEngine(s)) [[likely]] {
    AppendFormattedName(out, name, s.auto_bracket);
  } else {
    AppendEngineName(out, name, EngineOf(s), s.auto_bracket);
  }
}

inline std::u16string StateName(std::u16string_view name, const BuilderState& s) {
  if (!HasEngine(s)) [[likely]] {
    return FormatName(name, s.auto_bracket);
  }
  return EngineName(name, EngineOf(s), s.auto_bracket);
}

// ColumnText, or the engine's column text.
template <typename Out>
void AppendStateColumn(Out& out, std::u16string_view field, std::u16string_view table,
                       const BuilderState& s) {
  if (!HasEngine(s)) [[likely]] {
    AppendColumnText(out, field, table, s.auto_bracket);
  } else {
    AppendEngineColumnText(out, field, table, EngineOf(s), s.auto_bracket);
  }
}

// A quoted text: QuoteText, or the engine's text literal (throws 25080).
template <typename Out>
void AppendStateText(Out& out, std::u16string_view text, const BuilderState& s) {
  if (!HasEngine(s)) [[likely]] {
    AppendQuoted(out, text);
  } else {
    AppendEngineText(out, text, EngineOf(s));
  }
}

// A date value's literal: the dialect's, or the engine's (throws 25080).
inline std::u16string StateDate(const Value& date, const BuilderState& s) {
  if (!HasEngine(s)) [[likely]] {
    return DateLiteral(date, s.sql_type);
  }
  return EngineDate(date, EngineOf(s));
}

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_STATE_FORMS_HPP_
