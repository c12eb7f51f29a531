// The second implementation's engine rules for literals, written apart from
// the library's profiles so that a wrong rule there is caught instead of
// agreeing with itself: how each engine's statement writes a text, a date and
// a Boolean that a parameter stands for. One function per rule, one case per
// engine, so that a change of one engine's rule is a change of one case.
// (Values an engine refuses never become parameters, so none is refused
// here.)
#ifndef ORBELIN_FUZZ_REFERENCE_ENGINE_HPP_
#define ORBELIN_FUZZ_REFERENCE_ENGINE_HPP_

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "orbelin/enums.hpp"
#include "orbelin/value.hpp"
#include "orbelin/value_visit.hpp"
#include "reference.hpp"
#include "reference_text.hpp"

namespace orbelin::reference {

// Characters a code-page conversion may turn into an apostrophe, a quotation
// mark or a backslash.
inline bool BecomesADelimiter(char16_t c) {
  static constexpr std::u16string_view kLookalikes =
      u"\u02B9\u02BB\u02BC\u02BD\u02C8\u02CA\u02CB\u2018\u2019\u201A\u201B\u2032\u2035\uFF07"
      u"\u02BA\u02EE\u201C\u201D\u201E\u201F\u2033\u2036\uFF02"
      u"\u00A5\u20A9\u2216\uFE68\uFF3C";
  return kLookalikes.find(c) != std::u16string_view::npos;
}

inline bool HasLookalike(std::u16string_view text) {
  for (const char16_t c : text) {
    if (BecomesADelimiter(c)) return true;
  }
  return false;
}

// Backslashes or anything beyond ASCII: what PostgreSQL and MySQL write in an
// ASCII-only form.
inline bool NeedsAsciiForm(std::u16string_view text) {
  for (const char16_t c : text) {
    if (c == u'\\' || c >= 0x80) return true;
  }
  return false;
}

// The code points of a text without lone surrogates.
template <typename F>
void ForEachCodePoint(std::u16string_view text, F f) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
    }
    f(c);
  }
}

inline std::u16string Hex(std::uint32_t n, int digits) {
  std::u16string out(static_cast<std::size_t>(digits), u'0');
  for (int k = digits - 1; k >= 0; --k, n >>= 4)
    out[static_cast<std::size_t>(k)] = u"0123456789ABCDEF"[n & 0xF];
  return out;
}

// (quoted runs and lookalikes by number, joined by join): the form of SQL
// Server and Access for a text with a lookalike.
inline std::u16string JoinedPieces(std::u16string_view text, std::u16string_view prefix,
                                   std::u16string_view function, std::u16string_view join) {
  std::u16string out = u"(";
  std::u16string run;
  bool first = true;
  const auto piece = [&](const std::u16string& p) {
    if (!first) out += join;
    first = false;
    out += p;
  };
  for (const char16_t c : text) {
    if (!BecomesADelimiter(c)) {
      run += c;
      continue;
    }
    if (!run.empty()) piece(std::u16string(prefix) + QuoteText(run));
    run.clear();
    piece(std::u16string(function) + u"(" + IntegerText(c) + u")");
  }
  if (!run.empty()) piece(std::u16string(prefix) + QuoteText(run));
  return out + u")";
}

// ---- The rules, engine by engine ----------------------------------------------------

