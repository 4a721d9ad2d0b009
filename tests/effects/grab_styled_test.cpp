// Capture under a custom style: the parts the style's hooks paint on screen (frame scroll bars
// and the outer border line of lists and memos, list view headers, the scroll bar control,
// combo boxes of every style but the simple one, the extended combo box) are captured exactly as
// the screen shows them; with the style off again captures are as they were before it; a
// transition played on the styled stage ends on the styled picture.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/ka_ani.h"
#include "tests/effects/grab_fixtures.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"
#include "vcl/styleengine.h"
#include "vcl/themes.h"

namespace {

using namespace grab_test;

constexpr int kStageLeft = 60, kStageTop = 60, kStageWidth = 430, kStageHeight = 300;

// Pixels of a control (its own coordinates) where the style's hooks paint on screen.
using Region = std::function<bool(int x, int y)>;

// A control's window rectangle relative to another window's (its own outer corner: 0, 0).
TRect RelativeRect(HWND window, HWND inner) {
  RECT o{}, i{};
  GetWindowRect(window, &o);
  GetWindowRect(inner, &i);
  return {i.left - o.left, i.top - o.top, i.right - o.left, i.bottom - o.top};
}

bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// The outer line of the frame and the scroll bars (everything outside the client area but
// the frame's inner line).
Region FrameRegion(vcl::TWinControl* c) {
  RECT client{};
  GetClientRect(c->Handle(), &client);
  const vcl::TPoint o = c->ClientToScreen({0, 0});
  RECT w{};
  GetWindowRect(c->Handle(), &w);
  const TRect inside{o.X - w.left, o.Y - w.top, o.X - w.left + client.right, o.Y - w.top + client.bottom};
  const int width = c->Width(), height = c->Height();
  return [=](int x, int y) {
    const bool outer = x == 0 || y == 0 || x == width - 1 || y == height - 1;
    const bool beyond_frame = x >= 2 && y >= 2 && x < width - 2 && y < height - 2;
    return outer || (beyond_frame && !Inside(inside, x, y));
  };
}

// Where a drop-down combo box's edit box (and the margin round it) lies: its own painting.
TRect ComboItemRect(vcl::TWinControl* c) {
  RECT client{};
  GetClientRect(c->Handle(), &client);
  return {3, 3, client.right - 2 - GetSystemMetrics(SM_CXVSCROLL) - 2, client.bottom - 3};
}

std::string DiffWhere(const Picture& a, const Picture& b, const Region& where) {
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      if (where(x, y) && a.at(x, y) != b.at(x, y)) return std::to_string(x) + "," + std::to_string(y);
  return {};
}

class StyledStage : public testing::Test {
 protected:
  void SetUp() override {
    controls_test::FailOnException();
    // Away from the stage, so that no control shows a hover look.
    controls_test::MovePointer({kStageLeft + kStageWidth + 200, kStageTop + kStageHeight + 200});
    form = MakeForm(vcl::Bounds(kStageLeft, kStageTop, kStageWidth, kStageHeight));
    memo = Place<vcl::TMemo>(form.get(), vcl::Bounds(10, 10, 120, 80));
    memo->SetWordWrap(false);
    memo->SetScrollBars(vcl::ssBoth);
    for (int i = 0; i < 20; ++i) memo->Lines()->Add(L"a rather long line of the memo, number " + std::to_wstring(i));
    list = Place<vcl::TListBox>(form.get(), vcl::Bounds(140, 10, 100, 80));
    for (int i = 0; i < 30; ++i) list->Items()->Add(L"item " + std::to_wstring(i));
    list->SetTopIndex(5);
    view = Place<vcl::TListView>(form.get(), vcl::Bounds(250, 10, 170, 90));
    view->SetViewStyle(vcl::vsReport);
    AddColumn(view->Handle(), L"second", 70);
    AddColumn(view->Handle(), L"first", 60);
    for (int i = 0; i < 12; ++i) AddItem(view->Handle(), i, L"row");
    bar = Place<vcl::TScrollBar>(form.get(), vcl::Bounds(10, 100, 150, 18));
    bar->SetParams(30, 0, 100);
    const vcl::TComboBoxStyle styles[] = {vcl::csDropDown, vcl::csSimple, vcl::csDropDownList, vcl::csOwnerDrawFixed,
                                          vcl::csOwnerDrawVariable};
    for (int i = 0; i < 5; ++i) {
      auto* combo = new vcl::TComboBox(form.get());
      combo->SetStyle(styles[i]);
      combo->SetBoundsRect(vcl::Bounds(180 + (i % 2) * 120, 110 + (i / 2) * 60, 110, i == 1 ? 55 : 24));
      combo->SetParent(form.get());
      combo->Items()->Add(L"one");
      combo->Items()->Add(L"two");
      combo->SetItemIndex(1);
      combos.push_back(combo);
    }
    extended = Place<vcl::TComboBoxEx>(form.get(), vcl::Bounds(10, 130, 140, 24));
    button = Place<vcl::TButton>(form.get(), vcl::Bounds(10, 250, 60, 24));
    ShowAndPaint(form.get());
    button->SetFocus();  // a focused combo box would show its line selected on screen only
    controls_test::Pump(30);
  }
  void TearDown() override { vcl::TStyleManager::SetStyle(nullptr); }

