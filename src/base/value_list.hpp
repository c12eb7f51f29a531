// ValueList: the values of an INSERT or UPDATE, texts kept back to back.
#ifndef ORBELIN_BASE_VALUE_LIST_HPP_
#define ORBELIN_BASE_VALUE_LIST_HPP_

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/small_vector.hpp"
#include "orbelin/value.hpp"

namespace orbelin::internal {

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
  // Whether every entry is a text, and the length of the texts together:
  // they lie back to back, each where the one before ends.
  bool all_texts() const noexcept { return values_.empty(); }
  std::size_t text_length() const noexcept { return chars_.size(); }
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

  // Drops the entries from position size on; size must not exceed size().
  void truncate(std::size_t size) noexcept {
    std::size_t chars = 0;
    std::size_t values = 0;
    // The last text and the last Value before size mark where the buffers end.
    for (std::size_t i = size; i-- > 0 && (chars == 0 || values == 0);) {
      const Entry& e = entries_[i];
      if (e.begin != kValueEntry) {
        if (chars == 0) chars = e.end;
      } else if (values == 0) {
        values = e.end + 1;
      }
    }
    chars_.truncate(chars);
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(values), values_.end());
    entries_.truncate(size);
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

}  // namespace orbelin::internal

#endif  // ORBELIN_BASE_VALUE_LIST_HPP_
