// Unit ka_effect, private: the quarter-turned slide frame, whose lines are frame columns, a group
// of columns at a time (ka_effect_compose_slide.cpp).
//
// A frame column walked whole touches a new cache line and page with every pixel, and finds them
// gone by the next column. So the runs of kGroup neighbouring columns are planned first, every
// pixel a run reaches taken as shown, and the plans carried out kPiece rows at a time across the
// group, row by row where each column shows one run through those rows. A pixel the new image
// turns out not to show is composed afterwards on its own, as the pixel-by-pixel frame composes
// it: in the frame by runs it is left open for the later writers, which is what that frame's order
// gives. A group is narrow enough that its matrix lines are still in the cache when it clears them.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <vector>

#include "core/ka_bitmap.h"
#include "effects/ka_effect_compose_slide_matrix.h"
#include "effects/ka_effect_compose_slide_pixels.h"
#include "effects/ka_effect_compose_slide_runs.h"

namespace ka_effect::detail {

template <TkaRotation Rotation>
class TSlideColumns : TSlideImages {
  using TkaColor = ka_bitmap::TkaColor;
  using TMatrix = TSlideMatrix<Rotation>;
  static constexpr int32_t kGroup = TMatrix::kGroup, kPiece = 32, kAhead = 12;

 public:
  TSlideColumns(TkaSlotRun& Run, TMatrix& Matrix, TSlideLineRuns<Rotation>& Runs, TSlidePixels<Rotation>& Pixels)
      : TSlideImages(Run), run(Run), matrix(Matrix), lineRuns(Runs), perPixel(Pixels) {}

  // Frame columns First..Last - 1, of Length pixels each.
  void ComposeColumns(int32_t First, int32_t Last, int32_t Length) {
    const TkaSlideAxis& lines = *run.SlideColumns;
    ka_bitmap::TkaBitmap& frame = *run.ResultImage;
    const ptrdiff_t step = frame.Width();
    for (int32_t group = First; group < Last; group += kGroup) {
      const int32_t end = std::min(Last, group + kGroup);
      matrix.NeedCoveredLines(lines, group, end);
      for (int32_t i = group; i < end; ++i) {
        ColumnPlan& column = plans[i - group];
        column.writes.clear();
        const TkaSlideAxis::Cover* covers = LineCovers(lines, i);
        const int32_t n = lines.First[i + 1] - lines.First[i];
        column.byPixels = n != 0 && !lineRuns.PlanColumn(column.writes, frame.Bits() + i, step, Length, covers, n);
      }
      misses.clear();
      for (int32_t piece = 0; piece < Length; piece += kPiece) {
        const int32_t pieceEnd = std::min(Length, piece + kPiece);
        if (AcrossGroup(group, end, piece, pieceEnd)) continue;
        for (int32_t i = group; i < end; ++i) ColumnPiece(i, group, piece, pieceEnd);
      }
      for (const Miss& miss : misses) {
        TkaColor& pixel = frame.Bits()[ptrdiff_t(miss.pixel) * step + miss.column];
        pixel = perPixel.PixelInColumn(miss.column, miss.pixel, pixel);
      }
      // The matrix lines below those the next group's first column reads are done with.
      if (end < Last && lines.First[end] < lines.First[end + 1]) {
        matrix.ClearLinesBefore(lines.CellsOf(end, end + 1).lowest);
      }
    }
  }

 private:
  struct ColumnPlan {
    bool byPixels = false;
    std::vector<ColumnWrite> writes;
  };
  // Pixel `pixel` of frame column `column`, which the new image does not show.
  struct Miss {
    int32_t column, pixel;
  };

  // Rows Piece..PieceEnd - 1 of column i of the group that starts at column Group, by its plan.
  void ColumnPiece(int32_t i, int32_t Group, int32_t Piece, int32_t PieceEnd) {
    ka_bitmap::TkaBitmap& frame = *run.ResultImage;
    const ptrdiff_t step = frame.Width();
    const ColumnPlan& column = plans[i - Group];
    TkaColor* out = frame.Bits() + i;
    if (column.byPixels) {
      for (int32_t k = Piece; k < PieceEnd; ++k) out[k * step] = perPixel.PixelInColumn(i, k, out[k * step]);
      return;
    }
    for (const ColumnWrite& w : column.writes) {
      if (w.to <= Piece || w.from >= PieceEnd) continue;
      int32_t k = w.from < Piece ? w.from + (Piece - w.from + w.every - 1) / w.every * w.every : w.from;
      for (const int32_t to = std::min(w.to, PieceEnd); k < to; k += w.every) {
        const TkaColor pixel = destBits[w.shown + ptrdiff_t(k) * destW];
        if ((pixel & AlphaMask) != 0) out[k * step] = pixel;
        else misses.push_back({i, k});
      }
    }
  }

  // Neighbouring columns of a group that show neighbouring pixels of the new image (a block moved
  // as a whole) share a base: column t shows the pixel at base + t, and the group's row at that
  // place is a few vector loads and selects. Slides have one base, or two when alternate columns
  // move apart.
  struct TSpan {
    ptrdiff_t base;    // from the new image's first pixel, in the piece's first row
    __m128i lanes[4];  // the group's columns that show it, four to a register
  };

