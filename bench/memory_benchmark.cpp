// Memory of the table list: records 32,000 distinct tables of 20 characters
// and reports, per table and beyond the 40 bytes of its 16-bit text, the
// growth of peak resident memory and of the peak of what the allocator has
// handed out (sampled after every table).
//
// Prints one line of JSON:
//   {"tables": 32000, "text_bytes": 40, "rss_bytes_per_table": ..., "heap_bytes_per_table": ...}
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "orbelin/builder.hpp"

namespace {

// A field of /proc/self/status in bytes, or 0.
std::size_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field + ":")) return std::stoull(line.substr(field.size() + 1)) * 1024;
  }
  return 0;
}

// What the allocator has handed out and not had back, chunk overheads
// included, however it was asked for (operator new, malloc or realloc).
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace

int main() {
  constexpr std::size_t kTables = 32000;
  constexpr std::size_t kLength = 20;
  // Names made in place, so that only the builder's memory grows: tAbLe_ and a
  // 14-digit number.
  char16_t name[kLength];
  const char16_t prefix[] = u"tAbLe_";

  orbelin::clsOrbelin b;
  // Start the peak from here: 5 resets the high-water mark to the current size.
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const std::size_t rss_before = StatusBytes("VmRSS");
  const std::size_t heap_before = HeapInUse();
  std::size_t heap_peak = heap_before;

  for (std::size_t i = 0; i < kTables; ++i) {
    std::size_t k = 0;
    for (; prefix[k] != 0; ++k) name[k] = prefix[k];
    std::size_t n = i;
    for (std::size_t d = kLength; d > k; --d, n /= 10)
      name[d - 1] = static_cast<char16_t>(u'0' + n % 10);
    b.AddTable(std::u16string_view(name, kLength));
    heap_peak = std::max(heap_peak, HeapInUse());
  }
  const std::size_t rss_peak = StatusBytes("VmHWM");
  if (b.TableCount() != static_cast<std::int32_t>(kTables)) {
    std::fprintf(stderr, "expected %zu tables, got %d\n", kTables, b.TableCount());
    return 1;
  }

  const double text = kLength * sizeof(char16_t);
  const double rss = static_cast<double>(rss_peak - rss_before) / kTables - text;
  const double heap = static_cast<double>(heap_peak - heap_before) / kTables - text;
  std::printf(
      "{\"tables\": %zu, \"text_bytes\": %.0f, \"rss_bytes_per_table\": %.1f, "
      "\"heap_bytes_per_table\": %.1f}\n",
      kTables, text, rss, heap);
  return 0;
}
