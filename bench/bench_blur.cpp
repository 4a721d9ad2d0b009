// The stack blur: throughput against memcpy of the same frame, how its cost grows with the radius
// (it should not), and what one thread does alone (Blur shares large images among threads).
#include <cstring>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "core/ka_bitmap.h"
#include "core/ka_kernel_forms.h"
#include "vcl/sysutils.h"

using namespace ka_bitmap;

int main() {
  bench::Start();
  for (const auto& size : {std::pair{800, 600}, std::pair{1920, 1080}}) {
    const std::string tag = std::to_string(size.first) + "x" + std::to_string(size.second);
    TkaBitmap bmp;
    bmp.SetSize(size.first, size.second);
    vcl::RandSeed = 99;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) bmp.GetScanLine(y)[x] = uint32_t(vcl::Random(0x7FFFFFFF)) * 2u;

    std::vector<uint32_t> a(size_t(size.first) * size.second), b(a.size());
    const bench::Stats copy = bench::Measure([&] {
      std::memcpy(b.data(), a.data(), a.size() * 4);
      bench::DoNotOptimize(b.data());
    });
    bench::Stats radius2;
    for (int radius : {1, 2, 5, 10, 50}) {
      const bench::Stats s = bench::Measure([&] { Blur(&bmp, radius); }, 5);
      if (radius == 2) radius2 = s;
      bench::Speed("blur", "Blur radius " + std::to_string(radius) + " " + tag, s, copy, "memcpy");
      if (radius == 50) bench::Cost("blur", "Blur radius 50 " + tag, s, radius2, "radius 2");
    }
    const auto lanes = detail::LaneBlurFunc;
    if (lanes != nullptr) {
      const bench::Stats alone =
          bench::Measure([&] { lanes(bmp.Bits(), bmp.Bits(), bmp.Width(), bmp.Height(), 50, detail::LaneBlurScale(50), 1); }, 5);
      bench::Speed("blur", "Blur radius 50 " + tag + ", one thread", alone, copy, "memcpy");
    }
  }
  return 0;
}
