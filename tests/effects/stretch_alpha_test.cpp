// StretchAlphaRect: cells become exact blocks, the destination is clipped, colour bytes stay, and
// a source rectangle outside the matrix changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "effects/ka_effect.h"

namespace effects_test {
namespace {

using ka_effect::StretchAlphaRect;

constexpr uint32_t Colour = 0x00123456;

struct Pixels {
  int w, h;
  std::vector<uint32_t> p;
  Pixels(int w_, int h_) : w(w_), h(h_), p(size_t(w_) * h_, Colour) {}
  int alpha(int x, int y) const { return int(p[y * w + x] >> 24); }
  bool coloursKept() const {
    for (uint32_t v : p)
      if ((v & 0xFFFFFF) != Colour) return false;
    return true;
  }
};

// A matrix whose cell (x, y) holds 1 + x + 10 * y.
std::vector<uint8_t> Numbered(int w, int h) {
  std::vector<uint8_t> m(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m[y * w + x] = uint8_t(1 + x + 10 * y);
  return m;
}

TEST(StretchAlphaRect, EveryCellBecomesAnExactBlock) {
  for (int res : {1, 2, 3, 4, 5, 7, 8}) {
    const int mw = 5, mh = 3;
    const auto m = Numbered(mw, mh);
    Pixels px(mw * res, mh * res);
    StretchAlphaRect(px.p.data(), px.w, px.h, 0, 0, px.w, px.h, 0, 0, mw, mh, m.data());
    for (int y = 0; y < px.h; ++y)
      for (int x = 0; x < px.w; ++x)
        ASSERT_EQ(px.alpha(x, y), 1 + x / res + 10 * (y / res)) << "res " << res << " at " << x << "," << y;
    EXPECT_TRUE(px.coloursKept());
  }
}

TEST(StretchAlphaRect, DestinationClippedToThePixels) {
  const auto m = Numbered(4, 4);
  Pixels px(5, 5);
  // The 2x scaled matrix placed at (-3, 2): 8x8 pixels of which columns 0..4 and rows 2..4 exist.
  StretchAlphaRect(px.p.data(), px.w, px.h, -3, 2, 8, 8, 0, 0, 4, 4, m.data());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const int want = y < 2 ? 0 : 1 + (x + 3) / 2 + 10 * ((y - 2) / 2);
      EXPECT_EQ(px.alpha(x, y), want) << x << "," << y;
    }
  EXPECT_TRUE(px.coloursKept());
}

TEST(StretchAlphaRect, SourceRectangleInsideALargerMatrix) {
  const auto m = Numbered(6, 4);
  Pixels px(4, 2);
  // Cells (2..3, 1..2) of a 6 x 4 matrix, each 2 x 1 pixels.
  StretchAlphaRect(px.p.data(), px.w, px.h, 0, 0, 4, 2, 2, 1, 2, 2, m.data(), 6, 4);
  const int want[2][4] = {{13, 13, 14, 14}, {23, 23, 24, 24}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(px.alpha(x, y), want[y][x]) << x << "," << y;
}

TEST(StretchAlphaRect, RectanglesThatChangeNothing) {
  const auto m = Numbered(4, 4);
  struct Case {
    const char* what;
    int xd, yd, wd, hd, xs, ys, ws, hs;
  } cases[] = {
      {"destination outside", 10, 0, 4, 4, 0, 0, 4, 4},  {"destination left of it", -8, 0, 4, 4, 0, 0, 4, 4},
      {"empty destination", 0, 0, 0, 4, 0, 0, 4, 4},     {"negative destination", 0, 0, -4, 4, 0, 0, 4, 4},
      {"empty source", 0, 0, 4, 4, 0, 0, 0, 4},          {"source beyond the matrix", 0, 0, 4, 4, 2, 0, 4, 4},
      {"source left of the matrix", 0, 0, 4, 4, -1, 0, 4, 4},
  };
  for (const Case& c : cases) {
    Pixels px(4, 4);
    StretchAlphaRect(px.p.data(), px.w, px.h, c.xd, c.yd, c.wd, c.hd, c.xs, c.ys, c.ws, c.hs, m.data(), 4, 4);
    EXPECT_EQ(px.p, Pixels(4, 4).p) << c.what;
  }
}

// Against the plain rule, on rows long enough for the sixteen-pixel steps and their tails: pixel
// (x, y) of the rectangle takes cell (XSrc + (x - XDst) * WSrc div WDst, YSrc + (y - YDst) *
// HSrc div HDst); every other bit of every pixel stays.
TEST(StretchAlphaRect, WideRowsTakeTheCellOfTheirPosition) {
  const int mw = 23, mh = 5, pw = 70, ph = 9;
  std::vector<uint8_t> m(size_t(mw) * mh);
  for (size_t i = 0; i < m.size(); ++i) m[i] = uint8_t(i * 97 + 13);
  struct Case {
    const char* what;
    int xd, yd, wd, hd, xs, ys, ws, hs;
  } cases[] = {
      {"one cell per pixel", 0, 0, 23, 5, 0, 0, 23, 5},
      {"one cell per pixel, source offset", 5, 2, 17, 4, 6, 1, 17, 4},
      {"three pixels per cell, clipped left", -5, 1, 60, 7, 2, 1, 20, 3},
      {"uneven stretch", 3, 0, 67, 9, 1, 0, 22, 5},
      {"beyond every edge", -7, -2, 80, 12, 0, 0, 23, 5},
      {"shrunk", 0, 0, 40, 3, 0, 0, 23, 5},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> px(size_t(pw) * ph);
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint32_t(i * 2654435761u);
    const std::vector<uint32_t> before = px;
    StretchAlphaRect(px.data(), pw, ph, c.xd, c.yd, c.wd, c.hd, c.xs, c.ys, c.ws, c.hs, m.data(), mw, mh);
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x) {
        uint32_t want = before[y * pw + x];
        if (x >= c.xd && x < c.xd + c.wd && y >= c.yd && y < c.yd + c.hd) {
          const int cell = (c.ys + (y - c.yd) * c.hs / c.hd) * mw + c.xs + (x - c.xd) * c.ws / c.wd;
          want = (want & 0x00FFFFFF) | uint32_t(m[cell]) << 24;
        }
        ASSERT_EQ(px[y * pw + x], want) << c.what << " at " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace effects_test
