// Engine profiles: how names, texts, Booleans, dates and LIKE patterns are
// written for one database engine, so that a statement means on that engine
// what the caller meant. Pure functions of their arguments.
//
// Engine::kGeneric stands for the dialect output that SQLType chooses; the
// name and literal functions here are for the other engines only.
#ifndef ORBELIN_RENDER_ENGINE_PROFILE_HPP_
#define ORBELIN_RENDER_ENGINE_PROFILE_HPP_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orbelin/enums.hpp"
#include "orbelin/value.hpp"

namespace orbelin::internal {

// ENGINE_TYPE as a scoped type for the profile functions; the numbers are
// ENGINE_TYPE's own.
enum class Engine : std::int32_t {
  kGeneric = ENGINE_GENERIC,
  kAccessDao = ENGINE_ACCESS_DAO,
  kAccessAdo = ENGINE_ACCESS_ADO,
  kSqlServer = ENGINE_SQLSERVER,
  kPostgreSql = ENGINE_POSTGRESQL,
  kMySql = ENGINE_MYSQL,
  kSqlite = ENGINE_SQLITE,
};

// The engine of an ENGINE_TYPE number; std::nullopt for any other number,
// which the Engine setting ignores.
std::optional<Engine> EngineFromNumber(std::int32_t number) noexcept;

// ---- Names (engine_names.cpp) ------------------------------------------------

// Writes a name the way engine reads it. The name is split at every "." as
// FormatName splits it, and each part, trimmed, is judged on its own:
//   - a part holding "(" or ")" is an expression, and "*" and an empty part
//     are no names: each stays as it is;
//   - a part already in the engine's own quotes, well formed, stays;
//   - a part in brackets, with "]]" standing for "]", is the name inside;
//   - a name that is a plain identifier (an ASCII letter, "_" or a character
//     from U+0080 on, then those or ASCII digits) and not a reserved word of
//     the engine in any letter case stays bare, so that PostgreSQL folds it
//     as it folded the unquoted name of the table's definition; every other
//     name is quoted: [a]]b] for SQL Server, "a""b" for PostgreSQL and
//     SQLite, `a``b` for MySQL, [a b] for Access.
// Where a bare name could be misread, it is quoted as well: on SQL Server and
// Access any name holding a character beyond ASCII (their unquoted names take
// letters only, and brackets change nothing there), on MySQL any name
// starting with "_" (_latin1 is a character set introducer).
//   PostgreSQL: "Orders.Order Date" -> Orders."Order Date"
//               "[user].Total"      -> "user".Total
//               "Count(*)"          -> Count(*)
// With auto_bracket false nothing is quoted: FormatName(name, false).
// Throws Error 25070 for a part no name of the engine can hold (U+0000 or a
// lone surrogate anywhere; on Access "[", "]", "!", "`" or a control
// character; on MySQL a character beyond U+FFFF) and Error 6 for 32767 or
// more dots. Out is a std::u16string or a SmallVector of char16_t; it is as
// it was when the call throws.
template <typename Out>
void AppendEngineName(Out& out, std::u16string_view name, Engine engine, bool auto_bracket);
std::u16string EngineName(std::u16string_view name, Engine engine, bool auto_bracket);

// EngineName(table) + "." + EngineName(field) when table is not "", else
// EngineName(field): the column text of a condition or a sort column.
template <typename Out>
void AppendEngineColumnText(Out& out, std::u16string_view field, std::u16string_view table,
                            Engine engine, bool auto_bracket);

// ---- Literals (engine_literals.cpp) ------------------------------------------

// Writes text as a text literal that engine reads back as exactly text:
// apostrophes doubled everywhere, and
//   SQL Server  N'...'
//   PostgreSQL  E'...' with each backslash doubled, when text holds one; it
//               reads the same whatever standard_conforming_strings says
//   MySQL       _utf8mb4 X'...' (the UTF-8 bytes in hexadecimal) when text
//               holds a backslash; it reads the same with and without
//               NO_BACKSLASH_ESCAPES and takes the column's collation in a
//               comparison, as a quoted literal does
// Throws Error 25080 for a text the engine cannot hold: a lone surrogate
// anywhere, U+0000 on PostgreSQL and SQLite. Out is as it was when it throws.
template <typename Out>
void AppendEngineText(Out& out, std::u16string_view text, Engine engine);
std::u16string EngineText(std::u16string_view text, Engine engine);

// Throws Error 25080 where AppendEngineText would, and does nothing else: for
// a call that must refuse a text before it records anything.
void CheckEngineText(std::u16string_view text, Engine engine);

// The text a literal of AppendEngineText (or AppendQuoted) stands for, for
// reading a written literal back as a bound parameter:
//   'It''s' -> It's   N'x' -> x   E'C:\\new' -> C:\new   _utf8mb4 X'5C27' -> \'
// literal must be such a literal.
std::u16string TextOfEngineLiteral(std::u16string_view literal);

// TRUE/FALSE (PostgreSQL, MySQL), True/False (Access), 1/0 (SQL Server,
// which has no Boolean literal, and SQLite).
std::u16string_view EngineBoolean(bool value, Engine engine) noexcept;

// A date value (kind kDate) as the engine's date literal, with the time when
// it has one:
//   Access      #2026-12-22#        #2026-12-22 10:30:00#
//   SQL Server  '20261222'          '2026-12-22T10:30:00'  (the forms every
//                                    language and DATEFORMAT read alike)
//   PostgreSQL  DATE '2026-12-22'   TIMESTAMP '2026-12-22 10:30:00'
//   and MySQL
//   SQLite      '2026-12-22'        '2026-12-22 10:30:00'
// Throws Error 25080 for a year outside 1 to 9999, which these forms cannot
// carry, and Error 6 for a date too far out to have a text at all.
std::u16string EngineDate(const Value& date, Engine engine);
// Throws Error 25080 where EngineDate would; a date too far out to have a text
// is left to EngineDate and its Error 6.
void CheckEngineDate(const Value& date);

// ---- LIKE patterns and joins (engine_patterns.cpp) ---------------------------

// The wildcard of a pattern: "*" for Access through DAO, "%" for the others.
// For kGeneric the dialect's (LikeWildcard) holds.
char16_t EngineWildcard(Engine engine) noexcept;

// How a pattern matches a value's characters literally:
//   kStarBrackets     [ * ? # each in brackets: [[] [*] [?] [#]
//   kPercentBrackets  [ % _ each in brackets: [[] [%] [_]
//   kBang             ! % _ [ each after "!", and " ESCAPE '!'" after the
//                     pattern literal; an explicit escape character also
//                     keeps PostgreSQL and MySQL from reading "\" as one
enum class WildcardEscape { kStarBrackets, kPercentBrackets, kBang };

// The family for an engine; for kGeneric, the dialect's (sql_type).
WildcardEscape WildcardEscapeFor(Engine engine, std::int32_t sql_type) noexcept;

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
PARAMETER_STYLE NativeParameterStyle(Engine engine) noexcept;

// Whether the engine has FULL JOIN: not Access (DAO or ADO) nor MySQL.
// kGeneric keeps what it is given.
bool EngineHasFullJoin(Engine engine) noexcept;

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_ENGINE_PROFILE_HPP_