inline std::u16string EngineTextLiteral(std::u16string_view text, std::int32_t engine) {
  switch (engine) {
    case ENGINE_ACCESS_DAO:
    case ENGINE_ACCESS_ADO:
      return HasLookalike(text) ? JoinedPieces(text, u"", u"ChrW", u" & ") : QuoteText(text);
    case ENGINE_SQLSERVER:
      return HasLookalike(text) ? JoinedPieces(text, u"N", u"NCHAR", u" + ")
                                : u"N" + QuoteText(text);
    case ENGINE_POSTGRESQL: {
      if (!NeedsAsciiForm(text)) return QuoteText(text);
      // E'...': ' and \ doubled, beyond ASCII as \uXXXX or \UXXXXXXXX.
      std::u16string out = u"E'";
      ForEachCodePoint(text, [&](std::uint32_t c) {
        if (c >= 0x10000) {
          out += u"\\U" + Hex(c, 8);
        } else if (c >= 0x80) {
          out += u"\\u" + Hex(c, 4);
        } else {
          out += static_cast<char16_t>(c);
          if (c == u'\'' || c == u'\\') out += static_cast<char16_t>(c);
        }
      });
      return out + u"'";
    }
    case ENGINE_MYSQL: {
      if (!NeedsAsciiForm(text)) return QuoteText(text);
      // _utf8mb4 X'...': the UTF-8 bytes in hexadecimal.
      std::u16string out = u"_utf8mb4 X'";
      ForEachCodePoint(text, [&](std::uint32_t c) {
        if (c < 0x80) {
          out += Hex(c, 2);
        } else if (c < 0x800) {
          out += Hex(0xC0 | (c >> 6), 2) + Hex(0x80 | (c & 0x3F), 2);
        } else if (c < 0x10000) {
          out += Hex(0xE0 | (c >> 12), 2) + Hex(0x80 | ((c >> 6) & 0x3F), 2) +
                 Hex(0x80 | (c & 0x3F), 2);
        } else {
          out += Hex(0xF0 | (c >> 18), 2) + Hex(0x80 | ((c >> 12) & 0x3F), 2) +
                 Hex(0x80 | ((c >> 6) & 0x3F), 2) + Hex(0x80 | (c & 0x3F), 2);
        }
      });
      return out + u"'";
    }
    default:  // SQLite
      return QuoteText(text);
  }
}

inline std::u16string EngineBooleanLiteral(bool b, std::int32_t engine) {
  switch (engine) {
    case ENGINE_ACCESS_DAO:
    case ENGINE_ACCESS_ADO:
      return b ? u"True" : u"False";
    case ENGINE_POSTGRESQL:
    case ENGINE_MYSQL:
      return b ? u"TRUE" : u"FALSE";
    default:  // SQL Server, SQLite
      return b ? u"1" : u"0";
  }
}

// days: an automation date within years 1 to 9999 (others never become
// parameters).
// Access's #...# holds whole seconds; the other engines' date-times also
// hold the microseconds a moment between two seconds has, as
// Date::moment() reads them for a caller binding the parameter:
// "10:30:00.25". A date made from a whole second has none, however coarsely
// its year holds them.
inline std::u16string MomentText(double days) {
  const Value date = Value::Date(days);
  if (Value::DateTime(ToChrono(date)).real() == days) return DateText(days);
  const auto moment = orbelin::Date{days}.moment();
  const auto second = std::chrono::floor<std::chrono::seconds>(moment);
  const std::int64_t micro = (moment - second).count();
  std::u16string text = DateText(Value::DateTime(second).real());
  if (micro == 0) return text;
  if (text.size() == 10) text += u" 00:00:00";
  std::u16string digits = Padded(micro, 6);
  while (digits.back() == u'0') digits.pop_back();
  return text + u"." + digits;
}

inline std::u16string EngineDateLiteral(double days, std::int32_t engine) {
  if (engine == ENGINE_ACCESS_DAO || engine == ENGINE_ACCESS_ADO) {
    return u"#" + DateText(days) + u"#";
  }
  std::u16string text = MomentText(days);  // YYYY-MM-DD[ hh:mm:ss[.ffffff]]
  const bool has_time = text.size() > 10;
  switch (engine) {
    case ENGINE_SQLSERVER:
      // Forms that no language or date-format setting reads otherwise.
      if (has_time) return u"'" + text.substr(0, 10) + u"T" + text.substr(11) + u"'";
      return u"'" + text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2) + u"'";
    case ENGINE_POSTGRESQL:
    case ENGINE_MYSQL:
      return (has_time ? u"TIMESTAMP '" : u"DATE '") + text + u"'";
    default:  // SQLite
      return u"'" + text + u"'";
  }
}

}  // namespace orbelin::reference

#endif  // ORBELIN_FUZZ_REFERENCE_ENGINE_HPP_
