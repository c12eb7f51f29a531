// Engine profiles: how names, texts, Booleans, dates, LIKE patterns and joins
// are written for one database engine, so that a statement means on that
// engine what the caller meant. Every fact about an engine or a dialect is a
// field of its record in the profile table (engine_profiles.cpp); the
// functions here read records and never ask which engine they are given.
//
// The two dialects of clsOrbelin (SQLType: Access, ANSI) are records too:
// they are the profile of the generic engine, chosen by SQLType.
#ifndef ORBELIN_RENDER_ENGINE_PROFILE_HPP_
#define ORBELIN_RENDER_ENGINE_PROFILE_HPP_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orbelin/enums.hpp"
#include "orbelin/value.hpp"
#include "render/formatting.hpp"
#include "render/reserved_words.hpp"

namespace orbelin::internal {

// ENGINE_TYPE as a scoped type; the numbers are ENGINE_TYPE's own.
enum class Engine : std::int32_t {
  kGeneric = ENGINE_GENERIC,
  kAccessDao = ENGINE_ACCESS_DAO,
  kAccessAdo = ENGINE_ACCESS_ADO,
  kSqlServer = ENGINE_SQLSERVER,
  kPostgreSql = ENGINE_POSTGRESQL,
  kMySql = ENGINE_MYSQL,
  kSqlite = ENGINE_SQLITE,
};

// How names are written.
enum class NameForm : std::uint8_t {
  // The dialects: trimmed, bracketed when they hold a blank (FormatName).
  kBracketBlanks,
  // An engine: each dotted part bare when the engine reads it as itself,
  // quoted in the engine's way otherwise (AppendEngineName).
  kEngineIdentifier,
};

// How a text literal is written; apostrophes are doubled in every form.
enum class TextLiteralForm : std::uint8_t {
  kQuoted,          // 'It''s'
  kNationalQuoted,  // N'It''s'
  // 'It''s', or when it holds a "\" or a character beyond ASCII, E'...' with
  // each "\" doubled and those characters as \uXXXX or \UXXXXXXXX:
  // E'C:\\new', E'Gr\u00FC\u00DFe'. ASCII reads alike in every client
  // encoding and with standard_conforming_strings on and off.
  kAsciiEscapeString,
  // 'It''s', or when it holds a "\" or a character beyond ASCII, its UTF-8
  // in hexadecimal: _utf8mb4 X'433A5C6E6577'. It reads alike in every
  // connection character set and with and without NO_BACKSLASH_ESCAPES.
  kAsciiUtf8Hex,
};

// How a pattern matches a value's characters literally:
//   kStarBrackets     [ * ? # each in brackets: [[] [*] [?] [#]
//   kPercentBrackets  [ % _ each in brackets: [[] [%] [_]
//   kBang             ! % _ [ each after "!", and " ESCAPE '!'" after the
//                     pattern literal; an explicit escape character also
//                     keeps PostgreSQL and MySQL from reading "\" as one
//   kGlob             GLOB instead of LIKE, with * for the wildcard and
//                     [ * ? each in brackets: SQLite's LIKE folds ASCII
//                     letter case, GLOB compares every character exactly
enum class WildcardEscape : std::uint8_t { kStarBrackets, kPercentBrackets, kBang, kGlob };

// The operator and the wildcard of a pattern that matches literally in
// family: GLOB and * for kGlob, LIKE and the profile's wildcard otherwise.
inline std::u16string_view EscapedPatternOperator(WildcardEscape family) noexcept {
  return family == WildcardEscape::kGlob ? u"GLOB" : u"LIKE";
}

// A date literal: open, the date's text form ("2026-12-22" or
// "2026-12-22 10:30:00"), close.
struct DateForm {
  std::u16string_view open;
  char16_t close;
  bool compact_date;        // a date without a time loses its "-": '20261222'
  char16_t time_separator;  // between the date and the time: ' ' or 'T'
  // Whether a moment between two seconds keeps its fraction, to the
  // microsecond ("10:30:00.25"), instead of the nearest second: a
  // comparison must not move its bound.
  bool keeps_fraction = false;
};

// Everything the renderer needs to know about one engine or dialect.
struct EngineProfile {
  const char* label;      // for messages and tests: "PostgreSQL"
  std::int32_t number;    // its ENGINE_TYPE; ENGINE_GENERIC for the dialects
  std::int32_t sql_type;  // the SQLType the engine implies (or the dialect's own)

