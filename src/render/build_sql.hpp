// Statement rendering: the recorded state to one line of SQL.
#ifndef ORBELIN_RENDER_BUILD_SQL_HPP_
#define ORBELIN_RENDER_BUILD_SQL_HPP_

#include <string>

#include "render/state.hpp"

namespace orbelin::internal {

// Renders the statement the state describes. Reads the state only; throws
// Error 9, 25000 or 6 (and 13 for a stored value without text) as SQL() does.
std::u16string BuildSQL(const BuilderState& state);

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_BUILD_SQL_HPP_
