// TkaBitmap itself: sizes and zeroing, top-down addressing, the registry by DC, pixel access,
// alpha and key checks, recolouring, flip and reflection.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ka_bitmap.h"

namespace {

using namespace ka_bitmap;
using vcl::Rect;

// The alpha bytes of a bitmap, row after row.
std::vector<uint32_t> Alphas(const TkaBitmap& b) {
  std::vector<uint32_t> a;
  // Rows go top to bottom, so index 0 is row 0's first pixel and the vectors compare directly with
  // the lists in FlipAndReflections.
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) a.push_back(b.GetPixel(x, y) >> 24);
  return a;
}

TEST(KaBitmap, SizesDropSignsIgnoreZerosAndZeroThePixels) {
  TkaBitmap b;
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Bits(), nullptr);
  EXPECT_EQ(b.DC(), nullptr);

  // A negative width counts by its magnitude: -10 by 5 gives 10 x 5, that is 50 pixels, each of
  // them zero as the next line checks.
  b.SetSize(-10, 5);
  ASSERT_FALSE(b.Empty());
  EXPECT_EQ(b.Width(), 10);
  EXPECT_EQ(b.Height(), 5);
  for (int32_t i = 0; i < 50; ++i) EXPECT_EQ(b.Bits()[i], 0u);
  b.SetPixel(3, 4, 0x11223344);

  b.SetSize(0, 5);  // ignored
  b.SetSize(10, 5);  // same size: pixels kept
  EXPECT_EQ(b.Width(), 10);
  EXPECT_EQ(b.GetPixel(3, 4), 0x11223344u);

  // Only the height differs, yet the bitmap is reallocated and zeroed, so the pixel set at (3, 4)
  // reads 0 again.
  b.SetSize(10, 6);
  EXPECT_EQ(b.GetPixel(3, 4), 0u);
}

TEST(KaBitmap, RowsAreTopDownWithoutGaps) {
  TkaBitmap b;
  b.SetSize(2, 2);
  b.SetPixel(1, 0, 10);
  b.SetPixel(0, 1, 20);
  // Bits is row-major from the top with no padding, index = y * width + x, so with width 2 pixel
  // (1, 0) is index 1 and (0, 1) is index 2.
  EXPECT_EQ(b.Bits()[1], 10u);
  EXPECT_EQ(b.Bits()[2], 20u);
  EXPECT_EQ(b.GetScanLine(1), b.Bits() + 2);
  EXPECT_EQ(b.GetPixelPtr(1, 1), b.Bits() + 3);
  // GDI sees the same layout: pixel (1, 0) is red after a GDI fill of that one pixel.
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // RECT right and bottom are exclusive, so this fills only pixel (1, 0).
  const RECT r{1, 0, 2, 1};
  ::FillRect(b.DC(), &r, red);
  DeleteObject(red);
  // GDI may batch the fill; flushing makes it reach the pixels before Bits is read, and only the
  // colour bytes are compared.
  GdiFlush();
  EXPECT_EQ(b.Bits()[1] & 0xFFFFFF, 0xFF0000u);
}

TEST(KaBitmap, PixelAccessOutsideTheBitmap) {
  TkaBitmap b;
  EXPECT_EQ(b.GetPixel(0, 0), 0u);
  b.SetPixel(0, 0, 1);  // no pixels: nothing happens
  b.SetSize(4, 3);
  b.Clear(0xFFFFFFFF);
  // Each point lies one step past a different edge of the 4 x 3 bitmap: reads give 0 and writes
  // are dropped, which the check of all 12 pixels confirms.
  for (auto [x, y] : {std::pair{4, 0}, {0, 3}, {-1, 0}, {0, -1}}) {
    EXPECT_EQ(b.GetPixel(x, y), 0u);
    b.SetPixel(x, y, 5);
  }
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(b.Bits()[i], 0xFFFFFFFFu);
}

