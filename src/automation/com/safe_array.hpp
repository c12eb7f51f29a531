// Walking a SAFEARRAY: a lock held for a scope and the step from one index to
// the next in row-major order.
#ifndef ORBELIN_AUTOMATION_COM_SAFE_ARRAY_HPP_
#define ORBELIN_AUTOMATION_COM_SAFE_ARRAY_HPP_

#include <windows.h>

#include <oleauto.h>

#include <vector>

#include "orbelin/error.hpp"
#include "orbelin/value.hpp"

namespace orbelin::com {

// Holds a SAFEARRAY's lock; Error 13 when the array cannot be locked.
class ArrayLock {
 public:
  explicit ArrayLock(SAFEARRAY* array) : array_(array) {
    if (FAILED(SafeArrayLock(array_))) throw Error::FromNumber(kErrTypeMismatch);
  }
  ~ArrayLock() { SafeArrayUnlock(array_); }
  ArrayLock(const ArrayLock&) = delete;
  ArrayLock& operator=(const ArrayLock&) = delete;

 private:
  SAFEARRAY* array_;
};

// Steps idx to the next position in row-major order (the last dimension
// fastest); false after the last one.
inline bool NextIndex(std::vector<LONG>& idx, const std::vector<ArrayBound>& bounds) {
  for (std::size_t k = idx.size(); k-- > 0;) {
    if (idx[k] < bounds[k].upper) {
      ++idx[k];
      return true;
    }
    idx[k] = bounds[k].lower;
  }
  return false;
}

}  // namespace orbelin::com

#endif  // ORBELIN_AUTOMATION_COM_SAFE_ARRAY_HPP_