  // Rows Piece..PieceEnd - 1 of columns Group..End - 1, row by row, when each of the columns
  // shows one run of the new image through them all; false (nothing done) otherwise.
  bool AcrossGroup(int32_t Group, int32_t End, int32_t Piece, int32_t PieceEnd) {
    ptrdiff_t shownAt[kGroup];
    const TkaColor* shown[kGroup];
    for (int32_t i = Group; i < End; ++i) {
      const ColumnPlan& column = plans[i - Group];
      if (column.byPixels) return false;
      const auto whole = std::find_if(column.writes.begin(), column.writes.end(), [&](const ColumnWrite& w) {
        return w.every == 1 && w.from <= Piece && w.to >= PieceEnd;
      });
      if (whole == column.writes.end()) return false;
      shownAt[i - Group] = whole->shown;
      shown[i - Group] = destBits + whole->shown;
    }
    ka_bitmap::TkaBitmap& frame = *run.ResultImage;
    const int32_t count = End - Group;
    TSpan spans[2];
    const int32_t spanCount = count == kGroup ? FindSpans(shownAt, spans) : 0;
    const ptrdiff_t destPixels = ptrdiff_t(destW) * destH;
    // Each row reads a few short pieces of rows of the new image a whole row apart, which the
    // processor does not fetch ahead by itself: the cache lines of the row kAhead rows on are
    // asked for while this one is copied. Rows are alike, so the lines are found once, as
    // addresses (a hint beyond the picture is harmless).
    uintptr_t lines[kGroup + 1];
    int32_t lineCount = 0;
    for (int32_t t = 0; t < count; ++t) {
      const uintptr_t line = reinterpret_cast<uintptr_t>(shown[t] + ptrdiff_t(Piece) * destW) & ~uintptr_t(63);
      if (std::find(lines, lines + lineCount, line) == lines + lineCount) lines[lineCount++] = line;
    }
    const TkaColor* firstOut = frame.Bits() + ptrdiff_t(Piece) * frame.Width();
    const uintptr_t outFrom = reinterpret_cast<uintptr_t>(firstOut + Group) & ~uintptr_t(63);
    const uintptr_t outTo = reinterpret_cast<uintptr_t>(firstOut + End - 1);
    const uintptr_t readRow = uintptr_t(destW) * sizeof(TkaColor);
    const uintptr_t writeRow = uintptr_t(frame.Width()) * sizeof(TkaColor);
    for (int32_t k = Piece; k < PieceEnd; ++k) {
      const uintptr_t ahead = uintptr_t(k - Piece + kAhead);
      for (int32_t l = 0; l < lineCount; ++l)
        _mm_prefetch(reinterpret_cast<const char*>(lines[l] + ahead * readRow), _MM_HINT_T0);
      for (uintptr_t line = outFrom; line <= outTo; line += 64)
        _mm_prefetch(reinterpret_cast<const char*>(line + ahead * writeRow), _MM_HINT_T0);
      TkaColor* out = frame.Bits() + ptrdiff_t(k) * frame.Width() + Group;
      const ptrdiff_t at = ptrdiff_t(k) * destW;
      // Pixels the new image does not show are rare: the row is looked at again for them.
      bool hole = false;
      const auto inside = [&](const TSpan& span) { return span.base + at >= 0 && span.base + at + kGroup <= destPixels; };
      if (spanCount > 0 && std::all_of(spans, spans + spanCount, inside)) {
        hole = RowBySpans(out, spans, spanCount, at);
      } else {
        for (int32_t t = 0; t < count; ++t) {
          const TkaColor pixel = shown[t][at];
          if ((pixel & AlphaMask) != 0) out[t] = pixel;
          else hole = true;
        }
      }
      if (hole)
        for (int32_t t = 0; t < count; ++t)
          if ((shown[t][at] & AlphaMask) == 0) misses.push_back({Group + t, k});
    }
    return true;
  }

  // The spans of a whole group whose columns show the pixels at ShownAt; 0 where they need more
  // than two.
  static int32_t FindSpans(const ptrdiff_t (&ShownAt)[kGroup], TSpan (&Spans)[2]) {
    int32_t n = 0;
    uint32_t lanes[2][kGroup] = {};
    for (int32_t t = 0; t < kGroup; ++t) {
      const ptrdiff_t base = ShownAt[t] - t;
      int32_t j = 0;
      while (j < n && Spans[j].base != base) ++j;
      if (j == n) {
        if (n == 2) return 0;
        Spans[n++].base = base;
      }
      lanes[j][t] = ~0u;
    }
    for (int32_t j = 0; j < n; ++j)
      for (int32_t q = 0; q < 4; ++q) Spans[j].lanes[q] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes[j] + 4 * q));
    return n;
  }
  // Row At of the spans over Out, the group's pixels of the frame's row: each column takes its
  // span's pixel where the new image shows it; true where one does not.
  bool RowBySpans(TkaColor* Out, const TSpan* Spans, int32_t Count, ptrdiff_t At) const {
    const __m128i alpha = _mm_set1_epi32(int32_t(AlphaMask)), zero = _mm_setzero_si128();
    __m128i holes = zero;
    for (int32_t q = 0; q < 4; ++q) {
      __m128i out = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Out + 4 * q));
      for (int32_t j = 0; j < Count; ++j) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destBits + Spans[j].base + At + 4 * q));
        const __m128i hidden = _mm_cmpeq_epi32(_mm_and_si128(pixels, alpha), zero);
        const __m128i take = _mm_andnot_si128(hidden, Spans[j].lanes[q]);
        holes = _mm_or_si128(holes, _mm_and_si128(hidden, Spans[j].lanes[q]));
        out = _mm_or_si128(_mm_and_si128(take, pixels), _mm_andnot_si128(take, out));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 4 * q), out);
    }
    return _mm_movemask_epi8(holes) != 0;
  }

  TkaSlotRun& run;
  TMatrix& matrix;
  TSlideLineRuns<Rotation>& lineRuns;
  TSlidePixels<Rotation>& perPixel;
  ColumnPlan plans[kGroup];
  std::vector<Miss> misses;  // of the group being composed
};

}  // namespace ka_effect::detail
