// A small driver layer over the engines' own C client libraries, for tests
// that run rendered statements on real databases: one interface, with a
// PostgreSQL (libpq), a MariaDB (Connector/C) and an in-process SQLite
// implementation.
//
//   auto db = orbelin::engines::ConnectPostgreSql();
//   db->Exec("CREATE TABLE t (id INT, name TEXT)");
//   db->Exec("INSERT INTO t VALUES (1, 'a')");                    // returns 1
//   db->Query("SELECT name FROM t WHERE id = $1", {std::int64_t{1}});
//                                                                 // {{"a"}}
//
// Every call runs exactly one statement: a text holding a second statement
// fails before anything of it runs (libpq's extended protocol, MariaDB
// without CLIENT_MULTI_STATEMENTS, SQLite's prepare with a check of what is
// left). Every failure throws EngineError naming the engine, its message and
// the statement.
//
// The servers are found through the variables that scripts/engines/servers.sh
// writes to <build>/engines/env.sh: ORBELIN_PG_HOST (socket directory),
// ORBELIN_PG_PORT, ORBELIN_PG_USER, ORBELIN_PG_DATABASE,
// ORBELIN_MARIADB_SOCKET, ORBELIN_MARIADB_USER, ORBELIN_MARIADB_DATABASE.
#ifndef ORBELIN_TESTS_ENGINES_ENGINE_CONNECTION_HPP_
#define ORBELIN_TESTS_ENGINES_ENGINE_CONNECTION_HPP_

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orbelin::engines {

class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Date {
  int year;
  int month;
  int day;
};

struct DateTime {
  Date date;
  int hour;
  int minute;
  int second;
  int microsecond = 0;
};

struct Null {};

// One bound parameter, passed in the driver's own form: a 64-bit integer, a
// double, a UTF-8 text, a Boolean, a date or a date with time, or NULL.
//   PostgreSQL  int8, float8, text of unknown type (typed by its use, as a
//               quoted literal is), bool, date, timestamp
//   MariaDB     LONGLONG, DOUBLE, STRING, TINY 1/0, DATE, DATETIME
//   SQLite      integer, real, text, integer 1/0, text '2026-12-22' and
//               '2026-12-22 10:30:00'
using Param = std::variant<Null, std::int64_t, double, std::string, bool, Date, DateTime>;

// A value as the engine gives it back in text form; std::nullopt is NULL.
// Each engine writes its own forms: PostgreSQL's Booleans are "t" and "f",
// MariaDB's and SQLite's "1" and "0".
using Cell = std::optional<std::string>;
using Row = std::vector<Cell>;
using Rows = std::vector<Row>;

class EngineConnection {
 public:
  virtual ~EngineConnection() = default;

  // "PostgreSQL", "MariaDB (NO_BACKSLASH_ESCAPES)", "SQLite", ... for messages.
  virtual const std::string& Name() const = 0;

  // Runs one statement that returns no rows (DDL, INSERT, UPDATE, DELETE) and
  // gives the number of rows it inserted, updated or deleted; an UPDATE counts
  // the rows its condition matched on every engine, changed or not. Throws
  // for a statement that returns rows.
  virtual std::int64_t Exec(std::string_view sql) = 0;
  virtual std::int64_t Exec(std::string_view sql, std::span<const Param> params) = 0;

  // Runs one statement that returns rows and gives them all, in the order the
  // engine returns them. Throws for a statement that returns none.
  virtual Rows Query(std::string_view sql) = 0;
  virtual Rows Query(std::string_view sql, std::span<const Param> params) = 0;

  // The forms with parameters take placeholders of any style the engine reads:
  // $1 for PostgreSQL, ? for MariaDB, and ?, ?NNN, $N and @pN for SQLite
  // (where $N, @pN and ?NNN bind params[N - 1]). A count of parameters that
  // does not match the placeholders throws.
  std::int64_t Exec(std::string_view sql, std::initializer_list<Param> params) {
    return Exec(sql, std::span<const Param>(params.begin(), params.size()));
  }
  Rows Query(std::string_view sql, std::initializer_list<Param> params) {
    return Query(sql, std::span<const Param>(params.begin(), params.size()));
  }
};

// PostgreSQL sessions: as configured, or with standard_conforming_strings off,
// where a backslash in '...' is an escape as in E'...'.
enum class PostgreSqlMode { kDefault, kBackslashEscapes };

// MariaDB sessions: the server's default sql_mode, or that mode with
// NO_BACKSLASH_ESCAPES added, where a backslash in '...' is a character.
enum class MariaDbMode { kDefault, kNoBackslashEscapes };

std::unique_ptr<EngineConnection> ConnectPostgreSql(PostgreSqlMode mode = PostgreSqlMode::kDefault);
std::unique_ptr<EngineConnection> ConnectMariaDb(MariaDbMode mode = MariaDbMode::kDefault);
// An SQLite database in the file at path, or in memory for ":memory:".
std::unique_ptr<EngineConnection> OpenSqlite(const std::string& path = ":memory:");

// ---- Shared by the implementations and useful to tests ----------------------

// rows as one line per row, NULL written as NULL and texts in quotes, for
// failure messages: ('a', NULL)\n(...)
std::string DescribeRows(const Rows& rows);

// "2026-12-22" and "2026-12-22 10:30:00", with a fraction of a second
// when there is one: "2026-12-22 10:30:00.25".
std::string DateText(const Date& d);
std::string DateTimeText(const DateTime& t);

// The shortest text that reads back as the same double.
std::string DoubleText(double d);

// The value of a variable that servers.sh writes; throws EngineError saying
// how to start the servers when it is not set.
std::string RequiredEnvironment(const char* name);

// "<engine>: <message> in: <statement, cut at 300 characters>".
[[noreturn]] void ThrowEngineError(std::string_view engine, std::string_view message,
                                   std::string_view sql);

}  // namespace orbelin::engines

#endif  // ORBELIN_TESTS_ENGINES_ENGINE_CONNECTION_HPP_
