// The image control: where its picture goes (stretched, centred, proportional), transparency,
// the change handler of its picture and the canvas that draws into the picture.
#include <gtest/gtest.h>

#include "tests/vcl/stdctrls_fixture.h"
#include "vcl/extctrls.h"

namespace {

using namespace stdctrls_test;

// A w x h bitmap filled with Fill whose bottom-left pixel (the transparent colour) is Key.
void FillPicture(vcl::TPicture* picture, int w, int h, vcl::TColor fill, vcl::TColor key) {
  // The bitmap starts at w x h filled with Fill, then Key covers the left half of the bottom half.
  // For 20 x 10 that is x < 10, y >= 5.
  vcl::TBitmap bitmap(w, h);
  bitmap.Canvas()->Brush()->SetColor(fill);
  bitmap.Canvas()->FillRect(vcl::Rect(0, 0, w, h));
  bitmap.Canvas()->Brush()->SetColor(key);
  bitmap.Canvas()->FillRect(vcl::Rect(0, h / 2, w / 2, h));
  picture->SetGraphic(&bitmap);
}

TEST(Image, DestRectPlacesThePictureAsAsked) {
  // Expected rectangles for the 200 x 100 control. Centring gives (200 - 40) / 2 = 80 and (100 -
  // 20) / 2 = 40; a 300-wide picture gets a left of -50. Proportional scales by the smaller ratio:
  // 40 x 10 scales by min(5, 10) into 200 x 50, and 10 x 40 by 2.5 into 25 x 100, which centred
  // starts at 87.
  struct Case {
    const char* what;
    int pw, ph;
    bool stretch, center, proportional;
    vcl::TRect expected;
  } cases[] = {
      {"plain", 40, 20, false, false, false, vcl::Rect(0, 0, 40, 20)},
      {"centred", 40, 20, false, true, false, vcl::Rect(80, 40, 120, 60)},
      {"centred, larger than the control", 300, 20, false, true, false, vcl::Rect(-50, 40, 250, 60)},
      {"stretched", 40, 20, true, false, false, vcl::Rect(0, 0, 200, 100)},
      {"stretched proportionally, wide", 40, 10, true, false, true, vcl::Rect(0, 0, 200, 50)},
      {"stretched proportionally, tall", 10, 40, true, false, true, vcl::Rect(0, 0, 25, 100)},
      {"proportional and centred", 10, 40, true, true, true, vcl::Rect(87, 0, 112, 100)},
      {"proportional shrinks a large picture only", 400, 100, false, false, true, vcl::Rect(0, 0, 200, 50)},
      {"proportional keeps a small picture", 40, 20, false, false, true, vcl::Rect(0, 0, 40, 20)},
  };
  vcl::TImage image(nullptr);
  image.SetBounds(0, 0, 200, 100);
  for (const Case& c : cases) {
    // Every case resets the picture and all three flags, so nothing carries over from the previous
    // case.
    FillPicture(image.Picture(), c.pw, c.ph, vcl::clRed, vcl::clRed);
    image.SetStretch(c.stretch);
    image.SetCenter(c.center);
    image.SetProportional(c.proportional);
    EXPECT_EQ(image.DestRect(), c.expected) << c.what;
  }
}

TEST(Image, PaintsStretchedCentredAndTransparentOnItsParent) {
  auto owner = ShowColouredForm(vcl::clBlue, 220, 120);
  vcl::TForm& form = *owner;
  auto* image = new vcl::TImage(&form);
  image->SetParent(&form);
  image->SetBounds(10, 10, 200, 100);
  // A 20 x 10 red picture with lime at x < 10, y >= 5, placed at (10, 10) in the form.
  FillPicture(image->Picture(), 20, 10, vcl::clRed, vcl::clLime);
  Pump(30);
  auto shot = [&] {
    auto p = std::make_unique<Picture>(220, 120);
    form.PaintTo(p->dc(), 0, 0);
    return p;
  };
  auto plain = shot();
  EXPECT_EQ(plain->at(10 + 15, 10 + 2), Rgb(vcl::clRed));
  EXPECT_EQ(plain->at(10 + 2, 10 + 8), Rgb(vcl::clLime));
  EXPECT_EQ(plain->at(10 + 100, 10 + 50), Rgb(vcl::clBlue)) << "outside the picture the parent shows";
  image->SetStretch(true);
  auto stretched = shot();
  // Stretched tenfold, form point (160, 30) maps to picture (15, 2), which is red, and (60, 90)
  // maps to (5, 8), which is lime.
  EXPECT_EQ(stretched->at(10 + 150, 10 + 20), Rgb(vcl::clRed));
  EXPECT_EQ(stretched->at(10 + 50, 10 + 80), Rgb(vcl::clLime));
  image->SetTransparent(true);
  auto transparent = shot();
  EXPECT_EQ(transparent->at(10 + 150, 10 + 20), Rgb(vcl::clRed));
  EXPECT_EQ(transparent->at(10 + 50, 10 + 80), Rgb(vcl::clBlue)) << "the key colour lets the parent through";
  image->SetStretch(false);
  image->SetTransparent(false);
  image->SetCenter(true);
  auto centred = shot();
  // Centred, the picture covers (90, 45) to (110, 55) in the control, so (95, 46) falls on picture
  // (5, 1), above the key.
  EXPECT_EQ(centred->at(10 + 95, 10 + 46), Rgb(vcl::clRed));
  EXPECT_EQ(centred->at(10 + 5, 10 + 5), Rgb(vcl::clBlue));
}

TEST(Image, PictureChangesReachTheHandlerAndAutoSize) {
  vcl::TImage image(nullptr);
  image.SetAutoSize(true);
  int changes = 0;
  // A descendant chains the picture's handler, as the animated image does.
  vcl::TNotifyEvent platform_handler = image.Picture()->OnChange;
  image.Picture()->OnChange = [&](vcl::TObject* sender) {
    ++changes;
    platform_handler(sender);
  };
  FillPicture(image.Picture(), 30, 16, vcl::clRed, vcl::clRed);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(image.Width(), 30) << "the image's own handling ran through the chain";
  EXPECT_EQ(image.Height(), 16);
  image.Canvas()->Pixel(0, 0);
  image.Canvas()->SetPixel(1, 1, vcl::clBlue);
  EXPECT_GE(changes, 2) << "drawing on the canvas changes the picture";
  // The picture's graphic is a bitmap, and the pixel drawn through the image canvas lands in it.
  EXPECT_EQ(static_cast<vcl::TBitmap*>(image.Picture()->Graphic())->Canvas()->Pixel(1, 1), vcl::clBlue);
}

TEST(Image, CanvasMakesABitmapAndRefusesOtherGraphics) {
  vcl::TImage image(nullptr);
  image.SetBounds(0, 0, 32, 24);
  image.Canvas()->Brush()->SetColor(vcl::clRed);
  image.Canvas()->FillRect(vcl::Rect(0, 0, 32, 24));
  // Drawing on an empty picture's canvas creates a bitmap the size of the control, 32 x 24.
  ASSERT_NE(dynamic_cast<vcl::TBitmap*>(image.Picture()->Graphic()), nullptr);
  EXPECT_EQ(image.Picture()->Width(), 32);
  vcl::TIcon icon;
  image.Picture()->SetGraphic(&icon);
  // With an icon as the graphic, no canvas is given and EInvalidOperation is raised.
  EXPECT_THROW(image.Canvas(), vcl::EInvalidOperation);
}

}  // namespace
