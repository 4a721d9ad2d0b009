// References every other figure leans on: memcpy and memset of a full-HD 32-bit frame, and
// msimg32's AlphaBlend of the same pixels.
#include <cstring>
#include <vector>

#include "bench/harness.h"

int main() {
  const size_t pixels = 1920 * 1080;
  std::vector<uint32_t> a(pixels, 0x80402010u), b(pixels);
  const bench::Stats copy = bench::Measure([&] {
    std::memcpy(b.data(), a.data(), pixels * 4);
    bench::DoNotOptimize(b.data());
  });
  const bench::Stats fill = bench::Measure([&] {
    std::memset(b.data(), 0x5A, pixels * 4);
    bench::DoNotOptimize(b.data());
  });
  bench::Speed("reference", "memset 1920x1080x4", fill, copy, "memcpy");
  return 0;
}
