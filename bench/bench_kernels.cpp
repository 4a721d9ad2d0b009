// The pixel kernels over whole frames: the blend kernels in every form against memcpy of the
// same bytes and against msimg32's AlphaBlend of the same pixels; the run kernels against
// memcpy and memset.
#include <windows.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/harness.h"
#include "core/ka_bitmap.h"
#include "core/ka_kernel_forms.h"
#include "core/ka_utils_platform.h"
#include "vcl/sysutils.h"

using namespace ka_bitmap;

namespace {

// Pixels is a size_t so byte counts such as 1920 * 1080 * 4 are worked out in that width.
struct Size {
  int w, h;
  std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
  size_t Pixels() const { return size_t(w) * h; }
};

enum class AlphaCase { Zero, Opaque, Random };

std::vector<TkaColor> Frame(const Size& size, AlphaCase alpha) {
  std::vector<TkaColor> v(size.Pixels());
  // The fixed seed makes every frame of one size and alpha case the same from call to call.
  vcl::RandSeed = 12345;
  for (auto& p : v) {
    const uint32_t rgb = uint32_t(vcl::Random(0x1000000));
    // The low 24 bits are random colour; the top byte is 0, 255 or random by case.
    const uint32_t a = alpha == AlphaCase::Zero ? 0 : alpha == AlphaCase::Opaque ? 255 : uint32_t(vcl::Random(256));
    p = (a << 24) | rgb;
  }
  return v;
}

// A 32-bit top-down DIB section in a memory DC, for msimg32's AlphaBlend.
struct DibDC {
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
  uint32_t* bits = nullptr;
  explicit DibDC(const Size& size) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size.w;
    // A negative height makes the DIB top-down, so its row 0 sits first in memory, as in the
    // vectors copied into it.
    bi.bmiHeader.biHeight = -size.h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    // A memory DC compatible with the screen, as the null argument gives.
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    old = SelectObject(dc, bmp);
  }
  ~DibDC() {
    // The old object goes back into the DC before the bitmap is deleted, since a bitmap still
    // selected into a DC is not freed.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
};

// AlphaBlend wants premultiplied sources; the cost does not depend on that.
std::vector<TkaColor> Premultiplied(std::vector<TkaColor> v) {
  for (auto& p : v) {
    const uint32_t a = p >> 24;
    // Each channel is scaled by alpha / 255: red 200 under alpha 128 becomes 200 * 128 / 255 =
    // 100.
    const uint32_t r = ((p >> 16) & 255) * a / 255, g = ((p >> 8) & 255) * a / 255, b = (p & 255) * a / 255;
    p = (a << 24) | (r << 16) | (g << 8) | b;
  }
  return v;
}

// Levels compare by their declared order, so reaching a level also counts as reaching every
// earlier one.
bool Reaches(detail::TKernelLevel Level) { return detail::ProcessorLevel() >= Level; }

constexpr detail::TKernelLevel kLevels[] = {detail::TKernelLevel::Plain, detail::TKernelLevel::Mmx,
                                            detail::TKernelLevel::Sse2, detail::TKernelLevel::Avx2,
                                            detail::TKernelLevel::Avx512};
const char* LevelTitle(detail::TKernelLevel Level) {
  constexpr const char* titles[] = {"plain", "MMX", "SSE2", "AVX2", "AVX-512"};
  // The titles follow the levels' order, which the cast to int indexes.
  return titles[static_cast<int>(Level)];
}

void BlendKernels(const Size& size) {
  const size_t bytes = size.Pixels() * 4;
  std::vector<TkaColor> copyDst(size.Pixels());
  const std::vector<TkaColor> base = Frame(size, AlphaCase::Opaque);
  // memcpy of the same byte count is the yardstick each blend row is set against.
  const bench::Stats memcpyRef = bench::Measure([&] {
    std::memcpy(copyDst.data(), base.data(), bytes);
    bench::DoNotOptimize(copyDst.data());
  });

  const struct { AlphaCase alpha; const char* name; } alphas[] = {
      {AlphaCase::Zero, "alpha 0"}, {AlphaCase::Opaque, "alpha 255"}, {AlphaCase::Random, "alpha random"}};
  // The bound form, then every form of the family's table that this processor runs.
  std::vector<std::pair<TkaAlphaBlendLine, std::string>> forms = {{LineAlphaBlendFunc, "LineAlphaBlendFunc (bound)"}};
  for (const auto& f : detail::kLineAlphaBlendForms)
    if (Reaches(f.Level)) forms.emplace_back(f.Form, std::string("line ") + LevelTitle(f.Level));

  for (const auto& alpha : alphas) {
    const std::vector<TkaColor> src = Frame(size, alpha.alpha);
    // The destination starts from the opaque base for each alpha case.
    std::vector<TkaColor> dst = base;

    // Fresh DIBs per alpha case; their destructors free them when the case ends.
    DibDC srcDC(size), dstDC(size);
    const std::vector<TkaColor> pre = Premultiplied(src);
    // AlphaBlend reads the premultiplied source; the destination DIB gets the opaque base.
    std::memcpy(srcDC.bits, pre.data(), bytes);
    std::memcpy(dstDC.bits, base.data(), bytes);
    // Source-over with constant alpha 255 and AC_SRC_ALPHA, so only the per-pixel alpha of the
    // source weights the blend.
    const BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const bench::Stats platform = bench::Measure([&] {
      ::AlphaBlend(dstDC.dc, 0, 0, size.w, size.h, srcDC.dc, 0, 0, size.w, size.h, bf);
      GdiFlush();
    });

    const std::string tag = size.Name() + " " + alpha.name;
    for (const auto& [line, name] : forms) {
      const bench::Stats s = bench::Measure([&] {
        // The cast drops const only to fit the line signature's pointer type.
        line(const_cast<PkaColor>(src.data()), dst.data(), int32_t(size.Pixels()));
        bench::DoNotOptimize(dst.data());
      });
      // Runs after each form, some of which are MMX forms, before the harness's floating-point
      // work on the result.
      ka_utils::EMMS();
      bench::Speed("blend", name + " " + tag, s, memcpyRef, "memcpy");
      bench::Speed("blend", name + " " + tag, s, platform, "AlphaBlend");
    }
    const bench::Stats pixel = bench::Measure([&] {
      // The single-pixel function in a loop, to set its per-call cost against the line forms.
      for (size_t i = 0; i < size.Pixels(); ++i) dst[i] = PixelAlphaBlendFunc(src[i], dst[i]);
      bench::DoNotOptimize(dst.data());
    });
    ka_utils::EMMS();
    bench::Speed("blend", "PixelAlphaBlendFunc loop " + tag, pixel, memcpyRef, "memcpy");
  }
}

void RunKernels(const Size& size) {
  const size_t bytes = size.Pixels() * 4;
  // Random alpha; right after this line, indexes 0, 4, 8 and so on are overwritten with
  // 0xFF7F007F.
  std::vector<TkaColor> src = Frame(size, AlphaCase::Random), dst(size.Pixels());
  // A quarter of the pixels carry the key colour.
  for (size_t i = 0; i < src.size(); i += 4) src[i] = 0xFF7F007F;
  const bench::Stats copy = bench::Measure([&] {
    std::memcpy(dst.data(), src.data(), bytes);
    bench::DoNotOptimize(dst.data());
  });
  const bench::Stats set = bench::Measure([&] {
    std::memset(dst.data(), 0x5A, bytes);
    bench::DoNotOptimize(dst.data());
  });
  const int32_t n = int32_t(size.Pixels());
  const std::string tag = " " + size.Name();
  // Each bound kernel against memcpy, and the fills against memset, over the same pixel count.
  bench::Speed("run", "MoveLongwordFunc" + tag,
               bench::Measure([&] { MoveLongwordFunc(src.data(), dst.data(), n); bench::DoNotOptimize(dst.data()); }),
               copy, "memcpy");
  bench::Speed("run", "LineTransparentFunc" + tag,
               bench::Measure([&] { LineTransparentFunc(src.data(), dst.data(), n); bench::DoNotOptimize(dst.data()); }),
               copy, "memcpy");
  bench::Speed("run", "FillLongwordFunc" + tag,
               bench::Measure([&] { FillLongwordFunc(dst.data(), n, 0x12345678); bench::DoNotOptimize(dst.data()); }),
               set, "memset");
  bench::Speed("run", "FillAlphaFunc" + tag,
               bench::Measure([&] { FillAlphaFunc(dst.data(), n, 0x80); bench::DoNotOptimize(dst.data()); }), set,
               "memset");
  bench::Speed("run", "ClearAlphaFunc" + tag,
               bench::Measure([&] { ClearAlphaFunc(src.data(), n, 0x7F007F); bench::DoNotOptimize(src.data()); }),
               set, "memset");
  // Each form of the kernels that have vector forms, against memcpy of the same bytes.
  for (const detail::TKernelLevel level : kLevels) {
    const TkaTransparentLine transparent = detail::FormAt(level, detail::kLineTransparentForms);
    const TkaFillAlpha fill_alpha = detail::FormAt(level, detail::kFillAlphaForms);
    const TkaClearAlpha clear_alpha = detail::FormAt(level, detail::kClearAlphaForms);
    // A level is skipped when this processor does not reach it or when any of the three families
    // has no form there.
    if (!Reaches(level) || !transparent || !fill_alpha || !clear_alpha) continue;
    const std::string name = std::string(" ") + LevelTitle(level) + tag;
    bench::Speed("run", "line transparent" + name,
                 bench::Measure([&] { transparent(src.data(), dst.data(), n); bench::DoNotOptimize(dst.data()); }),
                 copy, "memcpy");
    bench::Speed("run", "fill alpha" + name,
                 bench::Measure([&] { fill_alpha(dst.data(), n, 0x80); bench::DoNotOptimize(dst.data()); }), copy,
                 "memcpy");
    bench::Speed("run", "clear alpha" + name,
                 bench::Measure([&] { clear_alpha(src.data(), n, 0x7F007F); bench::DoNotOptimize(src.data()); }),
                 copy, "memcpy");
  }
}

}  // namespace

int main() {
  bench::Start();
  // Blend kernels at two sizes; run kernels only at full HD.
  for (const Size size : {Size{640, 480}, Size{1920, 1080}}) {
    BlendKernels(size);
  }
  RunKernels({1920, 1080});
  return 0;
}
