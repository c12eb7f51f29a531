// The MariaDB driver: Connector/C over the server's Unix socket. Statements
// without parameters go through the text protocol, the way a client sends the
// SQL it built; statements with parameters through server-side prepared
// statements. The connection does not ask for CLIENT_MULTI_STATEMENTS, so the
// server refuses a text holding a second statement on either path.
#include <mysql.h>

#include <memory>
#include <string>
#include <vector>

#include "engines/engine_connection.hpp"

namespace orbelin::engines {
namespace {

struct ResultDeleter {
  void operator()(MYSQL_RES* r) const { mysql_free_result(r); }
};
using Result = std::unique_ptr<MYSQL_RES, ResultDeleter>;

struct StatementDeleter {
  void operator()(MYSQL_STMT* s) const { mysql_stmt_close(s); }
};
using Statement = std::unique_ptr<MYSQL_STMT, StatementDeleter>;

MYSQL_TIME TimeOf(const Date& d) {
  MYSQL_TIME t{};
  t.year = static_cast<unsigned>(d.year);
  t.month = static_cast<unsigned>(d.month);
  t.day = static_cast<unsigned>(d.day);
  t.time_type = MYSQL_TIMESTAMP_DATE;
  return t;
}

MYSQL_TIME TimeOf(const DateTime& dt) {
  MYSQL_TIME t = TimeOf(dt.date);
  t.hour = static_cast<unsigned>(dt.hour);
  t.minute = static_cast<unsigned>(dt.minute);
  t.second = static_cast<unsigned>(dt.second);
  t.second_part = static_cast<unsigned long>(dt.microsecond);
  t.time_type = MYSQL_TIMESTAMP_DATETIME;
  return t;
}

// The parameters as MYSQL_BIND entries over storage that lives for the call.
struct BoundParams {
  std::vector<MYSQL_BIND> binds;
  std::vector<long long> ints;
  std::vector<double> doubles;
  std::vector<signed char> bools;
  std::vector<MYSQL_TIME> times;

