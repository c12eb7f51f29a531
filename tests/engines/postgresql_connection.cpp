// The PostgreSQL driver: libpq over the server's Unix socket. Every statement
// goes through PQexecParams, whose extended protocol refuses a text holding
// more than one command, with or without parameters.
#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engines/engine_connection.hpp"

namespace orbelin::engines {
namespace {

// Type oids of the parameters; 0 lets the server type a text by its use, as
// it types a quoted literal.
constexpr Oid kUnknownOid = 0;
constexpr Oid kBoolOid = 16;
constexpr Oid kInt8Oid = 20;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kDateOid = 1082;
constexpr Oid kTimestampOid = 1114;

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The parameters in libpq's text form, kept alive for the call.
struct BoundParams {
  std::vector<std::optional<std::string>> texts;
  std::vector<const char*> values;
  std::vector<Oid> types;

  BoundParams(std::span<const Param> params, std::string_view engine, std::string_view sql) {
    for (const Param& p : params) {
      Oid type = kUnknownOid;
      std::optional<std::string> text;
      if (std::holds_alternative<Null>(p)) {
        // NULL of unknown type: typed by its use.
      } else if (const auto* i = std::get_if<std::int64_t>(&p)) {
        type = kInt8Oid;
        text = std::to_string(*i);
      } else if (const auto* d = std::get_if<double>(&p)) {
        type = kFloat8Oid;
        text = DoubleText(*d);
      } else if (const auto* s = std::get_if<std::string>(&p)) {
        // libpq passes C strings: a NUL would cut the value short unseen.
        if (s->find('\0') != std::string::npos) {
          ThrowEngineError(engine, "a text parameter holds U+0000, which PostgreSQL cannot take",
                           sql);
        }
        text = *s;
      } else if (const auto* b = std::get_if<bool>(&p)) {
        type = kBoolOid;
        text = *b ? "true" : "false";
      } else if (const auto* date = std::get_if<Date>(&p)) {
        type = kDateOid;
        text = DateText(*date);
      } else {
        type = kTimestampOid;
        text = DateTimeText(std::get<DateTime>(p));
      }
      texts.push_back(std::move(text));
      types.push_back(type);
    }
    for (const auto& text : texts) values.push_back(text ? text->c_str() : nullptr);
  }
};

bool IdentifierChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || u >= 0x80;
}

// The numbers of the $N placeholders in sql, skipping literals, quoted names,
// comments and dollar-quoted texts. PostgreSQL itself ignores parameters that
// no placeholder uses, so the driver compares these with the parameters.
// backslash_escapes: whether '...' takes backslash escapes, as E'...' does.
std::set<std::size_t> Placeholders(std::string_view sql, bool backslash_escapes) {
  std::set<std::size_t> numbers;
  const std::size_t n = sql.size();
  std::size_t i = 0;
  std::string_view last_word;
  while (i < n) {
    const char c = sql[i];
    const char next = i + 1 < n ? sql[i + 1] : '\0';
    if (c == '-' && next == '-') {
      while (i < n && sql[i] != '\n') ++i;
    } else if (c == '/' && next == '*') {
      int depth = 0;
      do {
        if (sql.substr(i, 2) == "/*") {
          ++depth;
          i += 2;
        } else if (sql.substr(i, 2) == "*/") {
          --depth;
          i += 2;
        } else {
          ++i;
        }
      } while (i < n && depth > 0);
    } else if (c == '\'') {
      const bool escapes = backslash_escapes || last_word == "E" || last_word == "e";
      for (++i; i < n; ++i) {
        if (escapes && sql[i] == '\\') {
          ++i;
        } else if (sql[i] == '\'') {
          if (i + 1 < n && sql[i + 1] == '\'') {
            ++i;
          } else {
            break;
          }
        }
      }
      ++i;
    } else if (c == '"') {
      for (++i; i < n; ++i) {
        if (sql[i] == '"') {
          if (i + 1 < n && sql[i + 1] == '"') {
            ++i;
          } else {
            break;
          }
        }
      }
      ++i;
    } else if (c == '$' && next >= '0' && next <= '9') {
      std::size_t number = 0;
      for (++i; i < n && sql[i] >= '0' && sql[i] <= '9'; ++i) {
        number = number * 10 + static_cast<std::size_t>(sql[i] - '0');
      }
      numbers.insert(number);
    } else if (c == '$') {
      // $tag$ ... $tag$ (the tag may be empty) quotes everything up to the tag.
      std::size_t end = i + 1;
      while (end < n && IdentifierChar(sql[end]) && sql[end] != '$') ++end;
      if (end < n && sql[end] == '$') {
        const std::string_view tag = sql.substr(i, end - i + 1);
        const std::size_t close = sql.find(tag, end + 1);
        i = close == std::string_view::npos ? n : close + tag.size();
      } else {
        ++i;
      }
    } else if (IdentifierChar(c)) {
      const std::size_t start = i;
      while (i < n && IdentifierChar(sql[i])) ++i;
      last_word = sql.substr(start, i - start);
      continue;
    } else {
      ++i;
    }
    last_word = {};
  }
  return numbers;
}

class PostgreSqlConnection final : public EngineConnection {
 public:
  explicit PostgreSqlConnection(PostgreSqlMode mode)
      : name_(mode == PostgreSqlMode::kDefault ? "PostgreSQL"
                                               : "PostgreSQL (standard_conforming_strings off)"),
        backslash_escapes_(mode == PostgreSqlMode::kBackslashEscapes) {
    const std::string host = RequiredEnvironment("ORBELIN_PG_HOST");
    const std::string port = RequiredEnvironment("ORBELIN_PG_PORT");
    const std::string user = RequiredEnvironment("ORBELIN_PG_USER");
    const std::string database = RequiredEnvironment("ORBELIN_PG_DATABASE");
    const std::string options =
        mode == PostgreSqlMode::kDefault
            ? ""
            : "-c standard_conforming_strings=off -c escape_string_warning=off";
    const char* keys[] = {
        "host", "port", "user", "dbname", "client_encoding", "options", "connect_timeout", nullptr};
    const char* values[] = {host.c_str(), port.c_str(),    user.c_str(), database.c_str(),
                            "UTF8",       options.c_str(), "10",         nullptr};
    conn_ = PQconnectdbParams(keys, values, 0);
    if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
      const std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      conn_ = nullptr;
      ThrowEngineError(name_, "cannot connect through " + host + ": " + message, "");
    }
    // Notices ("table does not exist, skipping") are not failures; keep them
    // out of the test output.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
  }
  ~PostgreSqlConnection() override { PQfinish(conn_); }

