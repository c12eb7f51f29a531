// Which Values the builder accepts, and how a list argument is walked.
// Internal: used by the input operations and reached by the unit tests.
#ifndef ORBELIN_BUILDER_VALUE_CHECKS_HPP_
#define ORBELIN_BUILDER_VALUE_CHECKS_HPP_

#include <array>
#include <cstdint>

#include "orbelin/error.hpp"
#include "orbelin/value.hpp"
#include "orbelin/value_view.hpp"

namespace orbelin::internal {

// The kinds the checks refuse, in the order they are compared. IsValidValue
// compares a whole Value with all five; the item check skips the object
// reference and compares each of the other four also offset by kVariant.
inline constexpr std::array<ValueKind, 5> RejectedKinds = {kObject, kErrorCode, kDataObject,
                                                           kRecord, kArray};

// The offset the item check adds to each refused kind. It is there for the
// array of Values (kArray + kVariant, 8204), the one array an item may not
// be; applied to every entry it also refuses kErrorCode + kVariant, which is
// 22, kIntPtr: so a machine-size integer passes alone but is refused as an
// item of a list, as clients have always seen it. The other two sums (25 and
// 48) name no kind.
inline constexpr std::int32_t kItemKindOffset = kVariant;

// The two shapes in which a list of Values arrives.
enum class ListShape {
  kNotAList,    // anything else, a null object reference or another object included
  kArray,       // any kind carrying the array flag
  kCollection,  // an object reference to a Collection
};
ListShape ShapeOf(const Value& v) noexcept;

// The upper bound of the first dimension. Throws Error 9 for an array that
// was never sized.
std::int32_t ArrayUpperBound(const ArrayData& a);

// True when the element at position can be read with a single position: a
// one-dimensional array whose bounds hold position.
bool ArrayHasElement(const ArrayData& a, std::int64_t position) noexcept;

// The element at position. Throws Error 9 when ArrayHasElement is false.
const Value& ArrayElement(const ArrayData& a, std::int64_t position);

// Calls visit(item) for each item of a list, first to last, until visit
// returns false. A collection gives its items in the order they were added.
// An array is read from position 0 when that position exists and from 1
// otherwise, up to the upper bound of its first dimension:
//   bounds 0..2 and 1..3   walked whole
//   bounds -2..2           walked from 0: positions -2 and -1 are never seen
//   bounds 3..5            Error 9 on reading position 1
// Also throws Error 9 for an unsized array and, once it reads an element, for
// an array of more than one dimension. v must be a list (ShapeOf).
template <typename Visit>
void WalkList(const Value& v, Visit&& visit) {
  const Value& list = v.deref();
  if (list.is_array()) {
    const ArrayData& a = list.array();
    const std::int64_t upper = ArrayUpperBound(a);
    // Probing position 0 decides the start and is never reported: an array
    // based at 1 simply starts there.
    const std::int64_t start = ArrayHasElement(a, 0) ? 0 : 1;
    for (std::int64_t p = start; p <= upper; ++p) {
      if (!visit(ArrayElement(a, p))) return;
    }
  } else if (const Collection* c = list.collection()) {
    for (const Value& item : *c) {
      if (!visit(item)) return;
    }
  }
}

// False for empty, null and a Value whose text form is "". Throws as TextForm
// does for a Value without a text form (Error 13 for an array).
bool HasText(const Value& v);

// Whether a Value may be recorded. A scalar passes unless it is an error code
// (an omitted argument), a data object or a record. An object passes only as a
// collection. A collection or array passes when each of its items passes the
// item check (an empty list passes):
//   IsValidValue(Value::NewCollection({1, u"a"}))            true
//   IsValidValue(Value::NewCollection({1, Value::Missing()})) false
// Throws what WalkList throws; raises nothing of its own.
bool IsValidValue(const Value& v);

// A value argument arrives as a Value or as a ValueView; the members that
// record one are written once over both, through these. A Value is read
// exactly as before views existed, and a view of a text never reaches
// ValueOf, which only the kinds other than text call for.
// The scalar kinds IsValidValue accepts: all below 32 but an object
// reference and the refused ones. Most arguments are one of them, judged
// without a call.
inline constexpr std::uint32_t kAcceptedScalarKinds = [] {
  std::uint32_t kinds = ~(1u << kObject);
  for (const ValueKind rejected : RejectedKinds) {
    if (rejected < 32) kinds &= ~(1u << rejected);
  }
  return kinds;
}();
inline bool IsValidArgument(const Value& v) {
  const auto kind = static_cast<std::uint32_t>(v.kind());
  return (kind < 32 && (kAcceptedScalarKinds >> kind & 1u) != 0) || IsValidValue(v);
}
inline bool IsValidArgument(const ValueView& v) {
  return v.value() == nullptr || IsValidArgument(*v.value());
}
inline const Value& ValueOf(const Value& v) noexcept { return v.deref(); }
inline const Value& ValueOf(const ValueView& v) noexcept { return v.value()->deref(); }
// The Value an argument stands for, to be kept: a Value as it is, a view's
// text as a text of its own.
inline const Value& OwnValue(const Value& v) noexcept { return v; }
inline Value OwnValue(const ValueView& v) { return v.ToValue(); }

// The kinds whose text is their integer() in decimal.
constexpr bool IsIntegerKind(ValueKind kind) noexcept {
  return kind == kInt16 || kind == kInt32 || kind == kByte || kind == kIntPtr;
}
// The argument with any reference looked through (a view looks through
// references as it is read).
inline const Value& LookedThrough(const Value& v) noexcept { return v.deref(); }
inline const ValueView& LookedThrough(const ValueView& v) noexcept { return v; }

// The check of one item of a list that IsValidValue examines as one Value:
// refuses error codes, data objects, records, machine-size integers and
// arrays of Values, and lets objects of any sort through. Items are judged
// by their kind alone, never walked.
bool IsValidItem(const Value& item) noexcept;

}  // namespace orbelin::internal

#endif  // ORBELIN_BUILDER_VALUE_CHECKS_HPP_