  explicit BoundParams(std::span<const Param> params)
      : binds(params.size()),
        ints(params.size()),
        doubles(params.size()),
        bools(params.size()),
        times(params.size()) {
    for (std::size_t i = 0; i < params.size(); ++i) {
      MYSQL_BIND& b = binds[i];
      const Param& p = params[i];
      if (std::holds_alternative<Null>(p)) {
        b.buffer_type = MYSQL_TYPE_NULL;
      } else if (const auto* n = std::get_if<std::int64_t>(&p)) {
        ints[i] = *n;
        b.buffer_type = MYSQL_TYPE_LONGLONG;
        b.buffer = &ints[i];
      } else if (const auto* d = std::get_if<double>(&p)) {
        doubles[i] = *d;
        b.buffer_type = MYSQL_TYPE_DOUBLE;
        b.buffer = &doubles[i];
      } else if (const auto* s = std::get_if<std::string>(&p)) {
        b.buffer_type = MYSQL_TYPE_STRING;
        b.buffer = const_cast<char*>(s->data());
        b.buffer_length = s->size();
      } else if (const auto* flag = std::get_if<bool>(&p)) {
        // MySQL has no Boolean type: TRUE is the number 1.
        bools[i] = *flag ? 1 : 0;
        b.buffer_type = MYSQL_TYPE_TINY;
        b.buffer = &bools[i];
      } else if (const auto* date = std::get_if<Date>(&p)) {
        times[i] = TimeOf(*date);
        b.buffer_type = MYSQL_TYPE_DATE;
        b.buffer = &times[i];
      } else {
        times[i] = TimeOf(std::get<DateTime>(p));
        b.buffer_type = MYSQL_TYPE_DATETIME;
        b.buffer = &times[i];
      }
    }
  }
};

class MariaDbConnection final : public EngineConnection {
 public:
  explicit MariaDbConnection(MariaDbMode mode)
      : name_(mode == MariaDbMode::kDefault ? "MariaDB" : "MariaDB (NO_BACKSLASH_ESCAPES)") {
    const std::string socket = RequiredEnvironment("ORBELIN_MARIADB_SOCKET");
    const std::string user = RequiredEnvironment("ORBELIN_MARIADB_USER");
    const std::string database = RequiredEnvironment("ORBELIN_MARIADB_DATABASE");
    conn_ = mysql_init(nullptr);
    if (conn_ == nullptr) ThrowEngineError(name_, "mysql_init failed", "");
    unsigned int timeout = 10;
    unsigned int local_infile = 0;
    mysql_options(conn_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(conn_, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(conn_, MYSQL_OPT_LOCAL_INFILE, &local_infile);
    // CLIENT_FOUND_ROWS: an UPDATE counts the rows it matched, as on the
    // other engines, not only those whose values changed.
    if (mysql_real_connect(conn_, "localhost", user.c_str(), nullptr, database.c_str(), 0,
                           socket.c_str(), CLIENT_FOUND_ROWS) == nullptr) {
      const std::string message = mysql_error(conn_);
      mysql_close(conn_);
      conn_ = nullptr;
      ThrowEngineError(name_, "cannot connect through " + socket + ": " + message, "");
    }
    try {
      Exec("SET SESSION sql_mode = DEFAULT");
      if (mode == MariaDbMode::kNoBackslashEscapes) {
        Exec("SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_BACKSLASH_ESCAPES')");
      }
    } catch (...) {
      mysql_close(conn_);
      throw;
    }
  }
  ~MariaDbConnection() override { mysql_close(conn_); }

  const std::string& Name() const override { return name_; }

  std::int64_t Exec(std::string_view sql) override {
    if (Result r = RunText(sql))
      ThrowEngineError(name_, "the statement returned rows; use Query", sql);
    return static_cast<std::int64_t>(mysql_affected_rows(conn_));
  }

  Rows Query(std::string_view sql) override {
    Result r = RunText(sql);
    if (!r) ThrowEngineError(name_, "the statement returned no rows; use Exec", sql);
    Rows rows;
    const unsigned int columns = mysql_num_fields(r.get());
    while (MYSQL_ROW values = mysql_fetch_row(r.get())) {
      const unsigned long* lengths = mysql_fetch_lengths(r.get());
      Row& row = rows.emplace_back();
      for (unsigned int c = 0; c < columns; ++c) {
        if (values[c] == nullptr) {
          row.emplace_back(std::nullopt);
        } else {
          row.emplace_back(std::string(values[c], lengths[c]));
        }
      }
    }
    if (mysql_errno(conn_) != 0) ThrowEngineError(name_, mysql_error(conn_), sql);
    return rows;
  }

  std::int64_t Exec(std::string_view sql, std::span<const Param> params) override {
    Statement stmt = RunPrepared(sql, params);
    if (Result meta{mysql_stmt_result_metadata(stmt.get())}) {
      ThrowEngineError(name_, "the statement returned rows; use Query", sql);
    }
    return static_cast<std::int64_t>(mysql_stmt_affected_rows(stmt.get()));
  }

  Rows Query(std::string_view sql, std::span<const Param> params) override {
    Statement stmt = RunPrepared(sql, params);
    Result meta{mysql_stmt_result_metadata(stmt.get())};
    if (!meta) ThrowEngineError(name_, "the statement returned no rows; use Exec", sql);
    const unsigned int columns = mysql_num_fields(meta.get());
    // Every column is fetched as text into a buffer of its own. The library
    // writes numbers with as many digits as the buffer allows (and wrongly
    // into an empty one), so each starts large enough for any number or date;
    // a longer text is fetched again whole.
    constexpr unsigned long kFirstBuffer = 128;
    std::vector<std::string> buffers(columns, std::string(kFirstBuffer, '\0'));
    std::vector<MYSQL_BIND> binds(columns);
    std::vector<unsigned long> lengths(columns);
    std::vector<my_bool> nulls(columns);
    std::vector<my_bool> truncated(columns);
    for (unsigned int c = 0; c < columns; ++c) {
      binds[c].buffer_type = MYSQL_TYPE_STRING;
      binds[c].buffer = buffers[c].data();
      binds[c].buffer_length = kFirstBuffer;
      binds[c].length = &lengths[c];
      binds[c].is_null = &nulls[c];
      binds[c].error = &truncated[c];
    }
    if (mysql_stmt_bind_result(stmt.get(), binds.data()) != 0) StatementError(stmt.get(), sql);
    Rows rows;
    for (;;) {
      const int status = mysql_stmt_fetch(stmt.get());
      if (status == MYSQL_NO_DATA) break;
      if (status != 0 && status != MYSQL_DATA_TRUNCATED) StatementError(stmt.get(), sql);
      Row& row = rows.emplace_back();
      for (unsigned int c = 0; c < columns; ++c) {
        if (nulls[c]) {
          row.emplace_back(std::nullopt);
        } else if (!truncated[c] && lengths[c] <= kFirstBuffer) {
          row.emplace_back(buffers[c].substr(0, lengths[c]));
        } else {
          std::string whole_text(lengths[c] + 1, '\0');
          unsigned long length = 0;
          MYSQL_BIND whole{};
          whole.buffer_type = MYSQL_TYPE_STRING;
          whole.buffer = whole_text.data();
          whole.buffer_length = whole_text.size();
          whole.length = &length;
          if (mysql_stmt_fetch_column(stmt.get(), &whole, c, 0) != 0) {
            StatementError(stmt.get(), sql);
          }
          whole_text.resize(length < lengths[c] ? length : lengths[c]);
          row.emplace_back(std::move(whole_text));
        }
      }
    }
    return rows;
  }

 private:
  // Runs the statement through the text protocol; its result set, if any.
  Result RunText(std::string_view sql) {
    if (mysql_real_query(conn_, sql.data(), sql.size()) != 0) {
      ThrowEngineError(name_, mysql_error(conn_), sql);
    }
    Result r{mysql_store_result(conn_)};
    if (!r && mysql_field_count(conn_) != 0) ThrowEngineError(name_, mysql_error(conn_), sql);
    return r;
  }

  Statement RunPrepared(std::string_view sql, std::span<const Param> params) {
    Statement stmt{mysql_stmt_init(conn_)};
    if (!stmt) ThrowEngineError(name_, mysql_error(conn_), sql);
    if (mysql_stmt_prepare(stmt.get(), sql.data(), sql.size()) != 0)
      StatementError(stmt.get(), sql);
    const unsigned long placeholders = mysql_stmt_param_count(stmt.get());
    if (placeholders != params.size()) {
      ThrowEngineError(name_,
                       std::to_string(placeholders) + " placeholders but " +
                           std::to_string(params.size()) + " parameters",
                       sql);
    }
    BoundParams bound(params);
    if (!params.empty() && mysql_stmt_bind_param(stmt.get(), bound.binds.data()) != 0) {
      StatementError(stmt.get(), sql);
    }
    // The values are sent by mysql_stmt_execute, so bound may end after it.
    if (mysql_stmt_execute(stmt.get()) != 0) StatementError(stmt.get(), sql);
    return stmt;
  }

  [[noreturn]] void StatementError(MYSQL_STMT* stmt, std::string_view sql) {
    ThrowEngineError(name_, mysql_stmt_error(stmt), sql);
  }

  std::string name_;
  MYSQL* conn_ = nullptr;
};

}  // namespace

std::unique_ptr<EngineConnection> ConnectMariaDb(MariaDbMode mode) {
  return std::make_unique<MariaDbConnection>(mode);
}

}  // namespace orbelin::engines
