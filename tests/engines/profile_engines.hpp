// The sessions the engine-profile tests run on, each with the profile that
// writes its statements: PostgreSQL as configured and with
// standard_conforming_strings off, MariaDB in its default sql_mode and with
// NO_BACKSLASH_ESCAPES, and SQLite. Both sessions of one engine get the very
// same statement texts and must give the same rows.
#ifndef ORBELIN_TESTS_ENGINES_PROFILE_ENGINES_HPP_
#define ORBELIN_TESTS_ENGINES_PROFILE_ENGINES_HPP_

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "engines/engine_connection.hpp"
#include "orbelin/text.hpp"
#include "render/engine_profile.hpp"

namespace orbelin::engines {

struct ProfileSession {
  const char* label;
  std::function<std::unique_ptr<EngineConnection>()> connect;
  internal::Engine engine;
};

inline const ProfileSession kProfileSessions[] = {
    {"PostgreSQL", [] { return ConnectPostgreSql(); }, internal::Engine::kPostgreSql},
    {"PostgreSQLBackslashEscapes",
     [] { return ConnectPostgreSql(PostgreSqlMode::kBackslashEscapes); },
     internal::Engine::kPostgreSql},
    {"MariaDB", [] { return ConnectMariaDb(); }, internal::Engine::kMySql},
    {"MariaDBNoBackslashEscapes", [] { return ConnectMariaDb(MariaDbMode::kNoBackslashEscapes); },
     internal::Engine::kMySql},
    {"SQLite", [] { return OpenSqlite(); }, internal::Engine::kSqlite},
};

// gtest prints a failing case's parameter by its label.
inline void PrintTo(const ProfileSession& session, std::ostream* os) { *os << session.label; }

inline std::string SessionName(const ::testing::TestParamInfo<ProfileSession>& info) {
  return info.param.label;
}

// The profile's forms as UTF-8 statement text.
inline std::string NameSql(std::u16string_view name, internal::Engine engine) {
  return ToUtf8(internal::EngineName(name, engine, true));
}
inline std::string TextSql(std::u16string_view text, internal::Engine engine) {
  return ToUtf8(internal::EngineText(text, engine));
}

}  // namespace orbelin::engines

#endif  // ORBELIN_TESTS_ENGINES_PROFILE_ENGINES_HPP_
