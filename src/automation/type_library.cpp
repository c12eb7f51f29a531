#include "automation/type_library.hpp"

namespace orbelin::automation {
namespace {

using K = MemberKind;
using T = ParamType;

constexpr ParamInfo Text(std::u16string_view name, bool optional = false) {
  return {name, T::kText, {}, false, optional};
}
constexpr ParamInfo Val(std::u16string_view name) { return {name, T::kValue, {}}; }
constexpr ParamInfo EnumRef(std::u16string_view name, std::u16string_view enum_name,
                            bool has_default, std::int32_t default_value = 0) {
  return {name, T::kEnum, enum_name, true, true, has_default, default_value};
}
constexpr ParamInfo Args() { return {u"args", T::kValue, {}, false, false, false, 0, true}; }
constexpr ParamInfo Put(T type, std::u16string_view enum_name = {}) {
  return {u"NewValue", type, enum_name};
}

constexpr ParamInfo kAddField[] = {Text(u"FieldName"), Text(u"TableName", true)};
constexpr ParamInfo kAddSimpleWhereClause[] = {
    Text(u"FieldName"), Val(u"Value"), Text(u"TableName", true),
    EnumRef(u"Op", u"CLAUSE_OPERATOR", true), EnumRef(u"Logic", u"WHERE_CLAUSE_LOGIC", true)};
constexpr ParamInfo kStatementTypePut[] = {Put(T::kEnum, u"STATEMENT_TYPE")};
constexpr ParamInfo kAddOrderClause[] = {Text(u"FieldName"),
                                         {u"OrderDesc", T::kValue, {}, true, true, true, 0},
                                         Text(u"TableName", true)};
constexpr ParamInfo kAddComplexWhereClause[] = {Text(u"Clause"),
                                                EnumRef(u"Logic", u"WHERE_CLAUSE_LOGIC", true)};
constexpr ParamInfo kAddTable[] = {Text(u"TableName")};
constexpr ParamInfo kSetupJoin[] = {Text(u"Table1"),
                                    Text(u"Field1"),
                                    Text(u"Table2"),
                                    Text(u"Field2"),
                                    EnumRef(u"Op", u"CLAUSE_OPERATOR", true),
                                    EnumRef(u"JoinType", u"JOIN_TYPE", false)};
constexpr ParamInfo kListAddFields[] = {Val(u"FieldList"), Text(u"TableName", true)};
constexpr ParamInfo kListAddValues[] = {Val(u"ValueList")};
constexpr ParamInfo kParamArray[] = {Args()};
constexpr ParamInfo kTextPut[] = {Put(T::kText)};
constexpr ParamInfo kAddValue[] = {Val(u"Value")};
constexpr ParamInfo kBooleanPut[] = {Put(T::kBoolean)};
constexpr ParamInfo kJoinTypePut[] = {Put(T::kEnum, u"JOIN_TYPE")};
constexpr ParamInfo kSQLTypePut[] = {Put(T::kEnum, u"SQL_TYPE")};

constexpr MemberInfo Method(int slot, std::u16string_view name, std::int32_t dispid,
                            std::span<const ParamInfo> params = {}) {
  return {slot, name, K::kMethod, dispid, params, T::kInt32, {}};
}
constexpr MemberInfo Get(int slot, std::u16string_view name, std::int32_t dispid, T type,
                         std::u16string_view enum_name = {}) {
  return {slot, name, K::kPropertyGet, dispid, {}, type, enum_name};
}
constexpr MemberInfo Let(int slot, std::u16string_view name, std::int32_t dispid,
                         std::span<const ParamInfo> params) {
  return {slot, name, K::kPropertyPut, dispid, params, T::kInt32, {}};
}

constexpr MemberInfo kMembers[] = {
    Method(1, u"AddField", 0x6003000A, kAddField),
    Method(2, u"AddSimpleWhereClause", 0x6003000B, kAddSimpleWhereClause),
    Method(3, u"Reset", 0x6003000C),
    Get(4, u"StatementType", 0x68030009, T::kEnum, u"STATEMENT_TYPE"),
    Let(5, u"StatementType", 0x68030009, kStatementTypePut),
    Method(6, u"AddOrderClause", 0x6003000E, kAddOrderClause),
    Get(7, u"SQL", 0x68030008, T::kText),
    Method(8, u"AddComplexWhereClause", 0x60030010, kAddComplexWhereClause),
    Method(9, u"AddTable", 0x60030011, kAddTable),
    Method(10, u"SetupJoin", 0x60030012, kSetupJoin),
    Method(11, u"ListAddFields", 0x60030014, kListAddFields),
    Method(12, u"ListAddValues", 0x60030015, kListAddValues),
    Method(13, u"AddFields", 0x60030016, kParamArray),
    Let(14, u"ComplexFromClause", 0x68030007, kTextPut),
    Get(15, u"ComplexFromClause", 0x68030007, T::kText),
    Get(16, u"TableCount", 0x68030006, T::kInt32),
    Method(17, u"AddValues", 0x60030019, kParamArray),
    Method(18, u"AddValue", 0x6003001A, kAddValue),
    Get(19, u"AutoQuote", 0x68030005, T::kBoolean),
    Let(20, u"AutoQuote", 0x68030005, kBooleanPut),
    Get(21, u"AutoLike", 0x68030004, T::kBoolean),
    Let(22, u"AutoLike", 0x68030004, kBooleanPut),
    Method(23, u"ClearFromClause", 0x6003001D),
    Method(24, u"ClearWhereClause", 0x6003001E),
    Method(25, u"ClearOrderClause", 0x6003001F),
    Method(26, u"ClearFields", 0x60030020),
    Method(27, u"ClearValues", 0x60030021),
    Get(28, u"JoinType", 0x68030002, T::kEnum, u"JOIN_TYPE"),
    Let(29, u"JoinType", 0x68030002, kJoinTypePut),
    Get(30, u"SQLType", 0x68030001, T::kEnum, u"SQL_TYPE"),
    Let(31, u"SQLType", 0x68030001, kSQLTypePut),
    Get(32, u"AutoBracket", 0x68030000, T::kBoolean),
    Let(33, u"AutoBracket", 0x68030000, kBooleanPut),
};

constexpr EnumMemberInfo kJoinType[] = {
    {u"INNER_JOIN", 1}, {u"LEFT_JOIN", 2}, {u"RIGHT_JOIN", 3}, {u"FULL_JOIN", 4}};
constexpr EnumMemberInfo kClauseOperator[] = {{u"CLAUSE_EQUALS", 0},
                                              {u"CLAUSE_LIKE", 1},
                                              {u"CLAUSE_GREATERTHAN", 2},
                                              {u"CLAUSE_LESSTHAN", 3},
                                              {u"CLAUSE_GREATERTHANOREQUAL", 4},
                                              {u"CLAUSE_LESSTHANOREQUAL", 5},
                                              {u"CLAUSE_DOESNOTEQUAL", 6},
                                              {u"CLAUSE_STARTWITH", 7},
                                              {u"CLAUSE_ENDWITH", 8}};
constexpr EnumMemberInfo kWhereClauseLogic[] = {{u"LOGIC_AND", 0}, {u"LOGIC_OR", 1}};
constexpr EnumMemberInfo kStatementType[] = {{u"TYPE_SELECT", 0},
                                             {u"TYPE_INSERT", 1},
                                             {u"TYPE_UPDATE", 2},
                                             {u"TYPE_DELETE", 3},
                                             {u"TYPE_OTHER", 4}};
constexpr EnumMemberInfo kSqlType[] = {{u"SQL_TYPE_ACCESS", 0}, {u"SQL_TYPE_ANSI", 1}};

constexpr EnumInfo kEnums[] = {
    {u"JOIN_TYPE", u"D9088FDE-87CC-4AC6-A76D-3E774FD6DCF9", kJoinType},
    {u"CLAUSE_OPERATOR", u"D7C97DCD-CD61-4325-9536-F61CA27AAABD", kClauseOperator},
    {u"WHERE_CLAUSE_LOGIC", u"30F09587-47C2-4B7A-9887-ACF63182EA55", kWhereClauseLogic},
    {u"STATEMENT_TYPE", u"079B9E2A-6498-499B-8E64-44CEB03405B6", kStatementType},
    {u"SQL_TYPE", u"A8D5E9C5-B4A7-45EF-A650-CDA48AB383C3", kSqlType},
};

constexpr TypeLibraryInfo kTypeLibrary = {
    u"Orbelin",
    1,
    1,
    1033,
    u"B8A6FA11-1DEA-4A78-B619-49165C4DA5B1",
    u"_clsOrbelin",
    u"ED65091D-16D4-4551-9184-892AA938C829",
    u"clsOrbelin",
    u"576910F5-1597-4598-8DCC-5B8987914E53",
    u"Orbelin.clsOrbelin",
    kMembers,
    kEnums,
};

}  // namespace

const TypeLibraryInfo& TypeLibrary() noexcept { return kTypeLibrary; }

}  // namespace orbelin::automation
