// Names written for one engine: each dotted part judged by one rule, bare
// where the engine reads it as the same name, quoted in the engine's way
// otherwise.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_list.hpp"
#include "base/text_util.hpp"
#include "base/unit_words.hpp"
#include "orbelin/error.hpp"
#include "render/engine_profile.hpp"
#include "render/formatting.hpp"
#include "render/name_units.hpp"
#include "render/reserved_words.hpp"

namespace orbelin::internal {
namespace {

// The parts of a dotted name are counted in a 16-bit signed number, as in
// FormatName.
constexpr std::size_t kMaxDots = 32766;

[[noreturn]] void FailName() { throw Error::FromNumber(kErrNameNotWritable); }

// The characters an engine quotes names with.
struct NameQuotes {
  char16_t open;
  char16_t close;
  bool doubles_close;  // whether a doubled closing quote stands for one
};

NameQuotes QuotesOf(const EngineProfile& p) noexcept {
  return {p.name_open, p.name_close, p.name_doubles_close};
}

// Whether part is open + name + close with every closing quote inside
// doubled (or, where the engine has no doubling, absent); name gets what is
// inside with the doubling undone.
bool ReadDelimited(std::u16string_view part, NameQuotes q, std::u16string& name) {
  if (part.size() < 2 || part.front() != q.open || part.back() != q.close) return false;
  const std::u16string_view inside = part.substr(1, part.size() - 2);
  name.clear();
  for (std::size_t i = 0; i < inside.size(); ++i) {
    if (inside[i] == q.close) {
      if (!q.doubles_close || i + 1 == inside.size() || inside[i + 1] != q.close) return false;
      ++i;
    }
    name.push_back(inside[i]);
  }
  return true;
}

// Whether a client's code-page conversion (Windows' best fit among them) can
// turn c into the closing quote of the engine's names, which would end a
// quoted name early: the fullwidth forms and the lookalikes of '"', '`'
// and ']'.
bool BecomesNameQuote(char16_t c, char16_t close) noexcept {
  switch (close) {
    case u'"':
      return c == 0x02BA || c == 0x02EE || (c >= 0x201C && c <= 0x201F) || c == 0x2033 ||
             c == 0x2036 || c == 0xFF02;
    case u'`':
      return c == 0x02CB || c == 0x2035 || c == 0xFF40;
    case u']':
      return c == 0xFF3D;
    default:
      return false;
  }
}

// Whether such a conversion can make c any mark that means something
// outside a quoted name: a quote, a backslash, or one of the fullwidth
// forms of ASCII, which become their ASCII characters.
bool BecomesAsciiMark(char16_t c) noexcept {
  return (c >= 0xFF01 && c <= 0xFF5E) || IsDelimiterLookalike(c);
}

// Refuses a name that no quoting lets the engine hold.
void CheckWritable(std::u16string_view name, const EngineProfile& p) {
  if (name.empty()) FailName();
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c == 0 || BecomesNameQuote(c, p.name_close)) FailName();
    if (IsHighSurrogate(c)) {
      if (i + 1 == name.size() || !IsLowSurrogate(name[i + 1])) FailName();
      if (p.names_refuse_supplementary) FailName();
      ++i;
      continue;
    }
    if (IsLowSurrogate(c)) FailName();
    if (p.names_refuse_access_marks &&
        (c < 0x20 || c == u'[' || c == u']' || c == u'!' || c == u'`')) {
      FailName();
    }
  }
}

bool IsAsciiLetter(char16_t c) noexcept {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsAsciiDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

// Whether the engine reads name, unquoted, as itself, when it is a plain
// identifier (NameShape::kPlainIdentifier).
bool PlainStaysBare(std::u16string_view name, const EngineProfile& p) noexcept {
  if (p.quotes_leading_underscore && name.front() == u'_') return false;
  return !IsReservedWord(*p.reserved_words, name);
}

// Whether the engine reads name, unquoted, as itself.
bool StaysBare(std::u16string_view name, const EngineProfile& p) noexcept {
  const bool ascii_only = p.bare_names_ascii_only;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    const bool allowed = IsAsciiLetter(c) || c == u'_' ||
                         (c >= 0x80 && !ascii_only && !BecomesAsciiMark(c)) ||
                         (i != 0 && IsAsciiDigit(c));
    if (!allowed) return false;
  }
  return PlainStaysBare(name, p);
}