  // ---- Names
  NameForm name_form;
  char16_t name_open;   // kEngineIdentifier: the quotes and whether a doubled
  char16_t name_close;  // closing quote stands for one inside
  bool name_doubles_close;
  // A part in double quotes, with "" for ", is a name as one in brackets is.
  bool reads_double_quoted_names;
  // A quoted name is compared with its letter case, an unquoted one folded:
  // table names equal in any letter case may still be two tables.
  bool quoted_names_keep_case;
  // The words that must be quoted, upper-case ASCII sorted by code unit,
  // with their index: one per list, which profiles of one engine share.
  const ReservedWords* reserved_words;
  // Unquoted names take ASCII only: any other character is quoted as well.
  bool bare_names_ascii_only;
  // A bare name starting with "_" could be misread (MySQL's _latin1).
  bool quotes_leading_underscore;
  // What no quoting lets a name hold, beyond U+0000, a lone surrogate and
  // nothing at all: control characters and [ ] ! `, characters beyond U+FFFF.
  bool names_refuse_access_marks;
  bool names_refuse_supplementary;

  // ---- Texts
  TextLiteralForm text_form;
  // Whether texts are checked: a lone surrogate refused (25080), and U+0000
  // too when texts_refuse_nul. The dialects write every text as it is.
  bool checks_texts;
  bool texts_refuse_nul;
  // Where no literal can escape a character: the function that writes one by
  // its number ("NCHAR", "ChrW"), and the operator that joins it to the
  // quoted runs around it (" + ", " & "), for each delimiter lookalike
  // (IsDelimiterLookalike). Empty: lookalikes are written as they are.
  std::u16string_view character_function;
  std::u16string_view text_concatenation;

  // ---- Booleans, dates
  std::u16string_view true_word;
  std::u16string_view false_word;
  DateForm date;
  DateForm date_time;
  // Whether a date outside the years 1 to 9999 is refused (25080).
  bool checks_date_range;

  // ---- LIKE patterns
  char16_t wildcard;         // any number of characters: '%' or '*'
  char16_t single_wildcard;  // one character: '_' or '?'
  WildcardEscape wildcard_escape;

  // ---- Joins
  bool join_type_stores_full;           // whether the JoinType property takes FULL_JOIN
  bool setup_join_stores_full;          // whether SetupJoin does
  std::u16string_view inner_join_word;  // before "JOIN" for INNER_JOIN: "INNER " or ""
  std::u16string_view full_join_word;   // for FULL_JOIN: " FULL " or " INNER "

  // ---- Bound parameters
  // What PARAMETER_NATIVE stands for: the placeholders the engine binds
  // without being told how.
  PARAMETER_STYLE native_parameters;

  // ---- Values
  // Whether a null Value given to AddValue or AddValues means SQL NULL (a
  // database null handed on from a query); the dialects refuse it (94).
  bool null_value_is_null;

