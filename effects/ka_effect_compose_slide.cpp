// The slide path: a displacement matrix turned into pixels of the new image moved into the frame.
//
// Each cell covers (Res + 1) x (Res + 1) frame pixels, so a pixel on a cell border belongs to two
// cells across and two down, and where tiles overlap to cells of several tiles; cells are taken
// tile by tile (across, then down), then cell by cell (across, then down), the later writing
// last. A frame pixel takes the last cell that writes it: an opaque cell's pixel is final, and
// only translucent cells (which blend over what the earlier ones left) make a pixel look further
// back.
//
// With one tile, lines of the frame whose cells are all opaque or left alone go by runs:
// neighbouring cells that show one block of the new image moved as a whole are copied a line of
// pixels at a time, and each later writer only visits the pixels the ones before it left open.
// The lines follow the rows of the effect's matrix (frame columns when quarter-turned, which are
// planned a group at a time and drawn across the group). Other lines, and several tiles, go pixel
// by pixel.
#include <windows.h>
#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "core/ka_assert.h"
#include "core/ka_bitmap.h"
#include "effects/ka_effect.h"
#include "core/ka_threads.h"
#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_frames.h"

namespace ka_effect::detail {

TkaSlideAxis::TkaSlideAxis(int32_t FrameSize, int32_t Cells, int32_t Res, int32_t Tiles, int32_t TileStep) {
  First.reserve(size_t(FrameSize) + 1);
  for (int32_t s = 0; s < FrameSize; ++s) {
    First.push_back(int32_t(Covers.size()));
    for (int32_t tile = Tiles - 1; tile >= 0; --tile) {
      const int64_t along = int64_t(s) - int64_t(tile) * TileStep;  // position within the tile
      if (along < 0 || along > int64_t(Res) * Cells) continue;
      const int32_t cell = int32_t(along / Res), offset = int32_t(along % Res);
      if (cell < Cells) Covers.push_back({tile, cell, offset});
      if (offset == 0 && cell > 0) Covers.push_back({tile, cell - 1, Res});
    }
  }
  First.push_back(int32_t(Covers.size()));
}

TkaSlideAxis::CellSpan TkaSlideAxis::CellsOf(int32_t From, int32_t To) const {
  CellSpan span{INT32_MAX, -1};
  for (int32_t c = First[From]; c < First[To]; ++c) {
    span.lowest = std::min(span.lowest, Covers[c].cell);
    span.highest = std::max(span.highest, Covers[c].cell);
  }
  return span;
}

namespace {

using ka_bitmap::TkaColor;

// The five bytes of a cell as one number: alpha in bits 0-7, X in bits 8-23, Y in bits 24-39.
constexpr uint64_t kCellBits = (uint64_t(1) << 40) - 1;
inline uint64_t CellBits(const TkaPointSlide& Cell) {
  uint32_t low;
  std::memcpy(&low, &Cell, sizeof(low));
  return low | uint64_t(reinterpret_cast<const uint8_t*>(&Cell)[4]) << 32;
}

// Neighbouring cells [first, last) along one line of frame cells that all write the same way:
// nothing (alpha 0), or pixel k along the line shows the new image's pixel k + shift along and
// across + (offset in the cell) across.
struct TCellRun {
  int32_t first, last;
  int32_t shift, across;
  uint8_t alpha;
};

// The change of a cell's bits from one cell of a run to the next.
constexpr uint64_t kNextX = uint64_t(1) << 8;

// The cell of the effect's matrix that a frame cell shows, and where the cell's block of the new
// image starts relative to its tile.
struct CellSource {
  const TkaPointSlide* cell;
  int32_t dx, dy;
};

// Where a band of the frame finds the effect's rows: in the whole matrix the effect has filled,
// or given by Runs as the band's lines need them, the lines taking the runs as they are and the
// cells made, a window of rows at a time, only when a pixel reads them.
struct TRowsMaker {
  TSlideRunsProc Runs = nullptr;
  uint8_t Percent = 0;
  std::vector<TkaPointSlide>* Window = nullptr;
};

template <TkaRotation Rotation>
class SlideFrame {
 public:
  explicit SlideFrame(TkaSlotRun& Run, TRowsMaker Rows = {})
      : run(Run),
        rows(Rows),
        destBits(Run.DestImage->Bits()),
        destW(Run.DestImage->Width()),
        destH(Run.DestImage->Height()),
        M(Run.MatrixSlide.data()),
        W(Run.MatrixWidth),
        H(Run.MatrixHeight),
        Res(Run.Settings->Resolution()),
        RW(Run.ResultImage->Width() / Run.Settings->TileCount() + 1),
        RH(Run.ResultImage->Height() / Run.Settings->TileCount() + 1) {
    KA_ASSERT(!rows.Runs || Run.Settings->TileCount() == 1);
  }

