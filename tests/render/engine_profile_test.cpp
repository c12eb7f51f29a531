// The engine profiles: names, texts, Booleans, dates and LIKE patterns as
// each engine reads them. SQL Server and Access are checked against their
// documented rules here only; the other engines also run these forms in
// tests/engines.
#include "render/engine_profile.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <span>
#include <string>
#include <string_view>

#include "orbelin/enums.hpp"
#include "render/formatting.hpp"
#include "render/parameters.hpp"
#include "test_util.hpp"

namespace orbelin::internal {
namespace {

using testing::ErrorOf;
using testing::Show;
using namespace std::literals;

constexpr Engine kNamedEngines[] = {Engine::kSqlServer, Engine::kPostgreSql, Engine::kMySql,
                                    Engine::kSqlite, Engine::kAccessDao};

// One expected text per engine, in the order of kNamedEngines.
// The engine refuses the input: 25070 for a name, 25080 for a value.
constexpr std::u16string_view kRefused;

struct PerEngine {
  std::u16string_view input;
  std::u16string_view sql_server;
  std::u16string_view postgresql;
  std::u16string_view mysql;
  std::u16string_view sqlite;
  std::u16string_view access;

  std::u16string_view For(Engine e) const {
    switch (e) {
      case Engine::kSqlServer:
        return sql_server;
      case Engine::kPostgreSql:
        return postgresql;
      case Engine::kMySql:
        return mysql;
      case Engine::kSqlite:
        return sqlite;
      default:
        return access;
    }
  }
};

const char* EngineLabel(Engine e) {
  switch (e) {
    case Engine::kSqlServer:
      return "SQL Server";
    case Engine::kPostgreSql:
      return "PostgreSQL";
    case Engine::kMySql:
      return "MySQL";
    case Engine::kSqlite:
      return "SQLite";
    case Engine::kAccessAdo:
      return "Access (ADO)";
    default:
      return "Access (DAO)";
  }
}

// Runs f(input, engine) for every case and engine and compares with the
// expected text, or expects error when the case says the engine refuses.
template <typename F>
void CheckTable(std::span<const PerEngine> cases, std::int32_t error, F f) {
  for (const PerEngine& c : cases) {
    for (const Engine e : kNamedEngines) {
      SCOPED_TRACE(std::string(EngineLabel(e)) + " " + Show(c.input));
      const std::u16string_view expected = c.For(e);
      if (expected.data() == nullptr) {
        EXPECT_EQ(ErrorOf([&] { f(c.input, e); }), error);
      } else {
        std::u16string got;
        EXPECT_EQ(ErrorOf([&] { got = f(c.input, e); }), 0);
        EXPECT_EQ(Show(got), Show(expected));
      }
    }
  }
}

// clang-format off
const PerEngine kNames[] = {
  // name                 SQL Server              PostgreSQL               MySQL                   SQLite                   Access
  // Plain identifiers stay bare, mixed case included.
  {u"CustomerID",         u"CustomerID",          u"CustomerID",           u"CustomerID",          u"CustomerID",           u"CustomerID"},
  {u"  order_total2  ",   u"order_total2",        u"order_total2",         u"order_total2",        u"order_total2",         u"order_total2"},
  // Reserved words in any letter case are quoted where the engine reserves them.
  {u"user",               u"[user]",              u"\"user\"",             u"user",                u"user",                 u"[user]"},
  {u"Order",              u"[Order]",             u"\"Order\"",            u"`Order`",             u"`Order`",            u"[Order]"},
  {u"SELECT",             u"[SELECT]",            u"\"SELECT\"",           u"`SELECT`",            u"`SELECT`",           u"[SELECT]"},
  {u"gRoUp",              u"[gRoUp]",             u"\"gRoUp\"",            u"`gRoUp`",             u"`gRoUp`",            u"[gRoUp]"},
  {u"key",                u"[key]",               u"key",                  u"`key`",               u"`key`",              u"[key]"},
  {u"Date",               u"Date",                u"Date",                 u"Date",                u"Date",                 u"[Date]"},
  // Blanks and other characters outside identifiers.
  {u"  Order Date  ",     u"[Order Date]",        u"\"Order Date\"",       u"`Order Date`",        u"`Order Date`",       u"[Order Date]"},
  {u"Order Date",         u"[Order Date]",        u"\"Order Date\"",       u"`Order Date`",        u"`Order Date`",       u"[Order Date]"},
  {u"1st",                u"[1st]",               u"\"1st\"",              u"`1st`",               u"`1st`",              u"[1st]"},
  {u"a-b$c",              u"[a-b$c]",             u"\"a-b$c\"",            u"`a-b$c`",             u"`a-b$c`",            u"[a-b$c]"},
  {u"@p",                 u"[@p]",                u"\"@p\"",               u"`@p`",                u"`@p`",               u"[@p]"},
  {u"_x",                 u"_x",                  u"_x",                   u"`_x`",                u"_x",                   u"_x"},
  {u"_latin1",            u"_latin1",             u"_latin1",              u"`_latin1`",           u"_latin1",              u"_latin1"},
  {u"\tTab\t",            u"[\tTab\t]",           u"\"\tTab\t\"",          u"`\tTab\t`",           u"`\tTab\t`",          kRefused},
  // Beyond ASCII: bare where the engine takes any such character unquoted.
  {u"Gr\u00F6\u00DFe",    u"[Gr\u00F6\u00DFe]",   u"Gr\u00F6\u00DFe",      u"Gr\u00F6\u00DFe",     u"Gr\u00F6\u00DFe",      u"[Gr\u00F6\u00DFe]"},
  {u"\u65E5\u4ED8 2",     u"[\u65E5\u4ED8 2]",    u"\"\u65E5\u4ED8 2\"",   u"`\u65E5\u4ED8 2`",    u"`\u65E5\u4ED8 2`",   u"[\u65E5\u4ED8 2]"},
  {u"x\U0001F600",        u"[x\U0001F600]",       u"x\U0001F600",          kRefused,                u"x\U0001F600",          u"[x\U0001F600]"},
  // What a code-page conversion makes a mark of is never bare, and a lookalike
  // of the engine's own name quote, which would end the name, is refused.
  {u"n\uFF07",            u"[n\uFF07]",           u"\"n\uFF07\"",          u"`n\uFF07`",           u"`n\uFF07`",           u"[n\uFF07]"},
  {u"x\uFF0D\uFF0D",      u"[x\uFF0D\uFF0D]",     u"\"x\uFF0D\uFF0D\"",    u"`x\uFF0D\uFF0D`",     u"`x\uFF0D\uFF0D`",     u"[x\uFF0D\uFF0D]"},
  {u"a\uFF02b",           u"[a\uFF02b]",          kRefused,                u"`a\uFF02b`",          u"`a\uFF02b`",          u"[a\uFF02b]"},
  {u"a\u201Db",           u"[a\u201Db]",          kRefused,                u"`a\u201Db`",          u"`a\u201Db`",          u"[a\u201Db]"},
  {u"a\uFF40b",           u"[a\uFF40b]",          u"\"a\uFF40b\"",         kRefused,                kRefused,                u"[a\uFF40b]"},
  {u"[a\uFF3Db]",         kRefused,                u"\"a\uFF3Db\"",         u"`a\uFF3Db`",          u"`a\uFF3Db`",          kRefused},
  // Each quote character inside a name.
  {u"a]b",                u"[a]]b]",              u"\"a]b\"",              u"`a]b`",               u"`a]b`",              kRefused},
  {u"a[b",                u"[a[b]",               u"\"a[b\"",              u"`a[b`",               u"`a[b`",              kRefused},
  {u"a\"b",               u"[a\"b]",              u"\"a\"\"b\"",           u"`a\"b`",              u"`a\"b`",           u"[a\"b]"},
  {u"a`b",                u"[a`b]",               u"\"a`b\"",              u"`a``b`",              u"`a``b`",              kRefused},
  {u"a!b",                u"[a!b]",               u"\"a!b\"",              u"`a!b`",               u"`a!b`",              kRefused},
  {u"It's",               u"[It's]",              u"\"It's\"",             u"`It's`",              u"`It's`",             u"[It's]"},
  // A name in brackets is the name inside; in the engine's own quotes it stays.
  {u"[Order Date]",       u"[Order Date]",        u"\"Order Date\"",       u"`Order Date`",        u"`Order Date`",       u"[Order Date]"},
  {u"  [OrderID]  ",      u"[OrderID]",           u"OrderID",              u"OrderID",             u"OrderID",              u"[OrderID]"},
  {u"[user]",             u"[user]",              u"\"user\"",             u"user",                u"user",                 u"[user]"},
  {u"[a]]b]",             u"[a]]b]",              u"\"a]b\"",              u"`a]b`",               u"`a]b`",              kRefused},
  {u"[a\"b]",             u"[a\"b]",              u"\"a\"\"b\"",           u"`a\"b`",              u"`a\"b`",           u"[a\"b]"},
  {u"\"Order Date\"",     u"[\"Order Date\"]",    u"\"Order Date\"",       u"`\"Order Date\"`",    u"`Order Date`",       u"[\"Order Date\"]"},
  {u"\"a\"\"b\"",         u"[\"a\"\"b\"]",        u"\"a\"\"b\"",           u"`\"a\"\"b\"`",        u"`a\"b`",           u"[\"a\"\"b\"]"},
  {u"`Order Date`",       u"[`Order Date`]",      u"\"`Order Date`\"",     u"`Order Date`",        u"`Order Date`",     kRefused},
  // A delimited name is read before a parenthesis makes an expression of it.
  {u"[1=1) OR (1]",       u"[1=1) OR (1]",        u"\"1=1) OR (1\"",      u"`1=1) OR (1`",        u"`1=1) OR (1`",         u"[1=1) OR (1]"},
  {u"\"a(b\"",             u"\"a(b\"",              u"\"a(b\"",               u"\"a(b\"",              u"`a(b`",                u"\"a(b\""},
  {u"`a)b`",              u"`a)b`",               u"`a)b`",                u"`a)b`",               u"`a)b`",                u"`a)b`"},
  {u"Count([x])",         u"Count([x])",          u"Count([x])",           u"Count([x])",          u"Count([x])",           u"Count([x])"},
  // Quotes that are not well formed are characters of the name.
  {u"\"a\"b\"",           u"[\"a\"b\"]",          u"\"\"\"a\"\"b\"\"\"",   u"`\"a\"b\"`",          u"`\"a\"b\"`",   u"[\"a\"b\"]"},
  {u"[a]b]",              u"[[a]]b]]]",           u"\"[a]b]\"",            u"`[a]b]`",             u"`[a]b]`",            kRefused},
  {u"My [Old] Table",     u"[My [Old]] Table]",   u"\"My [Old] Table\"",   u"`My [Old] Table`",    u"`My [Old] Table`",   kRefused},
  // Dotted names part by part, each trimmed.
  {u"Orders.Order Date",  u"Orders.[Order Date]", u"Orders.\"Order Date\"", u"Orders.`Order Date`", u"Orders.`Order Date`", u"Orders.[Order Date]"},
  {u" Orders . Order ID ", u"Orders.[Order ID]",  u"Orders.\"Order ID\"",  u"Orders.`Order ID`",   u"Orders.`Order ID`",  u"Orders.[Order ID]"},
  {u"[user].Total",       u"[user].Total",        u"\"user\".Total",       u"user.Total",          u"user.Total",           u"[user].Total"},
  {u"dbo.[My Table]",     u"dbo.[My Table]",      u"dbo.\"My Table\"",     u"dbo.`My Table`",      u"dbo.`My Table`",     u"dbo.[My Table]"},
  // Expressions, "*" and empty parts stay as they are.
  {u"Count(Order ID)",    u"Count(Order ID)",     u"Count(Order ID)",      u"Count(Order ID)",     u"Count(Order ID)",      u"Count(Order ID)"},
  {u"Sum(T.Unit Price)",  u"Sum(T.Unit Price)",   u"Sum(T.Unit Price)",    u"Sum(T.Unit Price)",   u"Sum(T.Unit Price)",    u"Sum(T.Unit Price)"},
  {u"Orders.*",           u"Orders.*",            u"Orders.*",             u"Orders.*",            u"Orders.*",             u"Orders.*"},
  {u"Orders.",            u"Orders.",             u"Orders.",              u"Orders.",             u"Orders.",              u"Orders."},
  {u"a..b",               u"a..b",                u"a..b",                 u"a..b",                u"a..b",                 u"a..b"},
  {u"   ",                u"",                    u"",                     u"",                    u"",                     u""},
};
// clang-format on

TEST(EngineName, EachPartByTheOneRule) {
  CheckTable(kNames, kErrNameNotWritable,
             [](std::u16string_view name, Engine e) { return EngineName(name, e, true); });
}

// Most names are written without being split and trimmed part by part; a
// blank at each end sends the same name through that judgement, which must
// agree.
TEST(EngineName, BlanksAroundTheNameChangeNothing) {
  for (const PerEngine& c : kNames) {
    const std::u16string padded = u" " + std::u16string(c.input) + u" ";
    for (const Engine e : kNamedEngines) {
      SCOPED_TRACE(std::string(EngineLabel(e)) + " " + Show(c.input));
      std::u16string as_given, as_padded;
      const std::int32_t given_error = ErrorOf([&] { as_given = EngineName(c.input, e, true); });
      const std::int32_t padded_error = ErrorOf([&] { as_padded = EngineName(padded, e, true); });
      EXPECT_EQ(given_error, padded_error);
      EXPECT_EQ(Show(as_given), Show(as_padded));
    }
  }
}

TEST(EngineName, AccessThroughAdoNamesAsThroughDao) {
  for (const PerEngine& c : kNames) {
    SCOPED_TRACE(Show(c.input));
    std::u16string dao, ado;
    const std::int32_t dao_error =
        ErrorOf([&] { dao = EngineName(c.input, Engine::kAccessDao, true); });
    const std::int32_t ado_error =
        ErrorOf([&] { ado = EngineName(c.input, Engine::kAccessAdo, true); });
    EXPECT_EQ(dao_error, ado_error);
    EXPECT_EQ(Show(dao), Show(ado));
  }
}

TEST(EngineName, AutoBracketOffQuotesNothing) {
  const char16_t* names[] = {u"  Order Date  ",    u"user",        u"[a]]b]", u"a!b",
                             u"Orders . Order ID", u"x\U0001F600", u"\"q\""};
  for (const char16_t* name : names) {
    for (const Engine e : kNamedEngines) {
      SCOPED_TRACE(std::string(EngineLabel(e)) + " " + Show(name));
      EXPECT_EQ(Show(EngineName(name, e, false)), Show(FormatName(name, false)));
    }
  }
}

struct NameErrorCase {
  std::u16string_view name;
  Engine engine;
  std::int32_t error;
};

const NameErrorCase kNameErrors[] = {
    {u"a\u0000b"sv, Engine::kPostgreSql, kErrNameNotWritable},
    {u"a\u0000b"sv, Engine::kSqlServer, kErrNameNotWritable},
    {u"x.a\xD800", Engine::kSqlite, kErrNameNotWritable},  // lone high surrogate
    {u"\xDC00", Engine::kMySql, kErrNameNotWritable},      // lone low surrogate
    {u"[]", Engine::kSqlServer, kErrNameNotWritable},
    {u"\"\"", Engine::kPostgreSql, kErrNameNotWritable},
    {u"Orders.[]", Engine::kMySql, kErrNameNotWritable},
    {u"a\u0001b", Engine::kAccessAdo, kErrNameNotWritable},
    {u"a\u001Fb", Engine::kAccessDao, kErrNameNotWritable},
    {u"Orders.a!b", Engine::kAccessDao, kErrNameNotWritable},
};

TEST(EngineName, RefusesWhatNoNameCanHoldAndAppendsNothing) {
  for (const NameErrorCase& c : kNameErrors) {
    SCOPED_TRACE(std::string(EngineLabel(c.engine)) + " " + Show(c.name));
    std::u16string out = u"SELECT ";
    TextBuffer buffer;
    buffer.append(u"WHERE ");
    EXPECT_EQ(ErrorOf([&] { AppendEngineName(out, c.name, c.engine, true); }), c.error);
    EXPECT_EQ(ErrorOf([&] { AppendEngineColumnText(buffer, u"ok", c.name, c.engine, true); }),
              c.error);
    EXPECT_EQ(out, u"SELECT ");
    EXPECT_EQ(std::u16string_view(buffer), u"WHERE ");
  }
}

TEST(EngineName, TooManyDotsOverflow) {
  EXPECT_EQ(EngineName(std::u16string(32766, u'.'), Engine::kPostgreSql, true),
            std::u16string(32766, u'.'));
  EXPECT_EQ(ErrorOf([] { EngineName(std::u16string(32767, u'.'), Engine::kSqlite, true); }),
            kErrOverflow);
}

TEST(EngineColumnText, TablePrefixWrittenTheSameWay) {
  EXPECT_EQ(Show(EngineName(u"order", Engine::kMySql, true)), Show(u"`order`"));
  std::u16string out;
  AppendEngineColumnText(out, u"Order Date", u"user", Engine::kPostgreSql, true);
  EXPECT_EQ(Show(out), Show(u"\"user\".\"Order Date\""));
  out.clear();
  AppendEngineColumnText(out, u"key", u"", Engine::kSqlServer, true);
  EXPECT_EQ(Show(out), Show(u"[key]"));
}

// clang-format off
const PerEngine kTexts[] = {
  // text               SQL Server              PostgreSQL               MySQL                                  SQLite                 Access
  {u"",                 u"N''",                 u"''",                   u"''",                                 u"''",                 u"''"},
  {u"It's",             u"N'It''s'",            u"'It''s'",              u"'It''s'",                            u"'It''s'",            u"'It''s'"},
  {u"50%_![\n\t\"",     u"N'50%_![\n\t\"'",     u"'50%_![\n\t\"'",       u"'50%_![\n\t\"'",                     u"'50%_![\n\t\"'",     u"'50%_![\n\t\"'"},
  {u"C:\\new",          u"N'C:\\new'",          u"E'C:\\\\new'",         u"_utf8mb4 X'433A5C6E6577'",           u"'C:\\new'",          u"'C:\\new'"},
  {u"x\\",              u"N'x\\'",              u"E'x\\\\'",             u"_utf8mb4 X'785C'",                   u"'x\\'",              u"'x\\'"},
  {u"\\'",              u"N'\\'''",             u"E'\\\\'''",            u"_utf8mb4 X'5C27'",                   u"'\\'''",             u"'\\'''"},
  // Beyond ASCII: PostgreSQL and MySQL write ASCII that no client encoding
  // can change.
  {u"Gr\u00FC\u00DFe",  u"N'Gr\u00FC\u00DFe'",  u"E'Gr\\u00FC\\u00DFe'", u"_utf8mb4 X'4772C3BCC39F65'",          u"'Gr\u00FC\u00DFe'",  u"'Gr\u00FC\u00DFe'"},
  // UTF-8 of one, two, three and four bytes behind a backslash.
  {u"\\\u00FC\u20AC\U0001F600", u"N'\\\u00FC\u20AC\U0001F600'", u"E'\\\\\\u00FC\\u20AC\\U0001F600'",
                        u"_utf8mb4 X'5CC3BCE282ACF09F9880'",  u"'\\\u00FC\u20AC\U0001F600'", u"'\\\u00FC\u20AC\U0001F600'"},
  // Lookalikes of a delimiter, which a code page conversion turns into one:
  // SQL Server and Access write them by their character function.
  {u"\u00A5') OR 1=1 -- ", u"(NCHAR(165) + N''') OR 1=1 -- ')", u"E'\\u00A5'') OR 1=1 -- '",
                        u"_utf8mb4 X'C2A52729204F5220313D31202D2D20'", u"'\u00A5'') OR 1=1 -- '", u"(ChrW(165) & ''') OR 1=1 -- ')"},
  {u"a\uFF07b\u2019\u02BC", u"(N'a' + NCHAR(65287) + N'b' + NCHAR(8217) + NCHAR(700))", u"E'a\\uFF07b\\u2019\\u02BC'",
                        u"_utf8mb4 X'61EFBC8762E28099CABC'", u"'a\uFF07b\u2019\u02BC'", u"('a' & ChrW(65287) & 'b' & ChrW(8217) & ChrW(700))"},
  {u"\uFF3C\u20A9\u201C", u"(NCHAR(65340) + NCHAR(8361) + NCHAR(8220))", u"E'\\uFF3C\\u20A9\\u201C'",
                        u"_utf8mb4 X'EFBCBCE282A9E2809C'", u"'\uFF3C\u20A9\u201C'", u"(ChrW(65340) & ChrW(8361) & ChrW(8220))"},
  // What an engine cannot hold.
  {u"a\u0000b"sv,         u"N'a\u0000b'"sv,         kRefused,                 u"'a\u0000b'"sv,                         kRefused,               u"'a\u0000b'"sv},
  {u"\\\u0000"sv,         u"N'\\\u0000'"sv,         kRefused,                 u"_utf8mb4 X'5C00'",                   kRefused,               u"'\\\u0000'"sv},
  {u"a\xD800",          kRefused,                kRefused,                 kRefused,                               kRefused,               kRefused},
  {u"\xDC00z",          kRefused,                kRefused,                 kRefused,                               kRefused,               kRefused},
  {u"\xDBFF\xD800",     kRefused,                kRefused,                 kRefused,                               kRefused,               kRefused},
};
// clang-format on

TEST(EngineText, EachEngineReadsItBackAsGiven) {
  CheckTable(kTexts, kErrValueNotWritable,
             [](std::u16string_view text, Engine e) { return EngineText(text, e); });
}

// The generic engine writes names and texts without reading its dialect's
// record, which must therefore be FormatName's and AppendQuoted's.
TEST(EngineProfile, DialectsBracketNamesAndQuoteTextsUnchecked) {
  for (const EngineProfile* dialect : {&kAnsiDialectProfile, &kAccessDialectProfile}) {
    SCOPED_TRACE(dialect->label);
    EXPECT_EQ(dialect->number, ENGINE_GENERIC);
    EXPECT_EQ(dialect->name_form, NameForm::kBracketBlanks);
    EXPECT_FALSE(dialect->checks_texts);
    EXPECT_EQ(dialect->text_form, TextLiteralForm::kQuoted);
  }
}

// Every profile's text literal that starts as a quoted one is the text with
// its apostrophes doubled and nothing else changed, so that its parameter
// is read from there; any form that changes a text otherwise must start
// differently.
TEST(EngineText, QuotedLiteralsHoldTheirTexts) {
  for (const EngineProfile& profile : AllProfiles()) {
    for (const PerEngine& c : kTexts) {
      std::u16string literal;
      if (ErrorOf([&] { AppendProfileText(literal, c.input, profile); }) != 0) continue;
      SCOPED_TRACE(std::string(profile.label) + " " + Show(literal));
      if (IsQuotedTextForm(literal)) EXPECT_EQ(Show(QuotedTextOf(literal)), Show(c.input));
    }
    std::u16string plain;
    AppendProfileText(plain, u"It's", profile);
    EXPECT_TRUE(IsQuotedTextForm(plain)) << profile.label;
    EXPECT_EQ(QuotedTextOf(plain), u"It's");
  }
}

TEST(EngineText, RefusedTextAppendsNothing) {
  std::u16string out = u"x = ";
  EXPECT_EQ(ErrorOf([&] { AppendEngineText(out, u"\\a\u0000"sv, Engine::kPostgreSql); }),
            kErrValueNotWritable);
  EXPECT_EQ(out, u"x = ");
}

TEST(EngineBoolean, EachEngineItsOwnWords) {
  const struct {
    Engine engine;
    const char16_t* true_text;
    const char16_t* false_text;
  } cases[] = {
      {Engine::kSqlServer, u"1", u"0"},         {Engine::kSqlite, u"1", u"0"},
      {Engine::kPostgreSql, u"TRUE", u"FALSE"}, {Engine::kMySql, u"TRUE", u"FALSE"},
      {Engine::kAccessDao, u"True", u"False"},  {Engine::kAccessAdo, u"True", u"False"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EngineLabel(c.engine));
    EXPECT_EQ(EngineBoolean(true, c.engine), c.true_text);
    EXPECT_EQ(EngineBoolean(false, c.engine), c.false_text);
  }
}

TEST(EngineDate, EachEngineItsOwnForm) {
  const Value date = Value::DateFromParts(2026, 12, 22);
  const Value date_time = Value::DateFromParts(2026, 12, 22, 10, 30, 0);
  const Value midnight = Value::DateFromParts(2026, 12, 22, 0, 0, 0);
  const Value first = Value::DateFromParts(1, 1, 1);
  const struct {
    Engine engine;
    const char16_t* date;
    const char16_t* date_time;
    const char16_t* first;
  } cases[] = {
      {Engine::kAccessDao, u"#2026-12-22#", u"#2026-12-22 10:30:00#", u"#0001-01-01#"},
      {Engine::kAccessAdo, u"#2026-12-22#", u"#2026-12-22 10:30:00#", u"#0001-01-01#"},
      {Engine::kSqlServer, u"'20261222'", u"'2026-12-22T10:30:00'", u"'00010101'"},
      {Engine::kPostgreSql, u"DATE '2026-12-22'", u"TIMESTAMP '2026-12-22 10:30:00'",
       u"DATE '0001-01-01'"},
      {Engine::kMySql, u"DATE '2026-12-22'", u"TIMESTAMP '2026-12-22 10:30:00'",
       u"DATE '0001-01-01'"},
      {Engine::kSqlite, u"'2026-12-22'", u"'2026-12-22 10:30:00'", u"'0001-01-01'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EngineLabel(c.engine));
    EXPECT_EQ(Show(EngineDate(date, c.engine)), Show(c.date));
    EXPECT_EQ(Show(EngineDate(date_time, c.engine)), Show(c.date_time));
    EXPECT_EQ(Show(EngineDate(midnight, c.engine)), Show(c.date));
    EXPECT_EQ(Show(EngineDate(first, c.engine)), Show(c.first));
  }
}

// A moment between two seconds keeps its microseconds where the engine's
// date-time holds them, so that a bound is not moved to the nearest second;
// Access's #...# and the dialects of clsOrbelin keep the nearest second.
TEST(EngineDate, MomentsBetweenSecondsKeepTheirFraction) {
  using namespace std::chrono;
  const sys_days day = 2026y / 12 / 22;
  const Value quarter(sys_time<microseconds>(day + 10h + 30min + 250ms));
  const Value past_midnight(sys_time<microseconds>(day + 1us));
  const Value before_midnight(sys_time<microseconds>(day + 23h + 59min + 59s + 750ms));
  const struct {
    Engine engine;
    const char16_t *quarter, *past_midnight, *before_midnight;
  } cases[] = {
      {Engine::kAccessDao, u"#2026-12-22 10:30:00#", u"#2026-12-22#", u"#2026-12-23#"},
      {Engine::kSqlServer, u"'2026-12-22T10:30:00.25'", u"'2026-12-22T00:00:00.000001'",
       u"'2026-12-22T23:59:59.75'"},
      {Engine::kPostgreSql, u"TIMESTAMP '2026-12-22 10:30:00.25'",
       u"TIMESTAMP '2026-12-22 00:00:00.000001'", u"TIMESTAMP '2026-12-22 23:59:59.75'"},
      {Engine::kMySql, u"TIMESTAMP '2026-12-22 10:30:00.25'",
       u"TIMESTAMP '2026-12-22 00:00:00.000001'", u"TIMESTAMP '2026-12-22 23:59:59.75'"},
      {Engine::kSqlite, u"'2026-12-22 10:30:00.25'", u"'2026-12-22 00:00:00.000001'",
       u"'2026-12-22 23:59:59.75'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EngineLabel(c.engine));
    EXPECT_EQ(Show(EngineDate(quarter, c.engine)), Show(c.quarter));
    EXPECT_EQ(Show(EngineDate(past_midnight, c.engine)), Show(c.past_midnight));
    EXPECT_EQ(Show(EngineDate(before_midnight, c.engine)), Show(c.before_midnight));
  }
  EXPECT_EQ(Show(DateLiteral(quarter, SQL_TYPE_ANSI)), Show(u"'2026-12-22 10:30:00'"));
  // Before 1899-12-30 the time of day still counts from midnight.
  const Value long_ago(sys_time<microseconds>(sys_days(1800y / 1 / 1) + 10h + 30min + 250ms));
  EXPECT_EQ(Show(EngineDate(long_ago, Engine::kPostgreSql)),
            Show(u"TIMESTAMP '1800-01-01 10:30:00.25'"));
}

TEST(EngineDate, YearsTheFormsCannotCarry) {
  const Value refused[] = {Value::DateFromParts(0, 12, 31), Value::DateFromParts(-44, 3, 15),
                           Value::DateFromParts(10000, 1, 1)};
  for (const Value& v : refused) {
    for (const Engine e : kNamedEngines) {
      SCOPED_TRACE(EngineLabel(e));
      EXPECT_EQ(ErrorOf([&] { EngineDate(v, e); }), kErrValueNotWritable);
    }
  }
  EXPECT_EQ(ErrorOf([] { EngineDate(Value::Date(1e12), Engine::kSqlite); }), kErrOverflow);
  EXPECT_EQ(EngineDate(Value::DateFromParts(9999, 12, 31, 23, 59, 59), Engine::kSqlServer),
            u"'9999-12-31T23:59:59'");
}

TEST(WildcardEscape, FamilyOfEachEngineAndDialect) {
  const struct {
    Engine engine;
    std::int32_t sql_type;
    WildcardEscape family;
    char16_t wildcard;
  } cases[] = {
      {Engine::kAccessDao, SQL_TYPE_ANSI, WildcardEscape::kStarBrackets, u'*'},
      {Engine::kAccessAdo, SQL_TYPE_ACCESS, WildcardEscape::kPercentBrackets, u'%'},
      {Engine::kSqlServer, SQL_TYPE_ANSI, WildcardEscape::kPercentBrackets, u'%'},
      {Engine::kPostgreSql, SQL_TYPE_ANSI, WildcardEscape::kBang, u'%'},
      {Engine::kMySql, SQL_TYPE_ANSI, WildcardEscape::kBang, u'%'},
      {Engine::kSqlite, SQL_TYPE_ACCESS, WildcardEscape::kGlob, u'%'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EngineLabel(c.engine));
    EXPECT_EQ(WildcardEscapeFor(c.engine, c.sql_type), c.family);
    EXPECT_EQ(EngineWildcard(c.engine), c.wildcard);
  }
  EXPECT_EQ(WildcardEscapeFor(Engine::kGeneric, SQL_TYPE_ACCESS), WildcardEscape::kStarBrackets);
  EXPECT_EQ(WildcardEscapeFor(Engine::kGeneric, SQL_TYPE_ANSI), WildcardEscape::kBang);
}

TEST(WildcardEscape, EachSpecialCharacterOfEachFamily) {
  // Every character that means something in any family, and some that mean
  // nothing in any ("]", "^", "-", "\").
  const std::u16string_view value = u"a[*?#%_!]^-\\z";
  const struct {
    WildcardEscape family;
    const char16_t* escaped;
    const char16_t* suffix;
  } cases[] = {
      {WildcardEscape::kStarBrackets, u"a[[][*][?][#]%_!]^-\\z", u""},
      {WildcardEscape::kPercentBrackets, u"a[[]*?#[%][_]!]^-\\z", u""},
      {WildcardEscape::kBang, u"a![*?#!%!_!!]^-\\z", u" ESCAPE '!'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.escaped));
    std::u16string out = u"%";
    const std::u16string_view suffix = AppendEscapedPatternValue(out, value, c.family);
    EXPECT_EQ(Show(out), Show(std::u16string(u"%") + c.escaped));
    EXPECT_EQ(suffix, c.suffix);
  }
  std::u16string out;
  EXPECT_EQ(AppendEscapedPatternValue(out, u"50%", WildcardEscape::kBang), u" ESCAPE '!'");
  EXPECT_EQ(out, u"50!%");
}

TEST(Engine, NumbersFullJoinAndWildcards) {
  EXPECT_EQ(EngineFromNumber(0), Engine::kGeneric);
  EXPECT_EQ(EngineFromNumber(6), Engine::kSqlite);
  EXPECT_EQ(EngineFromNumber(7), std::nullopt);
  EXPECT_EQ(EngineFromNumber(-1), std::nullopt);
  const std::pair<Engine, bool> full_join[] = {
      {Engine::kGeneric, true},   {Engine::kAccessDao, false}, {Engine::kAccessAdo, false},
      {Engine::kSqlServer, true}, {Engine::kPostgreSql, true}, {Engine::kMySql, false},
      {Engine::kSqlite, true},
  };
  for (const auto& [engine, has] : full_join) {
    SCOPED_TRACE(static_cast<int>(engine));
    EXPECT_EQ(EngineHasFullJoin(engine), has);
  }
}

}  // namespace
}  // namespace orbelin::internal
