// GetParentImage with real controls on a shown form: the parent's background and face and the
// graphic siblings below a control, at the control's offset, each clipped to itself; windowed,
// hidden and later siblings left out; paint-copy flags and the context's state given back.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/ka_bitmap.h"
#include "core/ka_parent_image.h"
#include "tests/common/controls_fixtures.h"
#include "tests/core/surface.h"
#include "vcl/controls_customcontrol.h"
#include "vcl/controls_graphiccontrol.h"
#include "vcl/forms.h"

namespace {

using vcl::Rect;
using vcl::TColor;

bool PaintCopy(vcl::TControl* c) { return c->ControlState().Contains(vcl::csPaintCopy); }

// A windowless control that fills far beyond its own bounds (so only clipping keeps it in), and
// notes whether it and its parent were marked as painting into a copy.
class Sheet : public vcl::TGraphicControl {
 public:
  Sheet(vcl::TWinControl* parent, TColor color, vcl::TRect bounds) : vcl::TGraphicControl(nullptr), fill(color) {
    SetBoundsRect(bounds);
    SetParent(parent);
  }
  TColor fill;
  bool raise = false;
  int paints = 0;
  bool sawCopyFlags = false;

 protected:
  void Paint() override {
    ++paints;
    sawCopyFlags = PaintCopy(this) && PaintCopy(Parent());
    if (raise) throw std::runtime_error("paint failed");
    Canvas()->Brush()->SetColor(fill);
    Canvas()->FillRect(Rect(-500, -500, 500, 500));
  }
};

// A windowed panel: its brush erases, its face is a blue marker.
class Panel : public vcl::TCustomControl {
 public:
  explicit Panel(vcl::TWinControl* parent) : vcl::TCustomControl(nullptr) {
    SetBoundsRect(Rect(10, 10, 190, 140));
    SetColor(vcl::clSilver);
    SetParent(parent);
  }

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(vcl::clBlue);
    Canvas()->FillRect(Rect(70, 60, 80, 70));
  }
};

// A black copy of the control's size; its pixels as TColor.
struct Copy : core_test::Surface {
  Copy(int32_t w, int32_t h) : Surface(w, h, 0xFF000000) {}
  TColor At(int32_t x, int32_t y) { return static_cast<TColor>(core_test::Rgb(static_cast<TColor>(Surface::At(x, y)))); }
};

class ParentImage : public testing::Test {
 protected:
  void SetUp() override {
    form = controls_test::BorderlessForm(vcl::Bounds(40, 40, 200, 150), vcl::clWhite);
    panel = new Panel(form.get());
    below = new Sheet(panel, vcl::clRed, Rect(20, 20, 60, 60));
    hidden = new Sheet(panel, vcl::clLime, Rect(30, 30, 50, 50));
    hidden->SetVisible(false);
    target = new Sheet(panel, vcl::clFuchsia, Rect(30, 30, 90, 80));
    above = new Sheet(panel, vcl::clYellow, Rect(50, 50, 70, 70));
    edit = new Panel(panel);
    edit->SetBoundsRect(Rect(70, 60, 100, 100));
    form->Show();
    vcl::Application->ProcessMessages();
    for (Sheet* sheet : {below, hidden, target, above}) sheet->paints = 0;
  }

  std::unique_ptr<vcl::TForm> form;
  Panel* panel;
  Sheet *below, *hidden, *target, *above;
  Panel* edit;
};

