// Test helpers shared by the test programs: a 32-bit DIB section on a memory DC of its own (not
// known to the bitmap registry), and colours as the pixels store them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "vcl/graphics.h"

namespace test_common {

// $00BBGGRR (a TColor, system colours resolved) as $00RRGGBB, the order of a pixel's low three
// bytes.
inline uint32_t Rgb(vcl::TColor c) {
  const uint32_t v = static_cast<uint32_t>(vcl::ColorToRGB(c));
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// Black when made; pixels are addressed by image row from the top, whichever way the rows lie in
// memory.
struct TestDib {
  TestDib(int32_t w, int32_t h, bool bottomUp = false) : w(w), h(h), bottomUp(bottomUp) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, bottomUp ? h : -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~TestDib() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  TestDib(const TestDib&) = delete;
  TestDib& operator=(const TestDib&) = delete;

  HDC dc() const { return dc_; }
  // The pixel as stored, alpha included.
  uint32_t& At(int32_t x, int32_t y) { return bits[Index(x, y)]; }
  // The pixel as $00RRGGBB once GDI has finished drawing.
  uint32_t at(int32_t x, int32_t y) const {
    GdiFlush();
    return bits[Index(x, y)] & 0xFFFFFF;
  }
  // The first pixel whose colour differs as "x,y" (empty when none does).
  std::string Diff(const TestDib& other) const {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        if (at(x, y) != other.at(x, y)) return std::to_string(x) + "," + std::to_string(y);
    return {};
  }

  int32_t w, h;
  bool bottomUp;
  uint32_t* bits = nullptr;

 private:
  size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(bottomUp ? h - 1 - y : y) * w + x; }
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

}  // namespace test_common
