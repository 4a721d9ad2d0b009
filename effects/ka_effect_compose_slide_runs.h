// Unit ka_effect, private: a line of the slide frame by runs of cells (ka_effect_compose_slide.cpp).
// Neighbouring cells that show one block of the new image moved as a whole are copied a line of
// pixels at a time, and each later writer only visits the pixels the ones before it left open.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ka_assert.h"
#include "core/ka_bitmap.h"
#include "effects/ka_effect_compose_slide_matrix.h"

namespace ka_effect::detail {

// The five bytes of a cell as one number: alpha in bits 0-7, X in bits 8-23, Y in bits 24-39.
constexpr uint64_t kCellBits = (uint64_t(1) << 40) - 1;
inline uint64_t CellBits(const TkaPointSlide& Cell) {
  uint32_t low;
  std::memcpy(&low, &Cell, sizeof(low));
  return low | uint64_t(reinterpret_cast<const uint8_t*>(&Cell)[4]) << 32;
}
// The change of a cell's bits from one cell of a run to the next.
constexpr uint64_t kNextX = uint64_t(1) << 8;

// Neighbouring cells [first, last) along one line of frame cells that all write the same way:
// nothing (alpha 0), or pixel k along the line shows the new image's pixel k + shift along and
// across + (offset in the cell) across.
struct TCellRun {
  int32_t first, last;
  int32_t shift, across;
  uint8_t alpha;
};

// Pixels from, from + every, ... before to of a frame column show the new image's pixels
// shown + k * (its width), where they are not see-through.
struct ColumnWrite {
  int32_t from, to, every;
  ptrdiff_t shown;
};

template <TkaRotation Rotation>
class TSlideLineRuns : TSlideImages {
  using TkaColor = ka_bitmap::TkaColor;
  using TMatrix = TSlideMatrix<Rotation>;
  static constexpr bool kColumns = TMatrix::kColumns, kBackwards = TMatrix::kBackwards;

 public:
  TSlideLineRuns(const TkaSlotRun& Run, TMatrix& Matrix) : TSlideImages(Run), matrix(Matrix), Res(Matrix.Resolution()) {}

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

  // A frame column by runs as Writes, every pixel a run reaches taken as shown, rather than
  // written; false (nothing planned) as LineByRuns.
  bool PlanColumn(std::vector<ColumnWrite>& Writes, TkaColor* out, ptrdiff_t step, int32_t length,
                  const TkaSlideAxis::Cover* across, int32_t n) {
    plan = &Writes;
    const bool planned = LineByRuns(out, step, length, across, n);
    plan = nullptr;
    return planned;
  }

 private:
  struct Span {
    int32_t from, to;
  };

  // The runs of one cell line (the cells at one position across); translucent when a cell blends.
  struct CellLine {
    int32_t index = -1;
    bool translucent = false;
    std::vector<TCellRun> runs;
  };

  // Lines are asked for in ascending order, each with the one before it.
  const CellLine& LineOf(int32_t index) {
    CellLine& line = cellLineCache[index & 1];
    if (line.index != index) {
      FindRuns(index, line);
      // A group of columns still reads its lines when it carries out its plans.
      if constexpr (!kColumns) matrix.ClearLinesBefore(index - 1);
    }
    return line;
  }

  // The record kernel finds the runs along the line's row of the matrix, or the effect's runs
  // form tells them.
  void FindRuns(int32_t index, CellLine& line) {
    line.index = index;
    line.translucent = false;
    line.runs.clear();
    const int32_t cells = matrix.Cells();
    if (matrix.ByRuns()) {
      runsOfRow.clear();
      matrix.RunsOfLine(index, runsOfRow);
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
    const TkaPointSlide* matrixRow = matrix.MatrixRow(index);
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
    const CellSource src = matrix.SourceOf(&Cell);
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
      // Columns are planned (PlanColumn): every pixel reached is taken as shown.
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

  TMatrix& matrix;
  const int32_t Res;
  CellLine cellLineCache[2];
  std::vector<TSlideRun> runsOfRow;
  std::vector<Span> open, nextOpen;
  std::vector<ColumnWrite>* plan = nullptr;  // where Write records, while a column is planned
};

}  // namespace ka_effect::detail