  // Frame rows Top..Bottom - 1, pixel by pixel.
  void ComposePixels(int32_t Top, int32_t Bottom, int32_t Width) {
    ka_bitmap::TkaBitmap& frame = *run.ResultImage;
    const TkaSlideAxis& rows = *run.SlideRows;
    for (int32_t y = Top; y < Bottom; ++y) {
      KA_ASSERT(y >= 0 && size_t(y) + 1 < rows.First.size() && size_t(rows.First[y + 1]) <= rows.Covers.size());
      const TkaSlideAxis::Cover* ys = rows.Covers.data() + rows.First[y];
      const int32_t ny = rows.First[y + 1] - rows.First[y];
      TkaColor* out = frame.Bits() + ptrdiff_t(y) * frame.Width();
      for (int32_t x = 0; x < Width && ny > 0; ++x) out[x] = Pixel(x, ys, ny, out[x]);
    }
  }

  // With one tile a pixel's writers, latest first, are the cell it lies in and, on a border, the
  // cell before it, across, then down (as LookBack takes them). Lines First..Last - 1 of the
  // frame, of Length pixels each; the matrix lines from ClearFrom to ClearTo are this band's to
  // clear once its lines no longer need them.
  void ComposeLines(int32_t First, int32_t Last, int32_t Length, int32_t ClearFrom, int32_t ClearTo) {
    clearedLines = ClearFrom;
    clearLimit = ClearTo;
    if constexpr (kColumns) {
      ComposeColumns(First, Last, Length);
    } else {
      const TkaSlideAxis& lines = *Lines(run);
      ka_bitmap::TkaBitmap& frame = *run.ResultImage;
      for (int32_t i = First; i < Last; ++i) {
        const TkaSlideAxis::Cover* covers = LineCovers(lines, i);
        const int32_t n = lines.First[i + 1] - lines.First[i];
        if (n == 0) continue;
        NeedCoveredLines(lines, i, i + 1);
        TkaColor* out = frame.Bits() + ptrdiff_t(i) * frame.Width();
        if (LineByRuns(out, 1, Length, covers, n)) continue;
        for (int32_t k = 0; k < Length; ++k) out[k] = Pixel(k, covers, n, out[k]);
      }
    }
    ClearLinesBefore(ClearTo);
  }

  // Runs follow the rows of the effect's matrix: the frame's rows unturned and half-turned, its
  // columns quarter-turned. A line is one frame row or column; "along" runs down the line and
  // "across" names the axis on which the line lies.
  static constexpr bool kColumns = Rotation == vrRotate90 || Rotation == vrRotate270;
  static const TkaSlideAxis* Lines(const TkaSlotRun& Run) {
    return kColumns ? Run.SlideColumns.get() : Run.SlideRows.get();
  }

  // Lines before Last all zero, as the next frame's effect is to find them: each is cleared once
  // no pixel needs it, while it is still in the cache, rather than by a pass over the matrix.
  void ClearLinesBefore(int32_t Last) {
    const int32_t to = std::min(Last, clearLimit);
    ClearLines(clearedLines, to);
    clearedLines = std::max(clearedLines, to);
  }
  void ClearLines(int32_t From, int32_t To) {
    for (int32_t line = From; line < To; ++line)
      std::memset(static_cast<void*>(MatrixRow(line)), 0, size_t(Cells()) * sizeof(TkaPointSlide));
  }

 private:
  // Half-turned, and a quarter turn counter-clockwise, read the matrix rows backwards.
  static constexpr bool kBackwards = Rotation == vrRotate180 || Rotation == vrRotate270;

  struct Span {
    int32_t from, to;
  };

  static const TkaSlideAxis::Cover* LineCovers(const TkaSlideAxis& Lines, int32_t i) {
    KA_ASSERT(i >= 0 && size_t(i) + 1 < Lines.First.size() && size_t(Lines.First[i + 1]) <= Lines.Covers.size());
    return Lines.Covers.data() + Lines.First[i];
  }