TEST(KaBitmap, RegistryFindsABitmapByItsCurrentDC) {
  TkaBitmap a, b;
  a.SetSize(3, 3);
  b.SetSize(3, 3);
  EXPECT_EQ(detail::FindBitmapByDC(a.DC()), &a);
  EXPECT_EQ(detail::FindBitmapByDC(b.DC()), &b);
  EXPECT_EQ(detail::FindBitmapByDC(nullptr), nullptr);
  const HDC old = a.DC();
  a.SetSize(4, 4);
  EXPECT_EQ(detail::FindBitmapByDC(a.DC()), &a);
  // Resizing need not give a new DC; only when it does must the old one have left the registry.
  if (old != a.DC()) {
    EXPECT_EQ(detail::FindBitmapByDC(old), nullptr);
  }
  HDC gone;
  {
    TkaBitmap c;
    c.SetSize(1, 1);
    gone = c.DC();
  }
  EXPECT_EQ(detail::FindBitmapByDC(gone), nullptr);
}

// A failed allocation leaves the bitmap as it was: size, storage, pixels and registration.
TEST(KaBitmap, FailedSetSizeKeepsTheBitmap) {
  TkaBitmap b;
  b.SetSize(10, 10);
  b.Clear(0x12345678);
  b.SetName(L"kept");
  const HDC old = b.DC();
  const auto* bits = b.Bits();
  try {
    // 50000 x 50000 pixels at 4 bytes each is 10^10 bytes, which the test expects the allocation
    // to refuse.
    b.SetSize(50000, 50000);
    FAIL() << "no exception";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.Message(), L"Can't allocate the DIB handle");
  }
  EXPECT_EQ(b.Width(), 10);
  EXPECT_EQ(b.Height(), 10);
  EXPECT_EQ(b.DC(), old);
  EXPECT_EQ(b.Bits(), bits);
  EXPECT_EQ(detail::FindBitmapByDC(old), &b);
  EXPECT_EQ(b.GetPixel(9, 9), 0x12345678u);
  EXPECT_EQ(b.Name(), L"kept");
  // A later resize that succeeds replaces the DC, and the old one is no longer found.
  b.SetSize(20, 5);
  EXPECT_EQ(detail::FindBitmapByDC(old), nullptr);
  EXPECT_EQ(detail::FindBitmapByDC(b.DC()), &b);
}

TEST(KaBitmap, CheckingAlphaBlend) {
  TkaBitmap b;
  b.SetAlphaBlend(true);
  b.CheckingAlphaBlend();
  EXPECT_FALSE(b.AlphaBlend());  // empty
  b.SetSize(3, 1);
  b.Bits()[0] = 0x00112233;
  b.Bits()[1] = 0xFF112233;
  b.Bits()[2] = 0xFF000000;
  // Only alpha 0 and 255 occur, so there is nothing to blend and the flag is cleared.
  b.CheckingAlphaBlend();
  EXPECT_FALSE(b.AlphaBlend());
  b.Bits()[2] = 0x80000000;
  b.CheckingAlphaBlend(Rect(0, 0, 1, 1));  // the whole bitmap all the same
  EXPECT_TRUE(b.AlphaBlend());

  // One partial alpha anywhere among many opaque and clear pixels: at either end of the scan's
  // blocks and in the pixels after the last whole block.
  b.SetSize(67, 3);
  // 67 x 3 is 201 pixels; the positions cover both ends and the neighbours 63/64 and 191/192.
  const int count = 67 * 3;
  for (int at : {0, 63, 64, 100, 191, 192, count - 1}) {
    // 0x01 and 0xFE are the partial alphas closest to clear and to opaque.
    for (uint32_t alpha : {0x01u, 0xFEu}) {
      // Alternating clear and opaque pixels alone must leave the flag off before the one partial
      // alpha is planted.
      for (int i = 0; i < count; ++i) b.Bits()[i] = i % 2 ? 0xFF123456 : 0x00123456;
      b.CheckingAlphaBlend();
      EXPECT_FALSE(b.AlphaBlend());
      b.Bits()[at] = (alpha << 24) | 0x123456;
      b.CheckingAlphaBlend();
      EXPECT_TRUE(b.AlphaBlend()) << "at " << at << ", alpha " << alpha;
    }
  }
}

