// Ordered lists of finished text fragments: TextRecords (texts back to back,
// each with a record of its own), TextList, and TableList, the distinct table
// names of the FROM clause.
#ifndef ORBELIN_BASE_TEXT_LIST_HPP_
#define ORBELIN_BASE_TEXT_LIST_HPP_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/small_vector.hpp"
#include "base/spare_buffers.hpp"
#include "base/text_util.hpp"

namespace orbelin::internal {

// What a text of a plain TextList carries besides itself: nothing.
struct NoInfo {
  bool operator==(const NoInfo&) const = default;
};

// An ordered list of texts kept back to back in one buffer, so that recording
// a text costs no allocation of its own, each with a record of what belongs
// to it: an Info, kept in the same entry as the text's end so that the two
// cannot come apart. Info is a small trivially copyable struct; a field that
// needs more (a Value, say) is kept in a list of its own and named here by
// its position. The first few texts are kept inside the list, so a short
// list allocates nothing at all.
template <typename Info>
class TextRecords {
 public:
  // The buffer the texts are kept in, which formatting can append to.
  using Chars = SmallVector<char16_t, 32>;

  // Appends the text that write(chars) appends to chars, formatted in place,
  // with its record. When write or the list throws, the list stays as it was.
  template <typename Write>
  void Append(Write&& write, Info info = {}) {
    const std::size_t begin = chars_.size();
    try {
      write(chars_);
      entries_.push_back({chars_.size(), info});
    } catch (...) {
      chars_.truncate(begin);
      throw;
    }
  }
  // The same, with the record made by write as it formats: Info write(chars).
  template <typename Write>
  void AppendRecord(Write&& write) {
    const std::size_t begin = chars_.size();
    try {
      const Info info = write(chars_);
      entries_.push_back({chars_.size(), info});
    } catch (...) {
      chars_.truncate(begin);
      throw;
    }
  }
  void push_back(std::u16string_view text, Info info = {}) {
    Append([text](Chars& chars) { chars.append(text); }, info);
  }
  // Formats a text with write(chars) after the last one without listing it:
  // Commit lists it, Discard drops it, and nothing else may change the list
  // in between. When write throws, the list stays as it was.
  template <typename Write>
  std::u16string_view Stage(Write&& write) {
    const std::size_t begin = chars_.size();
    try {
      write(chars_);
    } catch (...) {
      chars_.truncate(begin);
      throw;
    }
    return std::u16string_view(chars_.data() + begin, chars_.size() - begin);
  }
  void Commit(Info info = {}) { entries_.push_back({chars_.size(), info}); }
  void Discard() noexcept { chars_.truncate(empty() ? 0 : entries_[size() - 1].end); }
  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  std::u16string_view operator[](std::size_t i) const noexcept {
    const std::size_t begin = i == 0 ? 0 : entries_[i - 1].end;
    return std::u16string_view(chars_.data() + begin, entries_[i].end - begin);
  }
  const Info& info(std::size_t i) const noexcept { return entries_[i].info; }
  Info& info(std::size_t i) noexcept { return entries_[i].info; }
  // The length of all texts together, which measures a list without a walk.
  std::size_t total_length() const noexcept { return chars_.size(); }
  std::u16string_view back() const noexcept { return (*this)[size() - 1]; }
  // Drops the texts from position size on; size must not exceed size().
  void truncate(std::size_t size) noexcept {
    entries_.truncate(size);
    chars_.truncate(size == 0 ? 0 : entries_[size - 1].end);
  }
  void clear() noexcept {
    chars_.clear();
    entries_.clear();
  }
  bool operator==(const TextRecords&) const = default;

 private:
  struct Entry {
    std::size_t end;  // one past the text's last character in chars_
    [[no_unique_address]] Info info;
    bool operator==(const Entry&) const = default;
  };

  Chars chars_;
  SmallVector<Entry, 4> entries_;
};

// An ordered list of texts and nothing else.
using TextList = TextRecords<NoInfo>;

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

