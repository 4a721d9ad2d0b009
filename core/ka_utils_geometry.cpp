/*
 * Handles rectangle geometry and related text work: placing and shrinking rectangles, testing a
 * point against a polygon through a temporary GDI region, splitting strings into trimmed tokens,
 * converting rectangles to and from text, and shortening text to a pixel width. The three centring
 * functions share one placement step that keeps R's size. The three GetToken forms share one
 * tokeniser and differ only in the separator test. StringToRect reads its numbers through the
 * default GetToken.
 */
#include <algorithm>

#include "core/ka_utils_geometry.h"

namespace ka_utils {

TRect RectOffset(const TRect& ARect, int32_t Offset) {
  return {ARect.Left - Offset, ARect.Top - Offset, ARect.Right + Offset, ARect.Bottom + Offset};
}

bool RectInRect(const TRect& ARect, const TRect& ABounds) {
  return ARect.Left >= ABounds.Left && ARect.Top >= ABounds.Top && ARect.Right <= ABounds.Right &&
         ARect.Bottom <= ABounds.Bottom;
}

bool CompareRect(const TRect& Rect1, const TRect& Rect2) { return Rect1 == Rect2; }

namespace {

// R at (0, 0) moved by dx, dy and then by Bounds' top-left corner; written back and returned.
TRect PlaceAt(TRect& R, const TRect& Bounds, int32_t dx, int32_t dy) {
  const int32_t w = RectWidth(R), h = RectHeight(R);
  R = vcl::Bounds(Bounds.Left + dx, Bounds.Top + dy, w, h);
  return R;
}

// This is negative when inner is larger, so R then sticks out past Bounds equally on both sides;
// outer 10 and inner 5 give 2.
int32_t HalfGap(int32_t outer, int32_t inner) { return (outer - inner) / 2; }

// A margin pair scaled by size / (a + b) when it does not fit into size; the factor is a float.
struct MarginPair {
  int32_t a, b;
};
MarginPair FitMargins(int32_t size, int32_t a, int32_t b) {
  // A zero total keeps the factor at 1 so nothing is divided by zero; a size of 10 with margins 8
  // and 4 gives a factor of 10/12, turning the margins into 7 and 3.
  const float factor = a + b == 0 ? 1.0f : static_cast<float>(size) / static_cast<float>(a + b);
  return {vcl::Round(a * factor), vcl::Round(b * factor)};
}

bool MarginsDontFit(int32_t size, int32_t a, int32_t b) { return size < a || size < b || size < a + b; }

}  // namespace

TRect RectVCenter(TRect& R, const TRect& Bounds) {
  return PlaceAt(R, Bounds, 0, HalfGap(RectHeight(Bounds), RectHeight(R)));
}

TRect RectHCenter(TRect& R, const TRect& Bounds) {
  return PlaceAt(R, Bounds, HalfGap(RectWidth(Bounds), RectWidth(R)), 0);
}

TRect RectCenter(TRect& R, const TRect& Bounds) {
  return PlaceAt(R, Bounds, HalfGap(RectWidth(Bounds), RectWidth(R)), HalfGap(RectHeight(Bounds), RectHeight(R)));
}

TRect MarginRect(const TRect& ARect, const TRect& AMargin) {
  int32_t l = AMargin.Left, t = AMargin.Top, r = AMargin.Right, b = AMargin.Bottom;
  const int32_t w = RectWidth(ARect), h = RectHeight(ARect);
  // Only one direction is scaled: the horizontal one when both fail to fit.
  if (MarginsDontFit(w, l, r)) {
    const MarginPair m = FitMargins(w, l, r);
    l = m.a;
    r = m.b;
  } else if (MarginsDontFit(h, t, b)) {
    const MarginPair m = FitMargins(h, t, b);
    t = m.a;
    b = m.b;
  }
  return {ARect.Left + l, ARect.Top + t, ARect.Right - r, ARect.Bottom - b};
}

bool PointInPolygon(TPoint P, std::span<const TPoint> Points) {
  // GDI builds the region, so a failure to create it counts as outside; the region is deleted
  // before returning.
  HRGN region = CreatePolygonRgn(vcl::AsPOINT(Points.data()), static_cast<int>(Points.size()), WINDING);
  if (!region) return false;
  const bool inside = PtInRegion(region, P.X, P.Y) != FALSE;
  DeleteObject(region);
  return inside;
}

namespace {

// The token before the first separator; S keeps what follows that separator. Both trimmed.
template <typename IsSeparator>
String TakeToken(String& S, IsSeparator is_separator) {
  const auto end = std::find_if(S.begin(), S.end(), is_separator);
  String token(S.begin(), end);
  // Without a separator, the whole of S is the token and S becomes empty.
  S = end == S.end() ? String() : String(end + 1, S.end());
  S = vcl::Trim(S);
  return vcl::Trim(token);
}

}  // namespace

String GetToken(String& S) {
  return TakeToken(S, [](wchar_t c) { return String(L" (),:;=").find(c) != String::npos; });
}

String GetToken(String& S, const String& Separators) {
  return TakeToken(S, [&Separators](wchar_t c) { return Separators.find(c) != String::npos; });
}

String GetToken(String& S, const TTokenSeparators& Separators) {
  // The range check keeps bitset::test from throwing for characters above 255.
  return TakeToken(S, [&Separators](wchar_t c) { return c < 256 && Separators.test(c); });
}

TRect StringToRect(const String& S) {
  String rest = S;
  int32_t v[4];
  for (int32_t& coordinate : v)
    if (!vcl::TryStrToInt(GetToken(rest), coordinate)) return {};
  return {v[0], v[1], v[2], v[3]};
}

String RectToString(const TRect& R) {
  return L"(" + std::to_wstring(R.Left) + L"," + std::to_wstring(R.Top) + L"," + std::to_wstring(R.Right) +
         L"," + std::to_wstring(R.Bottom) + L")";
}

std::wstring FormatStr(HDC DC, const std::wstring& S, int32_t Width) {
  const auto width_of = [DC](const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(DC, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
  };
  if (width_of(S) <= Width) return S;
  std::wstring result;
  for (const wchar_t c : S) {
    // Each candidate prefix is measured with the ellipsis attached; when not even the first
    // character fits, the result is the ellipsis alone.
    if (width_of(result + c + L"...") > Width) break;
    result += c;
  }
  return result + L"...";
}

}  // namespace ka_utils
