// The soft-band effects (registry rows 1 to 10): shape k of a band of length n gets the band's
// alpha for k, later shapes overwriting earlier ones, so the leading edge fades out smoothly.
// Every member leaves the matrix alone at 0 %.
#include <algorithm>

#include "effects/ka_effect_fade.h"

namespace ka_effect::detail {

namespace {

// The two diagonal members: index k (0..2m, m = MulDiv(Diag, P, 100)) has the alpha
// MulDiv(Rnd(2P - k * S / 2), 255, 100) with S = 2P / m; two positions grow by the aspect after
// every index, and the shapes are drawn while k is below the longer side.
template <class DrawLines>
void SmoothDiagonalBand(int32_t W, int32_t H, uint8_t P, DrawLines Draw) {
  const int32_t m = ::MulDiv(DiagonalOf(W, H), P, 100);
  const double s = m == 0 ? 2.0 * P : 2.0 * P / m;
  const bool tall = H > W;
  const double gx = tall ? static_cast<double>(W) / H : 1.0;
  const double gy = tall ? 1.0 : static_cast<double>(H) / W;
  const int32_t last = std::min(2 * m, (tall ? H : W) - 1);
  double fx = 0, fy = 0;
  for (int32_t k = 0; k <= last; ++k, fx += gx, fy += gy) {
    const int32_t a = P == 100 ? 255 : std::clamp(::MulDiv(Rnd(2.0 * P - k * s / 2), 255, 100), 0, 255);
    Draw(Rnd(fx), Rnd(fy), static_cast<uint8_t>(a));
  }
}

// The outline of a plus sign of half-sizes x, y and arm half-widths x div 2, y div 2.
void PlusOutline(PkaMatrixFade m, int32_t W, int32_t H, int32_t x, int32_t y, uint8_t alpha) {
  const int32_t cx = W / 2, cy = H / 2, a = x / 2, b = y / 2;
  const int32_t px[] = {cx - a, cx - a, cx - x, cx - x, cx - a, cx - a, cx + a, cx + a, cx + x, cx + x, cx + a, cx + a};
  const int32_t py[] = {cy + y, cy + b, cy + b, cy - b, cy - b, cy - y, cy - y, cy - b, cy - b, cy + b, cy + b, cy + y};
  for (int i = 0; i < 12; ++i) {
    const int j = (i + 1) % 12;
    FadeMatrixLine(m, W, H, px[i], py[i], px[j], py[j], alpha);
  }
}

}  // namespace

void FadeSmoothDiagonal(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  if (NothingToDraw(W, H, P)) return;
  const TSoftBand band(P, ::MulDiv(P, Rnd(HypotOf(W, H) * 2.5), 100));
  const TAspect aspect = AspectOf(W, H);
  for (int32_t k = 0; k <= band.Length(); ++k)
    FadeMatrixLine(Matrix, W, H, 0, aspect.Y(k), aspect.X(k), 0, band.Alpha(k));
}

void FadeSmoothDiagonalIn(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  if (NothingToDraw(W, H, P)) return;
  SmoothDiagonalBand(W, H, P, [&](int32_t X, int32_t Y, uint8_t a) {
    FadeMatrixLine(Matrix, W, H, 0, H - 1 - Y, X, H - 1, a);
    FadeMatrixLine(Matrix, W, H, W - X, 0, W - 1, Y, a);
  });
}

void FadeSmoothDiagonalOut(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  if (NothingToDraw(W, H, P)) return;
  SmoothDiagonalBand(W, H, P, [&](int32_t X, int32_t Y, uint8_t a) {
    FadeMatrixLine(Matrix, W, H, 0, H - 1 - Y, W - X, 0, a);
    FadeMatrixLine(Matrix, W, H, X, H - 1, W - 1, Y, a);
  });
}

void FadeSmoothDown(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  if (NothingToDraw(W, H, P)) return;
  const TSoftBand band(P, ::MulDiv(Rnd(H * 1.5), P, 100));
  for (int32_t k = 0; k <= band.Length() && k < H; ++k) FillRow(Matrix, W, H, k, band.Alpha(k));
}

void FadeSmoothIn(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  if (NothingToDraw(W, H, P)) return;
  const TSoftBand band(P, ::MulDiv(Rnd(H * 0.8), P, 100));
  for (int32_t k = 0; k <= band.Length() && k <= H / 2; ++k) {
    FillRow(Matrix, W, H, H - 1 - k, band.Alpha(k));
    FillRow(Matrix, W, H, k, band.Alpha(k));
  }
}

void FadeSmoothOut(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  if (NothingToDraw(W, H, P)) return;
  const TSoftBand band(P, ::MulDiv(Rnd(H * 0.8), P, 100));
  const int32_t cy = H / 2;
  for (int32_t k = 0; k <= band.Length() && k <= H / 2; ++k) {
    FillRow(Matrix, W, H, cy - k, band.Alpha(k));
    FillRow(Matrix, W, H, cy + k, band.Alpha(k));
  }
}

void FadeSmoothCrossOut(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  if (!NothingToDraw(W, H, P)) SoftOutlines(Matrix, W, H, P, ::MulDiv(P, Rnd(BigOf(W, H) * 2.5), 100) / 2, PlusOutline);
}

void FadeSmoothCrossIn(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  SoftClosing(FadeSmoothCrossOut, Matrix, W, H, P);
}

void FadeSmoothRectOut(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  if (!NothingToDraw(W, H, P)) SoftOutlines(Matrix, W, H, P, ::MulDiv(P, Rnd(BigOf(W, H) * 1.6), 100) / 2, RectOutline);
}

void FadeSmoothRectIn(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  SoftClosing(FadeSmoothRectOut, Matrix, W, H, P);
}

}  // namespace ka_effect::detail
