// The frame composers of the fade, bitmap and manual paths, and the alpha stretcher they use.
#include <emmintrin.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ka_assert.h"
#include "core/ka_bitmap.h"
#include "core/ka_threads.h"
#include "effects/ka_effect.h"
#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_frames.h"

namespace ka_effect {

namespace {

// The alpha byte of each pixel of a run set from a run of bytes, the colour bytes left alone:
// sixteen pixels at a time, as every fade frame does this over the whole new image.
void SetAlphaBytes(uint32_t* Pixels, const uint8_t* Alphas, int64_t Count) {
  const __m128i zero = _mm_setzero_si128(), colour = _mm_set1_epi32(int32_t(~AlphaMask));
  int64_t x = 0;
  for (; x + 16 <= Count; x += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Alphas + x));
    // Each byte moved to the top of its own 32-bit lane.
    const __m128i lo = _mm_unpacklo_epi8(zero, a), hi = _mm_unpackhi_epi8(zero, a);
    const auto merge = [&](int64_t at, __m128i top) {
      auto* p = reinterpret_cast<__m128i*>(Pixels + at);
      _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(p), colour), top));
    };
    merge(x, _mm_unpacklo_epi16(zero, lo));
    merge(x + 4, _mm_unpackhi_epi16(zero, lo));
    merge(x + 8, _mm_unpacklo_epi16(zero, hi));
    merge(x + 12, _mm_unpackhi_epi16(zero, hi));
  }
  for (; x < Count; ++x) Pixels[x] = (Pixels[x] & ~AlphaMask) | (uint32_t(Alphas[x]) << 24);
}

}  // namespace

void StretchAlphaRect(void* X, int32_t Width, int32_t Height, int32_t XDst, int32_t YDst, int32_t WDst,
                      int32_t HDst, int32_t XSrc, int32_t YSrc, int32_t WSrc, int32_t HSrc, const void* Alpha,
                      int32_t AlphaWidth, int32_t AlphaHeight) {
  if (!X || !Alpha || Width <= 0 || Height <= 0 || WDst <= 0 || HDst <= 0 || WSrc <= 0 || HSrc <= 0) return;
  if (XSrc < 0 || YSrc < 0 || int64_t(XSrc) + WSrc > AlphaWidth || int64_t(YSrc) + HSrc > AlphaHeight) return;
  const int64_t left = std::max<int64_t>(XDst, 0), top = std::max<int64_t>(YDst, 0);
  const int64_t right = std::min<int64_t>(int64_t(XDst) + WDst, Width);
  const int64_t bottom = std::min<int64_t>(int64_t(YDst) + HDst, Height);
  if (left >= right || top >= bottom) return;

  // Destination column x shows matrix column XSrc + (x - XDst) * WSrc / WDst, walked with an
  // integer remainder so that every cell covers its exact share of columns. Rows that show the
  // same matrix row share one stretched row of alphas.
  const int64_t count = right - left;
  const int64_t stepWhole = WSrc / WDst, stepPart = WSrc % WDst;
  const int64_t firstOffset = (left - XDst) * WSrc;
  auto* pixels = static_cast<uint32_t*>(X);
  const auto* matrix = static_cast<const uint8_t*>(Alpha);
  std::vector<uint8_t> stretched(WSrc == WDst ? 0 : size_t(count));
  int64_t stretchedRow = -1;
  for (int64_t y = top; y < bottom; ++y) {
    const int64_t row = YSrc + (y - YDst) * HSrc / HDst;
    KA_ASSERT(row >= YSrc && row < int64_t(YSrc) + HSrc);
    // The last column shown lies within the source rectangle.
    KA_ASSERT(firstOffset + (count - 1) * WSrc < int64_t(WSrc) * WDst);
    const uint8_t* cells = matrix + row * AlphaWidth + XSrc + firstOffset / WDst;
    if (WSrc != WDst && row != stretchedRow) {
      int64_t part = firstOffset % WDst;
      for (int64_t x = 0; x < count; ++x) {
        stretched[x] = *cells;
        cells += stepWhole;
        part += stepPart;
        if (part >= WDst) {
          part -= WDst;
          ++cells;
        }
      }
      stretchedRow = row;
    }
    SetAlphaBytes(pixels + y * Width + left, WSrc == WDst ? cells : stretched.data(), count);
  }
}

