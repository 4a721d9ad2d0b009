// The line and circle drawing of the fade effects against the plain step-by-step forms: the
// drawing routines skip what lies outside the matrix, and must set exactly the same cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "effects/ka_effect.h"
#include "effects/ka_effect_internal.h"
#include "vcl/sysutils.h"

using namespace ka_effect;

namespace {

using Matrix = std::vector<uint8_t>;

void SetCell(Matrix& m, int w, int h, long long x, long long y, uint8_t a) {
  if (x >= 0 && x < w && y >= 0 && y < h) m[static_cast<size_t>(y * w + x)] = a;
}

// The integer DDA walked step by step over the whole line.
void PlainLine(Matrix& m, int w, int h, int x1, int y1, int x2, int y2, uint8_t a) {
  const long long dx = static_cast<long long>(x2) - x1, dy = static_cast<long long>(y2) - y1;
  const long long ix = std::llabs(dx), iy = std::llabs(dy), max = ix > iy ? ix : iy;
  long long x = x1, y = y1, xa = 0, ya = 0;
  SetCell(m, w, h, x, y, a);
  for (long long i = 0; i <= max; ++i) {
    xa += ix;
    ya += iy;
    bool stepped = false;
    if (xa > max) {
      xa -= max;
      x += dx > 0 ? 1 : -1;
      stepped = true;
    }
    if (ya > max) {
      ya -= max;
      y += dy > 0 ? 1 : -1;
      stepped = true;
    }
    if (stepped) SetCell(m, w, h, x, y, a);
  }
}

void PlainCircle(Matrix& m, int w, int h, int xc, int yc, int r, uint8_t a) {
  auto symmetry = [&](long long x, long long y) {
    for (long long u : {x, x + 1})
      for (long long sx : {1, -1})
        for (long long sy : {1, -1}) SetCell(m, w, h, xc + sx * u, yc + sy * y, a);
    for (long long v : {y, y + 1})
      for (long long sx : {1, -1})
        for (long long sy : {1, -1}) SetCell(m, w, h, xc + sx * v, yc + sy * x, a);
  };
  long long x = 0, y = r, d = 3 - 2LL * r;
  while (x < y) {
    symmetry(x, y);
    if (d < 0) {
      d += 4 * x + 6;
    } else {
      d += 4 * (x - y) + 10;
      --y;
    }
    ++x;
  }
  if (x == y) symmetry(x, y);
}

struct Size {
  int w, h;
};
const Size kSizes[] = {{1, 1}, {1, 9}, {9, 1}, {8, 6}, {13, 7}, {40, 23}, {24, 61}};

TEST(FadeDraw, LinesSetTheCellsOfTheWholeLineThatLieInside) {
  uint32_t seed = 12345;
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
  };
  for (const Size& s : kSizes) {
    for (int n = 0; n < 3000; ++n) {
      // Endpoints inside, near and far outside the matrix, and lines of length 0 and 1.
      const int span = n % 3 == 0 ? 3 : n % 3 == 1 ? 30 : 400;
      const int x1 = next(2 * span + s.w) - span, y1 = next(2 * span + s.h) - span;
      int x2 = next(2 * span + s.w) - span, y2 = next(2 * span + s.h) - span;
      if (n % 50 == 0) x2 = x1, y2 = y1;
      if (n % 50 == 1) x2 = x1 + 1, y2 = y1 - 1;
      Matrix expected(static_cast<size_t>(s.w * s.h)), got(expected.size());
      PlainLine(expected, s.w, s.h, x1, y1, x2, y2, 200);
      detail::FadeMatrixLine(got.data(), s.w, s.h, x1, y1, x2, y2, 200);
      ASSERT_EQ(got, expected) << s.w << "x" << s.h << " line (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
    }
  }
}

TEST(FadeDraw, CirclesSetTheCellsOfTheWholeCircleThatLieInside) {
  for (const Size& s : kSizes) {
    for (int xc : {0, s.w / 2, s.w - 1, -3, s.w + 4}) {
      for (int yc : {0, s.h / 2, s.h - 1, s.h + 2}) {
        for (int r = 0; r <= 2 * (s.w + s.h) + 8; ++r) {
          Matrix expected(static_cast<size_t>(s.w * s.h)), got(expected.size());
          PlainCircle(expected, s.w, s.h, xc, yc, r, 77);
          detail::FadeMatrixCircle(got.data(), s.w, s.h, xc, yc, r, 77);
          ASSERT_EQ(got, expected) << s.w << "x" << s.h << " circle (" << xc << ", " << yc << ") radius " << r;
        }
      }
    }
  }
}

TEST(FadeDraw, CircleOfRadiusZeroIsTheCentreAndItsLeftAndRightNeighbours) {
  Matrix m(25);
  detail::FadeMatrixCircle(m.data(), 5, 5, 2, 2, 0, 9);
  Matrix expected(25);
  expected[2 * 5 + 1] = expected[2 * 5 + 2] = expected[2 * 5 + 3] = 9;
  EXPECT_EQ(m, expected);
}

}  // namespace

