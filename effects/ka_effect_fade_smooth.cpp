// The soft-band effects (registry rows 1 to 10): shape k of a band of length n gets the band's
// alpha for k, later shapes overwriting earlier ones, so the leading edge fades out smoothly.
// Every member leaves the matrix alone at 0 %.
#include <algorithm>
#include <vector>

#include "effects/ka_effect_fade_walk.h"

namespace ka_effect::detail {

namespace {

// The two diagonal members: index k (0..2m, m = MulDiv(Diag, P, 100)) has the alpha
// MulDiv(Rnd(2P - k * S / 2), 255, 100) with S = 2P / m, and its lines are drawn while k is
// below the longer side.
void SmoothDiagonalBand(TShapeFamily Family, PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) {
  if (NothingToDraw(W, H, P)) return;
  const int32_t steps = ::MulDiv(DiagonalOf(W, H), P, 100);
  const double s = steps == 0 ? 2.0 * P : 2.0 * P / steps;
  const int32_t last = std::min(2 * steps, (H > W ? H : W) - 1);
  static std::vector<uint8_t> alpha;  // kept between frames, on the UI thread
  alpha.resize(static_cast<size_t>(last) + 1);
  for (int32_t k = 0; k <= last; ++k)
    alpha[k] = static_cast<uint8_t>(P == 100 ? 255 : std::clamp(::MulDiv(Rnd(2.0 * P - k * s / 2), 255, 100), 0, 255));
  DrawSoftShapes(Family, m, W, H, last, alpha.data());
}

void SmoothCross(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, bool Inverted) {
  if (!NothingToDraw(W, H, P))
    DrawBand(TShapeFamily::Plus, m, W, H, TSoftBand(P, ::MulDiv(P, Rnd(BigOf(W, H) * 2.5), 100) / 2), Inverted);
}

void SmoothRect(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, bool Inverted) {
  if (!NothingToDraw(W, H, P))
    DrawBand(TShapeFamily::Rect, m, W, H, TSoftBand(P, ::MulDiv(P, Rnd(BigOf(W, H) * 1.6), 100) / 2), Inverted);
}

}  // namespace

void FadeSmoothDiagonal(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  if (!NothingToDraw(W, H, P))
    DrawBand(TShapeFamily::SoftDiagonal, Matrix, W, H, TSoftBand(P, ::MulDiv(P, Rnd(HypotOf(W, H) * 2.5), 100)));
}

// Closes in from the bottom-left and top-right corners onto the main diagonal.
void FadeSmoothDiagonalIn(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  SmoothDiagonalBand(TShapeFamily::DiagonalIn, Matrix, W, H, P);
}

// Opens from the other diagonal towards the top-left and bottom-right corners.
void FadeSmoothDiagonalOut(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  SmoothDiagonalBand(TShapeFamily::DiagonalOut, Matrix, W, H, P);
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

void FadeSmoothCrossOut(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) { SmoothCross(Matrix, W, H, P, false); }
void FadeSmoothCrossIn(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) { SoftClosing(SmoothCross, Matrix, W, H, P); }
void FadeSmoothRectOut(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) { SmoothRect(Matrix, W, H, P, false); }
void FadeSmoothRectIn(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) { SoftClosing(SmoothRect, Matrix, W, H, P); }

}  // namespace ka_effect::detail
