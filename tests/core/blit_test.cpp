// The blitters: same-size moves, stretch mappings onto bitmaps and DIBs, clipping, the device
// context paths and the DIB query.
#include <gtest/gtest.h>

#include <vector>

#include "core/ka_bitmap.h"
#include "tests/common/test_dib.h"
#include "core/ka_winapi.h"

namespace {

using namespace ka_bitmap;
using vcl::Rect;

// A bitmap whose pixel (x, y) is opaque with value y * 256 + x, so that a pixel names its source.
void FillNamed(TkaBitmap& b, int32_t w, int32_t h) {
  b.SetSize(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b.SetPixel(x, y, 0xFF000000 | (y << 8) | x);
}

int32_t SourceColumn(TkaColor c) { return c & 0xFF; }
int32_t SourceRow(TkaColor c) { return (c >> 8) & 0xFF; }

using Dib = test_common::TestDib;

TEST(Blit, SameSizeMoveWithinOneBitmapDoesNotSmear) {
  TkaBitmap b;
  FillNamed(b, 8, 8);
  BltOpaqueFunc(&b, Rect(0, 0, 6, 6), &b, 2, 2);  // up and left by two
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(b.GetPixel(x, y), 0xFF000000u | ((y + 2) << 8) | (x + 2));
  TkaBitmap empty;
  EXPECT_THROW(BltOpaqueFunc(&empty, Rect(0, 0, 1, 1), &b, 0, 0), vcl::EAssertionFailed);
  EXPECT_THROW(BltAlphaBlendFunc(&b, Rect(0, 0, 1, 1), &empty, 0, 0), vcl::EAssertionFailed);
}

// Columns picked by a stretch: truncation onto bitmaps, rounding into DIBs; one destination
// pixel takes the middle.
TEST(Blit, StretchColumnMaps) {
  struct Case {
    int32_t srcW, dstW;
    std::vector<int32_t> bitmap, dib;
  };
  const Case cases[] = {
      {2, 4, {0, 0, 0, 1}, {0, 0, 1, 1}},
      {3, 6, {0, 0, 0, 1, 1, 2}, {0, 0, 1, 1, 2, 2}},
      {6, 3, {0, 2, 5}, {0, 2, 5}},
      {5, 1, {2}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.srcW << " -> " << c.dstW);
    TkaBitmap src, dst;
    FillNamed(src, c.srcW, c.srcW);
    dst.SetSize(c.dstW, c.dstW);
    Dib dib(c.dstW, c.dstW, true);
    const auto dstRect = Rect(0, 0, c.dstW, c.dstW);
    const auto srcRect = Rect(0, 0, c.srcW, c.srcW);
    StretchOpaqueFunc(&dst, dstRect, dstRect, &src, srcRect);
    StretchToDibOpaqueFunc(dib.bits, dstRect, dstRect, dib.w, dib.h, &src, srcRect);
    for (int32_t i = 0; i < c.dstW; ++i) {
      EXPECT_EQ(SourceColumn(dst.GetPixel(i, 0)), c.bitmap[i]);
      EXPECT_EQ(SourceRow(dst.GetPixel(0, i)), c.bitmap[i]);
      EXPECT_EQ(SourceColumn(dib.At(i, 0)), c.dib[i]);
      EXPECT_EQ(SourceRow(dib.At(0, i)), c.dib[i]);
    }
  }
}

// Every stretcher, each mode, bitmap and DIB target alike: clipping, refused sources, and the
// same-size path that starts left of the target.
TEST(Blit, StretchClippingAndRefusals) {
  TkaBitmap src;
  FillNamed(src, 20, 4);
  struct Target {
    const char* name;
    std::function<void(const TRect& dst, const TRect& clip, const TRect& srcRect)> stretch;
    std::function<TkaColor(int32_t x, int32_t y)> at;
  };
  TkaBitmap bmp;
  bmp.SetSize(12, 4);
  Dib dib(12, 4, true);
  const Target targets[] = {
      {"bitmap opaque", [&](auto& d, auto& c, auto& s) { StretchOpaqueFunc(&bmp, d, c, &src, s); },
       [&](int32_t x, int32_t y) { return bmp.GetPixel(x, y); }},
      {"bitmap transparent", [&](auto& d, auto& c, auto& s) { StretchTransparentFunc(&bmp, d, c, &src, s); },
       [&](int32_t x, int32_t y) { return bmp.GetPixel(x, y); }},
      {"bitmap alpha", [&](auto& d, auto& c, auto& s) { StretchAlphaBlendFunc(&bmp, d, c, &src, s); },
       [&](int32_t x, int32_t y) { return bmp.GetPixel(x, y); }},
      {"dib opaque", [&](auto& d, auto& c, auto& s) { StretchToDibOpaqueFunc(dib.bits, d, c, 12, 4, &src, s); },
       [&](int32_t x, int32_t y) { return dib.At(x, y); }},
      {"dib transparent",
       [&](auto& d, auto& c, auto& s) { StretchToDibTransparentFunc(dib.bits, d, c, 12, 4, &src, s); },
       [&](int32_t x, int32_t y) { return dib.At(x, y); }},
      {"dib alpha",
       [&](auto& d, auto& c, auto& s) { StretchToDibAlphaBlendFunc(dib.bits, d, c, 12, 4, &src, s); },
       [&](int32_t x, int32_t y) { return dib.At(x, y); }},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    auto untouched = [&] {
      for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 12; ++x)
          if (t.at(x, y) != 0) return false;
      return true;
    };
    bmp.Clear(0);
    std::fill_n(dib.bits, 48, 0);
    // Refused: a source one pixel past the right edge, an empty clip, a clip outside the target.
    t.stretch(Rect(0, 0, 12, 4), Rect(0, 0, 12, 4), Rect(9, 0, 21, 4));
    t.stretch(Rect(0, 0, 12, 4), Rect(3, 3, 3, 4), Rect(0, 0, 12, 4));
    t.stretch(Rect(0, 0, 12, 4), Rect(12, 0, 20, 4), Rect(0, 0, 12, 4));
    t.stretch(Rect(0, 0, 12, 4), Rect(0, 0, 12, 4), Rect(5, 0, 5, 4));
    EXPECT_TRUE(untouched());

    // Same size, starting 10 pixels left of the target: source column 10 lands at column 0.
    t.stretch(Rect(-10, 0, 10, 4), Rect(-10, 0, 10, 4), Rect(0, 0, 20, 4));
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(t.at(x, 2), 0xFF000000u | (2 << 8) | (x + 10));
    EXPECT_EQ(t.at(10, 2), 0u);

    // A clip narrower than the destination: only the clipped part is drawn, mapped as a whole.
    bmp.Clear(0);
    std::fill_n(dib.bits, 48, 0);
    t.stretch(Rect(0, 0, 12, 4), Rect(4, 1, 6, 2), Rect(0, 0, 6, 2));
    EXPECT_EQ(t.at(3, 1), 0u);
    EXPECT_EQ(t.at(6, 1), 0u);
    EXPECT_EQ(t.at(4, 0), 0u);
    EXPECT_NE(t.at(4, 1), 0u);
    EXPECT_NE(t.at(5, 1), 0u);
  }
}

// Enlarging in the opaque modes copies the row just written for each repeated source row; the
// rows below are never read (a marker written there shows it).
TEST(Blit, EnlargingOpaqueRepeatsTheRowJustWritten) {
  TkaBitmap src, dst;
  FillNamed(src, 2, 2);
  dst.SetSize(2, 6);
  StretchOpaqueFunc(&dst, Rect(0, 0, 2, 6), Rect(0, 0, 2, 6), &src, Rect(0, 0, 2, 2));
  const int32_t rows[] = {0, 0, 0, 0, 0, 1};  // truncation of j / 5
  for (int32_t j = 0; j < 6; ++j) EXPECT_EQ(SourceRow(dst.GetPixel(1, j)), rows[j]) << j;
}

TEST(Blit, TransparentAndAlphaModesThroughStretchers) {
  TkaBitmap src, dst;
  src.SetSize(2, 1);
  src.Bits()[0] = kaTransparentVar | 0xFF000000;  // key whatever its alpha
  src.Bits()[1] = 0x80FFFFFF;
  dst.SetSize(4, 1);
  dst.Clear(0xFF000000);
  StretchTransparentFunc(&dst, Rect(0, 0, 4, 1), Rect(0, 0, 4, 1), &src, Rect(0, 0, 2, 1));
  EXPECT_EQ(dst.Bits()[0], 0xFF000000u);
  EXPECT_EQ(dst.Bits()[3], 0xFFFFFFFFu);  // alpha forced to 255
  dst.Clear(0xFF000000);
  StretchAlphaBlendFunc(&dst, Rect(0, 0, 4, 1), Rect(0, 0, 4, 1), &src, Rect(0, 0, 2, 1));
  EXPECT_EQ(dst.Bits()[3], PixelAlphaBlendFunc(0x80FFFFFF, 0xFF000000));
}

TEST(Blit, GetBitsFromDC) {
  int32_t w = -1, h = -1, bits = -1;
  Dib dib(5, 3, true);
  EXPECT_EQ(GetBitsFromDCFunc(dib.dc(), w, h, bits), dib.bits);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(bits, 32);
  TkaBitmap b;
  b.SetSize(4, 2);
  EXPECT_EQ(GetBitsFromDCFunc(b.DC(), w, h, bits), b.Bits());

  const HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetBitsFromDCFunc(screen, w, h, bits), nullptr);
  EXPECT_EQ(w | h | bits, 0);
  ReleaseDC(nullptr, screen);
  const HDC ddb = CreateCompatibleDC(nullptr);
  const HBITMAP device = CreateCompatibleBitmap(screen, 4, 4);
  const HGDIOBJ old = SelectObject(ddb, device);
  EXPECT_EQ(GetBitsFromDCFunc(ddb, w, h, bits), nullptr);
  SelectObject(ddb, old);
  DeleteObject(device);
  DeleteDC(ddb);
}

