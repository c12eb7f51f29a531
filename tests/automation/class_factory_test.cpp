// Creation of both classes by ProgID or class GUID, and the counts behind
// DllCanUnloadNow.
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

TEST(ClassFactory, ClsOrbelinExFoundByProgIdOrClassGuid) {
  const ClassFactory* f = ClassFactory::Find(u"OrbelinEx.clsOrbelinEx");
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f, ClassFactory::Find(u"Orbelin.clsOrbelin"));
  EXPECT_EQ(ClassFactory::Find(u"ORBELINEX.CLSORBELINEX"), f);
  EXPECT_EQ(ClassFactory::Find(u"{100305e5-0075-4122-ae6b-a5b03d600c63}"), f);
  EXPECT_EQ(ClassFactory::Find(u"100305E5-0075-4122-AE6B-A5B03D600C63"), f);
  EXPECT_EQ(f->prog_id(), u"OrbelinEx.clsOrbelinEx");
  EXPECT_EQ(f->class_id(), u"100305E5-0075-4122-AE6B-A5B03D600C63");
  EXPECT_EQ(f->dispatch_interface(), DispatchInterface::kClsOrbelinEx);
  EXPECT_EQ(ClassFactory::Find(u"Orbelin.clsOrbelin")->dispatch_interface(),
            DispatchInterface::kClsOrbelin);
  // Neither the class of the other library nor the interface's GUID.
  EXPECT_EQ(ClassFactory::Find(u"Orbelin.clsOrbelinEx"), nullptr);
  EXPECT_EQ(ClassFactory::Find(u"OrbelinEx.clsOrbelin"), nullptr);
  EXPECT_EQ(ClassFactory::Find(u"62E9303B-C9D5-40C0-B268-5FE47F54B063"), nullptr);
}

// An Ex object holds a clsOrbelinEx and answers through _clsOrbelinEx; a
// plain one knows none of its members.
TEST(ClassFactory, EachClassMakesItsOwnObjects) {
  auto ex = ClassFactory::Find(u"OrbelinEx.clsOrbelinEx")->CreateInstance();
  auto plain = ClassFactory::Find(u"Orbelin.clsOrbelin")->CreateInstance();
  ASSERT_NE(ex->builder_ex(), nullptr);
  EXPECT_EQ(plain->builder_ex(), nullptr);
  EXPECT_EQ(&ex->builder(), static_cast<clsOrbelin*>(ex->builder_ex()));
  EXPECT_EQ(ex->dispatch_interface(), DispatchInterface::kClsOrbelinEx);
  EXPECT_EQ(plain->dispatch_interface(), DispatchInterface::kClsOrbelin);

  ASSERT_TRUE(ex->GetMemberId(u"Strict").has_value());
  EXPECT_EQ(plain->GetMemberId(u"Strict"), std::nullopt);
  EXPECT_EQ(ex->GetMemberId(u"SQL"), plain->GetMemberId(u"SQL"));
  std::vector<Value> on = {Value(true)};
  ex->Invoke(*ex->GetMemberId(u"Strict"), kInvokePropertyPut, on);
  EXPECT_TRUE(ex->builder_ex()->Strict());
  std::vector<Value> table = {Value(u"T")};
  ex->Invoke(*ex->GetMemberId(u"AddTable"), kInvokeMethod, table);
  EXPECT_EQ(ex->Invoke(*ex->GetMemberId(u"TableNames"), kInvokePropertyGet, {}),
            Value::Array({Value(u"T")}));
  EXPECT_EQ(ex->GetParameterId(*ex->GetMemberId(u"AddField"), u"TableName"), 1);
  EXPECT_EQ(plain->GetParameterId(*ex->GetMemberId(u"Strict"), u"NewValue"), std::nullopt);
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
    auto b = ClassFactory::Find(u"OrbelinEx.clsOrbelinEx")->CreateInstance();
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
