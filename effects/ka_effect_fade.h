// Unit ka_effect, private: the fade-matrix effects and what they share.
//
// Every effect fills a Width x Height byte matrix (cleared by the caller) for one percentage P of
// progress: 0 keeps the old image, 255 shows the new one. Notation of the comments:
// W, H the matrix size; Cx = W div 2, Cy = H div 2; Big the larger of W and H;
// Diag = Rnd(sqrt(W^2 + H^2)); Rnd rounds halves to even, MulDiv rounds halves away from zero.
// Floating-point values are computed in double, left to right as written.
#pragma once

#include <cstdint>

#include "effects/ka_effect_registry.h"

namespace ka_effect::detail {

// Alpha styles: hard wipes set covered cells to 255, fade wipes to MulDiv(P, 255, 100).
enum class TWipeStyle { Hard, Faded };
uint8_t WipeAlpha(TWipeStyle Style, uint8_t Percent);

// Rounds halves to even.
int32_t Rnd(double Value);
// MulDiv(P, 255, 100), the alpha of fade members.
uint8_t FadeAlpha(uint8_t Percent);

// Aspect steps: shape k has half-sizes x = Rnd(k * sx), y = Rnd(k * sy).
struct TAspect {
  double sx, sy;
  int32_t X(int32_t k) const { return Rnd(k * sx); }
  int32_t Y(int32_t k) const { return Rnd(k * sy); }
};
TAspect AspectOf(int32_t Width, int32_t Height);
// sqrt(W^2 + H^2), and Diag, its rounded value.
double HypotOf(int32_t Width, int32_t Height);
int32_t DiagonalOf(int32_t Width, int32_t Height);
// Big, the larger side.
inline int32_t BigOf(int32_t Width, int32_t Height) { return Width > Height ? Width : Height; }
// What most members test first: nothing to draw at 0 % or on an empty matrix.
inline bool NothingToDraw(int32_t Width, int32_t Height, uint8_t Percent) {
  return Percent == 0 || Width <= 0 || Height <= 0;
}

// The alpha of index k (0..n) of a soft band of length n: MulDiv(Rnd(2P - k * S), 255, 100) with
// S = 2P / n (2P when n is 0), at most 255; 255 everywhere at 100 %.
class TSoftBand {
 public:
  TSoftBand(uint8_t Percent, int32_t Length);
  uint8_t Alpha(int32_t k) const;
  int32_t Length() const { return length_; }

