// Regions from bitmaps and pictures cover exactly the kept pixels (checked pixel by pixel with
// PtInRegion and by the region's own rectangle list), for masks with many thousands of runs too.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "core/ka_bitmap.h"
#include "core/ka_regions.h"

namespace {

using namespace ka_utils;
using ka_bitmap::TkaBitmap;
using ka_bitmap::TkaColor;

// Every point of Area (and a margin of 2 around it) is in the region exactly when Inside says so.
void ExpectRegion(HRGN Region, const RECT& Area, const std::function<bool(int32_t, int32_t)>& Inside) {
  // Mismatches are counted across the area plus a two-pixel margin, so the region must also leave
  // out every point around the bitmap.
  ASSERT_NE(Region, nullptr);
  int32_t mismatches = 0;
  for (int32_t y = Area.top - 2; y < Area.bottom + 2; ++y)
    for (int32_t x = Area.left - 2; x < Area.right + 2; ++x) {
      // Margin points are never expected inside, whatever Inside would say for them.
      const bool inArea = x >= Area.left && x < Area.right && y >= Area.top && y < Area.bottom;
      if ((PtInRegion(Region, x, y) != FALSE) != (inArea && Inside(x, y))) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
}

// The first GetRegionData call, given no buffer, returns the size needed. The second call fills
// the buffer, and nCount is the number of rectangles in the region's own list.
uint32_t RectCount(HRGN Region) {
  const DWORD size = GetRegionData(Region, 0, nullptr);
  std::vector<uint8_t> data(size);
  GetRegionData(Region, size, reinterpret_cast<RGNDATA*>(data.data()));
  return reinterpret_cast<RGNDATA*>(data.data())->rdh.nCount;
}

// 0x01000000 is black with alpha 1, which both builders keep. The two key entries differ only in
// alpha, so they separate the key-colour rule from the alpha rule.
TEST(Regions, FromBitmapsCoverExactlyTheKeptPixelsOfManyRuns) {
  // Key pixels with and without alpha, colours with and without alpha: about 30,000 runs.
  const TkaColor palette[] = {0x007F007F, 0xFF7F007F, 0x00123456, 0xFF123456, 0x01000000};
  std::mt19937 random(7);
  TkaBitmap b;
  const int32_t W = 300, H = 200, Left = 10, Top = -20;
  b.SetSize(W, H);
  // 60,000 pixels drawn at random from five colours change value at most pixels, which produces
  // the many short runs.
  for (int32_t i = 0; i < W * H; ++i) b.Bits()[i] = palette[random() % 5];

  struct Builder {
    const char* name;
    HRGN (*build)(TkaBitmap*, int32_t, int32_t);
    bool (*keeps)(TkaColor);
  };
  // The key-colour builder compares only the low 24 bits and ignores alpha. The alpha builder
  // keeps any pixel with nonzero alpha.
  const Builder builders[] = {
      {"key colour", CreateRegionFromBitmap, [](TkaColor p) { return (p & 0xFFFFFF) != 0x7F007F; }},
      {"alpha", CreateRegionFromBitmap2, [](TkaColor p) { return (p >> 24) != 0; }},
  };
  for (const Builder& builder : builders) {
    SCOPED_TRACE(builder.name);
    const HRGN region = builder.build(&b, Left, Top);
    ExpectRegion(region, RECT{Left, Top, Left + W, Top + H},
                 [&](int32_t x, int32_t y) { return builder.keeps(b.GetPixel(x - Left, y - Top)); });
    // The region's rectangle list must hold more than 5001 entries.
    EXPECT_GT(RectCount(region), 5001u);
    DeleteObject(region);
  }
}

TEST(Regions, FromBitmapsSmallCases) {
  TkaBitmap two;
  two.SetSize(2, 1);
  two.Clear(0xFF102030);
  // Two kept pixels make one rectangle at the offset, with exclusive right and bottom edges:
  // 10..12 by 20..21.
  HRGN region = CreateRegionFromBitmap(&two, 10, 20);
  RECT box{};
  EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 20);
  EXPECT_EQ(box.right, 12);
  EXPECT_EQ(box.bottom, 21);
  DeleteObject(region);

  // 0x007F007F is dropped by both rules because it matches the key and has alpha 0.
  two.Clear(0x007F007F);  // nothing kept: a valid, empty region
  for (auto build : {CreateRegionFromBitmap, CreateRegionFromBitmap2}) {
    region = build(&two, 0, 0);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
    DeleteObject(region);
  }

  // A bitmap with no size gives nullptr, unlike a sized bitmap with nothing kept, which gives an
  // empty region.
  TkaBitmap empty;
  EXPECT_EQ(CreateRegionFromBitmap(&empty, 0, 0), nullptr);
  EXPECT_EQ(CreateRegionFromBitmap2(&empty, 0, 0), nullptr);
}

// A 4 x 3 picture of 32-bit pixels given top row first.
void SetPicture(vcl::TPicture& picture, const std::vector<TkaColor>& pixels) {
  // In pf32bit each scan line holds four TkaColor values, so row y is copied straight in.
  vcl::TBitmap bitmap;
  bitmap.SetPixelFormat(vcl::pf32bit);
  bitmap.SetSize(4, 3);
  for (int32_t y = 0; y < 3; ++y)
    std::copy_n(pixels.begin() + y * 4, 4, static_cast<TkaColor*>(bitmap.ScanLine(y)));
  picture.SetGraphic(&bitmap);
}

TEST(Regions, FromPicturesByMaskColourAndMode) {
  // face holds the resolved button face in TkaColor order, without alpha.
  const TkaColor face = ka_bitmap::kaColor(vcl::clBtnFace, 0) & 0xFFFFFF;
  const TkaColor f = face | 0xFF000000, g = face | 0x12000000;  // alpha never counts
  const TkaColor o = 0xFF00FF00;
  vcl::TPicture picture;
  SetPicture(picture, {f, o, o, f,  //
                       g, f, o, o,  //
                       o, o, o, g});
  // A 1 marks the f and g cells, which are the pixels whose colour matches the mask colour.
  auto faceAt = [](int32_t x, int32_t y) {
    static const bool mask[3][4] = {{1, 0, 0, 1}, {1, 1, 0, 0}, {0, 0, 0, 1}};
    return mask[y][x];
  };
  // A 6 x 4 area: the work bitmap is white beyond the 4 x 3 picture.
  HRGN region = CreateRegionFromPicture(&picture, 6, 4, vcl::clBtnFace, mmExclude);
  ExpectRegion(region, RECT{0, 0, 6, 4}, [&](int32_t x, int32_t y) { return x >= 4 || y >= 3 || !faceAt(x, y); });
  DeleteObject(region);
  region = CreateRegionFromPicture(&picture, 6, 4, vcl::clBtnFace, mmInclude);
  ExpectRegion(region, RECT{0, 0, 6, 4}, [&](int32_t x, int32_t y) { return x < 4 && y < 3 && faceAt(x, y); });
  DeleteObject(region);
  // The picture has no white pixels, so masking by white includes only the area outside the 4 x 3
  // picture.
  region = CreateRegionFromPicture(&picture, 6, 4, vcl::clWhite, mmInclude);
  ExpectRegion(region, RECT{0, 0, 6, 4}, [&](int32_t x, int32_t y) { return x >= 4 || y >= 3; });
  DeleteObject(region);

  // When every pixel matches, mmExclude keeps nothing and returns nullptr rather than an empty
  // region as the bitmap builders do.
  SetPicture(picture, std::vector<TkaColor>(12, f));
  EXPECT_EQ(CreateRegionFromPicture(&picture, 4, 3, vcl::clBtnFace, mmExclude), nullptr);
  region = CreateRegionFromPicture(&picture, 4, 3, vcl::clBtnFace, mmInclude);
  ExpectRegion(region, RECT{0, 0, 4, 3}, [](int32_t, int32_t) { return true; });
  DeleteObject(region);

  // A picture with no graphic and a picture holding an empty bitmap both give nullptr.
  vcl::TPicture none;
  EXPECT_EQ(CreateRegionFromPicture(&none, 4, 3, vcl::clBtnFace, mmInclude), nullptr);
  vcl::TBitmap zero;
  none.SetGraphic(&zero);
  EXPECT_EQ(CreateRegionFromPicture(&none, 4, 3, vcl::clBtnFace, mmInclude), nullptr);
}

TEST(Regions, HalftoneBrushIsACheckerboardOfColourAndButtonFace) {
  const HBRUSH brush = CreateHalftoneBrush(vcl::clRed);
  TkaBitmap b;
  b.SetSize(8, 8);
  const RECT all{0, 0, 8, 8};
  ::FillRect(b.DC(), &all, brush);
  DeleteObject(brush);
  // GdiFlush makes sure the brush fill has reached the bitmap's bits before they are read.
  GdiFlush();
  // clRed is 0x0000FF as a TColor and 0xFF0000 in TkaColor order.
  const TkaColor red = 0xFF0000, face = ka_bitmap::kaColor(vcl::clBtnFace, 0) & 0xFFFFFF;
  // A pixel is red where x and y have the same parity, for example (0,0) and (1,1), and face
  // colour where they differ.
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x)
      EXPECT_EQ(b.GetPixel(x, y) & 0xFFFFFF, (x % 2 == y % 2) ? red : face) << x << "," << y;
}

}  // namespace