void StretchAlphaRect(void* X, int32_t Width, int32_t Height, int32_t XDst, int32_t YDst, int32_t WDst,
                      int32_t HDst, int32_t XSrc, int32_t YSrc, int32_t WSrc, int32_t HSrc, const void* Alpha) {
  if (int64_t(XSrc) + WSrc > INT32_MAX || int64_t(YSrc) + HSrc > INT32_MAX) return;
  StretchAlphaRect(X, Width, Height, XDst, YDst, WDst, HDst, XSrc, YSrc, WSrc, HSrc, Alpha, XSrc + WSrc,
                   YSrc + HSrc);
}

namespace detail {

namespace {

using ka_bitmap::TkaBitmap;

// Key-colour pixels of the new image get alpha 0, so they never cover the old image.
void HideKeyColour(TkaBitmap& Dest) {
  GdiFlush();  // GDI may still be drawing into the new image
  ForEachRowBand(Dest.Width(), Dest.Height(), [&](int32_t Top, int32_t Bottom) {
    ka_bitmap::detail::TEmmsGuard emms;
    ka_bitmap::ClearAlphaFunc(Dest.Bits() + ptrdiff_t(Top) * Dest.Width(), (Bottom - Top) * Dest.Width(),
                              ka_bitmap::kaTransparentVar);
  });
}

// The frame: the old image, then the new one weighted by MatrixFade (each cell a
// Resolution-sized block, the matrix repeated TileCount times across and down) and its key colour
// hidden, blended over it. Each pixel is drawn from the old image, its new alpha written, its key
// cleared and the new pixel blended in that order, as whole-image steps would; done band by band,
// so that a band of the images is still in the cache for the next step, the bands shared among
// threads (each writes only its own rows).
void BlendThroughMatrix(TkaSlotRun& Run) {
  TkaBitmap& source = *Run.SourceImage;
  TkaBitmap& dest = *Run.DestImage;
  TkaBitmap& result = *Run.ResultImage;
  const int32_t Res = Run.Settings->Resolution(), TC = Run.Settings->TileCount();
  const int32_t W = Run.MatrixWidth, H = Run.MatrixHeight;
  const int32_t width = dest.Width(), height = dest.Height(), frameHeight = result.Height();
  const int32_t blendWidth = std::min(width, result.Width()), blendHeight = std::min(height, frameHeight);
  constexpr int32_t kBand = 16;  // rows: three images' bands well inside the second-level cache
  const int32_t rows = std::max(height, frameHeight);
  GdiFlush();  // GDI may still be drawing into the new image
  ka_threads::ParallelFor((rows + kBand - 1) / kBand, FrameWorkers(int64_t(std::max(width, result.Width())) * rows),
                          [&](int32_t, int32_t band) {
    ka_bitmap::detail::TEmmsGuard emms;
    const int32_t top = band * kBand;
    if (top < frameHeight) {
      const vcl::TRect rows = vcl::Rect(0, top, result.Width(), std::min(top + kBand, frameHeight));
      source.Draw(&result, rows, rows);
    }
    if (top < height) {
      const int32_t rows = std::min(kBand, height - top);
      ka_bitmap::TkaColor* band = dest.Bits() + ptrdiff_t(top) * width;
      for (int32_t i = 0; i < TC; ++i)
        for (int32_t j = 0; j < TC; ++j)
          StretchAlphaRect(band, width, rows, i * Res * W, j * Res * H - top, Res * W, Res * H, 0, 0, W, H,
                           Run.MatrixFade.data(), W, H);
      ka_bitmap::ClearAlphaFunc(band, width * rows, ka_bitmap::kaTransparentVar);
    }
    for (int32_t y = top; y < std::min(top + kBand, blendHeight); ++y)
      ka_bitmap::LineAlphaBlendFunc(dest.Bits() + ptrdiff_t(y) * width, result.Bits() + ptrdiff_t(y) * result.Width(),
                                    blendWidth);
  });
  dest.SetAlphaBlend(true);
}

// Rows[k] becomes column k of the 16 x 16 block of bytes the sixteen rows held: four rounds of
// interleaving neighbouring rows leave column c in row (c with its four bits reversed). Each round
// writes a fresh set, so that the sets stay in registers.
void Transpose16(__m128i (&Rows)[16]) {
  __m128i a[16], b[16];
  for (int k = 0; k < 8; ++k) a[k] = _mm_unpacklo_epi8(Rows[2 * k], Rows[2 * k + 1]), a[k + 8] = _mm_unpackhi_epi8(Rows[2 * k], Rows[2 * k + 1]);
  for (int k = 0; k < 8; ++k) b[k] = _mm_unpacklo_epi16(a[2 * k], a[2 * k + 1]), b[k + 8] = _mm_unpackhi_epi16(a[2 * k], a[2 * k + 1]);
  for (int k = 0; k < 8; ++k) a[k] = _mm_unpacklo_epi32(b[2 * k], b[2 * k + 1]), a[k + 8] = _mm_unpackhi_epi32(b[2 * k], b[2 * k + 1]);
  for (int k = 0; k < 8; ++k) b[k] = _mm_unpacklo_epi64(a[2 * k], a[2 * k + 1]), b[k + 8] = _mm_unpackhi_epi64(a[2 * k], a[2 * k + 1]);
  constexpr int kReversed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
  for (int k = 0; k < 16; ++k) Rows[k] = b[kReversed[k]];
}

// Out (W x H, rows of W cells) from In (W rows of H cells) turned a quarter: Out(i, j) =
// In(row i, column j), with the rows of In taken from the last when FlipRows and its columns
// from the last when FlipColumns. Blocks of 16 x 16 cells are turned in registers; the cells
// past the last whole block one by one. Bands of Out's rows are turned side by side.
void TurnCells(uint8_t* Out, const uint8_t* In, int32_t W, int32_t H, bool FlipRows, bool FlipColumns) {
  const auto source = [=](int32_t i, int32_t j) {
    return size_t(FlipRows ? W - 1 - i : i) * H + (FlipColumns ? H - 1 - j : j);
  };
  const int32_t wholeW = W / 16 * 16, wholeH = H / 16 * 16;
  // Four blocks down at a time: each of In's rows is then read a whole cache line at once.
  constexpr int32_t kTile = 64;
  ForEachRowBand(W, H, [&](int32_t Top, int32_t Bottom) {
    const int32_t whole = std::min(Bottom, wholeH);
    for (int32_t tile = Top; tile < whole; tile += kTile)
      for (int32_t i0 = 0; i0 < wholeW; i0 += 16)
        for (int32_t j0 = tile; j0 < std::min(whole, tile + kTile); j0 += 16) {
          // Byte t of row r of the block: cell (i0 + r, j0 + 15 - t) when FlipColumns, else (i0 + r, j0 + t).
          __m128i rows[16];
          for (int r = 0; r < 16; ++r)
            rows[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In + source(i0 + r, FlipColumns ? j0 + 15 : j0)));
          Transpose16(rows);
          for (int t = 0; t < 16; ++t)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + size_t(FlipColumns ? j0 + 15 - t : j0 + t) * W + i0), rows[t]);
        }
    for (int32_t j = Top; j < Bottom; ++j)
      for (int32_t i = j < wholeH ? wholeW : 0; i < W; ++i) Out[size_t(j) * W + i] = In[source(i, j)];
  }, 16);
}