  // Pixels from, from + every, ... before to of a frame column show the new image's pixels
  // shown + k * (its width), where they are not see-through.
  struct ColumnWrite {
    int32_t from, to, every;
    ptrdiff_t shown;
  };
  struct ColumnPlan {
    bool byPixels = false;
    std::vector<ColumnWrite> writes;
  };
  // Pixel `pixel` of frame column `column`, which the new image does not show.
  struct Miss {
    int32_t column, pixel;
  };

  // A frame column walked whole touches a new cache line and page with every pixel, and finds
  // them gone by the next column. So the runs of kGroup neighbouring columns are planned first,
  // every pixel a run reaches taken as shown, and the plans carried out kPiece rows at a time
  // across the group, row by row where each column shows one run through those rows. A pixel the
  // new image turns out not to show is composed afterwards on its own, as the pixel-by-pixel
  // frame composes it: in the frame by runs it is left open for the later writers, which is what
  // that frame's order gives. A group is narrow enough that its matrix lines are still in the
  // cache when it clears them.
  static constexpr int32_t kGroup = 16, kPiece = 32, kAhead = 12;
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

  // Neighbouring columns of a group that show neighbouring pixels of the new image (a block moved
  // as a whole) share a base: column t shows the pixel at base + t, and the group's row at that
  // place is a few vector loads and selects. Slides have one base, or two when alternate columns
  // move apart.
  struct TSpan {
    ptrdiff_t base;    // from the new image's first pixel, in the piece's first row
    __m128i lanes[4];  // the group's columns that show it, four to a register
  };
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

  void ComposeColumns(int32_t First, int32_t Last, int32_t Length) {
    const TkaSlideAxis& lines = *Lines(run);
    ka_bitmap::TkaBitmap& frame = *run.ResultImage;
    const ptrdiff_t step = frame.Width();
    for (int32_t group = First; group < Last; group += kGroup) {
      const int32_t end = std::min(Last, group + kGroup);
      NeedCoveredLines(lines, group, end);
      for (int32_t i = group; i < end; ++i) {
        ColumnPlan& column = plans[i - group];
        column.writes.clear();
        const TkaSlideAxis::Cover* covers = LineCovers(lines, i);
        const int32_t n = lines.First[i + 1] - lines.First[i];
        plan = &column.writes;
        column.byPixels = n != 0 && !LineByRuns(frame.Bits() + i, step, Length, covers, n);
        plan = nullptr;
      }
      misses.clear();
      for (int32_t piece = 0; piece < Length; piece += kPiece) {
        const int32_t pieceEnd = std::min(Length, piece + kPiece);
        if (AcrossGroup(group, end, piece, pieceEnd)) continue;
        for (int32_t i = group; i < end; ++i) {
          const ColumnPlan& column = plans[i - group];
          TkaColor* out = frame.Bits() + i;
          if (column.byPixels) {
            for (int32_t k = piece; k < pieceEnd; ++k) out[k * step] = PixelInColumn(i, k, out[k * step]);
            continue;
          }
          for (const ColumnWrite& w : column.writes) {
            if (w.to <= piece || w.from >= pieceEnd) continue;
            int32_t k = w.from < piece ? w.from + (piece - w.from + w.every - 1) / w.every * w.every : w.from;
            for (const int32_t to = std::min(w.to, pieceEnd); k < to; k += w.every) {
              const TkaColor pixel = destBits[w.shown + ptrdiff_t(k) * destW];
              if ((pixel & AlphaMask) != 0) out[k * step] = pixel;
              else misses.push_back({i, k});
            }
          }
        }
      }
      for (const Miss& miss : misses) {
        TkaColor& pixel = frame.Bits()[ptrdiff_t(miss.pixel) * step + miss.column];
        pixel = PixelInColumn(miss.column, miss.pixel, pixel);
      }
      // The matrix lines below those the next group's first column reads are done with.
      if (end < Last && lines.First[end] < lines.First[end + 1]) {
        ClearLinesBefore(lines.CellsOf(end, end + 1).lowest);
      }
    }
  }

  // The runs of one cell line (the cells at one position across); translucent when a cell blends.
  struct CellLine {
    int32_t index = -1;
    bool translucent = false;
    std::vector<TCellRun> runs;
  };

  // The frame pixel (x, y) whose row covers are ys: from its last writer, or LookBack.
  TkaColor Pixel(int32_t x, const TkaSlideAxis::Cover* ys, int32_t ny, TkaColor old) {
    const TkaSlideAxis& columns = *run.SlideColumns;
    const TkaSlideAxis::Cover* xs = columns.Covers.data() + columns.First[x];
    const int32_t nx = columns.First[x + 1] - columns.First[x];
    if (nx == 0) return old;
    uint8_t alpha;
    const TkaColor pixel = Written(xs[0], ys[0], alpha);
    return alpha == 255 ? pixel : LookBack(xs, nx, ys, ny, old);
  }

