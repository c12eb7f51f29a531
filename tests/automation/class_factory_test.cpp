// Creation by ProgID or class GUID, and the counts behind DllCanUnloadNow.
#include <gtest/gtest.h>

#include <vector>

#include "orbelin/dispatch.hpp"

namespace orbelin {
namespace {

TEST(ClassFactory, FoundByProgIdOrClassGuid) {
  const ClassFactory* f = ClassFactory::Find(u"Orbelin.clsOrbelin");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ClassFactory::Find(u"orbelin.CLSORBELIN"), f);
  EXPECT_EQ(ClassFactory::Find(u"576910F5-1597-4598-8DCC-5B8987914E53"), f);
  EXPECT_EQ(ClassFactory::Find(u"{576910f5-1597-4598-8dcc-5b8987914e53}"), f);
  EXPECT_EQ(f->prog_id(), u"Orbelin.clsOrbelin");
  EXPECT_EQ(f->class_id(), u"576910F5-1597-4598-8DCC-5B8987914E53");

  EXPECT_EQ(ClassFactory::Find(u""), nullptr);
  EXPECT_EQ(ClassFactory::Find(u"Orbelin"), nullptr);
  EXPECT_EQ(ClassFactory::Find(u"Orbelin.clsOrbelin.1"), nullptr);
  EXPECT_EQ(ClassFactory::Find(u"{576910F5-1597-4598-8DCC-5B8987914E53"), nullptr);
  // The interface's GUID names no class.
  EXPECT_EQ(ClassFactory::Find(u"ED65091D-16D4-4551-9184-892AA938C829"), nullptr);
}

TEST(ClassFactory, InstancesStartInTheInitialState) {
  const ClassFactory* f = ClassFactory::Find(u"Orbelin.clsOrbelin");
  auto first = f->CreateInstance();
  std::vector<Value> args = {Value(u"Customers")};
  first->Invoke(*GetMemberId(u"AddTable"), kInvokeMethod, args);
  first->builder().SQLType(SQL_TYPE_ACCESS);
  auto second = f->CreateInstance();
  EXPECT_EQ(first->builder().SQL(), u"SELECT * FROM Customers");
  EXPECT_EQ(second->builder().SQL(), u"");
  EXPECT_EQ(second->builder().SQLType(), SQL_TYPE_ANSI);
  EXPECT_EQ(second->builder().StatementType(), TYPE_SELECT);
  EXPECT_TRUE(second->builder().AutoBracket());
}

TEST(ClassFactory, CanUnloadOnlyWithoutInstancesAndLocks) {
  const ClassFactory* f = ClassFactory::Find(u"Orbelin.clsOrbelin");
  ASSERT_EQ(LiveObjectCount(), 0);
  ASSERT_EQ(ServerLockCount(), 0);
  EXPECT_TRUE(CanUnloadNow());
  {
    auto a = f->CreateInstance();
    auto b = f->CreateInstance();
    EXPECT_EQ(LiveObjectCount(), 2);
    EXPECT_FALSE(CanUnloadNow());
    a.reset();
    EXPECT_EQ(LiveObjectCount(), 1);
    EXPECT_FALSE(CanUnloadNow());
  }
  EXPECT_EQ(LiveObjectCount(), 0);
  EXPECT_TRUE(CanUnloadNow());

  f->LockServer(true);
  f->LockServer(true);
  EXPECT_EQ(ServerLockCount(), 2);
  EXPECT_FALSE(CanUnloadNow());
  f->LockServer(false);
  EXPECT_FALSE(CanUnloadNow());
  f->LockServer(false);
  EXPECT_TRUE(CanUnloadNow());
}

}  // namespace
}  // namespace orbelin
