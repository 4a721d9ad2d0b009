// The drawing front end: Draw, Tile and TileClip in every mode onto a TkaBitmap, onto another
// TkaBitmap's DC, onto a DC holding a bottom-up DIB and onto one holding a top-down DIB (GDI),
// against one model of where each source pixel lands; origins and clipping of a bitmap's DC;
// MergeDraw, FillRect, the empty primitives; and no GDI objects left behind.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "core/ka_bitmap.h"
#include "tests/common/test_dib.h"

namespace {

using namespace ka_bitmap;
using vcl::Rect;

// Opaque, so every mode composes over the same opaque colour and GDI targets, compared by colour
// only, can still check the blends.
constexpr TkaColor kBackground = 0xFF102030;

using Dib = test_common::TestDib;

// A small source with one pixel of each kind: key (with alpha), transparent, translucent, opaque.
void MakeSource(TkaBitmap& s) {
  s.SetSize(4, 3);
  // Indexes 0 and 6 carry the key colour 0x7F007F, one with alpha 0x33 and one opaque; transparent
  // mode drops both whatever their alpha.
  const TkaColor pixels[] = {0x337F007F, 0x00A0B0C0, 0x80FFFFFF, 0xFF0000FF,  //
                             0xFF00FF00, 0x40FF0000, 0xFF7F007F, 0xC0123456,  //
                             0x00000000, 0xFFFFFFFF, 0x20FFFF00, 0xFF445566};
  std::copy(std::begin(pixels), std::end(pixels), s.Bits());
}

// What a pixel becomes when src is drawn over dst in a mode.
TkaColor Compose(TkaColor src, TkaColor dst, bool alpha, bool transparent) {
  // Alpha is tested first, so with both flags the key pixel 0x337F007F is blended by its alpha
  // rather than dropped.
  if (alpha) {
    const uint32_t a = src >> 24;
    return a == 0 ? dst : a == 255 ? src : PixelAlphaBlendFunc(src, dst);
  }
  // Any pixel other than the key is written opaque, so 0x00A0B0C0 lands as 0xFFA0B0C0.
  if (transparent) return (src & 0xFFFFFF) == 0x7F007F ? dst : src | 0xFF000000;
  // Opaque mode copies the whole pixel, alpha included.
  return src;
}

struct Mode {
  const char* name;
  bool alpha, transparent;
};
constexpr Mode kModes[] = {{"opaque", false, false}, {"transparent", false, true},
                           {"alpha", true, false}, {"alpha wins over transparent", true, true}};

// One operation and the source pixel it puts at each target pixel (nullopt: none).
struct Operation {
  const char* name;
  std::function<void(TkaBitmap& src, TkaBitmap* target, HDC dc)> draw;  // target or dc
  // Returns the source pixel for target pixel (x, y), or nullopt where the target keeps its
  // background.
  std::function<std::optional<TPoint>(int32_t x, int32_t y)> source;
};

std::optional<TPoint> Inside(int32_t x, int32_t y, const TRect& r, int32_t ox, int32_t oy) {
  // r is the target area and (ox, oy) the offset from source to target: for the draw at (3, 2),
  // target (4, 3) reads source (1, 1).
  if (x < r.Left || y < r.Top || x >= r.Right || y >= r.Bottom) return std::nullopt;
  return TPoint{x - ox, y - oy};
}

// Tiles of the 4 x 3 source from (1, 1) over (1, 1)-(11, 8): cut at the right and bottom.
const TRect kTileArea = Rect(1, 1, 11, 8);
std::optional<TPoint> Tiled(int32_t x, int32_t y) {
  // The 10 x 7 area holds tiles starting at x 1, 5, 9 and y 1, 4, 7, so the last column and row of
  // tiles are cut: target (10, 7) reads source (1, 0).
  if (!Inside(x, y, kTileArea, 0, 0)) return std::nullopt;
  return TPoint{(x - 1) % 4, (y - 1) % 3};
}

// For the draw at (-2, -1) only target (0, 0)-(2, 2) is on the bitmap, and it takes source (2,
// 1)-(4, 3).
const Operation kOperations[] = {
    {"Draw at a point",
     [](TkaBitmap& s, TkaBitmap* t, HDC dc) { t ? s.Draw(t, 3, 2) : s.Draw(dc, 3, 2); },
     [](int32_t x, int32_t y) { return Inside(x, y, Rect(3, 2, 7, 5), 3, 2); }},
    {"Draw partly outside",
     [](TkaBitmap& s, TkaBitmap* t, HDC dc) { t ? s.Draw(t, -2, -1) : s.Draw(dc, -2, -1); },
     [](int32_t x, int32_t y) { return Inside(x, y, Rect(0, 0, 2, 2), -2, -1); }},
    {"Draw a source rectangle",
     [](TkaBitmap& s, TkaBitmap* t, HDC dc) {
       // Source (1, 1)-(3, 3) lands at (5, 5)-(7, 7), an offset of 4 in each direction.
       t ? s.Draw(t, 5, 5, Rect(1, 1, 3, 3)) : s.Draw(dc, 5, 5, Rect(1, 1, 3, 3));
     },
     [](int32_t x, int32_t y) { return Inside(x, y, Rect(5, 5, 7, 7), 4, 4); }},
    {"Tile",
     [](TkaBitmap& s, TkaBitmap* t, HDC dc) {
       t ? s.Tile(t, kTileArea, Rect(0, 0, 4, 3)) : s.Tile(dc, kTileArea, Rect(0, 0, 4, 3));
     },
     Tiled},
    {"TileClip without a clip",
     [](TkaBitmap& s, TkaBitmap* t, HDC dc) {
       // An empty clip rectangle means no clipping, so the model is the same as Tile's.
       t ? s.TileClip(t, kTileArea, TRect{}, Rect(0, 0, 4, 3))
         : s.TileClip(dc, kTileArea, TRect{}, Rect(0, 0, 4, 3));
     },
     Tiled},
    {"TileClip touching one tile",
     [](TkaBitmap& s, TkaBitmap* t, HDC dc) {
       // The clip covers one pixel, yet the model expects the whole tile holding it: the tile from
       // (5, 4) to (9, 7), second in its column and row.
       const TRect clip = Rect(6, 5, 7, 6);
       t ? s.TileClip(t, kTileArea, clip, Rect(0, 0, 4, 3)) : s.TileClip(dc, kTileArea, clip, Rect(0, 0, 4, 3));
     },
     [](int32_t x, int32_t y) { return Inside(x, y, Rect(5, 4, 9, 7), 5, 4); }},
    {"Tile of a source without width",
     [](TkaBitmap& s, TkaBitmap* t, HDC dc) {
       // The source rectangle has zero width, so no pixel changes.
       t ? s.Tile(t, kTileArea, Rect(2, 0, 2, 3)) : s.Tile(dc, kTileArea, Rect(2, 0, 2, 3));
     },
     [](int32_t, int32_t) { return std::optional<TPoint>(); }},
};

TEST(KaBitmapDraw, SectionsReportTheirRowOrder) {
  for (const bool bottomUp : {true, false}) {
    Dib dib(3, 2, bottomUp);
    dib.At(0, 0) = 0x00123456;  // the pixels and the probe's own writes stay as they were
    int32_t w, h, bits;
    // The call returns the section's pixels, its width, a height that is negative for a top-down
    // section, and the bit count.
    EXPECT_EQ(GetBitsFromDCFunc(dib.dc(), w, h, bits), dib.bits);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, bottomUp ? 2 : -2) << (bottomUp ? "bottom-up" : "top-down");
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(dib.At(0, 0), 0x00123456u);
  }
}

