// A shown form with a windowed and a windowless child of known colours, and what the screen shows
// at a point, for the tests of the animation object and the animated form.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "effects/ka_ani.h"
#include "effects/ka_effect.h"
#include "tests/common/controls_fixtures.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace ani_test {

using controls_test::Block;
using controls_test::PumpUntil;
using controls_test::Rgb;
using controls_test::Swatch;

// 0x00RRGGBB of the screen pixel at a screen point.
inline uint32_t ScreenPixel(int x, int y) {
  HDC dc = GetDC(nullptr);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(nullptr, dc);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The screen pixel at the centre of a control.
inline uint32_t ScreenAt(vcl::TControl* c) {
  const vcl::TPoint p = c->ClientToScreen(vcl::Point(c->Width() / 2, c->Height() / 2));
  return ScreenPixel(p.X, p.Y);
}

// Waits until the screen shows Colour at the centre of the control.
inline bool ShowsColor(vcl::TControl* c, vcl::TColor colour, DWORD timeout_ms = 2000) {
  return PumpUntil([&] { return ScreenAt(c) == Rgb(colour); }, timeout_ms);
}

// A borderless form on screen with a red windowed block and a green windowless swatch.
class ShownForm : public ::testing::Test {
 protected:
  void SetUp() override {
    controls_test::FailOnException();
    form = new vcl::TForm(nullptr);
    form->SetBorderStyle(vcl::bsNone);
    form->SetBounds(60, 60, 240, 160);
    form->SetColor(vcl::clWhite);
    block = new Block(form, vcl::clRed, vcl::Bounds(10, 10, 80, 60));
    swatch = new Swatch(form, vcl::clLime, vcl::Bounds(120, 20, 60, 40));
    form->Show();
    ASSERT_TRUE(ShowsColor(block, vcl::clRed));
    ASSERT_TRUE(ShowsColor(swatch, vcl::clLime));
  }
  void TearDown() override { delete form; }

  // An animation playing a plain fade of Time ms.
  static std::unique_ptr<ka_ani::TkaAnimation> Fade(int time = 200) {
    auto a = std::make_unique<ka_ani::TkaAnimation>(nullptr);
    a->SetEffect(L"[ FADE ] - Fade");
    a->SetTime(time);
    return a;
  }

  vcl::TForm* form = nullptr;
  Block* block = nullptr;
  Swatch* swatch = nullptr;
};

// Runs Action once, from a timer tick After ms after Arm (or after construction when armed at
// once): something that happens while a transition plays.
class DuringTransition {
 public:
  template <class F>
  explicit DuringTransition(F action, uint32_t after = 60, bool armed = true) : timer_(nullptr) {
    timer_.SetEnabled(false);
    timer_.SetInterval(after);
    timer_.SetOnTimer([this, action](vcl::TObject*) {
      timer_.SetEnabled(false);
      ran = true;
      action();
    });
    if (armed) Arm();
  }
  void Arm() { timer_.SetEnabled(true); }
  bool ran = false;

 private:
  vcl::TTimer timer_;
};

}  // namespace ani_test
