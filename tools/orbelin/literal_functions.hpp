// The conversion and constructor functions of call scripts (CInt, CCur,
// Array, Matrix, ...): one table of {name, arity, builder}.
#ifndef ORBELIN_TOOLS_LITERAL_FUNCTIONS_HPP_
#define ORBELIN_TOOLS_LITERAL_FUNCTIONS_HPP_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orbelin/value.hpp"

namespace orbelin::host {

// One argument of a function as written. A bare integer literal outside the
// 32-bit range is kept as its number, not as a Value: CIntPtr takes it,
// every other function refuses it as a bare literal out of range would be.
struct Operand {
  Value value;
  std::optional<std::int64_t> wide_integer;
  std::string text;  // the literal as written, for wide_integer's messages
};

// Builds the value of the function named name (any letter case) from its
// arguments. Throws SyntaxError for an unknown function, a wrong number of
// arguments, or arguments it cannot make a value of.
Value BuildFunction(std::string_view name, std::span<const Operand> args);

}  // namespace orbelin::host

#endif  // ORBELIN_TOOLS_LITERAL_FUNCTIONS_HPP_
