// Circles: the midpoint circle and the nine circle members (registry rows 35 to 43).
//
// A circle member draws up to a few thousand concentric circles per frame, every cell several
// times. Drawn once for every radius, the circles around one centre tell each cell which radii
// set it; those radii are consecutive, so a frame needs only the smallest and the largest of
// them: a cell shows when one of the frame's radii is among them, and the last of the frame's
// radii to set it is the smaller of its largest radius and the frame's largest. That table is
// kept per matrix size and centre; where some cell's radii are not consecutive, or too large
// for the table, the members draw their circles.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/ka_effect_fade.h"

namespace ka_effect::detail {

namespace {

// The midpoint walk of one circle, handing every cell index to Plot; Clip tests every cell
// against the matrix, which a circle wholly inside it does without.
template <bool Clip, class Plot>
void MidpointCircle(int32_t Width, int32_t Height, int64_t xc, int64_t yc, int64_t radius, Plot plot) {
  // The four cells (xc +- a, yc +- b).
  auto quad = [&](int64_t a, int64_t b) {
    for (const int64_t row : {yc + b, yc - b}) {
      if (Clip && (row < 0 || row >= Height)) continue;
      for (const int64_t col : {xc + a, xc - a})
        if (!Clip || (col >= 0 && col < Width)) plot(static_cast<size_t>(row * Width + col));
    }
  };
  auto symmetry = [&](int64_t x, int64_t y) {
    quad(x, y);
    quad(x + 1, y);
    quad(y, x);
    quad(y + 1, x);
  };
  int64_t x = 0, y = radius, d = 3 - 2 * radius;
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

// The farthest a cell of the matrix lies from (xc, yc).
double FarthestCell(int32_t Width, int32_t Height, int32_t xc, int32_t yc) {
  const double far_x = std::max(std::abs(static_cast<double>(xc)), std::abs(static_cast<double>(Width - 1 - xc)));
  const double far_y = std::max(std::abs(static_cast<double>(yc)), std::abs(static_cast<double>(Height - 1 - yc)));
  return std::sqrt(far_x * far_x + far_y * far_y);
}

template <class Plot>
void WalkCircle(int32_t Width, int32_t Height, int32_t xc, int32_t yc, int32_t radius, Plot plot) {
  if (Width <= 0 || Height <= 0 || radius < 0) return;
  // A circle wholly beyond the matrix sets nothing: its cells lie at least radius - 2 from the centre.
  if (radius > FarthestCell(Width, Height, xc, yc) + 3) return;
  // Its cells lie within radius + 1 of the centre along each axis.
  const int64_t reach = static_cast<int64_t>(radius) + 1;
  if (xc - reach >= 0 && xc + reach < Width && yc - reach >= 0 && yc + reach < Height)
    MidpointCircle<false>(Width, Height, xc, yc, radius, plot);
  else
    MidpointCircle<true>(Width, Height, xc, yc, radius, plot);
}

// ---- The radii that set each cell ----

constexpr uint16_t kNoRadius = 0xFFFF;

struct TCircleCover {
  int32_t width = 0, height = 0, xc = 0, yc = 0;
  bool usable = false;
  std::vector<uint16_t> smallest, largest;
};

// The last two centres asked for (a transition uses one; the middle and the corner members alternate).
TCircleCover covers[2];
int next_cover = 0;

void BuildCover(TCircleCover& c, int32_t Width, int32_t Height, int32_t xc, int32_t yc) {
  c.width = Width, c.height = Height, c.xc = xc, c.yc = yc;
  const size_t cells = static_cast<size_t>(Width) * Height;
  const int64_t last_radius = static_cast<int64_t>(FarthestCell(Width, Height, xc, yc)) + 4;
  c.usable = last_radius < kNoRadius;
  if (!c.usable) return;
  c.smallest.assign(cells, kNoRadius);
  c.largest.assign(cells, 0);
  for (int32_t r = 0; r <= last_radius && c.usable; ++r) {
    const uint16_t radius = static_cast<uint16_t>(r);
    WalkCircle(Width, Height, xc, yc, r, [&](size_t i) {
      if (c.smallest[i] == kNoRadius) c.smallest[i] = c.largest[i] = radius;
      else if (c.largest[i] + 1 == radius) c.largest[i] = radius;
      else if (c.largest[i] != radius) c.usable = false;
    });
  }
  if (!c.usable) {
    std::vector<uint16_t>().swap(c.smallest);
    std::vector<uint16_t>().swap(c.largest);
  }
}

const TCircleCover* CoverOf(int32_t Width, int32_t Height, int32_t xc, int32_t yc) {
  for (const TCircleCover& c : covers)
    if (c.width == Width && c.height == Height && c.xc == xc && c.yc == yc) return c.usable ? &c : nullptr;
  TCircleCover& c = covers[next_cover];
  next_cover = (next_cover + 1) % 2;
  BuildCover(c, Width, Height, xc, yc);
  return c.usable ? &c : nullptr;
}

// Sets to Alpha every cell set by some radius in First..Last (Last >= 0).
void CoveredByRadii(PkaMatrixFade m, const TCircleCover& c, int32_t First, int32_t Last, uint8_t Alpha) {
  const size_t cells = c.smallest.size();
  const uint16_t last = static_cast<uint16_t>(std::min<int32_t>(Last, kNoRadius - 1));
  const uint16_t first = static_cast<uint16_t>(std::clamp<int32_t>(First, 0, kNoRadius - 1));
  const __m128i last_v = _mm_set1_epi16(static_cast<short>(last)), first_v = _mm_set1_epi16(static_cast<short>(first));
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi8(static_cast<char>(Alpha));
  // Unsigned a <= b is a saturating a - b of 0.
  auto shows = [&](size_t i) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.smallest.data() + i));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.largest.data() + i));
    return _mm_and_si128(_mm_cmpeq_epi16(_mm_subs_epu16(lo, last_v), zero),
                         _mm_cmpeq_epi16(_mm_subs_epu16(first_v, hi), zero));
  };
  size_t i = 0;
  for (; i + 16 <= cells; i += 16) {
    const __m128i mask = _mm_packs_epi16(shows(i), shows(i + 8));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m + i), _mm_or_si128(_mm_and_si128(mask, alpha), _mm_andnot_si128(mask, old)));
  }
  for (; i < cells; ++i)
    if (c.smallest[i] <= last && c.largest[i] >= first) m[i] = Alpha;
}