TEST(KaBitmapDraw, EveryModeOntoEveryKindOfTarget) {
  // 12 x 9 holds every operation's area, the tile area reaching (11, 8).
  constexpr int32_t W = 12, H = 9;
  TkaBitmap src;
  MakeSource(src);
  for (const Mode& mode : kModes) {
    // Flags are set on the source per mode; Compose reads the same two flags.
    src.SetAlphaBlend(mode.alpha);
    src.SetTransparent(mode.transparent);
    for (const Operation& op : kOperations) {
      // Targets: pixels in memory are compared whole; after GDI only the colour is.
      struct Target {
        const char* name;
        std::function<void(TkaBitmap& s)> draw;
        std::function<TkaColor(int32_t x, int32_t y)> at;
        uint32_t compared;
      };
      // Fresh targets per mode and operation, each filled with kBackground, so each expected pixel
      // is composed over that colour alone.
      TkaBitmap bitmap, viaDC;
      bitmap.SetSize(W, H);
      viaDC.SetSize(W, H);
      Dib bottomUp(W, H, true), topDown(W, H, false);
      bitmap.Clear(kBackground);
      viaDC.Clear(kBackground);
      std::fill_n(bottomUp.bits, W * H, kBackground);
      std::fill_n(topDown.bits, W * H, kBackground);
      const Target targets[] = {
          {"bitmap", [&](TkaBitmap& s) { op.draw(s, &bitmap, nullptr); },
           [&](int32_t x, int32_t y) { return bitmap.GetPixel(x, y); }, 0xFFFFFFFF},
          {"bitmap's DC", [&](TkaBitmap& s) { op.draw(s, nullptr, viaDC.DC()); },
           [&](int32_t x, int32_t y) { return viaDC.GetPixel(x, y); }, 0xFFFFFFFF},
          {"bottom-up DIB", [&](TkaBitmap& s) { op.draw(s, nullptr, bottomUp.dc()); },
           [&](int32_t x, int32_t y) { return bottomUp.At(x, y); }, 0x00FFFFFF},
          {"top-down DIB", [&](TkaBitmap& s) { op.draw(s, nullptr, topDown.dc()); },
           [&](int32_t x, int32_t y) { return topDown.At(x, y); }, 0x00FFFFFF},
      };
      for (const Target& t : targets) {
        SCOPED_TRACE(testing::Message() << mode.name << ", " << op.name << ", onto " << t.name);
        t.draw(src);
        // Flush so GDI output reaches the DIB memory before it is read.
        GdiFlush();
        int failures = 0;
        // At most three failures are reported per target to keep a broken mode readable.
        for (int32_t y = 0; y < H && failures < 3; ++y)
          for (int32_t x = 0; x < W && failures < 3; ++x) {
            const auto from = op.source(x, y);
            const TkaColor want = from ? Compose(src.GetPixel(from->X, from->Y), kBackground, mode.alpha, mode.transparent)
                                       : kBackground;
            // The mask keeps alpha out of the comparison on GDI targets.
            if ((t.at(x, y) & t.compared) != (want & t.compared)) {
              ++failures;
              ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << t.at(x, y) << " want " << want;
            }
          }
      }
    }
  }
}

