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

namespace ka_utils {

using vcl::String;
using vcl::TPoint;
using vcl::TRect;

// Where a glyph stands beside a caption.
enum TkaButtonLayout : uint8_t { kablGlyphLeft, kablGlyphRight, kablGlyphTop, kablGlyphBottom };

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

void Initialize();
void Finalize();

namespace detail {
// The MMX decision from what CPUID reports (leaf 1's EAX and EDX).
bool MmxFromCpuid(bool cpuid_available, int32_t signature, int32_t features);
}  // namespace detail

}  // namespace ka_utils
