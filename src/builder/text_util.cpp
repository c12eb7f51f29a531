#include "builder/text_util.hpp"

namespace orbelin::internal {
namespace {
#include "builder/case_folding_table.inc"
}  // namespace

std::u16string_view Trim(std::u16string_view s) noexcept {
  std::size_t begin = 0, end = s.size();
  while (begin < end && s[begin] == u' ') ++begin;
  while (end > begin && s[end - 1] == u' ') --end;
  return s.substr(begin, end - begin);
}

char16_t FoldCase(char16_t c) noexcept {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  return static_cast<char16_t>(c + kFoldDelta[kFoldBlock[c >> 8]][c & 0xFF]);
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

std::size_t HashNoCase(std::u16string_view s) noexcept {
  // FNV-1a over the folded units, folded on the fly so no temporary is made.
  std::uint64_t h = 14695981039346656037ull;
  for (char16_t c : s) {
    h ^= FoldCase(c);
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

std::size_t FindNoCase(std::u16string_view haystack, std::u16string_view needle,
                       std::size_t from) noexcept {
  if (needle.empty()) return from <= haystack.size() ? from : std::u16string_view::npos;
  if (haystack.size() < needle.size()) return std::u16string_view::npos;
  const char16_t first = FoldCase(needle[0]);
  for (std::size_t i = from; i + needle.size() <= haystack.size(); ++i) {
    if (FoldCase(haystack[i]) != first) continue;
    if (EqualsNoCase(haystack.substr(i, needle.size()), needle)) return i;
  }
  return std::u16string_view::npos;
}

bool IsWordChar(char16_t c) noexcept {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'_' || c >= 0x80;
}

void AppendDecimal(std::u16string& out, std::int64_t n) {
  char16_t buf[24];
  char16_t* p = buf + 24;
  std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  do {
    *--p = static_cast<char16_t>(u'0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (n < 0) *--p = u'-';
  out.append(p, buf + 24);
}

}  // namespace orbelin::internal
