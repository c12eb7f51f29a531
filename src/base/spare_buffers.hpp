// Large buffers kept for reuse: when a list gives back a buffer of
// kSpareBufferBytes or more, the thread keeps it (up to kMaxSpareBytes in
// all) for the next list that grows that large, instead of handing it back
// to the allocator.
//
// A program that makes one large statement after another with a new builder
// each time would otherwise free a few megabytes at the end of each statement
// all at once, and glibc's allocator returns memory freed like that to the
// system (its trim threshold is twice its largest mmap'ed block, which the
// statement text alone reaches), so every statement would fault its pages in
// anew. Kept buffers stay resident and are written again without a fault.
// Windows builds keep none (see spare_buffers.cpp).
#ifndef ORBELIN_BASE_SPARE_BUFFERS_HPP_
#define ORBELIN_BASE_SPARE_BUFFERS_HPP_

#include <cstddef>
#include <cstdlib>
#include <new>

namespace orbelin::internal {

// Buffers smaller than this go straight back to the allocator: a list holds
// at most one of them per buffer, and they are reused as the allocator likes.
inline constexpr std::size_t kSpareBufferBytes = std::size_t{32} << 10;
// What one thread keeps at most by default (SetSpareBufferLimit changes
// it); a buffer that does not fit is freed.
inline constexpr std::size_t kMaxSpareBytes = std::size_t{16} << 20;

// A kept buffer of at least bytes, with bytes set to its size, or nullptr
// (bytes unchanged) when the thread keeps none that large.
void* TakeSpareBuffer(std::size_t& bytes) noexcept;

// Keeps a buffer of bytes (its size, at least kSpareBufferBytes) from
// std::malloc or std::realloc, or frees it.
void KeepSpareBuffer(void* buffer, std::size_t bytes) noexcept;

// Frees a buffer of bytes from std::malloc or std::realloc, keeping it when
// it is large.
inline void FreeBuffer(void* buffer, std::size_t bytes) noexcept {
  if (bytes < kSpareBufferBytes) {
    std::free(buffer);
  } else {
    KeepSpareBuffer(buffer, bytes);
  }
}

// An allocator for the standard containers whose large buffers are kept as
// spares.
template <typename T>
struct SpareAllocator {
  using value_type = T;
  SpareAllocator() noexcept = default;
  template <typename U>
  SpareAllocator(const SpareAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    std::size_t bytes = n * sizeof(T);
    void* p = bytes >= kSpareBufferBytes ? TakeSpareBuffer(bytes) : nullptr;
    if (p == nullptr) p = std::malloc(bytes == 0 ? 1 : bytes);
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  // A kept buffer may be larger than n elements; it is kept as n, which
  // wastes its rest but never promises more than it holds.
  void deallocate(T* p, std::size_t n) noexcept { FreeBuffer(p, n * sizeof(T)); }

  friend bool operator==(const SpareAllocator&, const SpareAllocator&) noexcept { return true; }
};

}  // namespace orbelin::internal

#endif  // ORBELIN_BASE_SPARE_BUFFERS_HPP_
