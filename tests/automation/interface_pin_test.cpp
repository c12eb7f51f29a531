// The facts clients depend on that may never change, pinned apart from the IDL
// goldens (which are rewritten by a command): the GUIDs, every member's slot,
// kind and dispatch id, of both type libraries. And the typed enumerations of
// the C++ interface: a swapped or untyped enumeration argument does not
// compile.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "orbelin/builder.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/internal/libraries.hpp"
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

TEST(InterfacePin, ExLibraryClassInterfaceAndEnumerationGuids) {
  const TypeLibraryInfo& lib = kOrbelinExLibrary;
  EXPECT_EQ(lib.name, u"OrbelinEx");
  EXPECT_EQ(lib.major_version, 1);
  EXPECT_EQ(lib.minor_version, 1);  // 1.1: PARAMETER_NATIVE
  EXPECT_EQ(lib.lcid, 1033u);
  EXPECT_EQ(lib.library_guid, u"C23C0585-0FEA-48C0-9921-360614215173");
  ASSERT_EQ(lib.imports.size(), 1u);
  EXPECT_EQ(lib.imports[0], &kOrbelinLibrary);
  ASSERT_EQ(lib.interfaces.size(), 1u);
  EXPECT_EQ(lib.interfaces[0]->name, u"_clsOrbelinEx");
  EXPECT_EQ(lib.interfaces[0]->guid, u"62E9303B-C9D5-40C0-B268-5FE47F54B063");
  EXPECT_EQ(lib.interfaces[0]->base, &kClsOrbelinInterface);
  ASSERT_EQ(lib.classes.size(), 1u);
  EXPECT_EQ(lib.classes[0].name, u"clsOrbelinEx");
  EXPECT_EQ(lib.classes[0].guid, u"100305E5-0075-4122-AE6B-A5B03D600C63");
  EXPECT_EQ(lib.classes[0].prog_id, u"OrbelinEx.clsOrbelinEx");
  EXPECT_EQ(lib.classes[0].default_interface, lib.interfaces[0]);
  ASSERT_EQ(lib.enums.size(), 2u);
  EXPECT_EQ(lib.enums[0].name, u"ENGINE_TYPE");
  EXPECT_EQ(lib.enums[0].guid, u"BF1294AE-2A0B-4119-ADB6-BC42E089768F");
  EXPECT_EQ(lib.enums[1].name, u"PARAMETER_STYLE");
  EXPECT_EQ(lib.enums[1].guid, u"F4394970-1AA5-40ED-88BA-FE2ADE27EE4F");
}

// clang-format off
const PinnedMember kPinnedEx[] = {
    {34, u"Engine", K::kPropertyGet, 0x68040000},
    {35, u"Engine", K::kPropertyPut, 0x68040000},
    {36, u"EscapeWildcards", K::kPropertyGet, 0x68040001},
    {37, u"EscapeWildcards", K::kPropertyPut, 0x68040001},
    {38, u"NullComparisons", K::kPropertyGet, 0x68040002},
    {39, u"NullComparisons", K::kPropertyPut, 0x68040002},
    {40, u"ParameterStyle", K::kPropertyGet, 0x68040003},
    {41, u"ParameterStyle", K::kPropertyPut, 0x68040003},
    {42, u"ParameterizedSQL", K::kPropertyGet, 0x68040004},
    {43, u"Parameters", K::kPropertyGet, 0x68040005},
    {44, u"TableNames", K::kPropertyGet, 0x68040006},
    {45, u"Strict", K::kPropertyGet, 0x68040007},
    {46, u"Strict", K::kPropertyPut, 0x68040007},
};
// clang-format on

// The derived interface lists only its own rows; walking it meets the 33 of
// _clsOrbelin first, unchanged, then the new ones.
TEST(InterfacePin, ExSlotsKindsAndDispatchIds) {
  EXPECT_EQ(kClsOrbelinExInterface.slot_count(), 46u);
  std::vector<PinnedMember> all(std::begin(kPinned), std::end(kPinned));
  all.insert(all.end(), std::begin(kPinnedEx), std::end(kPinnedEx));
  std::size_t i = 0;
  ForEachMember(kClsOrbelinExInterface, [&](const MemberInfo& m) {
    ASSERT_LT(i, all.size());
    SCOPED_TRACE(ToUtf8(all[i].name));
    EXPECT_EQ(m.slot, all[i].slot);
    EXPECT_EQ(m.name, all[i].name);
    EXPECT_EQ(m.kind, all[i].kind);
    EXPECT_EQ(m.dispid, all[i].dispid);
    ++i;
  });
  EXPECT_EQ(i, all.size());
}

// One id per member name across the whole interface: a new member whose id
// another name already has would make dispatch reach the wrong member.
TEST(InterfacePin, ExDispatchIdsCollideWithNone) {
  std::map<std::int32_t, std::u16string_view> name_of_id;
  ForEachMember(kClsOrbelinExInterface, [&](const MemberInfo& m) {
    const auto [it, added] = name_of_id.emplace(m.dispid, m.name);
    EXPECT_TRUE(added || it->second == m.name)
        << ToUtf8(m.name) << " has the id of " << ToUtf8(it->second);
  });
}

// The read-only members take no write.
TEST(InterfacePin, ExReadOnlyMembers) {
  std::set<std::u16string_view> written;
  for (const MemberInfo& m : kClsOrbelinExInterface.members) {
    if (m.kind == K::kPropertyPut) written.insert(m.name);
  }
  for (std::u16string_view name : {u"ParameterizedSQL", u"Parameters", u"TableNames"}) {
    EXPECT_FALSE(written.contains(name)) << ToUtf8(name);
  }
}

// Object browsers, the IDL and the host's listing show these texts.
TEST(InterfacePin, EveryMemberAndEnumerationMemberHasHelp) {
  for (const TypeLibraryInfo* lib : kLibraries) {
    for (const InterfaceInfo* i : lib->interfaces) {
      for (const MemberInfo& m : i->members) EXPECT_FALSE(m.help.empty()) << ToUtf8(m.name);
    }
    for (const EnumInfo& e : lib->enums) {
      EXPECT_FALSE(e.help.empty()) << ToUtf8(e.name);
      for (const EnumMemberInfo& m : e.members) EXPECT_FALSE(m.help.empty()) << ToUtf8(m.name);
    }
  }
}

// The Ex enumerations name the numbers of enums.hpp that clsOrbelinEx takes.
TEST(InterfacePin, ExEnumerationNumbers) {
  const std::vector<std::pair<std::u16string_view, std::int32_t>> engines = {
      {u"ENGINE_GENERIC", 0},   {u"ENGINE_ACCESS_DAO", 1}, {u"ENGINE_ACCESS_ADO", 2},
      {u"ENGINE_SQLSERVER", 3}, {u"ENGINE_POSTGRESQL", 4}, {u"ENGINE_MYSQL", 5},
      {u"ENGINE_SQLITE", 6}};
  const std::vector<std::pair<std::u16string_view, std::int32_t>> styles = {
      {u"PARAMETER_QUESTION", 0},
      {u"PARAMETER_NUMBERED", 1},
      {u"PARAMETER_NAMED", 2},
      {u"PARAMETER_NATIVE", 3}};
  const auto check = [](const EnumInfo& e, const auto& expected) {
    ASSERT_EQ(e.members.size(), expected.size()) << ToUtf8(e.name);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(e.members[i].name, expected[i].first);
      EXPECT_EQ(e.members[i].value, expected[i].second);
    }
  };
  check(kOrbelinExLibrary.enums[0], engines);
  check(kOrbelinExLibrary.enums[1], styles);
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
