// Part of unit ka_utils: drawing helpers on a canvas. They set the canvas's pen and brush and
// leave them so.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "vcl/graphics.h"
#include "vcl/types.h"

namespace ka_bitmap {
class TkaBitmap;
}

namespace ka_utils {

using vcl::TPoint;
using vcl::TRect;

void MoveTo(vcl::TCanvas* Canvas, int32_t X, int32_t Y);
// Solid pen of Color.
void LineTo(vcl::TCanvas* Canvas, int32_t X, int32_t Y, vcl::TColor Color);
// Outline: clear brush, solid pen of Color.
void DrawRect(vcl::TCanvas* Canvas, const TRect& Rect, vcl::TColor Color);
void DrawRect(vcl::TCanvas* Canvas, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, vcl::TColor Color);
void DrawFocusRect(vcl::TCanvas* Canvas, const TRect& Rect, vcl::TColor Color);
// Solid brush of Color.
void FillRect(vcl::TCanvas* Canvas, const TRect& Rect, vcl::TColor Color);
void FillRect(vcl::TCanvas* Canvas, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, vcl::TColor Color);
// On a bare context, which keeps its own objects, colours and modes.
void FillRect(HDC DC, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, vcl::TColor Color);
// No outline.
void FillEllipse(vcl::TCanvas* Canvas, const TRect& Rect, vcl::TColor Color);
void FillEllipse(vcl::TCanvas* Canvas, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, vcl::TColor Color);
void DrawRoundRect(vcl::TCanvas* Canvas, const TRect& ARect, int32_t Radius, vcl::TColor Color);
// The pen takes the brush's colour and keeps its style.
void FillRoundRect(vcl::TCanvas* Canvas, const TRect& ARect, int32_t Radius, vcl::TColor Color);
void DrawPolygon(vcl::TCanvas* Canvas, std::span<const TPoint> Points, vcl::TColor Color);
void FillPolygon(vcl::TCanvas* Canvas, std::span<const TPoint> Points, vcl::TColor Color);
// Left and top lines in RaisedColor, right and bottom ones in SunkenColor.
void DrawEdge(vcl::TCanvas* Canvas, const TRect& Rect, vcl::TColor RaisedColor, vcl::TColor SunkenColor);
void DrawEdge(vcl::TCanvas* Canvas, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom,
              vcl::TColor RaisedColor, vcl::TColor SunkenColor);

// Up to 255 bands from BeginColor (the first band) towards EndColor (never painted itself),
// top to bottom when Vertical, else left to right. System colours are resolved.
void FillGradientRect(vcl::TCanvas* Canvas, const TRect& ARect, vcl::TColor BeginColor, vcl::TColor EndColor,
                      bool Vertical);
// 51 filled ellipses, EndColor outermost, centred at Pos percent of the rectangle, clipped to Rect
// within the caller's clip (which is restored). The colour bytes are taken as they are.
void FillRadialGradientRect(vcl::TCanvas* Canvas, const TRect& Rect, vcl::TColor BeginColor, vcl::TColor EndColor,
                            TPoint Pos);
// Checkerboard of Color with HalfColor where x and y are both even or both odd. A negative Left
// or Top is raised to 0. The canvas is left with a solid brush of Color.
void FillHalftoneRect(vcl::TCanvas* Canvas, TRect ARect, vcl::TColor Color, vcl::TColor HalfColor);
// The same pattern, without outline.
void FillHalftonePolygon(vcl::TCanvas* Canvas, std::span<const TPoint> Points, vcl::TColor Color,
                         vcl::TColor HalfColor);
// Color blended over the rectangle with opacity Alpha (low byte).
void FillAlphaRect(vcl::TCanvas* Canvas, const TRect& ARect, vcl::TColor Color, int32_t Alpha);
// The icon at its own size, its small-icon cell centred in ARect; no icon draws nothing.
void DrawIcon(vcl::TCanvas* Canvas, const TRect& ARect, vcl::TIcon* AIcon);
void DrawIcon(vcl::TCanvas* Canvas, const TRect& ARect, HICON AIcon);
void DrawIcon(HDC DC, const TRect& ARect, vcl::TIcon* AIcon);
void DrawIcon(HDC DC, const TRect& ARect, HICON AIcon);
// Glyph's silhouette (key-colour pixels and alpha 0 left out) in Color at opacity 100.
void DrawGlyphShadow(vcl::TCanvas* Canvas, int32_t X, int32_t Y, ka_bitmap::TkaBitmap* Glyph, vcl::TColor Color);
// The black lines of a platform frame control in Color, the rest left as it was.
void DrawFrameControlGlyph(vcl::TCanvas* Canvas, const TRect& ARect, uint32_t AType, uint32_t AStyle,
                           vcl::TColor Color);
// A triangle 4 deep and 7 wide centred in R: Code 1 left, 2 right, 3 up, 4 down, else nothing.
void DrawArrowImage(vcl::TCanvas* Cnvs, const TRect& R, vcl::TColor Color, int32_t Code);

}  // namespace ka_utils
