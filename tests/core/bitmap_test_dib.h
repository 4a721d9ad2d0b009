// Test helper: a 32-bit DIB section selected into a memory DC of its own, not known to the
// bitmap registry, with its pixels addressed by image row from the top.
#pragma once

#include <windows.h>

#include <cstdint>

#include "core/ka_bitmap.h"

struct TestDib {
  TestDib(int32_t w, int32_t h, bool bottomUp = true) : w(w), h(h), bottomUp(bottomUp) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, bottomUp ? h : -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
  }
  ~TestDib() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  TestDib(const TestDib&) = delete;
  TestDib& operator=(const TestDib&) = delete;

  ka_bitmap::TkaColor& At(int32_t x, int32_t y) { return bits[(bottomUp ? h - 1 - y : y) * w + x]; }

  int32_t w, h;
  bool bottomUp;
  ka_bitmap::TkaColor* bits = nullptr;
  HBITMAP bitmap;
  HDC dc;
  HGDIOBJ old;
};
