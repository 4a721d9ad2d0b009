// The slide path: a displacement matrix turned into pixels of the new image moved into the frame.
//
// Each cell covers (Res + 1) x (Res + 1) frame pixels, so a pixel on a cell border belongs to two
// cells across and two down, and where tiles overlap to cells of several tiles; cells are taken
// tile by tile (across, then down), then cell by cell (across, then down), the later writing
// last. A frame pixel takes the last cell that writes it: an opaque cell's pixel is final, and
// only translucent cells (which blend over what the earlier ones left) make a pixel look further
// back.
//
// With one tile, rows whose cells are all opaque or left alone go by runs: neighbouring cells
// that show one block of the new image moved as a whole are copied a row of pixels at a time,
// and each later writer only visits the pixels the ones before it left open. Other rows, and
// several tiles, go pixel by pixel.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ka_bitmap.h"
#include "effects/ka_effect.h"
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

namespace {

using ka_bitmap::TkaColor;

// The five bytes of a cell as one number: alpha in bits 0-7, X in bits 8-23, Y in bits 24-39.
constexpr uint64_t kCellBits = (uint64_t(1) << 40) - 1;
inline uint64_t CellBits(const TkaPointSlide& Cell) {
  uint32_t low;
  std::memcpy(&low, &Cell, sizeof(low));
  return low | uint64_t(reinterpret_cast<const uint8_t*>(&Cell)[4]) << 32;
}

// Neighbouring cells [first, last) of one frame cell row that all write the same way: nothing
// (alpha 0), or frame pixel x shows the new image's pixel (x + shiftX, dy + offset in the cell).
struct TCellRun {
  int32_t first, last;
  int32_t shiftX, dy;
  uint8_t alpha;
};

// The change of a cell's bits from one cell of a run to the next (where X or Y carries into the
// next field, the run ends early, which only costs a run).
constexpr uint64_t kNextX = uint64_t(1) << 8, kNextY = uint64_t(1) << 24;

// Where the cells of a quarter-turned frame cell row MY lie in the effect's matrix, from MX = 0
// on, and how the bits of a cell change from one to the next along a run.
struct TRowWalk {
  const TkaPointSlide* start;
  ptrdiff_t stride;
  uint64_t step;
};

template <TkaRotation Rotation>
TRowWalk WalkRow(const TkaPointSlide* M, int32_t W, int32_t H, int32_t MY) {
  static_assert(Rotation == vrRotate90 || Rotation == vrRotate270, "the quarter turns walk down columns");
  if constexpr (Rotation == vrRotate90) return {M + ptrdiff_t(W - 1) * H + MY, -ptrdiff_t(H), -kNextY};
  else return {M + (H - 1 - MY), ptrdiff_t(H), kNextY};
}

// The cell of the effect's matrix that frame cell (MX, MY) shows, and where the cell's block of
// the new image starts relative to its tile.
struct CellSource {
  const TkaPointSlide* cell;
  int32_t dx, dy;
};

template <TkaRotation Rotation>
inline CellSource Locate(const TkaPointSlide* M, int32_t W, int32_t H, int32_t Res, int32_t MX, int32_t MY) {
  if constexpr (Rotation == vrRotate90) {  // a quarter turn clockwise
    const TkaPointSlide* V = &M[(W - 1 - MX) * H + MY];
    return {V, (W - 1 - V->Y) * Res, V->X * Res};
  } else if constexpr (Rotation == vrRotate180) {
    const TkaPointSlide* V = &M[(H - 1 - MY) * W + (W - 1 - MX)];
    return {V, (W - 1 - V->X) * Res, (H - 1 - V->Y) * Res};
  } else if constexpr (Rotation == vrRotate270) {  // a quarter turn counter-clockwise
    const TkaPointSlide* V = &M[MX * H + (H - 1 - MY)];
    return {V, V->Y * Res, (H - 1 - V->X) * Res};
  } else {
    const TkaPointSlide* V = &M[MY * W + MX];
    return {V, V->X * Res, V->Y * Res};
  }
}

template <TkaRotation Rotation>
class SlideFrame {
 public:
  SlideFrame(TkaSlotRun& Run)
      : run(Run),
        destBits(Run.DestImage->Bits()),
        destW(Run.DestImage->Width()),
        destH(Run.DestImage->Height()),
        M(Run.MatrixSlide.data()),
        W(Run.MatrixWidth),
        H(Run.MatrixHeight),
        Res(Run.Settings->Resolution()),
        RW(Run.ResultImage->Width() / Run.Settings->TileCount() + 1),
        RH(Run.ResultImage->Height() / Run.Settings->TileCount() + 1) {}

  void Compose(bool PerPixel) {
    const TkaSlideAxis& rows = *run.SlideRows;
    ka_bitmap::TkaBitmap& frame = *run.ResultImage;
    const int32_t width = std::min(frame.Width(), destW), height = std::min(frame.Height(), destH);
    const bool byRuns = !PerPixel && run.Settings->TileCount() == 1;
    for (int32_t y = 0; y < height; ++y) {
      const TkaSlideAxis::Cover* ys = rows.Covers.data() + rows.First[y];
      const int32_t ny = rows.First[y + 1] - rows.First[y];
      if (ny == 0) continue;
      TkaColor* out = frame.Bits() + ptrdiff_t(y) * frame.Width();
      if (!byRuns || !RowByRuns(out, width, ys, ny)) RowByPixels(out, width, ys, ny);
    }
  }

