// Small helpers shared by the unit tests.
#ifndef ORBELIN_TESTS_TEST_UTIL_HPP_
#define ORBELIN_TESTS_TEST_UTIL_HPP_

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "orbelin/error.hpp"
#include "orbelin/text.hpp"

namespace orbelin::testing {

// Shows a text between markers so stray blanks are visible in a failure.
inline std::string Show(std::u16string_view text) { return "-->|" + ToUtf8(text) + "|<--"; }

// The number of the orbelin::Error that f throws, or 0 when it throws none.
inline std::int32_t ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number();
  }
  return 0;
}

}  // namespace orbelin::testing

#endif  // ORBELIN_TESTS_TEST_UTIL_HPP_