// Out[k] = In[Count - 1 - k] over W x H cells: a half turn of a matrix, sixteen cells at a time,
// bands of rows side by side.
void ReverseCells(uint8_t* Out, const uint8_t* In, int32_t W, int32_t H) {
  const size_t count = size_t(W) * H;
  ForEachRowBand(W, H, [&](int32_t Top, int32_t Bottom) {
    size_t k = size_t(Top) * W;
    const size_t end = size_t(Bottom) * W;
    for (; k + 16 <= end; k += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In + count - k - 16));
      v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));  // dwords reversed
      v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));  // then words
      v = _mm_or_si128(_mm_srli_epi16(v, 8), _mm_slli_epi16(v, 8));  // then bytes
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + k), v);
    }
    for (; k < end; ++k) Out[k] = In[count - 1 - k];
  });
}

// Out[i] = Cells[i] + Shift, clamped to 0..255 (-255 <= Shift <= 255): sixteen cells at a time.
void AddClamped(uint8_t* Out, const uint8_t* Cells, int32_t Count, int32_t Shift) {
  const __m128i amount = _mm_set1_epi8(char(Shift < 0 ? -Shift : Shift));
  int32_t i = 0;
  for (; i + 16 <= Count; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cells + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + i), Shift < 0 ? _mm_subs_epu8(v, amount) : _mm_adds_epu8(v, amount));
  }
  for (; i < Count; ++i) Out[i] = uint8_t(std::clamp(Cells[i] + Shift, 0, 255));
}

}  // namespace

