// The arguments of one IDispatch::Invoke call as the late-bound layer takes
// them, and the write-back of by-reference arguments the call changed.
#ifndef ORBELIN_AUTOMATION_COM_CALL_ARGUMENTS_HPP_
#define ORBELIN_AUTOMATION_COM_CALL_ARGUMENTS_HPP_

#include <windows.h>

#include <oaidl.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "orbelin/value.hpp"

namespace orbelin::com {

// The arguments of one IDispatch::Invoke call, in natural order (first
// parameter first). A by-reference argument becomes a Value::Ref to a copy of
// the caller's variable; WriteBack stores the copies a call changed into the
// caller's variables.
class CallArguments {
 public:
  // Checks the shape of params against a member with parameter_count
  // parameters, then converts: positional arguments first, then the named ones
  // at the positions their ids give (gaps are Value::Missing());
  // DISPID_PROPERTYPUT goes last. A named id that is negative, not below
  // parameter_count, given twice or naming a position already filled
  // positionally gives DISP_E_PARAMNOTFOUND through status(); more named
  // arguments than arguments DISP_E_BADPARAMCOUNT. Nothing is converted or
  // sized before those checks pass. Throws Error for an argument that has no
  // Value (13 for a by-reference chain that loops).
  CallArguments(const DISPPARAMS& params, std::size_t parameter_count);

  HRESULT status() const noexcept { return status_; }
  // With DISP_E_PARAMNOTFOUND: the index in rgvarg of the named argument at
  // fault.
  std::optional<UINT> bad_argument() const noexcept { return bad_argument_; }
  std::span<Value> values() noexcept { return values_; }
  void WriteBack();

 private:
  HRESULT Check(const DISPPARAMS& params, std::size_t parameter_count) noexcept;
  Value Argument(VARIANT& v);

  struct Target {
    VARIANT* variant;  // the caller's innermost variant or typed reference
    Value* current;    // the copy the call sees
    Value original;
  };

  HRESULT status_ = S_OK;
  std::optional<UINT> bad_argument_;
  std::deque<Value> copies_;  // stable addresses for the references
  std::vector<Target> targets_;
  std::vector<Value> values_;
};

}  // namespace orbelin::com

#endif  // ORBELIN_AUTOMATION_COM_CALL_ARGUMENTS_HPP_
