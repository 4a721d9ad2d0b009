#include "vcl/colors.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace vcl {

TColor ColorToRGB(TColor color) {
  if (color < 0) return static_cast<TColor>(GetSysColor(color & 0xFF));
  return color;
}

namespace {

struct NamedColor {
  TColor color;
  const wchar_t* name;
};

const NamedColor kNamedColors[] = {
    {clBlack, L"clBlack"}, {clMaroon, L"clMaroon"}, {clGreen, L"clGreen"}, {clOlive, L"clOlive"},
    {clNavy, L"clNavy"}, {clPurple, L"clPurple"}, {clTeal, L"clTeal"}, {clGray, L"clGray"},
    {clSilver, L"clSilver"}, {clRed, L"clRed"}, {clLime, L"clLime"}, {clYellow, L"clYellow"},
    {clBlue, L"clBlue"}, {clFuchsia, L"clFuchsia"}, {clAqua, L"clAqua"}, {clWhite, L"clWhite"},
    {clMoneyGreen, L"clMoneyGreen"}, {clSkyBlue, L"clSkyBlue"}, {clCream, L"clCream"}, {clMedGray, L"clMedGray"},
    {clNone, L"clNone"}, {clDefault, L"clDefault"},
    {clScrollBar, L"clScrollBar"}, {clBackground, L"clBackground"}, {clActiveCaption, L"clActiveCaption"},
    {clInactiveCaption, L"clInactiveCaption"}, {clMenu, L"clMenu"}, {clWindow, L"clWindow"},
    {clWindowFrame, L"clWindowFrame"}, {clMenuText, L"clMenuText"}, {clWindowText, L"clWindowText"},
    {clCaptionText, L"clCaptionText"}, {clActiveBorder, L"clActiveBorder"}, {clInactiveBorder, L"clInactiveBorder"},
    {clAppWorkSpace, L"clAppWorkSpace"}, {clHighlight, L"clHighlight"}, {clHighlightText, L"clHighlightText"},
    {clBtnFace, L"clBtnFace"}, {clBtnShadow, L"clBtnShadow"}, {clGrayText, L"clGrayText"},
    {clBtnText, L"clBtnText"}, {clInactiveCaptionText, L"clInactiveCaptionText"},
    {clBtnHighlight, L"clBtnHighlight"}, {cl3DDkShadow, L"cl3DDkShadow"}, {cl3DLight, L"cl3DLight"},
    {clInfoText, L"clInfoText"}, {clInfoBk, L"clInfoBk"}, {clHotLight, L"clHotLight"},
    {clGradientActiveCaption, L"clGradientActiveCaption"},
    {clGradientInactiveCaption, L"clGradientInactiveCaption"}, {clMenuHighlight, L"clMenuHighlight"},
    {clMenuBar, L"clMenuBar"},
};

}  // namespace

bool ColorToIdent(int32_t color, String& ident) {
  for (const NamedColor& c : kNamedColors)
    if (c.color == color) {
      ident = c.name;
      return true;
    }
  return false;
}

bool IdentToColor(const String& ident, int32_t& color) {
  for (const NamedColor& c : kNamedColors)
    if (SameText(ident, c.name)) {
      color = c.color;
      return true;
    }
  return false;
}

String ColorToString(TColor color) {
  String ident;
  if (ColorToIdent(color, ident)) return ident;
  return L"$" + IntToHex(static_cast<uint32_t>(color), 8);
}

TColor StringToColor(const String& text) {
  int32_t color = 0;
  if (IdentToColor(text, color)) return color;
  return StrToInt(text);
}

namespace detail {

HPALETTE MakePalette(const PALETTEENTRY* entries, int count) {
  if (count <= 0 || count > 256) return nullptr;
  std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
  auto* log = reinterpret_cast<LOGPALETTE*>(buffer.data());
  log->palVersion = 0x300;
  log->palNumEntries = static_cast<WORD>(count);
  std::memcpy(buffer.data() + offsetof(LOGPALETTE, palPalEntry), entries, sizeof(PALETTEENTRY) * count);
  return CreatePalette(log);
}

}  // namespace detail

HPALETTE SystemPalette16() {
  static const HPALETTE palette = [] {
    static const COLORREF colors[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    PALETTEENTRY entries[16];
    for (int i = 0; i < 16; ++i)
      entries[i] = {GetRValue(colors[i]), GetGValue(colors[i]), GetBValue(colors[i]), 0};
    return detail::MakePalette(entries, 16);
  }();
  return palette;
}

}  // namespace vcl
