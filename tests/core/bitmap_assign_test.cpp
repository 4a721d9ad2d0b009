// TkaBitmap and the platform's graphics: the canvas, Assign from each kind of source, AssignTo
// each kind of destination, DrawGraphic.
#include <gtest/gtest.h>

#include <memory>

#include "core/ka_bitmap.h"
#include "vcl/clipbrd.h"
#include "vcl/graphics.h"

namespace {

using namespace ka_bitmap;
using vcl::Rect;

// A graphic that paints only the left half of the rectangle it is drawn into, red, with one pure
// magenta pixel at the rectangle's top-left corner.
class HalfGraphic : public vcl::TGraphic {
  VCL_CLASS(HalfGraphic, vcl::TGraphic)

 public:
  bool Empty() const override { return false; }
  int32_t Width() const override { return 6; }
  int32_t Height() const override { return 4; }
  void SetWidth(int32_t) override {}
  void SetHeight(int32_t) override {}
  void Draw(vcl::TCanvas* canvas, const vcl::TRect& r) override {
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT half{r.Left, r.Top, r.Left + (r.Right - r.Left) / 2, r.Bottom};
    ::FillRect(canvas->Handle(), &half, red);
    DeleteObject(red);
    SetPixelV(canvas->Handle(), r.Left, r.Top, RGB(255, 0, 255));
  }
  void LoadFromStream(vcl::TStream*) override {}
  void SaveToStream(vcl::TStream*) override {}
  void Assign(vcl::TPersistent* source) override {
    if (!dynamic_cast<HalfGraphic*>(source)) inherited::Assign(source);
  }
};

// A platform bitmap of the given format whose pixel (x, y) has colour value y * 16 + x + 1.
std::unique_ptr<vcl::TBitmap> PlatformBitmap(vcl::TPixelFormat format, int32_t w, int32_t h) {
  auto b = std::make_unique<vcl::TBitmap>();
  b->SetPixelFormat(format);
  b->SetSize(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) SetPixelV(b->Canvas()->Handle(), x, y, y * 16 + x + 1);
  GdiFlush();
  return b;
}

// The same value as a pixel: the low byte of a COLORREF is red.
TkaColor Named(int32_t x, int32_t y) { return static_cast<TkaColor>(y * 16 + x + 1) << 16; }

TEST(KaBitmapCanvas, FollowsTheDC) {
  TkaBitmap b;
  vcl::TCanvas* canvas = b.GetCanvas();
  EXPECT_EQ(b.Canvas(), canvas);
  EXPECT_FALSE(canvas->HandleAllocated());
  b.SetSize(4, 4);
  EXPECT_EQ(canvas->Handle(), b.DC());
  b.SetSize(5, 5);
  EXPECT_EQ(canvas->Handle(), b.DC());
  const HDC kept = b.DC();
  EXPECT_THROW(b.SetSize(60000, 60000), vcl::Exception);
  EXPECT_EQ(b.DC(), kept);  // a failed resize keeps the storage, and the canvas on it
  EXPECT_EQ(canvas->Handle(), kept);
  b.SetSize(6, 6);
  EXPECT_EQ(canvas->Handle(), b.DC());

  // GDI drawing through the canvas lands in the pixels.
  canvas->Brush()->SetColor(vcl::clRed);
  canvas->FillRect(Rect(0, 0, 5, 5));
  GdiFlush();
  EXPECT_EQ(b.GetPixel(4, 4) & 0xFFFFFF, 0xFF0000u);
}

TEST(KaBitmapCanvas, DrawingOntoAnotherBitmapsCanvasKeepsAlpha) {
  TkaBitmap src, dst;
  src.SetSize(2, 1);
  src.Bits()[0] = 0x00FFFFFF;
  src.Bits()[1] = 0xFF00FF00;
  src.SetAlphaBlend(true);
  dst.SetSize(2, 1);
  dst.Clear(0x80102030);
  src.Draw(dst.Canvas(), 0, 0);
  EXPECT_EQ(dst.Bits()[0], 0x80102030u);
  EXPECT_EQ(dst.Bits()[1], 0xFF00FF00u);
  src.SetAlphaBlend(false);
  src.Tile(dst.Canvas(), Rect(0, 0, 2, 1), Rect(0, 0, 1, 1));
  EXPECT_EQ(dst.Bits()[1], 0x00FFFFFFu);
}

TEST(KaBitmapAssign, FromEachKindOfSource) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<vcl::TPersistent>()> make;
    bool alphaBlendAfter;
    std::function<TkaColor(int32_t x, int32_t y)> pixel;
  };
  const Case cases[] = {
      {"24-bit bitmap: alpha 255, AlphaBlend untouched",
       [] { return PlatformBitmap(vcl::pf24bit, 3, 2); }, true,
       [](int32_t x, int32_t y) { return 0xFF000000 | Named(x, y); }},
      {"device bitmap",
       [] { return PlatformBitmap(vcl::pfDevice, 3, 2); }, true,
       [](int32_t x, int32_t y) { return 0xFF000000 | Named(x, y); }},
      {"32-bit DIB with alpha 0 copied as it is",
       [] { return PlatformBitmap(vcl::pf32bit, 3, 2); }, false,
       [](int32_t x, int32_t y) { return Named(x, y); }},
      {"32-bit DIB with some alpha",
       [] {
         auto b = PlatformBitmap(vcl::pf32bit, 3, 2);
         static_cast<TkaColor*>(b->ScanLine(1))[2] |= 0x80000000;
         return b;
       },
       true, [](int32_t x, int32_t y) { return (x == 2 && y == 1 ? 0x80000000 : 0) | Named(x, y); }},
      {"picture of a 32-bit bitmap: alpha replaced",
       [] {
         auto p = std::make_unique<vcl::TPicture>();
         auto b = PlatformBitmap(vcl::pf32bit, 3, 2);
         p->SetBitmap(b.get());
         return p;
       },
       true, [](int32_t x, int32_t y) { return 0xFF000000 | Named(x, y); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TkaBitmap b;
    b.SetName(L"name");
    b.SetTransparent(true);
    b.SetAlphaBlend(true);
    b.SetSize(3, 2);
    b.Clear(0x12345678);
    const auto source = c.make();
    b.Assign(source.get());
    ASSERT_EQ(b.Width(), 3);
    ASSERT_EQ(b.Height(), 2);
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(b.GetPixel(x, y), c.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(b.AlphaBlend(), c.alphaBlendAfter);
    EXPECT_EQ(b.Name(), L"name");
    EXPECT_TRUE(b.Transparent());
  }
}

// A drawn graphic gives the same bitmap whatever the bitmap held before: its background
// (uncovered and magenta pixels) becomes opaque black as in a fresh bitmap.
TEST(KaBitmapAssign, FromAGraphicThatIsNoBitmap) {
  HalfGraphic graphic;
  vcl::TPicture picture;
  picture.SetGraphic(&graphic);
  for (vcl::TPersistent* source : {static_cast<vcl::TPersistent*>(&graphic), static_cast<vcl::TPersistent*>(&picture)}) {
    for (TkaColor before : {0u, 0x5A5A5A5Au}) {
      TkaBitmap b;
      b.SetSize(6, 4);
      b.Clear(before);
      b.Assign(source);
      EXPECT_EQ(b.GetPixel(0, 0), 0xFF000000u);  // magenta of the graphic's own
      EXPECT_EQ(b.GetPixel(1, 2), 0xFFFF0000u);
      EXPECT_EQ(b.GetPixel(4, 2), 0xFF000000u);  // not covered
    }
  }
  TkaBitmap b;
  b.SetSize(2, 2);
  b.Clear(7);
  vcl::TPicture empty;
  b.Assign(&empty);
  EXPECT_EQ(b.GetPixel(1, 1), 7u);
}

TEST(KaBitmapAssign, DrawGraphicLeavesUncoveredPixels) {
  HalfGraphic graphic;
  TkaBitmap b;
  b.SetSize(10, 4);
  b.Clear(0xFF0000FF);
  b.DrawGraphic(&graphic, Rect(2, 0, 8, 4));
  EXPECT_EQ(b.GetPixel(0, 1), 0xFF0000FFu);  // outside DstRect
  EXPECT_EQ(b.GetPixel(2, 0), 0xFF0000FFu);  // magenta
  EXPECT_EQ(b.GetPixel(3, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(b.GetPixel(6, 1), 0xFF0000FFu);  // right half not painted
}

TEST(KaBitmapAssign, ToBitmapPictureAndClipboard) {
  TkaBitmap src;
  src.SetSize(3, 2);
  src.Clear(0xFF00FF00);
  src.SetPixel(2, 1, 0x00FF0000);

  vcl::TBitmap bitmap;
  src.AssignTo(&bitmap);
  EXPECT_EQ(bitmap.PixelFormat(), vcl::pf32bit);
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(static_cast<TkaColor*>(bitmap.ScanLine(1))[2] & 0xFFFFFF, 0xFF0000u);

  // An AlphaBlend bitmap is blended over what the target holds (new pixels of a bitmap: white).
  src.SetAlphaBlend(true);
  vcl::TPicture picture;
  src.AssignTo(&picture);
  ASSERT_NE(dynamic_cast<vcl::TBitmap*>(picture.Graphic()), nullptr);
  EXPECT_EQ(static_cast<TkaColor*>(picture.Bitmap()->ScanLine(1))[2] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(static_cast<TkaColor*>(picture.Bitmap()->ScanLine(0))[0] & 0xFFFFFF, 0x00FF00u);

  src.SetAlphaBlend(false);
  src.AssignTo(vcl::Clipboard());
  vcl::TBitmap pasted;
  vcl::Clipboard()->AssignTo(&pasted);
  EXPECT_EQ(pasted.Width(), 3);
  EXPECT_EQ(pasted.Canvas()->Pixel(0, 0), vcl::TColor(0x00FF00));

  TkaBitmap other;
  EXPECT_THROW(src.AssignTo(&other), vcl::EConvertError);
}

}  // namespace
