// What a clsOrbelin keeps between calls: the recorded parts of a statement and
// the settings they were recorded under (a clsOrbelinEx's among them). The builder writes it, the
// renderer reads it; tests reach it through StateAccess.
#ifndef ORBELIN_RENDER_STATE_HPP_
#define ORBELIN_RENDER_STATE_HPP_

#include <cstdint>
#include <string>

#include "base/text_list.hpp"
#include "base/value_list.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/enums.hpp"
#include "render/from_source.hpp"
#include "render/parameters.hpp"

namespace orbelin::internal {

// Positions in the table, condition and sort lists are 16-bit signed numbers,
// so each holds at most this many entries.
inline constexpr std::int32_t kMaxPosition = 32767;

// What belongs to one condition besides its text: how it joins the
// conditions before it (LOGIC_AND, any other number OR) and, for a
// clsOrbelinEx, where its parameter sits. Kept in the same entry as the text;
// more fields can join it at the cost of their size.
struct ConditionInfo {
  std::int32_t logic = LOGIC_AND;
  ConditionParameter parameter;
  bool operator==(const ConditionInfo&) const = default;
};
using ConditionList = TextRecords<ConditionInfo>;

// What belongs to one sort column besides its text.
struct SortInfo {
  bool descending = false;
  bool operator==(const SortInfo&) const = default;
};
using SortList = TextRecords<SortInfo>;

struct BuilderState {
  TextList field_items;
  ValueList value_items;
  ConditionList where_items;
  SortList order_items;
  FromSource from;

  std::int32_t statement_type = TYPE_SELECT;
  std::int32_t sql_type = SQL_TYPE_ANSI;
  bool auto_quote = true;
  bool auto_like = true;
  bool auto_bracket = true;
  // The statement of the last successful rendering, made when it is needed:
  // clsOrbelin::state() and StateAccess see it made.
  std::u16string sql_text;

  // clsOrbelinEx's settings; at these defaults a state renders as a
  // clsOrbelin's. engine is always an ENGINE_TYPE and parameter_style a
  // PARAMETER_STYLE.
  std::int32_t engine = ENGINE_GENERIC;
  std::int32_t parameter_style = PARAMETER_QUESTION;
  bool escape_wildcards = false;
  bool null_comparisons = false;
  bool strict = false;
  // Whether the state keeps where its parameters sit (a clsOrbelinEx's does),
  // and the records that need more than a condition's own entry.
  bool keeps_parameters = false;
  ParameterBox parameters;

  bool operator==(const BuilderState&) const = default;
};

// The whole state of an instance, the last statement made.
struct StateAccess {
  static BuilderState& Of(clsOrbelin& b) { return b.state(); }
  static const BuilderState& Of(const clsOrbelin& b) {
    if (b.last_statement_pending_) b.KeepLastStatement();
    return b.state();
  }
};

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_STATE_HPP_
