// Shared ground of the container tests (panel, notebook, page viewer): a shown borderless form on
// the Xvfb display, an animation that fades in 60 ms and counts its transitions, a focusable
// solid control and the window's pixels as the screen shows them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/ka_ani.h"
#include "tests/common/controls_fixtures.h"
#include "vcl/forms.h"
#include "vcl/streams.h"

namespace container_test {

using controls_test::Pump;
using controls_test::PumpUntil;
using controls_test::Rgb;

// A designer that counts the changes reported to it.
class RecordingDesigner : public vcl::IDesignerHook {
 public:
  void Modified() override { ++modified; }
  int modified = 0;
};

// A windowed control of one colour that takes the focus.
class Focusable : public vcl::TCustomControl {
 public:
  Focusable(vcl::TWinControl* Parent, vcl::TColor Color, vcl::TRect Bounds) : vcl::TCustomControl(nullptr) {
    SetBoundsRect(Bounds);
    SetColor(Color);
    SetTabStop(true);
    SetParent(Parent);
  }

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(vcl::Rect(0, 0, Width(), Height()));
  }
};

// Written's form text with its first From replaced by To, into Edited at position 0; False when
// From is not there.
inline bool EditFormFile(vcl::TMemoryStream& Written, const std::string& From, const std::string& To,
                         vcl::TMemoryStream& Edited) {
  std::string text(static_cast<const char*>(Written.Memory()), static_cast<size_t>(Written.Size()));
  const size_t at = text.find(From);
  if (at == std::string::npos) return false;
  text.replace(at, From.size(), To);
  Edited.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
  Edited.SetPosition(0);
  return true;
}

class ContainerTest : public testing::Test {
 protected:
  void SetUp() override {
    controls_test::FailOnException();
    form = controls_test::BorderlessForm(vcl::Bounds(100, 100, 400, 300), vcl::clWhite);
    animation = new ka_ani::TkaAnimation(form.get());
    animation->SetEffect(L"[ FADE ] - Fade");
    animation->SetTime(60);
    animation->OnStart = [this](vcl::TObject*) { ++started; };
    animation->OnFinish = [this](vcl::TObject*) { ++finished; };
    form->Show();
    Pump(30);
  }
  void TearDown() override { form.reset(); }

  // 0x00RRGGBB of a window's client point as the screen shows it.
  static uint32_t Pixel(vcl::TWinControl* Control, int X, int Y) {
    HDC dc = GetDC(Control->Handle());
    const COLORREF c = GetPixel(dc, X, Y);
    ReleaseDC(Control->Handle(), dc);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  // Serves messages until Control shows Expected at (X, Y); the pixel seen last.
  static uint32_t PixelWhenPainted(vcl::TWinControl* Control, int X, int Y, uint32_t Expected) {
    uint32_t seen = 0;
    PumpUntil([&] { return (seen = Pixel(Control, X, Y)) == Expected; }, 1000);
    return seen;
  }

  std::unique_ptr<vcl::TForm> form;
  ka_ani::TkaAnimation* animation = nullptr;
  int started = 0, finished = 0;
};

}  // namespace container_test