  const std::string& Name() const override { return name_; }

  std::int64_t Exec(std::string_view sql) override { return Exec(sql, std::span<const Param>()); }
  std::int64_t Exec(std::string_view sql, std::span<const Param> params) override {
    Result r = Run(sql, params);
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
      ThrowEngineError(name_, "the statement returned rows; use Query", sql);
    }
    const char* count = PQcmdTuples(r.get());
    return *count == '\0' ? 0 : std::stoll(count);
  }

  Rows Query(std::string_view sql) override { return Query(sql, std::span<const Param>()); }
  Rows Query(std::string_view sql, std::span<const Param> params) override {
    Result r = Run(sql, params);
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
      ThrowEngineError(name_, "the statement returned no rows; use Exec", sql);
    }
    Rows rows(PQntuples(r.get()));
    const int columns = PQnfields(r.get());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      rows[i].reserve(columns);
      for (int c = 0; c < columns; ++c) {
        if (PQgetisnull(r.get(), i, c)) {
          rows[i].emplace_back(std::nullopt);
        } else {
          rows[i].emplace_back(std::string(PQgetvalue(r.get(), i, c), PQgetlength(r.get(), i, c)));
        }
      }
    }
    return rows;
  }

 private:
  Result Run(std::string_view sql, std::span<const Param> params) {
    // libpq reads the statement as a C string: a NUL would end it unseen.
    if (sql.find('\0') != std::string_view::npos) {
      ThrowEngineError(name_, "the statement holds U+0000, which PostgreSQL cannot take", sql);
    }
    const std::set<std::size_t> placeholders = Placeholders(sql, backslash_escapes_);
    if (placeholders.size() != params.size() ||
        (!placeholders.empty() && *placeholders.rbegin() != params.size())) {
      ThrowEngineError(name_,
                       std::to_string(placeholders.size()) + " distinct placeholders $1.. but " +
                           std::to_string(params.size()) + " parameters",
                       sql);
    }
    const std::string text(sql);
    const BoundParams bound(params, name_, sql);
    Result r(PQexecParams(conn_, text.c_str(), static_cast<int>(params.size()), bound.types.data(),
                          bound.values.data(), nullptr, nullptr, 0));
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      ThrowEngineError(name_, r ? PQresultErrorMessage(r.get()) : PQerrorMessage(conn_), sql);
    }
    return r;
  }

  std::string name_;
  bool backslash_escapes_;
  PGconn* conn_ = nullptr;
};

}  // namespace

std::unique_ptr<EngineConnection> ConnectPostgreSql(PostgreSqlMode mode) {
  return std::make_unique<PostgreSqlConnection>(mode);
}

}  // namespace orbelin::engines
