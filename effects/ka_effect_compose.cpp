// The frame composers of the fade, bitmap and manual paths, and the alpha stretcher they use.
#include <emmintrin.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "core/ka_assert.h"
#include "core/ka_bitmap.h"
#include "core/ka_threads.h"
#include "effects/ka_effect.h"
#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_frames.h"
#include "effects/ka_effect_pool.h"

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

// The cells of the matrix's rows First..Last - 1 (W each), made into Scratch (room for
// kGroupRows rows) or found in place; null: the rows of MatrixFade as it is.
using TMatrixRows = std::function<const uint8_t*(int32_t First, int32_t Last, uint8_t* Scratch)>;

constexpr int32_t kBand = 16;  // rows: three images' bands well inside the second-level cache
// Frame rows a thread takes at once: the matrix rows they show are made together, so that a
// quarter turn reads each row of the pattern a whole cache line at a time.
constexpr int32_t kGroupRows = 4 * kBand;

// The frame: the old image, then the new one weighted by the matrix (each cell a
// Resolution-sized block, the matrix repeated TileCount times across and down) and its key colour
// hidden, blended over it. Each pixel is drawn from the old image, its new alpha written, its key
// cleared and the new pixel blended in that order, as whole-image steps would; done band by band,
// so that a band of the images is still in the cache for the next step, the groups of bands
// shared among threads (each writes only its own rows). A turned or shifted matrix is made only a
// group's rows at a time, into the thread's own part of MatrixFade, right before they are shown.
void BlendThroughMatrix(TkaSlotRun& Run, const TMatrixRows& MatrixRows) {
  TkaBitmap& source = *Run.SourceImage;
  TkaBitmap& dest = *Run.DestImage;
  TkaBitmap& result = *Run.ResultImage;
  const int32_t Res = Run.Settings->Resolution(), TC = Run.Settings->TileCount();
  const int32_t W = Run.MatrixWidth, H = Run.MatrixHeight;
  const int32_t width = dest.Width(), height = dest.Height(), frameHeight = result.Height();
  const int32_t blendWidth = std::min(width, result.Width()), blendHeight = std::min(height, frameHeight);
  const int32_t rows = std::max(height, frameHeight);
  const int32_t groups = (rows + kGroupRows - 1) / kGroupRows;
  const int32_t workers = std::min(FrameWorkers(int64_t(std::max(width, result.Width())) * rows), groups);
  const size_t scratchCells = size_t(kGroupRows) * W;
  if (MatrixRows && Run.MatrixFade.size() < scratchCells * workers) {
    if (Run.MatrixFade.capacity() > 0) GiveBack(std::move(Run.MatrixFade));
    Run.MatrixFade = TakeBytes(scratchCells * workers);
  }
  GdiFlush();  // GDI may still be drawing into the new image
  ka_threads::ParallelFor(groups, workers, [&](int32_t worker, int32_t group) {
    ka_bitmap::detail::TEmmsGuard emms;
    const int32_t groupTop = group * kGroupRows, groupBottom = std::min(groupTop + kGroupRows, rows);
    // The matrix rows each row of tiles shows in the group's rows of the new image: frame row y
    // of tile row j shows matrix row (y - j * Res * H) / Res. Together at most kGroupRows rows.
    struct TTileRows {
      int32_t Top, Count;  // the frame row where the first shows, how many
      const uint8_t* Cells;
    } tiles[kGroupRows];
    int32_t tileCount = 0;
    uint8_t* scratch = Run.MatrixFade.data() + scratchCells * worker;
    for (int32_t j = 0; j < TC; ++j) {
      const int32_t tileTop = j * Res * H;
      const int32_t from = std::max(groupTop, tileTop), to = std::min({groupBottom, height, tileTop + Res * H});
      if (from >= to) continue;
      const int32_t first = (from - tileTop) / Res, last = (to - 1 - tileTop) / Res + 1;
      KA_ASSERT(tileCount < kGroupRows && last - first <= to - from);
      const uint8_t* cells = Run.MatrixFade.data() + size_t(first) * W;
      if (MatrixRows) {
        cells = MatrixRows(first, last, scratch);
        scratch += size_t(last - first) * W;
      }
      tiles[tileCount++] = {tileTop + first * Res, last - first, cells};
    }
    for (int32_t top = groupTop; top < groupBottom; top += kBand) {
      const int32_t bottom = std::min(top + kBand, groupBottom);
      if (top < frameHeight) {
        const vcl::TRect rows = vcl::Rect(0, top, result.Width(), std::min(bottom, frameHeight));
        source.Draw(&result, rows, rows);
      }
      if (top < height) {
        const int32_t count = std::min(bottom, height) - top;
        ka_bitmap::TkaColor* band = dest.Bits() + ptrdiff_t(top) * width;
        for (int32_t t = 0; t < tileCount; ++t)
          for (int32_t i = 0; i < TC; ++i)
            StretchAlphaRect(band, width, count, i * Res * W, tiles[t].Top - top, Res * W, Res * tiles[t].Count, 0, 0,
                             W, tiles[t].Count, tiles[t].Cells, W, tiles[t].Count);
        ka_bitmap::ClearAlphaFunc(band, width * count, ka_bitmap::kaTransparentVar);
      }
      for (int32_t y = top; y < std::min(bottom, blendHeight); ++y)
        ka_bitmap::LineAlphaBlendFunc(dest.Bits() + ptrdiff_t(y) * width, result.Bits() + ptrdiff_t(y) * result.Width(),
                                      blendWidth);
    }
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

// Out gets rows First..Last - 1 of the W x H matrix (rows of W cells) turned a quarter from In
// (W rows of H cells): cell (i, j) = In(row i, column j), with the rows of In taken from the last
// when FlipRows and its columns from the last when FlipColumns. Blocks of 16 x 16 cells are
// turned in registers, four blocks down at a time (each of In's rows then read a whole cache line
// at once); the cells past the last whole block one by one.
void TurnRows(uint8_t* Out, const uint8_t* In, int32_t W, int32_t H, bool FlipRows, bool FlipColumns, int32_t First,
              int32_t Last) {
  const auto source = [=](int32_t i, int32_t j) {
    return size_t(FlipRows ? W - 1 - i : i) * H + (FlipColumns ? H - 1 - j : j);
  };
  const auto row = [=](int32_t j) { return Out + size_t(j - First) * W; };
  const int32_t wholeW = W / 16 * 16, whole = First + (Last - First) / 16 * 16;
  constexpr int32_t kTile = 64;
  // In's rows lie far apart, beyond what the processor fetches ahead by itself: the rows six
  // blocks on are asked for while this one is turned (nearer ones arrive too late).
  constexpr int32_t kAhead = 96;
  for (int32_t tile = First; tile < whole; tile += kTile) {
    const int32_t tileEnd = std::min(whole, tile + kTile);
    const int32_t column = FlipColumns ? H - tileEnd : tile, span = tileEnd - tile;
    for (int32_t i0 = 0; i0 < wholeW; i0 += 16) {
      for (int32_t i = i0 + kAhead; i < std::min(W, i0 + kAhead + 16); ++i) {
        const char* cells = reinterpret_cast<const char*>(In) + size_t(FlipRows ? W - 1 - i : i) * H + column;
        _mm_prefetch(cells, _MM_HINT_T0);
        _mm_prefetch(cells + span - 1, _MM_HINT_T0);
      }
      for (int32_t j0 = tile; j0 < tileEnd; j0 += 16) {
        // Byte t of row r of the block: cell (i0 + r, j0 + 15 - t) when FlipColumns, else (i0 + r, j0 + t).
        __m128i rows[16];
        for (int r = 0; r < 16; ++r)
          rows[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In + source(i0 + r, FlipColumns ? j0 + 15 : j0)));
        Transpose16(rows);
        for (int t = 0; t < 16; ++t)
          _mm_storeu_si128(reinterpret_cast<__m128i*>(row(FlipColumns ? j0 + 15 - t : j0 + t) + i0), rows[t]);
      }
    }
  }
  for (int32_t j = First; j < Last; ++j)
    for (int32_t i = j < whole ? wholeW : 0; i < W; ++i) row(j)[i] = In[source(i, j)];
}

// Out gets rows First..Last - 1 of In (W x H cells) turned a half: cell k is In[W * H - 1 - k],
// sixteen cells at a time.
void ReverseRows(uint8_t* Out, const uint8_t* In, int32_t W, int32_t H, int32_t First, int32_t Last) {
  const size_t count = size_t(W) * H, begin = size_t(First) * W, end = size_t(Last) * W;
  size_t k = begin;
  for (; k + 16 <= end; k += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In + count - k - 16));
    v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));  // dwords reversed
    v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));  // then words
    v = _mm_or_si128(_mm_srli_epi16(v, 8), _mm_slli_epi16(v, 8));  // then bytes
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + (k - begin)), v);
  }
  for (; k < end; ++k) Out[k - begin] = In[count - 1 - k];
}

