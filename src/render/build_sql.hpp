// Statement rendering: the recorded state to one line of SQL.
#ifndef ORBELIN_RENDER_BUILD_SQL_HPP_
#define ORBELIN_RENDER_BUILD_SQL_HPP_

#include <cstddef>
#include <string>
#include <vector>

#include "render/state.hpp"

namespace orbelin::internal {

// Renders the statement the state describes. Reads the state only; throws
// Error 9, 25000 or 6 (and 13 for a stored value without text) as SQL() does.
std::u16string BuildSQL(const BuilderState& state);

// The statement with a placeholder (in the state's parameter style) wherever
// BuildSQL writes a literal that the records mark as a parameter, and the
// parameters in the order of their placeholders. A state without records
// renders as BuildSQL. Throws as BuildSQL does. placeholders, when given,
// gets where each placeholder starts in the text (for the tests).
ParameterizedStatement BuildParameterizedSQL(const BuilderState& state,
                                             std::vector<std::size_t>* placeholders = nullptr);

// BuildSQL with the text made short_by characters shorter than measured:
// for the test that a measure falling short stops the program (it never
// returns then).
std::u16string BuildSQLMeasuredShort(const BuilderState& state, std::size_t short_by);

// What the Strict setting adds to reading the statement, in this order:
//   the table: Error 9 for an INSERT, UPDATE or DELETE with no table list;
//     25000 for an INSERT whose table is blank; 25060 for a SELECT with no
//     FROM source, a blank listed table or a join with a blank table, and
//     for an UPDATE or DELETE whose table is blank;
//   25040 for an INSERT or UPDATE without values, an INSERT whose columns
//     (when it has any) differ in number from its values, an UPDATE whose
//     columns and values differ in number;
//   25050 for an UPDATE or DELETE without a condition.
// Reads the state only.
void CheckStrict(const BuilderState& state);

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_BUILD_SQL_HPP_
