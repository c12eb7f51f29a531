// The five enumerations of the builder's interface. They are plain 32-bit
// numbers: every property and parameter typed by them accepts any 32-bit value,
// and each operation says what it does with numbers outside the list.
#ifndef ORBELIN_ENUMS_HPP_
#define ORBELIN_ENUMS_HPP_

#include <cstdint>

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

}  // namespace orbelin

#endif  // ORBELIN_ENUMS_HPP_
