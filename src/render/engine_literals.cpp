// Texts, Booleans and dates written as literals that one engine reads back
// as the value the caller gave, whatever the session's settings say.
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "base/text_list.hpp"
#include "base/unit_words.hpp"
#include "base/value_list.hpp"
#include "base/value_text.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "orbelin/value_visit.hpp"
#include "render/engine_profile.hpp"
#include "render/formatting.hpp"

namespace orbelin::internal {
namespace {

[[noreturn]] void FailValue() { throw Error::FromNumber(kErrValueNotWritable); }

// What a text holds that decides its literal's form.
struct TextTraits {
  // A backslash, whose reading depends on a session setting.
  bool backslash = false;
  // A character beyond ASCII: a client that re-encodes the statement for its
  // connection can turn it into other bytes, a quote or a backslash among
  // them (U+00A5 is 0x5C in Shift JIS).
  bool beyond_ascii = false;
  // A character that best-fit and legacy code pages turn into an apostrophe,
  // a quotation mark or a backslash (IsDelimiterLookalike).
  bool lookalike = false;
};

// Whether text is ASCII without NUL or backslash, as most texts are: nothing
// to refuse and nothing to tell.
bool IsPlainAsciiText(std::u16string_view text) noexcept {
  for (const char16_t c : text) {
    if (!IsPlainAsciiUnit(c)) return false;
  }
  return true;
}

// Refuses what the engine cannot hold and tells what text holds.
TextTraits CheckText(std::u16string_view text, const EngineProfile& p) {
  TextTraits traits;
  if (IsPlainAsciiText(text)) return traits;
  const bool refuses_nul = p.texts_refuse_nul;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0x80) {
      traits.beyond_ascii = true;
      traits.lookalike = traits.lookalike || IsDelimiterLookalike(c);
    }
    if (c == u'\\') {
      traits.backslash = true;
    } else if (c == 0) {
      if (refuses_nul) FailValue();
    } else if (IsHighSurrogate(c)) {
      if (i + 1 == text.size() || !IsLowSurrogate(text[i + 1])) FailValue();
      ++i;
    } else if (IsLowSurrogate(c)) {
      FailValue();
    }
  }
  return traits;
}

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

template <typename Out>
void AppendHexByte(Out& out, unsigned byte) {
  out.push_back(kHexDigits[byte >> 4]);
  out.push_back(kHexDigits[byte & 0xF]);
}

template <typename Out>
void AppendHexDigits(Out& out, std::uint32_t value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    out.push_back(kHexDigits[(value >> shift) & 0xF]);
  }
}

// E'...': apostrophes and backslashes doubled, and each character beyond
// ASCII as \uXXXX or \UXXXXXXXX, so that the literal is ASCII: PostgreSQL
// reads it alike with standard_conforming_strings on and off and in every
// client encoding. The text holds no lone surrogate.
template <typename Out>
void AppendEscapeString(Out& out, std::u16string_view text) {
  out.push_back(u'E');
  out.push_back(u'\'');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      out.push_back(c);
      if (c == u'\'' || c == u'\\') out.push_back(c);
    } else if (IsHighSurrogate(c)) {
      out.push_back(u'\\');
      out.push_back(u'U');
      AppendHexDigits(out, 0x10000 + ((c - 0xD800u) << 10) + (text[++i] - 0xDC00u), 8);
    } else {
      out.push_back(u'\\');
      out.push_back(u'u');
      AppendHexDigits(out, c, 4);
    }
  }
  out.push_back(u'\'');
}

