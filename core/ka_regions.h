// Part of unit ka_utils: window regions from the pixels of pictures and bitmaps, and the
// checkerboard pattern brush.
#pragma once

#include <windows.h>

#include <cstdint>

#include "vcl/graphics.h"
#include "vcl/typinfo.h"

namespace ka_bitmap {
class TkaBitmap;
}

namespace ka_utils {

// mmExclude: the region is every pixel whose colour differs from the mask colour; mmInclude:
// every pixel whose colour equals it.
enum TkaMaskMode : uint8_t { mmExclude, mmInclude };
VCL_ENUM(TkaMaskMode, L"mmExclude", L"mmInclude")

// The picture drawn unscaled at the top-left of a Width x Height work bitmap (white where the
// picture does not reach), its pixels compared with MaskColor by red, green and blue. 0 when the
// picture is empty or no pixel is kept. The caller owns the region.
HRGN CreateRegionFromPicture(vcl::TPicture* APicture, int32_t Width, int32_t Height, vcl::TColor MaskColor,
                             TkaMaskMode MaskMode);
// Every pixel not of the key colour (low 24 bits $7F007F), moved by (Left, Top); 0 for an empty
// bitmap, an empty region when no pixel is kept. The caller owns the region.
HRGN CreateRegionFromBitmap(ka_bitmap::TkaBitmap* Bitmap, int32_t Left, int32_t Top);
// The same for every pixel whose alpha is not 0.
HRGN CreateRegionFromBitmap2(ka_bitmap::TkaBitmap* Bitmap, int32_t Left, int32_t Top);
// 8 x 8 checkerboard of Color (at (0, 0)) and clBtnFace. The caller deletes it.
HBRUSH CreateHalftoneBrush(vcl::TColor Color);

namespace detail {
// Pattern becomes 8 x 8 pixels of Color, with HalfColor where x and y are both even or both odd.
void PaintHalftone(vcl::TBitmap& Pattern, vcl::TColor Color, vcl::TColor HalfColor);
}  // namespace detail

}  // namespace ka_utils
