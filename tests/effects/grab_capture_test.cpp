// Capture of controls into bitmaps: a form with nested bordered and borderless windowed children
// looks exactly as on screen, children clipped to their parents (also when scrolled out on the
// left or top), hidden ones absent; rectangles outside or partly outside the control; the screen
// grab.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ka_bitmap.h"
#include "effects/ka_grab.h"
#include "tests/effects/grab_fixtures.h"

namespace {

using namespace grab_test;
using controls_test::Swatch;

constexpr int kLeft = 60, kTop = 60, kWidth = 300, kHeight = 220;

class CaptureTest : public testing::Test {
 protected:
  void SetUp() override {
    controls_test::FailOnException();
    form = MakeForm(vcl::Bounds(kLeft, kTop, kWidth, kHeight));
    new Swatch(form.get(), vcl::clYellow, Rect(5, 5, 40, 40));  // partly under the frame
    frame = new Marked(form.get(), vcl::clAqua, vcl::Bounds(20, 20, 200, 150), true, true);
    // Children of the bordered frame: scrolled out on the left and top, sticking out on the
    // right and bottom, touching the left edge, a nested bordered container, a hidden one.
    new Marked(frame, vcl::clRed, vcl::Bounds(-10, -8, 50, 40));
    new Marked(frame, vcl::clLime, vcl::Bounds(150, 110, 80, 60));
    new Marked(frame, vcl::clFuchsia, vcl::Bounds(0, 60, 30, 30));
    new Swatch(frame, vcl::clMaroon, vcl::Bounds(100, 5, 30, 20));
    auto* nested = new Marked(frame, vcl::clTeal, vcl::Bounds(60, 40, 70, 70), true, true);
    new Swatch(nested, vcl::clNavy, vcl::Bounds(40, 40, 20, 20));
    new Marked(nested, vcl::clOlive, vcl::Bounds(-5, 10, 30, 20));
    hidden = new Marked(frame, vcl::clBlack, vcl::Bounds(140, 20, 20, 20));
    hidden->SetVisible(false);
    new Marked(form.get(), vcl::clPurple, vcl::Bounds(230, 30, 60, 60));
    ShowAndPaint(form.get());
  }

