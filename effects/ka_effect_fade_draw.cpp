// The line and circle drawing of the fade effects, and the small rules they share.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/ka_effect_fade.h"
#include "vcl/sysutils.h"

namespace ka_effect::detail {

int32_t Rnd(double Value) { return vcl::Round(Value); }

uint8_t FadeAlpha(uint8_t Percent) { return static_cast<uint8_t>(::MulDiv(Percent, 255, 100)); }

uint8_t WipeAlpha(TWipeStyle Style, uint8_t Percent) {
  return Style == TWipeStyle::Hard ? 255 : FadeAlpha(Percent);
}

TAspect AspectOf(int32_t Width, int32_t Height) {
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
  if (percent_ == 100) return 255;
  const int32_t a = ::MulDiv(Rnd(2.0 * percent_ - k * step_), 255, 100);
  return static_cast<uint8_t>(std::clamp(a, 0, 255));
}

void SoftOutlines(PkaMatrixFade Matrix, int32_t Width, int32_t Height, uint8_t Percent, int32_t Length,
                  TOutline Outline) {
  const TSoftBand band(Percent, Length);
  const TAspect aspect = AspectOf(Width, Height);
  for (int32_t k = 0; k <= Length; ++k) Outline(Matrix, Width, Height, aspect.X(k), aspect.Y(k), band.Alpha(k));
}

void SoftClosing(TkaProcFade Opening, PkaMatrixFade Matrix, int32_t Width, int32_t Height, uint8_t Percent) {
  if (NothingToDraw(Width, Height, Percent)) return;
  Opening(Matrix, Width, Height, static_cast<uint8_t>(100 - Percent));
  InvertValues(Matrix, Width, Height);
}

// The byte loops below run over whole full-HD matrices every frame: sixteen cells at a time.

void InvertCovered(PkaMatrixFade Matrix, int32_t Width, int32_t Height, uint8_t Alpha) {
  const size_t cells = static_cast<size_t>(Width) * Height;
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi8(static_cast<char>(Alpha));
  size_t i = 0;
  for (; i + 16 <= cells; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Matrix + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Matrix + i), _mm_and_si128(_mm_cmpeq_epi8(v, zero), alpha));
  }
  for (; i < cells; ++i) Matrix[i] = Matrix[i] ? 0 : Alpha;
}

void InvertValues(PkaMatrixFade Matrix, int32_t Width, int32_t Height) {
  const size_t cells = static_cast<size_t>(Width) * Height;
  const __m128i ones = _mm_set1_epi8(-1);
  size_t i = 0;
  for (; i + 16 <= cells; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Matrix + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Matrix + i), _mm_xor_si128(v, ones));
  }
  for (; i < cells; ++i) Matrix[i] = static_cast<uint8_t>(255 - Matrix[i]);
}

void SetWhereKey(PkaMatrixFade Cells, const int32_t* Keys, size_t Count, TKeyTest Test, int32_t Limit, uint8_t Alpha,
                 const uint8_t* AlphaRow) {
  const bool above = Test == TKeyTest::KeyAbove;
  const __m128i limit = _mm_set1_epi32(Limit), alpha = _mm_set1_epi8(static_cast<char>(Alpha));
  auto test = [&](size_t at) {
    const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Keys + at));
    return above ? _mm_cmpgt_epi32(k, limit) : _mm_cmpgt_epi32(limit, k);
  };
  size_t i = 0;
  for (; i + 16 <= Count; i += 16) {
    const __m128i mask = _mm_packs_epi16(_mm_packs_epi32(test(i), test(i + 4)), _mm_packs_epi32(test(i + 8), test(i + 12)));
    const __m128i value = AlphaRow ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(AlphaRow + i)) : alpha;
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cells + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Cells + i),
                     _mm_or_si128(_mm_and_si128(mask, value), _mm_andnot_si128(mask, old)));
  }
  for (; i < Count; ++i)
    if (above ? Keys[i] > Limit : Keys[i] < Limit) Cells[i] = AlphaRow ? AlphaRow[i] : Alpha;
}

