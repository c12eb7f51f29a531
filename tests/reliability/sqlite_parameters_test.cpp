// clsOrbelinEx's bound parameters on an in-memory SQLite database: for every
// case, ParameterizedSQL with Parameters bound through the C API selects,
// updates and deletes exactly the rows that SQL does, in each placeholder
// style; and an EscapeWildcards pattern matches only the rows that hold its
// value literally.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orbelin/builder_ex.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"

namespace orbelin {
namespace {

// Texts that quote carelessly built SQL would break, and texts a pattern
// treats specially on one engine or another.
const std::vector<std::u16string>& Texts() {
  static const std::vector<std::u16string> texts = {
      u"O'Brien",
      u"'",
      u"x' OR '1'='1",
      u"100%",
      u"100 units",
      u"1000",
      u"%",
      u"_",
      u"a_b",
      u"axb",
      u"50!%",
      u"50!",
      u"!",
      u"[a]",
      u"a",
      u"C:\\new\\table",
      u"\\",
      u"back\\'slash",
      u"*",
      u"?",
      u"#1",
      u"\u00C4rger \u65E5\u672C",
      u"",
      u" ",
      u"tab\there",
      u"NULL",
      u"line\nbreak",
  };
  return texts;
}

std::string Utf8(std::u16string_view s) { return ToUtf8(s); }

// One row per text; num, dt and flag cycle through values of their kinds,
// and the last row holds nulls.
class Database {
 public:
  Database() {
    EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    Run(u"CREATE TABLE [Order Lines] (id INTEGER PRIMARY KEY, [Item Name] TEXT, num, dt TEXT, "
        u"flag INTEGER)");
    const char16_t* dates[] = {u"2026-12-22", u"2026-12-22 10:30:00", u"2027-01-01"};
    const char16_t* nums[] = {u"5", u"1.5", u"12.5", u"-3", u"200", u"1.25"};
    for (std::size_t i = 0; i < Texts().size(); ++i) {
      std::u16string text;
      for (char16_t c : Texts()[i]) {
        text += c;
        if (c == u'\'') text += c;
      }
      Run(u"INSERT INTO [Order Lines] VALUES (" + FromUtf8(std::to_string(i + 1)) + u", '" + text +
          u"', " + nums[i % 6] + u", '" + dates[i % 3] + u"', " + (i % 2 ? u"1" : u"0") + u")");
    }
    Run(u"INSERT INTO [Order Lines] VALUES (1000, NULL, NULL, NULL, NULL)");
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs one statement with the parameters bound in order; returns the
  // first column of each row, and the number of rows a change changed. Fails the test
  // when the text is not exactly one statement or the placeholders are not
  // the parameters.
  std::vector<std::string> Run(const std::u16string& sql,
                               const std::vector<Value>& parameters = {}) {
    std::vector<std::string> rows;
    sqlite3_stmt* stmt = nullptr;
    const void* tail = nullptr;
    const int rc =
        sqlite3_prepare16_v2(db_, sql.data(), static_cast<int>(sql.size() * 2), &stmt, &tail);
    EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db_) << "\n" << Utf8(sql);
    if (rc != SQLITE_OK) return rows;
    EXPECT_EQ(static_cast<const char16_t*>(tail), sql.data() + sql.size()) << Utf8(sql);
    EXPECT_EQ(sqlite3_bind_parameter_count(stmt), static_cast<int>(parameters.size())) << Utf8(sql);
    for (std::size_t i = 0; i < parameters.size(); ++i)
      Bind(stmt, static_cast<int>(i + 1), parameters[i]);
    int step;
    while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(stmt, 0);
      rows.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    EXPECT_EQ(step, SQLITE_DONE) << sqlite3_errmsg(db_) << "\n" << Utf8(sql);
    if (!sqlite3_stmt_readonly(stmt))
      rows.push_back("changed " + std::to_string(sqlite3_changes(db_)));
    sqlite3_finalize(stmt);
    return rows;
  }

  // Every row, each column with its storage class, in id order.
  std::vector<std::string> Dump() {
    std::vector<std::string> rows;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT * FROM [Order Lines] ORDER BY id", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const auto* text = sqlite3_column_text(stmt, c);
        row += std::to_string(sqlite3_column_type(stmt, c)) + ":" +
               (text ? reinterpret_cast<const char*>(text) : "") + "|";
      }
      rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    return rows;
  }