// How much of AppendPart's judgement a name needs.
enum class NameShape {
  // One part of ASCII letters, digits and "_", not starting with a digit:
  // only whether it stays bare is left to judge.
  kPlainIdentifier,
  // One part of printable ASCII that no engine reads as a quote, a dot, a
  // parenthesis, "*" or a mark it refuses, with no blank at either end and not
  // a plain identifier: nothing to trim, split, unquote or refuse, and
  // never bare, so it is quoted as it is.
  kQuotedAsItIs,
  // Anything else: judged part by part.
  kOther,
};

// The engine's quotes are units to judge (name_units.hpp), so the fast
// shapes hold neither.
NameShape ShapeOf(std::u16string_view name) noexcept {
  if (name.empty() || name.front() == u' ' || name.back() == u' ') return NameShape::kOther;
  std::uint8_t shape = IsAsciiDigit(name.front()) ? kNameUnitQuoted : 0;
  for (const char16_t c : name) shape |= NameUnitShape(c);
  if (shape & kNameUnitJudged) return NameShape::kOther;
  return shape ? NameShape::kQuotedAsItIs : NameShape::kPlainIdentifier;
}

template <typename Out>
void AppendQuotedName(Out& out, std::u16string_view name, NameQuotes q) {
  out.push_back(q.open);
  for (const char16_t c : name) {
    out.push_back(c);
    if (c == q.close && q.doubles_close) out.push_back(c);
  }
  out.push_back(q.close);
}

template <typename Out>
void AppendPart(Out& out, std::u16string_view raw_part, const EngineProfile& p,
                std::u16string& scratch) {
  const std::u16string_view part = Trim(raw_part);
  if (part.empty() || part == u"*") {
    out.append(part);
    return;
  }
  // A delimited part is a name whatever it holds, so it is read before a
  // parenthesis can make it an expression: [1=1) OR (1] is one column.
  const NameQuotes q = QuotesOf(p);
  if (ReadDelimited(part, q, scratch)) {
    CheckWritable(scratch, p);
    out.append(part);
    return;
  }
  std::u16string_view name = part;
  if (ReadDelimited(part, {u'[', u']', true}, scratch) ||
      (p.reads_double_quoted_names && ReadDelimited(part, {u'"', u'"', true}, scratch))) {
    name = scratch;
  } else if (part.find_first_of(u"()") != std::u16string_view::npos) {
    out.append(part);
    return;
  }
  CheckWritable(name, p);
  if (StaysBare(name, p)) {
    out.append(name);
  } else {
    AppendQuotedName(out, name, q);
  }
}

void TruncateTo(std::u16string& out, std::size_t size) { out.resize(size); }
template <typename T, std::size_t N>
void TruncateTo(SmallVector<T, N>& out, std::size_t size) {
  out.truncate(size);
}

// The part of a written name up to the next "." at or after from, and where
// the next part starts (npos after the last).
std::u16string_view NextPart(std::u16string_view name, std::size_t& from) noexcept {
  const std::size_t dot = name.find(u'.', from);
  const std::u16string_view part =
      name.substr(from, dot == std::u16string_view::npos ? dot : dot - from);
  from = dot == std::u16string_view::npos ? dot : dot + 1;
  return part;
}

bool EqualsFoldingAscii(std::u16string_view a, std::u16string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
    const char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? b[i] + 32 : b[i];
    if (x != y) return false;
  }
  return true;
}

bool IsQuotedPart(std::u16string_view part, const EngineProfile& p) noexcept {
  return part.size() >= 2 && part.front() == p.name_open && part.back() == p.name_close;
}

}  // namespace