  // Whether some value is refused by this profile, so that a call recording
  // several values checks them all first.
  bool ChecksValues() const noexcept { return checks_texts || checks_date_range; }
};

// The records: one per engine and one per dialect.
std::span<const EngineProfile> AllProfiles() noexcept;

// The engine of an ENGINE_TYPE number: ENGINE_GENERIC or any engine of the
// table; std::nullopt for any other number, which the Engine setting ignores.
std::optional<Engine> EngineFromNumber(std::int32_t number) noexcept;

// The dialects' records, which every new state starts from.
extern const EngineProfile kAccessDialectProfile;
extern const EngineProfile kAnsiDialectProfile;

// The profile of the dialect sql_type names (SQL_TYPE_ACCESS, else ANSI).
inline const EngineProfile& DialectProfile(std::int32_t sql_type) noexcept {
  return sql_type == SQL_TYPE_ACCESS ? kAccessDialectProfile : kAnsiDialectProfile;
}
// The profile of an engine; for kGeneric, the dialect's.
const EngineProfile& ProfileFor(Engine engine, std::int32_t sql_type) noexcept;
// The profile of an engine other than kGeneric (kGeneric gives ANSI's).
inline const EngineProfile& ProfileOf(Engine engine) noexcept {
  return ProfileFor(engine, SQL_TYPE_ANSI);
}

// ---- Names (engine_names.cpp) ------------------------------------------------

// Writes a name the way the profile reads it. For a dialect, FormatName. For
// an engine, the name is split at every "." as FormatName splits it, and
// each part, trimmed, is judged on its own:
//   - "*" and an empty part are no names and stay as they are;
//   - a part already in the engine's own quotes, well formed, stays;
//   - a part in brackets, with "]]" standing for "]", is the name inside,
//     and so is one in double quotes where reads_double_quoted_names;
//   - any other part holding "(" or ")" is an expression and stays;
//   - a name that is a plain identifier (an ASCII letter, "_" or a character
//     from U+0080 on, then those or ASCII digits) and not a reserved word of
//     the engine in any letter case stays bare, so that PostgreSQL folds it
//     as it folded the unquoted name of the table's definition; every other
//     name is quoted: [a]]b] for SQL Server, "a""b" for PostgreSQL, `a``b`
//     for MySQL and SQLite, [a b] for Access.
// Where a bare name could be misread, it is quoted as well (the profile's
// bare_names_ascii_only and quotes_leading_underscore).
//   PostgreSQL: "Orders.Order Date" -> Orders."Order Date"
//               "[user].Total"      -> "user".Total
//               "Count(*)"          -> Count(*)
// With auto_bracket false nothing is quoted: FormatName(name, false).
// Throws Error 25070 for a part no name of the engine can hold and Error 6
// for 32767 or more dots. Out is a std::u16string or a SmallVector of
// char16_t; it is as it was when the call throws.
//
// The engine's form is out of line (AppendIdentifierName), so that the
// dialects' form stays the quick one inline.
template <typename Out>
void AppendIdentifierName(Out& out, std::u16string_view name, const EngineProfile& profile);
template <typename Out>
inline void AppendProfileName(Out& out, std::u16string_view name, const EngineProfile& profile,
                              bool auto_bracket) {
  if (!auto_bracket || profile.name_form == NameForm::kBracketBlanks) [[likely]] {
    AppendFormattedName(out, name, auto_bracket);
  } else {
    AppendIdentifierName(out, name, profile);
  }
}
std::u16string ProfileName(std::u16string_view name, const EngineProfile& profile,
                           bool auto_bracket);

// Whether a column text as written reads as a name: dotted parts, each in the
// profile's name quotes (a closing quote inside doubled where the profile
// doubles it) or a bare word of ASCII letters, digits, "_" and characters
// beyond ASCII that does not start with a digit. What the writers keep as
// the caller wrote it, such as an expression with a parenthesis, is not.
bool IsWrittenName(std::u16string_view written, const EngineProfile& profile) noexcept;

// Whether two written names, equal in any letter case, name the same table
// for the profile: always, unless quoted_names_keep_case, where each dotted
// part quoted in the engine's quotes compares exactly and every other part
// folds ASCII letters only ("Orders" and "orders" differ, Orders and ORDERS
// not, Grüße and GRÜSSE do).
bool SameTableName(std::u16string_view a, std::u16string_view b,
                   const EngineProfile& profile) noexcept;

// Name(table) + "." + Name(field) when table is not "", else Name(field):
// the column text of a condition or a sort column.
template <typename Out>
void AppendIdentifierColumn(Out& out, std::u16string_view field, std::u16string_view table,
                            const EngineProfile& profile);
template <typename Out>
inline void AppendProfileColumn(Out& out, std::u16string_view field, std::u16string_view table,
                                const EngineProfile& profile, bool auto_bracket) {
  if (!auto_bracket || profile.name_form == NameForm::kBracketBlanks) [[likely]] {
    AppendColumnText(out, field, table, auto_bracket);
  } else if (table.empty()) {
    // The column alone, as most conditions name it: nothing to undo on a throw.
    AppendIdentifierName(out, field, profile);
  } else {
    AppendIdentifierColumn(out, field, table, profile);
  }
}

// The same for an engine's own record.
template <typename Out>
void AppendEngineName(Out& out, std::u16string_view name, Engine engine, bool auto_bracket) {
  AppendProfileName(out, name, ProfileOf(engine), auto_bracket);
}
inline std::u16string EngineName(std::u16string_view name, Engine engine, bool auto_bracket) {
  return ProfileName(name, ProfileOf(engine), auto_bracket);
}
template <typename Out>
void AppendEngineColumnText(Out& out, std::u16string_view field, std::u16string_view table,
                            Engine engine, bool auto_bracket) {
  AppendProfileColumn(out, field, table, ProfileOf(engine), auto_bracket);
}

// ---- Literals (engine_literals.cpp) ------------------------------------------

// Writes text as a text literal that the profile's engine reads back as
// exactly text (TextLiteralForm). Throws Error 25080 for a text the engine cannot
// hold (checks_texts). Out is as it was when it throws. The checked forms
// are out of line, so that the dialects' quoting stays the quick one.
template <typename Out>
void AppendCheckedText(Out& out, std::u16string_view text, const EngineProfile& profile);
template <typename Out>
inline void AppendProfileText(Out& out, std::u16string_view text, const EngineProfile& profile) {
  if (!profile.checks_texts) [[likely]] {
    AppendQuoted(out, text);
    return;
  }
  // Plain ASCII has nothing to refuse and takes the quoted form of every
  // profile: checked and quoted in one pass.
  if constexpr (requires { out.reserve_back(1); }) {
    if (AppendQuotedIfPlainAscii(out, text,
                                 profile.text_form == TextLiteralForm::kNationalQuoted)) {
      return;
    }
  }
  AppendCheckedText(out, text, profile);
}
// Whether a code page conversion may turn c into an apostrophe, a quotation
// mark or a backslash: best fit (U+2019 and U+FF07 become ' in code page
// 1252), or a legacy code page whose 0x5C is a currency sign (U+00A5 in
// Shift JIS and EUC-JP, U+20A9 in Korean ones).
bool IsDelimiterLookalike(char16_t c) noexcept;

// Throws Error 25080 where AppendProfileText would, and does nothing else: for
// a call that must refuse a text before it records anything.
void CheckProfileText(std::u16string_view text, const EngineProfile& profile);

template <typename Out>
void AppendEngineText(Out& out, std::u16string_view text, Engine engine) {
  AppendProfileText(out, text, ProfileOf(engine));
}
std::u16string EngineText(std::u16string_view text, Engine engine);
inline void CheckEngineText(std::u16string_view text, Engine engine) {
  CheckProfileText(text, ProfileOf(engine));
}

// The profile's Boolean word.
inline std::u16string_view ProfileBoolean(bool value, const EngineProfile& profile) noexcept {
  return value ? profile.true_word : profile.false_word;
}
inline std::u16string_view EngineBoolean(bool value, Engine engine) noexcept {
  return ProfileBoolean(value, ProfileOf(engine));
}

// A date value (kind kDate) as the profile's date literal, with the time
// when it has one:
//   Access      #2026-12-22#        #2026-12-22 10:30:00#
//   ANSI        '2026-12-22'        '2026-12-22 10:30:00'   (and SQLite)
//   SQL Server  '20261222'          '2026-12-22T10:30:00'  (the forms every
//                                    language and DATEFORMAT read alike)
//   PostgreSQL  DATE '2026-12-22'   TIMESTAMP '2026-12-22 10:30:00'
//   and MySQL
// and, except in Access and the dialects, the microseconds of a moment
// between two seconds: TIMESTAMP '2026-12-22 10:30:00.25'.
// Throws Error 25080 for a year outside 1 to 9999 where the profile checks
// the range, and Error 6 for a date too far out to have a text at all.
std::u16string ProfileDate(const Value& date, const EngineProfile& profile);
inline std::u16string EngineDate(const Value& date, Engine engine) {
  return ProfileDate(date, ProfileOf(engine));
}
// The dialect's date literal: ProfileDate(v, DialectProfile(sql_type)).
inline std::u16string DateLiteral(const Value& v, std::int32_t sql_type) {
  return ProfileDate(v, DialectProfile(sql_type));
}
// Throws Error 25080 where ProfileDate would for a profile that checks the
// range; a date too far out to have a text is left to ProfileDate and its
// Error 6.
void CheckEngineDate(const Value& date);

// ---- LIKE patterns and joins (engine_patterns.cpp) ---------------------------

inline char16_t EngineWildcard(Engine engine) noexcept { return ProfileOf(engine).wildcard; }
// The dialect's wildcard: "*" in the Access dialect, "%" in ANSI.
inline char16_t LikeWildcard(std::int32_t sql_type) noexcept {
  return DialectProfile(sql_type).wildcard;
}
inline WildcardEscape WildcardEscapeFor(Engine engine, std::int32_t sql_type) noexcept {
  return ProfileFor(engine, sql_type).wildcard_escape;
}

// Appends value with its special characters escaped for family, and gives
// the text that goes after the pattern's literal: u" ESCAPE '!'" or u"".
// The caller adds the wildcards around the value and quotes the whole:
//   kBang, "50%"  ->  out gets 50!%, gives " ESCAPE '!'"
//   Note LIKE '50!%%' ESCAPE '!'
template <typename Out>
std::u16string_view AppendEscapedPatternValue(Out& out, std::u16string_view value,
                                              WildcardEscape family);

// The placeholders PARAMETER_NATIVE stands for on engine: PARAMETER_NUMBERED
// ($1) for PostgreSQL, whose server-side binding takes no "?",
// PARAMETER_NAMED (@p1) for SQL Server, PARAMETER_QUESTION for the others
// and for kGeneric.
inline PARAMETER_STYLE NativeParameterStyle(Engine engine) noexcept {
  return ProfileOf(engine).native_parameters;
}

// Whether the engine has FULL JOIN: not Access (DAO or ADO) nor MySQL.
// kGeneric (ANSI's record) keeps what it is given.
inline bool EngineHasFullJoin(Engine engine) noexcept {
  return ProfileOf(engine).setup_join_stores_full;
}

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_ENGINE_PROFILE_HPP_
