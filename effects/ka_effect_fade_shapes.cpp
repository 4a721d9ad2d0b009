// Diamonds and rotation sweeps (registry rows 44 to 52), each in three styles: hard, fade and
// soft band.
#include "effects/ka_effect_fade.h"

namespace ka_effect::detail {

namespace {


// ---- Diamonds ----

void DiamondOutline(PkaMatrixFade m, int32_t W, int32_t H, int32_t x, int32_t y, uint8_t a) {
  const int32_t cx = W / 2, cy = H / 2;
  FadeMatrixLine(m, W, H, cx, cy + y, cx - x, cy, a);
  FadeMatrixLine(m, W, H, cx - x, cy, cx, cy - y, a);
  FadeMatrixLine(m, W, H, cx, cy - y, cx + x, cy, a);
  FadeMatrixLine(m, W, H, cx + x, cy, cx, cy + y, a);
}

void DiamondOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, uint8_t a) {
  if (NothingToDraw(W, H, P)) return;
  const int32_t n = ::MulDiv(P, BigOf(W, H), 100);
  const TAspect aspect = AspectOf(W, H);
  for (int32_t k = 0; k <= n; ++k) DiamondOutline(m, W, H, aspect.X(k), aspect.Y(k), a);
}

void DiamondIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, uint8_t a) {
  if (NothingToDraw(W, H, P)) return;
  DiamondOut(m, W, H, static_cast<uint8_t>(100 - P), 255);
  InvertCovered(m, W, H, a);
}

// ---- Rotation sweeps from the bottom-left cell: lines to the right edge, then to the top edge ----

void Rotate(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, uint8_t a) {
  if (NothingToDraw(W, H, P)) return;
  const int32_t n = ::MulDiv(W + H, P, 100);
  for (int32_t k = 0; k <= n; ++k) {
    if (k < H) FadeMatrixLine(m, W, H, 0, H - 1, W - 1, H - k, a);
    else FadeMatrixLine(m, W, H, 0, H - 1, W - (n - k), 0, a);
  }
}

constexpr TWipeStyle kHard = TWipeStyle::Hard;
constexpr TWipeStyle kFaded = TWipeStyle::Faded;

}  // namespace

void FadeDiamondSlideOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { DiamondOut(m, W, H, P, WipeAlpha(kHard, P)); }
void FadeDiamondFadeOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { DiamondOut(m, W, H, P, WipeAlpha(kFaded, P)); }
void FadeDiamondSlideIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { DiamondIn(m, W, H, P, WipeAlpha(kHard, P)); }
void FadeDiamondFadeIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { DiamondIn(m, W, H, P, WipeAlpha(kFaded, P)); }

void FadeDiamondSmoothOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) {
  if (!NothingToDraw(W, H, P)) SoftOutlines(m, W, H, P, ::MulDiv(P, Rnd(BigOf(W, H) * 2.5), 100) / 2, DiamondOutline);
}

void FadeDiamondSmoothIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { SoftClosing(FadeDiamondSmoothOut, m, W, H, P); }

void FadeRotateSlide(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Rotate(m, W, H, P, WipeAlpha(kHard, P)); }
void FadeRotateFade(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { Rotate(m, W, H, P, WipeAlpha(kFaded, P)); }

// The band's index follows the sweep angle: top-edge lines end at W - (k - H).
void FadeRotateSmooth(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) {
  if (NothingToDraw(W, H, P)) return;
  const TSoftBand band(P, ::MulDiv(2 * (W + H), P, 100));
  for (int32_t k = 0; k <= band.Length(); ++k) {
    if (k < H) FadeMatrixLine(m, W, H, 0, H - 1, W - 1, H - k, band.Alpha(k));
    else FadeMatrixLine(m, W, H, 0, H - 1, W - (k - H), 0, band.Alpha(k));
  }
}

}  // namespace ka_effect::detail
