// The slide path: a displacement matrix turned into pixels of the new image moved into the frame.
#include <windows.h>

#include <algorithm>

#include "core/ka_bitmap.h"
#include "effects/ka_effect.h"
#include "effects/ka_effect_frames.h"

namespace ka_effect::detail {

namespace {

using ka_bitmap::TkaColor;

// Where cell (MX, MY) of the frame's matrix takes its pixels from, by rotation: the cell of the
// effect's matrix that it shows, and the top-left destination pixel of the cell's block, relative
// to its tile.
struct CellSource {
  const TkaPointSlide* cell;
  int32_t dx, dy;
};

CellSource Locate(const TkaPointSlide* M, TkaRotation Rotation, int32_t W, int32_t H, int32_t Res, int32_t MX,
                  int32_t MY) {
  switch (Rotation) {
    case vrRotate90: {
      const TkaPointSlide* V = &M[(W - 1 - MX) * H + MY];
      return {V, (W - 1 - V->Y) * Res, V->X * Res};
    }
    case vrRotate180: {
      const TkaPointSlide* V = &M[(H - 1 - MY) * W + (W - 1 - MX)];
      return {V, (W - 1 - V->X) * Res, (H - 1 - V->Y) * Res};
    }
    case vrRotate270: {
      const TkaPointSlide* V = &M[MX * H + (H - 1 - MY)];
      return {V, V->Y * Res, (H - 1 - V->X) * Res};
    }
    case vrNone: break;
  }
  const TkaPointSlide* V = &M[MY * W + MX];
  return {V, V->X * Res, V->Y * Res};
}

// The offsets o in 0..Res for which frame pixel S0 + o and destination pixel D0 + o are both
// inside their images and D0 + o lies within the tile's span [Base, Base + Span] of the new image.
struct Span {
  int32_t first, last;
};
Span Offsets(int32_t S0, int32_t D0, int32_t Res, int32_t FrameSize, int32_t DestSize, int32_t Base, int32_t Extent) {
  const int32_t first = std::max({0, -S0, -D0, Base - D0});
  const int32_t last = std::min({Res, FrameSize - 1 - S0, DestSize - 1 - D0, Base + Extent - D0});
  return {first, last};
}

}  // namespace

// Each cell of the matrix covers (Res + 1) x (Res + 1) frame pixels, borders shared with its
// neighbours (the later cell wins). A cell the effect left alone (alpha 0) leaves its pixels as
// they are; an opaque cell copies the destination pixel, with its alpha; a translucent one blends
// it over the frame at the cell's alpha. Destination pixels with alpha 0 are never shown, and the
// new image itself is only read.
void CalcFrameSlide(TkaSlotRun& Run, uint8_t Percent) {
  ka_bitmap::TkaBitmap& dest = *Run.DestImage;
  ka_bitmap::TkaBitmap& frame = *Run.ResultImage;
  const int32_t W = Run.MatrixWidth, H = Run.MatrixHeight;
  const int32_t Res = Run.Settings->Resolution(), TC = Run.Settings->TileCount();
  const TkaRotation rotation = Run.Settings->Rotation();
  std::fill(Run.MatrixSlide.begin(), Run.MatrixSlide.end(), TkaPointSlide{});
  const bool turned = rotation == vrRotate90 || rotation == vrRotate270;
  reinterpret_cast<TkaProcSlide>(Run.Proc)(Run.MatrixSlide.data(), turned ? H : W, turned ? W : H, Percent);

  GdiFlush();
  ka_bitmap::detail::TEmmsGuard emms;
  const int32_t RW = frame.Width() / TC + 1, RH = frame.Height() / TC + 1;
  const int32_t frameW = std::min(frame.Width(), dest.Width()), frameH = std::min(frame.Height(), dest.Height());
  const TkaPointSlide* M = Run.MatrixSlide.data();
  for (int32_t TileX = 0; TileX < TC; ++TileX)
    for (int32_t TileY = 0; TileY < TC; ++TileY) {
      const int32_t baseX = TileX * RW, baseY = TileY * RH;
      for (int32_t MX = 0; MX < W; ++MX)
        for (int32_t MY = 0; MY < H; ++MY) {
          const CellSource src = Locate(M, rotation, W, H, Res, MX, MY);
          const uint8_t alpha = src.cell->Alpha;
          if (alpha == 0) continue;
          const int32_t S0x = baseX + Res * MX, S0y = baseY + Res * MY;
          const int32_t D0x = baseX + src.dx, D0y = baseY + src.dy;
          const Span xs = Offsets(S0x, D0x, Res, frameW, dest.Width(), baseX, RW);
          const Span ys = Offsets(S0y, D0y, Res, frameH, dest.Height(), baseY, RH);
          for (int32_t oy = ys.first; oy <= ys.last; ++oy) {
            TkaColor* out = frame.GetScanLine(S0y + oy) + S0x;
            const TkaColor* in = dest.GetScanLine(D0y + oy) + D0x;
            for (int32_t ox = xs.first; ox <= xs.last; ++ox) {
              const TkaColor pixel = in[ox];
              if ((pixel & AlphaMask) == 0) continue;
              out[ox] = alpha == 255 ? pixel
                                     : ka_bitmap::PixelAlphaBlendFunc((pixel & ~AlphaMask) | (TkaColor(alpha) << 24),
                                                                      out[ox]);
            }
          }
        }
    }
}

}  // namespace ka_effect::detail