  void StyleOn() { PaintInStyle(form.get(), &vcl::NightStyle()); }

  // Each control with the pixels the style paints on screen.
  std::vector<std::pair<vcl::TWinControl*, Region>> StyledParts() {
    std::vector<std::pair<vcl::TWinControl*, Region>> parts = {{memo, FrameRegion(memo)}, {list, FrameRegion(list)}};
    const Region view_frame = FrameRegion(view);
    const TRect header = RelativeRect(view->Handle(), ListView_GetHeader(view->Handle()));
    parts.emplace_back(view, [=](int x, int y) { return view_frame(x, y) || Inside(header, x, y); });
    parts.emplace_back(bar, [](int, int) { return true; });
    for (vcl::TComboBox* combo : combos) {
      if (combo->Style() == vcl::csSimple) continue;
      const TRect item = combo->Style() == vcl::csDropDown ? ComboItemRect(combo) : TRect{};
      parts.emplace_back(combo, [=](int x, int y) { return !Inside(item, x, y); });
    }
    const HWND edit = reinterpret_cast<HWND>(SendMessageW(extended->Handle(), CBEM_GETEDITCONTROL, 0, 0));
    const TRect edit_rect = edit ? RelativeRect(extended->Handle(), edit) : TRect{};
    parts.emplace_back(extended, [=](int x, int y) { return !Inside(edit_rect, x, y); });
    return parts;
  }

  // The first pixel where two pictures of the whole stage differ in the styled parts, as
  // "class x,y" (empty when none does).
  std::string DiffInStyledParts(const Picture& a, const Picture& b) {
    for (const auto& [control, where] : StyledParts()) {
      const TRect r = control->BoundsRect();
      const std::string diff = DiffWhere(a, b, [&, w = where](int x, int y) {
        return Inside(r, x, y) && w(x - r.Left, y - r.Top);
      });
      if (!diff.empty()) return vcl::ToUtf8(control->ClassName()) + " " + diff;
    }
    return {};
  }
  static std::unique_ptr<Picture> StageOnScreen() { return ScreenPicture(vcl::Bounds(kStageLeft, kStageTop, kStageWidth, kStageHeight)); }

