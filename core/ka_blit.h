// The blitters of unit ka_bitmap (included by core/ka_bitmap.h): a rectangle of a TkaBitmap moved
// opaque, transparent (key pixels skipped) or alpha-blended onto another TkaBitmap, into the
// pixels of a 32-bit bottom-up DIB, or onto any device context; same size (Blt) or scaled by
// nearest neighbour (Stretch). Reached only through these variables, which start-up binds.
//
// The same-size bitmap blitters neither clip nor check: every pixel addressed must lie inside
// both bitmaps. The stretchers clip to the target and draw nothing for an empty source, an empty
// clipped destination or a source rectangle reaching outside its bitmap.
#pragma once

#include <windows.h>

#include <cstdint>

#include "core/ka_bitmap_class.h"

namespace ka_bitmap {

using TkaStretchToDCOpaque = void (*)(HDC DstDC, int32_t DstX, int32_t DstY, int32_t DstW,
                                      int32_t DstH, TkaBitmap* SrcBmp, int32_t SrcX, int32_t SrcY,
                                      int32_t SrcW, int32_t SrcH);
using TkaStretchToDCTransparent = TkaStretchToDCOpaque;
using TkaStretchToDCAlphaBlend = TkaStretchToDCOpaque;
using TkaStretchToDibOpaque = void (*)(void* Bits, const TRect& DstRect, const TRect& DstClip,
                                       int32_t BitsW, int32_t BitsH, TkaBitmap* Src,
                                       const TRect& SrcRect);
using TkaStretchToDibTransparent = TkaStretchToDibOpaque;
using TkaStretchToDibAlphaBlend = TkaStretchToDibOpaque;
using TkaStretchOpaque = void (*)(TkaBitmap* Dst, const TRect& DstRect, const TRect& DstClip,
                                  TkaBitmap* Src, const TRect& SrcRect);
using TkaStretchTransparent = TkaStretchOpaque;
using TkaStretchAlphaBlend = TkaStretchOpaque;
using TkaBltOpaque = void (*)(TkaBitmap* Dst, const TRect& DstRect, TkaBitmap* Src, int32_t SrcX,
                              int32_t SrcY);
using TkaBltTransparent = TkaBltOpaque;
using TkaBltAlphaBlend = TkaBltOpaque;
using TkaGetBitsFromDC = void* (*)(HDC DC, int32_t& Width, int32_t& Height, int32_t& BitCount);

// Onto a device context: opaque is StretchBlt (alpha lost); the others read the area back,
// compose in memory and write it back (transparent uses TransparentBlt where that is usable).
extern TkaStretchToDCOpaque StretchToDCOpaqueFunc;
extern TkaStretchToDCAlphaBlend StretchToDCAlphaBlendFunc;
extern TkaStretchToDCTransparent StretchToDCTransparentFunc;
// Into a 32-bit bottom-up DIB of BitsW x BitsH pixels (columns and rows rounded to nearest).
extern TkaStretchToDibOpaque StretchToDibOpaqueFunc;
extern TkaStretchToDibAlphaBlend StretchToDibAlphaBlendFunc;
extern TkaStretchToDibTransparent StretchToDibTransparentFunc;
// Between bitmaps (columns and rows truncated).
extern TkaStretchOpaque StretchOpaqueFunc;
extern TkaStretchAlphaBlend StretchAlphaBlendFunc;
extern TkaStretchTransparent StretchTransparentFunc;
// Same size between bitmaps, rows top to bottom (so moving pixels up or left within one bitmap
// works); a bitmap without pixels raises vcl::EAssertionFailed.
extern TkaBltOpaque BltOpaqueFunc;
extern TkaBltAlphaBlend BltAlphaBlendFunc;
extern TkaBltTransparent BltTransparentFunc;
// The pixels, width, height (negative when top-down) and bit count of the DIB section selected
// in DC; nil and zeros for anything else.
extern TkaGetBitsFromDC GetBitsFromDCFunc;

// The screen's bits per pixel times its planes; true colour from 24 on.
int32_t GetCurrentColorDepth();
bool IsTrueColor();

// Binds the blitter variables; start-up calls it after SetupLowLevel.
void SetupFunctions();

}  // namespace ka_bitmap
