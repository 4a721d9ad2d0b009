// Unit ka_utils: processor and screen probes, mouse capture and window queries, rectangle
// arithmetic, tokenising and text helpers that every other unit calls. Nothing here raises to
// its caller.
#pragma once

#include <windows.h>

#include <bitset>
#include <cstdint>
#include <span>
#include <string>

#include "vcl/graphics.h"
#include "vcl/sysutils.h"
#include "vcl/types.h"

namespace ka_bitmap {
class TkaBitmap;
}

namespace vcl {
class TControl;
class TStream;
}  // namespace vcl

namespace ka_utils {

using vcl::String;
using vcl::TPoint;
using vcl::TRect;

// Where a glyph stands beside a caption.
enum TkaButtonLayout : uint8_t { kablGlyphLeft, kablGlyphRight, kablGlyphTop, kablGlyphBottom };
VCL_ENUM(TkaButtonLayout, L"kablGlyphLeft", L"kablGlyphRight", L"kablGlyphTop", L"kablGlyphBottom")

// Separator set of GetToken; a character above code 255 is never a member.
using TTokenSeparators = std::bitset<256>;

// --- Processor and screen ---

// CPUID exists, the family is at least 5 and the MMX feature bit is set.
bool HasMMX();
// Clears the MMX state when start-up found MMX; call after the blend kernels.
void EMMS();

// The screen's pixel format as start-up found it.
extern vcl::TPixelFormat CPixelFormat;
// The screen's pixel format now (pfCustom when unknown); also stored in CPixelFormat.
vcl::TPixelFormat GetPixelFormat();

// Keyboard repeat delay (200..800) and interval, in milliseconds.
int32_t GetKeyBoardDelayInterval();
int32_t GetKeyBoardSpeedInterval();

// --- Mouse capture and windows ---

// Window that took the capture through CaptureMouse.
extern HWND CaptureHandle;
// Starts or nests a capture; only the outermost call captures.
void CaptureMouse(HWND Wnd);
// Ends one level; the last releases the capture if CaptureHandle still holds it. An unmatched
// call does nothing.
void EndCapture();

// At most 999 characters; empty when the query fails.
String GetWndClassName(HWND AHandle);
String GetWndText(HWND AHandle);
// s, 8-bit text in CodePage, as UTF-16; a code page the system lacks falls back to the ANSI one.
std::wstring StringToWideString(uint32_t CodePage, const std::string& s);

// --- Rectangles ---

inline int32_t RectWidth(const TRect& R) { return R.Right - R.Left; }
inline int32_t RectHeight(const TRect& R) { return R.Bottom - R.Top; }
// The emptiness test of all drawing code: a one-pixel rectangle is not empty.
inline bool IsRectEmpty(const TRect& Rect) { return RectWidth(Rect) < 1 || RectHeight(Rect) < 1; }
// Grown by Offset on every side (shrunk when negative).
TRect RectOffset(const TRect& ARect, int32_t Offset);
// Edges may coincide.
bool RectInRect(const TRect& ARect, const TRect& ABounds);
bool CompareRect(const TRect& Rect1, const TRect& Rect2);
// R moved to the vertical, horizontal or both centres of Bounds (half-differences truncated
// toward zero); R is changed in place and returned.
TRect RectVCenter(TRect& R, const TRect& Bounds);
TRect RectHCenter(TRect& R, const TRect& Bounds);
TRect RectCenter(TRect& R, const TRect& Bounds);
// ARect shrunk by AMargin's four sides; margins that do not fit are scaled down to fit.
TRect MarginRect(const TRect& ARect, const TRect& AMargin);
// Non-zero winding rule.
bool PointInPolygon(TPoint P, std::span<const TPoint> Points);

// --- Control geometry ---

// Offset of the client area from the control's outer top-left corner (frame and caption);
// (0, 0) for a control that is not windowed.
TPoint GetClientOrigin(vcl::TControl* AControl);
// The client rectangle in the coordinates of the control's own outer rectangle.
TRect GetRealClientRect(vcl::TControl* AControl);
// The control's BoundsRect, in its parent's client coordinates (screen ones for a form).
TRect GetRealBoundsRect(vcl::TControl* AControl);

// --- Strings ---

// First token of S up to a separator; S loses the token and its separator; both are trimmed.
// Without a separator set: blank ( ) , : ; =
String GetToken(String& S);
String GetToken(String& S, const String& Separators);
String GetToken(String& S, const TTokenSeparators& Separators);
// "(Left,Top,Right,Bottom)"
String RectToString(const TRect& R);
// Four integer tokens; (0, 0, 0, 0) when any is not an integer. Not the inverse of RectToString.
TRect StringToRect(const String& S);
// S when it fits into Width pixels on DC, else its longest prefix that fits with "..." plus "...".
std::wstring FormatStr(HDC DC, const std::wstring& S, int32_t Width);

// --- Regions ---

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

// --- Canvas drawing ---
// These set the canvas's pen and brush and leave them so.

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

// --- Canvas text ---
// The drawing forms set the context's background mode to transparent and leave it so.

// The platform's text drawing with format flags; returns its result (the text's height).
int32_t DrawText(vcl::TCanvas* ACanvas, const std::wstring& AText, TRect& Bounds, uint32_t Flag);
// At (X, Y) in a rectangle of the text's own size.
int32_t DrawText(vcl::TCanvas* ACanvas, const std::wstring& AText, int32_t X, int32_t Y);
// Turned a quarter turn into Bounds: reading bottom to top, or top to bottom when FromTop.
int32_t DrawVerticalText(vcl::TCanvas* Canvas, const std::wstring& AText, const TRect& Bounds, uint32_t Flag,
                         bool FromTop);
// Flags 0: the text extent; other flags: the width the platform's text call computes with them.
int32_t TextWidth(vcl::TCanvas* Canvas, const std::wstring& AText, int32_t Flags);
int32_t TextHeight(vcl::TCanvas* Canvas, const std::wstring& AText);

// --- Styles and themes ---

// The active custom style's substitute for AColor; without a custom style AColor itself (a
// system colour stays a system colour).
vcl::TColor GetStyleColor(vcl::TColor AColor);
// The active look's border frame of an edit-like control over R, unclipped.
void DrawThemeBorder(HDC DC, const TRect& R);
// Themed drawing is on: a custom style or the Windows visual themes.
bool IsThemeEnabled();
// A custom style is active, or themes are on and Windows is 8 or later by its version number.
bool CanDrawThemeBorder();
// Paints what lies under Control into Dest, Control's top-left at Dest's (0, 0): the parent's
// erased background, its face (not for forms), then the visible graphic siblings before Control
// in the parent's list that overlap it, each clipped to itself. Parent and siblings carry
// csPaintCopy while they paint; Dest's context keeps its origin and clip. Nothing without a
// control or a parent.
void GetParentImage(vcl::TControl* Control, vcl::TCanvas* Dest);

// --- Stream strings: a signed 32-bit byte count, then the text as UTF-16LE ---

void WriteString(vcl::TStream* S, const String& Value);
// Empty for a count of 0 or less. A stream that ends before the count or before the bytes it
// claims raises vcl::EReadError, having allocated nothing. The last byte of an odd count is
// consumed and dropped.
String ReadString(vcl::TStream* S);

void Initialize();
void Finalize();

namespace detail {
// A version as GetVersion reports it (major in the low byte, minor in the next) counts as
// Windows 8 or later: a major above 6, or exactly 6.2.
bool IsWindos8Plus(DWORD Version);
// Pattern becomes 8 x 8 pixels of Color, with HalfColor where x and y are both even or both odd.
void PaintHalftone(vcl::TBitmap& Pattern, vcl::TColor Color, vcl::TColor HalfColor);
// The MMX decision from what CPUID reports (leaf 1's EAX and EDX).
bool MmxFromCpuid(bool cpuid_available, int32_t signature, int32_t features);
}  // namespace detail

}  // namespace ka_utils
