// Ordered lists of finished text fragments.
#ifndef ORBELIN_BASE_TEXT_LIST_HPP_
#define ORBELIN_BASE_TEXT_LIST_HPP_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/small_vector.hpp"
#include "base/text_util.hpp"

namespace orbelin::internal {

// An ordered list of texts kept back to back in one buffer, so that recording
// a fragment costs no allocation of its own. The first few texts are kept
// inside the list, so a short list allocates nothing at all.
class TextList {
 public:
  // The buffer the texts are kept in, which formatting can append to.
  using Chars = SmallVector<char16_t, 32>;

  // Appends the text that write(chars) appends to chars, formatted in place.
  // When write throws, the list stays as it was.
  template <typename Write>
  void Append(Write&& write) {
    const std::size_t begin = chars_.size();
    try {
      write(chars_);
      ends_.push_back(chars_.size());
    } catch (...) {
      chars_.truncate(begin);
      throw;
    }
  }
  void push_back(std::u16string_view text) {
    chars_.append(text);
    try {
      ends_.push_back(chars_.size());
    } catch (...) {
      chars_.truncate(ends_.empty() ? 0 : ends_.back());
      throw;
    }
  }
  void pop_back() noexcept {
    ends_.pop_back();
    chars_.truncate(ends_.empty() ? 0 : ends_.back());
  }
  std::size_t size() const noexcept { return ends_.size(); }
  bool empty() const noexcept { return ends_.empty(); }
  std::u16string_view operator[](std::size_t i) const noexcept {
    std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::u16string_view(chars_.data() + begin, ends_[i] - begin);
  }
  std::u16string_view back() const noexcept { return (*this)[size() - 1]; }
  // The length of all texts together.
  std::size_t total_length() const noexcept { return chars_.size(); }
  void clear() noexcept {
    chars_.clear();
    ends_.clear();
  }
  bool operator==(const TextList&) const = default;

 private:
  Chars chars_;
  SmallVector<std::size_t, 4> ends_;
};

// The table list: distinct names in insertion order, looked up without regard
// to letter case. A short list is scanned; a longer one is looked up through
// a hash index in constant time.
class TableList {
 public:
  // The position of a name equal to name in any letter case, or -1.
  std::ptrdiff_t Find(std::u16string_view name) const noexcept { return Find(name, Hash(name)); }
  bool Contains(std::u16string_view name) const noexcept { return Find(name) >= 0; }
  // Appends name, which must not be listed yet.
  void Add(std::u16string_view name) { Add(name, Hash(name)); }

  // The same with hash = Hash(name), for a caller that looks a name up and
  // then adds it. Hash is HashNoCase(name) once the list is indexed and 0
  // while it is scanned.
  std::size_t Hash(std::u16string_view name) const noexcept {
    return slots_.empty() ? 0 : HashNoCase(name);
  }
  std::ptrdiff_t Find(std::u16string_view name, std::size_t hash) const noexcept;
  void Add(std::u16string_view name, std::size_t hash);

  std::size_t size() const noexcept { return names_.size(); }
  bool empty() const noexcept { return names_.empty(); }
  std::u16string_view operator[](std::size_t i) const noexcept { return names_[i]; }
  const TextList& names() const noexcept { return names_; }
  void clear() noexcept;
  bool operator==(const TableList& other) const noexcept { return names_ == other.names_; }

 private:
  // Lists of up to this many names are scanned.
  static constexpr std::size_t kScannedNames = 8;

  void Index();
  void Rehash(std::size_t slot_count);

  TextList names_;
  // The index, empty while the list is scanned: the HashNoCase of each name,
  // kept for rehashing, and open addressing slots (0 free, else position + 1).
  std::vector<std::size_t> hashes_;
  std::vector<std::uint32_t> slots_;
};

}  // namespace orbelin::internal

#endif  // ORBELIN_BASE_TEXT_LIST_HPP_
