// The per-thread store of spare large buffers: one list per power of two of
// their size, threaded through the buffers themselves.
#include "base/spare_buffers.hpp"

#include "orbelin/spare_buffers.hpp"

#include <bit>
#include <cstdint>

namespace orbelin::internal {
namespace {

#ifndef _WIN32
// A kept buffer starts with this record.
struct Spare {
  Spare* next;
  std::size_t bytes;
};

// Lists by floor(log2(size)): a buffer in list k holds at least 2^k bytes.
constexpr std::size_t kLists = 64;

class SpareStore {
 public:
  SpareStore() noexcept = default;
  SpareStore(const SpareStore&) = delete;
  SpareStore& operator=(const SpareStore&) = delete;
  ~SpareStore();

  // The smallest buffer of at least bytes in the first list that has one, so
  // that buffers of about the same size, which the same statements ask for
  // again, go where they went before.
  void* Take(std::size_t& bytes) noexcept {
    for (std::size_t k = std::bit_width(bytes) - 1; k < kLists; ++k) {
      Spare** best = nullptr;
      for (Spare** at = &lists_[k]; *at != nullptr; at = &(*at)->next) {
        if ((*at)->bytes >= bytes && (best == nullptr || (*at)->bytes < (*best)->bytes)) best = at;
      }
      if (best != nullptr) return Unlink(best, bytes);
    }
    return nullptr;
  }

  void Keep(void* buffer, std::size_t bytes) noexcept {
    if (kept_bytes_ > limit_ || bytes > limit_ - kept_bytes_) {
      std::free(buffer);
      return;
    }
    const std::size_t k = std::bit_width(bytes) - 1;
    lists_[k] = new (buffer) Spare{lists_[k], bytes};
    kept_bytes_ += bytes;
  }

  // Frees the largest spares until what is kept fits limit.
  void ReleaseBeyond(std::size_t limit) noexcept {
    for (std::size_t k = kLists; k-- > 0 && kept_bytes_ > limit;) {
      while (lists_[k] != nullptr && kept_bytes_ > limit) {
        std::size_t bytes = 0;
        std::free(Unlink(&lists_[k], bytes));
      }
    }
  }
  void SetLimit(std::size_t bytes) noexcept {
    limit_ = bytes;
    ReleaseBeyond(bytes);
  }
  std::size_t limit() const noexcept { return limit_; }

 private:
  void* Unlink(Spare** at, std::size_t& bytes) noexcept {
    Spare* spare = *at;
    *at = spare->next;
    bytes = spare->bytes;
    kept_bytes_ -= bytes;
    return spare;
  }

  Spare* lists_[kLists] = {};
  std::size_t kept_bytes_ = 0;
  std::size_t limit_ = kMaxSpareBytes;
};

thread_local SpareStore store;
// Set once the thread's store is gone (at thread exit, before the objects of
// static storage, which may still free buffers): the buffers are freed then.
thread_local bool store_gone = false;

SpareStore::~SpareStore() {
  store_gone = true;
  for (Spare* list : lists_) {
    while (list != nullptr) {
      Spare* next = list->next;
      std::free(list);
      list = next;
    }
  }
}

#endif
}  // namespace

#ifdef _WIN32
// Windows keeps no spares: there the library is a DLL that may be unloaded
// from inside a thread's exit, where a thread-local object with a destructor
// would be destroyed twice; and the allocator there is not glibc's, whose
// trimming the store works around.
void* TakeSpareBuffer(std::size_t&) noexcept { return nullptr; }

void KeepSpareBuffer(void* buffer, std::size_t) noexcept { std::free(buffer); }

}  // namespace orbelin::internal

namespace orbelin {
void ReleaseSpareBuffers() noexcept {}
void SetSpareBufferLimit(std::size_t) noexcept {}
std::size_t SpareBufferLimit() noexcept { return 0; }
}  // namespace orbelin

namespace orbelin::internal {
#else
void* TakeSpareBuffer(std::size_t& bytes) noexcept {
  return store_gone ? nullptr : store.Take(bytes);
}

void KeepSpareBuffer(void* buffer, std::size_t bytes) noexcept {
  if (store_gone) {
    std::free(buffer);
  } else {
    store.Keep(buffer, bytes);
  }
}

}  // namespace orbelin::internal

namespace orbelin {
void ReleaseSpareBuffers() noexcept {
  if (!internal::store_gone) internal::store.ReleaseBeyond(0);
}
void SetSpareBufferLimit(std::size_t bytes) noexcept {
  if (!internal::store_gone) internal::store.SetLimit(bytes);
}
std::size_t SpareBufferLimit() noexcept {
  return internal::store_gone ? 0 : internal::store.limit();
}
}  // namespace orbelin

namespace orbelin::internal {
#endif

}  // namespace orbelin::internal
