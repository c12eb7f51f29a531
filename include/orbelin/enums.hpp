// The five enumerations of the builder's interface, and the defaults of its
// optional parameters. Each enumeration has a 32-bit underlying type, so any
// 32-bit number reaches a parameter or property typed by it through a cast
// (static_cast<JOIN_TYPE>(7)), and each operation says what it does with
// numbers outside the list. The numbers and defaults are stated here once:
// the member table, the late-bound dispatch, the C++ default arguments and
// the Windows server's early-bound methods all read them from this file.
// Threads: constants only; nothing here is shared state.
#ifndef ORBELIN_ENUMS_HPP_
#define ORBELIN_ENUMS_HPP_

#include <cstdint>
#include <string_view>

namespace orbelin {

enum JOIN_TYPE : std::int32_t {
  INNER_JOIN = 1,
  LEFT_JOIN = 2,
  RIGHT_JOIN = 3,
  FULL_JOIN = 4,
};

enum CLAUSE_OPERATOR : std::int32_t {
  CLAUSE_EQUALS = 0,
  CLAUSE_LIKE = 1,
  CLAUSE_GREATERTHAN = 2,
  CLAUSE_LESSTHAN = 3,
  CLAUSE_GREATERTHANOREQUAL = 4,
  CLAUSE_LESSTHANOREQUAL = 5,
  CLAUSE_DOESNOTEQUAL = 6,
  CLAUSE_STARTWITH = 7,
  CLAUSE_ENDWITH = 8,
};

enum WHERE_CLAUSE_LOGIC : std::int32_t {
  LOGIC_AND = 0,
  LOGIC_OR = 1,
};

enum STATEMENT_TYPE : std::int32_t {
  TYPE_SELECT = 0,
  TYPE_INSERT = 1,
  TYPE_UPDATE = 2,
  TYPE_DELETE = 3,
  TYPE_OTHER = 4,
};

enum SQL_TYPE : std::int32_t {
  SQL_TYPE_ACCESS = 0,
  SQL_TYPE_ANSI = 1,
};

// ---- Defaults of the optional parameters --------------------------------------

// Op of AddSimpleWhereClause and SetupJoin.
inline constexpr CLAUSE_OPERATOR kDefaultOp = CLAUSE_EQUALS;
// Logic of AddSimpleWhereClause and AddComplexWhereClause.
inline constexpr WHERE_CLAUSE_LOGIC kDefaultLogic = LOGIC_AND;
// OrderDesc of AddOrderClause.
inline constexpr bool kDefaultOrderDesc = false;
// JoinType of SetupJoin has no stated default: an omitted one arrives as 0,
// which is no join type, so the current one is kept.
inline constexpr JOIN_TYPE kOmittedJoinType = static_cast<JOIN_TYPE>(0);
// The optional texts (TableName, ...) have no stated default either: an
// omitted one arrives as empty text.
inline constexpr std::u16string_view kOmittedText{};

// The database a clsOrbelinEx statement is for (its Engine setting).
enum ENGINE_TYPE : std::int32_t {
  ENGINE_GENERIC = 0,     // what SQLType says
  ENGINE_ACCESS_DAO = 1,  // Access through DAO or its own interface: * ? # wildcards
  ENGINE_ACCESS_ADO = 2,  // Access through ADO, OLE DB or ODBC: % _ wildcards
  ENGINE_SQLSERVER = 3,
  ENGINE_POSTGRESQL = 4,
  ENGINE_MYSQL = 5,  // MySQL and MariaDB
  ENGINE_SQLITE = 6,
};

// The placeholders of clsOrbelinEx's ParameterizedSQL.
enum PARAMETER_STYLE : std::int32_t {
  PARAMETER_QUESTION = 0,  // ?
  PARAMETER_NUMBERED = 1,  // $1, $2, ...
  PARAMETER_NAMED = 2,     // @p1, @p2, ...
  PARAMETER_NATIVE = 3,    // the engine's own: $1 PostgreSQL, @p1 SQL Server, ? the others
};

}  // namespace orbelin

#endif  // ORBELIN_ENUMS_HPP_
