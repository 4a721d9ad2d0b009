// Shared ground of the editor tests: driving a modal editor from inside its own message loop, and
// choosing lines of a drop-down list by keyboard as a user would.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/vcl/controls_fixtures.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace design_test {

using controls_test::Pump;
using controls_test::PumpUntil;

// The first open form of class F, nullptr when none.
template <class F>
F* FindForm() {
  for (int i = 0; i < vcl::Screen->FormCount(); ++i)
    if (auto* form = dynamic_cast<F*>(vcl::Screen->Forms(i))) return form;
  return nullptr;
}

// Runs Open (which shows a modal form of class F and returns when it closes); once the form's
// modal loop serves messages, Action runs on it, and then the form is closed through Close. A
// form still open after ten seconds is closed by force and fails the test, so a lost input cannot
// hang the run.
template <class F>
void WhileModal(const std::function<void()>& Open, const std::function<void(F&)>& Action,
                const std::function<void(F&)>& Close) {
  vcl::TTimer act(nullptr), guard(nullptr);
  bool acted = false;
  act.SetInterval(30);
  act.SetOnTimer([&](vcl::TObject*) {
    F* form = FindForm<F>();
    if (!form || !form->Showing()) return;
    act.SetEnabled(false);
    acted = true;
    Action(*form);
    Close(*form);
  });
  guard.SetInterval(10000);
  guard.SetOnTimer([&](vcl::TObject*) {
    guard.SetEnabled(false);
    ADD_FAILURE() << "the modal form was still open";
    if (F* form = FindForm<F>()) form->SetModalResult(vcl::mrAbort);
  });
  Open();
  EXPECT_TRUE(acted);
}

// Clicks a push button the way the system does for a click or its accelerator.
inline void Press(vcl::TButton* Button) { SendMessageW(Button->Handle(), BM_CLICK, 0, 0); }

// Chooses line Index of a drop-down list with one arrow key, so that the box reports exactly one
// change (the box starts on the line beside it).
inline void ChooseLine(vcl::TComboBox* Box, int Index) {
  const bool up = Index == 0;
  Box->SetItemIndex(up ? 1 : Index - 1);
  SendMessageW(Box->Handle(), WM_KEYDOWN, up ? VK_UP : VK_DOWN, 0);
}

// Chooses the line showing Text.
inline void ChooseText(vcl::TComboBox* Box, const vcl::String& Text) {
  const int index = Box->Items()->IndexOf(Text);
  ASSERT_GE(index, 0) << "no line " << testing::PrintToString(Text);
  ChooseLine(Box, index);
}

inline std::vector<vcl::String> Lines(vcl::TComboBox* Box) {
  std::vector<vcl::String> lines;
  for (int i = 0; i < Box->Items()->Count(); ++i) lines.push_back(Box->Items()->Strings(i));
  return lines;
}

// 0x00RRGGBB of the screen pixel at a client point of a control.
inline uint32_t ScreenPixelOf(vcl::TControl* Control, int X, int Y) {
  const vcl::TPoint p = Control->ClientToScreen(vcl::Point(X, Y));
  HDC dc = GetDC(nullptr);
  const COLORREF c = GetPixel(dc, p.X, p.Y);
  ReleaseDC(nullptr, dc);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace design_test
