// The members a clsOrbelin keeps between calls. Internal: reached by the
// builder's own files, the renderer and tests through StateAccess.
#ifndef ORBELIN_BUILDER_STATE_HPP_
#define ORBELIN_BUILDER_STATE_HPP_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "builder/text_list.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/enums.hpp"
#include "orbelin/value.hpp"

namespace orbelin::internal {

// Positions in the table, condition and sort lists are 16-bit signed numbers,
// so each holds at most this many entries.
inline constexpr std::int32_t kMaxPosition = 32767;

// The value list of INSERT and UPDATE: Values in order. A text, which is
// what most values are once recorded, is kept back to back with the other
// texts in one buffer, so that recording it costs no allocation of its own;
// a Value of any other kind is kept as it is. The buffers keep next to
// nothing inside the list, so that the builder's state stays small enough
// for the allocator's fastest path, and grow through realloc.
class ValueList {
 public:
  // The buffer the texts are kept in, which formatting can append to.
  using Chars = SmallVector<char16_t, 4>;

  ValueList() = default;
  ValueList(std::initializer_list<Value> values) {
    for (const Value& v : values) push_back(v);
  }

  // Appends v, looked through.
  void push_back(const Value& v) {
    if (v.kind() == kText) {
      AddText(v.text());
      return;
    }
    values_.push_back(v.Own());
    try {
      entries_.push_back({kValueEntry, values_.size() - 1});
    } catch (...) {
      values_.pop_back();
      throw;
    }
  }
  // Appends a text, as push_back(Value(text)) does.
  void AddText(std::u16string_view text) {
    AppendText([text](Chars& chars) { chars.append(text); });
  }
  // Appends the text that write(chars) appends to chars, formatted in place.
  // When write throws, the list stays as it was.
  template <typename Write>
  void AppendText(Write&& write) {
    const std::size_t begin = chars_.size();
    try {
      write(chars_);
      entries_.push_back({begin, chars_.size()});
    } catch (...) {
      chars_.truncate(begin);
      throw;
    }
  }

  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  // The Value at i, made afresh for a text; the renderer reads value() and
  // text() instead.
  Value operator[](std::size_t i) const {
    const Value* v = value(i);
    return v != nullptr ? *v : Value(std::u16string(text(i)));
  }
  // The Value at i, or nullptr when it is a text, which text(i) gives.
  const Value* value(std::size_t i) const noexcept {
    const Entry& e = entries_[i];
    return e.begin == kValueEntry ? &values_[e.end] : nullptr;
  }
  std::u16string_view text(std::size_t i) const noexcept {
    const Entry& e = entries_[i];
    return std::u16string_view(chars_.data() + e.begin, e.end - e.begin);
  }

  void clear() noexcept {
    chars_.clear();
    values_.clear();
    entries_.clear();
  }
  // Equal lists hold the same texts and Values in the same order.
  bool operator==(const ValueList&) const = default;

 private:
  // A text entry is chars_[begin, end); a Value entry has begin kValueEntry
  // and is values_[end].
  struct Entry {
    std::size_t begin;
    std::size_t end;
    bool operator==(const Entry&) const = default;
  };
  static constexpr std::size_t kValueEntry = static_cast<std::size_t>(-1);

  Chars chars_;
  std::vector<Value> values_;
  SmallVector<Entry, 1> entries_;
};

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

#endif  // ORBELIN_BUILDER_STATE_HPP_
