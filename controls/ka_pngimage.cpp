/*
 * Reads a PNG's opacity into one byte per pixel. The source depends on what the image holds: its
 * alpha scanlines, a transparent colour, or palette alpha resolved through a 32-bit bitmap.
 */
#include "controls/ka_pngimage.h"

#include <algorithm>

namespace ka_pngimage {

std::vector<uint8_t> PixelAlpha(vcl::TPngImage* Png) {
  if (Png->Empty()) return {};
  const int32_t w = Png->Width(), h = Png->Height();
  // Every pixel starts fully opaque (255), so ptmNone needs no pass; pixel (x, y) sits at y * w +
  // x.
  std::vector<uint8_t> alpha(static_cast<size_t>(w) * h, 255);
  const auto row_of = [&](int32_t y) { return alpha.begin() + static_cast<ptrdiff_t>(y) * w; };
  // An alpha scanline at row 0 is taken to mean every row has one, and each row is copied as it
  // stands.
  if (Png->AlphaScanline(0)) {
    for (int32_t y = 0; y < h; ++y) std::copy_n(Png->AlphaScanline(y), w, row_of(y));
    return alpha;
  }
  switch (Png->TransparencyMode()) {
    case vcl::ptmNone: break;
    case vcl::ptmBit: {
      const vcl::TColor key = Png->TransparentColor();
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
          if (Png->Pixel(x, y) == key) row_of(y)[x] = 0;
      break;
    }
    case vcl::ptmPartial: {
      // Alpha kept per palette entry: the platform's conversion to a bitmap resolves it.
      vcl::TBitmap resolved;
      resolved.Assign(Png);
      for (int32_t y = 0; y < h; ++y) {
        const auto* p = static_cast<const uint8_t*>(resolved.ScanLine(y));
        // Byte 3 of each 4-byte pixel is its alpha.
        for (int32_t x = 0; x < w; ++x) row_of(y)[x] = p[4 * x + 3];
      }
      break;
    }
  }
  return alpha;
}

}  // namespace ka_pngimage
