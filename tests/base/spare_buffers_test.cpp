// Spare buffers: a large buffer given up by one list is what the next list
// that grows as large gets, the best fit first, within the thread's bound.
// Each case runs on a thread of its own, which starts with no spares and
// frees what it keeps when it ends (the sanitizer run sees any leak).
#include "base/spare_buffers.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "base/small_vector.hpp"
#include "orbelin/spare_buffers.hpp"

namespace orbelin::internal {
namespace {

template <typename Case>
void OnThreadOfItsOwn(Case c) {
  std::thread(c).join();
}

void* Buffer(std::size_t bytes) {
  void* p = std::malloc(bytes);
  if (p == nullptr) std::abort();
  return p;
}

TEST(SpareBuffers, TheBestFitOfTheKeptBuffersIsTaken) {
  OnThreadOfItsOwn([] {
    constexpr std::size_t k = kSpareBufferBytes;
    std::size_t bytes = k;
    EXPECT_EQ(TakeSpareBuffer(bytes), nullptr) << "a new thread keeps nothing";
    EXPECT_EQ(bytes, k);

    void* small = Buffer(k);
    void* odd = Buffer(k * 3 / 2);  // shares small's power of two
    void* large = Buffer(k * 4);
    KeepSpareBuffer(large, k * 4);
    KeepSpareBuffer(odd, k * 3 / 2);
    KeepSpareBuffer(small, k);
    FreeBuffer(Buffer(k - 1), k - 1);  // too small to keep

    struct Take {
      std::size_t asked;
      void* expected;
      std::size_t size;
    } const takes[] = {
        {k + 1, odd, k * 3 / 2},  // the smaller buffer of the list cannot hold it
        {k * 2, large, k * 4},    // only a larger list can
        {k / 2, small, k},        // below the kept sizes: the smallest
        {k, nullptr, k},          // all taken
    };
    for (const Take& t : takes) {
      SCOPED_TRACE(t.asked);
      bytes = t.asked;
      void* got = TakeSpareBuffer(bytes);
      EXPECT_EQ(got, t.expected);
      EXPECT_EQ(bytes, t.size);
      std::free(got);
    }
  });
}

TEST(SpareBuffers, KeepsNoMoreThanTheBound) {
  OnThreadOfItsOwn([] {
    constexpr std::size_t size = kMaxSpareBytes / 4;
    for (int n = 0; n < 5; ++n) KeepSpareBuffer(Buffer(size), size);
    KeepSpareBuffer(Buffer(kMaxSpareBytes + 1), kMaxSpareBytes + 1);
    int kept = 0;
    for (std::size_t bytes = size; void* p = TakeSpareBuffer(bytes); bytes = size) {
      ++kept;
      std::free(p);
    }
    EXPECT_EQ(kept, 4);
  });
}

// How many buffers of size the thread keeps, taken and freed.
int TakeAll(std::size_t size) {
  int kept = 0;
  for (std::size_t bytes = size; void* p = TakeSpareBuffer(bytes); bytes = size) {
    ++kept;
    std::free(p);
  }
  return kept;
}

// The knobs act on the calling thread's spares only: a release empties
// them, a lower limit releases what is beyond it at once, and 0 keeps none.
TEST(SpareBuffers, ReleaseAndLimitActOnTheCallingThread) {
  OnThreadOfItsOwn([] {
    constexpr std::size_t size = kSpareBufferBytes;
    EXPECT_EQ(SpareBufferLimit(), kMaxSpareBytes);
    for (int n = 0; n < 3; ++n) KeepSpareBuffer(Buffer(size), size);
    OnThreadOfItsOwn([] { ReleaseSpareBuffers(); });  // another thread's spares
    EXPECT_EQ(TakeAll(size), 3);
    for (int n = 0; n < 3; ++n) KeepSpareBuffer(Buffer(size), size);
    ReleaseSpareBuffers();
    EXPECT_EQ(TakeAll(size), 0);

    for (int n = 0; n < 3; ++n) KeepSpareBuffer(Buffer(size), size);
    SetSpareBufferLimit(2 * size);
    EXPECT_EQ(SpareBufferLimit(), 2 * size);
    KeepSpareBuffer(Buffer(size), size);  // beyond the limit: freed
    EXPECT_EQ(TakeAll(size), 2);

    SetSpareBufferLimit(0);
    KeepSpareBuffer(Buffer(size), size);
    EXPECT_EQ(TakeAll(size), 0);
    SetSpareBufferLimit(kMaxSpareBytes);
    KeepSpareBuffer(Buffer(size), size);
    EXPECT_EQ(TakeAll(size), 1);
  });
  // Another thread's limit is its own.
  OnThreadOfItsOwn([] { EXPECT_EQ(SpareBufferLimit(), kMaxSpareBytes); });
}

TEST(SpareBuffers, AListGrowsIntoTheBufferAnEarlierListGaveUp) {
  OnThreadOfItsOwn([] {
    using Chars = SmallVector<char16_t, 8>;
    const std::size_t count = kSpareBufferBytes;  // two bytes each
    const char16_t* first_buffer;
    {
      Chars first;
      for (std::size_t i = 0; i < count; ++i) first.push_back(u'a');
      first_buffer = first.data();
    }
    Chars second;
    for (std::size_t i = 0; i < count; ++i) second.push_back(static_cast<char16_t>(i));
    EXPECT_EQ(second.data(), first_buffer);
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(second[i], static_cast<char16_t>(i));

    std::vector<int, SpareAllocator<int>> numbers(kSpareBufferBytes);
    const int* numbers_buffer = numbers.data();
    numbers = {};
    numbers.shrink_to_fit();
    std::vector<int, SpareAllocator<int>> again(kSpareBufferBytes / sizeof(int));
    EXPECT_EQ(again.data(), numbers_buffer);
  });
}

}  // namespace
}  // namespace orbelin::internal
