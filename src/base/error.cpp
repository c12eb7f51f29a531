// Error: its what() text and the standard descriptions of its numbers.
#include "orbelin/error.hpp"

#include "orbelin/text.hpp"

namespace orbelin {

Error::Error(std::int32_t number, std::u16string description)
    : number_(number),
      description_(std::move(description)),
      what_("Error " + std::to_string(number) + ": " + ToUtf8(description_)) {}

Error Error::FromNumber(std::int32_t number) { return Error(number, StandardDescription(number)); }

const char16_t* StandardDescription(std::int32_t number) noexcept {
  switch (number) {
    case kErrOverflow:
      return u"Overflow";
    case kErrOutOfMemory:
      return u"Out of memory";
    case kErrSubscriptOutOfRange:
      return u"Subscript out of range";
    case kErrTypeMismatch:
      return u"Type mismatch";
    case kErrOutOfStackSpace:
      return u"Out of stack space";
    case kErrInvalidUseOfNull:
      return u"Invalid use of Null";
    case kErrNotSupported:
      return u"Object doesn't support this property or method";
    case kErrWrongArguments:
      return u"Wrong number of arguments or invalid property assignment";
    case kErrUnsupportedType:
      return u"Variable uses an Automation type not supported";
    case kErrTableNameNotSet:
      return u"Table Name property must be set";
    case kErrListRequired:
      return u"Invalid argument; array or collection required.";
    case kErrInvalidArgumentType:
      return u"Invalid argument type";
    case kErrInvalidListElement:
      return u"At least one element in the argument list is invalid";
    case kErrValuesDoNotMatchColumns:
      return u"Values do not match the columns";
    case kErrNoCondition:
      return u"UPDATE or DELETE without a condition";
    case kErrNoTable:
      return u"Statement has no table";
    case kErrNameNotWritable:
      return u"Name cannot be written for this engine";
    case kErrValueNotWritable:
      return u"Value cannot be written for this engine";
    case kErrConditionWithoutValue:
      return u"Condition has no value";
    case kErrPatternMatchesAll:
      return u"Pattern matches every value";
    case kErrBlankCondition:
      return u"Condition is blank";
    case kErrNotEnumerationMember:
      return u"Number is not a member of its enumeration";
    case kErrEngineFixedByRecordedParts:
      return u"Engine cannot change once the statement has parts";
    case kErrColumnNotAName:
      return u"Column is not a name";
    default:
      return u"";
  }
}

}  // namespace orbelin
