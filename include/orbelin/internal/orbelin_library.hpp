// The type library Orbelin 1.1 as data: the five enumerations, the dual
// interface _clsOrbelin with its 33 members and the class clsOrbelin. The one
// source of what automation clients see: late-bound dispatch, the class
// factory, the host, the Windows server and its IDL all read it. Numbers and
// defaults come from orbelin/enums.hpp. The GUIDs and dispatch ids are fixed
// for ever; never change one.
// Threads: constant tables, shared freely.
#ifndef ORBELIN_INTERNAL_ORBELIN_LIBRARY_HPP_
#define ORBELIN_INTERNAL_ORBELIN_LIBRARY_HPP_

#include "orbelin/enums.hpp"
#include "orbelin/internal/type_library.hpp"

namespace orbelin::automation {
namespace orbelin_library {

using namespace rows;

inline constexpr EnumMemberInfo kJoinType[] = {
    {u"INNER_JOIN", INNER_JOIN, u"Rows with a match in both tables"},
    {u"LEFT_JOIN", LEFT_JOIN, u"Every row of the first table"},
    {u"RIGHT_JOIN", RIGHT_JOIN, u"Every row of the second table"},
    {u"FULL_JOIN", FULL_JOIN, u"Every row of both tables (ANSI dialect)"},
};
inline constexpr EnumMemberInfo kClauseOperator[] = {
    {u"CLAUSE_EQUALS", CLAUSE_EQUALS, u"Equal to (=)"},
    {u"CLAUSE_LIKE", CLAUSE_LIKE, u"Contains the text (LIKE with wildcards on both sides)"},
    {u"CLAUSE_GREATERTHAN", CLAUSE_GREATERTHAN, u"Greater than (>)"},
    {u"CLAUSE_LESSTHAN", CLAUSE_LESSTHAN, u"Less than (<)"},
    {u"CLAUSE_GREATERTHANOREQUAL", CLAUSE_GREATERTHANOREQUAL, u"Greater than or equal to (>=)"},
    {u"CLAUSE_LESSTHANOREQUAL", CLAUSE_LESSTHANOREQUAL, u"Less than or equal to (<=)"},
    {u"CLAUSE_DOESNOTEQUAL", CLAUSE_DOESNOTEQUAL, u"Not equal to (<>)"},
    {u"CLAUSE_STARTWITH", CLAUSE_STARTWITH, u"Starts with the text (LIKE)"},
    {u"CLAUSE_ENDWITH", CLAUSE_ENDWITH, u"Ends with the text (LIKE)"},
};
inline constexpr EnumMemberInfo kWhereClauseLogic[] = {
    {u"LOGIC_AND", LOGIC_AND, u"Joined to the conditions before it by AND"},
    {u"LOGIC_OR", LOGIC_OR, u"Joined to the conditions before it by OR"},
};
inline constexpr EnumMemberInfo kStatementType[] = {
    {u"TYPE_SELECT", TYPE_SELECT, u"SELECT statement"},
    {u"TYPE_INSERT", TYPE_INSERT, u"INSERT INTO statement"},
    {u"TYPE_UPDATE", TYPE_UPDATE, u"UPDATE statement"},
    {u"TYPE_DELETE", TYPE_DELETE, u"DELETE FROM statement"},
    {u"TYPE_OTHER", TYPE_OTHER, u"Not a statement the builder renders (stored as SELECT)"},
};
inline constexpr EnumMemberInfo kSqlType[] = {
    {u"SQL_TYPE_ACCESS", SQL_TYPE_ACCESS, u"Microsoft Access dialect"},
    {u"SQL_TYPE_ANSI", SQL_TYPE_ANSI, u"ANSI dialect"},
};

inline constexpr EnumInfo kEnums[] = {
    {u"JOIN_TYPE", u"D9088FDE-87CC-4AC6-A76D-3E774FD6DCF9", u"Kind of join of SetupJoin",
     kJoinType},
    {u"CLAUSE_OPERATOR", u"D7C97DCD-CD61-4325-9536-F61CA27AAABD",
     u"Comparison of a simple condition or a join", kClauseOperator},
    {u"WHERE_CLAUSE_LOGIC", u"30F09587-47C2-4B7A-9887-ACF63182EA55",
     u"How a condition joins the conditions before it", kWhereClauseLogic},
    {u"STATEMENT_TYPE", u"079B9E2A-6498-499B-8E64-44CEB03405B6", u"Kind of statement rendered",
     kStatementType},
    {u"SQL_TYPE", u"A8D5E9C5-B4A7-45EF-A650-CDA48AB383C3", u"SQL dialect of the statement",
     kSqlType},
};

inline constexpr const EnumInfo* kJoinTypeEnum = FindEnum(kEnums, u"JOIN_TYPE");
inline constexpr const EnumInfo* kOperatorEnum = FindEnum(kEnums, u"CLAUSE_OPERATOR");
inline constexpr const EnumInfo* kLogicEnum = FindEnum(kEnums, u"WHERE_CLAUSE_LOGIC");
inline constexpr const EnumInfo* kStatementEnum = FindEnum(kEnums, u"STATEMENT_TYPE");
inline constexpr const EnumInfo* kSqlTypeEnum = FindEnum(kEnums, u"SQL_TYPE");

inline constexpr ParamInfo kAddField[] = {Text(u"FieldName"), Text(u"TableName", true)};
inline constexpr ParamInfo kAddSimpleWhereClause[] = {
    Text(u"FieldName"), Val(u"Value"), Text(u"TableName", true),
    EnumRef(u"Op", kOperatorEnum, true, kDefaultOp),
    EnumRef(u"Logic", kLogicEnum, true, kDefaultLogic)};
inline constexpr ParamInfo kStatementTypePut[] = {Put(T::kEnum, kStatementEnum)};
inline constexpr ParamInfo kAddOrderClause[] = {
    Text(u"FieldName"), BooleanValueRef(u"OrderDesc", kDefaultOrderDesc), Text(u"TableName", true)};
inline constexpr ParamInfo kAddComplexWhereClause[] = {
    Text(u"Clause"), EnumRef(u"Logic", kLogicEnum, true, kDefaultLogic)};
inline constexpr ParamInfo kAddTable[] = {Text(u"TableName")};
inline constexpr ParamInfo kSetupJoin[] = {
    Text(u"Table1"),
    Text(u"Field1"),
    Text(u"Table2"),
    Text(u"Field2"),
    EnumRef(u"Op", kOperatorEnum, true, kDefaultOp),
    EnumRef(u"JoinType", kJoinTypeEnum, false, kOmittedJoinType)};
inline constexpr ParamInfo kListAddFields[] = {Val(u"FieldList"), Text(u"TableName", true)};
inline constexpr ParamInfo kListAddValues[] = {Val(u"ValueList")};
inline constexpr ParamInfo kParamArray[] = {Args()};
inline constexpr ParamInfo kTextPut[] = {Put(T::kText)};
inline constexpr ParamInfo kAddValue[] = {Val(u"Value")};
inline constexpr ParamInfo kBooleanPut[] = {Put(T::kBoolean)};
inline constexpr ParamInfo kJoinTypePut[] = {Put(T::kEnum, kJoinTypeEnum)};
inline constexpr ParamInfo kSqlTypePut[] = {Put(T::kEnum, kSqlTypeEnum)};

inline constexpr MemberInfo kMembers[] = {
    Method(1, u"AddField", 0x6003000A, u"Adds a column, optionally prefixed by its table",
           kAddField),
    Method(2, u"AddSimpleWhereClause", 0x6003000B,
           u"Adds a condition built from a column, an operator and a value", kAddSimpleWhereClause),
    Method(3, u"Reset", 0x6003000C, u"Empties every list and the FROM source; keeps the settings"),
    Get(4, u"StatementType", 0x68030009, u"Kind of statement rendered", T::kEnum, kStatementEnum),
    Let(5, u"StatementType", 0x68030009, u"Kind of statement rendered", kStatementTypePut),
    Method(6, u"AddOrderClause", 0x6003000E, u"Adds a sort column, ascending or descending",
           kAddOrderClause),
    Get(7, u"SQL", 0x68030008, u"Renders the statement", T::kText),
    Method(8, u"AddComplexWhereClause", 0x60030010, u"Adds a condition written in full",
           kAddComplexWhereClause),
    Method(9, u"AddTable", 0x60030011, u"Adds a table to the FROM list", kAddTable),
    Method(10, u"SetupJoin", 0x60030012, u"Sets up a join of two tables on one pair of columns",
           kSetupJoin),
    Method(11, u"ListAddFields", 0x60030014,
           u"Adds each element of an array or collection as a column", kListAddFields),
    Method(12, u"ListAddValues", 0x60030015,
           u"Adds each element of an array or collection as a value", kListAddValues),
    Method(13, u"AddFields", 0x60030016, u"Adds each argument as a column", kParamArray),
    Let(14, u"ComplexFromClause", 0x68030007, u"FROM clause written as text", kTextPut),
    Get(15, u"ComplexFromClause", 0x68030007, u"FROM clause written as text", T::kText),
    Get(16, u"TableCount", 0x68030006, u"Number of distinct tables of the FROM source", T::kInt32),
    Method(17, u"AddValues", 0x60030019, u"Adds each argument as a value", kParamArray),
    Method(18, u"AddValue", 0x6003001A, u"Adds one value", kAddValue),
    Get(19, u"AutoQuote", 0x68030005, u"Quote text values", T::kBoolean),
    Let(20, u"AutoQuote", 0x68030005, u"Quote text values", kBooleanPut),
    Get(21, u"AutoLike", 0x68030004, u"Add wildcards to pattern conditions", T::kBoolean),
    Let(22, u"AutoLike", 0x68030004, u"Add wildcards to pattern conditions", kBooleanPut),
    Method(23, u"ClearFromClause", 0x6003001D, u"Clears the tables, the join and the FROM clause"),
    Method(24, u"ClearWhereClause", 0x6003001E, u"Clears the conditions"),
    Method(25, u"ClearOrderClause", 0x6003001F, u"Clears the sort columns"),
    Method(26, u"ClearFields", 0x60030020, u"Clears the columns"),
    Method(27, u"ClearValues", 0x60030021, u"Clears the values"),
    Get(28, u"JoinType", 0x68030002, u"Kind of join", T::kEnum, kJoinTypeEnum),
    Let(29, u"JoinType", 0x68030002, u"Kind of join", kJoinTypePut),
    Get(30, u"SQLType", 0x68030001, u"SQL dialect of the statement", T::kEnum, kSqlTypeEnum),
    Let(31, u"SQLType", 0x68030001, u"SQL dialect of the statement", kSqlTypePut),
    Get(32, u"AutoBracket", 0x68030000, u"Bracket names holding blanks", T::kBoolean),
    Let(33, u"AutoBracket", 0x68030000, u"Bracket names holding blanks", kBooleanPut),
};

}  // namespace orbelin_library

inline constexpr InterfaceInfo kClsOrbelinInterface = {
    u"_clsOrbelin", u"ED65091D-16D4-4551-9184-892AA938C829",
    u"Builds the text of one SQL statement", nullptr, orbelin_library::kMembers};

inline constexpr const InterfaceInfo* kOrbelinInterfaces[] = {&kClsOrbelinInterface};

inline constexpr ClassInfo kOrbelinClasses[] = {
    {u"clsOrbelin", u"576910F5-1597-4598-8DCC-5B8987914E53", u"SQL statement builder",
     u"Orbelin.clsOrbelin", &kClsOrbelinInterface},
};

inline constexpr TypeLibraryInfo kOrbelinLibrary = {
    u"Orbelin",
    1,
    1,
    1033,
    u"B8A6FA11-1DEA-4A78-B619-49165C4DA5B1",
    u"Orbelin SQL statement builder",
    {},
    orbelin_library::kEnums,
    kOrbelinInterfaces,
    kOrbelinClasses,
};

// The class clsOrbelin of the library.
inline constexpr const ClassInfo& kClsOrbelinClass = kOrbelinClasses[0];

// The component's first type library (kept for its callers).
constexpr const TypeLibraryInfo& TypeLibrary() noexcept { return kOrbelinLibrary; }

}  // namespace orbelin::automation

#endif  // ORBELIN_INTERNAL_ORBELIN_LIBRARY_HPP_
