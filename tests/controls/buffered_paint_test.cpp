// Double-buffered painting of the owner-drawn controls: the buffer covers only the part being
// painted, and a control painted into another's image of what lies under it draws straight
// into that image.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controls/ka_imagelist.h"
#include "controls/ka_labels.h"
#include "controls/ka_panel.h"
#include "controls/ka_pngimagelist.h"
#include "controls/ka_pngpanel.h"
#include "controls/ka_pngview.h"
#include "controls/ka_toolbar.h"
#include "controls/ka_xbutton.h"
#include "tests/controls/look_fixture.h"
#include "tests/controls/png_fixture.h"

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

// Containers at sizes no bitmap could have and in the largest font (a form file may hold them):
// each paint draws the part showing and raises nothing, whether its window was made at that size
// or took the largest size the system gives a window.
TEST_F(BufferedPaintTest, HugeContainersPaintThePartShowing) {
  auto* pngs = new ka_pngimagelist::TkaPngImageList(form.get());
  pngs->SetPngWidth(6);
  pngs->SetPngHeight(4);
  pngs->PngImages()->Add();
  pngs->PngImages()->Items(0)->SetPngImage(png_test::SolidPng(6, 4, 0x3366CC).get());
  // A red 2 x 2 corner on blue: every rule shows red at (1, 1), the face's corner pixel.
  auto* pictures = new ka_imagelist::TkaImageList(form.get());
  vcl::TBitmap* corner = pictures->Images()->Add()->Picture()->Bitmap();
  corner->SetSize(8, 6);
  corner->Canvas()->Brush()->SetColor(vcl::clBlue);
  corner->Canvas()->FillRect(vcl::Rect(0, 0, 8, 6));
  corner->Canvas()->Brush()->SetColor(vcl::clRed);
  corner->Canvas()->FillRect(vcl::Rect(0, 0, 2, 2));
  const auto panel = [&](ka_controls::TkaBGDrawType Rule) {
    return [&, Rule]() -> vcl::TWinControl* {
      auto* p = new ka_controls::TkaPanel(form.get());
      p->SetBGImageList(pictures);
      p->SetBGImageIndex(0);
      p->SetBGDrawType(Rule);
      return p;
    };
  };
  struct Case {
    const char* name;
    std::function<vcl::TWinControl*()> make;
    uint32_t corner;
  } cases[] = {
      {"glow toolbar",
       [&]() -> vcl::TWinControl* {
         auto* t = new ka_controls::TkaToolBarEx(form.get());
         t->SetColor(RGB(128, 128, 128));
         t->SetImages(pngs);
         for (int i = 0; i < 3; ++i) t->Items()->Add()->SetImageIndex(0);
         t->Items()->GetItem(1)->Active = true;
         t->HintFont()->SetHeight(-vcl::TFont::MaxHeight);
         return t;
       },
       0x808080},
      {"panel, tiled", panel(ka_controls::kaBGTile), 0xFF0000},
      {"panel, stretched", panel(ka_controls::kaBGStretch), 0xFF0000},
      {"panel, stretched across", panel(ka_controls::kaBGVertStretch), 0xFF0000},
      {"panel, stretched down", panel(ka_controls::kaBGHorzStretch), 0xFF0000},
      {"PNG panel",
       [&]() -> vcl::TWinControl* {
         auto* p = new ka_controls::TkaPngImagePanel(form.get());
         p->SetPngImageList(pngs);
         p->SetImageIndex(0);
         return p;
       },
       0x3366CC},
  };
  const std::pair<int, int> sizes[] = {{INT_MAX, 80}, {320, INT_MAX}, {INT_MAX, INT_MAX}};
  for (const Case& c : cases) {
    for (const auto& [width, height] : sizes) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(width) + " x " + std::to_string(height));
      vcl::TWinControl* control = c.make();
      control->Font()->SetHeight(-vcl::TFont::MaxHeight);
      // As a form file makes it: its size first, its window after.
      control->SetBounds(0, 0, width, height);
      control->SetParent(form.get());
      Repaint();
      ASSERT_EQ(control->Width(), width);
      png_test::Surface painted(320, 200);
      control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(painted.canvas()->Handle()));
      EXPECT_EQ(painted.at(1, 1), c.corner);
      png_test::Surface copy(320, 200);
      control->PaintTo(copy.canvas(), 0, 0);
      // Sized again with its window made: as large as the system lets a window be.
      control->SetBounds(0, 0, 1, 1);
      control->SetBounds(0, 0, width, height);
      control->Repaint();
      EXPECT_EQ(WindowPixel(1, 1), c.corner);
      delete control;
    }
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
