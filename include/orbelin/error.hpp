// The one exception type of the component, and every error number it raises.
// Threads: an Error is a value; distinct threads may hold and copy their
// own freely, and one may be read by several threads at once.
#ifndef ORBELIN_ERROR_HPP_
#define ORBELIN_ERROR_HPP_

#include <cstdint>
#include <exception>
#include <string>

#include "orbelin/export.hpp"

namespace orbelin {

// Error numbers the component raises. The 250xx numbers are its own; the small
// ones are the platform's run-time errors, which keep their standard numbers.
inline constexpr std::int32_t kErrOverflow = 6;             // "Overflow"
inline constexpr std::int32_t kErrOutOfMemory = 7;          // "Out of memory"
inline constexpr std::int32_t kErrSubscriptOutOfRange = 9;  // "Subscript out of range"
inline constexpr std::int32_t kErrTypeMismatch = 13;        // "Type mismatch"
// A Value nested deeper than kMaxValueNesting (value.hpp).
inline constexpr std::int32_t kErrOutOfStackSpace = 28;   // "Out of stack space"
inline constexpr std::int32_t kErrInvalidUseOfNull = 94;  // "Invalid use of Null"
inline constexpr std::int32_t kErrNotSupported = 438;     // unknown member (dispatch)
inline constexpr std::int32_t kErrWrongArguments = 450;   // argument count (dispatch)
// A variant type that automation does not define (the Windows server only).
inline constexpr std::int32_t kErrUnsupportedType = 458;
inline constexpr std::int32_t kErrTableNameNotSet = 25000;  // "Table Name property must be set"
inline constexpr std::int32_t kErrListRequired =
    25010;  // "Invalid argument; array or collection required."
inline constexpr std::int32_t kErrInvalidArgumentType = 25020;  // "Invalid argument type"
inline constexpr std::int32_t kErrInvalidListElement =
    25030;  // "At least one element in the argument list is invalid"
inline constexpr std::int32_t kErrValuesDoNotMatchColumns =
    25040;                                              // "Values do not match the columns"
inline constexpr std::int32_t kErrNoCondition = 25050;  // "UPDATE or DELETE without a condition"
inline constexpr std::int32_t kErrNoTable = 25060;      // "Statement has no table"
inline constexpr std::int32_t kErrNameNotWritable =
    25070;  // "Name cannot be written for this engine"
inline constexpr std::int32_t kErrValueNotWritable =
    25080;  // "Value cannot be written for this engine"
// clsOrbelinEx with Strict: conditions that would match every row or not run.
inline constexpr std::int32_t kErrConditionWithoutValue = 25090;  // "Condition has no value"
inline constexpr std::int32_t kErrPatternMatchesAll = 25100;      // "Pattern matches every value"
inline constexpr std::int32_t kErrBlankCondition = 25110;         // "Condition is blank"
inline constexpr std::int32_t kErrNotEnumerationMember =
    25120;  // "Number is not a member of its enumeration"
inline constexpr std::int32_t kErrColumnNotAName = 25140;  // "Column is not a name"
// clsOrbelinEx: Engine (or SQLType, which sets it back to generic) changed
// once parts of the statement are recorded in the forms of the engine before.
inline constexpr std::int32_t kErrEngineFixedByRecordedParts =
    25130;  // "Engine cannot change once the statement has parts"

// A failed operation throws Error with a number and a description. what()
// gives both as UTF-8, as the host prints them: "Error 13: Type mismatch".
class ORBELIN_EXPORT Error : public std::exception {
 public:
  Error(std::int32_t number, std::u16string description);

  // An error of one of the numbers above with its standard description.
  static Error FromNumber(std::int32_t number);

  std::int32_t number() const noexcept { return number_; }
  const std::u16string& description() const noexcept { return description_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::int32_t number_;
  std::u16string description_;
  std::string what_;
};

// The standard description of an error number above ("" for any other).
ORBELIN_EXPORT const char16_t* StandardDescription(std::int32_t number) noexcept;

}  // namespace orbelin

#endif  // ORBELIN_ERROR_HPP_
