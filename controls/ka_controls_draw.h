// Unit ka_controls, its drawing routines: text with a blurred shadow or a glow, text with a fading
// mirror image, glyph-and-caption button faces (plain or glowing), and the silhouettes that glows
// are blurred from. Every glowing or reflecting control of the library draws through these.
//
// The glow convention: a silhouette is drawn in opaque pure red into a working bitmap, blurred
// (ka_bitmap::Blur, which is also the blur the glow toolbar calls), then every pixel takes the
// effect colour with its red value as alpha (colour bytes not multiplied) and the bitmap is drawn
// alpha-blended. Each call makes and frees its own working bitmap; nothing is kept between calls.
// Colours are TColor values taken as they are: a system colour constant is not resolved.
#pragma once

#include <cstdint>

#include "controls/ka_pngimage.h"
#include "core/ka_bitmap.h"
#include "core/ka_utils_geometry.h"
#include "vcl/imglist.h"

namespace ka_controls {

using ka_bitmap::TkaBitmap;
using ka_pngimage::TkaPngImage;
using ka_utils::TkaButtonLayout;
using vcl::String;
using vcl::TCanvas;
using vcl::TColor;
using vcl::TRect;

// B becomes P's size and pixels with P's opacity (a PNG without an alpha channel brings its own
// transparency, else is opaque); AlphaBlend is set when some pixel is translucent.
void MakeCopyFromPng(TkaBitmap* B, TkaPngImage* P);
// Opaque red at (BlurSize + X, BlurSize + Y) of B for every pixel of P that is not fully
// transparent; the rest of B stays. B is sized by the caller.
void MakeBlurBlank(TkaBitmap* B, TkaPngImage* P, int32_t BlurSize);
// The same for a plain bitmap whose top-left pixel is the background: its silhouette is drawn onto
// B three times, at BlurSize and one pixel either side diagonally.
void MakeBlurBlank2(TkaBitmap* B, vcl::TBitmap* SB, int32_t BlurSize);
// The silhouette of image Index of IL (through MakeBlurBlank for a PNG image list); nothing when
// the list gives an empty picture.
void MakeBlurBlank3(TkaBitmap* B, vcl::TCustomImageList* IL, int32_t Index, int32_t BlurSize);

// Text over its shadow, blurred by BlurRadius and ShadowDistance pixels right of and below it.
// Flags are DrawText flags, used for every text call.
void DrawEffectText(TCanvas* Canvas, const TRect& ARect, const String& Text, uint32_t Flags,
                    int32_t ShadowDistance, uint32_t ShadowColor, int32_t BlurRadius);
// The same with the silhouette widened by a pixel each way: a glow when ShadowDistance is 0.
void DrawEffectText2(TCanvas* Canvas, const TRect& ARect, const String& Text, uint32_t Flags,
                     int32_t ShadowDistance, uint32_t ShadowColor, int32_t BlurRadius);
// Text with its mirror image ReflectionOffset pixels below it, fading from 0.7 opacity at the
// text's bottom edge to nothing at 30 % of its height.
void DrawReflectionText(TCanvas* Canvas, const TRect& ARect, const String& Text, uint32_t Flags,
                        int32_t ReflectionOffset, uint32_t ReflectionColor);

// A button face: image ImageIndex of IL and the caption (word-wrapped in the space the glyph
// leaves) laid out in R by Layout, Margin (-1: centred as one block) and Spacing; everything one
// pixel right and down when ADown; a marker line in AColorMarkerValue when ADrawColorMarker.
void DrawImageAndText(TCanvas* Cnvs, const TRect& R, int32_t Margin, int32_t Spacing, TkaButtonLayout Layout,
                      const String& Caption, int32_t ImageIndex, vcl::TCustomImageList* IL, bool ADown,
                      bool AEnabled, bool ADrawColorMarker, TColor AColorMarkerValue);
// The same face with a glow of FGlowColor and radius FGlowSize behind glyph and caption.
void DrawImageAndTextGlow(TCanvas* Cnvs, const TRect& R, int32_t Margin, int32_t Spacing, TkaButtonLayout Layout,
                          const String& Caption, int32_t ImageIndex, vcl::TCustomImageList* IL, bool ADown,
                          bool AEnabled, bool ADrawColorMarker, TColor AColorMarkerValue, TColor FGlowColor,
                          int32_t FGlowSize);

namespace detail {
// Where a glyph of gw x gh and a caption of tw x th go in R (see DrawImageAndText).
void CalcLCoord(TkaButtonLayout Layout, const TRect& R, int32_t gw, int32_t gh, int32_t tw, int32_t th,
                int32_t Spacing, int32_t Margin, int32_t& tx, int32_t& ty, int32_t& gx, int32_t& gy);
// Size grown by Radius on both sides, kept within 0 .. INT32_MAX.
int32_t GrownBy(int32_t Size, int32_t Radius);
// Every pixel becomes Color with the pixel's red value as alpha; B is then drawn alpha-blended.
void ColourByRed(TkaBitmap* B, uint32_t Color);
}  // namespace detail

}  // namespace ka_controls
