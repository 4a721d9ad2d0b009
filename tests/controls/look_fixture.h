// Shared ground of the tests of the animating controls: a shown form at a known place on the
// Xvfb display, solid pictures, a transition driven tick by tick, the window's own pixels, the
// count of free slots and real pointer input.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "effects/ka_ani.h"
#include "effects/ka_effect.h"
#include "tests/common/controls_fixtures.h"
#include "tests/common/gui_resources.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"

namespace look_test {

using controls_test::MovePointer;
using controls_test::Pump;
using controls_test::PumpUntil;

// Pure colours as 0x00RRGGBB.
inline constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kLime = 0x00FF00, kBlue = 0x0000FF;

// 0x00RRGGBB of a TColor given as RGB(...).
inline uint32_t Rgb(vcl::TColor c) { return controls_test::Rgb(c); }

// A picture holding a bitmap of one colour.
inline std::unique_ptr<vcl::TPicture> SolidPicture(int Width, int Height, vcl::TColor Color) {
  auto picture = std::make_unique<vcl::TPicture>();
  vcl::TBitmap* bitmap = picture->Bitmap();
  bitmap->SetSize(Width, Height);
  bitmap->Canvas()->Brush()->SetColor(Color);
  bitmap->Canvas()->FillRect(vcl::Rect(0, 0, Width, Height));
  return picture;
}

// Slots that are neither reserved nor running, counted by reserving them all and giving them back.
inline int FreeSlots() {
  std::vector<int32_t> taken;
  for (int32_t i; (i = ka_effect::ReserveIndex()) >= 0;) taken.push_back(i);
  for (int32_t i : taken) ka_effect::ReleaseReserved(i);
  return static_cast<int>(taken.size());
}

using ::GdiObjects;
using ::UserObjects;

// The real left button.
inline void LeftButton(bool Down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = Down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInput(1, &input, sizeof input);
}

// The name of an effect that fades the whole new image in evenly (alpha P % of 255), registered
// on first use: the tests see blended frames whatever effects the engine has.
inline const wchar_t* EvenFade() {
  static const wchar_t* const name = [] {
    const wchar_t* n = L"Look test fade";
    if (!ka_effect::ProcList || !ka_effect::ProcList->GetProcs(n))
      ka_effect::RegisterProc(n, ka_effect::pkFade,
                              ka_effect::ToProc([](ka_effect::PkaMatrixFade Matrix, int32_t Width, int32_t Height,
                                                   uint8_t Percent) {
                                std::fill_n(Matrix, Width * Height, static_cast<uint8_t>(MulDiv(Percent, 255, 100)));
                              }));
    return n;
  }();
  return name;
}

// A borderless white form at (FormX, FormY), shown, with an animation playing an even fade in
// 100 ms: five frames at 20, 40, 60, 80 and 100 %.
class LookTest : public testing::Test {
 protected:
  static constexpr int FormX = 120, FormY = 140;

  void SetUp() override {
    controls_test::FailOnException();
    MovePointer({5, 5});
    form = controls_test::BorderlessForm(vcl::Bounds(FormX, FormY, 320, 200), vcl::clWhite);
    animation = new ka_ani::TkaAnimation(form.get());
    animation->SetEffect(EvenFade());
    animation->SetTime(100);
    form->Show();
    Pump(50);
  }
  void TearDown() override {
    form.reset();
    MovePointer({5, 5});
  }

  // One tick of the shared timer, without serving messages.
  static void Tick() { ka_effect::detail::DoMultiTimer(); }
  // Ticks until the slot stops (at most Limit ticks); the number of ticks it took.
  static int TickToEnd(int32_t Slot, int Limit = 50) {
    int ticks = 0;
    while (ka_effect::IsAnimating(Slot) && ticks < Limit) {
      Tick();
      ++ticks;
    }
    return ticks;
  }

  // 0x00RRGGBB of the form's window at a client point, as the screen shows it.
  uint32_t WindowPixel(int X, int Y) {
    HDC dc = GetDC(form->Handle());
    const COLORREF c = GetPixel(dc, X, Y);
    ReleaseDC(form->Handle(), dc);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  // The form redrawn now.
  void Repaint() {
    form->Repaint();
    Pump(20);
  }
  POINT OnScreen(int X, int Y) const { return {FormX + X, FormY + Y}; }

  std::unique_ptr<vcl::TForm> form;
  ka_ani::TkaAnimation* animation = nullptr;
};

// Red and blue channels of a 0x00RRGGBB pixel.
inline int Red(uint32_t p) { return (p >> 16) & 0xFF; }
inline int Blue(uint32_t p) { return p & 0xFF; }

}  // namespace look_test
