// A TkaBitmap with a canvas on its context, for tests that draw with GDI and read pixels back.
#pragma once

#include <windows.h>

#include <set>
#include <utility>

#include "core/ka_bitmap.h"
#include "tests/common/test_dib.h"
#include "vcl/graphics.h"

namespace core_test {

using test_common::Rgb;

struct Surface {
  ka_bitmap::TkaBitmap bitmap;
  vcl::TCanvas canvas;
  Surface(int32_t w, int32_t h, ka_bitmap::TkaColor background = 0xFFFFFFFF) {
    bitmap.SetSize(w, h);
    bitmap.Clear(background);
    canvas.SetHandle(bitmap.DC());
  }
  ~Surface() { canvas.SetHandle(nullptr); }
  // The pixel as $RRGGBB.
  uint32_t At(int32_t x, int32_t y) {
    GdiFlush();
    return bitmap.GetPixel(x, y) & 0xFFFFFF;
  }
  // The points whose colour is not white.
  std::set<std::pair<int32_t, int32_t>> Inked() {
    std::set<std::pair<int32_t, int32_t>> points;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
      for (int32_t x = 0; x < bitmap.Width(); ++x)
        if (At(x, y) != 0xFFFFFF) points.insert({x, y});
    return points;
  }
};

}  // namespace core_test
