// The capture into a TkaBitmap paints straight into that bitmap's pixels: for every control class
// of the library and the standard controls its picture is the platform capture's, as a TkaBitmap
// takes that over.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "controls/ka_buttonlabel.h"
#include "controls/ka_image.h"
#include "controls/ka_labels.h"
#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_panel.h"
#include "controls/ka_pngpanel.h"
#include "controls/ka_pngview.h"
#include "controls/ka_toolbar.h"
#include "core/ka_bitmap.h"
#include "tests/effects/grab_fixtures.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

using namespace grab_test;

TEST(CaptureIntoTkaBitmap, IsThePlatformCaptureForEveryControlClass) {
  controls_test::FailOnException();
  auto form = MakeForm(vcl::Bounds(40, 40, 480, 300));
  vcl::TForm* f = form.get();
  int n = 0;
  const auto place = [&](vcl::TControl* c) {
    c->SetBounds(5 + (n % 6) * 78, 5 + (n / 6) * 58, 72, 52);
    c->SetParent(f);
    ++n;
  };
  // The standard controls.
  place(new vcl::TButton(f));
  place(new vcl::TEdit(f));
  place(new vcl::TMemo(f));
  place(new vcl::TListBox(f));
  place(new vcl::TComboBox(f));
  place(new vcl::TScrollBar(f));
  place(new vcl::TLabel(f));
  place(new vcl::TGroupBox(f));
  place(new vcl::TPanel(f));
  place(new vcl::TShape(f));
  place(new vcl::TScrollBox(f));
  place(new vcl::TListView(f));
  place(new vcl::TTreeView(f));
  place(new vcl::TComboBoxEx(f));
  // The library's.
  place(new ka_controls::TkaPanel(f));
  place(new ka_controls::TkaToolBarEx(f));
  place(new ka_controls::TkaNoteBook(f));
  place(new ka_controls::TkaPageViewer(f));
  place(new ka_controls::TkaPngImagePanel(f));
  place(new ka_controls::TkaButtonLabel(f));
  place(new ka_controls::TkaXLabel(f));
  place(new ka_controls::TkaReflectLabel(f));
  place(new ka_controls::TkaPngImageView(f));
  place(new ka_controls::TkaPngXButton(f));
  place(new ka_image::TkaImage(f));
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

}  // namespace
