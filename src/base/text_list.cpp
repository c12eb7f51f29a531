// TableList: look-up by scanning a short list and through the hash index of a
// longer one, and keeping the index in step with the names.
#include "base/text_list.hpp"

#include <new>
#include <utility>

#include "base/text_util.hpp"

namespace orbelin::internal {

std::ptrdiff_t TableList::Find(std::u16string_view name, std::size_t hash) const noexcept {
  if (slots_.empty()) {
    for (std::size_t pos = 0; pos < names_.size(); ++pos) {
      if (EqualsNoCase(names_[pos], name)) return static_cast<std::ptrdiff_t>(pos);
    }
    return -1;
  }
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint32_t slot = slots_[i];
    if (slot == 0) return -1;
    const std::size_t pos = slot - 1;
    if (hashes_[pos] == static_cast<std::uint32_t>(hash) && EqualsNoCase(names_[pos], name)) {
      return static_cast<std::ptrdiff_t>(pos);
    }
  }
}

void TableList::Add(std::u16string_view name, std::size_t hash) {
  names_.Stage([name](TextList::Chars& chars) { chars.append(name); });
  try {
    ListStaged(hash);
  } catch (...) {
    names_.Discard();
    throw;
  }
}

void TableList::ListStaged(std::size_t hash) {
  if (slots_.empty()) {
    names_.Commit();
    if (names_.size() > kScannedNames) Index();
    return;
  }
  // Everything that can run out of memory comes before the name is listed,
  // so that a failed add leaves the names and the index in step. Keep the
  // load factor at or below one half.
  if ((names_.size() + 1) * 2 > slots_.size()) Rehash(hashes_, slots_.size() * 2);
  hashes_.push_back(static_cast<std::uint32_t>(hash));
  try {
    names_.Commit();
  } catch (...) {
    hashes_.pop_back();
    throw;
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = static_cast<std::uint32_t>(names_.size());
}

// Builds the index over every name. Should memory run out, the list stays
// whole and is scanned, and the next add tries again.
void TableList::Index() noexcept {
  try {
    Hashes hashes;
    hashes.reserve(names_.size() * 2);
    for (std::size_t pos = 0; pos < names_.size(); ++pos) {
      hashes.push_back(static_cast<std::uint32_t>(HashNoCase(names_[pos])));
    }
    Rehash(hashes, 4 * kScannedNames);
    hashes_ = std::move(hashes);
  } catch (const std::bad_alloc&) {
  }
}

// Places every name of hashes in a new index of slot_count slots and makes it
// the index; when memory runs out the index stays as it was.
void TableList::Rehash(const Hashes& hashes, std::size_t slot_count) {
  Slots slots(slot_count, 0);
  const std::size_t mask = slot_count - 1;
  for (std::size_t pos = 0; pos < hashes.size(); ++pos) {
    std::size_t i = hashes[pos] & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = static_cast<std::uint32_t>(pos + 1);
  }
  slots_ = std::move(slots);
}

void TableList::clear() noexcept {
  names_.clear();
  hashes_.clear();
  slots_.clear();
}

}  // namespace orbelin::internal
