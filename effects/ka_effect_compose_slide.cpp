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

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "core/ka_assert.h"
#include "core/ka_bitmap.h"
#include "effects/ka_effect.h"
#include "core/ka_threads.h"
#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_compose_slide_columns.h"
#include "effects/ka_effect_compose_slide_matrix.h"
#include "effects/ka_effect_compose_slide_pixels.h"
#include "effects/ka_effect_compose_slide_runs.h"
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

// A frame of one rotation: pixel by pixel, or by lines, each line by runs where its cells allow.
template <TkaRotation Rotation>
class SlideFrame {
 public:
  explicit SlideFrame(TkaSlotRun& Run, TRowsMaker Rows = {})
      : run(Run), matrix(Run, Rows), pixels(Run, matrix), lineRuns(Run, matrix), columns(Run, matrix, lineRuns, pixels) {
    KA_ASSERT(!Rows.Runs || Run.Settings->TileCount() == 1);
  }

  // Frame rows Top..Bottom - 1, pixel by pixel.
  void ComposePixels(int32_t Top, int32_t Bottom, int32_t Width) { pixels.ComposeRows(Top, Bottom, Width); }

  // With one tile a pixel's writers, latest first, are the cell it lies in and, on a border, the
  // cell before it, across, then down (as the pixel-by-pixel frame takes them). Lines First..Last - 1
  // of the frame, of Length pixels each; the matrix lines from ClearFrom to ClearTo are this band's
  // to clear once its lines no longer need them.
  void ComposeLines(int32_t First, int32_t Last, int32_t Length, int32_t ClearFrom, int32_t ClearTo) {
    matrix.ClearFrom(ClearFrom, ClearTo);
    if constexpr (kColumns) {
      columns.ComposeColumns(First, Last, Length);
    } else {
      const TkaSlideAxis& lines = *Lines(run);
      ka_bitmap::TkaBitmap& frame = *run.ResultImage;
      for (int32_t i = First; i < Last; ++i) {
        const TkaSlideAxis::Cover* covers = LineCovers(lines, i);
        const int32_t n = lines.First[i + 1] - lines.First[i];
        if (n == 0) continue;
        matrix.NeedCoveredLines(lines, i, i + 1);
        ka_bitmap::TkaColor* out = frame.Bits() + ptrdiff_t(i) * frame.Width();
        if (lineRuns.LineByRuns(out, 1, Length, covers, n)) continue;
        for (int32_t k = 0; k < Length; ++k) out[k] = pixels.Pixel(k, covers, n, out[k]);
      }
    }
    matrix.ClearLinesBefore(ClearTo);
  }

  // Runs follow the rows of the effect's matrix: the frame's rows unturned and half-turned, its
  // columns quarter-turned.
  static constexpr bool kColumns = TSlideMatrix<Rotation>::kColumns;
  static const TkaSlideAxis* Lines(const TkaSlotRun& Run) {
    return kColumns ? Run.SlideColumns.get() : Run.SlideRows.get();
  }

  void ClearLines(int32_t From, int32_t To) { matrix.ClearLines(From, To); }

 private:
  TkaSlotRun& run;
  TSlideMatrix<Rotation> matrix;
  TSlidePixels<Rotation> pixels;
  TSlideLineRuns<Rotation> lineRuns;
  TSlideColumns<Rotation> columns;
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
