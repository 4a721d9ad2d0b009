// The glow routines and PNG drawing as the controls use them on every paint, each as a fraction
// of the engine's 20 ms tick (a 200 x 30 glowing caption should take under a tenth) and against
// plain text drawing or enabled drawing measured in the same run.
#include <windows.h>

#include <cmath>
#include <string>

#include "bench/harness.h"
#include "controls/ka_controls.h"
#include "controls/ka_pngimagelist.h"
#include "core/ka_canvas_text.h"
#include "core/ka_utils_geometry.h"

using namespace ka_controls;

namespace {

// A 20 ms yardstick, the same in all three figures.
const bench::Stats kTick{0.020, 0.020, 0.020};

// A true-colour PNG with alpha: a disc of growing opacity on a clear ground.
std::unique_ptr<ka_pngimage::TkaPngImage> Disc(int size) {
  vcl::TBitmap bitmap;
  bitmap.SetPixelFormat(vcl::pf32bit);
  bitmap.SetSize(size, size);
  const double r = size / 2.0;
  for (int y = 0; y < size; ++y) {
    auto* p = static_cast<uint8_t*>(bitmap.ScanLine(y));
    for (int x = 0; x < size; ++x, p += 4) {
      // d is the distance from the centre in radii, so alpha falls from 255 in the middle to 0 at
      // the rim: in a 32 disc, pixel (16, 8) has d = 0.5 and alpha 127.
      const double d = std::hypot(x - r, y - r) / r;
      p[0] = uint8_t(x * 255 / size), p[1] = uint8_t(y * 255 / size), p[2] = 200;
      p[3] = d < 1 ? uint8_t(255 * (1 - d)) : 0;
    }
  }
  // Marks the alpha bytes as meaningful before the bitmap is assigned to the PNG.
  bitmap.SetAlphaFormat(vcl::afDefined);
  auto png = std::make_unique<ka_pngimage::TkaPngImage>();
  png->Assign(&bitmap);
  return png;
}

}  // namespace

int main() {
  bench::Start();
  TkaBitmap target;
  target.SetSize(1100, 1100);
  // A known opaque white ground for all the drawing below.
  target.Clear(0xFFFFFFFF);
  vcl::TCanvas* canvas = target.Canvas();
  canvas->Font()->SetName(L"Tahoma");
  canvas->Font()->SetHeight(-13);

  const TRect caption = vcl::Rect(10, 10, 210, 40);
  const uint32_t flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  const bench::Stats plain = bench::Measure([&] {
    // The rectangle is copied on each call so every call starts from the same caption rectangle.
    TRect r = caption;
    ka_utils::DrawText(canvas, L"Glowing caption", r, flags);
  });
  // Each radius is reported twice: as a part of a tick and as a multiple of the plain DrawText
  // measured above.
  for (int radius : {2, 8, 10}) {
    const bench::Stats s = bench::Measure(
        [&] { DrawEffectText(canvas, caption, L"Glowing caption", flags, 0, vcl::clBlue, radius); });
    const std::string name = "DrawEffectText 200x30 radius " + std::to_string(radius);
    bench::Cost("glow", name, s, kTick, "20 ms tick");
    bench::Cost("glow", name, s, plain, "DrawText");
  }

  ka_pngimagelist::TkaPngImageList glyphs(nullptr);
  glyphs.SetPngWidth(32);
  glyphs.SetPngHeight(32);
  glyphs.PngImages()->Add();
  glyphs.PngImages()->Items(0)->SetPngImage(Disc(32).get());
  // One paint of a 200 x 48 face with the 32 x 32 disc glyph at the caption's left and a glow of
  // radius 7.
  const bench::Stats face = bench::Measure([&] {
    DrawImageAndTextGlow(canvas, vcl::Rect(0, 0, 200, 48), -1, 4, ka_utils::kablGlyphLeft, L"Glowing caption", 0,
                         &glyphs, false, true, false, 0, vcl::clAqua, 7);
  });
  bench::Cost("glow", "DrawImageAndTextGlow 32x32 glyph radius 7", face, kTick, "20 ms tick");

  // The 1100 x 1100 target holds even the 1024 disc drawn at (0, 0).
  for (int size : {32, 256, 1024}) {
    ka_pngimagelist::TkaPngImageStorage storage(nullptr);
    // A new storage per size, holding one image at index 0 that both Draw calls use.
    static_cast<ka_pngimagelist::TkaPngStorageImageItem*>(storage.PngImages()->Add())->SetPngImage(Disc(size).get());
    const std::string tag = std::to_string(size) + "x" + std::to_string(size);
    const bench::Stats enabled = bench::Measure([&] { storage.Draw(0, canvas, 0, 0, true); }, 5);
    const bench::Stats disabled = bench::Measure([&] { storage.Draw(0, canvas, 0, 0, false); }, 5);
    bench::Cost("png", "Draw enabled " + tag, enabled, kTick, "20 ms tick");
    bench::Cost("png", "Draw disabled " + tag, disabled, kTick, "20 ms tick");
    // The third row gives disabled drawing as a multiple of enabled drawing of the same image.
    bench::Cost("png", "Draw disabled " + tag, disabled, enabled, "enabled");
  }
  return 0;
}
