// The capture into a TkaBitmap paints straight into that bitmap's pixels: for every control class
// of the library and the standard controls its picture is the platform capture's, as a TkaBitmap
// takes that over.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "controls/ka_buttonlabel.h"
#include "controls/ka_image.h"
#include "controls/ka_labels.h"
#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_panel.h"
#include "controls/ka_pngpanel.h"
#include "controls/ka_pngview.h"
#include "controls/ka_pngxbutton.h"
#include "controls/ka_toolbar.h"
#include "core/ka_bitmap.h"
#include "core/ka_utils_controls.h"
#include "tests/effects/grab_fixtures.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

using namespace grab_test;

// One control of every class of the library and of the standard controls, each handed to Place
// (which sets its parent and bounds).
template <class F>
void MakeEveryControlClass(vcl::TComponent* Owner, F Place) {
  // The standard controls.
  Place(new vcl::TButton(Owner));
  Place(new vcl::TEdit(Owner));
  Place(new vcl::TMemo(Owner));
  Place(new vcl::TListBox(Owner));
  Place(new vcl::TComboBox(Owner));
  Place(new vcl::TScrollBar(Owner));
  Place(new vcl::TLabel(Owner));
  Place(new vcl::TGroupBox(Owner));
  Place(new vcl::TPanel(Owner));
  Place(new vcl::TShape(Owner));
  Place(new vcl::TScrollBox(Owner));
  Place(new vcl::TListView(Owner));
  Place(new vcl::TTreeView(Owner));
  Place(new vcl::TComboBoxEx(Owner));
  // The library's.
  Place(new ka_controls::TkaPanel(Owner));
  Place(new ka_controls::TkaToolBarEx(Owner));
  Place(new ka_controls::TkaNoteBook(Owner));
  Place(new ka_controls::TkaPageViewer(Owner));
  Place(new ka_controls::TkaPngImagePanel(Owner));
  Place(new ka_controls::TkaButtonLabel(Owner));
  Place(new ka_controls::TkaXLabel(Owner));
  Place(new ka_controls::TkaReflectLabel(Owner));
  Place(new ka_controls::TkaPngImageView(Owner));
  Place(new ka_controls::TkaPngXButton(Owner));
  Place(new ka_image::TkaImage(Owner));
}

TEST(CaptureIntoTkaBitmap, IsThePlatformCaptureForEveryControlClass) {
  controls_test::FailOnException();
  auto form = MakeForm(vcl::Bounds(40, 40, 480, 300));
  vcl::TForm* f = form.get();
  int n = 0;
  MakeEveryControlClass(f, [&](vcl::TControl* c) {
    c->SetBounds(5 + (n % 6) * 78, 5 + (n / 6) * 58, 72, 52);
    c->SetParent(f);
    ++n;
  });
  ShowAndPaint(f);
  SetFocus(nullptr);
  controls_test::Pump(20);

  // Beyond the form on every side too: what no control paints stays white.
  const TRect area = vcl::Rect(-6, -4, 490, 306);
  std::unique_ptr<vcl::TBitmap> platform(ka_grab::GrabToBitmap(f, area));
  ka_bitmap::TkaBitmap want;
  want.Assign(platform.get());
  std::unique_ptr<ka_bitmap::TkaBitmap> got(ka_grab::GrabTokaBitmap(f, area));
  ASSERT_EQ(got->Width(), want.Width());
  ASSERT_EQ(got->Height(), want.Height());
  for (int i = 0; i < want.Width() * want.Height(); ++i)
    ASSERT_EQ(got->Bits()[i], want.Bits()[i]) << "at " << i % want.Width() << "," << i / want.Width();
  EXPECT_EQ(got->AlphaBlend(), want.AlphaBlend());

  std::unique_ptr<ka_bitmap::TkaBitmap> empty(ka_grab::GrabTokaBitmap(f, vcl::Rect(10, 10, 10, 40)));
  EXPECT_TRUE(empty->Empty());
}

// Windowed children sticking out of their parent are painted apart, one after the other in a
// buffer the capture keeps for all of them, which an earlier, larger one has painted: each shows
// what it shows captured alone, on white as its parent is (whose white has no alpha of its own).
TEST(CaptureIntoTkaBitmap, ControlsSharingTheBufferLookAsCapturedAlone) {
  controls_test::FailOnException();
  auto form = MakeForm(vcl::Bounds(40, 40, 480, 300));
  vcl::TForm* f = form.get();
  const auto holder = [&](int n) {
    auto* h = new Marked(f, vcl::clWhite, vcl::Bounds(5 + (n % 6) * 78, 5 + (n / 6) * 58, 72, 52), false, true);
    h->mark = vcl::clWhite;
    return h;
  };
  new Marked(holder(0), vcl::clRed, vcl::Bounds(2, 2, 300, 200));
  std::vector<vcl::TControl*> apart;
  MakeEveryControlClass(f, [&](vcl::TControl* c) {
    c->SetBounds(30, 20, 72, 52);  // the holder shows its 42 x 32 top-left part
    c->SetParent(holder(int(apart.size()) + 1));
    apart.push_back(c);
  });
  ShowAndPaint(f);
  SetFocus(nullptr);
  controls_test::Pump(20);

  std::unique_ptr<ka_bitmap::TkaBitmap> whole(ka_grab::GrabTokaBitmap(f, vcl::Rect(0, 0, 480, 300)));
  for (vcl::TControl* c : apart) {
    // A graphic control is part of its parent's painting.
    if (!dynamic_cast<vcl::TWinControl*>(c)) continue;
    SCOPED_TRACE(vcl::ToUtf8(c->ClassName()));
    std::unique_ptr<ka_bitmap::TkaBitmap> alone(ka_grab::GrabTokaBitmap(c, vcl::Rect(0, 0, 42, 32)));
    const vcl::TPoint at = f->ScreenToClient(c->ClientToScreen({0, 0}));
    const vcl::TPoint client = ka_utils::GetClientOrigin(c);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 42; ++x)
        ASSERT_EQ(whole->GetPixel(at.X - client.X + x, at.Y - client.Y + y) & 0xFFFFFF, alone->GetPixel(x, y) & 0xFFFFFF)
            << "at " << x << "," << y;
  }
}

}  // namespace
