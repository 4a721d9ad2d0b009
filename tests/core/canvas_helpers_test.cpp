// Canvas helpers on a memory context: the pixels of gradients, halftones, arrows, edges, alpha
// fills, glyph shadows and frame-control glyphs; the clip and objects a context keeps; text
// drawn, turned and measured (with tolerance where fonts decide).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "core/ka_bitmap.h"
#include "core/ka_canvas_helpers.h"
#include "core/ka_canvas_text.h"
#include "tests/core/surface.h"

namespace {

using namespace ka_utils;
using ka_bitmap::TkaBitmap;
using ka_bitmap::TkaColor;
using vcl::TColor;
using core_test::Rgb;
using core_test::Surface;

int32_t Channel(uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; }

TEST(CanvasHelpers, LinearGradientBands) {
  struct Case {
    int32_t w, h;
    bool vertical;
  };
  // One-pixel bands below 256 pixels, bands of 3 or 4 pixels (MulDiv boundaries) above.
  for (const Case c : {Case{100, 10, false}, Case{10, 100, true}, Case{1000, 4, false}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.vertical ? " vertical" : ""));
    Surface s(c.w + 4, c.h + 4);
    FillGradientRect(&s.canvas, vcl::Rect(2, 2, 2 + c.w, 2 + c.h), vcl::clBlack, static_cast<TColor>(RGB(255, 0, 60)),
                     c.vertical);
    const int32_t extent = c.vertical ? c.h : c.w, bands = std::min(255, extent);
    for (int32_t along = 0; along < extent; ++along) {
      int32_t band = 0;
      while (MulDiv(band + 1, extent, bands) <= along) ++band;
      const int32_t x = 2 + (c.vertical ? c.w / 2 : along), y = 2 + (c.vertical ? along : c.h / 2);
      const uint32_t p = s.At(x, y);
      // Red runs 0..255 in `bands` steps, blue 0..60; halves round to even.
      EXPECT_EQ(Channel(p, 16), static_cast<int32_t>(std::nearbyint(band * 255.0 / bands))) << along;
      EXPECT_EQ(Channel(p, 0), static_cast<int32_t>(std::nearbyint(band * 60.0 / bands))) << along;
    }
    EXPECT_EQ(s.At(1, 1), 0xFFFFFFu);  // nothing outside the rectangle
    EXPECT_EQ(s.At(c.w + 2, c.h + 2), 0xFFFFFFu);
  }
  Surface s(5, 5);
  FillGradientRect(&s.canvas, vcl::Rect(0, 0, 5, 5), vcl::clBtnFace, vcl::clBtnFace, false);
  EXPECT_EQ(s.At(4, 4), Rgb(vcl::ColorToRGB(vcl::clBtnFace)));
  FillGradientRect(&s.canvas, vcl::Rect(0, 0, 0, 5), vcl::clBlack, vcl::clBlack, false);
  EXPECT_EQ(s.At(0, 0), Rgb(vcl::ColorToRGB(vcl::clBtnFace)));
}

TEST(CanvasHelpers, RadialGradientCentreAndClip) {
  Surface s(120, 60);
  // The caller's clip: the left 100 columns. It must hold during the call and afterwards.
  const HRGN clip = CreateRectRgn(0, 0, 100, 60);
  SelectClipRgn(s.bitmap.DC(), clip);
  const TColor inner = static_cast<TColor>(RGB(255, 0, 0)), outer = static_cast<TColor>(RGB(0, 0, 255));
  FillRadialGradientRect(&s.canvas, vcl::Rect(10, 10, 110, 50), inner, outer, vcl::Point(50, 0));
  EXPECT_EQ(s.At(60, 10), Rgb(inner));  // middle of the top edge
  EXPECT_EQ(s.At(60, 9), 0xFFFFFFu);    // not above the rectangle
  EXPECT_LT(Channel(s.At(11, 49), 16), 128);  // far corner is nearer the outer colour
  EXPECT_EQ(s.At(105, 30), 0xFFFFFFu);  // inside the rectangle but outside the caller's clip
  const HRGN after = CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(GetClipRgn(s.bitmap.DC(), after), 1);
  EXPECT_TRUE(EqualRgn(after, clip));
  DeleteObject(after);
  DeleteObject(clip);

  // Without a clip before, none after; a system-colour code is taken byte by byte.
  SelectClipRgn(s.bitmap.DC(), nullptr);
  FillRadialGradientRect(&s.canvas, vcl::Rect(0, 0, 20, 20), vcl::clBtnFace, vcl::clBtnFace, vcl::Point(0, 100));
  EXPECT_EQ(s.At(0, 19), Rgb(vcl::clBtnFace & 0xFFFFFF));
  const HRGN none = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(s.bitmap.DC(), none), 0);
  DeleteObject(none);
}

