// Small helpers of the control tests: solid-colour controls, a 32-bit picture of a DC and a
// message pump with a deadline.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/common/test_dib.h"
#include "vcl/controls_customcontrol.h"
#include "vcl/controls_graphiccontrol.h"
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

// Pixels of a DIB of the given size, drawn on its memory DC; black when made.
using Picture = test_common::TestDib;
using test_common::Rgb;

// What the screen shows of a window, its frame included.
inline std::unique_ptr<Picture> ScreenPictureOf(HWND Window) {
  RECT r{};
  GetWindowRect(Window, &r);
  auto picture = std::make_unique<Picture>(r.right - r.left, r.bottom - r.top);
  HDC screen = GetDC(nullptr);
  BitBlt(picture->dc(), 0, 0, picture->w, picture->h, screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  return picture;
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

// Presses or releases a mouse button (MOUSEEVENTF_...) or a key with real input.
inline void SendButton(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}
inline void SendKey(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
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

// A borderless form at Bounds on the screen, in Colour, not shown yet.
inline std::unique_ptr<vcl::TForm> BorderlessForm(vcl::TRect Bounds, vcl::TColor Colour = vcl::clBtnFace) {
  auto form = std::make_unique<vcl::TForm>(nullptr);
  form->SetBorderStyle(vcl::bsNone);
  form->SetBoundsRect(Bounds);
  form->SetColor(Colour);
  return form;
}

// A new control of class T at Bounds in Parent, owned by Parent.
template <class T>
T* Place(vcl::TWinControl* Parent, vcl::TRect Bounds) {
  auto* c = new T(Parent);
  c->SetBoundsRect(Bounds);
  c->SetParent(Parent);
  return c;
}

inline void Pump(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace controls_test
