#include "render/reserved_words.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "render/engine_profile.hpp"
#include "test_util.hpp"

namespace orbelin::internal {
namespace {

// The generated tables themselves, to check the order the lookup relies on.
namespace tables {
#include "render/reserved_words.inc"
}  // namespace tables

using testing::Show;
using E = Engine;

// An engine's list, as its profile holds it.
bool Reserved(Engine engine, std::u16string_view word) {
  return IsReservedWord(*ProfileOf(engine).reserved_words, word);
}

struct WordCase {
  Engine list;
  const char16_t* word;
  bool reserved;
};

const WordCase kWords[] = {
    // The words that break unquoted names on one engine and not on another.
    {E::kPostgreSql, u"user", true},
    {E::kMySql, u"user", false},
    {E::kSqlite, u"user", false},
    {E::kSqlServer, u"user", true},
    {E::kAccessDao, u"user", true},
    {E::kPostgreSql, u"key", false},
    {E::kMySql, u"key", true},
    {E::kSqlite, u"key", true},
    {E::kSqlServer, u"key", true},
    {E::kAccessDao, u"key", true},
    {E::kPostgreSql, u"order", true},
    {E::kMySql, u"order", true},
    {E::kSqlite, u"order", true},
    {E::kSqlServer, u"order", true},
    {E::kAccessDao, u"order", true},
    {E::kMySql, u"offset", true},
    {E::kSqlServer, u"offset", false},
    {E::kSqlServer, u"offsets", true},
    {E::kMySql, u"window", false},
    {E::kAccessDao, u"date", true},
    {E::kPostgreSql, u"date", false},
    // Letter case does not matter.
    {E::kPostgreSql, u"SELECT", true},
    {E::kPostgreSql, u"Select", true},
    {E::kMySql, u"gRoUp", true},
    // "_" sorts after upper-case letters and before lower-case ones, so these
    // find their entries only when the word is upper-cased as it is compared.
    {E::kSqlServer, u"identity_insert", true},
    {E::kSqlServer, u"IdentityCol", true},
    {E::kMySql, u"sql_big_result", true},
    // Near misses: prefixes, extensions, blanks, punctuation, empty.
    {E::kPostgreSql, u"use", false},
    {E::kPostgreSql, u"users", false},
    {E::kPostgreSql, u"user ", false},
    {E::kMySql, u"ord er", false},
    {E::kSqlite, u"select;", false},
    {E::kAccessDao, u"", false},
    {E::kAccessDao, u"_", false},
    // Only ASCII letters fold: the long s (U+017F) and a fullwidth letter are
    // names, though Unicode upper-cases them to S and to a Latin letter's twin.
    {E::kPostgreSql, u"\u017Felect", false},
    {E::kPostgreSql, u"\uFF53elect", false},
    {E::kMySql, u"KEY\u0130", false},
};

TEST(IsReservedWord, KnowsEachEnginesWords) {
  for (const WordCase& c : kWords) {
    SCOPED_TRACE(Show(c.word) + " list " + std::to_string(static_cast<int>(c.list)));
    EXPECT_EQ(Reserved(c.list, c.word), c.reserved);
  }
}

TEST(IsReservedWord, EmbeddedNulIsNotIgnored) {
  EXPECT_FALSE(Reserved(E::kSqlite, std::u16string_view(u"KEY\0", 4)));
  EXPECT_FALSE(Reserved(E::kSqlite, std::u16string_view(u"\0KEY", 4)));
}

struct Table {
  Engine list;
  std::span<const std::string_view> words;
};

const Table kTables[] = {
    {E::kSqlServer, tables::kSqlServerReservedWords},
    {E::kPostgreSql, tables::kPostgreSqlReservedWords},
    {E::kMySql, tables::kMySqlReservedWords},
    {E::kSqlite, tables::kSqliteReservedWords},
    {E::kAccessDao, tables::kAccessReservedWords},
};

// Every entry, in lower case and as written, is found on its own list: a table
// out of order or a comparison that disagrees with the generator's sort loses
// words. Each table is strictly sorted, upper-case ASCII.
TEST(IsReservedWord, FindsEveryEntryOfEveryTable) {
  for (const Table& t : kTables) {
    ASSERT_FALSE(t.words.empty());
    EXPECT_TRUE(std::ranges::equal(ProfileOf(t.list).reserved_words->words, t.words))
        << ProfileOf(t.list).label << " has another engine's list";
    for (std::size_t i = 0; i < t.words.size(); ++i) {
      const std::string_view entry = t.words[i];
      SCOPED_TRACE(std::string(entry));
      if (i > 0) EXPECT_LT(t.words[i - 1], entry);
      std::u16string upper, lower;
      for (char c : entry) {
        EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
        upper += static_cast<char16_t>(c);
        lower += static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
      }
      EXPECT_TRUE(IsReservedWord(t.words, upper));
      EXPECT_TRUE(IsReservedWord(t.words, lower));
      EXPECT_TRUE(Reserved(t.list, lower));  // through the profile's hash index
      EXPECT_FALSE(Reserved(t.list, lower + u"x"));
      EXPECT_FALSE(IsReservedWord(t.words, lower + u"x"));
    }
  }
}

}  // namespace
}  // namespace orbelin::internal