 private:
  // How a client binds each kind of Value: SQLite keeps dates as texts in
  // the form the builder writes them, Booleans as 1 and 0.
  static void Bind(sqlite3_stmt* stmt, int index, const Value& v) {
    switch (v.kind()) {
      case kText: {
        const std::u16string& t = v.text();
        sqlite3_bind_text16(stmt, index, t.data(), static_cast<int>(t.size() * 2),
                            SQLITE_TRANSIENT);
        return;
      }
      case kInt16:
      case kInt32:
      case kByte:
      case kIntPtr:
        sqlite3_bind_int64(stmt, index, v.integer());
        return;
      case kBoolean:
        sqlite3_bind_int(stmt, index, v.boolean() ? 1 : 0);
        return;
      case kSingle:
      case kDouble:
        sqlite3_bind_double(stmt, index, v.real());
        return;
      case kCurrency:
        sqlite3_bind_double(stmt, index, static_cast<double>(v.currency_units()) / 10000.0);
        return;
      case kDecimal:
        sqlite3_bind_double(stmt, index, std::stod(Utf8(TextForm(v))));
        return;
      case kDate: {
        const std::string t = Utf8(TextForm(v));
        sqlite3_bind_text(stmt, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return;
      }
      default:
        ADD_FAILURE() << "a parameter of kind " << v.kind();
    }
  }

  sqlite3* db_ = nullptr;
};

using Conditions = std::function<void(clsOrbelinEx&)>;

struct Case {
  std::string what;
  Conditions conditions;
};

// The conditions of every case: each value kind with each operator, the
// texts with and without EscapeWildcards, IS NULL, SQL the client wrote.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  const CLAUSE_OPERATOR ops[] = {CLAUSE_EQUALS,          CLAUSE_DOESNOTEQUAL, CLAUSE_GREATERTHAN,
                                 CLAUSE_LESSTHANOREQUAL, CLAUSE_LIKE,         CLAUSE_STARTWITH,
                                 CLAUSE_ENDWITH};
  for (const std::u16string& text : Texts()) {
    for (const CLAUSE_OPERATOR op : ops) {
      for (const bool escape : {false, true}) {
        cases.push_back({Utf8(text) + " op " + std::to_string(op) + (escape ? " escaped" : ""),
                         [=](clsOrbelinEx& b) {
                           b.EscapeWildcards(escape);
                           b.AddSimpleWhereClause(u"Item Name", Value(text), {}, op);
                         }});
      }
    }
  }
  const Value values[] = {Value(5),
                          Value(std::int16_t{-3}),
                          Value::Byte(200),
                          Value::IntPtr(5),
                          Value(1.5),
                          Value::Single(1.25f),
                          Value::CurrencyUnits(125000),
                          Value::FromDecimal(Decimal{0, 125, 2, false}),
                          Value(true),
                          Value(false)};
  for (const Value& v : values) {
    for (const CLAUSE_OPERATOR op : ops) {
      cases.push_back(
          {"kind " + std::to_string(v.kind()) + " op " + std::to_string(op), [=](clsOrbelinEx& b) {
             b.AddSimpleWhereClause(v.kind() == kBoolean ? u"flag" : u"num", v, {}, op);
           }});
    }
  }
  for (const Value& date :
       {Value::DateFromParts(2026, 12, 22), Value::DateFromParts(2026, 12, 22, 10, 30, 0)}) {
    for (const CLAUSE_OPERATOR op : {CLAUSE_EQUALS, CLAUSE_GREATERTHAN, CLAUSE_STARTWITH}) {
      cases.push_back({"date op " + std::to_string(op),
                       [=](clsOrbelinEx& b) { b.AddSimpleWhereClause(u"dt", date, {}, op); }});
    }
  }
  cases.push_back({"IS NULL and IS NOT NULL, several conditions", [](clsOrbelinEx& b) {
                     b.NullComparisons(true);
                     b.AddSimpleWhereClause(u"num", Value::Null());
                     b.AddSimpleWhereClause(u"Item Name", Value(), {}, CLAUSE_DOESNOTEQUAL,
                                            LOGIC_OR);
                     b.AddSimpleWhereClause(u"flag", Value(true), {}, CLAUSE_EQUALS, LOGIC_AND);
                   }});
  cases.push_back({"written by the client", [](clsOrbelinEx& b) {
                     b.AutoQuote(false);
                     b.AddSimpleWhereClause(u"num", Value(u"flag + 4"));
                     b.AutoQuote(true);
                     b.AddComplexWhereClause(u"[Item Name] <> 'a'", LOGIC_OR);
                     b.AddSimpleWhereClause(u"Item Name", Value(u"a"), {}, CLAUSE_STARTWITH,
                                            LOGIC_OR);
                   }});
  return cases;
}

const PARAMETER_STYLE kStyles[] = {PARAMETER_QUESTION, PARAMETER_NUMBERED, PARAMETER_NAMED};

