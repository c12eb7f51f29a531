// Allocator traffic between statements, and the process's page-fault count.
#include "other_work.hpp"

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace orbelin::bench {

OtherWork::~OtherWork() {
  for (void* block : live_) std::free(block);
}

std::uint32_t OtherWork::Next() noexcept {
  // A 32-bit linear congruential generator: enough to mix sizes and slots.
  random_ = random_ * 1664525u + 1013904223u;
  return random_ >> 8;
}

void OtherWork::Run() {
  for (std::size_t k = 0; k < kBlocksPerRun; ++k) {
    // Mostly small blocks, some of a few KiB, now and then one of up to
    // 64 KiB: strings, vectors and buffers of everyday code.
    const std::uint32_t r = Next();
    const std::size_t size = r % 16 != 0   ? 16 + r % 240
                             : r % 64 != 0 ? 256 + r % 8000
                                           : 8192 + r % 57344;
    void* block = std::malloc(size);
    if (block == nullptr) throw std::bad_alloc();
    std::memset(block, static_cast<int>(k), size);
    // Every other block outlives this call; the rest are freed at once.
    if (k % 2 == 0) {
      std::free(block);
      continue;
    }
    void*& slot = live_[(next_slot_ + Next()) % kLiveBlocks];
    std::free(slot);
    slot = block;
    ++next_slot_;
  }
}

std::int64_t MinorFaults() noexcept {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

}  // namespace orbelin::bench
