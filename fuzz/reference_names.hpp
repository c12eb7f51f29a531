// The second implementation's engine rules for names and LIKE patterns,
// written apart from the library's profiles: how each engine's statement
// writes a dotted name, and how a pattern that is to match a text literally
// is written. Only the reserved words are shared with the library, as data:
// the lists it generates from the engines' own documents.
// (Names an engine refuses are never written, so none is refused here.)
#ifndef ORBELIN_FUZZ_REFERENCE_NAMES_HPP_
#define ORBELIN_FUZZ_REFERENCE_NAMES_HPP_

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orbelin/enums.hpp"

namespace orbelin::reference {
namespace words {
#include "render/reserved_words.inc"
}  // namespace words

// ---- Names ------------------------------------------------------------------------

struct NameRules {
  char16_t open, close;
  bool doubles_close;        // a doubled closing quote stands for one inside
  bool reads_double_quotes;  // "a""b" is a name as [a]]b] is
  bool bare_ascii_only;      // a bare name holds ASCII only
  bool quotes_underscore;    // a bare name never starts with "_"
  std::span<const std::string_view> reserved;
};

inline NameRules NameRulesOf(std::int32_t engine) {
  switch (engine) {
    case ENGINE_ACCESS_DAO:
    case ENGINE_ACCESS_ADO:
      return {u'[', u']', false, false, true, false, words::kAccessReservedWords};
    case ENGINE_SQLSERVER:
      return {u'[', u']', true, false, true, false, words::kSqlServerReservedWords};
    case ENGINE_POSTGRESQL:
      return {u'"', u'"', true, false, false, false, words::kPostgreSqlReservedWords};
    case ENGINE_MYSQL:
      return {u'`', u'`', true, false, false, true, words::kMySqlReservedWords};
    default:  // SQLite
      return {u'`', u'`', true, true, false, false, words::kSqliteReservedWords};
  }
}

// What part holds between open and close, with each doubled close read as
// one (or, without doubling, no close inside); nothing when it is not so.
inline std::optional<std::u16string> Unquoted(std::u16string_view part, char16_t open,
                                              char16_t close, bool doubles) {
  if (part.size() < 2 || part.front() != open || part.back() != close) return std::nullopt;
  std::u16string name;
  for (std::size_t i = 1; i + 1 < part.size(); ++i) {
    if (part[i] == close) {
      if (!doubles || i + 2 >= part.size() || part[i + 1] != close) return std::nullopt;
      ++i;
    }
    name += part[i];
  }
  return name;
}

inline bool IsReserved(std::u16string_view name, const NameRules& r) {
  std::string upper;
  for (const char16_t c : name) {
    if (c >= 0x80) return false;
    upper += static_cast<char>(c >= u'a' && c <= u'z' ? c - 32 : c);
  }
  return std::find(r.reserved.begin(), r.reserved.end(), upper) != r.reserved.end();
}

// Characters beyond ASCII that a code-page conversion sends to ASCII marks:
// the fullwidth forms of ASCII, and the lookalikes of quotes and backslashes.
inline bool BecomesAsciiMark(char16_t c) {
  static constexpr std::u16string_view kLookalikes =
      u"\u02B9\u02BB\u02BC\u02BD\u02C8\u02CA\u02CB\u2018\u2019\u201A\u201B\u2032\u2035"
      u"\u02BA\u02EE\u201C\u201D\u201E\u201F\u2033\u2036\u00A5\u20A9\u2216\uFE68";
  return (c >= 0xFF01 && c <= 0xFF5E) || kLookalikes.find(c) != std::u16string_view::npos;
}

// A letter, "_" or (where the engine allows) any character from U+0080 on
// that no conversion makes a mark of, then those or digits; never a
// reserved word.
inline bool StaysBare(std::u16string_view name, const NameRules& r) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' ||
                        (c >= 0x80 && !r.bare_ascii_only && !BecomesAsciiMark(c));
    const bool digit = c >= u'0' && c <= u'9';
    if (!letter && !(digit && i > 0)) return false;
  }
  if (r.quotes_underscore && name.front() == u'_') return false;
  return !IsReserved(name, r);
}

inline std::u16string EnginePart(std::u16string_view raw, const NameRules& r) {
  std::size_t b = 0, e = raw.size();
  while (b < e && raw[b] == u' ') ++b;
  while (e > b && raw[e - 1] == u' ') --e;
  const std::u16string_view part = raw.substr(b, e - b);
  if (part.empty() || part == u"*") return std::u16string(part);
  // Already in the engine's quotes: a name as it stands.
  if (Unquoted(part, r.open, r.close, r.doubles_close)) return std::u16string(part);
  std::optional<std::u16string> name = Unquoted(part, u'[', u']', true);
  if (!name && r.reads_double_quotes) name = Unquoted(part, u'"', u'"', true);
  if (!name) {
    if (part.find_first_of(u"()") != std::u16string_view::npos) return std::u16string(part);
    name = std::u16string(part);
  }
  if (StaysBare(*name, r)) return *name;
  std::u16string out(1, r.open);
  for (const char16_t c : *name) {
    out += c;
    if (c == r.close && r.doubles_close) out += c;
  }
  return out + r.close;
}

// A name as the engine's statement writes it, each part between dots on its
// own.
inline std::u16string EngineName(std::u16string_view name, std::int32_t engine) {
  const NameRules r = NameRulesOf(engine);
  std::u16string out;
  std::size_t from = 0;
  while (true) {
    const std::size_t dot = name.find(u'.', from);
    out += EnginePart(name.substr(from, dot == std::u16string_view::npos ? dot : dot - from), r);
    if (dot == std::u16string_view::npos) return out;
    out += u'.';
    from = dot + 1;
  }
}

// table.field, or field alone.
inline std::u16string EngineColumn(std::u16string_view field, std::u16string_view table,
                                   std::int32_t engine) {
  if (table.empty()) return EngineName(field, engine);
  return EngineName(table, engine) + u"." + EngineName(field, engine);
}

// ---- Patterns that match a text literally --------------------------------------------

struct LiteralPattern {
  std::u16string_view op;      // LIKE, or SQLite's GLOB, which keeps letter case
  char16_t wildcard;           // any run of characters
  std::u16string escaped;      // the text with its special characters escaped
  std::u16string_view suffix;  // after the literal: an ESCAPE clause, or nothing
};

inline LiteralPattern EngineLiteralPattern(std::u16string_view text, std::int32_t engine) {
  std::u16string_view special, op = u"LIKE";
  char16_t wildcard = u'%';
  bool bang = false;
  switch (engine) {
    case ENGINE_ACCESS_DAO:  // * ? # wildcards
      special = u"[*?#";
      wildcard = u'*';
      break;
    case ENGINE_ACCESS_ADO:
    case ENGINE_SQLSERVER:
      special = u"[%_";
      break;
    case ENGINE_POSTGRESQL:
    case ENGINE_MYSQL:
      special = u"!%_[";
      bang = true;
      break;
    default:  // SQLite
      special = u"[*?";
      op = u"GLOB";
      wildcard = u'*';
      break;
  }
  LiteralPattern p{op, wildcard, {}, bang ? u" ESCAPE '!'" : u""};
  for (const char16_t c : text) {
    if (special.find(c) == std::u16string_view::npos) {
      p.escaped += c;
    } else if (bang) {
      p.escaped += u'!';
      p.escaped += c;
    } else {
      p.escaped += u'[';
      p.escaped += c;
      p.escaped += u']';
    }
  }
  return p;
}

}  // namespace orbelin::reference

#endif  // ORBELIN_FUZZ_REFERENCE_NAMES_HPP_