clsOrbelinEx Statement(STATEMENT_TYPE type, const Conditions& conditions, PARAMETER_STYLE style) {
  clsOrbelinEx b;
  b.Engine(ENGINE_SQLITE);
  b.ParameterStyle(style);
  b.StatementType(type);
  b.AddTable(u"Order Lines");
  if (type == TYPE_SELECT) {
    b.AddField(u"id");
    b.AddOrderClause(u"id");
  } else if (type == TYPE_UPDATE) {
    b.AddFields({Value(u"Item Name"), Value(u"num"), Value(u"dt"), Value(u"flag")});
    b.AddValues({Value(u"it's new"), Value(2.5), Value::DateFromParts(2030, 1, 2), Value(true)});
  }
  conditions(b);
  return b;
}

TEST(SqliteParameters, SelectUpdateAndDeleteTheRowsSQLDoes) {
  Database select;
  std::size_t statements = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    for (const PARAMETER_STYLE style : kStyles) {
      clsOrbelinEx b = Statement(TYPE_SELECT, c.conditions, style);
      EXPECT_EQ(select.Run(b.ParameterizedSQL(), b.Parameters().array().elements),
                select.Run(b.SQL()))
          << Utf8(b.ParameterizedSQL());
    }
    for (const STATEMENT_TYPE type : {TYPE_UPDATE, TYPE_DELETE}) {
      clsOrbelinEx b = Statement(type, c.conditions, kStyles[statements++ % 3]);
      Database literal, bound;
      const auto literal_result = literal.Run(b.SQL());
      const auto bound_result = bound.Run(b.ParameterizedSQL(), b.Parameters().array().elements);
      EXPECT_EQ(bound_result, literal_result) << Utf8(b.ParameterizedSQL());
      EXPECT_EQ(bound.Dump(), literal.Dump()) << Utf8(b.ParameterizedSQL());
    }
  }
}

TEST(SqliteParameters, InsertStoresWhatSQLStores) {
  for (const PARAMETER_STYLE style : kStyles) {
    SCOPED_TRACE(style);
    clsOrbelinEx b;
    b.ParameterStyle(style);
    b.StatementType(TYPE_INSERT);
    b.AddTable(u"Order Lines");
    b.AddFields({Value(u"id"), Value(u"Item Name"), Value(u"num"), Value(u"dt"), Value(u"flag")});
    b.AddValues({Value(500), Value(u"x'); DROP TABLE [Order Lines]; --"), Value::CurrencyUnits(15),
                 Value::DateFromParts(2026, 12, 22, 23, 59, 59), Value(false)});
    Database literal, bound;
    literal.Run(b.SQL());
    bound.Run(b.ParameterizedSQL(), b.Parameters().array().elements);
    EXPECT_EQ(bound.Dump(), literal.Dump());
    b.ClearValues();
    b.ListAddValues(Value::NewCollection(
        {Value(501), Value(u"50%"), Value(), Value::DateFromParts(2026, 1, 1), Value(true)}));
    literal.Run(b.SQL());
    bound.Run(b.ParameterizedSQL(), b.Parameters().array().elements);
    EXPECT_EQ(bound.Dump(), literal.Dump());
  }
}

// With EscapeWildcards a pattern finds the rows that hold its value as
// characters: SQLite's LIKE folds ASCII letters only.
TEST(SqliteParameters, EscapedPatternsMatchTheValueLiterally) {
  auto fold = [](std::u16string s) {
    for (char16_t& c : s) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    }
    return s;
  };
  Database db;
  for (const ENGINE_TYPE engine : {ENGINE_SQLITE, ENGINE_GENERIC}) {
    for (const std::u16string& value : Texts()) {
      for (const CLAUSE_OPERATOR op : {CLAUSE_LIKE, CLAUSE_STARTWITH, CLAUSE_ENDWITH}) {
        SCOPED_TRACE(Utf8(value) + " op " + std::to_string(op));
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < Texts().size(); ++i) {
          const std::u16string row = fold(Texts()[i]), v = fold(value);
          const bool match = op == CLAUSE_LIKE        ? row.find(v) != std::u16string::npos
                             : op == CLAUSE_STARTWITH ? row.starts_with(v)
                                                      : row.ends_with(v);
          if (match) expected.push_back(std::to_string(i + 1));
        }
        clsOrbelinEx b;
        b.Engine(engine);
        b.EscapeWildcards(true);
        b.AddField(u"id");
        b.AddTable(u"Order Lines");
        b.AddOrderClause(u"id");
        b.AddSimpleWhereClause(u"Item Name", Value(value), {}, op);
        EXPECT_EQ(db.Run(b.SQL()), expected) << Utf8(b.SQL());
        EXPECT_EQ(db.Run(b.ParameterizedSQL(), b.Parameters().array().elements), expected);
      }
    }
  }
}

}  // namespace
}  // namespace orbelin
