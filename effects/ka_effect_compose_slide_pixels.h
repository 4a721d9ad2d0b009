// Unit ka_effect, private: the slide frame pixel by pixel (ka_effect_compose_slide.cpp). A frame
// pixel takes the last cell that writes it: an opaque cell's pixel is final, and only translucent
// cells (which blend over what the earlier ones left) make a pixel look further back.
#pragma once

#include <vector>

#include "core/ka_assert.h"
#include "core/ka_bitmap.h"
#include "effects/ka_effect_compose_slide_matrix.h"

namespace ka_effect::detail {

template <TkaRotation Rotation>
class TSlidePixels : TSlideImages {
  using TkaColor = ka_bitmap::TkaColor;
  using TMatrix = TSlideMatrix<Rotation>;

 public:
  TSlidePixels(TkaSlotRun& Run, const TMatrix& Matrix) : TSlideImages(Run), run(Run), matrix(Matrix) {}

  // Frame rows Top..Bottom - 1, pixel by pixel.
  void ComposeRows(int32_t Top, int32_t Bottom, int32_t Width) {
    ka_bitmap::TkaBitmap& frame = *run.ResultImage;
    const TkaSlideAxis& rows = *run.SlideRows;
    for (int32_t y = Top; y < Bottom; ++y) {
      const TkaSlideAxis::Cover* ys = LineCovers(rows, y);
      const int32_t ny = rows.First[y + 1] - rows.First[y];
      TkaColor* out = frame.Bits() + ptrdiff_t(y) * frame.Width();
      for (int32_t x = 0; x < Width && ny > 0; ++x) out[x] = Pixel(x, ys, ny, out[x]);
    }
  }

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

 private:
  // The new image's pixel that cell (cx, cy) writes at this frame pixel; alpha 0 when the cell
  // writes nothing there (left alone, outside the new image or its tile, or a see-through pixel).
  TkaColor Written(const TkaSlideAxis::Cover& cx, const TkaSlideAxis::Cover& cy, uint8_t& alpha) const {
    alpha = 0;
    const CellSource src = matrix.Locate(cx.cell, cy.cell);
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
  const TMatrix& matrix;
  std::vector<TkaColor> blends;
};

}  // namespace ka_effect::detail
