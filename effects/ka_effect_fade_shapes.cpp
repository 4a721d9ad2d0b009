// Circles, diamonds and rotation sweeps (registry rows 35 to 52), each in three styles: hard,
// fade and soft band.
#include "effects/ka_effect_fade_walk.h"

namespace ka_effect::detail {

namespace {

constexpr TWipeStyle kHard = TWipeStyle::Hard;
constexpr TWipeStyle kFaded = TWipeStyle::Faded;

// ---- Circles: the hard and fade members draw their first circle even at 0 % ----

// Circles around the centre with radius 0 .. MulDiv(Diag, P, 100) div 2.
void CircleOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, uint8_t a) {
  DrawShapes(TShapeFamily::CircleCentre, m, W, H, 0, ::MulDiv(DiagonalOf(W, H), P, 100) / 2, a);
}

// A ring closing in from the corners: radius Diag div 2 - n up to Diag div 2.
void CircleIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, uint8_t a) {
  const int32_t diag = DiagonalOf(W, H);
  const int32_t outer = diag / 2, n = ::MulDiv(diag, P, 100) / 2;
  DrawShapes(TShapeFamily::CircleCentre, m, W, H, outer - n, outer, a);
}

// Circles around the bottom-left cell with radius 0 .. MulDiv(Diag, P, 100).
void CircleCorner(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, uint8_t a) {
  DrawShapes(TShapeFamily::CircleCorner, m, W, H, 0, ::MulDiv(DiagonalOf(W, H), P, 100), a);
}

// Soft circles: circle k (0..n) in the band's alpha for k, n = MulDiv(Rnd(sqrt(W^2 + H^2) * Scale), P, 100).
void SmoothCircles(TShapeFamily Family, PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, double Scale,
                   bool Inverted = false) {
  if (!NothingToDraw(W, H, P))
    DrawBand(Family, m, W, H, TSoftBand(P, ::MulDiv(Rnd(HypotOf(W, H) * Scale), P, 100)), Inverted);
}

void SmoothCircleOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, bool Inverted) {
  SmoothCircles(TShapeFamily::CircleCentre, m, W, H, P, 0.9, Inverted);
}

// ---- Diamonds ----

// The last diamond of an opening member at P.
int32_t LastDiamond(int32_t W, int32_t H, uint8_t P) { return ::MulDiv(P, BigOf(W, H), 100); }

void DiamondOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, uint8_t a) {
  if (!NothingToDraw(W, H, P)) DrawShapes(TShapeFamily::Diamond, m, W, H, 0, LastDiamond(W, H, P), a);
}

// The opening member at 100 - P with its covered cells inverted: drawn in 0 over a ground of a.
void DiamondIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, uint8_t a) {
  if (NothingToDraw(W, H, P)) return;
  // At 0 % the opening member covers nothing.
  if (P == 100) return (void)std::memset(m, a, size_t(W) * H);
  DrawShapes(TShapeFamily::Diamond, m, W, H, 0, LastDiamond(W, H, uint8_t(100 - P)), 0, a);
}

void SmoothDiamond(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, bool Inverted) {
  if (!NothingToDraw(W, H, P))
    DrawBand(TShapeFamily::Diamond, m, W, H, TSoftBand(P, ::MulDiv(P, Rnd(BigOf(W, H) * 2.5), 100) / 2), Inverted);
}

// ---- Rotation sweeps from the bottom-left cell: lines to the right edge, then to the top edge ----

// Lines k = 0..n: to (W - 1, H - k) while k < H, then to (W - (n - k), 0), so the leading line is
// drawn last. All of one alpha, they are the sweep's lines 0..n in the order of their angle.
void Rotate(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, uint8_t a) {
  if (!NothingToDraw(W, H, P)) DrawShapes(TShapeFamily::Rotate, m, W, H, 0, ::MulDiv(W + H, P, 100), a);
}

}  // namespace

void FadeCircleSlideOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { CircleOut(m, W, H, P, WipeAlpha(kHard, P)); }
void FadeCircleFadeOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { CircleOut(m, W, H, P, WipeAlpha(kFaded, P)); }
void FadeCircleSlideIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { CircleIn(m, W, H, P, WipeAlpha(kHard, P)); }
void FadeCircleFadeIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { CircleIn(m, W, H, P, WipeAlpha(kFaded, P)); }
void FadeCircleSlide(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { CircleCorner(m, W, H, P, WipeAlpha(kHard, P)); }
void FadeCircleFade(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { CircleCorner(m, W, H, P, WipeAlpha(kFaded, P)); }
void FadeCircleSmoothOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { SmoothCircleOut(m, W, H, P, false); }
void FadeCircleSmoothIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { SoftClosing(SmoothCircleOut, m, W, H, P); }
void FadeCircleSmooth(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) {
  SmoothCircles(TShapeFamily::CircleCorner, m, W, H, P, 1.5);
}

void FadeDiamondSlideOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { DiamondOut(m, W, H, P, WipeAlpha(kHard, P)); }
void FadeDiamondFadeOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { DiamondOut(m, W, H, P, WipeAlpha(kFaded, P)); }
void FadeDiamondSlideIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { DiamondIn(m, W, H, P, WipeAlpha(kHard, P)); }
void FadeDiamondFadeIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { DiamondIn(m, W, H, P, WipeAlpha(kFaded, P)); }
void FadeDiamondSmoothOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { SmoothDiamond(m, W, H, P, false); }
void FadeDiamondSmoothIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { SoftClosing(SmoothDiamond, m, W, H, P); }

void FadeRotateSlide(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Rotate(m, W, H, P, WipeAlpha(kHard, P)); }
void FadeRotateFade(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Rotate(m, W, H, P, WipeAlpha(kFaded, P)); }
// The band's index follows the sweep angle: top-edge lines end at W - (k - H).
void FadeRotateSmooth(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) {
  if (!NothingToDraw(W, H, P)) DrawBand(TShapeFamily::Rotate, m, W, H, TSoftBand(P, ::MulDiv(2 * (W + H), P, 100)));
}

}  // namespace ka_effect::detail