// Rows First..Last - 1 of the frame's matrix from In laid out for Rotation, written to Out (In
// itself when not turned). A fade's pattern turns the other way round from a bitmap's mask.
const uint8_t* RowsTurned(TkaRotation Rotation, bool Pattern, uint8_t* Out, const uint8_t* In, int32_t W, int32_t H,
                          int32_t First, int32_t Last) {
  switch (Rotation) {
    case vrRotate90: TurnRows(Out, In, W, H, false, Pattern, First, Last); return Out;
    case vrRotate180: ReverseRows(Out, In, W, H, First, Last); return Out;
    case vrRotate270: TurnRows(Out, In, W, H, Pattern, !Pattern, First, Last); return Out;
    case vrNone: break;
  }
  return In + size_t(First) * W;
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
  if (rotation == vrNone) {
    KA_ASSERT(Run.MatrixFade.size() >= size_t(W) * H);
    std::fill(Run.MatrixFade.begin(), Run.MatrixFade.end(), 0);
    proc(Run.MatrixFade.data(), W, H, Percent);
    BlendThroughMatrix(Run, nullptr);
    return;
  }
  KA_ASSERT(Run.CopyMatrixFade.size() >= size_t(W) * H);
  std::fill(Run.CopyMatrixFade.begin(), Run.CopyMatrixFade.end(), 0);
  const bool turned = rotation != vrRotate180;
  proc(Run.CopyMatrixFade.data(), turned ? H : W, turned ? W : H, Percent);
  // The pattern's cell for frame cell (i, j), turned as the blend needs each band of rows.
  const uint8_t* copy = Run.CopyMatrixFade.data();
  BlendThroughMatrix(Run, [&](int32_t First, int32_t Last, uint8_t* Scratch) {
    return RowsTurned(rotation, true, Scratch, copy, W, H, First, Last);
  });
}

