// A double click reaches OnDblClick exactly once, whether the control reports it itself (list and
// combo boxes, through their notification) or through its mouse messages.
#include <gtest/gtest.h>

#include "tests/vcl/stdctrls_fixture.h"
#include "vcl/extctrls.h"

namespace {

using namespace stdctrls_test;

TEST_F(FormTest, ADoubleClickFiresOnDblClickOnce) {
  auto* list = new vcl::TListBox(form.get());
  list->SetParent(form.get());
  list->SetBounds(10, 10, 140, 100);
  list->Items()->Add(L"one");
  list->Items()->Add(L"two");
  auto* panel = new vcl::TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(200, 10, 100, 100);
  ShowForm();
  for (vcl::TControl* control : {static_cast<vcl::TControl*>(list), static_cast<vcl::TControl*>(panel)}) {
    int clicks = 0;
    control->OnDblClick = [&](vcl::TObject*) { ++clicks; };
    auto* windowed = dynamic_cast<vcl::TWinControl*>(control);
    const LPARAM at = MAKELPARAM(20, 5);
    PostMessageW(windowed->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(windowed->Handle(), WM_LBUTTONUP, 0, at);
    PostMessageW(windowed->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(windowed->Handle(), WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(PumpUntil([&] { return clicks > 0; })) << control->ClassName();
    Pump(100);
    EXPECT_EQ(clicks, 1) << control->ClassName();
  }
}

}  // namespace