  // Formats a name with write(chars) where the list keeps its names and lists
  // it unless a name equal to it in any letter case is listed, which saves
  // copying it there. check_room(size()) is called before the name joins the
  // list and may throw to refuse it. Returns whether the name was listed;
  // nothing changes when anything throws.
  //
  // same(listed, name) decides whether a listed name equal to name in any
  // letter case names the same table (where quoted names keep their case,
  // "Orders" and "orders" are two); a name the same as none is listed.
  template <typename Write, typename CheckRoom>
  bool AddFormatted(Write&& write, CheckRoom&& check_room) {
    return AddFormatted(write, check_room, AnyCase{});
  }
  template <typename Write, typename CheckRoom, typename Same>
  bool AddFormatted(Write&& write, CheckRoom&& check_room, Same&& same) {
    const std::u16string_view name = names_.Stage(write);
    try {
      const std::size_t hash = Hash(name);
      if (ContainsSame(name, hash, same)) {
        names_.Discard();
        return false;
      }
      check_room(size());
      ListStaged(hash);
    } catch (...) {
      names_.Discard();
      throw;
    }
    return true;
  }

  // The same with hash = Hash(name), for a caller that looks a name up and
  // then adds it. Hash is HashNoCase(name) once the list is indexed and 0
  // while it is scanned.
  std::size_t Hash(std::u16string_view name) const noexcept {
    return slots_.empty() ? 0 : HashNoCase(name);
  }
  std::ptrdiff_t Find(std::u16string_view name, std::size_t hash) const noexcept;
  void Add(std::u16string_view name, std::size_t hash);

  // Equality in any letter case, as Find has it.
  struct AnyCase {
    bool operator()(std::u16string_view, std::u16string_view) const noexcept { return true; }
  };
  // Whether a name equal to name in any letter case and the same as it for
  // same(listed, name) is listed. Names equal in letter case but not the
  // same are rare: only then is the list walked.
  template <typename Same>
  bool ContainsSame(std::u16string_view name, std::size_t hash, Same&& same) const {
    const std::ptrdiff_t first = Find(name, hash);
    if (first < 0) return false;
    if (same(names_[static_cast<std::size_t>(first)], name)) return true;
    for (std::size_t k = static_cast<std::size_t>(first) + 1; k < names_.size(); ++k) {
      if (EqualsNoCase(names_[k], name) && same(names_[k], name)) return true;
    }
    return false;
  }

  std::size_t size() const noexcept { return names_.size(); }
  bool empty() const noexcept { return names_.empty(); }
  std::u16string_view operator[](std::size_t i) const noexcept { return names_[i]; }
  const TextList& names() const noexcept { return names_; }
  void clear() noexcept;
  bool operator==(const TableList& other) const noexcept { return names_ == other.names_; }

 private:
  // Lists of up to this many names are scanned.
  static constexpr std::size_t kScannedNames = 8;

  // The index's buffers keep their large ones as spares (spare_buffers.hpp).
  // The low 32 bits of each hash are enough for slot counts of up to 2^32
  // and keep the index small enough to stay in cache for long lists.
  using Hashes = std::vector<std::uint32_t, SpareAllocator<std::uint32_t>>;
  using Slots = std::vector<std::uint32_t, SpareAllocator<std::uint32_t>>;

  // Lists the name staged in names_, whose hash is hash.
  void ListStaged(std::size_t hash);
  void Index() noexcept;
  void Rehash(const Hashes& hashes, std::size_t slot_count);

  TextList names_;
  // The index, empty while the list is scanned: the HashNoCase of each name
  // (its low 32 bits), kept for rehashing, and open addressing slots (0
  // free, else position + 1).
  Hashes hashes_;
  Slots slots_;
};

}  // namespace orbelin::internal

#endif  // ORBELIN_BASE_TEXT_LIST_HPP_
