// The line and circle drawing of the fade effects, and the small rules they share.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/ka_effect_fade.h"
#include "effects/ka_effect_fade_walk.h"
#include "vcl/sysutils.h"

namespace ka_effect::detail {

// Rounds through vcl::Round, so every pixel and band position in these effects shares one rounding
// rule.
int32_t Rnd(double Value) { return vcl::Round(Value); }

// Maps a percentage onto 0..255 with MulDiv's rounding to nearest, e.g. 50 gives 12750 / 100 =
// 127.5, which rounds to 128.
uint8_t FadeAlpha(uint8_t Percent) { return static_cast<uint8_t>(::MulDiv(Percent, 255, 100)); }

uint8_t WipeAlpha(TWipeStyle Style, uint8_t Percent) {
  // A hard wipe draws full opacity at every percentage; only a fading wipe lets the opacity follow
  // it.
  return Style == TWipeStyle::Hard ? 255 : FadeAlpha(Percent);
}

TAspect AspectOf(int32_t Width, int32_t Height) {
  // The longer side gets 1 and the shorter its ratio, e.g. 200 x 100 gives {1.0, 0.5}; a square
  // takes the second branch, {1, 1}.
  if (Width > Height) return {1.0, static_cast<double>(Height) / Width};
  return {static_cast<double>(Width) / Height, 1.0};
}

double HypotOf(int32_t Width, int32_t Height) {
  return std::sqrt(static_cast<double>(Width) * Width + static_cast<double>(Height) * Height);
}

int32_t DiagonalOf(int32_t Width, int32_t Height) { return Rnd(HypotOf(Width, Height)); }

TSoftBand::TSoftBand(uint8_t Percent, int32_t Length)
    : percent_(Percent), length_(Length), step_(Length == 0 ? 2.0 * Percent : 2.0 * Percent / Length) {}

uint8_t TSoftBand::Alpha(int32_t k) const {
  // At 100 % the whole band is opaque, because 2P - k * step still falls to 0 at k = Length there.
  if (percent_ == 100) return 255;
  // Starts at 2P so the near half of the band saturates, e.g. P = 50, Length = 10, step 10: k = 0
  // gives 255 after the clamp, k = 5 gives 128 and k = 10 gives 0.
  const int32_t a = ::MulDiv(Rnd(2.0 * percent_ - k * step_), 255, 100);
  return static_cast<uint8_t>(std::clamp(a, 0, 255));
}

void SoftClosing(TSoftMember Opening, PkaMatrixFade Matrix, int32_t Width, int32_t Height, uint8_t Percent) {
  if (NothingToDraw(Width, Height, Percent)) return;
  // At 0 % the opening member draws nothing: every cell of the cleared matrix inverts to 255.
  if (Percent == 100) return (void)std::memset(Matrix, 255, static_cast<size_t>(Width) * Height);
  // Draws the opening member at the complementary percentage with Inverted set, so covered cells
  // become clear and the rest opaque.
  Opening(Matrix, Width, Height, static_cast<uint8_t>(100 - Percent), true);
}

// The byte loops below run over whole full-HD matrices every frame: sixteen cells at a time.

void InvertCovered(PkaMatrixFade Matrix, int32_t Width, int32_t Height, uint8_t Alpha) {
  const size_t cells = static_cast<size_t>(Width) * Height;
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi8(static_cast<char>(Alpha));
  size_t i = 0;
  for (; i + 16 <= cells; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Matrix + i));
    // The compare gives 0xFF where a cell is 0, and the AND turns that into Alpha; every non-zero
    // cell becomes 0.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Matrix + i), _mm_and_si128(_mm_cmpeq_epi8(v, zero), alpha));
  }
  // The fewer than sixteen trailing cells get the same inversion one at a time.
  for (; i < cells; ++i) Matrix[i] = Matrix[i] ? 0 : Alpha;
}

void SetWhereKeyAbove(PkaMatrixFade Cells, const int32_t* Keys, size_t Count, int32_t Limit, uint8_t Alpha) {
  const __m128i limit = _mm_set1_epi32(Limit), alpha = _mm_set1_epi8(static_cast<char>(Alpha));
  auto test = [&](size_t at) {
    return _mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Keys + at)), limit);
  };
  size_t i = 0;
  for (; i + 16 <= Count; i += 16) {
    // Each compare yields -1 or 0 per 32-bit key, and the signed saturating packs keep -1 as 0xFF,
    // giving one mask byte per key in key order.
    const __m128i mask = _mm_packs_epi16(_mm_packs_epi32(test(i), test(i + 4)), _mm_packs_epi32(test(i + 8), test(i + 12)));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cells + i));
    // Blends Alpha into the masked cells and keeps the old value in the others.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Cells + i),
                     _mm_or_si128(_mm_and_si128(mask, alpha), _mm_andnot_si128(mask, old)));
  }
  for (; i < Count; ++i)
    if (Keys[i] > Limit) Cells[i] = Alpha;
}

void SetWhereKeyBelow(PkaMatrixFade Cells, const uint8_t* Keys, size_t Count, uint32_t Limit, uint8_t Alpha,
                      const uint8_t* AlphaRow) {
  // No unsigned key lies below 0, so nothing is set.
  if (Limit == 0) return;
  // key < Limit exactly where key is the lesser of key and Limit - 1 (bytes compare unsigned so).
  const __m128i highest = _mm_set1_epi8(static_cast<char>(std::min<uint32_t>(Limit - 1, 255)));
  const __m128i alpha = _mm_set1_epi8(static_cast<char>(Alpha));
  size_t i = 0;
  for (; i + 16 <= Count; i += 16) {
    const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Keys + i));
    const __m128i mask = _mm_cmpeq_epi8(_mm_min_epu8(k, highest), k);
    // With AlphaRow, each selected cell takes its own value from the same offset instead of the
    // single Alpha.
    const __m128i value = AlphaRow ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(AlphaRow + i)) : alpha;
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cells + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Cells + i),
                     _mm_or_si128(_mm_and_si128(mask, value), _mm_andnot_si128(mask, old)));
  }
  for (; i < Count; ++i)
    if (Keys[i] < Limit) Cells[i] = AlphaRow ? AlphaRow[i] : Alpha;
}

void FillRect(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
              uint8_t Alpha) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, Width - 1);
  y2 = std::min(y2, Height - 1);
  // The corners are clipped to the matrix first; an empty column span ends here, and an empty row
  // span skips the loop below.
  if (x1 > x2) return;
  for (int32_t y = y1; y <= y2; ++y) std::memset(Matrix + static_cast<size_t>(y) * Width + x1, Alpha, x2 - x1 + 1);
}

void FillRow(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t y, uint8_t Alpha) {
  if (y < 0 || y >= Height) return;
  std::memset(Matrix + static_cast<size_t>(y) * Width, Alpha, static_cast<size_t>(Width));
}

void FadeMatrixLine(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t x1, int32_t y1, int32_t x2,
                    int32_t y2, uint8_t Alpha) {
  // WalkLine hands over only the indexes of cells inside the matrix, so the plot writes without a
  // bounds check.
  WalkLine(Width, Height, x1, y1, x2, y2, [=](size_t i) { Matrix[i] = Alpha; });
}

}  // namespace ka_effect::detail
