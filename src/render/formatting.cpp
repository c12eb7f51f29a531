// Formatting names (brackets), column texts, quoted texts and operator words.
#include "render/formatting.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/text_list.hpp"
#include "base/text_util.hpp"
#include "base/unit_words.hpp"
#include "base/value_list.hpp"
#include "base/value_text.hpp"
#include "orbelin/enums.hpp"
#include "orbelin/error.hpp"

namespace orbelin::internal {
namespace {

bool Contains(std::u16string_view s, char16_t c) noexcept { return ContainsUnit(s, c); }

// Texts up to this long are quoted a character at a time (AppendQuoted).
constexpr std::size_t kShortQuotedText = 32;

// The parts of a dotted name are counted in a 16-bit signed number.
constexpr std::size_t kMaxDots = 32766;

// The characters that decide how a name is bracketed, one bit each, found in
// one walk over the name instead of a search for each.
enum NameMark : unsigned {
  kBlank = 1,
  kOpenParenthesis = 2,
  kCloseParenthesis = 4,
  kDot = 8,
  kOpenBracket = 16,
  kCloseBracket = 32,
};
constexpr auto kMarkOf = [] {
  std::array<unsigned char, 128> marks{};
  marks[' '] = kBlank;
  marks['('] = kOpenParenthesis;
  marks[')'] = kCloseParenthesis;
  marks['.'] = kDot;
  marks['['] = kOpenBracket;
  marks[']'] = kCloseBracket;
  return marks;
}();

unsigned MarksOf(std::u16string_view s) noexcept {
  unsigned marks = 0;
  for (char16_t c : s) {
    if (c < kMarkOf.size()) marks |= kMarkOf[c];
  }
  return marks;
}

// [name] with every "]" inside doubled, so that the brackets enclose exactly
// the name given: "My [Old] Table" -> [My [Old]] Table], never the name
// "My [Old" and stray text after it. Names seldom hold a "]": the plain form
// stays inline and one fast scan chooses it.
template <typename Out>
void AppendDoublingClose(Out& out, std::u16string_view name) {
  for (std::size_t close; (close = name.find(u']')) != std::u16string_view::npos;) {
    out.append(name.substr(0, close + 1));
    out.push_back(u']');
    name.remove_prefix(close + 1);
  }
  out.append(name);
}

// [name], with any "]" doubled; may_hold_close is false only for a name
// known to hold none.
template <typename Out>
inline void AppendBracketed(Out& out, std::u16string_view name, bool may_hold_close = true) {
  out.push_back(u'[');
  if (may_hold_close && Contains(name, u']')) {
    AppendDoublingClose(out, name);
  } else {
    out.append(name);
  }
  out.push_back(u']');
}

// A dotted name, apart from the common names so that they are formatted
// without the cost of its set-up.
template <typename Out>
[[gnu::noinline]] void AppendDottedName(Out& out, std::u16string_view name, bool auto_bracket,
                                        unsigned marks) {
  const auto dots = static_cast<std::size_t>(std::count(name.begin(), name.end(), u'.'));
  if (dots > kMaxDots) throw Error::FromNumber(kErrOverflow);
  // A dotted name is judged part by part as split, untrimmed, and any "(",
  // ")" or "[" in a part keeps that part out of brackets.
  std::size_t begin = 0;
  while (true) {
    std::size_t end = name.find(u'.', begin);
    std::u16string_view part = name.substr(
        begin, end == std::u16string_view::npos ? std::u16string_view::npos : end - begin);
    if (auto_bracket && Contains(part, u' ') && !Contains(part, u'(') && !Contains(part, u')') &&
        !Contains(part, u'[')) {
      AppendBracketed(out, part, (marks & kCloseBracket) != 0);
    } else {
      out.append(Trim(part));
    }
    if (end == std::u16string_view::npos) break;
    out.push_back(u'.');
    begin = end + 1;
  }
}

}  // namespace

template <typename Out>
void AppendMarkedName(Out& out, std::u16string_view name, bool auto_bracket) {
  const unsigned marks = MarksOf(name);
  if ((marks & kDot) == 0) {
    // A plain name is judged trimmed, and only "(" or a leading "[" keeps it
    // out of brackets. Trimming takes blanks off the ends only, so the
    // trimmed name holds what the name holds, but for blanks when it took
    // any.
    const bool trimmed = name.front() == u' ' || name.back() == u' ';
    const std::u16string_view t = trimmed ? Trim(name) : name;
    const bool blank = (marks & kBlank) != 0 && (!trimmed || Contains(t, u' '));
    if (auto_bracket && (t.empty() || t[0] != u'[') && blank && (marks & kOpenParenthesis) == 0) {
      AppendBracketed(out, t, (marks & kCloseBracket) != 0);
    } else {
      out.append(t);
    }
    return;
  }
  AppendDottedName(out, name, auto_bracket, marks);
}

std::u16string FormatName(std::u16string_view name, bool auto_bracket) {
  std::u16string out;
  out.reserve(name.size() + 2);
  AppendFormattedName(out, name, auto_bracket);
  return out;
}

std::u16string ColumnText(std::u16string_view field, std::u16string_view table, bool auto_bracket) {
  std::u16string out;
  out.reserve(field.size() + table.size() + 5);
  AppendColumnText(out, field, table, auto_bracket);
  return out;
}

namespace {

// A short text quoted (after prefix, unless 0) straight into room for the
// worst case, every character an apostrophe, instead of appending each run
// on its own: four units at a time where they hold no apostrophe, else one
// at a time. kPlainOnly: gives false, appending nothing, for a text that is
// not plain ASCII.
template <bool kPlainOnly, typename Out>
bool AppendShortQuoted(Out& out, std::u16string_view text, char16_t prefix) {
  char16_t* const first = out.reserve_back(2 * text.size() + 3);
  char16_t* p = first;
  if (prefix != 0) *p++ = prefix;
  *p++ = u'\'';
  const char16_t* from = text.data();
  const char16_t* const end = from + text.size();
  auto copy_unit = [&p](char16_t c) {
    *p++ = c;
    if (c == u'\'') *p++ = u'\'';
  };
  for (; end - from >= 4; from += 4) {
    std::uint64_t w;
    std::memcpy(&w, from, sizeof w);
    if constexpr (kPlainOnly) {
      if (!IsPlainAsciiWord(w)) return false;
    }
    if (HasUnit(w, u'\'')) {
      for (int k = 0; k < 4; ++k) copy_unit(from[k]);
    } else {
      std::memcpy(p, &w, sizeof w);
      p += 4;
    }
  }
  for (; from != end; ++from) {
    if constexpr (kPlainOnly) {
      if (!IsPlainAsciiUnit(*from)) return false;
    }
    copy_unit(*from);
  }
  *p++ = u'\'';
  out.resize(out.size() + static_cast<std::size_t>(p - first));
  return true;
}

}  // namespace

template <typename Out>
bool AppendQuotedIfPlainAscii(Out& out, std::u16string_view text, bool national) {
  if (text.size() > kShortQuotedText) return false;
  return AppendShortQuoted<true>(out, text, national ? u'N' : u'\0');
}

template <typename Out>
void AppendQuoted(Out& out, std::u16string_view text) {
  if constexpr (requires { out.reserve_back(1); }) {
    // A short text, which values mostly are, in one pass into reserved room.
    if (text.size() <= kShortQuotedText) {
      AppendShortQuoted<false>(out, text, u'\0');
      return;
    }
  }
  out.push_back(u'\'');
  // Runs up to and including each apostrophe go in whole, then the second
  // apostrophe.
  const char16_t* run = text.data();
  const char16_t* const end = text.data() + text.size();
  for (const char16_t* p = run; p != end; ++p) {
    if (*p != u'\'') continue;
    out.append(run, static_cast<std::size_t>(p + 1 - run));
    out.push_back(u'\'');
    run = p + 1;
  }
  out.append(run, static_cast<std::size_t>(end - run));
  out.push_back(u'\'');
}

std::u16string QuoteText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + 2);
  AppendQuoted(out, text);
  return out;
}

template void AppendMarkedName(std::u16string&, std::u16string_view, bool);
template void AppendMarkedName(TextBuffer&, std::u16string_view, bool);
template void AppendMarkedName(TextList::Chars&, std::u16string_view, bool);
template void AppendQuoted(std::u16string&, std::u16string_view);
template void AppendQuoted(TextBuffer&, std::u16string_view);
template void AppendQuoted(TextList::Chars&, std::u16string_view);
template void AppendQuoted(ValueList::Chars&, std::u16string_view);
template bool AppendQuotedIfPlainAscii(TextBuffer&, std::u16string_view, bool);
template bool AppendQuotedIfPlainAscii(TextList::Chars&, std::u16string_view, bool);
template bool AppendQuotedIfPlainAscii(ValueList::Chars&, std::u16string_view, bool);

}  // namespace orbelin::internal