  TkaColor PixelInColumn(int32_t x, int32_t y, TkaColor old) {
    const TkaSlideAxis& rows = *run.SlideRows;
    const int32_t ny = rows.First[y + 1] - rows.First[y];
    return ny == 0 ? old : Pixel(x, rows.Covers.data() + rows.First[y], ny, old);
  }

  // The line's pixels by runs of cells, each later writer visiting only the pixels the ones
  // before it left open; false (nothing written) when a cell of the line blends.
  bool LineByRuns(TkaColor* out, ptrdiff_t step, int32_t length, const TkaSlideAxis::Cover* across, int32_t n) {
    if (n > 2) return false;
    const CellLine* cellLines[2] = {};
    for (int32_t j = 0; j < n; ++j) {
      cellLines[j] = &LineOf(across[j].cell);
      if (cellLines[j]->translucent) return false;
    }
    open.assign(1, {0, length});
    // Writers across the frame come first: along a row the border, along a column the line.
    for (int32_t outer = 0; outer < 2 && !open.empty(); ++outer)
      for (int32_t inner = 0; inner < 2 && !open.empty(); ++inner) {
        const bool border = kColumns ? inner == 1 : outer == 1;
        const int32_t j = kColumns ? outer : inner;
        // Along a column, the pixels between borders go on to the next line's passes.
        if (j < n) Pass(border, *cellLines[j], across[j].offset, out, step, kColumns && j + 1 < n);
      }
    return true;
  }

  // Lines are asked for in ascending order, each with the one before it.
  const CellLine& LineOf(int32_t index) {
    CellLine& line = cellLineCache[index & 1];
    if (line.index != index) {
      FindRuns(index, line);
      // A group of columns still reads its lines when it carries out its plans.
      if constexpr (!kColumns) ClearLinesBefore(index - 1);
    }
    return line;
  }

  // The effect's matrix: rows of Cells() cells, MatrixLines() of them.
  int32_t Cells() const { return kColumns ? H : W; }
  int32_t MatrixLines() const { return kColumns ? W : H; }

  // The row of the effect's matrix that holds line `index`.
  int32_t RowOf(int32_t index) const {
    return Rotation == vrRotate180 ? H - 1 - index : Rotation == vrRotate90 ? W - 1 - index : index;
  }

  // The cells of a line: a row of the matrix, of Cells() cells.
  TkaPointSlide* MatrixRow(int32_t index) const {
    const int32_t row = RowOf(index);
    if (!rows.Runs) return M + ptrdiff_t(row) * Cells();
    KA_ASSERT(row >= windowFrom && row < windowTo);
    if (!windowMade) MakeWindow();
    return rows.Window->data() + ptrdiff_t(row - windowFrom) * Cells();
  }

  // The cell of the effect's matrix that frame cell (MX, MY) shows.
  CellSource Locate(int32_t MX, int32_t MY) const {
    KA_ASSERT(MX >= 0 && MX < W && MY >= 0 && MY < H);
    const int32_t along = kColumns ? MY : MX;
    return SourceOf(MatrixRow(kColumns ? MX : MY) + (kBackwards ? Cells() - 1 - along : along));
  }
  // Where the block of the new image that cell V shows starts relative to its tile.
  CellSource SourceOf(const TkaPointSlide* V) const {
    if constexpr (Rotation == vrRotate90) {  // a quarter turn clockwise
      return {V, (W - 1 - V->Y) * Res, V->X * Res};
    } else if constexpr (Rotation == vrRotate180) {
      return {V, (W - 1 - V->X) * Res, (H - 1 - V->Y) * Res};
    } else if constexpr (Rotation == vrRotate270) {  // a quarter turn counter-clockwise
      return {V, V->Y * Res, (H - 1 - V->X) * Res};
    } else {
      return {V, V->X * Res, V->Y * Res};
    }
  }

