// Unit ka_effect, private: the slide composer's view of the effect's matrix, the cells that a line
// of the frame reads and the new image they show (ka_effect_compose_slide.cpp).
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ka_assert.h"
#include "core/ka_bitmap.h"
#include "effects/ka_effect.h"
#include "effects/ka_effect_frames.h"

namespace ka_effect::detail {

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

// The new image the cells move into the frame, and the frame's share of one tile (RW x RH).
struct TSlideImages {
  explicit TSlideImages(const TkaSlotRun& Run)
      : destBits(Run.DestImage->Bits()),
        destW(Run.DestImage->Width()),
        destH(Run.DestImage->Height()),
        RW(Run.ResultImage->Width() / Run.Settings->TileCount() + 1),
        RH(Run.ResultImage->Height() / Run.Settings->TileCount() + 1) {}
  const ka_bitmap::TkaColor* destBits;
  const int32_t destW, destH;
  const int32_t RW, RH;
};

// The covers of frame line i along the axis Lines.
inline const TkaSlideAxis::Cover* LineCovers(const TkaSlideAxis& Lines, int32_t i) {
  KA_ASSERT(i >= 0 && size_t(i) + 1 < Lines.First.size() && size_t(Lines.First[i + 1]) <= Lines.Covers.size());
  return Lines.Covers.data() + Lines.First[i];
}

// The effect's matrix as lines of cells: the frame's lines follow its rows (the frame's rows
// unturned and half-turned, its columns quarter-turned). The matrix is the one the effect has
// filled, or, where the effect gives its rows by runs, a window of the rows the lines read.
// Lines are cleared once the frame no longer needs them, as the next frame's effect is to find
// them.
template <TkaRotation Rotation>
class TSlideMatrix {
 public:
  TSlideMatrix(TkaSlotRun& Run, TRowsMaker Rows)
      : rows(Rows),
        M(Run.MatrixSlide.data()),
        W(Run.MatrixWidth),
        H(Run.MatrixHeight),
        Res(Run.Settings->Resolution()) {}

  // A line is one frame row or column; "along" runs down the line and "across" names the axis on
  // which the line lies.
  static constexpr bool kColumns = Rotation == vrRotate90 || Rotation == vrRotate270;
  // Half-turned, and a quarter turn counter-clockwise, read the matrix rows backwards.
  static constexpr bool kBackwards = Rotation == vrRotate180 || Rotation == vrRotate270;
  // Frame lines composed together (a group of columns); a window holds at least as many lines.
  static constexpr int32_t kGroup = 16;

  // The effect's matrix: rows of Cells() cells, MatrixLines() of them.
  int32_t Cells() const { return kColumns ? H : W; }
  int32_t MatrixLines() const { return kColumns ? W : H; }
  int32_t Resolution() const { return Res; }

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

  // Whether the effect gives its rows by runs, and those of line `index`.
  bool ByRuns() const { return rows.Runs != nullptr; }
  void RunsOfLine(int32_t index, std::vector<TSlideRun>& Runs) const {
    rows.Runs(Cells(), MatrixLines(), rows.Percent, RowOf(index), Runs);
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

  // The matrix lines from From to Limit are the composer's to clear, in ascending order.
  void ClearFrom(int32_t From, int32_t Limit) {
    clearedLines = From;
    clearLimit = Limit;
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
  void MakeWindow() const {
    const size_t cells = size_t(windowTo - windowFrom) * size_t(Cells());
    if (rows.Window->size() < cells) rows.Window->resize(cells);
    std::memset(static_cast<void*>(rows.Window->data()), 0, cells * sizeof(TkaPointSlide));
    MakeSlideRows(rows.Runs, rows.Window->data(), Cells(), MatrixLines(), rows.Percent, windowFrom, windowTo);
    windowMade = true;
  }

  const TRowsMaker rows;
  int32_t windowFrom = 0, windowTo = 0;  // the matrix rows the window holds, once made
  mutable bool windowMade = false;
  TkaPointSlide* M;
  const int32_t W, H, Res;
  int32_t clearedLines = 0, clearLimit = 0;
};

}  // namespace ka_effect::detail
