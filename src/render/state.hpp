// What a clsOrbelin keeps between calls: the recorded parts of a statement and
// the settings they were recorded under. The builder writes it, the renderer
// reads it; tests reach it through StateAccess.
#ifndef ORBELIN_RENDER_STATE_HPP_
#define ORBELIN_RENDER_STATE_HPP_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/text_list.hpp"
#include "base/value_list.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/enums.hpp"
#include "orbelin/value.hpp"

namespace orbelin::internal {

// Positions in the table, condition and sort lists are 16-bit signed numbers,
// so each holds at most this many entries.
inline constexpr std::int32_t kMaxPosition = 32767;

struct BuilderState {
  TextList field_items;
  ValueList value_items;
  // where_logic[k] belongs to where_items[k]; both always have the same size.
  TextList where_items;
  SmallVector<std::int32_t, 4> where_logic;
  // order_desc_flags[k] belongs to order_items[k]; both always have the same size.
  TextList order_items;
  SmallVector<bool, 4> order_desc_flags;
  TableList tables;

  // The join: two tables and two columns, formatted when it was set up. The
  // four texts are kept apart so that a name holding "@*" stays whole.
  bool has_join = false;
  std::u16string join_table1, join_field1, join_table2, join_field2;
  std::int32_t join_op = CLAUSE_EQUALS;
  std::int32_t join_type = INNER_JOIN;
  std::u16string complex_from_clause;

  std::int32_t statement_type = TYPE_SELECT;
  std::int32_t sql_type = SQL_TYPE_ANSI;
  bool auto_quote = true;
  bool auto_like = true;
  bool auto_bracket = true;
  std::u16string sql_text;  // the statement of the last successful rendering

  bool operator==(const BuilderState&) const = default;
};

// Forgets the join: names, operator and type back to their initial values.
inline void ClearJoin(BuilderState& s) noexcept {
  s.has_join = false;
  s.join_table1.clear();
  s.join_field1.clear();
  s.join_table2.clear();
  s.join_field2.clear();
  s.join_op = CLAUSE_EQUALS;
  s.join_type = INNER_JOIN;
}

// Appends an item and the entry that belongs to it, both or neither: the
// paired lists must keep the same length even when memory runs out or the
// item fails to format. The item is a text, or a function that formats it in
// place (TextList::Append).
template <typename Item, typename Entries, typename Entry>
void AppendPaired(TextList& items, Item&& item, Entries& entries, Entry entry) {
  entries.push_back(entry);
  try {
    if constexpr (std::is_convertible_v<Item, std::u16string_view>) {
      items.push_back(item);
    } else {
      items.Append(item);
    }
  } catch (...) {
    entries.pop_back();
    throw;
  }
}

struct StateAccess {
  static BuilderState& Of(clsOrbelin& b) noexcept { return *b.state_; }
  static const BuilderState& Of(const clsOrbelin& b) noexcept { return *b.state_; }
};

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_STATE_HPP_
