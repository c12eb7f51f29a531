// WrittenText. This file is compiled as C++23 where the compiler can (see
// CMakeLists.txt), for std::basic_string::resize_and_overwrite; the string
// it returns is the same type in either mode.
#include "base/written_text.hpp"

#include <exception>
#include <string>

namespace orbelin::internal {

namespace {

// A string of at most capacity units written in place by write(first),
// which gives how many it wrote.
template <typename Char, typename Write>
std::basic_string<Char> Written(std::size_t capacity, Write&& write) {
  std::basic_string<Char> text;
#if defined(__cpp_lib_string_resize_and_overwrite)
  // The operation must not throw: what write throws leaves the text empty
  // and is thrown again once the string is whole.
  // The capacity is the one asked for, not the one the operation is handed:
  // GCC 12's library hands it the string's capacity when a short string grows.
  std::exception_ptr failure;
  text.resize_and_overwrite(capacity, [&](Char* first, std::size_t) noexcept {
    try {
      return write(first);
    } catch (...) {
      failure = std::current_exception();
      return std::size_t{0};
    }
  });
  if (failure) std::rethrow_exception(failure);
#else
  text.resize(capacity);
  text.resize(write(text.data()));
#endif
  return text;
}

}  // namespace

std::u16string WrittenText(std::size_t length, void* write, WriteUnits call) {
  return Written<char16_t>(length, [&](char16_t* first) {
    call(write, first);
    return length;
  });
}

std::u16string WrittenTextUpTo(std::size_t capacity, void* write, WriteSomeUnits call) {
  std::u16string text =
      Written<char16_t>(capacity, [&](char16_t* first) { return call(write, first); });
  // A text much shorter than its bound does not keep the room it left.
  if (text.size() < capacity / 2) text.shrink_to_fit();
  return text;
}

std::string WrittenBytes(std::size_t length, void* write, WriteBytes call) {
  return Written<char>(length, [&](char* first) {
    call(write, first);
    return length;
  });
}

}  // namespace orbelin::internal