 private:
  int32_t percent_;
  int32_t length_;
  double step_;
};

// An opening soft member at P; Inverted, every value v of what it draws as 255 - v, every cell
// written.
using TSoftMember = void (*)(PkaMatrixFade Matrix, int32_t Width, int32_t Height, uint8_t Percent, bool Inverted);
// The closing form of a soft member: its opening member at 100 - P, every value inverted.
void SoftClosing(TSoftMember Opening, PkaMatrixFade Matrix, int32_t Width, int32_t Height, uint8_t Percent);

// Cells that are not 0 become 0 and cells that are 0 become Alpha (the "in" members of hard and
// fade wipes, from their "out" member).
void InvertCovered(PkaMatrixFade Matrix, int32_t Width, int32_t Height, uint8_t Alpha);
// Sets to Alpha every cell i < Count whose key is above Limit; other cells keep their value.
void SetWhereKeyAbove(PkaMatrixFade Cells, const int32_t* Keys, size_t Count, int32_t Limit, uint8_t Alpha);
// Sets to Alpha (or to AlphaRow[i] when AlphaRow is given) every cell i < Count whose key is
// below Limit; other cells keep their value.
void SetWhereKeyBelow(PkaMatrixFade Cells, const uint8_t* Keys, size_t Count, uint32_t Limit, uint8_t Alpha,
                      const uint8_t* AlphaRow = nullptr);
// Sets to Alpha every cell inside the matrix of the integer line from (x1, y1) to (x2, y2).
void FadeMatrixLine(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t x1, int32_t y1, int32_t x2,
                    int32_t y2, uint8_t Alpha);
// Sets to Alpha the cells inside the matrix of a two-cell-thick circle around (xc, yc).
void FadeMatrixCircle(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t xc, int32_t yc, int32_t radius,
                      uint8_t Alpha);
// Sets the cells of columns x1..x2 and rows y1..y2 (clipped) to Alpha.
void FillRect(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
              uint8_t Alpha);
// Sets row y (when inside) to Alpha.
void FillRow(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t y, uint8_t Alpha);

// Starts making what the fade procedure Proc keeps between frames of a W x H matrix (the pixel
// effects' order) on a helper thread, ahead of a run's first frame.
void PrepareFadeTables(TkaProc Proc, int32_t W, int32_t H);
// Has them made now, for a run about to start: its first frame finds them ready.
void MakeFadeTables(TkaProc Proc, int32_t W, int32_t H);
// Frees what the pattern and shape effects keep from one frame to the next.
void ReleaseFadeCaches();
void ReleaseShapeCovers();

// ---- The 54 effects (TkaProcFade) ----
#define KA_FADE_PROC(Name) void Name(PkaMatrixFade Matrix, int32_t Width, int32_t Height, uint8_t Percent)
// Soft bands.
KA_FADE_PROC(FadeSmoothDiagonal);
KA_FADE_PROC(FadeSmoothDiagonalIn);
KA_FADE_PROC(FadeSmoothDiagonalOut);
KA_FADE_PROC(FadeSmoothDown);
KA_FADE_PROC(FadeSmoothIn);
KA_FADE_PROC(FadeSmoothOut);
KA_FADE_PROC(FadeSmoothCrossOut);
KA_FADE_PROC(FadeSmoothCrossIn);
KA_FADE_PROC(FadeSmoothRectIn);
KA_FADE_PROC(FadeSmoothRectOut);
// Line wipes, hard and fade members, and "Fade".
KA_FADE_PROC(FadeSlideDiagonal);
KA_FADE_PROC(FadeSlideDiagonalIn);
KA_FADE_PROC(FadeSlideDiagonalOut);
KA_FADE_PROC(FadeSlideDown);
KA_FADE_PROC(FadeSlideIn);
KA_FADE_PROC(FadeSlideOut);
KA_FADE_PROC(FadeSlideCrossOut);
KA_FADE_PROC(FadeSlideCrossIn);
KA_FADE_PROC(FadeSlideRectOut);
KA_FADE_PROC(FadeSlideRectIn);
KA_FADE_PROC(FadeMatrixFade);
KA_FADE_PROC(FadeMatrixDiagonal);
KA_FADE_PROC(FadeMatrixDiagonalIn);
KA_FADE_PROC(FadeMatrixDiagonalOut);
KA_FADE_PROC(FadeMatrixDown);
KA_FADE_PROC(FadeMatrixIn);
KA_FADE_PROC(FadeMatrixOut);
KA_FADE_PROC(FadeMatrixCrossOut);
KA_FADE_PROC(FadeMatrixCrossIn);
KA_FADE_PROC(FadeMatrixRectOut);
KA_FADE_PROC(FadeMatrixRectIn);
// Random pixels.
KA_FADE_PROC(FadeMatrixPixel);
KA_FADE_PROC(FadeMatrixPixelFade);
KA_FADE_PROC(FadeMatrixPixelLine);
// Circles, diamonds, rotation sweeps.
KA_FADE_PROC(FadeCircleSlideOut);
KA_FADE_PROC(FadeCircleFadeOut);
KA_FADE_PROC(FadeCircleSmoothOut);
KA_FADE_PROC(FadeCircleSlideIn);
KA_FADE_PROC(FadeCircleFadeIn);
KA_FADE_PROC(FadeCircleSmoothIn);
KA_FADE_PROC(FadeCircleSlide);
KA_FADE_PROC(FadeCircleFade);
KA_FADE_PROC(FadeCircleSmooth);
KA_FADE_PROC(FadeDiamondSlideIn);
KA_FADE_PROC(FadeDiamondFadeIn);
KA_FADE_PROC(FadeDiamondSmoothIn);
KA_FADE_PROC(FadeDiamondSlideOut);
KA_FADE_PROC(FadeDiamondFadeOut);
KA_FADE_PROC(FadeDiamondSmoothOut);
KA_FADE_PROC(FadeRotateSlide);
KA_FADE_PROC(FadeRotateFade);
KA_FADE_PROC(FadeRotateSmooth);
// Patterns.
KA_FADE_PROC(FadeStream);
KA_FADE_PROC(FadePlasma);
#undef KA_FADE_PROC

}  // namespace ka_effect::detail