TEST(CanvasHelpers, HalftoneFills) {
  const TColor color = static_cast<TColor>(RGB(0, 128, 0)), half = static_cast<TColor>(RGB(200, 0, 0));
  Surface s(12, 12);
  FillHalftoneRect(&s.canvas, vcl::Rect(-5, -5, 10, 10), color, half);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      const uint32_t expected = (x >= 10 || y >= 10) ? 0xFFFFFF : (x % 2 == y % 2) ? Rgb(half) : Rgb(color);
      EXPECT_EQ(s.At(x, y), expected) << x << "," << y;
    }
  EXPECT_EQ(s.canvas.Brush()->Style(), vcl::bsSolid);
  EXPECT_EQ(s.canvas.Brush()->Color(), color);

  Surface p(12, 12);
  const std::vector<vcl::TPoint> square{{2, 2}, {10, 2}, {10, 10}, {2, 10}};
  FillHalftonePolygon(&p.canvas, square, color, half);
  EXPECT_EQ(p.At(4, 4), Rgb(half));
  EXPECT_EQ(p.At(5, 4), Rgb(color));
  EXPECT_EQ(p.At(1, 1), 0xFFFFFFu);
}

TEST(CanvasHelpers, ArrowsAreSolidTriangles) {
  // Code 1 in (0, 0, 20, 20): tip (8, 10), base column 11 from row 7 to 13; the others are its
  // mirror image and its turns.
  std::set<std::pair<int32_t, int32_t>> left;
  for (int32_t i = 0; i <= 3; ++i)
    for (int32_t y = 10 - i; y <= 10 + i; ++y) left.insert({8 + i, y});
  auto moved = [&](std::pair<int32_t, int32_t> (*f)(int32_t, int32_t)) {
    std::set<std::pair<int32_t, int32_t>> out;
    for (const auto& [x, y] : left) out.insert(f(x, y));
    return out;
  };
  const std::set<std::pair<int32_t, int32_t>> expected[] = {
      left,
      moved([](int32_t x, int32_t y) { return std::pair{20 - x, y}; }),
      moved([](int32_t x, int32_t y) { return std::pair{y, x}; }),
      moved([](int32_t x, int32_t y) { return std::pair{y, 20 - x}; }),
      {},
  };
  for (int32_t code = 1; code <= 5; ++code) {
    SCOPED_TRACE(code);
    Surface s(20, 20);
    DrawArrowImage(&s.canvas, vcl::Rect(0, 0, 20, 20), vcl::clBlack, code);
    EXPECT_EQ(s.Inked(), expected[code - 1]);
  }
}

TEST(CanvasHelpers, EdgeLines) {
  Surface s(8, 8);
  const TColor raised = static_cast<TColor>(RGB(255, 0, 0)), sunken = static_cast<TColor>(RGB(0, 0, 255));
  DrawEdge(&s.canvas, 1, 1, 7, 6, raised, sunken);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      uint32_t expected = 0xFFFFFF;
      if ((x == 1 && y >= 1 && y <= 4) || (y == 1 && x >= 1 && x <= 5)) expected = Rgb(raised);
      if ((x == 6 && y >= 1 && y <= 4) || (y == 5 && x >= 1 && x <= 6)) expected = Rgb(sunken);
      EXPECT_EQ(s.At(x, y), expected) << x << "," << y;
    }
  EXPECT_EQ(s.canvas.Brush()->Style(), vcl::bsClear);
}

