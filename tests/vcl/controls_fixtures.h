// Small helpers of the control tests: solid-colour controls, a 32-bit picture of a DC and a
// message pump with a deadline.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/forms.h"

namespace controls_test {

// A windowless control that fills itself with one colour.
class Swatch : public vcl::TGraphicControl {
 public:
  Swatch(vcl::TWinControl* parent, vcl::TColor color, vcl::TRect bounds) : vcl::TGraphicControl(nullptr), fill(color) {
    SetBoundsRect(bounds);
    SetParent(parent);
  }
  vcl::TColor fill;
  int paints = 0;

 protected:
  void Paint() override {
    ++paints;
    Canvas()->Brush()->SetColor(fill);
    Canvas()->FillRect(vcl::Rect(0, 0, Width(), Height()));
  }
};

// A windowed control that fills itself with one colour.
class Block : public vcl::TCustomControl {
 public:
  Block(vcl::TWinControl* parent, vcl::TColor color, vcl::TRect bounds) : vcl::TCustomControl(nullptr), fill(color) {
    SetBoundsRect(bounds);
    SetParent(parent);
  }
  vcl::TColor fill;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(fill);
    Canvas()->FillRect(vcl::Rect(0, 0, Width(), Height()));
  }
};

// Pixels of a DIB of the given size, drawn by a callback on its memory DC; 0x00RRGGBB values.
class Picture {
 public:
  Picture(int width, int height) : width_(width), height_(height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, width, height, BLACKNESS);
  }
  ~Picture() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  uint32_t at(int x, int y) const {
    GdiFlush();
    return bits_[y * width_ + x] & 0xFFFFFF;
  }
  // The first differing pixel as "x,y" (empty when equal).
  std::string Diff(const Picture& other) const {
    GdiFlush();
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (at(x, y) != other.at(x, y)) return std::to_string(x) + "," + std::to_string(y);
    return {};
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

// 0x00RRGGBB of a TColor (which is 0x00BBGGRR).
inline uint32_t Rgb(vcl::TColor c) {
  const uint32_t v = static_cast<uint32_t>(vcl::ColorToRGB(c));
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// Moves the real pointer to a screen point (the input is queued; serve messages to see it).
inline void MovePointer(POINT p) {
  SetCursorPos(p.x, p.y);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(p.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
  input.mi.dy = MulDiv(p.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

// Serves messages until done() or the deadline in milliseconds.
template <class Done>
bool PumpUntil(Done done, DWORD timeout_ms = 2000) {
  const ULONGLONG end = GetTickCount64() + timeout_ms;
  while (!done()) {
    if (GetTickCount64() > end) return false;
    vcl::Application->ProcessMessages();
    Sleep(1);
  }
  return true;
}

// Exceptions raised inside window procedures fail the running test instead of opening a box.
inline void FailOnException() {
  vcl::Application->OnException = [](vcl::TObject*, const std::exception& e) { ADD_FAILURE() << e.what(); };
}

inline void Pump(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace controls_test
