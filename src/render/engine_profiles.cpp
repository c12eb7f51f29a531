// The profile table: one record per engine and one per dialect of the
// generic engine. Every fact that differs between engines or dialects is
// here; adding an engine is adding its record (and its reserved words to
// scripts/gen_reserved_words.py) and its number to ENGINE_TYPE.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "orbelin/enums.hpp"
#include "render/engine_profile.hpp"
#include "render/name_units.hpp"

namespace orbelin::internal {
namespace {

#include "render/reserved_words.inc"

// Each list's hash index, built when compiled; a dialect's list is empty.
constexpr ReservedWords kNoReservedWords{};
constexpr ReservedWords kAccessWords = MakeReservedWords(kAccessReservedWords);
constexpr ReservedWords kSqlServerWords = MakeReservedWords(kSqlServerReservedWords);
constexpr ReservedWords kPostgreSqlWords = MakeReservedWords(kPostgreSqlReservedWords);
constexpr ReservedWords kMySqlWords = MakeReservedWords(kMySqlReservedWords);
constexpr ReservedWords kSqliteWords = MakeReservedWords(kSqliteReservedWords);

constexpr DateForm kHashDate{u"#", u'#', false, u' '};
constexpr DateForm kQuotedDate{u"'", u'\'', false, u' '};
constexpr DateForm kQuotedMoment{u"'", u'\'', false, u' ', true};

// The dialects' records keep clsOrbelin's output exactly: names bracketed
// when they hold a blank, texts quoted as they are, no value refused.
}  // namespace

extern constexpr EngineProfile kAccessDialectProfile{
    .label = "Access dialect",
    .number = ENGINE_GENERIC,
    .sql_type = SQL_TYPE_ACCESS,
    .name_form = NameForm::kBracketBlanks,
    .name_open = u'[',
    .name_close = u']',
    .name_doubles_close = true,
    .reads_double_quoted_names = false,
    .quoted_names_keep_case = false,
    .reserved_words = &kNoReservedWords,
    .bare_names_ascii_only = false,
    .quotes_leading_underscore = false,
    .names_refuse_access_marks = false,
    .names_refuse_supplementary = false,
    .text_form = TextLiteralForm::kQuoted,
    .checks_texts = false,
    .texts_refuse_nul = false,
    .character_function = u"",
    .text_concatenation = u"",
    .true_word = u"True",
    .false_word = u"False",
    .date = kHashDate,
    .date_time = kHashDate,
    .checks_date_range = false,
    .wildcard = u'*',
    .single_wildcard = u'?',
    .wildcard_escape = WildcardEscape::kStarBrackets,
    // The property takes FULL_JOIN, which the dialect writes as an inner join.
    .join_type_stores_full = true,
    .setup_join_stores_full = false,
    .inner_join_word = u"INNER ",
    .full_join_word = u" INNER ",
    .native_parameters = PARAMETER_QUESTION,
    .null_value_is_null = false,
};

extern constexpr EngineProfile kAnsiDialectProfile{
    .label = "ANSI dialect",
    .number = ENGINE_GENERIC,
    .sql_type = SQL_TYPE_ANSI,
    .name_form = NameForm::kBracketBlanks,
    .name_open = u'[',
    .name_close = u']',
    .name_doubles_close = true,
    .reads_double_quoted_names = false,
    .quoted_names_keep_case = false,
    .reserved_words = &kNoReservedWords,
    .bare_names_ascii_only = false,
    .quotes_leading_underscore = false,
    .names_refuse_access_marks = false,
    .names_refuse_supplementary = false,
    .text_form = TextLiteralForm::kQuoted,
    .checks_texts = false,
    .texts_refuse_nul = false,
    .character_function = u"",
    .text_concatenation = u"",
    .true_word = u"True",
    .false_word = u"False",
    .date = kQuotedDate,
    .date_time = kQuotedDate,
    .checks_date_range = false,
    .wildcard = u'%',
    .single_wildcard = u'_',
    .wildcard_escape = WildcardEscape::kBang,
    .join_type_stores_full = true,
    .setup_join_stores_full = true,
    .inner_join_word = u"",
    .full_join_word = u" FULL ",
    .native_parameters = PARAMETER_QUESTION,
    .null_value_is_null = false,
};

namespace {

// Access through DAO or its own interface: * ? # wildcards. Its unquoted
// names take letters only beyond ASCII, and brackets change nothing else.
constexpr EngineProfile kAccessDao{
    .label = "Access (DAO)",
    .number = ENGINE_ACCESS_DAO,
    .sql_type = SQL_TYPE_ACCESS,
    .name_form = NameForm::kEngineIdentifier,
    .name_open = u'[',
    .name_close = u']',
    .name_doubles_close = false,
    .reads_double_quoted_names = false,
    .quoted_names_keep_case = false,
    .reserved_words = &kAccessWords,
    .bare_names_ascii_only = true,
    .quotes_leading_underscore = false,
    .names_refuse_access_marks = true,
    .names_refuse_supplementary = false,
    .text_form = TextLiteralForm::kQuoted,
    .checks_texts = true,
    .texts_refuse_nul = false,
    // A code page conversion must not make a quote of a lookalike.
    .character_function = u"ChrW",
    .text_concatenation = u" & ",
    .true_word = u"True",
    .false_word = u"False",
    .date = kHashDate,
    .date_time = kHashDate,
    .checks_date_range = true,
    .wildcard = u'*',
    .single_wildcard = u'?',
    .wildcard_escape = WildcardEscape::kStarBrackets,
    .join_type_stores_full = false,
    .setup_join_stores_full = false,
    .inner_join_word = u"INNER ",
    .full_join_word = u" INNER ",
    .native_parameters = PARAMETER_QUESTION,
    .null_value_is_null = true,
};

// Access through ADO, OLE DB or ODBC: the ANSI-92 wildcards % _.
constexpr EngineProfile kAccessAdo = [] {
  EngineProfile p = kAccessDao;
  p.label = "Access (ADO)";
  p.number = ENGINE_ACCESS_ADO;
  p.wildcard = u'%';
  p.single_wildcard = u'_';
  p.wildcard_escape = WildcardEscape::kPercentBrackets;
  return p;
}();

constexpr EngineProfile kSqlServer{
    .label = "SQL Server",
    .number = ENGINE_SQLSERVER,
    .sql_type = SQL_TYPE_ANSI,
    .name_form = NameForm::kEngineIdentifier,
    .name_open = u'[',
    .name_close = u']',
    .name_doubles_close = true,
    .reads_double_quoted_names = false,
    .quoted_names_keep_case = false,
    .reserved_words = &kSqlServerWords,
    .bare_names_ascii_only = true,
    .quotes_leading_underscore = false,
    .names_refuse_access_marks = false,
    .names_refuse_supplementary = false,
    .text_form = TextLiteralForm::kNationalQuoted,
    .checks_texts = true,
    .texts_refuse_nul = false,
    // A code page conversion must not make a quote of a lookalike.
    .character_function = u"NCHAR",
    .text_concatenation = u" + ",
    // No Boolean literal: 1 and 0.
    .true_word = u"1",
    .false_word = u"0",
    // The unseparated date and the ISO 8601 date-time with its "T" are the
    // two forms SQL Server reads alike under every language and DATEFORMAT.
    .date = {u"'", u'\'', true, u' '},
    .date_time = {u"'", u'\'', false, u'T', true},
    .checks_date_range = true,
    .wildcard = u'%',
    .single_wildcard = u'_',
    .wildcard_escape = WildcardEscape::kPercentBrackets,
    .join_type_stores_full = true,
    .setup_join_stores_full = true,
    .inner_join_word = u"",
    .full_join_word = u" FULL ",
    .native_parameters = PARAMETER_NAMED,
    .null_value_is_null = true,
};

constexpr EngineProfile kPostgreSql{
    .label = "PostgreSQL",
    .number = ENGINE_POSTGRESQL,
    .sql_type = SQL_TYPE_ANSI,
    .name_form = NameForm::kEngineIdentifier,
    .name_open = u'"',
    .name_close = u'"',
    .name_doubles_close = true,
    .reads_double_quoted_names = false,
    // "Orders" and "orders" are two tables.
    .quoted_names_keep_case = true,
    .reserved_words = &kPostgreSqlWords,
    .bare_names_ascii_only = false,
    .quotes_leading_underscore = false,
    .names_refuse_access_marks = false,
    .names_refuse_supplementary = false,
    // E'...' reads alike with standard_conforming_strings on and off, and
    // ASCII in every client encoding.
    .text_form = TextLiteralForm::kAsciiEscapeString,
    .checks_texts = true,
    .texts_refuse_nul = true,
    .character_function = u"",
    .text_concatenation = u"",
    .true_word = u"TRUE",
    .false_word = u"FALSE",
    .date = {u"DATE '", u'\'', false, u' '},
    .date_time = {u"TIMESTAMP '", u'\'', false, u' ', true},
    .checks_date_range = true,
    .wildcard = u'%',
    .single_wildcard = u'_',
    .wildcard_escape = WildcardEscape::kBang,
    .join_type_stores_full = true,
    .setup_join_stores_full = true,
    .inner_join_word = u"",
    .full_join_word = u" FULL ",
    .native_parameters = PARAMETER_NUMBERED,
    .null_value_is_null = true,
};

// MySQL and MariaDB.
constexpr EngineProfile kMySql{
    .label = "MySQL",
    .number = ENGINE_MYSQL,
    .sql_type = SQL_TYPE_ANSI,
    .name_form = NameForm::kEngineIdentifier,
    .name_open = u'`',
    .name_close = u'`',
    .name_doubles_close = true,
    .reads_double_quoted_names = false,
    .quoted_names_keep_case = false,
    .reserved_words = &kMySqlWords,
    .bare_names_ascii_only = false,
    // _latin1 and its kin are character set introducers.
    .quotes_leading_underscore = true,
    .names_refuse_access_marks = false,
    // MySQL keeps names in a character set without the supplementary planes.
    .names_refuse_supplementary = true,
    // _utf8mb4 X'...' reads alike with and without NO_BACKSLASH_ESCAPES and
    // in every connection character set, and takes the column's collation
    // in a comparison, as a quoted literal does.
    .text_form = TextLiteralForm::kAsciiUtf8Hex,
    .checks_texts = true,
    .texts_refuse_nul = false,
    .character_function = u"",
    .text_concatenation = u"",
    .true_word = u"TRUE",
    .false_word = u"FALSE",
    .date = {u"DATE '", u'\'', false, u' '},
    .date_time = {u"TIMESTAMP '", u'\'', false, u' ', true},
    .checks_date_range = true,
    .wildcard = u'%',
    .single_wildcard = u'_',
    .wildcard_escape = WildcardEscape::kBang,
    .join_type_stores_full = false,
    .setup_join_stores_full = false,
    .inner_join_word = u"",
    .full_join_word = u" FULL ",
    .native_parameters = PARAMETER_QUESTION,
    .null_value_is_null = true,
};

constexpr EngineProfile kSqlite{
    .label = "SQLite",
    .number = ENGINE_SQLITE,
    .sql_type = SQL_TYPE_ANSI,
    .name_form = NameForm::kEngineIdentifier,
    // SQLite reads a double-quoted name that matches no column as a text, a
    // backquoted one never; a name given in double quotes is read as a name
    // and written in backquotes.
    .name_open = u'`',
    .name_close = u'`',
    .name_doubles_close = true,
    .reads_double_quoted_names = true,
    .quoted_names_keep_case = false,
    .reserved_words = &kSqliteWords,
    .bare_names_ascii_only = false,
    .quotes_leading_underscore = false,
    .names_refuse_access_marks = false,
    .names_refuse_supplementary = false,
    .text_form = TextLiteralForm::kQuoted,
    .checks_texts = true,
    .texts_refuse_nul = true,
    .character_function = u"",
    .text_concatenation = u"",
    // No Boolean literal before 3.23: 1 and 0.
    .true_word = u"1",
    .false_word = u"0",
    .date = kQuotedDate,
    .date_time = kQuotedMoment,
    .checks_date_range = true,
    .wildcard = u'%',
    .single_wildcard = u'_',
    // Literal patterns use GLOB: LIKE would fold ASCII letter case where
    // "=" does not.
    .wildcard_escape = WildcardEscape::kGlob,
    .join_type_stores_full = true,
    .setup_join_stores_full = true,
    .inner_join_word = u"",
    .full_join_word = u" FULL ",
    .native_parameters = PARAMETER_QUESTION,
    .null_value_is_null = true,
};

// The dialects first, then the engines by number.
constexpr std::array kProfiles = {kAccessDialectProfile,
                                  kAnsiDialectProfile,
                                  kAccessDao,
                                  kAccessAdo,
                                  kSqlServer,
                                  kPostgreSql,
                                  kMySql,
                                  kSqlite};
constexpr std::size_t kFirstEngine = 2;

constexpr bool EnginesAreInNumberOrder() {
  for (std::size_t i = kFirstEngine; i < kProfiles.size(); ++i) {
    if (kProfiles[i].number != static_cast<std::int32_t>(i - kFirstEngine + 1)) return false;
  }
  return true;
}
static_assert(EnginesAreInNumberOrder(), "engine records follow ENGINE_TYPE's numbers, from 1");

constexpr bool NameQuotesAreJudged() {
  for (const EngineProfile& p : kProfiles) {
    if (NameUnitShape(p.name_open) != kNameUnitJudged) return false;
    if (NameUnitShape(p.name_close) != kNameUnitJudged) return false;
  }
  return true;
}
static_assert(NameQuotesAreJudged(), "each engine's name quotes are units a name is judged for");

}  // namespace

std::span<const EngineProfile> AllProfiles() noexcept { return kProfiles; }

std::optional<Engine> EngineFromNumber(std::int32_t number) noexcept {
  const auto engines = static_cast<std::int32_t>(kProfiles.size() - kFirstEngine);
  if (number < ENGINE_GENERIC || number > engines) return std::nullopt;
  return static_cast<Engine>(number);
}

const EngineProfile& ProfileFor(Engine engine, std::int32_t sql_type) noexcept {
  const auto number = static_cast<std::int32_t>(engine);
  if (number <= ENGINE_GENERIC ||
      static_cast<std::size_t>(number) > kProfiles.size() - kFirstEngine) {
    return DialectProfile(sql_type);
  }
  return kProfiles[kFirstEngine + static_cast<std::size_t>(number) - 1];
}

}  // namespace orbelin::internal
