// The SQLite driver: the library in process. A statement is prepared with
// sqlite3_prepare_v2, and whatever follows its end must prepare to nothing
// (blanks and comments only), so a second statement is refused unrun.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "engines/engine_connection.hpp"

namespace orbelin::engines {
namespace {

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The number N of a numbered placeholder ?N, $N, :N or @pN (1 for the first
// parameter), or 0 when the name is not of that form.
std::size_t PlaceholderNumber(std::string_view name) {
  if (name.size() < 2 || std::string_view("?$:@").find(name[0]) == std::string_view::npos) {
    return 0;
  }
  std::size_t i = 1;
  if (name[0] == '@' && (name[1] == 'p' || name[1] == 'P')) i = 2;
  if (i == name.size()) return 0;
  std::size_t n = 0;
  for (; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || n > 100000) return 0;
    n = n * 10 + static_cast<std::size_t>(name[i] - '0');
  }
  return n;
}

class SqliteConnection final : public EngineConnection {
 public:
  explicit SqliteConnection(const std::string& path) : name_("SQLite") {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      ThrowEngineError(name_, "cannot open " + path + ": " + message, "");
    }
  }
  ~SqliteConnection() override { sqlite3_close(db_); }

  const std::string& Name() const override { return name_; }

  std::int64_t Exec(std::string_view sql) override { return Exec(sql, std::span<const Param>()); }
  std::int64_t Exec(std::string_view sql, std::span<const Param> params) override {
    Statement stmt = Prepare(sql, params);
    if (sqlite3_column_count(stmt.get()) > 0) {
      ThrowEngineError(name_, "the statement returns rows; use Query", sql);
    }
    const sqlite3_int64 before = sqlite3_total_changes64(db_);
    const int status = sqlite3_step(stmt.get());
    if (status != SQLITE_DONE) ThrowEngineError(name_, sqlite3_errmsg(db_), sql);
    // sqlite3_changes64 keeps the count of the last INSERT, UPDATE or DELETE
    // through other statements; a statement that changed nothing counts 0.
    return sqlite3_total_changes64(db_) == before ? 0 : sqlite3_changes64(db_);
  }

  Rows Query(std::string_view sql) override { return Query(sql, std::span<const Param>()); }
  Rows Query(std::string_view sql, std::span<const Param> params) override {
    Statement stmt = Prepare(sql, params);
    const int columns = sqlite3_column_count(stmt.get());
    if (columns == 0) ThrowEngineError(name_, "the statement returns no rows; use Exec", sql);
    Rows rows;
    int status;
    while ((status = sqlite3_step(stmt.get())) == SQLITE_ROW) {
      Row& row = rows.emplace_back();
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(stmt.get(), c) == SQLITE_NULL) {
          row.emplace_back(std::nullopt);
          continue;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), c));
        row.emplace_back(std::string(text, sqlite3_column_bytes(stmt.get(), c)));
      }
    }
    if (status != SQLITE_DONE) ThrowEngineError(name_, sqlite3_errmsg(db_), sql);
    return rows;
  }

 private:
  Statement Prepare(std::string_view sql, std::span<const Param> params) {
    // SQLite stops reading at a NUL: what follows it would be dropped unseen.
    if (sql.find('\0') != std::string_view::npos) {
      ThrowEngineError(name_, "the statement holds U+0000, which SQLite cannot take", sql);
    }
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, &tail) !=
        SQLITE_OK) {
      ThrowEngineError(name_, sqlite3_errmsg(db_), sql);
    }
    Statement stmt(raw);
    if (!stmt) ThrowEngineError(name_, "the text holds no statement", sql);
    const std::size_t rest = static_cast<std::size_t>(sql.data() + sql.size() - tail);
    if (rest > 0) {
      sqlite3_stmt* extra = nullptr;
      const int status = sqlite3_prepare_v2(db_, tail, static_cast<int>(rest), &extra, nullptr);
      sqlite3_finalize(extra);
      if (status != SQLITE_OK || extra != nullptr) {
        ThrowEngineError(name_, "the text holds more than one statement", sql);
      }
    }
    Bind(stmt.get(), params, sql);
    return stmt;
  }

  // Binds params[N - 1] to each numbered placeholder N and the plain ? by
  // their position, as SQLite numbers them; every parameter must be used.
  void Bind(sqlite3_stmt* stmt, std::span<const Param> params, std::string_view sql) {
    std::vector<bool> used(params.size());
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int index = 1; index <= count; ++index) {
      const char* name = sqlite3_bind_parameter_name(stmt, index);
      const std::size_t number = name ? PlaceholderNumber(name) : static_cast<std::size_t>(index);
      if (number == 0) {
        ThrowEngineError(name_, std::string("placeholder ") + name + " is not numbered", sql);
      }
      if (number > params.size()) {
        ThrowEngineError(name_,
                         "placeholder " + std::to_string(number) + " but only " +
                             std::to_string(params.size()) + " parameters",
                         sql);
      }
      used[number - 1] = true;
      const Param& p = params[number - 1];
      int status;
      if (std::holds_alternative<Null>(p)) {
        status = sqlite3_bind_null(stmt, index);
      } else if (const auto* n = std::get_if<std::int64_t>(&p)) {
        status = sqlite3_bind_int64(stmt, index, *n);
      } else if (const auto* d = std::get_if<double>(&p)) {
        status = sqlite3_bind_double(stmt, index, *d);
      } else if (const auto* s = std::get_if<std::string>(&p)) {
        status =
            sqlite3_bind_text64(stmt, index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      } else if (const auto* b = std::get_if<bool>(&p)) {
        status = sqlite3_bind_int(stmt, index, *b ? 1 : 0);
      } else {
        const std::string text = std::holds_alternative<Date>(p)
                                     ? DateText(std::get<Date>(p))
                                     : DateTimeText(std::get<DateTime>(p));
        status = sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
      }
      if (status != SQLITE_OK) ThrowEngineError(name_, sqlite3_errmsg(db_), sql);
    }
    for (std::size_t i = 0; i < used.size(); ++i) {
      if (!used[i]) {
        ThrowEngineError(name_, "parameter " + std::to_string(i + 1) + " has no placeholder", sql);
      }
    }
  }

  std::string name_;
  sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<EngineConnection> OpenSqlite(const std::string& path) {
  return std::make_unique<SqliteConnection>(path);
}

}  // namespace orbelin::engines
