// The 32-bit bitmap: the blitters in each mode (same size, 2x enlargement, 0.5x reduction; onto a
// bitmap and onto a DC), the lookup of a bitmap by its DC with few and with many live bitmaps, and
// the cost of making a bitmap.
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "core/ka_bitmap.h"
#include "core/ka_utils_platform.h"
#include "vcl/sysutils.h"

using namespace ka_bitmap;

namespace {

constexpr int kW = 640, kH = 480;

void FillRandom(TkaBitmap& b) {
  vcl::RandSeed = 777;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      TkaColor c = (uint32_t(vcl::Random(256)) << 24) | uint32_t(vcl::Random(0x1000000));
      if (vcl::Random(4) == 0) c = 0xFF7F007F;  // key pixels for the transparent mode
      b.GetScanLine(y)[x] = c;
    }
}

enum class Mode { Opaque, Transparent, AlphaBlend };
const char* ModeName(Mode m) {
  return m == Mode::Opaque ? "opaque" : m == Mode::Transparent ? "transparent" : "alpha";
}
void SetMode(TkaBitmap& b, Mode m) {
  b.SetAlphaBlend(m == Mode::AlphaBlend);
  b.SetTransparent(m == Mode::Transparent);
}

// A screen-compatible (not DIB) target, as a window's DC would be.
struct DeviceTarget {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, kW * 2, kH * 2);
  HGDIOBJ old = SelectObject(dc, bmp);
  ~DeviceTarget() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
};

void Blitters() {
  TkaBitmap src, dst;
  src.SetSize(kW, kH);
  dst.SetSize(kW * 2, kH * 2);
  FillRandom(src);
  DeviceTarget device;
  std::vector<uint32_t> a(size_t(kW) * kH), b(a.size());
  const bench::Stats copy = bench::Measure([&] {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    bench::DoNotOptimize(b.data());
  });

  const TRect whole{0, 0, kW, kH};
  const struct { const char* name; TRect dst; } scales[] = {
      {"same size", {0, 0, kW, kH}},
      {"2x enlarge", {0, 0, kW * 2, kH * 2}},
      {"0.5x reduce", {0, 0, kW / 2, kH / 2}},
  };
  for (Mode mode : {Mode::Opaque, Mode::Transparent, Mode::AlphaBlend}) {
    SetMode(src, mode);
    for (const auto& scale : scales) {
      const std::string name = std::string(ModeName(mode)) + " " + scale.name + " 640x480";
      bench::Speed("blit", name + " onto bitmap",
                   bench::Measure([&] { src.Draw(&dst, scale.dst, whole); }), copy, "memcpy 640x480");
      bench::Speed("blit", name + " onto DC", bench::Measure([&] {
                     src.Draw(device.dc, scale.dst, whole);
                     GdiFlush();
                   }),
                   copy, "memcpy 640x480");
      ka_utils::EMMS();
    }
  }
}

// Draw onto another bitmap's DC finds that bitmap through the registry by DC.
bench::Stats DrawThroughRegistry(int liveBitmaps) {
  std::vector<std::unique_ptr<TkaBitmap>> live;
  for (int i = 0; i < liveBitmaps; ++i) {
    live.push_back(std::make_unique<TkaBitmap>());
    live.back()->SetSize(4, 4);
  }
  TkaBitmap src;
  src.SetSize(8, 8);
  // The target is the oldest bitmap: a list searched front to back would find it first, so
  // make it the newest instead, the worst place for such a search.
  TkaBitmap& target = *live.back();
  return bench::Measure([&] { src.Draw(target.DC(), 0, 0); });
}

void Registry() {
  const bench::Stats few = DrawThroughRegistry(10);
  const bench::Stats many = DrawThroughRegistry(1000);
  bench::Cost("registry", "Draw onto a bitmap's DC, 1000 live bitmaps", many, few, "10 live bitmaps");
}

void Creation() {
  std::vector<uint32_t> a(size_t(1920) * 1080), b(a.size());
  const bench::Stats copy = bench::Measure([&] {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    bench::DoNotOptimize(b.data());
  });
  for (const auto& size : {std::pair{64, 64}, std::pair{1920, 1080}}) {
    const bench::Stats s = bench::Measure([&] {
      TkaBitmap bmp;
      bmp.SetSize(size.first, size.second);
    });
    bench::Cost("create", "TkaBitmap create+SetSize+free " + std::to_string(size.first) + "x" +
                              std::to_string(size.second),
                s, copy, "memcpy 1920x1080");
  }
}

}  // namespace

int main() {
  bench::Start();
  Blitters();
  Registry();
  Creation();
  return 0;
}
