#include "render/reserved_words.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "test_util.hpp"

namespace orbelin::internal {
namespace {

// The generated tables themselves, to check the order the lookup relies on.
namespace tables {
#include "render/reserved_words.inc"
}  // namespace tables

using testing::Show;
using L = ReservedWordList;

struct WordCase {
  L list;
  const char16_t* word;
  bool reserved;
};

const WordCase kWords[] = {
    // The words that break unquoted names on one engine and not on another.
    {L::PostgreSql, u"user", true},
    {L::MySql, u"user", false},
    {L::Sqlite, u"user", false},
    {L::SqlServer, u"user", true},
    {L::Access, u"user", true},
    {L::PostgreSql, u"key", false},
    {L::MySql, u"key", true},
    {L::Sqlite, u"key", true},
    {L::SqlServer, u"key", true},
    {L::Access, u"key", true},
    {L::PostgreSql, u"order", true},
    {L::MySql, u"order", true},
    {L::Sqlite, u"order", true},
    {L::SqlServer, u"order", true},
    {L::Access, u"order", true},
    {L::MySql, u"offset", true},
    {L::SqlServer, u"offset", false},
    {L::SqlServer, u"offsets", true},
    {L::MySql, u"window", false},
    {L::Access, u"date", true},
    {L::PostgreSql, u"date", false},
    // Letter case does not matter.
    {L::PostgreSql, u"SELECT", true},
    {L::PostgreSql, u"Select", true},
    {L::MySql, u"gRoUp", true},
    // "_" sorts after upper-case letters and before lower-case ones, so these
    // find their entries only when the word is upper-cased as it is compared.
    {L::SqlServer, u"identity_insert", true},
    {L::SqlServer, u"IdentityCol", true},
    {L::MySql, u"sql_big_result", true},
    // Near misses: prefixes, extensions, blanks, punctuation, empty.
    {L::PostgreSql, u"use", false},
    {L::PostgreSql, u"users", false},
    {L::PostgreSql, u"user ", false},
    {L::MySql, u"ord er", false},
    {L::Sqlite, u"select;", false},
    {L::Access, u"", false},
    {L::Access, u"_", false},
    // Only ASCII letters fold: the long s (U+017F) and a fullwidth letter are
    // names, though Unicode upper-cases them to S and to a Latin letter's twin.
    {L::PostgreSql, u"\u017Felect", false},
    {L::PostgreSql, u"\uFF53elect", false},
    {L::MySql, u"KEY\u0130", false},
};

TEST(IsReservedWord, KnowsEachEnginesWords) {
  for (const WordCase& c : kWords) {
    SCOPED_TRACE(Show(c.word) + " list " + std::to_string(static_cast<int>(c.list)));
    EXPECT_EQ(IsReservedWord(c.list, c.word), c.reserved);
  }
}

TEST(IsReservedWord, EmbeddedNulIsNotIgnored) {
  EXPECT_FALSE(IsReservedWord(L::Sqlite, std::u16string_view(u"KEY\0", 4)));
  EXPECT_FALSE(IsReservedWord(L::Sqlite, std::u16string_view(u"\0KEY", 4)));
}

struct Table {
  L list;
  std::span<const std::string_view> words;
};

const Table kTables[] = {
    {L::SqlServer, tables::kSqlServerReservedWords},
    {L::PostgreSql, tables::kPostgreSqlReservedWords},
    {L::MySql, tables::kMySqlReservedWords},
    {L::Sqlite, tables::kSqliteReservedWords},
    {L::Access, tables::kAccessReservedWords},
};

// Every entry, in lower case and as written, is found on its own list: a table
// out of order or a comparison that disagrees with the generator's sort loses
// words. Each table is strictly sorted, upper-case ASCII.
TEST(IsReservedWord, FindsEveryEntryOfEveryTable) {
  for (const Table& t : kTables) {
    ASSERT_FALSE(t.words.empty());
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
      EXPECT_TRUE(IsReservedWord(t.list, upper));
      EXPECT_TRUE(IsReservedWord(t.list, lower));
      EXPECT_FALSE(IsReservedWord(t.list, lower + u"x"));
    }
  }
}

}  // namespace
}  // namespace orbelin::internal
