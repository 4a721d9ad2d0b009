// The splash form's one-time work: an 800 x 600 PNG with alpha made into the premultiplied buffer
// and pushed to the layered window, as a fraction of the engine's 20 ms tick and against a memcpy
// of the buffer's bytes.
#include <windows.h>

#include <cstring>
#include <vector>

#include "bench/harness.h"
#include "controls/ka_splash.h"

namespace {

const bench::Stats kTick{0.020, 0.020, 0.020};
constexpr int kWidth = 800, kHeight = 600;

// Colour running across, opacity down the rows.
void FillStorage(ka_pngimagelist::TkaPngImageStorage* Storage) {
  vcl::TBitmap bitmap;
  bitmap.SetPixelFormat(vcl::pf32bit);
  bitmap.SetSize(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    auto* p = static_cast<uint8_t*>(bitmap.ScanLine(y));
    for (int x = 0; x < kWidth; ++x, p += 4)
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 120, p[3] = uint8_t(y * 255 / kHeight);
  }
  bitmap.SetAlphaFormat(vcl::afDefined);
  ka_pngimage::TkaPngImage png;
  png.Assign(&bitmap);
  static_cast<ka_pngimagelist::TkaPngStorageImageItem*>(Storage->PngImages()->Add())->SetPngImage(&png);
}

}  // namespace

int main() {
  bench::Start();
  vcl::TForm form(nullptr);
  auto* storage = new ka_pngimagelist::TkaPngImageStorage(&form);
  FillStorage(storage);
  auto* splash = new ka_controls::TkaLayeredSplashForm(&form);
  splash->SetPngImageStorage(storage);
  splash->SetPngImageIndex(0);

  std::vector<uint8_t> from(size_t{kWidth} * kHeight * 4, 1), to(from.size());
  const bench::Stats copy = bench::Measure([&] {
    std::memcpy(to.data(), from.data(), from.size());
    bench::DoNotOptimize(to.data());
  });
  const bench::Stats convert = bench::Measure([&] { static_cast<vcl::TComponent*>(splash)->Loaded(); }, 5);
  bench::Cost("splash", "800x600 PNG made into the buffer and pushed", convert, kTick, "20 ms tick");
  bench::Cost("splash", "800x600 PNG made into the buffer and pushed", convert, copy, "memcpy of the buffer");
  return 0;
}