void CalcFrameFade(TkaSlotRun& Run, uint8_t Percent) {
  const int32_t W = Run.MatrixWidth, H = Run.MatrixHeight;
  const TkaProcFade proc = reinterpret_cast<TkaProcFade>(Run.Proc);
  const TkaRotation rotation = Run.Settings->Rotation();
  // The patterns, the turns and the blend index the matrices as W x H cells.
  KA_ASSERT(Run.MatrixFade.size() >= size_t(W) * H);
  KA_ASSERT(rotation == vrNone || Run.CopyMatrixFade.size() >= size_t(W) * H);
  if (rotation == vrNone) {
    std::fill(Run.MatrixFade.begin(), Run.MatrixFade.end(), 0);
    proc(Run.MatrixFade.data(), W, H, Percent);
  } else {
    std::fill(Run.CopyMatrixFade.begin(), Run.CopyMatrixFade.end(), 0);
    const bool turned = rotation != vrRotate180;
    proc(Run.CopyMatrixFade.data(), turned ? H : W, turned ? W : H, Percent);
    const uint8_t* copy = Run.CopyMatrixFade.data();
    uint8_t* fade = Run.MatrixFade.data();
    // The pattern's cell for frame cell (i, j).
    switch (rotation) {
      case vrRotate90: TurnCells(fade, copy, W, H, false, true); break;
      case vrRotate180: ReverseCells(fade, copy, W, H); break;  // (H-1-j)*W + (W-1-i)
      case vrRotate270: TurnCells(fade, copy, W, H, true, false); break;
      case vrNone: break;
    }
  }
  BlendThroughMatrix(Run);
}

void CalcFrameBitmap(TkaSlotRun& Run, uint8_t Percent) {
  const int32_t W = Run.MatrixWidth, H = Run.MatrixHeight;
  const int32_t shift = MulDiv(510, Percent, 100) - 255;
  KA_ASSERT(Run.MatrixFade.size() >= size_t(W) * H && Run.CopyMatrixFade.size() >= size_t(W) * H);
  const uint8_t* mask = Run.CopyMatrixFade.data();
  const TkaRotation rotation = Run.Settings->Rotation();
  uint8_t* fade = Run.MatrixFade.data();
  // The mask turned into the frame's matrix first, then shifted there.
  switch (rotation) {
    case vrRotate90: TurnCells(fade, mask, W, H, false, false); break;
    case vrRotate180: ReverseCells(fade, mask, W, H); break;  // (W-1-i) + (H-1-j)*W
    case vrRotate270: TurnCells(fade, mask, W, H, false, true); break;
    case vrNone: break;
  }
  const uint8_t* shifted = rotation == vrNone ? mask : fade;
  ForEachRowBand(W, H, [&](int32_t Top, int32_t Bottom) {
    AddClamped(fade + size_t(Top) * W, shifted + size_t(Top) * W, (Bottom - Top) * W, shift);
  });
  BlendThroughMatrix(Run);
}

void CalcFrameManual(TkaSlotRun& Run, uint8_t Percent) {
  HideKeyColour(*Run.DestImage);
  TkaAnimationRec* animation = Run.CallerWatch && !Run.CallerWatch->Gone() ? Run.Caller : Run.Settings.get();
  reinterpret_cast<TkaProcManual>(Run.Proc)(Run.ResultImage.get(), Run.DestImage, animation, Percent);
}

}  // namespace detail

}  // namespace ka_effect
