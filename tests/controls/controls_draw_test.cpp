// The glow, blur and reflection routines: layout of button faces, silhouettes of PNGs and
// bitmaps, and text with shadow, glow and reflection drawn on memory DCs, checked by where the
// ink lands rather than by exact antialiased values.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "controls/ka_controls.h"
#include "controls/ka_pngimagelist.h"
#include "core/ka_canvas_text.h"
#include "core/ka_utils_geometry.h"
#include "tests/controls/png_fixture.h"

namespace {

using namespace ka_controls;
using namespace png_test;
using ka_bitmap::TkaColor;
using ka_utils::kablGlyphBottom;
using ka_utils::kablGlyphLeft;
using ka_utils::kablGlyphRight;
using ka_utils::kablGlyphTop;
using vcl::Rect;

// ---- Layout ----

TEST(CalcLCoord, PlacesGlyphAndCaption) {
  struct Case {
    TkaButtonLayout layout;
    int margin, gw, tw;
    int gx, gy, tx, ty;
  };
  // R = (0, 0, 100, 50), glyph gw x 16 (none when gw is 0), caption tw x 13, Spacing 4.
  const Case cases[] = {
      {kablGlyphLeft, -1, 16, 40, 20, 17, 40, 19},  // centred as one block
      {kablGlyphLeft, 5, 16, 40, 5, 17, 25, 19},
      {kablGlyphRight, -1, 16, 40, 64, 17, 20, 19},
      {kablGlyphRight, 5, 16, 40, 79, 17, 35, 19},
      {kablGlyphTop, -1, 16, 40, 42, 9, 30, 28},
      {kablGlyphTop, 5, 16, 40, 42, 5, 30, 25},
      {kablGlyphBottom, -1, 16, 40, 42, 25, 30, 9},
      {kablGlyphBottom, 5, 16, 40, 42, 29, 30, 12},
      {kablGlyphLeft, -1, 16, 41, 20, 17, 39, 19},  // halves truncate
      {kablGlyphLeft, -1, 0, 40, 30, 25, 30, 19},   // no glyph (0 x 0): no spacing either
      {kablGlyphLeft, 5, 0, 40, 5, 25, 5, 19},
  };
  for (const Case& c : cases) {
    int tx = 0, ty = 0, gx = 0, gy = 0;
    detail::CalcLCoord(c.layout, Rect(0, 0, 100, 50), c.gw, c.gw ? 16 : 0, c.tw, 13, 4, c.margin, tx, ty, gx, gy);
    EXPECT_EQ((std::vector{gx, gy, tx, ty}), (std::vector{c.gx, c.gy, c.tx, c.ty}))
        << "layout " << int(c.layout) << " margin " << c.margin << " glyph " << c.gw << " caption " << c.tw;
  }
}

// ---- Silhouettes ----

TEST(MakeCopyFromPng, KeepsColoursAndOpacityOfEveryColourType) {
  for (const PngCase& c : AllPngCases()) {
    SCOPED_TRACE(c.name);
    auto png = MakePng(c);
    TkaBitmap copy;
    MakeCopyFromPng(&copy, png.get());
    ASSERT_EQ(copy.Width(), kPixels);
    ASSERT_EQ(copy.Height(), 1);
    bool translucent = false;
    for (int x = 0; x < kPixels; ++x) {
      EXPECT_EQ(copy.GetPixel(x, 0), TkaColor{c.alpha[x]} << 24 | c.colour[x]) << "pixel " << x;
      translucent |= c.alpha[x] > 0 && c.alpha[x] < 255;
    }
    EXPECT_EQ(copy.AlphaBlend(), translucent);
  }
}

TEST(MakeBlurBlank, RedWhereThePngShowsInsetByTheBlurSize) {
  constexpr TkaColor kMarker = 0x12345678;
  for (const PngCase& c : AllPngCases()) {
    SCOPED_TRACE(c.name);
    auto png = MakePng(c);
    TkaBitmap blank;
    blank.SetSize(kPixels + 4, 5);
    blank.Clear(kMarker);
    MakeBlurBlank(&blank, png.get(), 2);
    for (int y = 0; y < blank.Height(); ++y)
      for (int x = 0; x < blank.Width(); ++x) {
        const bool inked = y == 2 && x >= 2 && x < 2 + kPixels && c.alpha[x - 2] != 0;
        EXPECT_EQ(blank.GetPixel(x, y), inked ? 0xFFFF0000 : kMarker) << x << "," << y;
      }
  }
  // A silhouette that does not fit is cut at the bitmap's edge.
  auto png = SolidPng(4, 4, 0x00FF00);
  TkaBitmap small;
  small.SetSize(3, 3);
  MakeBlurBlank(&small, png.get(), 1);
  EXPECT_EQ(small.GetPixel(0, 0), 0u);
  EXPECT_EQ(small.GetPixel(2, 2), 0xFFFF0000);
}

// A white size x size bitmap with a black square of 2 at (2, 2).
std::unique_ptr<vcl::TBitmap> SquareOnWhite(int size, bool square = true) {
  auto bitmap = std::make_unique<vcl::TBitmap>();
  bitmap->SetPixelFormat(vcl::pf24bit);
  bitmap->SetSize(size, size);
  bitmap->Canvas()->Brush()->SetColor(vcl::clWhite);
  bitmap->Canvas()->FillRect(Rect(0, 0, size, size));
  bitmap->Canvas()->Brush()->SetColor(vcl::clBlack);
  if (square) bitmap->Canvas()->FillRect(Rect(2, 2, 4, 4));
  return bitmap;
}

// The pixels of b that are opaque red.
std::set<std::pair<int, int>> RedPixels(TkaBitmap& b) {
  std::set<std::pair<int, int>> red;
  GdiFlush();
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if ((b.GetPixel(x, y) & 0xFFFFFF) == 0xFF0000) red.insert({x, y});
      else EXPECT_EQ(b.GetPixel(x, y), 0u) << x << "," << y;
  return red;
}

// The square stamped at BlurSize and one pixel either side diagonally.
std::set<std::pair<int, int>> StampedSquare(int blur_size) {
  std::set<std::pair<int, int>> expected;
  for (int o : {blur_size - 1, blur_size, blur_size + 1})
    for (int y = 2; y < 4; ++y)
      for (int x = 2; x < 4; ++x) expected.insert({x + o, y + o});
  return expected;
}

TEST(MakeBlurBlank2, StampsTheShapeThreeTimes) {
  TkaBitmap blank;
  blank.SetSize(10, 10);
  MakeBlurBlank2(&blank, SquareOnWhite(6).get(), 2);
  EXPECT_EQ(RedPixels(blank), StampedSquare(2));

  TkaBitmap untouched;
  untouched.SetSize(10, 10);
  MakeBlurBlank2(&untouched, SquareOnWhite(6, false).get(), 2);
  EXPECT_TRUE(RedPixels(untouched).empty()) << "a bitmap of one colour has no shape";
}

TEST(MakeBlurBlank3, ReadsPngListsAndPlainLists) {
  vcl::TImageList plain(nullptr);
  plain.SetSize(6, 6);
  plain.Add(SquareOnWhite(6).get(), nullptr);
  TkaBitmap from_plain;
  from_plain.SetSize(10, 10);
  MakeBlurBlank3(&from_plain, &plain, 0, 2);
  EXPECT_EQ(RedPixels(from_plain), StampedSquare(2));

  TkaBitmap beyond;
  beyond.SetSize(10, 10);
  MakeBlurBlank3(&beyond, &plain, 3, 2);  // the list gives no picture: nothing happens
  EXPECT_TRUE(RedPixels(beyond).empty());

  ka_pngimagelist::TkaPngImageList pngs(nullptr);
  auto png = MakePng(AllPngCases()[0]);  // palette: entry 0 clear
  pngs.PngImages()->Add();
  pngs.PngImages()->Items(0)->SetPngImage(png.get());
  TkaBitmap from_png;
  from_png.SetSize(kPixels + 2, 3);
  MakeBlurBlank3(&from_png, &pngs, 0, 1);
  EXPECT_EQ(RedPixels(from_png), (std::set<std::pair<int, int>>{{2, 1}, {3, 1}, {4, 1}, {5, 1}}));
}

// ---- Text ----

struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // right and bottom exclusive
  bool empty() const { return right < 0; }
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

// The bounding box of the pixels with any of the channels of mask (0xRRGGBB) above threshold.
Box InkBox(Surface& s, uint32_t mask = 0xFFFFFF, uint32_t threshold = 0) {
  Box box;
  for (int y = 0; y < s.bitmap().Height(); ++y)
    for (int x = 0; x < s.bitmap().Width(); ++x) {
      const uint32_t p = s.at(x, y) & mask;
      if (std::max({p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF}) <= threshold) continue;
      box.left = std::min(box.left, x), box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
    }
  return box;
}

Box Grown(Box b, int left, int top, int right, int bottom) { return {b.left - left, b.top - top, b.right + right, b.bottom + bottom}; }

constexpr uint32_t kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
const vcl::String kText = L"Glow";
const TRect kTextRect = Rect(30, 20, 170, 60);

// A black surface whose canvas writes in a large bold font of the given colour.
std::unique_ptr<Surface> TextSurface(vcl::TColor font_color, int width = 200, int height = 120) {
  auto s = std::make_unique<Surface>(width, height);
  s->canvas()->Font()->SetName(L"Tahoma");
  s->canvas()->Font()->SetHeight(-22);
  s->canvas()->Font()->SetStyle({vcl::fsBold});
  s->canvas()->Font()->SetColor(font_color);
  return s;
}

// Where plain text lands.
Box PlainText(const vcl::String& text = kText, TRect r = kTextRect, uint32_t flags = kCentred) {
  auto s = TextSurface(vcl::clWhite);
  ka_utils::DrawText(s->canvas(), text, r, flags);
  return InkBox(*s);
}

TEST(DrawEffectText, ShadowLiesAtItsDistanceAndSpreadsByTheRadius) {
  const Box text = PlainText();
  ASSERT_FALSE(text.empty()) << "no font renders text here";
  struct Case {
    int distance, radius, spread;
  };
  // A negative radius is no blur, as 0 is.
  for (const Case& c : {Case{3, 0, 0}, Case{0, -3, 0}, Case{-2, 2, 2}, Case{4, 8, 8}}) {
    SCOPED_TRACE(::testing::Message() << "distance " << c.distance << " radius " << c.radius);
    auto s = TextSurface(vcl::clBlack);  // the text itself is invisible on black
    DrawEffectText(s->canvas(), kTextRect, kText, kCentred, c.distance, vcl::clWhite, c.radius);
    const Box shadow = InkBox(*s);
    const Box moved = Grown(text, -c.distance, -c.distance, c.distance, c.distance);
    // The blur's faint outer pixels round down to nothing where the strokes are thin.
    const int slack = c.spread / 2;
    EXPECT_LE(shadow.left, moved.left - c.spread + slack);
    EXPECT_GE(shadow.left, moved.left - c.spread);
    EXPECT_LE(shadow.top, moved.top - c.spread + slack);
    EXPECT_GE(shadow.top, moved.top - c.spread);
    EXPECT_GE(shadow.right, moved.right + c.spread - slack);
    EXPECT_LE(shadow.right, moved.right + c.spread);
    EXPECT_GE(shadow.bottom, moved.bottom + c.spread - slack);
    EXPECT_LE(shadow.bottom, moved.bottom + c.spread);
  }
}

TEST(DrawEffectText, ShadowTakesTheColourAsItIs) {
  struct Case {
    vcl::TColor color;
    uint32_t channels;  // 0xRRGGBB of the channels that may show
  };
  // A system colour constant is not resolved: its low bytes are the colour.
  for (const Case& c : {Case{vcl::clBlue, 0x0000FF}, Case{vcl::clYellow, 0xFFFF00}, Case{vcl::clBtnFace, 0xFF0000}}) {
    auto s = TextSurface(vcl::clBlack);
    DrawEffectText(s->canvas(), kTextRect, kText, kCentred, 0, static_cast<uint32_t>(c.color), 2);
    EXPECT_FALSE(InkBox(*s, c.channels).empty()) << std::hex << c.color;
    EXPECT_TRUE(InkBox(*s, ~c.channels & 0xFFFFFF).empty()) << std::hex << c.color;
  }
}

TEST(DrawEffectText2, GlowWidensTheTextByAPixel) {
  auto s = TextSurface(vcl::clBlack);
  DrawEffectText2(s->canvas(), kTextRect, kText, kCentred, 0, vcl::clWhite, 0);
  EXPECT_EQ(InkBox(*s), Grown(PlainText(), 1, 1, 1, 1));

  auto blurred = TextSurface(vcl::clBlack);
  DrawEffectText2(blurred->canvas(), kTextRect, kText, kCentred, 0, vcl::clWhite, 5);
  const Box glow = InkBox(*blurred), widest = Grown(PlainText(), 6, 6, 6, 6);
  EXPECT_GE(glow.left, widest.left);
  EXPECT_LE(glow.left, widest.left + 1);
  EXPECT_LE(glow.right, widest.right);
  EXPECT_GE(glow.right, widest.right - 1);
}

TEST(DrawEffectText, TextIsDrawnOverItsShadow) {
  auto s = TextSurface(vcl::clLime);
  DrawEffectText(s->canvas(), kTextRect, kText, kCentred, 3, vcl::clRed, 1);
  const Box text = InkBox(*s, 0x00FF00), shadow = InkBox(*s, 0xFF0000);
  EXPECT_EQ(text, PlainText());
  EXPECT_GT(shadow.right, text.right);
  // Where the text is fully inked no shadow shows through.
  int full = 0;
  for (int y = text.top; y < text.bottom; ++y)
    for (int x = text.left; x < text.right; ++x)
      if (s->at(x, y) == 0x00FF00) ++full;
  EXPECT_GT(full, 20);
}

TEST(TextEffects, EmptyTextLeavesTheCanvas) {
  for (int radius : {0, 4}) {
    auto s = TextSurface(vcl::clWhite);
    DrawEffectText(s->canvas(), kTextRect, L"", kCentred, 2, vcl::clWhite, radius);
    DrawEffectText2(s->canvas(), kTextRect, L"", kCentred, 0, vcl::clWhite, radius);
    DrawReflectionText(s->canvas(), kTextRect, L"", kCentred, 2, vcl::clWhite);
    EXPECT_TRUE(InkBox(*s).empty());
  }
  // An empty rectangle draws no effect and does not fail.
  auto s = TextSurface(vcl::clBlack);
  EXPECT_NO_THROW(DrawEffectText(s->canvas(), Rect(10, 10, 10, 10), kText, kCentred, 0, vcl::clWhite, 0));
  EXPECT_NO_THROW(DrawReflectionText(s->canvas(), Rect(10, 10, 5, 5), kText, 0, 0, vcl::clWhite));
}

TEST(DrawReflectionText, MirrorFadesBelowTheText) {
  const TRect r = Rect(20, 10, 180, 40);
  const uint32_t flags = DT_LEFT | DT_TOP | DT_SINGLELINE;
  constexpr int kOffset = 2;
  auto s = TextSurface(vcl::clLime);
  DrawReflectionText(s->canvas(), r, L"Hill", flags, kOffset, vcl::clRed);
  const Box text = InkBox(*s, 0x00FF00), mirror = InkBox(*s, 0xFF0000);
  ASSERT_FALSE(mirror.empty());
  EXPECT_EQ(text, PlainText(L"Hill", r, flags));
  EXPECT_EQ(mirror.left, text.left);
  EXPECT_EQ(mirror.right, text.right);

  TRect measured = r;
  ka_utils::DrawText(s->canvas(), L"Hill", measured, flags | DT_CALCRECT);
  const int h = measured.Bottom - measured.Top, first_row = measured.Bottom + kOffset;
  EXPECT_GE(mirror.top, first_row);
  // Row k of the mirror is row h-1-k of the text at 0.7 - (k+1)/h of its opacity: no row is
  // above that, the vertical strokes reach it, and beyond 70 % of the height nothing shows.
  int rows_at_full_ramp = 0;
  for (int k = 0; k < h; ++k) {
    const float fade = std::max(static_cast<float>(0.7 - double(k + 1) / h), 0.0f);
    const int ramp = static_cast<int>(255 * fade);
    int brightest = 0;
    for (int x = 0; x < 200; ++x) brightest = std::max<int>(brightest, s->at(x, first_row + k) >> 16);
    EXPECT_LE(brightest, ramp + 1) << "row " << k;
    if (ramp == 0) {
      EXPECT_EQ(brightest, 0) << "row " << k;
    }
    if (ramp > 20 && brightest >= ramp - 1) ++rows_at_full_ramp;
  }
  EXPECT_GE(rows_at_full_ramp, h / 4);
}

// ---- Button faces ----

// A PNG list of one 8 x 8 opaque blue glyph.
struct GlyphList {
  ka_pngimagelist::TkaPngImageList list{nullptr};
  GlyphList() {
    list.SetPngWidth(8);
    list.SetPngHeight(8);
    auto png = SolidPng(8, 8, 0x0000FF);
    list.PngImages()->Add();
    list.PngImages()->Items(0)->SetPngImage(png.get());
  }
};

const TRect kFace = Rect(0, 0, 160, 60);

TEST(DrawImageAndText, GlyphAndCaptionKeepTheirSpacing) {
  GlyphList glyph;
  struct Case {
    TkaButtonLayout layout;
    int margin;
  };
  for (const Case& c : {Case{kablGlyphLeft, -1}, Case{kablGlyphRight, -1}, Case{kablGlyphTop, -1},
                        Case{kablGlyphBottom, -1}, Case{kablGlyphLeft, 6}, Case{kablGlyphBottom, 3}}) {
    SCOPED_TRACE(::testing::Message() << "layout " << int(c.layout) << " margin " << c.margin);
    auto s = TextSurface(vcl::clLime, 160, 60);
    s->canvas()->Font()->SetHeight(-13);
    DrawImageAndText(s->canvas(), kFace, c.margin, 5, c.layout, L"Open", 0, &glyph.list, false, true, false, vcl::clRed);
    const Box g = InkBox(*s, 0x0000FF, 254), t = InkBox(*s, 0x00FF00);
    ASSERT_EQ(g.right - g.left, 8);
    ASSERT_EQ(g.bottom - g.top, 8);
    ASSERT_FALSE(t.empty());
    // Spacing 5 apart, less a pixel of halving and one of centring in the widened rectangle.
    switch (c.layout) {
      case kablGlyphLeft: EXPECT_GE(t.left, g.right + 3); break;
      case kablGlyphRight: EXPECT_LE(t.right, g.left - 3); break;
      case kablGlyphTop: EXPECT_GE(t.top, g.bottom + 3); break;
      case kablGlyphBottom: EXPECT_LE(t.bottom, g.top - 3); break;
    }
    if (c.margin == 6) {
      EXPECT_EQ(g.left, 6);
    }
    if (c.margin == 3) {
      EXPECT_EQ(g.bottom, 57);
    }
    if (c.margin == -1 && (c.layout == kablGlyphLeft || c.layout == kablGlyphRight)) {
      // One block centred: as much room left of it as right of it, within the caption's bearings.
      const int left = std::min(g.left, t.left), right = 160 - std::max(g.right, t.right);
      EXPECT_NEAR(left, right, 4);
    }
  }
}

TEST(DrawImageAndText, WithoutAGlyphTheCaptionStandsAlone) {
  GlyphList glyph;
  std::optional<std::vector<uint32_t>> first;
  struct Case {
    int index;
    vcl::TCustomImageList* list;
    int spacing;
  };
  for (const Case& c : {Case{-1, &glyph.list, 4}, Case{0, nullptr, 4}, Case{1, &glyph.list, 4}, Case{-1, &glyph.list, 40}}) {
    auto s = TextSurface(vcl::clLime, 160, 60);
    DrawImageAndText(s->canvas(), kFace, -1, c.spacing, kablGlyphLeft, L"Open", c.index, c.list, false, true, false, 0);
    EXPECT_TRUE(InkBox(*s, 0x0000FF).empty()) << "no glyph";
    EXPECT_FALSE(InkBox(*s, 0x00FF00).empty());
    if (!first) first = s->pixels();
    else EXPECT_EQ(s->pixels(), *first) << "index " << c.index << " spacing " << c.spacing;
  }
}

TEST(DrawImageAndText, DownShiftsTheFaceAndDisabledFadesTheGlyph) {
  GlyphList glyph;
  auto up = TextSurface(vcl::clWhite, 160, 60), down = TextSurface(vcl::clWhite, 160, 60);
  DrawImageAndText(up->canvas(), kFace, -1, 4, kablGlyphLeft, L"Open", 0, &glyph.list, false, true, false, 0);
  DrawImageAndText(down->canvas(), kFace, -1, 4, kablGlyphLeft, L"Open", 0, &glyph.list, true, true, false, 0);
  for (int y = 0; y < 59; ++y)
    for (int x = 0; x < 159; ++x) ASSERT_EQ(down->at(x + 1, y + 1), up->at(x, y)) << x << "," << y;

  auto disabled = TextSurface(vcl::clWhite, 160, 60);
  DrawImageAndText(disabled->canvas(), kFace, -1, 4, kablGlyphLeft, L"", 0, &glyph.list, false, false, false, 0);
  const Box g = InkBox(*disabled);
  EXPECT_TRUE(Near(disabled->at(g.left, g.top), 0x000080)) << "half the glyph's opacity";
}

TEST(DrawImageAndText, ColourMarker) {
  GlyphList glyph;
  // Under the glyph: three rows over its last two and the one below.
  auto with_glyph = TextSurface(vcl::clWhite, 160, 60);
  DrawImageAndText(with_glyph->canvas(), kFace, 10, 4, kablGlyphLeft, L"", 0, &glyph.list, false, true, true, vcl::clRed);
  EXPECT_EQ(InkBox(*with_glyph, 0xFF0000), (Box{10, 32, 18, 35}));
  EXPECT_EQ(InkBox(*with_glyph, 0x0000FF), (Box{10, 26, 18, 32}));

  // Under the caption's rectangle when there is no glyph.
  auto with_caption = TextSurface(vcl::clLime, 160, 60);
  DrawImageAndText(with_caption->canvas(), kFace, -1, 4, kablGlyphLeft, L"Open", -1, nullptr, false, true, true,
                   vcl::clRed);
  const Box marker = InkBox(*with_caption, 0xFF0000, 254), caption = InkBox(*with_caption, 0x00FF00);
  EXPECT_EQ(marker.bottom - marker.top, 3);
  EXPECT_GE(marker.top, caption.bottom - 1);
  EXPECT_LE(marker.left, caption.left);
  EXPECT_GE(marker.right, caption.right);

  // A block inset by 4 (2 on the right) when there is neither.
  auto bare = TextSurface(vcl::clWhite, 160, 60);
  DrawImageAndText(bare->canvas(), kFace, -1, 4, kablGlyphLeft, L"", -1, nullptr, false, true, true, vcl::clRed);
  EXPECT_EQ(InkBox(*bare), (Box{4, 4, 158, 56}));
}

TEST(DrawImageAndTextGlow, GlowSurroundsGlyphAndCaption) {
  GlyphList png_glyph;
  vcl::TImageList plain_glyph(nullptr);
  plain_glyph.SetSize(8, 8);
  // A plain list's glyph needs a background for its silhouette: blue inside a clear border.
  auto blue = std::make_unique<vcl::TBitmap>();
  blue->SetSize(8, 8);
  blue->Canvas()->Brush()->SetColor(vcl::clFuchsia);
  blue->Canvas()->FillRect(Rect(0, 0, 8, 8));
  blue->Canvas()->Brush()->SetColor(vcl::clBlue);
  blue->Canvas()->FillRect(Rect(1, 1, 7, 7));
  plain_glyph.AddMasked(blue.get(), vcl::clFuchsia);
  for (vcl::TCustomImageList* list : {static_cast<vcl::TCustomImageList*>(&png_glyph.list),
                                      static_cast<vcl::TCustomImageList*>(&plain_glyph)}) {
    SCOPED_TRACE(list->ClassName());
    auto s = TextSurface(vcl::clBlack, 160, 60);
    DrawImageAndTextGlow(s->canvas(), kFace, 20, 4, kablGlyphLeft, L"", 0, list, false, true, false, 0, vcl::clWhite, 4);
    // The glyph (opaque, drawn last) at (20, 26) (the plain one from 21), its glow grey around it.
    EXPECT_EQ(s->at(23, 29), 0x0000FFu);
    const Box glow = InkBox(*s, 0x00FF00);
    EXPECT_GE(glow.left, 20 - 5);  // a plain list's silhouette reaches a pixel further
    EXPECT_LE(glow.left, 20 - 3);
    EXPECT_LE(glow.right, 28 + 5);
    EXPECT_GE(glow.right, 28 + 3);
    EXPECT_EQ(s->at(17, 29) & 0xFF, s->at(17, 29) >> 16) << "the glow is grey";
  }

  auto captioned = TextSurface(vcl::clBlack, 160, 60);
  DrawImageAndTextGlow(captioned->canvas(), kFace, -1, 4, kablGlyphLeft, L"Open", -1, nullptr, false, true, false, 0,
                       vcl::clWhite, 3);
  auto plain = TextSurface(vcl::clWhite, 160, 60);
  DrawImageAndText(plain->canvas(), kFace, -1, 4, kablGlyphLeft, L"Open", -1, nullptr, false, true, false, 0);
  EXPECT_EQ(InkBox(*captioned).left, InkBox(*plain).left - 4) << "stamped a pixel wide, then blurred by 3";
}

}  // namespace