 private:
  struct Span {
    int32_t from, to;
  };
  // The runs of one frame cell row; translucent when a cell blends.
  struct CellRow {
    int32_t index = -1;
    bool translucent = false;
    std::vector<TCellRun> runs;
  };

  void RowByPixels(TkaColor* out, int32_t width, const TkaSlideAxis::Cover* ys, int32_t ny) {
    const TkaSlideAxis& columns = *run.SlideColumns;
    for (int32_t x = 0; x < width; ++x) {
      const TkaSlideAxis::Cover* xs = columns.Covers.data() + columns.First[x];
      const int32_t nx = columns.First[x + 1] - columns.First[x];
      if (nx == 0) continue;
      uint8_t alpha;
      const TkaColor pixel = Written(xs[0], ys[0], alpha);
      if (alpha == 255) out[x] = pixel;
      else out[x] = LookBack(xs, nx, ys, ny, out[x]);
    }
  }

  // With one tile a pixel's writers, latest first, are the cell it lies in and, on a border, the
  // cell before it; across, then down, as LookBack takes them. False (nothing written) when a
  // cell of the row blends.
  bool RowByRuns(TkaColor* out, int32_t width, const TkaSlideAxis::Cover* ys, int32_t ny) {
    if (ny > 2) return false;
    const CellRow* cellRows[2] = {};
    for (int32_t j = 0; j < ny; ++j) {
      cellRows[j] = &RowOf(ys[j].cell);
      if (cellRows[j]->translucent) return false;
    }
    open.assign(1, {0, width});
    for (const bool border : {false, true})
      for (int32_t j = 0; j < ny && !open.empty(); ++j) Pass(border, *cellRows[j], ys[j].offset, out);
    return true;
  }

  // Frame cell rows are asked for in ascending order, each with the one before it.
  const CellRow& RowOf(int32_t MY) {
    CellRow& row = cellRowCache[MY & 1];
    if (row.index != MY) FindRuns(MY, row);
    return row;
  }

  void FindRuns(int32_t MY, CellRow& row) {
    row.index = MY;
    row.translucent = false;
    row.runs.clear();
    if constexpr (Rotation == vrNone || Rotation == vrRotate180) FindRunsAlong(MY, row);
    else FindRunsAcross(MY, row);
  }

  void AddRun(CellRow& row, int32_t first, int32_t last, int32_t MY, uint8_t alpha) {
    if (alpha == 0) return row.runs.push_back({first, last, 0, 0, 0});
    const CellSource src = Locate<Rotation>(M, W, H, Res, first, MY);
    row.runs.push_back({first, last, src.dx - first * Res, src.dy, alpha});
    row.translucent |= alpha != 255;
  }

  // Unturned and half-turned frame rows are rows of the matrix (read backwards when half-turned),
  // where the record kernel finds runs.
  void FindRunsAlong(int32_t MY, CellRow& row) {
    const TkaPointSlide* cells = M + ptrdiff_t(Rotation == vrNone ? MY : H - 1 - MY) * W;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(cells);
    for (int32_t k = 0; k < W;) {
      const int32_t first = k;
      k += ka_bitmap::RecordRunFunc(bytes + ptrdiff_t(k) * sizeof(TkaPointSlide), W - k);
      // The kernel ends a run where X's low byte wraps; X itself goes on.
      if (cells[first].Alpha != 0)
        while (k < W && CellBits(cells[k]) == ((CellBits(cells[k - 1]) + kNextX) & kCellBits))
          k += ka_bitmap::RecordRunFunc(bytes + ptrdiff_t(k) * sizeof(TkaPointSlide), W - k);
      if constexpr (Rotation == vrNone) AddRun(row, first, k, MY, cells[first].Alpha);
      else AddRun(row, W - k, W - first, MY, cells[first].Alpha);
    }
    if constexpr (Rotation == vrRotate180) std::reverse(row.runs.begin(), row.runs.end());
  }

  // Quarter-turned frame rows are columns of the matrix.
  void FindRunsAcross(int32_t MY, CellRow& row) {
    const TRowWalk walk = WalkRow<Rotation>(M, W, H, MY);
    for (int32_t MX = 0; MX < W;) {
      const int32_t first = MX;
      const uint64_t bits = CellBits(walk.start[MX * walk.stride]);
      const uint8_t alpha = uint8_t(bits);
      if (alpha == 0) {
        while (++MX < W && walk.start[MX * walk.stride].Alpha == 0) {}
      } else {
        for (uint64_t next = bits; ++MX < W;) {
          next = (next + walk.step) & kCellBits;
          if (CellBits(walk.start[MX * walk.stride]) != next) break;
        }
      }
      AddRun(row, first, MX, MY, alpha);
    }
  }