// SQL Server and Access have no escape inside a literal, and a client that
// converts the statement to a code page can make a delimiter of a lookalike:
// each lookalike is written by the engine's character function instead and
// joined to the quoted runs around it, the whole in parentheses:
//   SQL Server  (N'a' + NCHAR(8217) + N'b')
//   Access      ('a' & ChrW(8217) & 'b')
template <typename Out>
void AppendJoinedText(Out& out, std::u16string_view text, const EngineProfile& p) {
  const bool national = p.text_form == TextLiteralForm::kNationalQuoted;
  out.push_back(u'(');
  std::size_t run = 0;
  bool first = true;
  auto piece = [&] {
    if (!first) out.append(p.text_concatenation);
    first = false;
  };
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !IsDelimiterLookalike(text[i])) continue;
    if (i > run) {
      piece();
      if (national) out.push_back(u'N');
      AppendQuoted(out, text.substr(run, i - run));
    }
    if (i < text.size()) {
      piece();
      out.append(p.character_function);
      out.push_back(u'(');
      std::u16string digits;
      for (std::uint32_t n = text[i]; n != 0; n /= 10) {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
      }
      out.append(digits);
      out.push_back(u')');
    }
    run = i + 1;
  }
  out.push_back(u')');
}

// _utf8mb4 X'...': the text's UTF-8 bytes in hexadecimal. MySQL reads it as
// a utf8mb4 text whatever the connection's character set and whether or not
// NO_BACKSLASH_ESCAPES is set. The text holds no lone surrogate.
template <typename Out>
void AppendUtf8HexString(Out& out, std::u16string_view text) {
  out.append(std::u16string_view(u"_utf8mb4 X'"));
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (IsHighSurrogate(static_cast<char16_t>(c))) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
    }
    if (c < 0x80) {
      AppendHexByte(out, c);
    } else if (c < 0x800) {
      AppendHexByte(out, 0xC0 | (c >> 6));
      AppendHexByte(out, 0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      AppendHexByte(out, 0xE0 | (c >> 12));
      AppendHexByte(out, 0x80 | ((c >> 6) & 0x3F));
      AppendHexByte(out, 0x80 | (c & 0x3F));
    } else {
      AppendHexByte(out, 0xF0 | (c >> 18));
      AppendHexByte(out, 0x80 | ((c >> 12) & 0x3F));
      AppendHexByte(out, 0x80 | ((c >> 6) & 0x3F));
      AppendHexByte(out, 0x80 | (c & 0x3F));
    }
  }
  out.push_back(u'\'');
}

// The year of a date's text form "YYYY-MM-DD...", when it has four digits
// and is not 0000; the text of a year before 1 starts with "-", one after
// 9999 has five digits or more.
bool HasYearOneToNineThousand(std::u16string_view text) noexcept {
  return text.size() >= 5 && text[4] == u'-' && text[0] != u'-' && text.substr(0, 4) != u"0000";
}

// Every date of the years 1 to 9999 lies within this many days of 1899-12-30
// (9999-12-31 is day 2,958,465), well inside what Date::moment() reaches.
constexpr double kDaysOfWritableYears = 3e6;

// The text form of a moment between two seconds, "2026-12-22 10:30:00.25"
// (the time written also at midnight, the fraction to the microsecond of
// Date::moment(), which a caller binding the parameter reads, without
// trailing zeros); empty for a moment on a second, which the text form
// writes exactly.
std::u16string FractionalTextForm(const Value& date) {
  using namespace std::chrono;
  if (!(std::fabs(date.real()) <= kDaysOfWritableYears)) return {};
  // A date made from a whole second is that second, however coarsely its
  // double holds the microseconds in its year.
  if (Value::DateTime(ToChrono(date)).real() == date.real()) return {};
  const sys_time<microseconds> moment = orbelin::Date{date.real()}.moment();
  const sys_seconds second = floor<seconds>(moment);
  std::int64_t micro = (moment - second).count();
  if (micro == 0) return {};
  std::u16string text;
  AppendTextForm(text, Value::DateTime(second));
  if (text.find(u' ') == std::u16string::npos) text.append(u" 00:00:00");
  char16_t digits[6];
  for (int i = 5; i >= 0; --i, micro /= 10) digits[i] = static_cast<char16_t>(u'0' + micro % 10);
  std::size_t length = 6;
  while (digits[length - 1] == u'0') --length;
  text.push_back(u'.');
  text.append(digits, length);
  return text;
}

}  // namespace

