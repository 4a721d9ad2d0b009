// The shape families' tables are recorded only as far as the frames have asked: frames in any
// order, rings closing to discs and soft bands opening and closing must give the cells of their
// shapes drawn one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/ka_effect_fade_walk.h"
#include "vcl/sysutils.h"

using namespace ka_effect;
using detail::TShapeFamily;

namespace {

using Matrix = std::vector<uint8_t>;

constexpr TShapeFamily kFamilies[] = {TShapeFamily::CircleCentre, TShapeFamily::CircleCorner, TShapeFamily::Diamond,
                                      TShapeFamily::Rotate,       TShapeFamily::SoftDiagonal, TShapeFamily::Plus,
                                      TShapeFamily::Rect,         TShapeFamily::DiagonalIn,   TShapeFamily::DiagonalOut};

// A call of DrawShapes (Soft false: shapes First..Last in one alpha) or of DrawSoftShapes (shapes
// 0..Last, shape k in alpha k).
struct TFrame {
  bool Soft;
  int First, Last;
};

// Frames as the members ask for them: hard discs opening and closing, a ring closing to a disc and
// opening again, soft bands opening, closing and out of order. Indexes run up to Top, beyond the
// last shape of most families.
std::vector<TFrame> Frames(int Top) {
  std::vector<TFrame> frames;
  const auto at = [&](int p) { return Top * p / 100; };
  for (int p = 0; p <= 100; p += 9) frames.push_back({false, 0, at(p)});
  for (int p = 100; p >= 0; p -= 13) frames.push_back({false, 0, at(p)});
  const int ring = at(45);
  for (int n = 0; n <= ring + 3; n += ring / 6 + 1) frames.push_back({false, ring - n, ring});
  for (int n = ring; n >= 0; n -= ring / 4 + 1) frames.push_back({false, ring - n, ring});
  for (int p = 3; p <= 100; p += 11) frames.push_back({true, 0, at(p)});
  for (int p = 97; p >= 0; p -= 17) frames.push_back({true, 0, at(p)});
  for (int p : {40, 7, 88, 60, 61, 2, 100}) frames.push_back({true, 0, at(p)});
  return frames;
}

void DrawOneByOne(TShapeFamily Family, Matrix& m, int w, int h, const TFrame& f, const uint8_t* Alpha) {
  for (int k = std::max(f.First, 0); k <= f.Last; ++k) {
    const uint8_t a = f.Soft ? Alpha[k] : Alpha[0];
    detail::WalkShape(Family, w, h, k, [&](size_t i) { m[i] = a; });
  }
}

TEST(ShapeCovers, FramesInAnyOrderGiveTheirShapesDrawnOneByOne) {
  struct Size {
    int w, h;
  };
  // Tall matrices (the quarter-turned ones) skip cells on their diagonals; the large ones are
  // recorded and read in bands of rows on several threads.
  const Size sizes[] = {{37, 91}, {91, 37}, {1, 40}, {520, 300}, {300, 520}};
  vcl::RandSeed = 11;
  for (const Size s : sizes) {
    const int top = 4 * std::max(s.w, s.h);
    std::vector<uint8_t> alpha(size_t(top) + 1);
    for (uint8_t& a : alpha) a = uint8_t(1 + vcl::Random(255));
    for (const bool fresh : {true, false}) {
      // The families take turns frame by frame: first with no table at all, then once more with
      // the tables the first pass left.
      const std::vector<TFrame> frames = Frames(top);
      for (size_t n = 0; n < frames.size(); ++n)
        for (const TShapeFamily family : kFamilies) {
          if (fresh && n == 0) detail::ReleaseShapeCovers();
          const TFrame& f = frames[n];
          Matrix expected(size_t(s.w) * s.h, 7), got = expected;
          DrawOneByOne(family, expected, s.w, s.h, f, alpha.data());
          if (f.Soft) detail::DrawSoftShapes(family, got.data(), s.w, s.h, f.Last, alpha.data());
          else detail::DrawShapes(family, got.data(), s.w, s.h, f.First, f.Last, alpha[0]);
          ASSERT_EQ(got, expected) << "family " << int(family) << ", " << s.w << "x" << s.h << ", frame " << n
                                   << (f.Soft ? " soft" : " hard") << " " << f.First << ".." << f.Last;
        }
    }
  }
  detail::ReleaseShapeCovers();
}

// A table's first frame draws its shapes one by one, filling at once the first shapes of one
// alpha where they make a filled region: closing members' first frames (their opening member near
// 100 %, half its shapes in 255) and hard discs, at thin, odd and very wide or tall sizes.
TEST(ShapeCovers, FirstFramesOfFreshTablesGiveTheirShapesDrawnOneByOne) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1, 57}, {57, 1}, {2, 33}, {45, 29}, {29, 46}, {400, 5}, {5, 400}, {1201, 3}, {161, 121}};
  for (const Size s : sizes)
    for (const uint8_t p : {100, 99, 95, 70, 51, 5, 1}) {
      const int last = std::max(s.w, s.h) * 2 * p / 100;
      const detail::TSoftBand band(p, last);
      std::vector<uint8_t> alpha(size_t(last) + 1);
      for (size_t k = 0; k < alpha.size(); ++k) alpha[k] = band.Alpha(int(k));
      for (const TShapeFamily family : kFamilies)
        for (const bool soft : {true, false}) {
          detail::ReleaseShapeCovers();
          Matrix expected(size_t(s.w) * s.h, 7), got = expected;
          DrawOneByOne(family, expected, s.w, s.h, {soft, 0, last}, alpha.data());
          if (soft) detail::DrawSoftShapes(family, got.data(), s.w, s.h, last, alpha.data());
          else detail::DrawShapes(family, got.data(), s.w, s.h, 0, last, alpha[0]);
          ASSERT_EQ(got, expected) << "family " << int(family) << ", " << s.w << "x" << s.h << ", " << int(p) << " %"
                                   << (soft ? " soft" : " hard");
        }
    }
  detail::ReleaseShapeCovers();
}