  // One writer in its turn over the pixels still open: the cells of `row` at offset oy in them;
  // each pixel's own cell, or on a border (border) the cell before it.
  void Pass(bool border, const CellRow& row, int32_t oy, TkaColor* out) {
    nextOpen.clear();
    size_t r = 0;  // pixels, and so cells, are visited in ascending order
    const auto runAt = [&](int32_t cell) -> const TCellRun& {
      while (row.runs[r].last <= cell) ++r;
      return row.runs[r];
    };
    for (const Span& s : open) {
      if (!border) {
        for (int32_t x = s.from; x < s.to;) {
          const TCellRun& c = runAt(x / Res);
          const int32_t to = std::min(s.to, c.last * Res);
          Write(x, to, 1, c, oy, out);
          x = to;
        }
        continue;
      }
      // Border pixels x = (cell + 1) * Res; spans may keep the others, as no later pass visits them.
      for (int32_t x = (std::max(s.from, 1) + Res - 1) / Res * Res; x < s.to;) {
        const TCellRun& c = runAt(x / Res - 1);
        const int32_t to = std::min(s.to, (c.last + 1) * Res - (Res - 1));
        Write(x, to, Res, c, oy, out);
        x = to + (Res - 1) - (to + Res - 1) % Res;
      }
    }
    open.swap(nextOpen);
  }

  // Pixels from, from + step, ... before to of the frame row from run c, or left open: what
  // Written allows.
  void Write(int32_t from, int32_t to, int32_t step, const TCellRun& c, int32_t oy, TkaColor* out) {
    const int32_t Dy = c.dy + oy;
    if (c.alpha == 0 || Dy < 0 || Dy > RH || Dy >= destH) return Open(from, to);
    const int32_t lo = std::clamp(-c.shiftX, from, to);
    const int32_t hi = std::clamp(std::min(RW, destW - 1) - c.shiftX + 1, lo, to);
    Open(from, lo);
    const ptrdiff_t shown = ptrdiff_t(Dy) * destW + c.shiftX;  // the pixel frame pixel x shows, less x
    if (step == 1) {
      for (int32_t x = lo; x < hi;) {
        x += ka_bitmap::CopyShownFunc(destBits + (shown + x), out + x, hi - x);
        if (x < hi) Open(x, x + 1), ++x;  // a pixel the new image does not show
      }
    } else {
      for (int32_t x = from + (lo - from + step - 1) / step * step; x < hi; x += step) {
        const TkaColor pixel = destBits[shown + x];
        if ((pixel & AlphaMask) != 0) out[x] = pixel;
        else Open(x, x + 1);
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
    const CellSource src = Locate<Rotation>(M, W, H, Res, cx.cell, cy.cell);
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
  const TkaColor* destBits;
  const int32_t destW, destH;
  const TkaPointSlide* M;
  const int32_t W, H, Res, RW, RH;
  std::vector<TkaColor> blends;
  CellRow cellRowCache[2];
  std::vector<Span> open, nextOpen;
};

}  // namespace

void ComposeSlideFrame(TkaSlotRun& Run, bool PerPixel) {
  if (!Run.SlideColumns) {
    const int32_t Res = Run.Settings->Resolution(), TC = Run.Settings->TileCount();
    const ka_bitmap::TkaBitmap& frame = *Run.ResultImage;
    Run.SlideColumns = std::make_unique<TkaSlideAxis>(frame.Width(), Run.MatrixWidth, Res, TC, frame.Width() / TC + 1);
    Run.SlideRows = std::make_unique<TkaSlideAxis>(frame.Height(), Run.MatrixHeight, Res, TC, frame.Height() / TC + 1);
  }
  GdiFlush();
  ka_bitmap::detail::TEmmsGuard emms;
  switch (Run.Settings->Rotation()) {
    case vrNone: return SlideFrame<vrNone>(Run).Compose(PerPixel);
    case vrRotate90: return SlideFrame<vrRotate90>(Run).Compose(PerPixel);
    case vrRotate180: return SlideFrame<vrRotate180>(Run).Compose(PerPixel);
    case vrRotate270: return SlideFrame<vrRotate270>(Run).Compose(PerPixel);
  }
}

// A cell the effect left alone (alpha 0) leaves its pixels as they are; an opaque cell copies the
// destination pixel, with its alpha; a translucent one blends it over the frame at the cell's
// alpha. Destination pixels with alpha 0 are never shown, and the new image is only read.
void CalcFrameSlide(TkaSlotRun& Run, uint8_t Percent) {
  const TkaRotation rotation = Run.Settings->Rotation();
  const bool turned = rotation == vrRotate90 || rotation == vrRotate270;
  // An empty cell is all zero bytes: one memset, as a fill of packed five-byte cells goes byte by byte.
  std::memset(static_cast<void*>(Run.MatrixSlide.data()), 0, Run.MatrixSlide.size() * sizeof(TkaPointSlide));
  reinterpret_cast<TkaProcSlide>(Run.Proc)(Run.MatrixSlide.data(), turned ? Run.MatrixHeight : Run.MatrixWidth,
                                           turned ? Run.MatrixWidth : Run.MatrixHeight, Percent);
  ComposeSlideFrame(Run);
}

}  // namespace ka_effect::detail
