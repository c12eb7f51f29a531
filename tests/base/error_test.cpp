// Error: its what() text and the standard description of every number the
// component raises.
#include "orbelin/error.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orbelin {
namespace {

TEST(Error, WhatGivesNumberAndDescription) {
  EXPECT_STREQ(Error::FromNumber(kErrTypeMismatch).what(), "Error 13: Type mismatch");
  EXPECT_STREQ(Error(25020, u"Invalid argument type").what(), "Error 25020: Invalid argument type");
  EXPECT_STREQ(Error(-5, u"Größe").what(),
               "Error -5: Gr\xC3\xB6\xC3\x9F"
               "e");
  const Error e = Error::FromNumber(kErrInvalidUseOfNull);
  EXPECT_EQ(e.number(), 94);
  EXPECT_EQ(e.description(), u"Invalid use of Null");
}

TEST(Error, EveryNumberHasItsDescription) {
  struct Case {
    std::int32_t number;
    const char16_t* description;
  } const cases[] = {
      {kErrOverflow, u"Overflow"},
      {kErrOutOfMemory, u"Out of memory"},
      {kErrSubscriptOutOfRange, u"Subscript out of range"},
      {kErrTypeMismatch, u"Type mismatch"},
      {kErrOutOfStackSpace, u"Out of stack space"},
      {kErrInvalidUseOfNull, u"Invalid use of Null"},
      {kErrNotSupported, u"Object doesn't support this property or method"},
      {kErrWrongArguments, u"Wrong number of arguments or invalid property assignment"},
      {kErrUnsupportedType, u"Variable uses an Automation type not supported"},
      {kErrTableNameNotSet, u"Table Name property must be set"},
      {kErrListRequired, u"Invalid argument; array or collection required."},
      {kErrInvalidArgumentType, u"Invalid argument type"},
      {kErrInvalidListElement, u"At least one element in the argument list is invalid"},
      {kErrConditionWithoutValue, u"Condition has no value"},
      {kErrPatternMatchesAll, u"Pattern matches every value"},
      {kErrBlankCondition, u"Condition is blank"},
      {kErrNotEnumerationMember, u"Number is not a member of its enumeration"},
      {kErrEngineFixedByRecordedParts, u"Engine cannot change once the statement has parts"},
      {kErrColumnNotAName, u"Column is not a name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(std::u16string(StandardDescription(c.number)), c.description);
  }
  EXPECT_EQ(std::u16string(StandardDescription(5)), u"");
  EXPECT_EQ(kErrUnsupportedType, 458);
}

}  // namespace
}  // namespace orbelin