// A circle walked for a band of rows, which may start part-way round, gives the band's cells of
// the whole midpoint walk.
TEST(ShapeCovers, CirclesWalkedByBandsGiveTheRowsOfTheWholeWalk) {
  const int w = 61, h = 47;
  const auto whole = [&](int xc, int yc, int r) {
    Matrix m(size_t(w) * h);
    const auto set = [&](long col, long row) {
      if (col >= 0 && col < w && row >= 0 && row < h) m[size_t(row) * w + col] = 1;
    };
    long x = 0, y = r, d = 3 - 2 * long(r);
    const auto eight = [&] {
      for (const long a : {x, x + 1})
        for (const long sx : {1, -1})
          for (const long sy : {1, -1}) set(xc + sx * a, yc + sy * y), set(xc + sx * (y + a - x), yc + sy * x);
    };
    for (; x < y; ++x) {
      eight();
      if (d < 0) {
        d += 4 * x + 6;
      } else {
        d += 4 * (x - y) + 10;
        --y;
      }
    }
    if (x == y) eight();
    return m;
  };
  for (const auto& [xc, yc] : {std::pair{30, 23}, {0, 46}, {-9, 60}, {70, 10}})
    for (int r = 0; r <= 90; ++r) {
      const Matrix expected = whole(xc, yc, r);
      for (const int rows : {1, 3, 10, 47})
        for (int top = 0; top < h; top += rows) {
          Matrix got(expected.size());
          detail::WalkCircle(w, h, xc, yc, r, [&](size_t i) { got[i] = 1; }, top, std::min(h, top + rows));
          for (int row = top; row < std::min(h, top + rows); ++row)
            ASSERT_TRUE(std::equal(got.begin() + row * w, got.begin() + (row + 1) * w, expected.begin() + row * w))
                << "centre " << xc << "," << yc << " radius " << r << " row " << row;
        }
    }
}

// Full-HD soft tables take a frame's worth each: a third family makes the least recently used give
// way and takes its storage, which still holds that table's indexes.
TEST(ShapeCovers, TablesThatGiveWayLeaveNothingInTheirStorage) {
  const int w = 1921, h = 1081;
  std::vector<uint8_t> alpha(64);
  for (size_t k = 0; k < alpha.size(); ++k) alpha[k] = uint8_t(200 - 3 * k);
  detail::ReleaseShapeCovers();
  const struct {
    TShapeFamily family;
    int last;
  } frames[] = {{TShapeFamily::Rotate, 40},       {TShapeFamily::CircleCorner, 50}, {TShapeFamily::SoftDiagonal, 30},
                {TShapeFamily::Rotate, 60},       {TShapeFamily::CircleCorner, 20}, {TShapeFamily::Diamond, 45},
                {TShapeFamily::SoftDiagonal, 63}};
  for (const auto& f : frames) {
    Matrix expected(size_t(w) * h), got(expected.size());
    DrawOneByOne(f.family, expected, w, h, {true, 0, f.last}, alpha.data());
    detail::DrawSoftShapes(f.family, got.data(), w, h, f.last, alpha.data());
    ASSERT_EQ(got, expected) << "family " << int(f.family) << " to " << f.last;
    // A hard table takes what a soft one left.
    Matrix hardExpected(expected.size()), hard(expected.size());
    DrawOneByOne(f.family, hardExpected, w, h, {false, 0, f.last}, alpha.data());
    detail::DrawShapes(f.family, hard.data(), w, h, 0, f.last, alpha[0]);
    ASSERT_EQ(hard, hardExpected) << "family " << int(f.family) << " to " << f.last << ", hard";
  }
  detail::ReleaseShapeCovers();
}

}  // namespace
