// Freeze windows: a child window over a control and a topmost popup over a form show the frozen
// image (opaque or blended) and never erase; the popup follows its form, hides with it, takes no
// activation and is cut to the form's shape; unfreezing leaves the form's window-procedure chain
// whole, also below a later subclasser; a frozen control freed while frozen takes its freeze along.
// A form's popup is kept after its freeze, empty, for the next freeze of a form.
#include <gtest/gtest.h>

#include <memory>

#include "core/ka_bitmap.h"
#include "effects/ka_effect_pool.h"
#include "effects/ka_effect_slots.h"
#include "effects/ka_freeze.h"
#include "tests/effects/grab_fixtures.h"
#include "vcl/extctrls.h"

namespace {

using namespace grab_test;
using controls_test::PumpUntil;
using ka_bitmap::TkaBitmap;
using ka_freeze::FreezeControlProc;
using ka_freeze::UnFreezeControlProc;

uint32_t ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// A new top-level window reaches the X display a little after it is shown.
bool ScreenShows(int x, int y, uint32_t color) {
  return PumpUntil([&] { return ScreenPixel(x, y) == color; });
}

std::unique_ptr<TkaBitmap> Image(int w, int h, ka_bitmap::TkaColor color, bool blend = false) {
  auto image = std::make_unique<TkaBitmap>();
  image->SetSize(w, h);
  image->Clear(color);
  image->SetAlphaBlend(blend);
  return image;
}

HWND WindowOf(vcl::TCanvas* canvas) { return WindowFromDC(canvas->Handle()); }

bool Topmost(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// A popup kept after its freeze: shown, empty, disabled (as ever) and not on top.
bool Parked(HWND popup) {
  HRGN region = CreateRectRgn(0, 0, 1, 1);
  const int kind = GetWindowRgn(popup, region);
  DeleteObject(region);
  return IsWindow(popup) && IsWindowVisible(popup) && kind == NULLREGION && !IsWindowEnabled(popup) && !Topmost(popup);
}

// The freeze of a popup has ended: the popup is gone or kept.
bool Lifted(HWND popup) { return !IsWindow(popup) || Parked(popup); }

class ChildFreeze : public testing::Test {
 protected:
  void SetUp() override {
    controls_test::FailOnException();
    form = MakeForm(vcl::Bounds(80, 80, 200, 160));
    control = new Marked(form.get(), vcl::clRed, vcl::Bounds(20, 20, 100, 80));
    new Marked(form.get(), vcl::clLime, vcl::Bounds(100, 60, 60, 40));  // a sibling over it
    ShowAndPaint(form.get());
  }
  // Screen pixel at (x, y) of the form.
  uint32_t At(int x, int y) { return ScreenPixel(80 + x, 80 + y); }
  void ChangeControl(TColor color) {
    control->fill = color;
    control->Repaint();
    controls_test::Pump(20);
  }

  std::unique_ptr<vcl::TForm> form;
  Marked* control = nullptr;
};

TEST_F(ChildFreeze, ShowsTheImageInFrontOfSiblingsUntilUnfrozen) {
  auto image = Image(100, 80, 0xFF0000FF);
  const int controls = form->ControlCount();
  vcl::TCanvas* canvas = FreezeControlProc(control, Rect(0, 0, 100, 80), image.get());
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(form->ControlCount(), controls + 1);
  ChangeControl(vcl::clYellow);
  for (vcl::TPoint p : {vcl::Point(25, 25), vcl::Point(110, 70), vcl::Point(119, 99)})
    EXPECT_EQ(At(p.X, p.Y), 0x0000FFu) << p.X << "," << p.Y;
  EXPECT_EQ(At(130, 70), Rgb(vcl::clLime));  // the sibling outside the frozen area

  // A second freeze gets nothing and leaves the first in place.
  auto other = Image(100, 80, 0xFFFF0000);
  EXPECT_EQ(FreezeControlProc(control, Rect(0, 0, 100, 80), other.get()), nullptr);
  EXPECT_EQ(form->ControlCount(), controls + 1);
  EXPECT_EQ(At(60, 60), 0x0000FFu);

  UnFreezeControlProc(control, false);
  EXPECT_EQ(form->ControlCount(), controls);
  EXPECT_TRUE(PumpUntil([&] { return At(60, 60) == Rgb(vcl::clYellow); }));
  UnFreezeControlProc(control, false);  // not frozen: nothing happens
}

TEST_F(ChildFreeze, DrawsByTheImagesModeAndNeverErases) {
  struct Case {
    const char* name;
    std::unique_ptr<TkaBitmap> image;
    uint32_t expected;  // 0xFFFFFFFF: a mix of red and blue
  } cases[] = {
      {"opaque", Image(100, 80, 0xFF0000FF), 0x0000FF},
      {"blended", Image(100, 80, 0x800000FF, true), 0xFFFFFFFF},
      {"none", nullptr, Rgb(vcl::clRed)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeControl(vcl::clRed);
    ASSERT_NE(FreezeControlProc(control, Rect(0, 0, 100, 80), c.image.get()), nullptr);
    ChangeControl(vcl::clYellow);
    const uint32_t pixel = At(60, 60);
    if (c.expected == 0xFFFFFFFF) {
      EXPECT_NEAR(static_cast<int>(pixel >> 16), 127, 3);
      EXPECT_EQ((pixel >> 8) & 0xFF, 0u);
      EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 128, 3);
    } else {
      EXPECT_EQ(pixel, c.expected);
    }
    UnFreezeControlProc(control, false);
  }
}

TEST_F(ChildFreeze, ControlFreedWhileFrozenTakesItsFreezeAlong) {
  const int controls = form->ControlCount();
  auto image = Image(100, 80, 0xFF0000FF);
  ASSERT_NE(FreezeControlProc(control, Rect(0, 0, 100, 80), image.get()), nullptr);
  delete control;
  EXPECT_EQ(form->ControlCount(), controls - 1);
  UnFreezeControlProc(control, false);  // forgotten: nothing happens
}

// A window method that counts one message and passes everything on.
struct Counter {
  vcl::TWndMethod below;
  int* count;
  void operator()(vcl::TMessage& m) const {
    if (m.Msg == WM_USER + 7) ++*count;
    below(m);
  }
};

class Shape : public vcl::TComponent, public ka_freeze::IFormShape {
 public:
  Shape(vcl::TComponent* owner, HRGN region) : vcl::TComponent(owner), region_(region) {}
  ~Shape() override {
    if (region_) DeleteObject(region_);
  }
  HRGN Region() const override { return region_; }

 private:
  HRGN region_;
};

class PopupFreeze : public testing::Test {
 protected:
  void SetUp() override {
    controls_test::FailOnException();
    form = MakeForm(vcl::Bounds(100, 100, 160, 120));
    ShowAndPaint(form.get());
  }
  HWND Freeze() {
    vcl::TCanvas* canvas = FreezeControlProc(form.get(), Rect(0, 0, 160, 120), image.get());
    return canvas ? WindowOf(canvas) : nullptr;
  }

  std::unique_ptr<vcl::TForm> form;
  std::unique_ptr<TkaBitmap> image = Image(160, 120, 0xFF0000FF);
};

TEST_F(PopupFreeze, TopmostFramelessInactiveAndFollowsItsForm) {
  HWND popup = Freeze();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Freeze(), nullptr);
  const LONG_PTR style = GetWindowLongPtrW(popup, GWL_STYLE), ex = GetWindowLongPtrW(popup, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CHILD | WS_CAPTION | WS_BORDER | WS_THICKFRAME));
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
  EXPECT_EQ(SendMessageW(popup, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(popup), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
  EXPECT_FALSE(IsWindowEnabled(popup));  // so the system never activates it
  EXPECT_TRUE(IsWindowVisible(popup));
  EXPECT_TRUE(ScreenShows(180, 160, 0x0000FF));

  // A real click on the popup leaves the active window as it was.
  HWND active = GetForegroundWindow();
  SetCursorPos(180, 160);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  controls_test::Pump(50);
  EXPECT_NE(GetForegroundWindow(), popup);
  EXPECT_EQ(GetForegroundWindow(), active);

  form->SetBounds(130, 110, 160, 120);
  RECT r;
  GetWindowRect(popup, &r);
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.top, 110);
  EXPECT_EQ(r.right - r.left, 160);

  form->Hide();
  EXPECT_FALSE(IsWindowVisible(popup));
  UnFreezeControlProc(form.get(), false);
  EXPECT_FALSE(IsWindow(popup));
}

TEST_F(PopupFreeze, UnfreezingWithShowLeavesTheFormOnTopOnlyWhenItStaysThere) {
  for (vcl::TFormStyle style : {vcl::fsNormal, vcl::fsStayOnTop}) {
    SCOPED_TRACE(style);
    form->SetFormStyle(style);
    HWND popup = Freeze();
    ASSERT_NE(popup, nullptr);
    form->Hide();
    UnFreezeControlProc(form.get(), true);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    EXPECT_EQ((GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, style == vcl::fsStayOnTop);
  }
}

TEST_F(PopupFreeze, UnfreezingLeavesTheWindowProcedureChainWhole) {
  int first = 0, later = 0;
  form->WindowProc = Counter{form->WindowProc, &first};
  for (bool subclassed_after : {false, true}) {
    SCOPED_TRACE(subclassed_after);
    first = later = 0;
    HWND popup = Freeze();
    ASSERT_NE(popup, nullptr);
    if (subclassed_after) form->WindowProc = Counter{form->WindowProc, &later};
    UnFreezeControlProc(form.get(), false);
    EXPECT_TRUE(Lifted(popup));
    if (!subclassed_after) {
      EXPECT_NE(form->WindowProc.target<Counter>(), nullptr);
    }
    form->Perform(WM_USER + 7);
    form->SetBounds(110, 105, 160, 120);  // moves nothing that is gone
    EXPECT_EQ(first, 1);
    EXPECT_EQ(later, subclassed_after ? 1 : 0);
  }
}

TEST_F(PopupFreeze, CutToTheFormsShape) {
  // Popup points inside and outside the form's ellipse; a popup over a part of the form is cut
  // to the same shape at its place.
  const TRect whole = Rect(0, 0, 160, 120), part = Rect(40, 30, 160, 120);
  struct Case {
    const char* name;
    bool has_shape;
    HRGN region;  // the shape's, which it frees
    TRect rect;
    vcl::TPoint in, out;
  } cases[] = {
      {"no shape", false, nullptr, whole, {}, {}},
      {"shape without region", true, nullptr, whole, {}, {}},
      {"ellipse", true, CreateEllipticRgn(0, 0, 160, 120), whole, {80, 60}, {2, 2}},
      {"ellipse, part", true, CreateEllipticRgn(0, 0, 160, 120), part, {0, 0}, {119, 89}},
      {"no shape, after one", false, nullptr, whole, {}, {}},
  };
  HWND first = nullptr;  // each later freeze takes the popup the one before kept
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Shape> shape(c.has_shape ? new Shape(form.get(), c.region) : nullptr);
    vcl::TCanvas* canvas = FreezeControlProc(form.get(), c.rect, image.get());
    ASSERT_NE(canvas, nullptr);
    HWND popup = WindowOf(canvas);
    if (!first) first = popup;
    EXPECT_EQ(popup, first);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool has_region = GetWindowRgn(popup, region) != ERROR;
    EXPECT_EQ(has_region, c.region != nullptr);
    if (has_region) {
      EXPECT_TRUE(PtInRegion(region, c.in.X, c.in.Y));
      EXPECT_FALSE(PtInRegion(region, c.out.X, c.out.Y));
    }
    if (c.region && c.rect == whole) {
      EXPECT_TRUE(ScreenShows(180, 160, 0x0000FF));
      EXPECT_TRUE(ScreenShows(102, 102, 0xFFFFFF));  // the form shows where the shape is cut
    }
    DeleteObject(region);
    UnFreezeControlProc(form.get(), false);
  }
}

TEST_F(PopupFreeze, KeptForTheNextFreezeOfAnyFormAndGoneWithTheFrameMemory) {
  HWND popup = Freeze();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(ScreenShows(180, 160, 0x0000FF));
  UnFreezeControlProc(form.get(), false);
  EXPECT_TRUE(Parked(popup));
  EXPECT_TRUE(ScreenShows(180, 160, 0xFFFFFF));
  EXPECT_TRUE(ka_effect::detail::GetQuietTimer()->Enabled());  // kept memory: the quiet interval runs

  // The system never makes it the active window when the active one goes.
  form->Hide();
  controls_test::Pump(20);
  EXPECT_NE(GetActiveWindow(), popup);

  // Another form of another size, frozen by a new image, while the first freezes again.
  auto other = MakeForm(vcl::Bounds(300, 200, 120, 90));
  ShowAndPaint(other.get());
  auto red = Image(120, 90, 0xFFFF0000);
  vcl::TCanvas* canvas = FreezeControlProc(other.get(), Rect(0, 0, 120, 90), red.get());
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(WindowOf(canvas), popup);
  EXPECT_TRUE(Topmost(popup));
  RECT r;
  GetWindowRect(popup, &r);
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.right - r.left, 120);
  EXPECT_TRUE(ScreenShows(360, 245, 0xFF0000));
  ShowAndPaint(form.get());
  HWND second = Freeze();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, popup);

  // One popup is kept at most; the frame memory's release frees it.
  UnFreezeControlProc(other.get(), false);
  UnFreezeControlProc(form.get(), false);
  EXPECT_TRUE(Parked(popup));
  EXPECT_FALSE(IsWindow(second));
  ka_effect::detail::ReleaseFrameMemory();
  EXPECT_FALSE(IsWindow(popup));
}

TEST_F(PopupFreeze, FormFreedWhileFrozenTakesItsPopupAlong) {
  HWND popup = Freeze();
  ASSERT_NE(popup, nullptr);
  vcl::TForm* gone = form.get();
  form.reset();
  EXPECT_FALSE(IsWindow(popup));
  UnFreezeControlProc(gone, false);
}

}  // namespace