TEST(CanvasHelpers, AlphaFillAndGlyphShadow) {
  Surface s(6, 2);
  FillAlphaRect(&s.canvas, vcl::Rect(1, 0, 3, 2), static_cast<TColor>(RGB(255, 0, 0)), 0x180);  // low byte 128
  const uint32_t p = s.At(1, 0);
  EXPECT_NEAR(Channel(p, 16), 255, 1);  // the plain blend form rounds down where the MMX form does not
  EXPECT_NEAR(Channel(p, 8), 127, 1);
  EXPECT_NEAR(Channel(p, 0), 127, 1);
  EXPECT_EQ(s.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(s.At(3, 1), 0xFFFFFFu);

  // Opaque ink, a key pixel and a pixel of alpha 0: only the ink casts a shadow.
  TkaBitmap glyph;
  glyph.SetSize(3, 1);
  glyph.SetPixel(0, 0, 0xFF000000);
  glyph.SetPixel(1, 0, 0xFF7F007F);
  glyph.SetPixel(2, 0, 0x00123456);
  Surface g(5, 1);
  DrawGlyphShadow(&g.canvas, 1, 0, &glyph, vcl::clBlack);
  EXPECT_NEAR(Channel(g.At(1, 0), 8), 255 - 100, 1);  // black at opacity 100 over white
  EXPECT_EQ(g.At(2, 0), 0xFFFFFFu);
  EXPECT_EQ(g.At(3, 0), 0xFFFFFFu);
  EXPECT_EQ(g.At(0, 0), 0xFFFFFFu);
}

TEST(CanvasHelpers, FrameControlGlyphInkOnly) {
  Surface s(16, 16);
  const TColor ink = static_cast<TColor>(RGB(255, 0, 0));
  DrawFrameControlGlyph(&s.canvas, vcl::Rect(0, 0, 16, 16), DFC_MENU, DFCS_MENUCHECK, ink);
  const auto inked = s.Inked();
  EXPECT_FALSE(inked.empty());
  for (const auto& [x, y] : inked) EXPECT_EQ(s.At(x, y), Rgb(ink)) << x << "," << y;
}

TEST(CanvasHelpers, FillRectOnAContextKeepsItsObjects) {
  TkaBitmap b;
  b.SetSize(4, 4);
  const HDC dc = b.DC();
  const HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH), pen = GetCurrentObject(dc, OBJ_PEN),
                font = GetCurrentObject(dc, OBJ_FONT);
  const int mode = GetBkMode(dc);
  FillRect(dc, 1, 1, 3, 3, static_cast<TColor>(RGB(0, 0, 255)));
  GdiFlush();
  EXPECT_EQ(b.GetPixel(1, 1) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(b.GetPixel(0, 0) & 0xFFFFFF, 0u);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  EXPECT_EQ(GetBkMode(dc), mode);
}

TEST(CanvasHelpers, IconsCentredByTheirSmallCell) {
  Surface s(40, 40);
  DrawIcon(&s.canvas, vcl::Rect(0, 0, 40, 40), static_cast<vcl::TIcon*>(nullptr));
  DrawIcon(&s.canvas, vcl::Rect(0, 0, 40, 40), static_cast<HICON>(nullptr));
  vcl::TIcon empty;
  DrawIcon(&s.canvas, vcl::Rect(0, 0, 40, 40), &empty);
  EXPECT_TRUE(s.Inked().empty());

  DrawIcon(s.bitmap.DC(), vcl::Rect(0, 0, 40, 40), LoadIcon(nullptr, IDI_APPLICATION));
  const int32_t left = (40 - GetSystemMetrics(SM_CXSMICON)) / 2, top = (40 - GetSystemMetrics(SM_CYSMICON)) / 2;
  const auto inked = s.Inked();
  ASSERT_FALSE(inked.empty());
  for (const auto& [x, y] : inked) {
    EXPECT_GE(x, left);
    EXPECT_GE(y, top);
  }
}

TEST(CanvasHelpers, TextDrawnAndMeasured) {
  Surface s(200, 40);
  SetBkMode(s.bitmap.DC(), OPAQUE);
  TRect bounds = vcl::Rect(0, 0, 200, 40);
  const int32_t height = DrawText(&s.canvas, L"Kaleidra", bounds, DT_SINGLELINE);
  EXPECT_EQ(height, TextHeight(&s.canvas, L"Kaleidra"));
  EXPECT_EQ(GetBkMode(s.bitmap.DC()), TRANSPARENT);
  const auto inked = s.Inked();
  ASSERT_FALSE(inked.empty());
  for (const auto& [x, y] : inked) EXPECT_LE(x, TextWidth(&s.canvas, L"Kaleidra", 0));

  // Flags measure the text as drawn, also characters outside the ANSI code page.
  for (const std::wstring text : {L"Kaleidra", L"\x03A9\x03BC\x03AD\x03B3\x03B1 \x0416\x0436"}) {
    EXPECT_NEAR(TextWidth(&s.canvas, text, DT_SINGLELINE), TextWidth(&s.canvas, text, 0), 1);
  }

  Surface at(200, 40);
  EXPECT_EQ(DrawText(&at.canvas, L"Kaleidra", 5, 7), height);
  for (const auto& [x, y] : at.Inked()) {
    EXPECT_GE(x, 5);
    EXPECT_GE(y, 7);
  }
}

TEST(CanvasHelpers, VerticalTextIsTheLevelTextTurned) {
  const int32_t W = 30, H = 80;
  const std::wstring text = L"Wide text";
  // The level text in a buffer of the turned size: its inked points are the reference.
  Surface level(H, W);
  TRect r = vcl::Rect(0, 0, H, W);
  DrawText(&level.canvas, text, r, DT_SINGLELINE);
  const auto flat = level.Inked();
  ASSERT_FALSE(flat.empty());
  for (const bool fromTop : {false, true}) {
    SCOPED_TRACE(fromTop);
    Surface s(W + 10, H + 10);
    EXPECT_EQ(DrawVerticalText(&s.canvas, text, vcl::Rect(5, 5, 5 + W, 5 + H), DT_SINGLELINE, fromTop),
              TextHeight(&s.canvas, text));
    std::set<std::pair<int32_t, int32_t>> turned;
    for (const auto& [x, y] : flat)
      turned.insert(fromTop ? std::pair{5 + W - 1 - y, 5 + x} : std::pair{5 + y, 5 + H - 1 - x});
    EXPECT_EQ(s.Inked(), turned);
  }
}

}  // namespace
