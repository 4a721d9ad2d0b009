/*
 * Maps the named colour constants to their identifiers and back through one table, using the
 * generic IntToIdent and IdentToInt. The same two functions back the TColor type information, so
 * form files write and read colour names. ColorToString and StringToColor fall back to hex text
 * and numbers when a value has no name.
 */
#include "vcl/color_idents.h"

namespace vcl {

namespace {
// Aliases (clLtGray, clDkGray) are read but never written: their first names come first.
const TIdentMapEntry kColorNames[] = {
    {clBlack, L"clBlack"},
    {clMaroon, L"clMaroon"},
    {clGreen, L"clGreen"},
    {clOlive, L"clOlive"},
    {clNavy, L"clNavy"},
    {clPurple, L"clPurple"},
    {clTeal, L"clTeal"},
    {clGray, L"clGray"},
    {clSilver, L"clSilver"},
    {clRed, L"clRed"},
    {clLime, L"clLime"},
    {clYellow, L"clYellow"},
    {clBlue, L"clBlue"},
    {clFuchsia, L"clFuchsia"},
    {clAqua, L"clAqua"},
    {clWhite, L"clWhite"},
    {clMoneyGreen, L"clMoneyGreen"},
    {clSkyBlue, L"clSkyBlue"},
    {clCream, L"clCream"},
    {clMedGray, L"clMedGray"},
    {clActiveBorder, L"clActiveBorder"},
    {clActiveCaption, L"clActiveCaption"},
    {clAppWorkSpace, L"clAppWorkSpace"},
    {clBackground, L"clBackground"},
    {clBtnFace, L"clBtnFace"},
    {clBtnHighlight, L"clBtnHighlight"},
    {clBtnShadow, L"clBtnShadow"},
    {clBtnText, L"clBtnText"},
    {clCaptionText, L"clCaptionText"},
    {clDefault, L"clDefault"},
    {clGradientActiveCaption, L"clGradientActiveCaption"},
    {clGradientInactiveCaption, L"clGradientInactiveCaption"},
    {clGrayText, L"clGrayText"},
    {clHighlight, L"clHighlight"},
    {clHighlightText, L"clHighlightText"},
    {clHotLight, L"clHotLight"},
    {clInactiveBorder, L"clInactiveBorder"},
    {clInactiveCaption, L"clInactiveCaption"},
    {clInactiveCaptionText, L"clInactiveCaptionText"},
    {clInfoBk, L"clInfoBk"},
    {clInfoText, L"clInfoText"},
    {clMenu, L"clMenu"},
    {clMenuBar, L"clMenuBar"},
    {clMenuHighlight, L"clMenuHighlight"},
    {clMenuText, L"clMenuText"},
    {clNone, L"clNone"},
    {clScrollBar, L"clScrollBar"},
    {cl3DDkShadow, L"cl3DDkShadow"},
    {cl3DLight, L"cl3DLight"},
    {clWindow, L"clWindow"},
    {clWindowFrame, L"clWindowFrame"},
    {clWindowText, L"clWindowText"},
    {clLtGray, L"clLtGray"},
    {clDkGray, L"clDkGray"},
};
}  // namespace

// Searches kColorNames in table order and returns the first entry with this value, so a value with
// an alias gets the name listed earlier. False tells the caller to write the value as a number.
bool ColorToIdent(int32_t Color, String& Ident) { return IntToIdent(Color, Ident, kColorNames); }

bool IdentToColor(const String& Ident, int32_t& Color) { return IdentToInt(Ident, Color, kColorNames); }

PTypeInfo ColorTypeInfo() {
  // A static local is built once, on the first call, so every call returns the same pointer. The
  // range spans all of int32_t, so any value is accepted as a colour, including negative ones.
  static const TTypeInfo info = TTypeInfo::Integer(L"TColor", INT32_MIN, INT32_MAX, ColorToIdent, IdentToColor);
  return &info;
}

String ColorToString(TColor color) {
  String ident;
  if (ColorToIdent(color, ident)) return ident;
  // Unnamed colours become '$' and eight hex digits. The cast to uint32_t keeps negative values
  // from gaining a minus sign: -1 gives $FFFFFFFF.
  return L"$" + IntToHex(static_cast<uint32_t>(color), 8);
}

TColor StringToColor(const String& text) {
  int32_t color = 0;
  if (IdentToColor(text, color)) return color;
  // Names are tried first, so an identifier never reaches StrToInt. color keeps its 0 only when
  // the lookup fails.
  return StrToInt(text);
}

}  // namespace vcl
