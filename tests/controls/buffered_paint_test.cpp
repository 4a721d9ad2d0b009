// Double-buffered painting of the owner-drawn controls: the buffer covers only the part being
// painted, and a control painted into another's image of what lies under it draws straight
// into that image.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "controls/ka_labels.h"
#include "controls/ka_pngview.h"
#include "controls/ka_xbutton.h"
#include "tests/controls/look_fixture.h"

namespace {

using namespace look_test;

using BufferedPaintTest = LookTest;

// Sizes no bitmap could have (a form file may hold them): each paint buffers the part showing
// and raises nothing; what shows below the label still shows.
TEST_F(BufferedPaintTest, HugeControlsPaintThePartShowing) {
  struct Case {
    const char* name;
    std::function<vcl::TControl*(vcl::TForm*)> make;
    int width, height;
  } cases[] = {
      {"glow label",
       [](vcl::TForm* f) -> vcl::TControl* {
         auto* label = new ka_controls::TkaXLabel(f);
         label->SetAutoSize(false);
         label->SetCaption(L"Huge");
         label->SetDoubleBuffered(true);
         return label;
       },
       40000, 40000},
      {"reflection label",
       [](vcl::TForm* f) -> vcl::TControl* {
         auto* label = new ka_controls::TkaReflectLabel(f);
         label->SetAutoSize(false);
         label->SetCaption(L"Huge");
         return label;
       },
       INT_MAX, 60},
      {"reflection label in a giant font",
       [](vcl::TForm* f) -> vcl::TControl* {
         auto* label = new ka_controls::TkaReflectLabel(f);
         label->Font()->SetHeight(-4096);
         label->SetLeft(300);  // clear of what lies below
         label->SetCaption(L"Huge words");
         return label;
       },
       0, 0},
      {"picture button", [](vcl::TForm* f) -> vcl::TControl* { return new ka_controls::TkaXButton(f); }, INT_MAX, 60},
      {"PNG view",
       [](vcl::TForm* f) -> vcl::TControl* {
         auto* view = new ka_controls::TkaPngImageView(f);
         view->SetDoubleBuffered(true);
         return view;
       },
       40000, 40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* below = new controls_test::Swatch(form.get(), vcl::clBlue, vcl::Rect(200, 150, 220, 170));
    vcl::TControl* control = c.make(form.get());
    control->SetParent(form.get());
    if (c.width > 0) control->SetBounds(0, 0, c.width, c.height);
    Repaint();
    EXPECT_EQ(WindowPixel(210, 160), 0x0000FFu);
    delete control;
    delete below;
  }
}

// Labels stacked over a counted control: repainting the top one paints what lies under it once,
// not once more for every buffered label in between.
TEST_F(BufferedPaintTest, StackedBufferedLabelsPaintWhatLiesBelowOnce) {
  auto* bottom = new controls_test::Swatch(form.get(), vcl::clBlue, vcl::Rect(0, 0, 200, 100));
  std::vector<ka_controls::TkaXLabel*> labels;
  for (int i = 0; i < 10; ++i) {
    auto* label = new ka_controls::TkaXLabel(form.get());
    label->SetAutoSize(false);
    label->SetBounds(10 + 4 * i, 10 + 4 * i, 120, 40);
    label->SetCaption(L"Stacked");
    label->SetDoubleBuffered(true);
    label->SetParent(form.get());
    labels.push_back(label);
  }
  Repaint();
  bottom->paints = 0;
  labels.back()->Repaint();
  EXPECT_EQ(bottom->paints, 1);
  EXPECT_EQ(WindowPixel(5, 5), 0x0000FFu);
}

}  // namespace
