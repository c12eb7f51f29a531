// A vector of trivially copyable elements whose first N elements live inside
// the object, so that a short list costs no allocation.
#ifndef ORBELIN_BASE_SMALL_VECTOR_HPP_
#define ORBELIN_BASE_SMALL_VECTOR_HPP_

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/spare_buffers.hpp"

namespace orbelin::internal {

template <typename T, std::size_t N>
class SmallVector {
  static_assert(std::is_trivially_copyable_v<T> && N > 0);

 public:
  SmallVector() noexcept = default;
  SmallVector(const SmallVector& other) { append(other.data(), other.size()); }
  SmallVector& operator=(const SmallVector& other) {
    if (this != &other) {
      size_ = 0;
      append(other.data(), other.size());
    }
    return *this;
  }
  SmallVector(SmallVector&& other) noexcept { *this = std::move(other); }
  SmallVector& operator=(SmallVector&& other) noexcept {
    if (this == &other) return *this;
    Release();
    if (other.on_heap()) {
      data_ = other.data_;
      capacity_ = other.capacity_;
    } else {
      data_ = inline_;
      capacity_ = N;
      std::memcpy(inline_, other.inline_, other.size_ * sizeof(T));
    }
    size_ = other.size_;
    other.data_ = other.inline_;
    other.size_ = 0;
    other.capacity_ = N;
    return *this;
  }
  ~SmallVector() { Release(); }

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const T* data() const noexcept { return data_; }
  T* data() noexcept { return data_; }
  const T* begin() const noexcept { return data_; }
  const T* end() const noexcept { return data_ + size_; }
  const T& operator[](std::size_t i) const noexcept { return data_[i]; }
  T& operator[](std::size_t i) noexcept { return data_[i]; }
  const T& back() const noexcept { return data_[size_ - 1]; }

  void push_back(T value) {
    if (size_ == capacity_) Grow(size_ + 1);
    data_[size_++] = value;
  }
  void append(const T* values, std::size_t count) {
    if (count > capacity_ - size_) Grow(size_ + count);
    if (count != 0) std::memcpy(data_ + size_, values, count * sizeof(T));
    size_ += count;
  }
  // Lets a vector of characters stand where text is appended.
  void append(std::u16string_view text) requires std::is_same_v<T, char16_t> {
    append(text.data(), text.size());
  }
  operator std::u16string_view() const noexcept requires std::is_same_v<T, char16_t> {
    return {data_, size_};
  }
  // Room for count more elements after the last, to be written through the
  // pointer returned and then counted in with resize.
  T* reserve_back(std::size_t count) {
    if (count > capacity_ - size_) Grow(size_ + count);
    return data_ + size_;
  }
  // Counts in the elements written after reserve_back; size must not exceed
  // what it reserved.
  void resize(std::size_t size) noexcept { size_ = size; }
  // Drops the elements from position size on; size must not exceed size().
  void truncate(std::size_t size) noexcept { size_ = size; }
  void clear() noexcept { size_ = 0; }

  friend bool operator==(const SmallVector& a, const SmallVector& b) noexcept {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const SmallVector& a, const std::vector<T>& b) noexcept {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  bool on_heap() const noexcept { return data_ != inline_; }
  void Release() noexcept {
    if (on_heap()) FreeBuffer(data_, capacity_ * sizeof(T));
  }
  // At least doubles, so appending stays linear, and starts on the heap with
  // at least kFirstHeapBytes, since each step costs a call of the allocator.
  // A large buffer is taken from the thread's spares when it keeps one (see
  // spare_buffers.hpp) and is kept there when it is given up. Otherwise, the
  // elements being trivially copyable, a heap buffer grows through realloc,
  // which can extend it in place or, for a large one, move its pages without
  // copying them. Out of line: growing is rare, and the appends that call it
  // stay small enough to be inlined where they are used.
  static constexpr std::size_t kFirstHeapBytes = 256;
  [[gnu::noinline]] void Grow(std::size_t needed) {
    if (needed > std::numeric_limits<std::size_t>::max() / (2 * sizeof(T))) {
      throw std::bad_alloc();
    }
    std::size_t bytes = std::max({needed, 2 * capacity_, kFirstHeapBytes / sizeof(T)}) * sizeof(T);
    void* data = bytes >= kSpareBufferBytes ? TakeSpareBuffer(bytes) : nullptr;
    if (data != nullptr) {
      std::memcpy(data, data_, size_ * sizeof(T));
      Release();
    } else {
      data = on_heap() ? std::realloc(data_, bytes) : std::malloc(bytes);
      if (data == nullptr) throw std::bad_alloc();
      if (!on_heap()) std::memcpy(data, inline_, size_ * sizeof(T));
    }
    data_ = static_cast<T*>(data);
    capacity_ = bytes / sizeof(T);
  }

  T* data_ = inline_;
  std::size_t size_ = 0;
  std::size_t capacity_ = N;
  T inline_[N];
};

}  // namespace orbelin::internal

#endif  // ORBELIN_BASE_SMALL_VECTOR_HPP_
