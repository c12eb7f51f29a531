// Which Values the builder accepts (IsValidValue and the item check) and the
// array reads of the list walk.
#include "builder/value_checks.hpp"

namespace orbelin::internal {

ListShape ShapeOf(const Value& v) noexcept {
  const Value& d = v.deref();
  if (d.kind() == kObject) return d.collection() ? ListShape::kCollection : ListShape::kNotAList;
  return d.is_array() ? ListShape::kArray : ListShape::kNotAList;
}

std::int32_t ArrayUpperBound(const ArrayData& a) {
  if (a.bounds.empty()) throw Error::FromNumber(kErrSubscriptOutOfRange);
  return a.bounds.front().upper;
}

bool ArrayHasElement(const ArrayData& a, std::int64_t position) noexcept {
  // A single position addresses only a one-dimensional array.
  return a.bounds.size() == 1 && position >= a.bounds.front().lower &&
         position <= a.bounds.front().upper;
}

const Value& ArrayElement(const ArrayData& a, std::int64_t position) {
  if (!ArrayHasElement(a, position)) throw Error::FromNumber(kErrSubscriptOutOfRange);
  return a.elements[static_cast<std::size_t>(position - a.bounds.front().lower)];
}

bool HasText(const Value& v) {
  const Value& d = v.deref();
  switch (d.kind()) {
    case kEmpty:
    case kNull:
      return false;
    case kText:
      return !d.text().empty();
    default:
      return !TextForm(d).empty();
  }
}

bool IsValidItem(const Value& item) noexcept {
  const std::int32_t kind = item.kind();
  // Entry 0 (the object reference) takes no part: an object inside a list
  // passes whatever it is.
  for (std::size_t i = 1; i < RejectedKinds.size(); ++i) {
    const std::int32_t rejected = RejectedKinds[i];
    if (kind == rejected || kind == rejected + kItemKindOffset) return false;
  }
  return true;
}

bool IsValidValue(const Value& v) {
  const Value& d = v.deref();
  const std::int32_t kind = d.kind();
  if (kind == kObject && !d.collection()) return false;  // the null reference included
  if (kind == kObject || d.is_array()) {
    bool valid = true;
    WalkList(d, [&valid](const Value& item) {
      valid = IsValidItem(item);
      return valid;
    });
    return valid;
  }
  for (const ValueKind rejected : RejectedKinds) {
    if (kind == rejected) return false;
  }
  return true;
}

}  // namespace orbelin::internal
