// Running a clsOrbelinEx statement on an engine as SQL and as
// ParameterizedSQL with its Parameters bound, and comparing the two.
#include "engines/profile_engines.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace orbelin::engines {

clsOrbelinEx Builder(const ProfileSession& session) {
  clsOrbelinEx b;
  b.Engine(static_cast<ENGINE_TYPE>(session.engine));
  b.ParameterStyle(session.style);
  return b;
}

Param ToParam(const Value& v) {
  switch (v.kind()) {
    case kText:
      return ToUtf8(v.text());
    case kInt16:
    case kInt32:
    case kByte:
    case kIntPtr:
      return std::int64_t{v.integer()};
    case kSingle:
    case kDouble:
      return v.real();
    case kBoolean:
      return v.boolean();
    case kCurrency:
    case kDecimal:
      return ToUtf8(TextForm(v));
    case kDate: {
      const std::string text = ToUtf8(TextForm(v));  // 2026-12-22[ 10:30:00]
      DateTime t{};
      const int parts = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &t.date.year, &t.date.month,
                                    &t.date.day, &t.hour, &t.minute, &t.second);
      if (parts == 3) return t.date;
      return t;
    }
    default:
      throw EngineError("a parameter of kind " + std::to_string(v.kind()) + " has no driver form");
  }
}

std::vector<Param> ToParams(const Value& parameters) {
  std::vector<Param> params;
  for (const Value& v : parameters.array().elements) params.push_back(ToParam(v));
  return params;
}

// Build reads in one rendering what ParameterizedSQL and Parameters read.
void ExpectBuildAgrees(const clsOrbelinEx& b) {
  const Statement statement = b.Build();
  EXPECT_EQ(ToUtf8(statement.text), ToUtf8(b.ParameterizedSQL()));
  EXPECT_EQ(Value::Array(statement.parameters), b.Parameters());
  EXPECT_EQ(b.BuildUtf8().text, ToUtf8(statement.text));
}

Rows QueryBoth(EngineConnection& db, clsOrbelinEx& b) {
  const std::string sql = ToUtf8(b.SQL());
  const std::string parameterized = ToUtf8(b.ParameterizedSQL());
  const std::vector<Param> params = ToParams(b.Parameters());
  ExpectBuildAgrees(b);
  const Rows rows = db.Query(sql);
  const Rows bound = db.Query(parameterized, params);
  EXPECT_EQ(rows, bound) << "SQL: " << sql.substr(0, 300) << "\n"
                         << DescribeRows(rows) << "\nParameterizedSQL: " << parameterized << "\n"
                         << DescribeRows(bound);
  return rows;
}

std::int64_t ChangeBoth(EngineConnection& db, clsOrbelinEx& b, const std::string& check) {
  const std::string sql = ToUtf8(b.SQL());
  const std::string parameterized = ToUtf8(b.ParameterizedSQL());
  const std::vector<Param> params = ToParams(b.Parameters());
  ExpectBuildAgrees(b);
  db.Exec("BEGIN");
  std::int64_t count = 0;
  Rows rows;
  try {
    count = db.Exec(sql);
    rows = db.Query(check);
  } catch (...) {
    db.Exec("ROLLBACK");
    throw;
  }
  db.Exec("ROLLBACK");
  const std::int64_t bound_count = db.Exec(parameterized, params);
  const Rows bound_rows = db.Query(check);
  EXPECT_EQ(count, bound_count) << "SQL: " << sql.substr(0, 300)
                                << "\nParameterizedSQL: " << parameterized;
  EXPECT_EQ(rows, bound_rows) << "SQL: " << sql.substr(0, 300) << "\n"
                              << DescribeRows(rows) << "\nParameterizedSQL: " << parameterized
                              << "\n"
                              << DescribeRows(bound_rows);
  return count;
}

bool BothFail(EngineConnection& db, clsOrbelinEx& b) {
  bool sql_failed = false, bound_failed = false;
  try {
    db.Query(ToUtf8(b.SQL()));
  } catch (const EngineError&) {
    sql_failed = true;
  }
  try {
    db.Query(ToUtf8(b.ParameterizedSQL()), ToParams(b.Parameters()));
  } catch (const EngineError&) {
    bound_failed = true;
  }
  return sql_failed && bound_failed;
}

}  // namespace orbelin::engines
