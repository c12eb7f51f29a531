// WrittenText. This file is compiled as C++23 where the compiler can (see
// CMakeLists.txt), for std::basic_string::resize_and_overwrite; the string
// it returns is the same type in either mode.
#include "base/written_text.hpp"

#include <exception>

namespace orbelin::internal {

std::u16string WrittenText(std::size_t length, void* write, WriteUnits call) {
  std::u16string text;
#if defined(__cpp_lib_string_resize_and_overwrite)
  // The operation must not throw: what write throws leaves the text empty
  // and is thrown again once the string is whole.
  // The length is the one asked for, not the one the operation is handed:
  // GCC 12's library hands it the capacity when a short string grows.
  std::exception_ptr failure;
  text.resize_and_overwrite(length, [&](char16_t* first, std::size_t) noexcept {
    try {
      call(write, first);
    } catch (...) {
      failure = std::current_exception();
      return std::size_t{0};
    }
    return length;
  });
  if (failure) std::rethrow_exception(failure);
#else
  text.resize(length);
  call(write, text.data());
#endif
  return text;
}

}  // namespace orbelin::internal