  // With rows given by runs, the window is to hold the rows of the lines that frame lines
  // First..Last - 1 read, taken anew when it does not, with the lines ahead that fit: the lines come
  // in ascending order, and each overlaps the one before on a cell border.
  void NeedCoveredLines(const TkaSlideAxis& Lines, int32_t First, int32_t Last) {
    if (!rows.Runs) return;
    const auto [lowest, highest] = Lines.CellsOf(First, Last);
    if (highest < lowest) return;
    // Lines map to rows in ascending or descending order.
    const auto inWindow = [&](int32_t line) { return RowOf(line) >= windowFrom && RowOf(line) < windowTo; };
    if (inWindow(lowest) && inWindow(highest)) return;
    const int32_t last = std::min(MatrixLines() - 1, std::max(highest, lowest + kGroup));
    windowFrom = std::min(RowOf(lowest), RowOf(last));
    windowTo = std::max(RowOf(lowest), RowOf(last)) + 1;
    windowMade = false;
  }
  void MakeWindow() const {
    const size_t cells = size_t(windowTo - windowFrom) * size_t(Cells());
    if (rows.Window->size() < cells) rows.Window->resize(cells);
    std::memset(static_cast<void*>(rows.Window->data()), 0, cells * sizeof(TkaPointSlide));
    MakeSlideRows(rows.Runs, rows.Window->data(), Cells(), MatrixLines(), rows.Percent, windowFrom, windowTo);
    windowMade = true;
  }

  // The record kernel finds the runs along the line's row of the matrix, or the effect's runs
  // form tells them.
  void FindRuns(int32_t index, CellLine& line) {
    line.index = index;
    line.translucent = false;
    line.runs.clear();
    const int32_t cells = Cells();
    if (rows.Runs) {
      runsOfRow.clear();
      rows.Runs(Cells(), MatrixLines(), rows.Percent, RowOf(index), runsOfRow);
      for (const TSlideRun& r : runsOfRow) {
        // The run's first cell along the line, as its row would hold it.
        const int32_t c = kBackwards ? r.Last - 1 : r.First;
        const TkaPointSlide cell{r.Alpha, int16_t(r.X + (c - r.First)), int16_t(r.Y)};
        if constexpr (kBackwards) AddRun(line, cells - r.Last, cells - r.First, cell);
        else AddRun(line, r.First, r.Last, cell);
      }
      if constexpr (kBackwards) std::reverse(line.runs.begin(), line.runs.end());
      return;
    }
    const TkaPointSlide* matrixRow = MatrixRow(index);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(matrixRow);
    for (int32_t k = 0; k < cells;) {
      const int32_t first = k;
      k += ka_bitmap::RecordRunFunc(bytes + ptrdiff_t(k) * sizeof(TkaPointSlide), cells - k);
      // The kernel ends a run where X's low byte wraps; X itself goes on.
      if (matrixRow[first].Alpha != 0)
        while (k < cells && CellBits(matrixRow[k]) == ((CellBits(matrixRow[k - 1]) + kNextX) & kCellBits))
          k += ka_bitmap::RecordRunFunc(bytes + ptrdiff_t(k) * sizeof(TkaPointSlide), cells - k);
      if constexpr (kBackwards) AddRun(line, cells - k, cells - first, matrixRow[k - 1]);
      else AddRun(line, first, k, matrixRow[first]);
    }
    if constexpr (kBackwards) std::reverse(line.runs.begin(), line.runs.end());
  }

  // The line's cells first..last - 1, of which the first along the line is Cell.
  void AddRun(CellLine& line, int32_t first, int32_t last, const TkaPointSlide& Cell) {
    if (Cell.Alpha == 0) return line.runs.push_back({first, last, 0, 0, 0});
    const CellSource src = SourceOf(&Cell);
    const int32_t along = kColumns ? src.dy : src.dx, across = kColumns ? src.dx : src.dy;
    line.runs.push_back({first, last, along - first * Res, across, Cell.Alpha});
    line.translucent |= Cell.Alpha != 255;
  }

  // One writer in its turn over the pixels still open: the cells of `cells` at offset `offset`
  // across; each pixel's own cell along the line, or on a border (border) the cell before it.
  void Pass(bool border, const CellLine& cells, int32_t offset, TkaColor* out, ptrdiff_t step, bool keepOthers) {
    nextOpen.clear();
    size_t r = 0;  // pixels, and so cells, are visited in ascending order
    const auto runAt = [&](int32_t cell) -> const TCellRun& {
      while (cells.runs[r].last <= cell) ++r;
      return cells.runs[r];
    };
    for (const Span& s : open) {
      if (!border) {
        for (int32_t k = s.from; k < s.to;) {
          const TCellRun& c = runAt(k / Res);
          const int32_t to = std::min(s.to, c.last * Res);
          Write(k, to, 1, c, offset, out, step, false);
          k = to;
        }
        continue;
      }
      // Border pixels k = (cell + 1) * Res; the others stay open only when keepOthers asks.
      int32_t k = (std::max(s.from, 1) + Res - 1) / Res * Res;
      if (keepOthers) Open(s.from, std::min(k, s.to));
      while (k < s.to) {
        const TCellRun& c = runAt(k / Res - 1);
        const int32_t to = std::min(s.to, c.last * Res + 1);
        Write(k, to, Res, c, offset, out, step, keepOthers);
        k = to + (Res - 1) - (to + Res - 1) % Res;
        if (keepOthers) Open(to, std::min(k, s.to));
      }
    }
    open.swap(nextOpen);
  }

