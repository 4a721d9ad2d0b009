// The slide path: a displacement matrix turned into pixels of the new image moved into the frame.
//
// Each cell covers (Res + 1) x (Res + 1) frame pixels, so a pixel on a cell border belongs to two
// cells across and two down, and where tiles overlap to cells of several tiles; cells are taken
// tile by tile (across, then down), then cell by cell (across, then down), the later writing
// last. The frame is built pixel by pixel from the last cell that writes the pixel: an opaque
// cell's pixel is final, and only translucent cells (which blend over what the earlier ones left)
// make a pixel look further back.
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

  void Compose() {
    const TkaSlideAxis& columns = *run.SlideColumns;
    const TkaSlideAxis& rows = *run.SlideRows;
    ka_bitmap::TkaBitmap& frame = *run.ResultImage;
    const int32_t width = std::min(frame.Width(), destW), height = std::min(frame.Height(), destH);
    for (int32_t y = 0; y < height; ++y) {
      const TkaSlideAxis::Cover* ys = rows.Covers.data() + rows.First[y];
      const int32_t ny = rows.First[y + 1] - rows.First[y];
      if (ny == 0) continue;
      TkaColor* out = frame.Bits() + ptrdiff_t(y) * frame.Width();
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
  }

 private:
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
};

}  // namespace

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
  if (!Run.SlideColumns) {
    const int32_t Res = Run.Settings->Resolution(), TC = Run.Settings->TileCount();
    const ka_bitmap::TkaBitmap& frame = *Run.ResultImage;
    Run.SlideColumns = std::make_unique<TkaSlideAxis>(frame.Width(), Run.MatrixWidth, Res, TC, frame.Width() / TC + 1);
    Run.SlideRows = std::make_unique<TkaSlideAxis>(frame.Height(), Run.MatrixHeight, Res, TC, frame.Height() / TC + 1);
  }
  GdiFlush();
  ka_bitmap::detail::TEmmsGuard emms;
  switch (rotation) {
    case vrNone: return SlideFrame<vrNone>(Run).Compose();
    case vrRotate90: return SlideFrame<vrRotate90>(Run).Compose();
    case vrRotate180: return SlideFrame<vrRotate180>(Run).Compose();
    case vrRotate270: return SlideFrame<vrRotate270>(Run).Compose();
  }
}

}  // namespace ka_effect::detail
