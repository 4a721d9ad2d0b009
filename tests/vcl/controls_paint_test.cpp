// Painting of a form with windowed children and overlapping graphic controls: the screen, PaintTo
// and WM_PRINT give the same picture, in Z order; a graphic control's canvas works outside paint.
#include <gtest/gtest.h>

#include <memory>

#include "tests/common/controls_fixtures.h"

namespace {

using namespace controls_test;
using vcl::Rect;

class PaintTest : public testing::Test {
 protected:
  void SetUp() override {
    FailOnException();
    form = BorderlessForm(vcl::Bounds(40, 40, 200, 150), vcl::clWhite);
    yellow = new Swatch(form.get(), vcl::clYellow, Rect(0, 0, 30, 30));   // partly under the block
    red = new Swatch(form.get(), vcl::clRed, Rect(60, 70, 110, 120));
    green = new Swatch(form.get(), vcl::clLime, Rect(80, 90, 130, 140));  // over red: added later
    block = new Block(form.get(), vcl::clBlue, Rect(10, 10, 50, 50));
    form->Show();
    vcl::Application->ProcessMessages();
    form->Repaint();
  }

  // What the form shows on screen now.
  void Screenshot(Picture& picture) {
    HDC dc = GetDC(form->Handle());
    BitBlt(picture.dc(), 0, 0, 200, 150, dc, 0, 0, SRCCOPY);
    ReleaseDC(form->Handle(), dc);
  }

  std::unique_ptr<vcl::TForm> form;
  Swatch *yellow, *red, *green;
  Block* block;
};

TEST_F(PaintTest, ScreenPaintToAndPrintShowTheSamePictureInZOrder) {
  Picture painted(200, 150), printed(200, 150), screen(200, 150);
  form->PaintTo(painted.dc(), 0, 0);
  SendMessageW(form->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(printed.dc()),
               PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  Screenshot(screen);

  struct Probe {
    int x, y;
    vcl::TColor color;
  } probes[] = {
      {5, 5, vcl::clYellow},    // graphic control in the open
      {20, 20, vcl::clBlue},    // windowed child over the graphic control
      {65, 75, vcl::clRed},     // lower graphic control
      {100, 100, vcl::clLime},  // the later one over it
      {190, 10, vcl::clWhite},  // the form's background
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(painted.at(p.x, p.y), Rgb(p.color));
  }
  EXPECT_EQ(painted.Diff(printed), "");
  EXPECT_EQ(painted.Diff(screen), "");

  // Bringing red to the front changes what shows where the two overlap, everywhere alike.
  red->BringToFront();
  form->Repaint();
  Picture front(200, 150), front_screen(200, 150);
  form->PaintTo(front.dc(), 0, 0);
  Screenshot(front_screen);
  EXPECT_EQ(front.at(100, 100), Rgb(vcl::clRed));
  EXPECT_EQ(front.Diff(front_screen), "");
}

TEST_F(PaintTest, DoubleBufferedFormPaintsTheSame) {
  Picture before(200, 150), after(200, 150);
  form->PaintTo(before.dc(), 0, 0);
  form->SetDoubleBuffered(true);
  form->Repaint();
  Screenshot(after);
  EXPECT_EQ(before.Diff(after), "");
}

TEST_F(PaintTest, GraphicCanvasOutsidePaintDrawsAtTheControlClipped) {
  red->SendToBack();
  form->Repaint();
  vcl::TCanvas* canvas = red->Canvas();
  canvas->Brush()->SetColor(vcl::clBlack);
  canvas->FillRect(Rect(-100, -100, 400, 400));  // far beyond the control
  vcl::FreeDeviceContexts();

  Picture screen(200, 150);
  Screenshot(screen);
  EXPECT_EQ(screen.at(61, 71), 0u);                    // the control's own place
  EXPECT_EQ(screen.at(109, 119), 0u);                  // ... to its last pixel, over green
  EXPECT_EQ(screen.at(59, 71), Rgb(vcl::clWhite));     // left of it
  EXPECT_EQ(screen.at(111, 119), Rgb(vcl::clLime));    // right of it
  EXPECT_EQ(screen.at(20, 20), Rgb(vcl::clBlue));      // windowed siblings are not drawn over
}

TEST_F(PaintTest, GraphicControlsPaintOnlyWhenVisibleAndThroughWmPaintWithADc) {
  green->SetVisible(false);
  Picture picture(200, 150);
  form->PaintTo(picture.dc(), 0, 0);
  EXPECT_EQ(picture.at(120, 130), Rgb(vcl::clWhite));
  EXPECT_EQ(picture.at(100, 100), Rgb(vcl::clRed));

  // A graphic control answers WM_PAINT with a DC by painting into it at the DC's origin.
  Picture own(50, 50);
  const int before = red->paints;
  red->Perform(WM_PAINT, reinterpret_cast<WPARAM>(own.dc()));
  EXPECT_EQ(red->paints, before + 1);
  EXPECT_EQ(own.at(0, 0), Rgb(vcl::clRed));
  EXPECT_EQ(own.at(49, 49), Rgb(vcl::clRed));
}

}  // namespace

namespace {

// An opaque graphic control repaints itself, and the controls above it, straight onto its place
// in the parent's window, without the parent repainting what lies under it.
TEST_F(PaintTest, AnOpaqueGraphicControlRepaintsInItsPlace) {
  red->SetControlStyle(red->ControlStyle() + vcl::TControlStyle{vcl::csOpaque});
  red->fill = vcl::clBlack;
  red->Repaint();
  vcl::FreeDeviceContexts();
  Picture screen(200, 150);
  Screenshot(screen);
  EXPECT_EQ(screen.at(65, 75), Rgb(vcl::clBlack));
  EXPECT_EQ(screen.at(100, 100), Rgb(vcl::clLime)) << "the control above it";
}

}  // namespace