  std::unique_ptr<vcl::TForm> form;
  Marked* frame = nullptr;
  Marked* hidden = nullptr;
};

TEST_F(CaptureTest, FormLooksAsOnScreenAlsoWhenHidden) {
  auto screen = ScreenPicture(vcl::Bounds(kLeft, kTop, kWidth, kHeight));
  auto captured = Capture(form.get(), Rect(0, 0, kWidth, kHeight));
  EXPECT_EQ(captured->Diff(*screen), "");
  // The graphic control under the frame, the frame's own marks, a child's mark at its place.
  EXPECT_EQ(captured->at(6, 6), Rgb(vcl::clYellow));
  EXPECT_EQ(captured->at(20 + 2 + 196 - 1, 22), Rgb(vcl::clBlack));

  form->Hide();
  controls_test::Pump(20);
  auto hidden_form = Capture(form.get(), Rect(0, 0, kWidth, kHeight));
  EXPECT_EQ(hidden_form->Diff(*captured), "");
}

TEST_F(CaptureTest, ControlAloneLooksAsOnScreen) {
  const vcl::TPoint at = frame->ClientToScreen({0, 0});
  auto screen = ScreenPicture(vcl::Bounds(at.X - 2, at.Y - 2, 200, 150));
  auto captured = Capture(frame, Rect(0, 0, 200, 150));
  EXPECT_EQ(captured->Diff(*screen), "");
}

TEST_F(CaptureTest, RectanglesOutsideAndPartlyOutside) {
  auto full = Capture(form.get(), Rect(0, 0, kWidth, kHeight));
  struct Case {
    const char* name;
    TRect rect;
    TRect inside;  // the part on the form, in the result's coordinates
  } cases[] = {
      {"outside", Rect(400, 400, 420, 410), {}},
      {"right and bottom", Rect(250, 180, 350, 260), Rect(0, 0, 50, 40)},
      {"left and top", Rect(-30, -20, 40, 30), Rect(30, 20, 70, 50)},
      {"inside", Rect(100, 50, 180, 120), Rect(0, 0, 80, 70)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<vcl::TBitmap> bitmap(ka_grab::GrabToBitmap(form.get(), c.rect));
    ASSERT_EQ(bitmap->Width(), c.rect.Right - c.rect.Left);
    ASSERT_EQ(bitmap->Height(), c.rect.Bottom - c.rect.Top);
    auto picture = PictureOf(bitmap.get());
    EXPECT_EQ(DiffIn(*picture, c.inside, *full, c.rect.Left + c.inside.Left, c.rect.Top + c.inside.Top), "");
    for (int y = 0; y < bitmap->Height(); ++y)
      for (int x = 0; x < bitmap->Width(); ++x)
        if (!PtInRect(vcl::AsRECT(&c.inside), {x, y})) {
          ASSERT_EQ(picture->at(x, y), 0xFFFFFFu) << x << "," << y;
        }
  }
}

TEST_F(CaptureTest, EmptyRectanglesAndControlsThatPaintNothingAlone) {
  for (TRect r : {Rect(10, 10, 10, 50), Rect(10, 10, 50, 10), Rect(50, 50, 10, 10)}) {
    std::unique_ptr<vcl::TBitmap> bitmap(ka_grab::GrabToBitmap(form.get(), r));
    EXPECT_TRUE(bitmap->Empty());
  }
  auto* swatch = new Swatch(form.get(), vcl::clRed, vcl::Bounds(250, 150, 20, 20));
  const vcl::TControl* nothing_alone[] = {hidden, swatch};
  for (const vcl::TControl* c : nothing_alone) {
    auto picture = Capture(const_cast<vcl::TControl*>(c), Rect(0, 0, 20, 20));
    EXPECT_EQ(picture->at(10, 10), 0xFFFFFFu) << c->ClassName();
  }
  EXPECT_EQ(Capture(nullptr, Rect(0, 0, 5, 5))->at(2, 2), 0xFFFFFFu);
}

TEST_F(CaptureTest, TkaBitmapAndDesktopForms) {
  std::unique_ptr<vcl::TBitmap> plain(ka_grab::GrabToBitmap(form.get(), Rect(0, 0, kWidth, kHeight)));
  std::unique_ptr<ka_bitmap::TkaBitmap> ka(ka_grab::GrabTokaBitmap(form.get(), Rect(0, 0, kWidth, kHeight)));
  ASSERT_EQ(ka->Width(), kWidth);
  ASSERT_EQ(ka->Height(), kHeight);
  EXPECT_FALSE(ka->AlphaBlend());
  auto expected = PictureOf(plain.get());
  std::unique_ptr<ka_bitmap::TkaBitmap> desktop(ka_grab::GrabDesktopToVoBitmap(vcl::Bounds(kLeft, kTop, kWidth, kHeight)));
  ASSERT_EQ(desktop->Width(), kWidth);
  for (int y = 0; y < kHeight; y += 7)
    for (int x = 0; x < kWidth; x += 5) {
      ASSERT_EQ(ka->GetScanLine(y)[x] & 0xFFFFFF, expected->at(x, y)) << x << "," << y;
      ASSERT_EQ(desktop->GetScanLine(y)[x] & 0xFFFFFF, expected->at(x, y)) << x << "," << y;
    }
  std::unique_ptr<ka_bitmap::TkaBitmap> empty(ka_grab::GrabTokaBitmap(form.get(), Rect(0, 0, 0, 0)));
  EXPECT_TRUE(empty->Empty());
}

// A container counting the paints of its client.
class Counted : public Marked {
 public:
  using Marked::Marked;
  int paints = 0;

 protected:
  void Paint() override {
    ++paints;
    Marked::Paint();
  }
};

// A graphic control that darkens what lies below it by half: painted twice over the same
// background it comes out darker than once.
class Shade : public vcl::TGraphicControl {
 public:
  Shade(vcl::TWinControl* parent, TRect bounds) : vcl::TGraphicControl(nullptr) {
    SetBoundsRect(bounds);
    SetParent(parent);
  }

 protected:
  void Paint() override {
    HDC dc = Canvas()->Handle();
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x) {
        const COLORREF below = GetPixel(dc, x, y);
        SetPixel(dc, x, y, RGB(GetRValue(below) / 2, GetGValue(below) / 2, GetBValue(below) / 2));
      }
  }
};

// A capture paints each container's client once, bordered or not, and the form's, as the screen
// does; graphic children that blend into what lies below them come out as on screen.
TEST(CaptureOfContainers, PaintsEachClientOnceAsTheScreenDoes) {
  controls_test::FailOnException();
  auto form = MakeForm(vcl::Bounds(kLeft, kTop, 240, 130));
  int form_paints = 0;
  form->OnPaint = [&](vcl::TObject*) { ++form_paints; };
  auto* bordered = new Counted(form.get(), vcl::clAqua, vcl::Bounds(10, 10, 100, 110), true, true);
  auto* plain = new Counted(form.get(), vcl::clLime, vcl::Bounds(120, 10, 100, 110), false, true);
  new Marked(bordered, vcl::clRed, vcl::Bounds(20, 20, 40, 40));
  new Marked(plain, vcl::clRed, vcl::Bounds(50, 60, 70, 40));  // sticking out
  ShowAndPaint(form.get());
  const auto capture_counting = [&] {
    form_paints = bordered->paints = plain->paints = 0;
    auto screen = ScreenPicture(vcl::Bounds(kLeft, kTop, 240, 130));
    EXPECT_EQ(Capture(form.get(), Rect(0, 0, 240, 130))->Diff(*screen), "");
    return std::vector<int>{form_paints, bordered->paints, plain->paints};
  };
  EXPECT_EQ(capture_counting(), std::vector<int>({1, 1, 1}));

  for (vcl::TWinControl* holder : std::initializer_list<vcl::TWinControl*>{form.get(), bordered, plain}) {
    new Swatch(holder, vcl::clMaroon, vcl::Bounds(2, 80, 20, 20));
    new Shade(holder, vcl::Bounds(2, 2, 12, 12));
  }
  ShowAndPaint(form.get());
  EXPECT_EQ(capture_counting(), std::vector<int>({1, 1, 1}));
}

}  // namespace
