#include "base/text_list.hpp"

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
    if (hashes_[pos] == hash && EqualsNoCase(names_[pos], name)) {
      return static_cast<std::ptrdiff_t>(pos);
    }
  }
}

void TableList::Add(std::u16string_view name, std::size_t hash) {
  if (slots_.empty()) {
    names_.push_back(name);
    if (names_.size() > kScannedNames) Index();
    return;
  }
  // Keep the load factor at or below one half.
  if ((names_.size() + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 16 : slots_.size() * 2);
  names_.push_back(name);
  hashes_.push_back(hash);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = static_cast<std::uint32_t>(names_.size());
}

// Builds the index over every name. Should memory run out, the list stays
// whole and is scanned.
void TableList::Index() {
  hashes_.clear();
  hashes_.reserve(names_.size() * 2);
  for (std::size_t pos = 0; pos < names_.size(); ++pos) hashes_.push_back(HashNoCase(names_[pos]));
  Rehash(4 * kScannedNames);
}

void TableList::Rehash(std::size_t slot_count) {
  slots_.assign(slot_count, 0);
  const std::size_t mask = slot_count - 1;
  for (std::size_t pos = 0; pos < hashes_.size(); ++pos) {
    std::size_t i = hashes_[pos] & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = static_cast<std::uint32_t>(pos + 1);
  }
}

void TableList::clear() noexcept {
  names_.clear();
  hashes_.clear();
  slots_.clear();
}

}  // namespace orbelin::internal
