// The line and circle drawing of the fade effects against the plain step-by-step forms: the
// drawing routines skip what lies outside the matrix, and must set exactly the same cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "effects/ka_effect.h"
#include "effects/ka_effect_fade.h"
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
const Size kSizes[] = {{1, 1}, {1, 9}, {9, 1}, {8, 6}, {13, 7}, {40, 23}, {24, 61}, {55, 97}};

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

// The diagonal wipes, drawn line by line as their rules say, on matrices small and large enough
// to be drawn in bands of rows on several threads, square, and far wider than high and the other
// way round: the wipes draw each row's run of a fan at once, which must be every cell its lines set.
TEST(FadeDraw, DiagonalWipesEqualTheirLinesDrawnOneByOne) {
  using Lines = std::function<void(Matrix&, int w, int h, int p)>;
  const auto grow = [](int& v, int limit) { v += v < limit ? 1 : 0; };
  const struct {
    const wchar_t* name;
    Lines draw;
  } wipes[] = {
      {L"SlideDiagonal",
       [&](Matrix& m, int w, int h, int p) {
         const int dx = 2 * MulDiv(w - 1, p, 100), dy = 2 * MulDiv(h - 1, p, 100);
         int x = 0, y = 0;
         if (dx > dy)
           for (x = 0; x <= dx; ++x, grow(y, dy)) PlainLine(m, w, h, 0, y, x, 0, 255);
         else
           for (y = 0; y <= dy; ++y, grow(x, dx)) PlainLine(m, w, h, 0, y, x, 0, 255);
       }},
      {L"SlideDiagonalIn",
       [&](Matrix& m, int w, int h, int p) {
         const int dx = vcl::Round(p / 100.0 * (w - 1)), dy = vcl::Round(p / 100.0 * (h - 1));
         int x = 0, y = 0;
         if (dx > dy) {
           for (x = 0; x <= dx; ++x, grow(y, dy)) PlainLine(m, w, h, 0, h - 1 - y, x, h - 1, 255);
           y = 0;
           for (x = w - 1; x >= w - 1 - dx; --x, grow(y, dy)) PlainLine(m, w, h, x, 0, w - 1, y, 255);
         } else {
           for (y = 0; y <= dy; ++y, grow(x, dx)) PlainLine(m, w, h, 0, h - 1 - y, x, h - 1, 255);
           x = w - 1;
           for (y = 0; y <= dy; ++y, x -= x > w - 1 - dx ? 1 : 0) PlainLine(m, w, h, x, 0, w - 1, y, 255);
         }
       }},
      {L"SlideDiagonalOut",
       [&](Matrix& m, int w, int h, int p) {
         const int dx = vcl::Round(p / 100.0 * (w - 1)), dy = vcl::Round(p / 100.0 * (h - 1));
         int x = 0, y = 0;
         if (dx > dy) {
           for (x = 0; x <= dx; ++x, grow(y, dy)) PlainLine(m, w, h, 0, y, w - 1 - x, h - 1, 255);
           y = 0;
           for (x = 0; x <= dx; ++x, grow(y, dy)) PlainLine(m, w, h, x, 0, w, h - y, 255);
         } else {
           for (y = 0; y <= dy; ++y, grow(x, dx)) PlainLine(m, w, h, x, 0, w - 1, h - 1 - y, 255);
           x = 0;
           for (y = 0; y <= dy; ++y, grow(x, dx)) PlainLine(m, w, h, 0, y, w - 1 - x, h - 1, 255);
         }
       }},
  };
  const Size sizes[] = {{1, 1}, {2, 1}, {1, 3}, {13, 7}, {24, 61}, {40, 40}, {520, 300}, {300, 520}, {700, 9}, {9, 700}};
  for (const auto& wipe : wipes) {
    const TkaProcFade proc = ProcList->GetProcs(wipe.name)->AsFade();
    for (const Size& s : sizes)
      for (int p : {1, 7, 33, 50, 51, 77, 99, 100}) {
        Matrix expected(static_cast<size_t>(s.w * s.h)), got(expected.size());
        wipe.draw(expected, s.w, s.h, p);
        proc(got.data(), s.w, s.h, static_cast<uint8_t>(p));
        ASSERT_EQ(got, expected) << vcl::ToUtf8(wipe.name) << " " << s.w << "x" << s.h << " at " << p;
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

namespace {

struct Aspect {
  double sx, sy;
  Aspect(int w, int h) : sx(w > h ? 1.0 : double(w) / h), sy(w > h ? double(h) / w : 1.0) {}
  int X(int k) const { return vcl::Round(k * sx); }
  int Y(int k) const { return vcl::Round(k * sy); }
};

void PlainPolygon(Matrix& m, int w, int h, std::initializer_list<std::pair<int, int>> points, uint8_t a) {
  const std::vector<std::pair<int, int>> p(points);
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& q = p[(i + 1) % p.size()];
    PlainLine(m, w, h, p[i].first, p[i].second, q.first, q.second, a);
  }
}

// "SmoothDiagonalIn" and "SmoothDiagonalOut" as their rule says.
void SoftDiagonal(Matrix& m, int w, int h, int p, bool in) {
  if (p == 0) return;
  const int steps = MulDiv(Diag(w, h), p, 100);
  const double s = steps == 0 ? 2.0 * p : 2.0 * p / steps;
  const double gx = h > w ? double(w) / h : 1.0, gy = h > w ? 1.0 : double(h) / w;
  double fx = 0, fy = 0;
  for (int k = 0; k <= 2 * steps; ++k, fx += gx, fy += gy) {
    if (k >= (h > w ? h : w)) continue;
    const uint8_t a = p == 100 ? 255 : static_cast<uint8_t>(std::clamp(MulDiv(vcl::Round(2.0 * p - k * s / 2), 255, 100), 0, 255));
    const int x = vcl::Round(fx), y = vcl::Round(fy);
    if (in) {
      PlainLine(m, w, h, 0, h - 1 - y, x, h - 1, a);
      PlainLine(m, w, h, w - x, 0, w - 1, y, a);
    } else {
      PlainLine(m, w, h, 0, h - 1 - y, w - x, 0, a);
      PlainLine(m, w, h, x, h - 1, w - 1, y, a);
    }
  }
}

// The diamond, rotation and soft line members keep, per size, which shapes set each cell; drawn
// shape by shape as their rules say, they must give the same cells.
TEST(FadeDraw, ShapeMembersEqualTheirShapesDrawnOneByOne) {
  using Draw = void (*)(Matrix&, int w, int h, int p);
  const struct {
    const wchar_t* name;
    Draw draw;
  } members[] = {
      {L"DiamondSlideOut",
       [](Matrix& m, int w, int h, int p) {
         if (p == 0) return;
         const Aspect as(w, h);
         for (int k = 0; k <= MulDiv(p, std::max(w, h), 100); ++k)
           PlainPolygon(m, w, h, {{w / 2, h / 2 + as.Y(k)}, {w / 2 - as.X(k), h / 2}, {w / 2, h / 2 - as.Y(k)}, {w / 2 + as.X(k), h / 2}}, 255);
       }},
      {L"DiamondSmoothOut",
       [](Matrix& m, int w, int h, int p) {
         if (p == 0) return;
         const Aspect as(w, h);
         const int n = MulDiv(p, vcl::Round(std::max(w, h) * 2.5), 100) / 2;
         for (int k = 0; k <= n; ++k)
           PlainPolygon(m, w, h, {{w / 2, h / 2 + as.Y(k)}, {w / 2 - as.X(k), h / 2}, {w / 2, h / 2 - as.Y(k)}, {w / 2 + as.X(k), h / 2}},
                        BandAlpha(p, n, k));
       }},
      {L"RotateSlide",
       [](Matrix& m, int w, int h, int p) {
         if (p == 0) return;
         const int n = MulDiv(w + h, p, 100);
         for (int k = 0; k <= n; ++k) {
           if (k < h) PlainLine(m, w, h, 0, h - 1, w - 1, h - k, 255);
           else PlainLine(m, w, h, 0, h - 1, w - (n - k), 0, 255);
         }
       }},
      {L"RotateSmooth",
       [](Matrix& m, int w, int h, int p) {
         if (p == 0) return;
         const int n = MulDiv(2 * (w + h), p, 100);
         for (int k = 0; k <= n; ++k) {
           if (k < h) PlainLine(m, w, h, 0, h - 1, w - 1, h - k, BandAlpha(p, n, k));
           else PlainLine(m, w, h, 0, h - 1, w - (k - h), 0, BandAlpha(p, n, k));
         }
       }},
      {L"SmoothDiagonal",
       [](Matrix& m, int w, int h, int p) {
         if (p == 0) return;
         const Aspect as(w, h);
         const int n = MulDiv(p, vcl::Round(std::sqrt(double(w) * w + double(h) * h) * 2.5), 100);
         for (int k = 0; k <= n; ++k) PlainLine(m, w, h, 0, as.Y(k), as.X(k), 0, BandAlpha(p, n, k));
       }},
      {L"SmoothCrossOut",
       [](Matrix& m, int w, int h, int p) {
         if (p == 0) return;
         const Aspect as(w, h);
         const int n = MulDiv(p, vcl::Round(std::max(w, h) * 2.5), 100) / 2, cx = w / 2, cy = h / 2;
         for (int k = 0; k <= n; ++k) {
           const int x = as.X(k), y = as.Y(k), a = x / 2, b = y / 2;
           PlainPolygon(m, w, h,
                        {{cx - a, cy + y}, {cx - a, cy + b}, {cx - x, cy + b}, {cx - x, cy - b}, {cx - a, cy - b}, {cx - a, cy - y},
                         {cx + a, cy - y}, {cx + a, cy - b}, {cx + x, cy - b}, {cx + x, cy + b}, {cx + a, cy + b}, {cx + a, cy + y}},
                        BandAlpha(p, n, k));
         }
       }},
      {L"SmoothRectOut",
       [](Matrix& m, int w, int h, int p) {
         if (p == 0) return;
         const Aspect as(w, h);
         const int n = MulDiv(p, vcl::Round(std::max(w, h) * 1.6), 100) / 2, cx = w / 2, cy = h / 2;
         for (int k = 0; k <= n; ++k) {
           const int x = as.X(k), y = as.Y(k);
           PlainPolygon(m, w, h, {{cx - x, cy + y}, {cx - x, cy - y}, {cx + x, cy - y}, {cx + x, cy + y}}, BandAlpha(p, n, k));
         }
       }},
      {L"SmoothDiagonalIn", [](Matrix& m, int w, int h, int p) { SoftDiagonal(m, w, h, p, true); }},
      {L"SmoothDiagonalOut", [](Matrix& m, int w, int h, int p) { SoftDiagonal(m, w, h, p, false); }},
  };
  for (const auto& member : members) {
    const TkaProcFade proc = ProcList->GetProcs(member.name)->AsFade();
    const auto check = [&](Size s, int p) {
      Matrix expected(static_cast<size_t>(s.w * s.h)), got(expected.size());
      member.draw(expected, s.w, s.h, p);
      proc(got.data(), s.w, s.h, static_cast<uint8_t>(p));
      ASSERT_EQ(got, expected) << vcl::ToUtf8(member.name) << " " << s.w << "x" << s.h << " at " << p;
    };
    for (const Size& s : kSizes)
      for (int p : {0, 1, 7, 33, 50, 64, 99, 100}) check(s, p);
    // Large enough to be drawn in bands of rows on several threads.
    for (int p : {7, 64}) check({520, 300}, p);
  }
}

}  // namespace

// The soft shapes' frame from a cover table: the AVX2 form against the plain one, on cells never
// covered, covered before, at and after the frame's last index, over runs with a ragged tail; the
// alphas end where readable memory ends, so a load past the last one faults.
#include "core/ka_kernel_forms.h"
#include "effects/ka_effect_fade_walk.h"

namespace {

// Bytes whose last one is the last readable byte: the page after them is no-access.
class EndOfMemory {
 public:
  explicit EndOfMemory(size_t Size) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize, pages = (Size + page - 1) / page + 1;
    base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, pages * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    DWORD old = 0;
    VirtualProtect(base_ + (pages - 1) * page, page, PAGE_NOACCESS, &old);
    data_ = base_ + (pages - 1) * page - Size;
  }
  ~EndOfMemory() { VirtualFree(base_, 0, MEM_RELEASE); }
  EndOfMemory(const EndOfMemory&) = delete;
  EndOfMemory& operator=(const EndOfMemory&) = delete;
  uint8_t* data() const { return data_; }

 private:
  uint8_t* base_ = nullptr;
  uint8_t* data_ = nullptr;
};

// Every form of the family's table that this processor runs, against the plain form.
TEST(ShowSoftCovered, EveryFormSetsTheCellsOfThePlainForm) {
  const size_t cells = 16 * 40 + 11;
  vcl::RandSeed = 7;
  for (const int last : {0, 1, 200, 3000, 0xFFFE}) {
    std::vector<uint16_t> smallest(cells), largest(cells);
    // Blocks of sixteen neighbouring cells whose indexes span 0 to 100 (the vector form takes the
    // spans below sixteen, those below 32, and the others each their own way); a fifth of the
    // cells never covered.
    const int spans[] = {0, 1, 14, 15, 16, 17, 30, 31, 32, 33, 100};
    for (size_t i = 0; i < cells; ++i) {
      const int span = spans[i / 16 % 11], base = int(i / 16 * 37 % (last + 40));
      const int index = base + int(i % 16 == 15 ? span : i % 16 * span / 15);
      largest[i] = uint16_t(std::min(index, 0xFFFE));
      smallest[i] = vcl::Random(5) == 0 ? 0xFFFF : uint16_t(std::clamp(index - vcl::Random(20), 0, 0xFFFE));
    }
    EndOfMemory alpha(size_t(last) + 1);
    for (int k = 0; k <= last; ++k) alpha.data()[k] = uint8_t(vcl::Random(256));
    Matrix start(cells);
    for (uint8_t& cell : start) cell = uint8_t(vcl::Random(256));
    Matrix plain = start;
    detail::ShowSoftCovered(plain.data(), smallest.data(), largest.data(), cells, uint16_t(last), alpha.data());
    for (const auto& form : detail::kShowSoftCoveredForms) {
      if (ka_bitmap::detail::ProcessorLevel() < form.Level) continue;
      Matrix vector = start;
      form.Form(vector.data(), smallest.data(), largest.data(), cells, uint16_t(last), alpha.data());
      EXPECT_EQ(vector, plain) << ka_bitmap::detail::KernelLevelName(form.Level) << ", last index " << last;
    }
  }
}

// Start-up binds the form of the level the pixel kernels were bound at: a cap reaches it.
TEST(ShowSoftCovered, StartUpBindsTheFormOfTheKernelLevel) {
  EXPECT_EQ(detail::ShowSoftCoveredFunc,
            ka_bitmap::detail::ChooseForm(ka_bitmap::detail::KernelLevel(), detail::kShowSoftCoveredForms));
}

}  // namespace
