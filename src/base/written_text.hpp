// Texts whose length is known before they are written: the statement, which
// is measured in one pass and written in a second.
#ifndef ORBELIN_BASE_WRITTEN_TEXT_HPP_
#define ORBELIN_BASE_WRITTEN_TEXT_HPP_

#include <cstddef>
#include <string>
#include <type_traits>

namespace orbelin::internal {

// A text of length units, all written by write(first), which is handed the
// text's first unit and must write exactly length units. The text is not
// filled before write runs where the standard library lets a string be
// written in place (resize_and_overwrite), so that a long statement is
// written once rather than twice. What write throws is passed on, the text
// dropped; std::bad_alloc is thrown before write runs.
template <typename Write>
std::u16string WrittenText(std::size_t length, Write&& write);

// The same with write reached through a pointer, for WrittenText to call.
using WriteUnits = void (*)(void* write, char16_t* first);
std::u16string WrittenText(std::size_t length, void* write, WriteUnits call);

template <typename Write>
std::u16string WrittenText(std::size_t length, Write&& write) {
  return WrittenText(length, &write, [](void* w, char16_t* first) {
    (*static_cast<std::remove_reference_t<Write>*>(w))(first);
  });
}

// A text of at most capacity units, written by write(first), which gives
// how many it wrote (at most capacity); for a text whose length is only
// bounded before it is written.
using WriteSomeUnits = std::size_t (*)(void* write, char16_t* first);
std::u16string WrittenTextUpTo(std::size_t capacity, void* write, WriteSomeUnits call);
template <typename Write>
std::u16string WrittenTextUpTo(std::size_t capacity, Write&& write) {
  return WrittenTextUpTo(capacity, &write, [](void* w, char16_t* first) {
    return (*static_cast<std::remove_reference_t<Write>*>(w))(first);
  });
}

// WrittenText for bytes.
using WriteBytes = void (*)(void* write, char* first);
std::string WrittenBytes(std::size_t length, void* write, WriteBytes call);
template <typename Write>
std::string WrittenBytes(std::size_t length, Write&& write) {
  return WrittenBytes(length, &write, [](void* w, char* first) {
    (*static_cast<std::remove_reference_t<Write>*>(w))(first);
  });
}

}  // namespace orbelin::internal

#endif  // ORBELIN_BASE_WRITTEN_TEXT_HPP_