  // Pixels from, from + every, ... before to of the line from run c, or left open: what Written
  // allows. Pixels between them are left open when keepOthers asks, else dropped.
  void Write(int32_t from, int32_t to, int32_t every, const TCellRun& c, int32_t offset, TkaColor* out,
             ptrdiff_t step, bool keepOthers) {
    const int32_t across = c.across + offset;
    const int32_t limitAlong = kColumns ? std::min(RH, destH - 1) : std::min(RW, destW - 1);
    const int32_t limitAcross = kColumns ? std::min(RW, destW - 1) : std::min(RH, destH - 1);
    if (c.alpha == 0 || across < 0 || across > limitAcross) return Open(from, to);
    const int32_t lo = std::clamp(-c.shift, from, to), hi = std::clamp(limitAlong - c.shift + 1, lo, to);
    Open(from, lo);
    // The new image's pixel that pixel k of the line shows is at shown + k * destStep.
    const ptrdiff_t destStep = kColumns ? destW : 1;
    const ptrdiff_t shown = kColumns ? ptrdiff_t(c.shift) * destW + across : ptrdiff_t(across) * destW + c.shift;
    if (every == 1 && !kColumns) {
      for (int32_t k = lo; k < hi;) {
        k += ka_bitmap::CopyShownFunc(destBits + (shown + k), out + k, hi - k);
        if (k < hi) Open(k, k + 1), ++k;  // a pixel the new image does not show
      }
    } else if constexpr (kColumns) {
      // Columns are planned (ComposeColumns): every pixel reached is taken as shown.
      KA_ASSERT(plan != nullptr);
      int32_t k = from + (lo - from + every - 1) / every * every;
      if (k < hi) plan->push_back({k, hi, every, shown});
      if (keepOthers && every > 1) {
        Open(lo, std::min(k, hi));
        for (; k < hi; k += every) Open(k + 1, std::min(k + every, hi));
      }
    } else {
      int32_t k = from + (lo - from + every - 1) / every * every;
      if (keepOthers) Open(lo, std::min(k, hi));
      for (; k < hi; k += every) {
        const TkaColor pixel = destBits[shown + k * destStep];
        if ((pixel & AlphaMask) != 0) out[k * step] = pixel;
        else Open(k, k + 1);
        if (keepOthers) Open(k + 1, std::min(k + every, hi));
      }
    }
    Open(hi, to);
  }

  void Open(int32_t from, int32_t to) {
    if (from >= to) return;
    if (!nextOpen.empty() && nextOpen.back().to == from) nextOpen.back().to = to;
    else nextOpen.push_back({from, to});
  }

  // The new image's pixel that cell (cx, cy) writes at this frame pixel; alpha 0 when the cell
  // writes nothing there (left alone, outside the new image or its tile, or a see-through pixel).
  TkaColor Written(const TkaSlideAxis::Cover& cx, const TkaSlideAxis::Cover& cy, uint8_t& alpha) const {
    alpha = 0;
    const CellSource src = Locate(cx.cell, cy.cell);
    if (src.cell->Alpha == 0) return 0;
    const int32_t tileX = cx.tile * RW, tileY = cy.tile * RH;
    const int32_t Dx = tileX + src.dx + cx.offset, Dy = tileY + src.dy + cy.offset;
    if (Dx < tileX || Dx > tileX + RW || Dy < tileY || Dy > tileY + RH) return 0;
    if (Dx >= destW || Dy >= destH) return 0;
    const TkaColor pixel = destBits[ptrdiff_t(Dy) * destW + Dx];
    if ((pixel & AlphaMask) == 0) return 0;
    alpha = src.cell->Alpha;
    return pixel;
  }