  std::unique_ptr<vcl::TForm> form;
  vcl::TMemo* memo = nullptr;
  vcl::TListBox* list = nullptr;
  vcl::TListView* view = nullptr;
  vcl::TScrollBar* bar = nullptr;
  std::vector<vcl::TComboBox*> combos;
  vcl::TComboBoxEx* extended = nullptr;
  vcl::TButton* button = nullptr;
};


std::unique_ptr<Picture> ScreenOf(vcl::TWinControl* c) {
  RECT r{};
  GetWindowRect(c->Handle(), &r);
  return ScreenPicture(vcl::Rect(r.left, r.top, r.right, r.bottom));
}

std::unique_ptr<Picture> CaptureOf(vcl::TWinControl* c) { return Capture(c, Rect(0, 0, c->Width(), c->Height())); }

TEST_F(StyledStage, CaptureEqualsTheScreenWhereTheStylePaints) {
  StyleOn();
  ASSERT_NE(ListView_GetHeader(view->Handle()), nullptr);
  for (const auto& [control, where] : StyledParts()) {
    SCOPED_TRACE(vcl::ToUtf8(control->ClassName()) + " at " + std::to_string(control->Left()) + "," +
                 std::to_string(control->Top()));
    auto screen = ScreenOf(control);
    EXPECT_EQ(DiffWhere(*CaptureOf(control), *screen, where), "");
  }
  // The bars and the header are the style's, not blank: the night style's track colour shows.
  EXPECT_EQ(CaptureOf(bar)->at(bar->Width() - 30, 1), Rgb(vcl::NightStyle().TrackColor));
  EXPECT_EQ(CaptureOf(view)->at(view->Width() - 25, 4), Rgb(vcl::NightStyle().HeaderColor));
  // So are the combo boxes' drop-down buttons (a corner, clear of the arrow).
  std::vector<std::pair<vcl::TWinControl*, HWND>> buttons;
  for (vcl::TComboBox* combo : combos)
    if (combo->Style() != vcl::csSimple) buttons.emplace_back(combo, combo->Handle());
  buttons.emplace_back(extended, FindWindowExW(extended->Handle(), nullptr, WC_COMBOBOXW, nullptr));
  for (const auto& [control, combo] : buttons) {
    SCOPED_TRACE(vcl::ToUtf8(control->ClassName()) + " at " + std::to_string(control->Left()));
    RECT client{};
    GetClientRect(combo, &client);
    POINT corner{client.right - 2 - GetSystemMetrics(SM_CXVSCROLL) + 1, client.top + 3};
    MapWindowPoints(combo, nullptr, &corner, 1);
    RECT outer{};
    GetWindowRect(control->Handle(), &outer);
    EXPECT_EQ(CaptureOf(control)->at(corner.x - outer.left, corner.y - outer.top), Rgb(vcl::NightStyle().ButtonColor));
  }
  // The whole form too: its children are captured with the style.
  EXPECT_EQ(DiffInStyledParts(*Capture(form.get(), Rect(0, 0, kStageWidth, kStageHeight)), *StageOnScreen()), "");
}

TEST_F(StyledStage, WithTheStyleOffCapturesAreAsBefore) {
  std::vector<std::unique_ptr<Picture>> before;
  const auto parts = StyledParts();
  for (const auto& part : parts) before.push_back(CaptureOf(part.first));
  StyleOn();
  vcl::TStyleManager::SetStyle(nullptr);
  controls_test::Pump(50);
  for (size_t i = 0; i < parts.size(); ++i)
    EXPECT_EQ(CaptureOf(parts[i].first)->Diff(*before[i]), "") << vcl::ToUtf8(parts[i].first->ClassName());
}

// The control paints itself under the style: the capture leaves its combo face to it.
TEST_F(StyledStage, AControlThatPaintsItselfUnderTheStyleKeepsItsOwnPicture) {
  vcl::TComboBox* combo = combos[2];
  auto system = CaptureOf(combo);
  combo->SetControlStyle(combo->ControlStyle() + vcl::TControlStyle{vcl::csOverrideStylePaint});
  StyleOn();
  EXPECT_EQ(CaptureOf(combo)->Diff(*system), "");
}

TEST_F(StyledStage, ATransitionOnTheStyledStageEndsOnTheStyledPicture) {
  StyleOn();
  ka_ani::TkaAnimation animation(nullptr);
  animation.SetEffect(L"[ FADE ] - Fade");
  animation.SetTime(100);
  animation.FreezeControlClient(form.get(), form->ClientRect(), nullptr);
  list->SetTopIndex(20);  // the change: the list's bar moves
  bar->SetPosition(90);
  try {
    animation.Execute();
  } catch (...) {
    animation.Restore();
    throw;
  }
  // The freeze window still shows the transition's last frame.
  controls_test::Pump(20);
  auto last_frame = StageOnScreen();
  animation.Restore();
  controls_test::Pump(50);
  EXPECT_EQ(DiffInStyledParts(*last_frame, *StageOnScreen()), "");
}

}  // namespace
