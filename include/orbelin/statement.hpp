// A statement read with bound parameters: its text with placeholders and the
// parameters in the order of their placeholders (clsOrbelinEx::Build).
// Threads: plain values; as for Value (value.hpp).
#ifndef ORBELIN_STATEMENT_HPP_
#define ORBELIN_STATEMENT_HPP_

#include <string>
#include <vector>

#include "orbelin/value.hpp"

namespace orbelin {

struct Statement {
  std::u16string text;
  std::vector<Value> parameters;
};

// The same with the text in UTF-8 (clsOrbelinEx::BuildUtf8).
struct StatementUtf8 {
  std::string text;
  std::vector<Value> parameters;
};

}  // namespace orbelin

#endif  // ORBELIN_STATEMENT_HPP_