TEST(KaBitmap, CheckingTransparentKeysOutNearColours) {
  struct Case {
    TkaColor pixel, after;
  };
  const Case cases[] = {
      {0x8005FA05, 0x007F007F},  // each channel 5 away
      {0x0000FF00, 0x007F007F},  // alpha plays no part
      {0xFF06FF00, 0xFF06FF00},  // red 6 away
      {0xFF00F900, 0xFF00F900},  // green 6 away
      {0x12345678, 0x12345678},
  };
  TkaBitmap b;
  b.SetSize(5, 1);
  for (int32_t i = 0; i < 5; ++i) b.Bits()[i] = cases[i].pixel;
  // A pixel whose red, green and blue are each within 5 of the key's becomes 0x007F007F, alpha
  // included: 0x8005FA05 differs by 5, 5 and 5 from 0x00FF00, while red 0x06 or green 0xF9 is 6
  // away and stays.
  b.CheckingTransparent(0xFF00FF00);
  EXPECT_TRUE(b.Transparent());
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(b.Bits()[i], cases[i].after) << i;

  b.CheckingTransparent(Rect(0, 0, 1, 1), 0xFFABCDEF);  // nothing near: flag cleared
  EXPECT_FALSE(b.Transparent());
}

TEST(KaBitmap, SetAlphaInARectangleIsClipped) {
  TkaBitmap b;
  b.SetSize(10, 10);
  b.Clear(0xFF102030);
  // This rectangle lies right of the 10-wide bitmap and the next has zero width; neither changes
  // any alpha.
  b.SetAlpha(0, Rect(12, 0, 15, 4));
  b.SetAlpha(0, Rect(3, 3, 3, 9));
  for (uint32_t a : Alphas(b)) EXPECT_EQ(a, 255u);
  // Clipped to (5, 5)-(10, 10): only that corner loses its alpha, and colours stay.
  b.SetAlpha(0, Rect(5, 5, 20, 20));
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x)
      EXPECT_EQ(b.GetPixel(x, y), x >= 5 && y >= 5 ? 0x00102030u : 0xFF102030u) << x << "," << y;
  // Without a rectangle the alpha applies to every pixel.
  b.SetAlpha(0x40);
  for (uint32_t a : Alphas(b)) EXPECT_EQ(a, 0x40u);
}

TEST(KaBitmap, CheckRGBALowersColourToAlpha) {
  TkaBitmap b;
  b.SetSize(2, 1);
  b.Bits()[0] = 0x80FF4080;
  b.Bits()[1] = 0x00FFFFFF;
  // Each colour channel above the alpha is lowered to it: in 0x80FF4080 only the 0xFF channel
  // exceeds 0x80, and with alpha 0 every channel drops to 0.
  b.CheckRGBA();
  EXPECT_EQ(b.Bits()[0], 0x80804080u);
  EXPECT_EQ(b.Bits()[1], 0x00000000u);
}

TEST(KaBitmap, RecolouringSkipsTransparentPixelsAndKeepsAlpha) {
  TkaBitmap b;
  b.SetSize(3, 1);
  const TkaColor start[] = {0x00102030, 0x80102030, 0xFF808080};
  auto reset = [&] { std::copy(std::begin(start), std::end(start), b.Bits()); };

  reset();
  // Brightness 16 adds 0x10 to each channel of pixels with alpha, so 0x80102030 becomes
  // 0x80203040; the alpha-0 pixel is left alone.
  b.ChangeBitmapBrightness(16);
  EXPECT_EQ(b.Bits()[0], 0x00102030u);
  EXPECT_EQ(b.Bits()[1], 0x80203040u);
  EXPECT_EQ(b.Bits()[2], 0xFF909090u);

  struct Op {
    const char* name;
    std::function<void()> apply;
    std::function<TkaColor(TkaColor)> each;
  };
  const Op ops[] = {
      {"hue", [&] { b.SetBitmapHue(40); }, [](TkaColor c) { return SetHue(c, 40); }},
      {"sat", [&] { b.ChangeBitmapSat(30); }, [](TkaColor c) { return ChangeSat(c, 30); }},
      {"shift hue", [&] { b.ChangeBitmapHue(-20); }, [](TkaColor c) { return ChangeHue(c, -20); }},
  };
  for (const Op& op : ops) {
    SCOPED_TRACE(op.name);
    reset();
    op.apply();
    EXPECT_EQ(b.Bits()[0], start[0]);
    // The expected colour comes from the per-colour function and the alpha from the start value,
    // so recolouring never alters alpha.
    for (int i = 1; i < 3; ++i) EXPECT_EQ(b.Bits()[i], (op.each(start[i]) & 0xFFFFFF) | (start[i] & AlphaMask));
  }
  reset();
  // Zero amounts must leave every pixel bit for bit as it was.
  b.ChangeBitmapSat(0);
  b.ChangeBitmapHue(0);
  b.ChangeBitmapBrightness(0);
  EXPECT_TRUE(std::equal(std::begin(start), std::end(start), b.Bits()));
}