// Tile into a bottom-up DIB writes the pixels directly, alpha included; with EnableDibOperation
// off it goes through GDI.
TEST(KaBitmapDraw, TileWritesStraightIntoABottomUpDib) {
  TkaBitmap src;
  src.SetSize(2, 2);
  src.Clear(0x12345678);
  Dib dib(4, 4, true);
  // A 2 x 2 source tiled over a 4 x 4 bottom-up DIB: (3, 3) takes source (1, 1), alpha 0x12
  // included.
  src.Tile(dib.dc(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2));
  EXPECT_EQ(dib.At(3, 3), 0x12345678u);
  // EnableDibOperation is global; it is set back before any check so later tests see it on.
  EnableDibOperation = false;
  std::fill_n(dib.bits, 16, 0);
  src.Tile(dib.dc(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2));
  EnableDibOperation = true;
  GdiFlush();
  // Through GDI only the colour is compared.
  EXPECT_EQ(dib.At(3, 3) & 0xFFFFFF, 0x345678u);
}

// Drawing onto a bitmap's DC in memory lands where GDI drawing at the same logical place lands,
// whatever the DC's window origin, viewport origin and clip.
TEST(KaBitmapDraw, BitmapDCOriginsAndClipAsGDI) {
  struct Case {
    const char* name;
    std::function<void(HDC)> prepare;
  };
  const Case cases[] = {
      {"window origin (10, 20)", [](HDC dc) { SetWindowOrgEx(dc, 10, 20, nullptr); }},
      {"viewport origin (-5, -3)", [](HDC dc) { SetViewportOrgEx(dc, -5, -3, nullptr); }},
      {"both, and a clip",
       [](HDC dc) {
         SetViewportOrgEx(dc, 4, 2, nullptr);
         SetWindowOrgEx(dc, 1, 1, nullptr);
         IntersectClipRect(dc, 2, 2, 9, 7);
       }},
  };
  TkaBitmap src;
  src.SetSize(30, 30);
  // Opaque pixels of varied colour, so a pixel placed wrongly shows up in the comparison.
  for (int32_t i = 0; i < 900; ++i) src.Bits()[i] = 0xFF000000 | (i * 7919);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TkaBitmap memory;
    memory.SetSize(16, 16);
    Dib gdi(16, 16, false);
    // The same preparation and draw on both DCs; SaveDC and RestoreDC undo the origins and clip so
    // the DCs are left as before.
    for (HDC dc : {memory.DC(), gdi.dc()}) {
      const int saved = SaveDC(dc);
      c.prepare(dc);
      src.Draw(dc, 10, 20);
      RestoreDC(dc, saved);
    }
    GdiFlush();
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x)
        ASSERT_EQ(memory.GetPixel(x, y) & 0xFFFFFF, gdi.At(x, y) & 0xFFFFFF) << x << "," << y;
  }
  // The simple case spelled out: window origin (10, 20), a draw at (10, 20) lands at (0, 0).
  TkaBitmap target;
  target.SetSize(4, 4);
  // Window origin (10, 20) maps logical (10, 20) to device (0, 0), where the source's first pixel
  // lands.
  SetWindowOrgEx(target.DC(), 10, 20, nullptr);
  src.Draw(target.DC(), 10, 20);
  EXPECT_EQ(target.GetPixel(0, 0), src.GetPixel(0, 0));
}

