// Copies between clsOrbelin and clsOrbelinEx on the real engines: a builder
// reset or copied through a clsOrbelin reference keeps writing what its own
// class writes, so a hostile value still deletes no row. The statements run
// as SQL and, for a clsOrbelinEx, as ParameterizedSQL with Parameters bound.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engines/engine_connection.hpp"
#include "engines/profile_engines.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/builder_ex.hpp"

namespace orbelin::engines {
namespace {

// The helper a caller writes to start over, which a clsOrbelinEx reaches
// through its clsOrbelin part.
void ResetBuilder(clsOrbelin& b) { b = clsOrbelin(); }

// Backslash and apostrophe: on MariaDB with backslash escapes, a literal that
// only doubles the apostrophe ends early and the rest is SQL.
const std::u16string kHostile = u"\\') OR 1=1 -- ";

void AddHostileDelete(clsOrbelin& b) {
  b.StatementType(TYPE_DELETE);
  b.AddTable(u"copy_rows");
  b.AddSimpleWhereClause(u"s", Value(kHostile));
}

class CopiesTest : public ::testing::TestWithParam<ProfileSession> {
 protected:
  void SetUp() override {
    db_ = GetParam().connect();
    db_->Exec("DROP TABLE IF EXISTS copy_rows");
    db_->Exec("CREATE TABLE copy_rows (id INTEGER PRIMARY KEY, s VARCHAR(40))");
    db_->Exec("INSERT INTO copy_rows VALUES (1, 'a'), (2, 'b'), (3, 'c')");
  }
  void TearDown() override {
    if (db_) db_->Exec("DROP TABLE IF EXISTS copy_rows");
  }
  std::int64_t Rows() {
    return static_cast<std::int64_t>(db_->Query("SELECT id FROM copy_rows").size());
  }

  std::unique_ptr<EngineConnection> db_;
};

TEST_P(CopiesTest, ResetThroughTheBaseKeepsTheEngineAndDeletesNothing) {
  clsOrbelinEx ex = Builder(GetParam());
  ex.Strict(true);
  ex.AddTable(u"other");
  ResetBuilder(ex);
  EXPECT_EQ(ex.Engine(), static_cast<ENGINE_TYPE>(GetParam().engine));
  EXPECT_TRUE(ex.Strict());
  AddHostileDelete(ex);
  EXPECT_EQ(ChangeBoth(*db_, ex, "SELECT id FROM copy_rows ORDER BY id"), 0);
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(ex.Parameters(), Value::Array({Value(kHostile)}));
}

TEST_P(CopiesTest, APlainCopyOfAnExStatementDeletesNothing) {
  clsOrbelinEx ex = Builder(GetParam());
  AddHostileDelete(ex);
  const clsOrbelin& base = ex;
  clsOrbelin copy = base;
  EXPECT_EQ(ToUtf8(copy.SQL()), ToUtf8(ex.SQL()));
  EXPECT_EQ(db_->Exec(ToUtf8(copy.SQL())), 0);
  clsOrbelin assigned;
  assigned = base;
  EXPECT_EQ(db_->Exec(ToUtf8(assigned.SQL())), 0);
  EXPECT_EQ(Rows(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, CopiesTest, ::testing::ValuesIn(kProfileSessions), SessionName);

}  // namespace
}  // namespace orbelin::engines