namespace {

// The cross and rectangle wipes fill what their lines cover; drawn line by line as the rule says,
// they must give the same cells.
TEST(FadeDraw, CrossAndRectangleWipesEqualTheirLinesDrawnOneByOne) {
  const TkaProcFade cross = ProcList->GetProcs(L"SlideCrossOut")->AsFade();
  const TkaProcFade rect = ProcList->GetProcs(L"SlideRectOut")->AsFade();
  for (const Size& s : kSizes) {
    for (int p = 1; p <= 100; ++p) {
      const int w = s.w, h = s.h, cx = w / 2, cy = h / 2;
      Matrix expected(static_cast<size_t>(w * h)), got(expected.size());
      const int dx = MulDiv(p, 2 * w, 100), dy = MulDiv(p, 2 * h, 100);
      for (int i = -(dx / 4); i <= dx / 4; ++i) PlainLine(expected, w, h, cx + i, cy - dy, cx + i, cy + dy, 255);
      for (int i = -(dy / 4); i <= dy / 4; ++i) PlainLine(expected, w, h, cx - dx, cy + i, cx + dx, cy + i, 255);
      cross(got.data(), w, h, static_cast<uint8_t>(p));
      ASSERT_EQ(got, expected) << "cross " << w << "x" << h << " at " << p;

      std::fill(expected.begin(), expected.end(), 0);
      std::fill(got.begin(), got.end(), 0);
      const int n = MulDiv(p, w > h ? w : h, 100) / 2;
      const double sx = w > h ? 1.0 : double(w) / h, sy = w > h ? double(h) / w : 1.0;
      for (int k = 0; k <= n; ++k) {
        const int x = vcl::Round(k * sx), y = vcl::Round(k * sy);
        PlainLine(expected, w, h, cx - x, cy + y, cx - x, cy - y, 255);
        PlainLine(expected, w, h, cx - x, cy - y, cx + x, cy - y, 255);
        PlainLine(expected, w, h, cx + x, cy - y, cx + x, cy + y, 255);
        PlainLine(expected, w, h, cx + x, cy + y, cx - x, cy + y, 255);
      }
      rect(got.data(), w, h, static_cast<uint8_t>(p));
      ASSERT_EQ(got, expected) << "rectangle " << w << "x" << h << " at " << p;
    }
  }
}

}  // namespace

namespace {

int Diag(int w, int h) { return vcl::Round(std::sqrt(double(w) * w + double(h) * h)); }

// Soft-band alpha of index k of a band of length n.
uint8_t BandAlpha(int p, int n, int k) {
  if (p == 100) return 255;
  const double s = n == 0 ? 2.0 * p : 2.0 * p / n;
  return static_cast<uint8_t>(std::clamp(MulDiv(vcl::Round(2.0 * p - k * s), 255, 100), 0, 255));
}

// The circle members keep, per size and centre, which radii set each cell; drawn circle by circle
// as the rule says, they must give the same cells.
TEST(FadeDraw, CircleMembersEqualTheirCirclesDrawnOneByOne) {
  struct Member {
    const wchar_t* name;
    bool corner, closing, soft;
    double scale;
  } members[] = {
      {L"CircleSlideOut", false, false, false, 0}, {L"CircleSlideIn", false, true, false, 0},
      {L"CircleSlide", true, false, false, 0},     {L"CircleSmoothOut", false, false, true, 0.9},
      {L"CircleSmooth", true, false, true, 1.5},
  };
  for (const Member& member : members) {
    const TkaProcFade proc = ProcList->GetProcs(member.name)->AsFade();
    for (const Size& s : kSizes) {
      for (int p : {0, 1, 7, 33, 50, 64, 99, 100}) {
        const int w = s.w, h = s.h, xc = member.corner ? 0 : w / 2, yc = member.corner ? h - 1 : h / 2;
        Matrix expected(static_cast<size_t>(w * h)), got(expected.size());
        if (member.soft) {
          const int n = p == 0 ? -1 : MulDiv(vcl::Round(std::sqrt(double(w) * w + double(h) * h) * member.scale), p, 100);
          for (int k = 0; k <= n; ++k) PlainCircle(expected, w, h, xc, yc, k, BandAlpha(p, n, k));
        } else {
          const int diag = Diag(w, h);
          const int last = member.corner ? MulDiv(diag, p, 100) : member.closing ? diag / 2 : MulDiv(diag, p, 100) / 2;
          const int first = member.closing ? diag / 2 - MulDiv(diag, p, 100) / 2 : 0;
          for (int r = first; r <= last; ++r) PlainCircle(expected, w, h, xc, yc, r, 255);
        }
        proc(got.data(), w, h, static_cast<uint8_t>(p));
        ASSERT_EQ(got, expected) << vcl::ToUtf8(member.name) << " " << w << "x" << h << " at " << p;
      }
    }
  }
}

}  // namespace