TEST(KaBitmapDraw, DrawOntoItselfMovedUpGivesTheMovedImage) {
  TkaBitmap b;
  b.SetSize(3, 10);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 3; ++x) b.SetPixel(x, y, 0xFF000000 | y);
  // Drawing 5 rows up onto itself must read each row before it is overwritten: rows 5 to 9 end up
  // in rows 0 to 4, and rows 5 to 9 keep their own values.
  b.Draw(&b, 0, -5);
  for (int32_t y = 0; y < 5; ++y) EXPECT_EQ(b.GetPixel(1, y), 0xFF000000u | (y + 5));
  for (int32_t y = 5; y < 10; ++y) EXPECT_EQ(b.GetPixel(1, y), 0xFF000000u | y);
}

TEST(KaBitmapDraw, StretchedDrawOntoABitmapAndADC) {
  TkaBitmap src, dst;
  src.SetSize(2, 2);
  src.Bits()[0] = 0xFF000001;
  src.Bits()[1] = 0xFF000002;
  src.Bits()[2] = 0xFF000003;
  src.Bits()[3] = 0xFF000004;
  dst.SetSize(4, 4);
  // Stretching 2 x 2 to 4 x 4 gives each source pixel a 2 x 2 block, so each corner holds its own
  // source pixel.
  src.Draw(&dst, Rect(0, 0, 4, 4));
  EXPECT_EQ(dst.GetPixel(0, 0), 0xFF000001u);
  EXPECT_EQ(dst.GetPixel(3, 0), 0xFF000002u);
  EXPECT_EQ(dst.GetPixel(0, 3), 0xFF000003u);
  EXPECT_EQ(dst.GetPixel(3, 3), 0xFF000004u);
  Dib dib(4, 4, true);
  // The same stretch into a GDI DIB, checked by colour only after the flush.
  src.Draw(dib.dc(), Rect(0, 0, 4, 4));
  GdiFlush();
  EXPECT_EQ(dib.At(0, 0) & 0xFFFFFF, 1u);
  EXPECT_EQ(dib.At(3, 3) & 0xFFFFFF, 4u);
}