  // The pixel as the cells leave it in their order: the last opaque writer's pixel (or the old
  // pixel when there is none) with the translucent writers after it blended on in turn.
  TkaColor LookBack(const TkaSlideAxis::Cover* xs, int32_t nx, const TkaSlideAxis::Cover* ys, int32_t ny,
                    TkaColor old) {
    blends.clear();
    TkaColor base = old;
    bool opaque = false;
    for (int32_t xa = 0, xb; xa < nx && !opaque; xa = xb) {
      for (xb = xa + 1; xb < nx && xs[xb].tile == xs[xa].tile;) ++xb;
      for (int32_t ya = 0, yb; ya < ny && !opaque; ya = yb) {
        for (yb = ya + 1; yb < ny && ys[yb].tile == ys[ya].tile;) ++yb;
        for (int32_t i = xa; i < xb && !opaque; ++i)
          for (int32_t j = ya; j < yb && !opaque; ++j) {
            uint8_t alpha;
            const TkaColor pixel = Written(xs[i], ys[j], alpha);
            if (alpha == 255) {
              base = pixel;
              opaque = true;
            } else if (alpha != 0) {
              blends.push_back((pixel & ~AlphaMask) | (TkaColor(alpha) << 24));
            }
          }
      }
    }
    for (auto b = blends.rbegin(); b != blends.rend(); ++b) base = ka_bitmap::PixelAlphaBlendFunc(*b, base);
    return base;
  }