void CalcFrameBitmap(TkaSlotRun& Run, uint8_t Percent) {
  const int32_t W = Run.MatrixWidth, H = Run.MatrixHeight;
  const int32_t shift = MulDiv(510, Percent, 100) - 255;
  KA_ASSERT(Run.CopyMatrixFade.size() >= size_t(W) * H);
  const uint8_t* mask = Run.CopyMatrixFade.data();
  const TkaRotation rotation = Run.Settings->Rotation();
  // The mask turned into the frame's rows first, then shifted there, as each band needs them.
  BlendThroughMatrix(Run, [&](int32_t First, int32_t Last, uint8_t* Scratch) {
    const uint8_t* turned = RowsTurned(rotation, false, Scratch, mask, W, H, First, Last);
    AddClamped(Scratch, turned, (Last - First) * W, shift);
    return Scratch;
  });
}

void CalcFrameManual(TkaSlotRun& Run, uint8_t Percent) {
  HideKeyColour(*Run.DestImage);
  TkaAnimationRec* animation = Run.CallerWatch && !Run.CallerWatch->Gone() ? Run.Caller : Run.Settings.get();
  reinterpret_cast<TkaProcManual>(Run.Proc)(Run.ResultImage.get(), Run.DestImage, animation, Percent);
}

}  // namespace detail

}  // namespace ka_effect
