// The conditions Strict refuses when they are recorded: those that would
// match every row or could not run. Internal: called by AddSimpleWhereClause
// and AddComplexWhereClause before they record anything.
#ifndef ORBELIN_BUILDER_STRICT_CONDITIONS_HPP_
#define ORBELIN_BUILDER_STRICT_CONDITIONS_HPP_

#include <cstdint>
#include <string_view>

#include "orbelin/value.hpp"
#include "render/state.hpp"

namespace orbelin::internal {

// A simple condition, judged in this order:
//   25120 an op or logic that is no member of its enumeration;
//   25090 an empty value (NullComparisons off; with it the value is asked
//         for with IS NULL);
//   25100 a STARTWITH, ENDWITH or LIKE on a text whose pattern has no
//         literal character: empty, or nothing but the wildcards of the
//         engine (% and _, or * and ? for Access through DAO and the
//         generic Access dialect) once EscapeWildcards has escaped its own.
// Does nothing unless s.strict.
// The value is given by its kind and, for a text, the text.
void CheckStrictCondition(const BuilderState& s, ValueKind kind, std::u16string_view text,
                          std::int32_t op, std::int32_t logic);

// The column of a simple condition, after CheckStrictCondition: 25140 when
// it (or its table) would be written as SQL rather than as a name
// (IsWrittenName), so that "1=1) OR (id" cannot make the condition match
// every row; what writing the column throws (25070, 6) as recording it
// would. Does nothing unless s.strict.
void CheckStrictColumn(const BuilderState& s, std::u16string_view field, std::u16string_view table);

// A written condition: 25120 for a logic that is no member, 25110 for a
// clause that is empty or only blanks. Does nothing unless s.strict.
void CheckStrictClause(const BuilderState& s, std::u16string_view clause, std::int32_t logic);

}  // namespace orbelin::internal

#endif  // ORBELIN_BUILDER_STRICT_CONDITIONS_HPP_