// Circles of radius First..Last around (xc, yc), all of one alpha.
void Circles(PkaMatrixFade m, int32_t W, int32_t H, int32_t xc, int32_t yc, int32_t First, int32_t Last, uint8_t a) {
  if (W <= 0 || H <= 0 || Last < 0) return;
  if (const TCircleCover* c = CoverOf(W, H, xc, yc)) return CoveredByRadii(m, *c, First, Last, a);
  for (int32_t r = First; r <= Last; ++r) FadeMatrixCircle(m, W, H, xc, yc, r, a);
}

// Soft circles around (xc, yc): circle k (0..n) in the band's alpha for k.
void SmoothCircles(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, double Scale, int32_t xc, int32_t yc) {
  const TSoftBand band(P, ::MulDiv(Rnd(HypotOf(W, H) * Scale), P, 100));
  const int32_t n = band.Length();
  if (const TCircleCover* c = CoverOf(W, H, xc, yc)) {
    std::vector<uint8_t> alpha(static_cast<size_t>(std::min<int32_t>(n, kNoRadius)) + 1);
    for (size_t k = 0; k < alpha.size(); ++k) alpha[k] = band.Alpha(static_cast<int32_t>(k));
    const int32_t last = static_cast<int32_t>(alpha.size()) - 1;
    const size_t cells = c->smallest.size();
    for (size_t i = 0; i < cells; ++i)
      if (c->smallest[i] <= last) m[i] = alpha[std::min<int32_t>(c->largest[i], last)];
    return;
  }
  for (int32_t k = 0; k <= n; ++k) FadeMatrixCircle(m, W, H, xc, yc, k, band.Alpha(k));
}

constexpr TWipeStyle kHard = TWipeStyle::Hard;
constexpr TWipeStyle kFaded = TWipeStyle::Faded;

// The hard and fade members draw their first circle even at 0 %.

// Circles around the centre with radius 0 .. MulDiv(Diag, P, 100) div 2.
void CircleOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, uint8_t a) {
  Circles(m, W, H, W / 2, H / 2, 0, ::MulDiv(DiagonalOf(W, H), P, 100) / 2, a);
}

// A ring closing in from the corners: radius Diag div 2 - n up to Diag div 2.
void CircleIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, uint8_t a) {
  const int32_t diag = DiagonalOf(W, H);
  const int32_t outer = diag / 2, n = ::MulDiv(diag, P, 100) / 2;
  Circles(m, W, H, W / 2, H / 2, outer - n, outer, a);
}

// Circles around the bottom-left cell with radius 0 .. MulDiv(Diag, P, 100).
void CircleCorner(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P, uint8_t a) {
  Circles(m, W, H, 0, H - 1, 0, ::MulDiv(DiagonalOf(W, H), P, 100), a);
}

}  // namespace

void FadeMatrixCircle(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t xc, int32_t yc, int32_t radius,
                      uint8_t Alpha) {
  WalkCircle(Width, Height, xc, yc, radius, [&](size_t i) { Matrix[i] = Alpha; });
}

void ReleaseCircleCovers() {
  for (TCircleCover& c : covers) c = TCircleCover();
}

void FadeCircleSlideOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { CircleOut(m, W, H, P, WipeAlpha(kHard, P)); }
void FadeCircleFadeOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { CircleOut(m, W, H, P, WipeAlpha(kFaded, P)); }
void FadeCircleSlideIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { CircleIn(m, W, H, P, WipeAlpha(kHard, P)); }
void FadeCircleFadeIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { CircleIn(m, W, H, P, WipeAlpha(kFaded, P)); }
void FadeCircleSlide(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { CircleCorner(m, W, H, P, WipeAlpha(kHard, P)); }
void FadeCircleFade(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { CircleCorner(m, W, H, P, WipeAlpha(kFaded, P)); }

void FadeCircleSmoothOut(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) {
  if (!NothingToDraw(W, H, P)) SmoothCircles(m, W, H, P, 0.9, W / 2, H / 2);
}

void FadeCircleSmoothIn(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) { SoftClosing(FadeCircleSmoothOut, m, W, H, P); }

void FadeCircleSmooth(PkaMatrixFade m, int32_t W, int32_t H, uint8_t P) {
  if (!NothingToDraw(W, H, P)) SmoothCircles(m, W, H, P, 1.5, 0, H - 1);
}

}  // namespace ka_effect::detail
