// A shown form at a fixed screen place and real mouse clicks on its controls.
#pragma once

#include <memory>

#include "tests/common/controls_fixtures.h"
#include "vcl/extctrls.h"

namespace stdctrls_test {

using namespace controls_test;

// Presses and releases the left button at a screen point, with real input.
inline void ClickAt(POINT p) {
  SetCursorPos(p.x, p.y);
  INPUT input[3]{};
  for (INPUT& i : input) {
    i.type = INPUT_MOUSE;
    i.mi.dx = MulDiv(p.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    i.mi.dy = MulDiv(p.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
  }
  input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  SendInput(3, input, sizeof(INPUT));
}

// The screen point (x, y) of a control's client area.
inline POINT ScreenPoint(vcl::TControl* control, int x, int y) {
  const vcl::TPoint p = control->ClientToScreen({x, y});
  return {p.X, p.Y};
}

inline void ClickOn(vcl::TControl* control, int x, int y) { ClickAt(ScreenPoint(control, x, y)); }

// What the screen shows of a control (system controls paint themselves, so this is what counts).
inline std::unique_ptr<Picture> ScreenShot(vcl::TControl* control) {
  auto shot = std::make_unique<Picture>(control->Width(), control->Height());
  HDC screen = GetDC(nullptr);
  const POINT origin = ScreenPoint(control, 0, 0);
  BitBlt(shot->dc(), 0, 0, control->Width(), control->Height(), screen, origin.x, origin.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  return shot;
}

// Clicks a control at (x, y) with real input, waits for Clicks to count it and a moment longer
// for any second event; then Clicks.
inline int ClicksOn(vcl::TControl* control, int x, int y, const int& Clicks) {
  ClickOn(control, x, y);
  PumpUntil([&] { return Clicks > 0; });
  Pump(100);
  return Clicks;
}

// Runs Action once the modal loop of Form serves messages; a form still open after a few seconds
// ends with mrAbort, so that a lost input fails the test instead of hanging it.
inline void WhileModal(vcl::TCustomForm& Form, std::function<void()> Action) {
  auto* act = new vcl::TTimer(&Form);
  act->SetInterval(50);
  act->SetOnTimer([act, Action](vcl::TObject*) {
    act->SetEnabled(false);
    Action();
  });
  auto* guard = new vcl::TTimer(&Form);
  guard->SetInterval(5000);
  guard->SetOnTimer([guard, &Form](vcl::TObject*) {
    guard->SetEnabled(false);
    Form.SetModalResult(vcl::mrAbort);
  });
}

// Runs Form modally while a real click lands on Control at (x, y); the form's modal result.
inline int ShowModalClicking(vcl::TCustomForm& Form, vcl::TControl* Control, int x, int y) {
  WhileModal(Form, [=] { ClickOn(Control, x, y); });
  return Form.ShowModal();
}

// Runs Form modally while Key is pressed in the focused Control; the form's modal result.
inline int ShowModalPressing(vcl::TCustomForm& Form, vcl::TWinControl* Control, WPARAM Key) {
  WhileModal(Form, [=] {
    Control->SetFocus();
    PostMessageW(Control->Handle(), WM_KEYDOWN, Key, 0);
  });
  return Form.ShowModal();
}

// A borderless form of one colour at (150, 150), shown: what see-through controls show of it.
inline std::unique_ptr<vcl::TForm> ShowColouredForm(vcl::TColor Colour, int Width, int Height) {
  auto form = BorderlessForm(vcl::Bounds(150, 150, Width, Height), Colour);
  form->Show();
  Pump(30);
  return form;
}

class FormTest : public testing::Test {
 protected:
  void SetUp() override {
    FailOnException();
    form = BorderlessForm(vcl::Bounds(150, 150, 400, 300));
  }
  void ShowForm() {
    form->Show();
    SetForegroundWindow(form->Handle());
    Pump(50);
  }
  std::unique_ptr<vcl::TForm> form;
};

}  // namespace stdctrls_test
