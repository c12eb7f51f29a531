// The facts clients depend on that may never change, pinned apart from the IDL
// golden (which is rewritten by a command): the GUIDs, every member's slot,
// kind and dispatch id. And the typed enumerations of the C++ interface: a
// swapped or untyped enumeration argument does not compile.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "orbelin/builder.hpp"
#include "orbelin/internal/orbelin_library.hpp"
#include "orbelin/text.hpp"

namespace orbelin::automation {
namespace {

using K = MemberKind;

TEST(InterfacePin, LibraryClassInterfaceAndEnumerationGuids) {
  const TypeLibraryInfo& lib = kOrbelinLibrary;
  EXPECT_EQ(lib.name, u"Orbelin");
  EXPECT_EQ(lib.major_version, 1);
  EXPECT_EQ(lib.minor_version, 1);
  EXPECT_EQ(lib.lcid, 1033u);
  EXPECT_EQ(lib.library_guid, u"B8A6FA11-1DEA-4A78-B619-49165C4DA5B1");
  ASSERT_EQ(lib.interfaces.size(), 1u);
  EXPECT_EQ(lib.interfaces[0]->name, u"_clsOrbelin");
  EXPECT_EQ(lib.interfaces[0]->guid, u"ED65091D-16D4-4551-9184-892AA938C829");
  EXPECT_EQ(lib.interfaces[0]->base, nullptr);
  ASSERT_EQ(lib.classes.size(), 1u);
  EXPECT_EQ(lib.classes[0].name, u"clsOrbelin");
  EXPECT_EQ(lib.classes[0].guid, u"576910F5-1597-4598-8DCC-5B8987914E53");
  EXPECT_EQ(lib.classes[0].prog_id, u"Orbelin.clsOrbelin");
  EXPECT_EQ(lib.classes[0].default_interface, lib.interfaces[0]);

  const std::vector<std::pair<std::u16string_view, std::u16string_view>> enums = {
      {u"JOIN_TYPE", u"D9088FDE-87CC-4AC6-A76D-3E774FD6DCF9"},
      {u"CLAUSE_OPERATOR", u"D7C97DCD-CD61-4325-9536-F61CA27AAABD"},
      {u"WHERE_CLAUSE_LOGIC", u"30F09587-47C2-4B7A-9887-ACF63182EA55"},
      {u"STATEMENT_TYPE", u"079B9E2A-6498-499B-8E64-44CEB03405B6"},
      {u"SQL_TYPE", u"A8D5E9C5-B4A7-45EF-A650-CDA48AB383C3"},
  };
  ASSERT_EQ(lib.enums.size(), enums.size());
  for (std::size_t i = 0; i < enums.size(); ++i) {
    EXPECT_EQ(lib.enums[i].name, enums[i].first);
    EXPECT_EQ(lib.enums[i].guid, enums[i].second);
  }
}

struct PinnedMember {
  int slot;
  const char16_t* name;
  K kind;
  std::int32_t dispid;
};

// clang-format off
const PinnedMember kPinned[] = {
    {1, u"AddField", K::kMethod, 0x6003000A},
    {2, u"AddSimpleWhereClause", K::kMethod, 0x6003000B},
    {3, u"Reset", K::kMethod, 0x6003000C},
    {4, u"StatementType", K::kPropertyGet, 0x68030009},
    {5, u"StatementType", K::kPropertyPut, 0x68030009},
    {6, u"AddOrderClause", K::kMethod, 0x6003000E},
    {7, u"SQL", K::kPropertyGet, 0x68030008},
    {8, u"AddComplexWhereClause", K::kMethod, 0x60030010},
    {9, u"AddTable", K::kMethod, 0x60030011},
    {10, u"SetupJoin", K::kMethod, 0x60030012},
    {11, u"ListAddFields", K::kMethod, 0x60030014},
    {12, u"ListAddValues", K::kMethod, 0x60030015},
    {13, u"AddFields", K::kMethod, 0x60030016},
    {14, u"ComplexFromClause", K::kPropertyPut, 0x68030007},
    {15, u"ComplexFromClause", K::kPropertyGet, 0x68030007},
    {16, u"TableCount", K::kPropertyGet, 0x68030006},
    {17, u"AddValues", K::kMethod, 0x60030019},
    {18, u"AddValue", K::kMethod, 0x6003001A},
    {19, u"AutoQuote", K::kPropertyGet, 0x68030005},
    {20, u"AutoQuote", K::kPropertyPut, 0x68030005},
    {21, u"AutoLike", K::kPropertyGet, 0x68030004},
    {22, u"AutoLike", K::kPropertyPut, 0x68030004},
    {23, u"ClearFromClause", K::kMethod, 0x6003001D},
    {24, u"ClearWhereClause", K::kMethod, 0x6003001E},
    {25, u"ClearOrderClause", K::kMethod, 0x6003001F},
    {26, u"ClearFields", K::kMethod, 0x60030020},
    {27, u"ClearValues", K::kMethod, 0x60030021},
    {28, u"JoinType", K::kPropertyGet, 0x68030002},
    {29, u"JoinType", K::kPropertyPut, 0x68030002},
    {30, u"SQLType", K::kPropertyGet, 0x68030001},
    {31, u"SQLType", K::kPropertyPut, 0x68030001},
    {32, u"AutoBracket", K::kPropertyGet, 0x68030000},
    {33, u"AutoBracket", K::kPropertyPut, 0x68030000},
};
// clang-format on

TEST(InterfacePin, SlotsKindsAndDispatchIds) {
  const auto members = kClsOrbelinInterface.members;
  ASSERT_EQ(members.size(), std::size(kPinned));
  EXPECT_EQ(kClsOrbelinInterface.slot_count(), 33u);
  for (std::size_t i = 0; i < members.size(); ++i) {
    SCOPED_TRACE(ToUtf8(kPinned[i].name));
    EXPECT_EQ(members[i].slot, kPinned[i].slot);
    EXPECT_EQ(members[i].name, kPinned[i].name);
    EXPECT_EQ(members[i].kind, kPinned[i].kind);
    EXPECT_EQ(members[i].dispid, kPinned[i].dispid);
  }
}

// Object browsers, the IDL and the host's listing show these texts.
TEST(InterfacePin, EveryMemberAndEnumerationMemberHasHelp) {
  for (const MemberInfo& m : kClsOrbelinInterface.members) {
    EXPECT_FALSE(m.help.empty()) << ToUtf8(m.name);
  }
  for (const EnumInfo& e : kOrbelinLibrary.enums) {
    EXPECT_FALSE(e.help.empty()) << ToUtf8(e.name);
    for (const EnumMemberInfo& m : e.members) EXPECT_FALSE(m.help.empty()) << ToUtf8(m.name);
  }
}

// ---- Typed enumerations ----------------------------------------------------------

template <typename Op, typename Join>
concept SetupJoinTakes = requires(clsOrbelin b, Op op, Join join) {
  b.SetupJoin(u"", u"", u"", u"", op, join);
};
static_assert(SetupJoinTakes<CLAUSE_OPERATOR, JOIN_TYPE>);
static_assert(!SetupJoinTakes<JOIN_TYPE, CLAUSE_OPERATOR>, "a swapped SetupJoin must not compile");
static_assert(!SetupJoinTakes<std::int32_t, std::int32_t>, "a number needs a cast to the enum");

template <typename Op, typename Logic>
concept ConditionTakes = requires(clsOrbelin b, Value v, Op op, Logic logic) {
  b.AddSimpleWhereClause(u"", v, u"", op, logic);
};
static_assert(ConditionTakes<CLAUSE_OPERATOR, WHERE_CLAUSE_LOGIC>);
static_assert(ConditionTakes<CLAUSE_OPERATOR*, WHERE_CLAUSE_LOGIC>);
static_assert(!ConditionTakes<WHERE_CLAUSE_LOGIC, CLAUSE_OPERATOR>);
static_assert(!ConditionTakes<std::int32_t*, WHERE_CLAUSE_LOGIC>);

template <typename Setting>
concept SettingsTake = requires(clsOrbelin b, Setting s) {
  b.StatementType(s);
  b.SQLType(s);
  b.JoinType(s);
};
static_assert(!SettingsTake<std::int32_t>);
static_assert(!SettingsTake<JOIN_TYPE>, "a JOIN_TYPE is no STATEMENT_TYPE or SQL_TYPE");
static_assert(std::is_same_v<decltype(clsOrbelin().JoinType()), JOIN_TYPE>);
static_assert(std::is_same_v<decltype(clsOrbelin().SQLType()), SQL_TYPE>);
static_assert(std::is_same_v<decltype(clsOrbelin().StatementType()), STATEMENT_TYPE>);

}  // namespace
}  // namespace orbelin::automation