void FillRect(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
              uint8_t Alpha) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, Width - 1);
  y2 = std::min(y2, Height - 1);
  if (x1 > x2) return;
  for (int32_t y = y1; y <= y2; ++y) std::memset(Matrix + static_cast<size_t>(y) * Width + x1, Alpha, x2 - x1 + 1);
}

void FillRow(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t y, uint8_t Alpha) {
  if (y < 0 || y >= Height) return;
  std::memset(Matrix + static_cast<size_t>(y) * Width, Alpha, static_cast<size_t>(Width));
}

// The line is the integer DDA: with len the larger of |dx| and |dy|, point m (0..len) lies m
// steps along the major axis and floor(((m + 1) * minor - 1) / len) steps along the minor one
// (0 when the minor distance is 0); the direction of an axis is +1 when its delta is positive,
// else -1. Only the points inside the matrix are walked: lines of the soft and rotating effects
// reach far beyond it.
void FadeMatrixLine(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t x1, int32_t y1, int32_t x2,
                    int32_t y2, uint8_t Alpha) {
  if (Width <= 0 || Height <= 0) return;
  const int64_t dx = static_cast<int64_t>(x2) - x1;
  const int64_t dy = static_cast<int64_t>(y2) - y1;
  const int64_t ix = dx < 0 ? -dx : dx;
  const int64_t iy = dy < 0 ? -dy : dy;
  const int64_t len = std::max(ix, iy);
  if (len == 0) {
    if (x1 >= 0 && x1 < Width && y1 >= 0 && y1 < Height) Matrix[static_cast<size_t>(y1) * Width + x1] = Alpha;
    return;
  }
  const bool x_major = ix >= iy;
  const int64_t a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
  const int64_t sa = (x_major ? dx : dy) > 0 ? 1 : -1;
  const int64_t sb = (x_major ? dy : dx) > 0 ? 1 : -1;
  const int64_t minor = x_major ? iy : ix;
  const int64_t da = x_major ? Width : Height, db = x_major ? Height : Width;

  // Steps m along the major axis that stay inside.
  int64_t lo = sa > 0 ? -a1 : a1 - (da - 1);
  int64_t hi = sa > 0 ? da - 1 - a1 : a1;
  lo = std::max<int64_t>(lo, 0);
  hi = std::min(hi, len);
  // Steps k along the minor axis that stay inside, turned into bounds on m.
  const int64_t klo = std::max<int64_t>(sb > 0 ? -b1 : b1 - (db - 1), 0);
  const int64_t khi = sb > 0 ? db - 1 - b1 : b1;
  if (khi < klo) return;
  if (minor == 0) {
    if (klo > 0) return;
  } else {
    lo = std::max(lo, (klo * len + 1 + minor - 1) / minor - 1);
    hi = std::min(hi, (khi + 1) * len / minor - 1);
  }
  if (lo > hi) return;

  const int64_t first = (lo + 1) * minor - 1;
  int64_t k = minor == 0 ? 0 : first / len;
  int64_t rem = minor == 0 ? 0 : first - k * len;
  const int64_t x = x_major ? a1 + sa * lo : b1 + sb * k;
  const int64_t y = x_major ? b1 + sb * k : a1 + sa * lo;
  const ptrdiff_t major_step = x_major ? sa : sa * Width;
  const ptrdiff_t minor_step = x_major ? sb * Width : sb;
  uint8_t* p = Matrix + y * Width + x;
  for (int64_t m = lo; m <= hi; ++m) {
    *p = Alpha;
    p += major_step;
    rem += minor;
    if (rem >= len) {
      rem -= len;
      p += minor_step;
    }
  }
}

}  // namespace ka_effect::detail

namespace ka_effect::detail {

void RectOutline(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t x, int32_t y, uint8_t Alpha) {
  const int32_t cx = Width / 2, cy = Height / 2;
  FadeMatrixLine(Matrix, Width, Height, cx - x, cy + y, cx - x, cy - y, Alpha);
  FadeMatrixLine(Matrix, Width, Height, cx - x, cy - y, cx + x, cy - y, Alpha);
  FadeMatrixLine(Matrix, Width, Height, cx + x, cy - y, cx + x, cy + y, Alpha);
  FadeMatrixLine(Matrix, Width, Height, cx + x, cy + y, cx - x, cy + y, Alpha);
}

}  // namespace ka_effect::detail
