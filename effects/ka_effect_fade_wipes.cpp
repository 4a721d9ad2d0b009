// "Fade" and the line wipes: ten geometries, each a hard member (covered cells 255) and a fade
// member (covered cells MulDiv(P, 255, 100)). Every member leaves the matrix alone at 0 %.
//
// A geometry sets its cells in one alpha, so the order of its lines does not matter: bands of
// rows are drawn side by side on several threads, each drawing its own rows.
#include <algorithm>
#include <cstring>

#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_fade.h"

namespace ka_effect::detail {

namespace {

// The rows Top..Bottom - 1 a geometry draws.
struct TRows {
  int32_t Top, Bottom;
};

using TGeometry = void (*)(PkaMatrixFade Matrix, int32_t W, int32_t H, TRows Rows, uint8_t P, uint8_t Alpha);

void Rect(PkaMatrixFade m, int32_t W, TRows r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t a) {
  FillRect(m, W, r.Bottom, x1, std::max(y1, r.Top), x2, y2, a);
}

void Row(PkaMatrixFade m, int32_t W, TRows r, int32_t y, uint8_t a) {
  if (y >= r.Top) FillRow(m, W, r.Bottom, y, a);
}

// The columns First..Last (none when First > Last) that the line (x1, y1) - (x2, y2), walked as
// WalkLineRows walks it, sets in row Y; not clipped to the matrix. Along the major axis, step m
// lies floor(((m + 1) * minor - 1) / len) steps along the minor one: a line mostly across sets a
// run of steps in a row, found from that rule turned round; a line mostly down sets one cell.
struct TRun {
  int64_t First, Last;
};
TRun LineInRow(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t Y) {
  const int64_t dx = x2 - x1, dy = y2 - y1;
  const int64_t ix = dx < 0 ? -dx : dx, iy = dy < 0 ? -dy : dy, len = std::max(ix, iy);
  const int64_t sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  const int64_t k = (Y - y1) * sy;  // steps along y from the start
  if (k < 0 || k > iy) return {1, 0};
  if (ix >= iy) {
    int64_t lo = 0, hi = len;
    if (iy > 0) {
      lo = std::max<int64_t>(lo, (k * len + iy) / iy - 1);  // ceil((k * len + 1) / iy) - 1
      hi = std::min<int64_t>(hi, (k + 1) * len / iy - 1);
    }
    if (lo > hi) return {1, 0};
    return sx > 0 ? TRun{x1 + lo, x1 + hi} : TRun{x1 - hi, x1 - lo};
  }
  const int64_t x = x1 + sx * (ix == 0 ? 0 : ((k + 1) * ix - 1) / len);
  return {x, x};
}

// The diagonal wipes draw fans of lines t = 0..max(dx, dy) whose ends move with X(t) = min(t, dx)
// and Y(t) = min(t, dy): neighbouring lines lie at most a cell apart at each end, so that in
// every row the lines reaching it set one run of columns, from one end of the fan's part there to
// the other. A row is drawn as that run, found from the first and the last line reaching it,
// instead of walking every line of the fan.
struct TFan {
  int32_t dx, dy;
  int64_t X(int64_t t) const { return std::min<int64_t>(t, dx); }
  int64_t Y(int64_t t) const { return std::min<int64_t>(t, dy); }
  int64_t Last() const { return std::max(dx, dy); }
  // The cells in row Row of the lines t with Y(t) >= From (Rising) or Y(t) <= From (otherwise):
  // those that reach the row. LineOf(t, Row) gives line t's run there.
  template <class TLine>
  void Row(PkaMatrixFade m, int32_t W, int32_t Row, int64_t From, bool Rising, TLine LineOf, uint8_t a) const {
    int64_t first = 0, last = Last();
    if (Rising) {
      if (From > dy) return;
      first = std::max<int64_t>(From, 0);
    } else {
      if (From < 0) return;
      if (From < dy) last = From;
    }
    const TRun one = LineOf(first, Row), other = LineOf(last, Row);
    const int64_t from = std::max<int64_t>(std::min(one.First, other.First), 0);
    const int64_t to = std::min<int64_t>(std::max(one.Last, other.Last), W - 1);
    if (from <= to) std::memset(m + ptrdiff_t(Row) * W + from, a, size_t(to - from + 1));
  }
};

// A triangle growing from the top-left corner: lines (0, Y) - (X, 0).
void Diagonal(PkaMatrixFade m, int32_t W, int32_t H, TRows r, uint8_t P, uint8_t a) {
  const TFan fan{2 * ::MulDiv(W - 1, P, 100), 2 * ::MulDiv(H - 1, P, 100)};
  const auto line = [&](int64_t t, int64_t Row) { return LineInRow(0, fan.Y(t), fan.X(t), 0, Row); };
  for (int32_t j = r.Top; j < std::min(r.Bottom, H); ++j) fan.Row(m, W, j, j, true, line, a);
}

// Wipes from the bottom-left and top-right corners that meet on the main diagonal: lines
// (0, H - 1 - Y) - (X, H - 1) and (W - 1 - X, 0) - (W - 1, Y).
void DiagonalIn(PkaMatrixFade m, int32_t W, int32_t H, TRows r, uint8_t P, uint8_t a) {
  const TFan fan{Rnd(P / 100.0 * (W - 1)), Rnd(P / 100.0 * (H - 1))};
  const auto low = [&](int64_t t, int64_t Row) { return LineInRow(0, H - 1 - fan.Y(t), fan.X(t), H - 1, Row); };
  const auto high = [&](int64_t t, int64_t Row) { return LineInRow(W - 1 - fan.X(t), 0, W - 1, fan.Y(t), Row); };
  for (int32_t j = r.Top; j < std::min(r.Bottom, H); ++j) {
    fan.Row(m, W, j, H - 1 - j, true, low, a);
    fan.Row(m, W, j, j, true, high, a);
  }
}

// Opens from the other diagonal towards the top-left and bottom-right corners: the wide form
// (dx > dy) draws lines (0, Y) - (W - 1 - X, H - 1) and (X, 0) - (W, H - Y), whose second fan
// ends one beyond the matrix edge, as it always has; the tall form (X, 0) - (W - 1, H - 1 - Y)
// and (0, Y) - (W - 1 - X, H - 1).
void DiagonalOut(PkaMatrixFade m, int32_t W, int32_t H, TRows r, uint8_t P, uint8_t a) {
  const TFan fan{Rnd(P / 100.0 * (W - 1)), Rnd(P / 100.0 * (H - 1))};
  const auto lower = [&](int64_t t, int64_t Row) { return LineInRow(0, fan.Y(t), W - 1 - fan.X(t), H - 1, Row); };
  const auto upperWide = [&](int64_t t, int64_t Row) { return LineInRow(fan.X(t), 0, W, H - fan.Y(t), Row); };
  const auto upperTall = [&](int64_t t, int64_t Row) { return LineInRow(fan.X(t), 0, W - 1, H - 1 - fan.Y(t), Row); };
  const bool wide = fan.dx > fan.dy;
  for (int32_t j = r.Top; j < std::min(r.Bottom, H); ++j) {
    fan.Row(m, W, j, j, false, lower, a);
    if (wide) fan.Row(m, W, j, H - j, false, upperWide, a);
    else fan.Row(m, W, j, H - 1 - j, false, upperTall, a);
  }
}

void Down(PkaMatrixFade m, int32_t W, int32_t H, TRows r, uint8_t P, uint8_t a) {
  const int32_t last = ::MulDiv(P, H - 1, 100);
  for (int32_t j = 0; j <= last; ++j) Row(m, W, r, j, a);
}

// Rows from both edges inward.
void In(PkaMatrixFade m, int32_t W, int32_t H, TRows r, uint8_t P, uint8_t a) {
  const int32_t n = ::MulDiv(P, H / 2, 100);
  for (int32_t j = H - 1; j >= H - 1 - n; --j) Row(m, W, r, j, a);
  for (int32_t j = 0; j <= n; ++j) Row(m, W, r, j, a);
}

// Rows from the middle outward.
void Out(PkaMatrixFade m, int32_t W, int32_t H, TRows r, uint8_t P, uint8_t a) {
  const int32_t n = ::MulDiv(P, H / 2, 100), cy = H / 2;
  for (int32_t j = 0; j <= n; ++j) {
    Row(m, W, r, cy - j, a);
    Row(m, W, r, cy + j, a);
  }
}

// A cross from the centre: vertical lines at columns Cx +- (DX div 4) from row Cy - DY to Cy + DY,
// then horizontal ones at rows Cy +- (DY div 4) from column Cx - DX to Cx + DX, all of one alpha:
// two filled bars.
void CrossOut(PkaMatrixFade m, int32_t W, int32_t H, TRows r, uint8_t P, uint8_t a) {
  const int32_t dx = ::MulDiv(P, 2 * W, 100), dy = ::MulDiv(P, 2 * H, 100);
  const int32_t cx = W / 2, cy = H / 2;
  Rect(m, W, r, cx - dx / 4, cy - dy, cx + dx / 4, cy + dy, a);
  Rect(m, W, r, cx - dx, cy - dy / 4, cx + dx, cy + dy / 4, a);
}

// Rectangle outlines from the centre with half-sizes (Rnd(k * sx), Rnd(k * sy)), k = 0..n, all
// of one alpha. Both half-sizes grow by at most 1 from one k to the next, so every cell of the
// last rectangle lies on some outline: the outlines fill it.
void RectOut(PkaMatrixFade m, int32_t W, int32_t H, TRows r, uint8_t P, uint8_t a) {
  const int32_t n = ::MulDiv(P, W > H ? W : H, 100) / 2;
  const TAspect aspect = AspectOf(W, H);
  const int32_t x = aspect.X(n), y = aspect.Y(n), cx = W / 2, cy = H / 2;
  Rect(m, W, r, cx - x, cy - y, cx + x, cy + y, a);
}

// A member: nothing at 0 %, else the geometry with the style's alpha, in BandsPerWorker bands of
// rows for each thread.
void Wipe(TGeometry Geometry, TWipeStyle Style, PkaMatrixFade m, int32_t W, int32_t H, uint8_t P,
          int32_t BandsPerWorker = 1) {
  if (P == 0 || W <= 0 || H <= 0) return;
  const uint8_t a = WipeAlpha(Style, P);
  ForEachRowBand(W, H, [&](int32_t Top, int32_t Bottom) { Geometry(m, W, H, TRows{Top, Bottom}, P, a); }, 1,
                 BandsPerWorker);
}

// The triangle of "Diagonal" lies in the top rows for the first half of the run: with one band
// per thread, the top band would draw it alone.
constexpr int32_t kTriangleBands = 4;

// A closing member: the opening member of the same style at 100 - P (nothing at 0 %), its
// uncovered cells shown; each band inverted by its own thread while its rows are in its cache.
void WipeIn(TGeometry OutGeometry, TWipeStyle Style, PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) {
  if (P == 0 || W <= 0 || H <= 0) return;
  const uint8_t opening = static_cast<uint8_t>(100 - P), covered = WipeAlpha(Style, opening), shown = WipeAlpha(Style, P);
  ForEachRowBand(W, H, [&](int32_t Top, int32_t Bottom) {
    if (opening > 0) OutGeometry(m, W, H, TRows{Top, Bottom}, opening, covered);
    InvertCovered(m + size_t(Top) * W, W, Bottom - Top, shown);
  });
}

constexpr TWipeStyle kHard = TWipeStyle::Hard;
constexpr TWipeStyle kFaded = TWipeStyle::Faded;

}  // namespace

void FadeMatrixFade(PkaMatrixFade Matrix, int32_t Width, int32_t Height, uint8_t Percent) {
  if (Percent == 0 || Width <= 0 || Height <= 0) return;
  std::memset(Matrix, Rnd(Percent / 100.0 * 255), static_cast<size_t>(Width) * Height);
}

// clang-format off
void FadeSlideDiagonal(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(Diagonal, kHard, m, W, H, P, kTriangleBands); }
void FadeSlideDiagonalIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(DiagonalIn, kHard, m, W, H, P); }
void FadeSlideDiagonalOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(DiagonalOut, kHard, m, W, H, P); }
void FadeSlideDown(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(Down, kHard, m, W, H, P); }
void FadeSlideIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(In, kHard, m, W, H, P); }
void FadeSlideOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(Out, kHard, m, W, H, P); }
void FadeSlideCrossOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(CrossOut, kHard, m, W, H, P); }
void FadeSlideCrossIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { WipeIn(CrossOut, kHard, m, W, H, P); }
void FadeSlideRectOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(RectOut, kHard, m, W, H, P); }
void FadeSlideRectIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { WipeIn(RectOut, kHard, m, W, H, P); }
void FadeMatrixDiagonal(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(Diagonal, kFaded, m, W, H, P, kTriangleBands); }
void FadeMatrixDiagonalIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(DiagonalIn, kFaded, m, W, H, P); }
void FadeMatrixDiagonalOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(DiagonalOut, kFaded, m, W, H, P); }
void FadeMatrixDown(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(Down, kFaded, m, W, H, P); }
void FadeMatrixIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(In, kFaded, m, W, H, P); }
void FadeMatrixOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(Out, kFaded, m, W, H, P); }
void FadeMatrixCrossOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(CrossOut, kFaded, m, W, H, P); }
void FadeMatrixCrossIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { WipeIn(CrossOut, kFaded, m, W, H, P); }
void FadeMatrixRectOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Wipe(RectOut, kFaded, m, W, H, P); }
void FadeMatrixRectIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { WipeIn(RectOut, kFaded, m, W, H, P); }
// clang-format on

}  // namespace ka_effect::detail