bool SameTableName(std::u16string_view a, std::u16string_view b, const EngineProfile& p) noexcept {
  if (!p.quoted_names_keep_case) return true;
  std::size_t at_a = 0, at_b = 0;
  while (at_a != std::u16string_view::npos && at_b != std::u16string_view::npos) {
    const std::u16string_view part_a = NextPart(a, at_a), part_b = NextPart(b, at_b);
    // Equal in any letter case already: a quoted part must match exactly,
    // an unquoted one folds ASCII letters only, as PostgreSQL folds it.
    if (IsQuotedPart(part_a, p) || IsQuotedPart(part_b, p)) {
      if (part_a != part_b) return false;
    } else if (!EqualsFoldingAscii(part_a, part_b)) {
      return false;
    }
  }
  return at_a == at_b;
}

template <typename Out>
void AppendIdentifierName(Out& out, std::u16string_view name, const EngineProfile& p) {
  // Most names are plain identifiers or plain words with blanks, judged as
  // AppendPart would judge them.
  switch (ShapeOf(name)) {
    case NameShape::kPlainIdentifier:
      if (PlainStaysBare(name, p)) {
        out.append(name);
      } else {
        AppendQuotedName(out, name, QuotesOf(p));
      }
      return;
    case NameShape::kQuotedAsItIs:
      // Holds neither quote, so nothing is doubled.
      out.push_back(p.name_open);
      out.append(name);
      out.push_back(p.name_close);
      return;
    case NameShape::kOther:
      break;
  }
  if (static_cast<std::size_t>(std::count(name.begin(), name.end(), u'.')) > kMaxDots) {
    throw Error::FromNumber(kErrOverflow);
  }
  const std::size_t size_before = out.size();
  std::u16string scratch;
  try {
    std::size_t begin = 0;
    while (true) {
      const std::size_t end = name.find(u'.', begin);
      AppendPart(out, name.substr(begin, end == std::u16string_view::npos ? end : end - begin), p,
                 scratch);
      if (end == std::u16string_view::npos) break;
      out.push_back(u'.');
      begin = end + 1;
    }
  } catch (...) {
    TruncateTo(out, size_before);
    throw;
  }
}

template <typename Out>
void AppendIdentifierColumn(Out& out, std::u16string_view field, std::u16string_view table,
                            const EngineProfile& profile) {
  const std::size_t size_before = out.size();
  try {
    if (!table.empty()) {
      AppendIdentifierName(out, table, profile);
      out.push_back(u'.');
    }
    AppendIdentifierName(out, field, profile);
  } catch (...) {
    TruncateTo(out, size_before);
    throw;
  }
}

bool IsWrittenName(std::u16string_view written, const EngineProfile& p) noexcept {
  std::size_t i = 0;
  while (true) {
    // One part: quoted, or a bare word.
    if (i < written.size() && written[i] == p.name_open) {
      for (++i;; ++i) {
        if (i == written.size()) return false;  // never closed
        if (written[i] != p.name_close) continue;
        if (p.name_doubles_close && i + 1 < written.size() && written[i + 1] == p.name_close) {
          ++i;
          continue;
        }
        ++i;
        break;
      }
    } else {
      const std::size_t begin = i;
      while (i < written.size() && (IsAsciiLetter(written[i]) || IsAsciiDigit(written[i]) ||
                                    written[i] == u'_' || written[i] >= 0x80)) {
        ++i;
      }
      if (i == begin || IsAsciiDigit(written[begin])) return false;
    }
    if (i == written.size()) return true;
    if (written[i] != u'.') return false;
    ++i;
  }
}

std::u16string ProfileName(std::u16string_view name, const EngineProfile& profile,
                           bool auto_bracket) {
  std::u16string out;
  out.reserve(name.size() + 2);
  AppendProfileName(out, name, profile, auto_bracket);
  return out;
}

template void AppendIdentifierName(std::u16string&, std::u16string_view, const EngineProfile&);
template void AppendIdentifierName(TextBuffer&, std::u16string_view, const EngineProfile&);
template void AppendIdentifierName(TextList::Chars&, std::u16string_view, const EngineProfile&);
template void AppendIdentifierColumn(std::u16string&, std::u16string_view, std::u16string_view,
                                     const EngineProfile&);
template void AppendIdentifierColumn(TextBuffer&, std::u16string_view, std::u16string_view,
                                     const EngineProfile&);
template void AppendIdentifierColumn(TextList::Chars&, std::u16string_view, std::u16string_view,
                                     const EngineProfile&);

}  // namespace orbelin::internal
