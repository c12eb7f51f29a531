// What the rest of a program does between two statements, as far as the
// allocator sees it, and the page-fault count the statements are judged by.
#ifndef ORBELIN_BENCH_OTHER_WORK_HPP_
#define ORBELIN_BENCH_OTHER_WORK_HPP_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbelin::bench {

// Allocates, writes and frees blocks of assorted sizes (a few bytes to 64
// KiB, in a fixed pseudo-random order) and keeps some of them alive until a
// later call, so that each statement finds the heap as other code left it
// rather than as the previous statement did. Deterministic from one process
// to the next.
class OtherWork {
 public:
  OtherWork() = default;
  OtherWork(const OtherWork&) = delete;
  OtherWork& operator=(const OtherWork&) = delete;
  ~OtherWork();

  void Run();

 private:
  std::uint32_t Next() noexcept;

  static constexpr std::size_t kLiveBlocks = 256;
  static constexpr std::size_t kBlocksPerRun = 64;
  std::vector<void*> live_ = std::vector<void*>(kLiveBlocks, nullptr);
  std::size_t next_slot_ = 0;
  std::uint32_t random_ = 12345;
};

// The minor page faults of the process so far (getrusage).
std::int64_t MinorFaults() noexcept;

}  // namespace orbelin::bench

#endif  // ORBELIN_BENCH_OTHER_WORK_HPP_
