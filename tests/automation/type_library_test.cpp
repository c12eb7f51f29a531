// The type library's data against the published member table, transcribed
// here independently: slot, name, kind, dispatch id and every parameter.
#include "automation/type_library.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "orbelin/enums.hpp"
#include "orbelin/text.hpp"

namespace orbelin::automation {
namespace {

using K = MemberKind;
using T = ParamType;

struct ExpectedParam {
  const char16_t* name;
  T type;
  const char16_t* enum_name;
  bool by_ref;
  bool optional;
  bool has_default;
  std::int32_t default_value;
  bool param_array;
};

struct ExpectedMember {
  int slot;
  const char16_t* name;
  K kind;
  std::int32_t dispid;
  std::vector<ExpectedParam> params;
  T result = T::kInt32;  // property reads only
  const char16_t* result_enum = u"";
};

ExpectedParam Text(const char16_t* name, bool optional = false) {
  return {name, T::kText, u"", false, optional, false, 0, false};
}
ExpectedParam Val(const char16_t* name) {
  return {name, T::kValue, u"", false, false, false, 0, false};
}
ExpectedParam EnumRef(const char16_t* name, const char16_t* e, bool has_default) {
  return {name, T::kEnum, e, true, true, has_default, 0, false};
}
ExpectedParam Args() { return {u"args", T::kValue, u"", false, false, false, 0, true}; }
ExpectedParam Put(T type, const char16_t* e = u"") {
  return {nullptr, type, e, false, false, false, 0, false};
}

const std::vector<ExpectedMember> kExpected = {
    {1, u"AddField", K::kMethod, 0x6003000A, {Text(u"FieldName"), Text(u"TableName", true)}},
    {2,
     u"AddSimpleWhereClause",
     K::kMethod,
     0x6003000B,
     {Text(u"FieldName"), Val(u"Value"), Text(u"TableName", true),
      EnumRef(u"Op", u"CLAUSE_OPERATOR", true), EnumRef(u"Logic", u"WHERE_CLAUSE_LOGIC", true)}},
    {3, u"Reset", K::kMethod, 0x6003000C, {}},
    {4, u"StatementType", K::kPropertyGet, 0x68030009, {}, T::kEnum, u"STATEMENT_TYPE"},
    {5, u"StatementType", K::kPropertyPut, 0x68030009, {Put(T::kEnum, u"STATEMENT_TYPE")}},
    {6,
     u"AddOrderClause",
     K::kMethod,
     0x6003000E,
     {Text(u"FieldName"),
      {u"OrderDesc", T::kValue, u"", true, true, true, 0, false},
      Text(u"TableName", true)}},
    {7, u"SQL", K::kPropertyGet, 0x68030008, {}, T::kText},
    {8,
     u"AddComplexWhereClause",
     K::kMethod,
     0x60030010,
     {Text(u"Clause"), EnumRef(u"Logic", u"WHERE_CLAUSE_LOGIC", true)}},
    {9, u"AddTable", K::kMethod, 0x60030011, {Text(u"TableName")}},
    {10,
     u"SetupJoin",
     K::kMethod,
     0x60030012,
     {Text(u"Table1"), Text(u"Field1"), Text(u"Table2"), Text(u"Field2"),
      EnumRef(u"Op", u"CLAUSE_OPERATOR", true), EnumRef(u"JoinType", u"JOIN_TYPE", false)}},
    {11, u"ListAddFields", K::kMethod, 0x60030014, {Val(u"FieldList"), Text(u"TableName", true)}},
    {12, u"ListAddValues", K::kMethod, 0x60030015, {Val(u"ValueList")}},
    {13, u"AddFields", K::kMethod, 0x60030016, {Args()}},
    {14, u"ComplexFromClause", K::kPropertyPut, 0x68030007, {Put(T::kText)}},
    {15, u"ComplexFromClause", K::kPropertyGet, 0x68030007, {}, T::kText},
    {16, u"TableCount", K::kPropertyGet, 0x68030006, {}, T::kInt32},
    {17, u"AddValues", K::kMethod, 0x60030019, {Args()}},
    {18, u"AddValue", K::kMethod, 0x6003001A, {Val(u"Value")}},
    {19, u"AutoQuote", K::kPropertyGet, 0x68030005, {}, T::kBoolean},
    {20, u"AutoQuote", K::kPropertyPut, 0x68030005, {Put(T::kBoolean)}},
    {21, u"AutoLike", K::kPropertyGet, 0x68030004, {}, T::kBoolean},
    {22, u"AutoLike", K::kPropertyPut, 0x68030004, {Put(T::kBoolean)}},
    {23, u"ClearFromClause", K::kMethod, 0x6003001D, {}},
    {24, u"ClearWhereClause", K::kMethod, 0x6003001E, {}},
    {25, u"ClearOrderClause", K::kMethod, 0x6003001F, {}},
    {26, u"ClearFields", K::kMethod, 0x60030020, {}},
    {27, u"ClearValues", K::kMethod, 0x60030021, {}},
    {28, u"JoinType", K::kPropertyGet, 0x68030002, {}, T::kEnum, u"JOIN_TYPE"},
    {29, u"JoinType", K::kPropertyPut, 0x68030002, {Put(T::kEnum, u"JOIN_TYPE")}},
    {30, u"SQLType", K::kPropertyGet, 0x68030001, {}, T::kEnum, u"SQL_TYPE"},
    {31, u"SQLType", K::kPropertyPut, 0x68030001, {Put(T::kEnum, u"SQL_TYPE")}},
    {32, u"AutoBracket", K::kPropertyGet, 0x68030000, {}, T::kBoolean},
    {33, u"AutoBracket", K::kPropertyPut, 0x68030000, {Put(T::kBoolean)}},
};

TEST(TypeLibrary, MembersMatchThePublishedTable) {
  const auto members = TypeLibrary().members;
  ASSERT_EQ(members.size(), kExpected.size());
  for (std::size_t i = 0; i < kExpected.size(); ++i) {
    const ExpectedMember& want = kExpected[i];
    const MemberInfo& got = members[i];
    SCOPED_TRACE(ToUtf8(want.name) + " (slot " + std::to_string(want.slot) + ")");
    EXPECT_EQ(got.slot, want.slot);
    EXPECT_EQ(got.name, std::u16string_view(want.name));
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.dispid, want.dispid);
    if (want.kind == K::kPropertyGet) {
      EXPECT_EQ(got.result_type, want.result);
      EXPECT_EQ(got.result_enum, std::u16string_view(want.result_enum));
    }
    ASSERT_EQ(got.params.size(), want.params.size());
    for (std::size_t p = 0; p < want.params.size(); ++p) {
      const ExpectedParam& wp = want.params[p];
      const ParamInfo& gp = got.params[p];
      SCOPED_TRACE("parameter " + std::to_string(p));
      // The value a property write takes has no name in the published table.
      if (wp.name != nullptr) EXPECT_EQ(gp.name, std::u16string_view(wp.name));
      EXPECT_FALSE(gp.name.empty());
      EXPECT_EQ(gp.type, wp.type);
      EXPECT_EQ(gp.enum_name, std::u16string_view(wp.enum_name));
      EXPECT_EQ(gp.by_ref, wp.by_ref);
      EXPECT_EQ(gp.optional, wp.optional);
      EXPECT_EQ(gp.has_default, wp.has_default);
      EXPECT_EQ(gp.default_value, wp.default_value);
      EXPECT_EQ(gp.param_array, wp.param_array);
    }
  }
}

// A read and its write share one id; every other member has an id of its own.
TEST(TypeLibrary, DispatchIdsAreSharedOnlyByAPropertyReadAndWrite) {
  for (const MemberInfo& a : TypeLibrary().members) {
    for (const MemberInfo& b : TypeLibrary().members) {
      if (&a == &b || a.dispid != b.dispid) continue;
      SCOPED_TRACE(ToUtf8(a.name) + " / " + ToUtf8(b.name));
      EXPECT_EQ(a.name, b.name);
      EXPECT_NE(a.kind, b.kind);
      EXPECT_NE(a.kind, K::kMethod);
    }
  }
}

TEST(TypeLibrary, LibraryClassAndInterface) {
  const TypeLibraryInfo& lib = TypeLibrary();
  EXPECT_EQ(lib.name, u"Orbelin");
  EXPECT_EQ(lib.major_version, 1);
  EXPECT_EQ(lib.minor_version, 1);
  EXPECT_EQ(lib.lcid, 1033u);
  EXPECT_EQ(lib.interface_name, u"_clsOrbelin");
  EXPECT_EQ(lib.class_name, u"clsOrbelin");
  EXPECT_EQ(lib.prog_id, u"Orbelin.clsOrbelin");
}

// Eight GUIDs, each in registry form without braces, all different. Their
// values are fixed for ever: a changed one breaks every registered client.
TEST(TypeLibrary, EightFixedGuids) {
  const TypeLibraryInfo& lib = TypeLibrary();
  std::vector<std::u16string_view> guids = {lib.library_guid, lib.interface_guid, lib.class_guid};
  for (const EnumInfo& e : lib.enums) guids.push_back(e.guid);
  ASSERT_EQ(guids.size(), 8u);
  std::set<std::u16string_view> distinct(guids.begin(), guids.end());
  EXPECT_EQ(distinct.size(), 8u);
  for (std::u16string_view g : guids) {
    SCOPED_TRACE(ToUtf8(g));
    ASSERT_EQ(g.size(), 36u);
    for (std::size_t i = 0; i < g.size(); ++i) {
      if (i == 8 || i == 13 || i == 18 || i == 23) {
        EXPECT_EQ(g[i], u'-');
      } else {
        EXPECT_TRUE((g[i] >= u'0' && g[i] <= u'9') || (g[i] >= u'A' && g[i] <= u'F'));
      }
    }
  }
  EXPECT_EQ(lib.class_guid, u"576910F5-1597-4598-8DCC-5B8987914E53");
  EXPECT_EQ(lib.interface_guid, u"ED65091D-16D4-4551-9184-892AA938C829");
  EXPECT_EQ(lib.library_guid, u"B8A6FA11-1DEA-4A78-B619-49165C4DA5B1");
}

TEST(TypeLibrary, EnumerationsMatchTheHeader) {
  struct Member {
    const char16_t* name;
    std::int32_t value;
  };
  struct Enum {
    const char16_t* name;
    std::vector<Member> members;
  };
  const std::vector<Enum> expected = {
      {u"JOIN_TYPE",
       {{u"INNER_JOIN", INNER_JOIN},
        {u"LEFT_JOIN", LEFT_JOIN},
        {u"RIGHT_JOIN", RIGHT_JOIN},
        {u"FULL_JOIN", FULL_JOIN}}},
      {u"CLAUSE_OPERATOR",
       {{u"CLAUSE_EQUALS", CLAUSE_EQUALS},
        {u"CLAUSE_LIKE", CLAUSE_LIKE},
        {u"CLAUSE_GREATERTHAN", CLAUSE_GREATERTHAN},
        {u"CLAUSE_LESSTHAN", CLAUSE_LESSTHAN},
        {u"CLAUSE_GREATERTHANOREQUAL", CLAUSE_GREATERTHANOREQUAL},
        {u"CLAUSE_LESSTHANOREQUAL", CLAUSE_LESSTHANOREQUAL},
        {u"CLAUSE_DOESNOTEQUAL", CLAUSE_DOESNOTEQUAL},
        {u"CLAUSE_STARTWITH", CLAUSE_STARTWITH},
        {u"CLAUSE_ENDWITH", CLAUSE_ENDWITH}}},
      {u"WHERE_CLAUSE_LOGIC", {{u"LOGIC_AND", LOGIC_AND}, {u"LOGIC_OR", LOGIC_OR}}},
      {u"STATEMENT_TYPE",
       {{u"TYPE_SELECT", TYPE_SELECT},
        {u"TYPE_INSERT", TYPE_INSERT},
        {u"TYPE_UPDATE", TYPE_UPDATE},
        {u"TYPE_DELETE", TYPE_DELETE},
        {u"TYPE_OTHER", TYPE_OTHER}}},
      {u"SQL_TYPE", {{u"SQL_TYPE_ACCESS", SQL_TYPE_ACCESS}, {u"SQL_TYPE_ANSI", SQL_TYPE_ANSI}}},
  };
  const auto enums = TypeLibrary().enums;
  ASSERT_EQ(enums.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(ToUtf8(expected[i].name));
    EXPECT_EQ(enums[i].name, std::u16string_view(expected[i].name));
    ASSERT_EQ(enums[i].members.size(), expected[i].members.size());
    for (std::size_t m = 0; m < expected[i].members.size(); ++m) {
      EXPECT_EQ(enums[i].members[m].name, std::u16string_view(expected[i].members[m].name));
      EXPECT_EQ(enums[i].members[m].value, expected[i].members[m].value);
    }
  }
}

}  // namespace
}  // namespace orbelin::automation
