// Part of unit ka_utils: rectangle arithmetic, a point in a polygon, tokenising and the text
// helpers that turn rectangles into strings and back and shorten a text to a width.
#pragma once

#include <windows.h>

#include <bitset>
#include <cstdint>
#include <span>
#include <string>

#include "vcl/sysutils.h"
#include "vcl/typinfo.h"
#include "vcl/types.h"

namespace ka_utils {

using vcl::String;
using vcl::TPoint;
using vcl::TRect;

// Where a glyph stands beside a caption.
enum TkaButtonLayout : uint8_t { kablGlyphLeft, kablGlyphRight, kablGlyphTop, kablGlyphBottom };
VCL_ENUM(TkaButtonLayout, L"kablGlyphLeft", L"kablGlyphRight", L"kablGlyphTop", L"kablGlyphBottom")

// Separator set of GetToken; a character above code 255 is never a member.
using TTokenSeparators = std::bitset<256>;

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

}  // namespace ka_utils