  TkaSlotRun& run;
  const TRowsMaker rows;
  int32_t windowFrom = 0, windowTo = 0;  // the matrix rows the window holds, once made
  mutable bool windowMade = false;
  std::vector<TSlideRun> runsOfRow;
  const TkaColor* destBits;
  const int32_t destW, destH;
  TkaPointSlide* M;
  const int32_t W, H, Res, RW, RH;
  std::vector<TkaColor> blends;
  CellLine cellLineCache[2];
  int32_t clearedLines = 0, clearLimit = 0;
  std::vector<Span> open, nextOpen;
  ColumnPlan plans[kGroup];
  std::vector<ColumnWrite>* plan = nullptr;  // where Write records, while a column is planned
  std::vector<Miss> misses;                  // of the group being composed
};

// The frame shared among threads. Pixel by pixel, bands of frame rows only read the matrix. By
// runs, each band of lines reads a range of matrix lines, and its neighbours may read the lines at
// either end of it: a band clears only the lines no other band reads, and the lines shared are
// cleared once every band is done. Where the effect gives its rows by runs (Rows.Runs), each band
// makes the cells it reads in a window of its own, and there is no matrix to clear.
template <TkaRotation Rotation>
void ComposeShared(TkaSlotRun& Run, bool PerPixel, TRowsMaker Rows) {
  using Frame = SlideFrame<Rotation>;
  const ka_bitmap::TkaBitmap& frame = *Run.ResultImage;
  const int32_t width = std::min(frame.Width(), Run.DestImage->Width());
  const int32_t height = std::min(frame.Height(), Run.DestImage->Height());
  if (PerPixel || Run.Settings->TileCount() != 1) {
    KA_ASSERT(!Rows.Runs);
    ForEachRowBand(width, height, [&](int32_t Top, int32_t Bottom) {
      ka_bitmap::detail::TEmmsGuard emms;
      Frame(Run).ComposePixels(Top, Bottom, width);
    });
    return;
  }
  const TkaSlideAxis& lines = *Frame::Lines(Run);
  const int32_t count = Frame::kColumns ? width : height, length = Frame::kColumns ? height : width;
  const int32_t matrixLines = Rows.Runs ? 0 : Frame::kColumns ? Run.MatrixWidth : Run.MatrixHeight;
  struct Band {
    int32_t first, last;  // frame lines
    TkaSlideAxis::CellSpan read{};  // matrix lines read
    int32_t clearFrom = 0, clearTo = 0;
  };
  std::vector<Band> bands;
  const int32_t parts = std::max(1, std::min(count, FrameWorkers(int64_t(length) * count)));
  for (int32_t b = 0; b < parts; ++b) {
    Band band{int32_t(int64_t(count) * b / parts), int32_t(int64_t(count) * (b + 1) / parts)};
    band.read = lines.CellsOf(band.first, band.last);
    bands.push_back(band);
  }
  // Band b clears from just past the lines band b - 1 reads to just before those band b + 1 reads.
  for (size_t b = 0; b < bands.size() && !Rows.Runs; ++b) {
    bands[b].clearFrom = b == 0 ? 0 : std::max(bands[b - 1].clearTo, bands[b - 1].read.highest + 1);
    bands[b].clearTo = b + 1 == bands.size() ? matrixLines
                                             : std::max(bands[b].clearFrom, std::min(bands[b + 1].read.lowest, bands[b].read.highest + 1));
  }
  if (Rows.Runs && Run.SlideWindows.size() < bands.size()) Run.SlideWindows.resize(bands.size());
  // Turned clockwise and half-turned, the frame reads the matrix's rows from the last, so its last
  // band reads the rows the effect's first band filled: it is taken first, by the thread that most
  // often took that band too and still holds some of those rows in its cache.
  constexpr bool kFromLast = Rotation == vrRotate90 || Rotation == vrRotate180;
  ka_threads::ParallelFor(int32_t(bands.size()), FrameWorkers(int64_t(length) * count), [&](int32_t, int32_t b) {
    ka_bitmap::detail::TEmmsGuard emms;
    const size_t index = kFromLast ? bands.size() - 1 - size_t(b) : size_t(b);
    const Band& band = bands[index];
    TRowsMaker rows = Rows;
    if (rows.Runs) rows.Window = &Run.SlideWindows[index];
    Frame(Run, rows).ComposeLines(band.first, band.last, length, band.clearFrom, band.clearTo);
  });
  if (Rows.Runs) return;
  Frame shared(Run);
  for (size_t b = 0; b + 1 < bands.size(); ++b) shared.ClearLines(bands[b].clearTo, bands[b + 1].clearFrom);
  Run.MatrixSlideClear = true;
}

// The frame by the composer of its rotation, its lines' axes made by the run's first frame.
void Compose(TkaSlotRun& Run, bool PerPixel, TRowsMaker Rows) {
  if (!Run.SlideColumns) {
    const int32_t Res = Run.Settings->Resolution(), TC = Run.Settings->TileCount();
    const ka_bitmap::TkaBitmap& frame = *Run.ResultImage;
    Run.SlideColumns = std::make_unique<TkaSlideAxis>(frame.Width(), Run.MatrixWidth, Res, TC, frame.Width() / TC + 1);
    Run.SlideRows = std::make_unique<TkaSlideAxis>(frame.Height(), Run.MatrixHeight, Res, TC, frame.Height() / TC + 1);
  }
  GdiFlush();
  switch (Run.Settings->Rotation()) {
    case vrNone: return ComposeShared<vrNone>(Run, PerPixel, Rows);
    case vrRotate90: return ComposeShared<vrRotate90>(Run, PerPixel, Rows);
    case vrRotate180: return ComposeShared<vrRotate180>(Run, PerPixel, Rows);
    case vrRotate270: return ComposeShared<vrRotate270>(Run, PerPixel, Rows);
  }
}

}  // namespace

TSlideRunsProc SlideRunsOfRun(const TkaSlotRun& Run) {
  return Run.Kind == pkSlide && Run.Settings->TileCount() == 1 ? SlideRunsProc(Run.Proc) : nullptr;
}

void ComposeSlideFrame(TkaSlotRun& Run, bool PerPixel) { Compose(Run, PerPixel, {}); }

// A cell the effect left alone (alpha 0) leaves its pixels as they are; an opaque cell copies the
// destination pixel, with its alpha; a translucent one blends it over the frame at the cell's
// alpha. Destination pixels with alpha 0 are never shown, and the new image is only read.
void CalcFrameSlide(TkaSlotRun& Run, uint8_t Percent) {
  if (const TSlideRunsProc runs = SlideRunsOfRun(Run)) return Compose(Run, false, {runs, Percent, nullptr});
  const TkaRotation rotation = Run.Settings->Rotation();
  const bool turned = rotation == vrRotate90 || rotation == vrRotate270;
  // An empty cell is all zero bytes: one memset, as a fill of packed five-byte cells goes byte by byte.
  if (!Run.MatrixSlideClear)
    std::memset(static_cast<void*>(Run.MatrixSlide.data()), 0, Run.MatrixSlide.size() * sizeof(TkaPointSlide));
  Run.MatrixSlideClear = false;
  reinterpret_cast<TkaProcSlide>(Run.Proc)(Run.MatrixSlide.data(), turned ? Run.MatrixHeight : Run.MatrixWidth,
                                           turned ? Run.MatrixWidth : Run.MatrixHeight, Percent);
  ComposeSlideFrame(Run);
}

}  // namespace ka_effect::detail
