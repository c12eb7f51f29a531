// Texts, Booleans and dates written as literals that one engine reads back
// as the value the caller gave, whatever the session's settings say.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_list.hpp"
#include "base/value_list.hpp"
#include "base/value_text.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "render/engine_profile.hpp"
#include "render/formatting.hpp"

namespace orbelin::internal {
namespace {

[[noreturn]] void FailValue() { throw Error::FromNumber(kErrValueNotWritable); }

bool IsHighSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }

// Refuses what the engine cannot hold and tells whether text holds a
// backslash, the one character whose reading depends on a session setting.
bool CheckTextAndFindBackslash(std::u16string_view text, const EngineProfile& p) {
  const bool refuses_nul = p.texts_refuse_nul;
  bool backslash = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\\') {
      backslash = true;
    } else if (c == 0) {
      if (refuses_nul) FailValue();
    } else if (IsHighSurrogate(c)) {
      if (i + 1 == text.size() || !IsLowSurrogate(text[i + 1])) FailValue();
      ++i;
    } else if (IsLowSurrogate(c)) {
      FailValue();
    }
  }
  return backslash;
}

// E'...': apostrophes and backslashes doubled, which PostgreSQL reads alike
// with standard_conforming_strings on and off.
template <typename Out>
void AppendEscapeString(Out& out, std::u16string_view text) {
  out.push_back(u'E');
  out.push_back(u'\'');
  for (const char16_t c : text) {
    out.push_back(c);
    if (c == u'\'' || c == u'\\') out.push_back(c);
  }
  out.push_back(u'\'');
}

template <typename Out>
void AppendHexByte(Out& out, unsigned byte) {
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  out.push_back(kDigits[byte >> 4]);
  out.push_back(kDigits[byte & 0xF]);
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

}  // namespace

template <typename Out>
void AppendCheckedText(Out& out, std::u16string_view text, const EngineProfile& p) {
  const bool backslash = CheckTextAndFindBackslash(text, p);
  switch (p.text_form) {
    case TextLiteralForm::kNationalQuoted:
      out.push_back(u'N');
      break;
    case TextLiteralForm::kEscapeStringForBackslash:
      if (backslash) {
        AppendEscapeString(out, text);
        return;
      }
      break;
    case TextLiteralForm::kUtf8HexForBackslash:
      if (backslash) {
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
  if (p.checks_texts) CheckTextAndFindBackslash(text, p);
}

std::u16string EngineText(std::u16string_view text, Engine engine) {
  std::u16string out;
  out.reserve(text.size() + 3);
  AppendEngineText(out, text, engine);
  return out;
}

std::u16string TextOfEngineLiteral(std::u16string_view literal) {
  constexpr std::u16string_view kHexPrefix = u"_utf8mb4 X'";
  if (literal.starts_with(kHexPrefix)) {
    const std::u16string_view hex =
        literal.substr(kHexPrefix.size(), literal.size() - kHexPrefix.size() - 1);
    auto nibble = [](char16_t c) { return c <= u'9' ? c - u'0' : c - u'A' + 10; };
    std::string utf8;
    utf8.reserve(hex.size() / 2);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
      utf8.push_back(static_cast<char>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    }
    return FromUtf8(utf8);
  }
  // E'...' doubles backslashes as well as apostrophes; N'...' and '...' only
  // apostrophes.
  const bool escape_string = literal.starts_with(u"E'");
  const std::size_t open = literal.find(u'\'');
  std::u16string text;
  text.reserve(literal.size());
  for (std::size_t i = open + 1; i + 1 < literal.size(); ++i) {
    text.push_back(literal[i]);
    if (literal[i] == u'\'' || (escape_string && literal[i] == u'\\')) ++i;
  }
  return text;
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
