// The type library OrbelinEx 1.1 as data: the enumerations ENGINE_TYPE and
// PARAMETER_STYLE, the dual interface _clsOrbelinEx derived from _clsOrbelin
// of Orbelin 1.1 (its 33 members keep their slots and ids; only the new ones
// are listed here) and the class clsOrbelinEx. Numbers come from
// orbelin/enums.hpp. The GUIDs and dispatch ids are fixed for ever; never
// change one. 1.1 added PARAMETER_NATIVE; a client built against 1.0 loads
// 1.1, which holds everything 1.0 had with the same numbers.
//
// The new members are properties with ids 0x6804nnnn: the next interface
// level after _clsOrbelin's 0x6003nnnn and 0x6803nnnn, so they collide with
// none of its ids.
// Threads: constant tables, shared freely.
#ifndef ORBELIN_INTERNAL_ORBELIN_EX_LIBRARY_HPP_
#define ORBELIN_INTERNAL_ORBELIN_EX_LIBRARY_HPP_

#include "orbelin/enums.hpp"
#include "orbelin/internal/orbelin_library.hpp"
#include "orbelin/internal/type_library.hpp"

namespace orbelin::automation {
namespace orbelin_ex_library {

using namespace rows;

inline constexpr EnumMemberInfo kEngineType[] = {
    {u"ENGINE_GENERIC", ENGINE_GENERIC, u"Any database: the dialect of SQLType decides"},
    {u"ENGINE_ACCESS_DAO", ENGINE_ACCESS_DAO,
     u"Microsoft Access through DAO or its own interface (* ? # wildcards)"},
    {u"ENGINE_ACCESS_ADO", ENGINE_ACCESS_ADO,
     u"Microsoft Access through ADO, OLE DB or ODBC (% _ wildcards)"},
    {u"ENGINE_SQLSERVER", ENGINE_SQLSERVER, u"Microsoft SQL Server"},
    {u"ENGINE_POSTGRESQL", ENGINE_POSTGRESQL, u"PostgreSQL"},
    {u"ENGINE_MYSQL", ENGINE_MYSQL, u"MySQL and MariaDB"},
    {u"ENGINE_SQLITE", ENGINE_SQLITE, u"SQLite"},
};
inline constexpr EnumMemberInfo kParameterStyle[] = {
    {u"PARAMETER_QUESTION", PARAMETER_QUESTION, u"Each placeholder is ?"},
    {u"PARAMETER_NUMBERED", PARAMETER_NUMBERED, u"Placeholders $1, $2, ..."},
    {u"PARAMETER_NAMED", PARAMETER_NAMED, u"Placeholders @p1, @p2, ..."},
    {u"PARAMETER_NATIVE", PARAMETER_NATIVE,
     u"The engine's own placeholders: $1 PostgreSQL, @p1 SQL Server, ? the others"},
};

inline constexpr EnumInfo kEnums[] = {
    {u"ENGINE_TYPE", u"BF1294AE-2A0B-4119-ADB6-BC42E089768F", u"Database a statement is for",
     kEngineType},
    {u"PARAMETER_STYLE", u"F4394970-1AA5-40ED-88BA-FE2ADE27EE4F",
     u"Placeholders of ParameterizedSQL", kParameterStyle},
};

inline constexpr const EnumInfo* kEngineEnum = FindEnum(kEnums, u"ENGINE_TYPE");
inline constexpr const EnumInfo* kParameterStyleEnum = FindEnum(kEnums, u"PARAMETER_STYLE");

inline constexpr ParamInfo kEnginePut[] = {Put(T::kEnum, kEngineEnum)};
inline constexpr ParamInfo kBooleanPut[] = {Put(T::kBoolean)};
inline constexpr ParamInfo kParameterStylePut[] = {Put(T::kEnum, kParameterStyleEnum)};

inline constexpr const char16_t* kStrictHelp =
    u"Refuse a statement that does more than asked (errors 25040-25060) and a condition "
    u"that matches every row or cannot run (25090 no value, 25100 pattern of wildcards only, "
    u"25110 blank condition, 25120 number outside its enumeration, 25140 column written as SQL)";

// Slots continue after _clsOrbelin's 33.
inline constexpr MemberInfo kMembers[] = {
    Get(34, u"Engine", 0x68040000, u"Database the text is for", T::kEnum, kEngineEnum),
    Let(35, u"Engine", 0x68040000, u"Database the text is for", kEnginePut),
    Get(36, u"EscapeWildcards", 0x68040001, u"Pattern values match their characters literally",
        T::kBoolean),
    Let(37, u"EscapeWildcards", 0x68040001, u"Pattern values match their characters literally",
        kBooleanPut),
    Get(38, u"NullComparisons", 0x68040002, u"A null or empty value compares with IS NULL",
        T::kBoolean),
    Let(39, u"NullComparisons", 0x68040002, u"A null or empty value compares with IS NULL",
        kBooleanPut),
    Get(40, u"ParameterStyle", 0x68040003, u"Placeholders of ParameterizedSQL", T::kEnum,
        kParameterStyleEnum),
    Let(41, u"ParameterStyle", 0x68040003, u"Placeholders of ParameterizedSQL", kParameterStylePut),
    Get(42, u"ParameterizedSQL", 0x68040004,
        u"Renders the statement with placeholders for its values", T::kText),
    Get(43, u"Parameters", 0x68040005,
        u"Values of the placeholders of ParameterizedSQL, as an array", T::kValue),
    Get(44, u"TableNames", 0x68040006, u"Distinct tables of the FROM source, as an array",
        T::kValue),
    Get(45, u"Strict", 0x68040007, kStrictHelp, T::kBoolean),
    Let(46, u"Strict", 0x68040007, kStrictHelp, kBooleanPut),
};

}  // namespace orbelin_ex_library

inline constexpr InterfaceInfo kClsOrbelinExInterface = {
    u"_clsOrbelinEx", u"62E9303B-C9D5-40C0-B268-5FE47F54B063",
    u"Builds the text of one SQL statement, with bound parameters and engine settings",
    &kClsOrbelinInterface, orbelin_ex_library::kMembers};

inline constexpr const InterfaceInfo* kOrbelinExInterfaces[] = {&kClsOrbelinExInterface};

inline constexpr ClassInfo kOrbelinExClasses[] = {
    {u"clsOrbelinEx", u"100305E5-0075-4122-AE6B-A5B03D600C63",
     u"SQL statement builder with bound parameters", u"OrbelinEx.clsOrbelinEx",
     &kClsOrbelinExInterface},
};

inline constexpr const TypeLibraryInfo* kOrbelinExImports[] = {&kOrbelinLibrary};

inline constexpr TypeLibraryInfo kOrbelinExLibrary = {
    u"OrbelinEx",
    1,
    1,
    1033,
    u"C23C0585-0FEA-48C0-9921-360614215173",
    u"Orbelin SQL statement builder with bound parameters",
    kOrbelinExImports,
    orbelin_ex_library::kEnums,
    kOrbelinExInterfaces,
    kOrbelinExClasses,
};

// The class clsOrbelinEx of the library.
inline constexpr const ClassInfo& kClsOrbelinExClass = kOrbelinExClasses[0];

}  // namespace orbelin::automation

#endif  // ORBELIN_INTERNAL_ORBELIN_EX_LIBRARY_HPP_