TEST(KaBitmap, FlipAndReflections) {
  TkaBitmap b;
  b.SetSize(2, 3);
  // Row y gets opaque colour y in its lowest byte, so the row order after the flip can be read
  // back.
  for (int32_t y = 0; y < 3; ++y) b.SetPixel(0, y, 0xFF000000 | y);
  b.FlipVert();
  EXPECT_EQ(b.GetPixel(0, 0), 0xFF000002u);
  EXPECT_EQ(b.GetPixel(0, 1), 0xFF000001u);
  EXPECT_EQ(b.GetPixel(0, 2), 0xFF000000u);

  struct Case {
    void (TkaBitmap::*reflect)();
    std::vector<uint32_t> alphas;
  };
  const Case cases[] = {
      {&TkaBitmap::Reflection, {85, 42, 0, 0}},
      {&TkaBitmap::Reflection2, {63, 32, 0, 0}},
      {&TkaBitmap::Reflection3, {127, 64, 0, 0}},
  };
  for (const Case& c : cases) {
    TkaBitmap r;
    r.SetSize(1, 4);
    // Rows hold opaque colours 1 to 4 from the top; each reflection leaves its own alpha fade in
    // the top two rows and clears the bottom two.
    for (int32_t y = 0; y < 4; ++y) r.SetPixel(0, y, 0xFF000000 | (y + 1));
    (r.*c.reflect)();
    EXPECT_EQ(Alphas(r), c.alphas);
    EXPECT_EQ(r.GetPixel(0, 0) & 0xFFFFFF, 4u);  // flipped, colour kept
  }
  TkaBitmap empty;
  // On an empty bitmap reflection does nothing and allocates no pixels.
  empty.Reflection();
  EXPECT_TRUE(empty.Empty());
}

}  // namespace

namespace {

TEST(KaBitmap, AssignOfAKaBitmapAndTheClassReference) {
  TkaBitmap src;
  src.SetSize(3, 2);
  for (int32_t i = 0; i < 6; ++i) src.Bits()[i] = 0x10203000u + i;
  src.SetName(L"pic");
  src.SetTransparent(true);
  src.SetAlphaBlend(true);

  // Created through the class reference, the object is a TkaBitmap with no pixels.
  std::unique_ptr<vcl::TObject> made(TkaBitmap::StaticClass()->Create());
  auto* copy = dynamic_cast<TkaBitmap*>(made.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->Empty());
  copy->Assign(&src);
  EXPECT_EQ(copy->Width(), 3);
  EXPECT_EQ(copy->Height(), 2);
  EXPECT_TRUE(std::equal(src.Bits(), src.Bits() + 6, copy->Bits()));
  EXPECT_EQ(copy->Name(), L"pic");
  EXPECT_TRUE(copy->Transparent());
  EXPECT_TRUE(copy->AlphaBlend());

  // A source without pixels changes nothing, not even the name.
  TkaBitmap empty;
  empty.SetName(L"other");
  copy->Assign(&empty);
  EXPECT_EQ(copy->Name(), L"pic");
  EXPECT_EQ(copy->Width(), 3);

  vcl::TPersistent unrelated;
  // A plain TPersistent source raises EConvertError.
  EXPECT_THROW(copy->Assign(&unrelated), vcl::EConvertError);
}

}  // namespace
