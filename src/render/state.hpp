// What a clsOrbelin keeps between calls: the recorded parts of a statement and
// the settings they were recorded under (a clsOrbelinEx's among them). The
// builder writes it, the renderer reads it.
#ifndef ORBELIN_RENDER_STATE_HPP_
#define ORBELIN_RENDER_STATE_HPP_

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/text_list.hpp"
#include "base/value_list.hpp"
#include "orbelin/enums.hpp"
#include "orbelin/statement.hpp"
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

// The statement text with placeholders and the parameters in their order,
// from one rendering.
using ParameterizedStatement = Statement;

// A statement kept for the next read; no part of the state as such: a copy
// starts without one, and it is equal to any other.
class KeptStatement {
 public:
  KeptStatement() = default;
  KeptStatement(const KeptStatement&) noexcept {}
  KeptStatement& operator=(const KeptStatement&) noexcept {
    statement_.reset();
    return *this;
  }
  KeptStatement(KeptStatement&&) noexcept {}
  KeptStatement& operator=(KeptStatement&&) noexcept {
    statement_.reset();
    return *this;
  }
  const ParameterizedStatement* get() const noexcept { return statement_.get(); }
  void Keep(ParameterizedStatement statement) {
    statement_ = std::make_unique<ParameterizedStatement>(std::move(statement));
  }
  void Drop() noexcept { statement_.reset(); }
  bool operator==(const KeptStatement&) const noexcept { return true; }

 private:
  std::unique_ptr<ParameterizedStatement> statement_;
};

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
  // How many value entries, from the first, a clsOrbelin recorded before a
  // clsOrbelinEx took its statement: they have no records, and their
  // literals stay in the text with parameters.
  std::size_t foreign_values = 0;
  // The statement with its parameters as last read, until the state next
  // changes.
  mutable KeptStatement kept_statement;

  bool operator==(const BuilderState&) const = default;
};

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_STATE_HPP_
