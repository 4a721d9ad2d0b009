// "Fade" and the line wipes: ten geometries, each a hard member (covered cells 255) and a fade
// member (covered cells MulDiv(P, 255, 100)). Every member leaves the matrix alone at 0 %.
//
// A geometry sets its cells in one alpha, so the order of its lines does not matter: bands of
// rows are drawn side by side on several threads, each walking every line through its own rows.
#include <algorithm>
#include <cstring>

#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_fade.h"
#include "effects/ka_effect_fade_walk.h"

namespace ka_effect::detail {

namespace {

// The rows Top..Bottom - 1 a geometry draws.
struct TRows {
  int32_t Top, Bottom;
};

using TGeometry = void (*)(PkaMatrixFade Matrix, int32_t W, int32_t H, TRows Rows, uint8_t P, uint8_t Alpha);

void Line(PkaMatrixFade m, int32_t W, TRows r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t a) {
  WalkLineRows(W, r.Top, r.Bottom, x1, y1, x2, y2, [=](size_t i) { m[i] = a; });
}

void Rect(PkaMatrixFade m, int32_t W, TRows r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t a) {
  FillRect(m, W, r.Bottom, x1, std::max(y1, r.Top), x2, y2, a);
}

void Row(PkaMatrixFade m, int32_t W, TRows r, int32_t y, uint8_t a) {
  if (y >= r.Top) FillRow(m, W, r.Bottom, y, a);
}

// The companion coordinate of the diagonal wipes: after every line it grows by 1 up to its limit.
void Grow(int32_t& Value, int32_t Limit) {
  if (Value < Limit) ++Value;
}

// A triangle growing from the top-left corner.
void Diagonal(PkaMatrixFade m, int32_t W, int32_t H, TRows r, uint8_t P, uint8_t a) {
  const int32_t dx = 2 * ::MulDiv(W - 1, P, 100), dy = 2 * ::MulDiv(H - 1, P, 100);
  if (dx > dy) {
    int32_t y = 0;
    for (int32_t x = 0; x <= dx; ++x, Grow(y, dy)) Line(m, W, r, 0, y, x, 0, a);
  } else {
    int32_t x = 0;
    for (int32_t y = 0; y <= dy; ++y, Grow(x, dx)) Line(m, W, r, 0, y, x, 0, a);
  }
}

// Wipes from the bottom-left and top-right corners that meet on the main diagonal.
void DiagonalIn(PkaMatrixFade m, int32_t W, int32_t H, TRows r, uint8_t P, uint8_t a) {
  const int32_t dx = Rnd(P / 100.0 * (W - 1)), dy = Rnd(P / 100.0 * (H - 1));
  if (dx > dy) {
    int32_t y = 0;
    for (int32_t x = 0; x <= dx; ++x, Grow(y, dy)) Line(m, W, r, 0, H - 1 - y, x, H - 1, a);
    y = 0;
    for (int32_t x = W - 1; x >= W - 1 - dx; --x, Grow(y, dy)) Line(m, W, r, x, 0, W - 1, y, a);
  } else {
    int32_t x = 0;
    for (int32_t y = 0; y <= dy; ++y, Grow(x, dx)) Line(m, W, r, 0, H - 1 - y, x, H - 1, a);
    x = W - 1;
    for (int32_t y = 0; y <= dy; ++y) {
      Line(m, W, r, x, 0, W - 1, y, a);
      if (x > W - 1 - dx) --x;
    }
  }
}

// Opens from the other diagonal towards the top-left and bottom-right corners. The second fan of
// the wide form ends one beyond the matrix edge (column W, row H - y), as it always has.
void DiagonalOut(PkaMatrixFade m, int32_t W, int32_t H, TRows r, uint8_t P, uint8_t a) {
  const int32_t dx = Rnd(P / 100.0 * (W - 1)), dy = Rnd(P / 100.0 * (H - 1));
  if (dx > dy) {
    int32_t y = 0;
    for (int32_t x = 0; x <= dx; ++x, Grow(y, dy)) Line(m, W, r, 0, y, W - 1 - x, H - 1, a);
    y = 0;
    for (int32_t x = 0; x <= dx; ++x, Grow(y, dy)) Line(m, W, r, x, 0, W, H - y, a);
  } else {
    int32_t x = 0;
    for (int32_t y = 0; y <= dy; ++y, Grow(x, dx)) Line(m, W, r, x, 0, W - 1, H - 1 - y, a);
    x = 0;
    for (int32_t y = 0; y <= dy; ++y, Grow(x, dx)) Line(m, W, r, 0, y, W - 1 - x, H - 1, a);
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

// A closing member: the opening member of the same style at 100 - P, its uncovered cells shown.
void WipeIn(TGeometry OutGeometry, TWipeStyle Style, PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) {
  if (P == 0 || W <= 0 || H <= 0) return;
  Wipe(OutGeometry, Style, m, W, H, static_cast<uint8_t>(100 - P));
  InvertCovered(m, W, H, WipeAlpha(Style, P));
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