bool IsDelimiterLookalike(char16_t c) noexcept {
  switch (c) {
    // Apostrophes: modifier letters, primes, single quotation marks, the
    // fullwidth apostrophe.
    case 0x02B9:
    case 0x02BB:
    case 0x02BC:
    case 0x02BD:
    case 0x02C8:
    case 0x02CA:
    case 0x02CB:
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
    case 0x2035:
    case 0xFF07:
    // Quotation marks.
    case 0x02BA:
    case 0x02EE:
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:
    case 0x2036:
    case 0xFF02:
    // Backslashes: the yen and won signs (0x5C in Japanese and Korean code
    // pages), the fullwidth and small reverse solidus, set minus.
    case 0x00A5:
    case 0x20A9:
    case 0x2216:
    case 0xFE68:
    case 0xFF3C:
      return true;
    default:
      return false;
  }
}

template <typename Out>
void AppendCheckedText(Out& out, std::u16string_view text, const EngineProfile& p) {
  const TextTraits traits = CheckText(text, p);
  if (traits.lookalike && !p.character_function.empty()) {
    AppendJoinedText(out, text, p);
    return;
  }
  switch (p.text_form) {
    case TextLiteralForm::kNationalQuoted:
      out.push_back(u'N');
      break;
    case TextLiteralForm::kAsciiEscapeString:
      if (traits.backslash || traits.beyond_ascii) {
        AppendEscapeString(out, text);
        return;
      }
      break;
    case TextLiteralForm::kAsciiUtf8Hex:
      if (traits.backslash || traits.beyond_ascii) {
        AppendUtf8HexString(out, text);
        return;
      }
      break;
    case TextLiteralForm::kQuoted:
      break;
  }
  AppendQuoted(out, text);
}

void CheckProfileText(std::u16string_view text, const EngineProfile& p) {
  if (p.checks_texts) CheckText(text, p);
}

std::u16string EngineText(std::u16string_view text, Engine engine) {
  std::u16string out;
  out.reserve(text.size() + 3);
  AppendEngineText(out, text, engine);
  return out;
}

void CheckEngineDate(const Value& date) {
  std::u16string text;
  try {
    AppendTextForm(text, date);
  } catch (const Error& e) {
    if (e.number() == kErrOverflow) return;
    throw;
  }
  if (!HasYearOneToNineThousand(text)) FailValue();
}

std::u16string ProfileDate(const Value& date, const EngineProfile& p) {
  std::u16string text;
  AppendTextForm(text, date);  // "2026-12-22" or "2026-12-22 10:30:00"
  if (p.date_time.keeps_fraction) {
    std::u16string fractional = FractionalTextForm(date);
    if (!fractional.empty()) text = std::move(fractional);
  }
  if (p.checks_date_range && !HasYearOneToNineThousand(text)) FailValue();
  // A year beyond 9999 or before 1 makes the date longer, so the time is
  // found by its blank.
  const std::size_t blank = text.find(u' ');
  const bool has_time = blank != std::u16string::npos;
  const DateForm& form = has_time ? p.date_time : p.date;
  std::u16string out;
  out.reserve(text.size() + form.open.size() + 1);
  out.append(form.open);
  if (has_time) {
    text[blank] = form.time_separator;
    out.append(text);
  } else if (form.compact_date) {
    for (const char16_t c : text) {
      if (c != u'-') out.push_back(c);
    }
  } else {
    out.append(text);
  }
  out.push_back(form.close);
  return out;
}

template void AppendCheckedText(std::u16string&, std::u16string_view, const EngineProfile&);
template void AppendCheckedText(TextBuffer&, std::u16string_view, const EngineProfile&);
template void AppendCheckedText(TextList::Chars&, std::u16string_view, const EngineProfile&);
template void AppendCheckedText(ValueList::Chars&, std::u16string_view, const EngineProfile&);

}  // namespace orbelin::internal
