// The sessions the engine-profile tests run on, each with the profile that
// writes its statements: PostgreSQL as configured and with
// standard_conforming_strings off, MariaDB in its default sql_mode and with
// NO_BACKSLASH_ESCAPES, and SQLite. Both sessions of one engine get the very
// same statement texts and must give the same rows.
//
// Statements are built by a clsOrbelinEx with the session's engine and run
// twice: as SQL, and as ParameterizedSQL with Parameters bound through the
// driver, each placeholder style on one engine at least.
#ifndef ORBELIN_TESTS_ENGINES_PROFILE_ENGINES_HPP_
#define ORBELIN_TESTS_ENGINES_PROFILE_ENGINES_HPP_

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engines/engine_connection.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/text.hpp"
#include "orbelin/value.hpp"
#include "render/engine_profile.hpp"

namespace orbelin::engines {

struct ProfileSession {
  const char* label;
  std::function<std::unique_ptr<EngineConnection>()> connect;
  internal::Engine engine;
  PARAMETER_STYLE style;  // placeholders the driver reads
};

inline const ProfileSession kProfileSessions[] = {
    {"PostgreSQL", [] { return ConnectPostgreSql(); }, internal::Engine::kPostgreSql,
     PARAMETER_NUMBERED},
    {"PostgreSQLBackslashEscapes",
     [] { return ConnectPostgreSql(PostgreSqlMode::kBackslashEscapes); },
     internal::Engine::kPostgreSql, PARAMETER_NUMBERED},
    {"MariaDB", [] { return ConnectMariaDb(); }, internal::Engine::kMySql, PARAMETER_QUESTION},
    {"MariaDBNoBackslashEscapes", [] { return ConnectMariaDb(MariaDbMode::kNoBackslashEscapes); },
     internal::Engine::kMySql, PARAMETER_QUESTION},
    {"SQLite", [] { return OpenSqlite(); }, internal::Engine::kSqlite, PARAMETER_NAMED},
};

// gtest prints a failing case's parameter by its label.
inline void PrintTo(const ProfileSession& session, std::ostream* os) { *os << session.label; }

inline std::string SessionName(const ::testing::TestParamInfo<ProfileSession>& info) {
  return info.param.label;
}

// The profile's forms as UTF-8 statement text, for what no clsOrbelinEx
// writes (CREATE TABLE).
inline std::string NameSql(std::u16string_view name, internal::Engine engine) {
  return ToUtf8(internal::EngineName(name, engine, true));
}

// A clsOrbelinEx for the session: its engine and placeholder style.
clsOrbelinEx Builder(const ProfileSession& session);

// The driver's form of a parameter: a text as UTF-8, integers as 64-bit,
// floating point as double, currency and decimal as their exact text (each
// engine reads it as the number it compares with), Booleans, dates.
Param ToParam(const Value& v);
std::vector<Param> ToParams(const Value& parameters);

// Reads the rows of the statement b describes, as SQL and as
// ParameterizedSQL with Parameters bound; both must give the same rows,
// which it returns. The statement texts go to the failure message.
Rows QueryBoth(EngineConnection& db, clsOrbelinEx& b);

// Runs the statement b describes, which changes rows, as SQL and as
// ParameterizedSQL with Parameters bound. The first run is rolled back after
// its count and the rows that check reads are noted; the second must give
// the same and is kept. Gives the count.
std::int64_t ChangeBoth(EngineConnection& db, clsOrbelinEx& b, const std::string& check);

// Whether both runs fail: a statement the engine refuses, as SQL and as
// ParameterizedSQL.
bool BothFail(EngineConnection& db, clsOrbelinEx& b);

}  // namespace orbelin::engines

#endif  // ORBELIN_TESTS_ENGINES_PROFILE_ENGINES_HPP_