TEST(KaBitmapDraw, MergeDrawPutsTheSourceBehind) {
  TkaBitmap back;
  back.SetSize(2, 2);
  back.Clear(0xFF0000FF);
  struct Case {
    const char* name;
    TkaColor front, want;
  };
  const Case cases[] = {
      {"transparent front takes the source", 0x00FF0000, 0xFF0000FF},
      {"opaque front stays", 0xFFFF0000, 0xFFFF0000},
      {"translucent front is blended over it", 0x80FF0000, PixelAlphaBlendFunc(0x80FF0000, 0xFF0000FF)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TkaBitmap front;
    front.SetSize(3, 3);
    // front is the front layer and back is drawn behind it: a clear front pixel shows back, an
    // opaque one hides it, a translucent one is blended over it.
    front.Clear(c.front);
    front.MergeDraw(&back, 2, -1, Rect(-1, 0, 2, 2));  // lands at x 3 (outside), 4; y -1 (outside), 0
    front.MergeDraw(&back, 1, 1, Rect(0, 0, 5, 5));    // clipped to the source: (1, 1)-(3, 3)
    // (0, 0) and (0, 2) lie outside both landing areas and keep the front colour.
    EXPECT_EQ(front.GetPixel(0, 0), c.front);
    EXPECT_EQ(front.GetPixel(1, 1), c.want);
    EXPECT_EQ(front.GetPixel(2, 2), c.want);
    EXPECT_EQ(front.GetPixel(0, 2), c.front);
  }
}

TEST(KaBitmapDraw, FillRect) {
  TkaBitmap b;
  b.SetSize(4, 4);
  struct Case {
    const char* name;
    bool alphaBlend;
    TRect r;
    TkaColor color, inside;
  };
  const Case cases[] = {
      {"alpha 0 blended changes nothing", true, Rect(0, 0, 4, 4), 0x00FFFFFF, kBackground},
      {"alpha 255 blended writes", true, Rect(1, 1, 3, 3), 0xFFABCDEF, 0xFFABCDEF},
      {"translucent blended", true, Rect(1, 1, 3, 3), 0x80FFFFFF, PixelAlphaBlendFunc(0x80FFFFFF, kBackground)},
      {"unblended writes alpha 0 too", false, Rect(1, 1, 3, 3), 0x00FFFFFF, 0x00FFFFFF},
      {"outside changes nothing", false, Rect(4, 0, 9, 9), 0xFFFFFFFF, kBackground},
      {"clipped", false, Rect(-5, -5, 3, 3), 0x11111111, 0x11111111},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the background; (3, 3) stays background because the rectangle misses
    // it or, in the first case, alpha 0 leaves it.
    b.Clear(kBackground);
    b.SetAlphaBlend(c.alphaBlend);
    b.FillRect(c.r, c.color);
    EXPECT_EQ(b.GetPixel(2, 2), c.inside);
    EXPECT_EQ(b.GetPixel(3, 3), kBackground);
  }
}

TEST(KaBitmapDraw, ShapeAndTextPrimitivesDrawNothing) {
  TkaBitmap b;
  b.SetSize(8, 8);
  b.Clear(kBackground);
  const TRect r = Rect(0, 0, 8, 8);
  const TPoint points[] = {{0, 0}, {7, 0}, {7, 7}};
  TRect bounds = r;
  // Each shape and text call below must leave all 64 pixels as kBackground, and each text call
  // returns 0.
  b.DrawBevel(r, kaWhite, 2, true);
  b.DrawEdge(r, kaWhite, kaBlack);
  b.DrawEllipse(r, kaWhite);
  b.DrawFocusRect(r, kaWhite);
  b.DrawLine(r, kaWhite);
  b.DrawPolygon(points, 0xFFFFFF);
  b.DrawRect(r, kaWhite);
  b.DrawRoundRect(r, 3, kaWhite);
  b.FillEllipse(r, kaWhite);
  b.FillGradientRect(r, kaWhite, kaBlack, true);
  b.FillHalftonePolygon(points, kaWhite, kaBlack);
  b.FillHalftoneRect(r, kaWhite, kaBlack);
  b.FillPolygon(points, 0xFFFFFF);
  b.FillRadialGradientRect(r, kaWhite, kaBlack, TPoint{4, 4});
  b.FillRoundRect(r, 3, kaWhite);
  b.MoveTo(0, 0);
  b.LineTo(7, 7, kaWhite);
  EXPECT_EQ(b.DrawText(L"text", bounds, 0), 0);
  EXPECT_EQ(b.DrawText(L"text", 1, 1), 0);
  EXPECT_EQ(b.DrawVerticalText(L"text", r, 0, true), 0);
  EXPECT_EQ(b.TextWidth(L"text", 0), 0);
  EXPECT_EQ(b.TextHeight(L"text"), 0);
  for (int32_t i = 0; i < 64; ++i) EXPECT_EQ(b.Bits()[i], kBackground);
}

// The index a new GDI object gets in the process's handle table. Freed entries are reused first,
// so it climbs only when objects are left behind (the system's own count, GetGuiResources, is not
// kept everywhere).
uint32_t GdiHighWater() {
  // A nonzero system count is used directly; otherwise a probe brush's handle index gives the
  // high-water mark.
  if (const DWORD live = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return live;
  const HBRUSH probe = CreateSolidBrush(0);
  // Only the low 16 bits of the handle are taken as the table index.
  const uint32_t index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(probe) & 0xFFFF);
  DeleteObject(probe);
  return index;
}

TEST(KaBitmapDraw, NoGdiObjectsLeftBehind) {
  TkaBitmap src;
  MakeSource(src);
  Dib dib(16, 16, false);
  auto round = [&](int i) {
    TkaBitmap b;
    b.SetSize(8 + i % 3, 8);
    src.SetAlphaBlend(i % 2 == 0);
    src.SetTransparent(i % 3 == 0);
    src.Draw(&b, 1, 1);
    src.Draw(b.DC(), 2, 2);
    src.Draw(dib.dc(), 3, 3);  // the read-back path makes and frees a bitmap
    src.Tile(dib.dc(), Rect(0, 0, 16, 16), Rect(0, 0, 4, 3));
    b.SetSize(5, 5);
    b.Draw(dib.dc(), 0, 0);
  };
  // A first round before measuring keeps one-time setup out of the count.
  round(0);
  const uint32_t before = GdiHighWater();
  // 300 rounds vary size, AlphaBlend and Transparent; a leak of even one object per round would
  // exceed the slack of 8.
  for (int i = 1; i <= 300; ++i) round(i);
  EXPECT_LE(GdiHighWater(), before + 8);
}

}  // namespace
