// A shown form at a fixed screen place and real mouse clicks on its controls.
#pragma once

#include <memory>

#include "tests/vcl/controls_fixtures.h"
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

class FormTest : public testing::Test {
 protected:
  void SetUp() override {
    FailOnException();
    form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBorderStyle(vcl::bsNone);
    form->SetBounds(150, 150, 400, 300);
  }
  void ShowForm() {
    form->Show();
    SetForegroundWindow(form->Handle());
    Pump(50);
  }
  std::unique_ptr<vcl::TForm> form;
};

}  // namespace stdctrls_test
