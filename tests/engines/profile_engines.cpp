// Running a clsOrbelinEx statement on an engine as SQL and as
// ParameterizedSQL with its Parameters bound, and comparing the two.
#include "engines/profile_engines.hpp"

#include <chrono>
#include <string>
#include <vector>

#include "orbelin/value_visit.hpp"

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
      // The moment to the microsecond, as a caller binding Date::moment()
      // gets it.
      using namespace std::chrono;
      const auto moment = orbelin::Date{v.real()}.moment();
      const auto day = floor<days>(moment);
      const year_month_day ymd{day};
      const hh_mm_ss<microseconds> time{moment - day};
      const engines::Date date{static_cast<int>(ymd.year()),
                               static_cast<int>(unsigned(ymd.month())),
                               static_cast<int>(unsigned(ymd.day()))};
      if (moment == day) return date;
      return DateTime{
          date, static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count())};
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