TEST_F(ParentImage, ShowsTheParentAndTheSiblingsBelowAtTheControlsOffset) {
  Copy copy(60, 50);
  // The caller's origin and clip survive the call.
  SetViewportOrgEx(copy.bitmap.DC(), 0, 0, nullptr);
  const HRGN clip = CreateRectRgn(0, 0, 55, 50);
  SelectClipRgn(copy.bitmap.DC(), clip);

  ka_utils::GetParentImage(target, &copy.canvas);

  for (int32_t y = 0; y < 50; ++y)
    for (int32_t x = 0; x < 55; ++x) {
      // Pixel (x, y) shows the panel at (30 + x, 30 + y).
      const int32_t px = 30 + x, py = 30 + y;
      TColor expected = vcl::clSilver;
      if (px < 60 && py < 60) expected = vcl::clRed;
      else if (px >= 70 && px < 80 && py >= 60 && py < 70) expected = vcl::clBlue;  // the panel's face
      ASSERT_EQ(copy.At(x, y), expected) << x << "," << y;
    }
  EXPECT_EQ(copy.At(57, 10), 0) << "outside the caller's clip";
  EXPECT_TRUE(below->sawCopyFlags);
  EXPECT_EQ(hidden->paints + above->paints + target->paints, 0);
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{panel, below, hidden, target, above})
    EXPECT_FALSE(PaintCopy(c));

  POINT origin{1, 1};
  GetViewportOrgEx(copy.bitmap.DC(), &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  const HRGN after = CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(GetClipRgn(copy.bitmap.DC(), after), 1);
  EXPECT_TRUE(EqualRgn(after, clip));
  DeleteObject(after);
  DeleteObject(clip);
}

TEST_F(ParentImage, UnderAWindowedControlEveryOverlappingGraphicSiblingIsPainted) {
  above->SetBoundsRect(Rect(60, 50, 80, 70));  // overlaps the edit box and the target, after both
  Copy copy(30, 40);
  ka_utils::GetParentImage(edit, &copy.canvas);
  // Pixel (x, y) shows the panel at (70 + x, 60 + y).
  EXPECT_EQ(copy.At(5, 5), vcl::clYellow);
  EXPECT_EQ(copy.At(15, 5), vcl::clFuchsia);  // the see-through control is a sibling here
  EXPECT_EQ(copy.At(25, 5), vcl::clSilver);   // beyond both: their paints are clipped
  EXPECT_EQ(copy.At(5, 25), vcl::clSilver);
  EXPECT_EQ(hidden->paints, 0);
}

TEST_F(ParentImage, ARaisingPaintLeavesNoFlagsAndNoStateBehind) {
  below->raise = true;
  Copy copy(60, 50);
  EXPECT_THROW(ka_utils::GetParentImage(target, &copy.canvas), std::runtime_error);
  EXPECT_FALSE(PaintCopy(panel));
  EXPECT_FALSE(PaintCopy(below));
  POINT origin{1, 1};
  GetViewportOrgEx(copy.bitmap.DC(), &origin);
  EXPECT_EQ(origin.x, 0);
  const HRGN none = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(copy.bitmap.DC(), none), 0);
  DeleteObject(none);
}

TEST_F(ParentImage, AFormGivesItsBackgroundButNotItsFace) {
  form->OnPaint = [this](vcl::TObject*) {
    form->Canvas()->Brush()->SetColor(vcl::clBlue);
    form->Canvas()->FillRect(Rect(0, 0, 200, 150));
  };
  auto* onForm = new Sheet(form.get(), vcl::clRed, Rect(0, 0, 5, 5));
  Copy copy(5, 5);
  ka_utils::GetParentImage(onForm, &copy.canvas);
  EXPECT_EQ(copy.At(2, 2), vcl::clWhite);

  form->SetFormStyle(vcl::fsMDIForm);  // the MDI client's background instead (we make none)
  Copy mdi(5, 5);
  ka_utils::GetParentImage(onForm, &mdi.canvas);
  EXPECT_EQ(mdi.At(2, 2), 0);
  form->SetFormStyle(vcl::fsNormal);

  ka_utils::GetParentImage(nullptr, &copy.canvas);
  Sheet orphan(nullptr, vcl::clRed, Rect(0, 0, 5, 5));
  ka_utils::GetParentImage(&orphan, &copy.canvas);
}

}  // namespace