// The device-context blitters, on a DIB whose pixels the test reads back.
TEST(Blit, DeviceContextPaths) {
  TkaBitmap src;
  src.SetSize(2, 1);
  src.Bits()[0] = 0x007F007F;
  src.Bits()[1] = 0x80FFFFFF;
  struct Case {
    const char* name;
    TkaStretchToDCOpaque blit;
    bool alpha, transparent;
    TkaColor first, second;
  };
  const TkaColor blended = PixelAlphaBlendFunc(0x80FFFFFF, 0xFF102030) & 0xFFFFFF;
  const Case cases[] = {
      {"opaque", StretchToDCOpaqueFunc, false, false, 0x7F007F, 0xFFFFFF},
      {"transparent", StretchToDCTransparentFunc, false, true, 0x102030, 0xFFFFFF},
      {"alpha", StretchToDCAlphaBlendFunc, true, false, 0x102030, blended},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dib dib(4, 2, true);
    std::fill_n(dib.bits, 8, 0xFF102030);
    src.SetAlphaBlend(c.alpha);
    src.SetTransparent(c.transparent);
    c.blit(dib.dc(), 1, 1, 2, 1, &src, 0, 0, 2, 1);
    GdiFlush();
    EXPECT_EQ(dib.At(1, 1) & 0xFFFFFF, c.first);
    EXPECT_EQ(dib.At(2, 1) & 0xFFFFFF, c.second);
    EXPECT_EQ(dib.At(0, 1), 0xFF102030u);
    EXPECT_EQ(dib.At(1, 0), 0xFF102030u);

    // A negative destination size reads back and writes back nothing.
    if (c.blit == StretchToDCAlphaBlendFunc) {
      std::fill_n(dib.bits, 8, 0xFF102030);
      c.blit(dib.dc(), 3, 1, -2, 1, &src, 0, 0, 2, 1);
      GdiFlush();
      for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(dib.bits[i], 0xFF102030u);
    }
  }
  TkaBitmap empty;
  Dib dib(2, 2, true);
  for (const Case& c : cases) c.blit(dib.dc(), 0, 0, 2, 2, &empty, 0, 0, 2, 2);  // draws nothing
}

// The transparent blitter onto device contexts uses TransparentBlt only where it exists.
TEST(Blit, TransparentDCBlitterNeedsTransparentBlt) {
  ASSERT_NE(StretchToDCTransparentFunc, StretchToDCAlphaBlendFunc);  // this system has it
  auto loader = ka_winapi::detail::SystemLoader();
  const auto lookup = loader.Lookup;
  loader.Lookup = [lookup](HMODULE m, const char* name) -> FARPROC {
    return std::string(name) == "TransparentBlt" ? nullptr : lookup(m, name);
  };
  ka_winapi::detail::ShutDown();
  ka_winapi::detail::StartUp(loader);
  ASSERT_TRUE(ka_winapi::IsMsImg());
  SetupFunctions();
  EXPECT_EQ(StretchToDCTransparentFunc, StretchToDCAlphaBlendFunc);  // the read-back path

  ka_winapi::detail::ShutDown();
  ka_winapi::detail::StartUp(ka_winapi::detail::SystemLoader());
  SetupFunctions();
  EXPECT_NE(StretchToDCTransparentFunc, StretchToDCAlphaBlendFunc);
}

}  // namespace
