// Styles: an optional custom style that recolours and redraws controls, over the visual themes
// of Windows, and the services that draw in the active look. No custom style is active unless
// the application activates one (TStyleManager, in vcl/styleengine.h).
#pragma once

#include <windows.h>

#include <map>

#include "vcl/colors.h"
#include "vcl/sysutils.h"
#include "vcl/types.h"

namespace vcl {

// A custom style: substitutes for system colours, and the colours its element pictures are
// drawn with (by code: flat faces, one-pixel lines and arrow glyphs).
struct TCustomStyle {
  String Name;
  std::map<TColor, TColor> SystemColors;  // system colour code -> its substitute
  TColor BorderColor = clBlack;
  TColor TrackColor = static_cast<TColor>(0x303030);
  TColor ThumbColor = static_cast<TColor>(0x6E6E6E);
  TColor ButtonColor = static_cast<TColor>(0x464646);
  TColor GlyphColor = static_cast<TColor>(0xE0E0E0);
  TColor DisabledGlyphColor = static_cast<TColor>(0x707070);
  TColor HeaderColor = static_cast<TColor>(0x3C3C3C);
  TColor PressedColor = static_cast<TColor>(0x5A5A5A);
};

// The custom style built into the library: dark, so that it differs from the system's look
// everywhere.
const TCustomStyle& NightStyle();

// Families of style elements.
enum TThemedElement { teEdit, teScrollBar, teHeader, teComboBox };

// Elements of edit controls, by ordinal; the border frame is the one drawn here.
enum TThemedEdit : int32_t { teEditBorderNoScrollNormal = 21 };

enum TThemedScrollBar : int32_t {
  tsArrowBtnUpNormal, tsArrowBtnUpDisabled, tsArrowBtnDownNormal, tsArrowBtnDownDisabled,
  tsArrowBtnLeftNormal, tsArrowBtnLeftDisabled, tsArrowBtnRightNormal, tsArrowBtnRightDisabled,
  tsThumbBtnHorzNormal, tsThumbBtnVertNormal, tsUpperTrackHorzNormal, tsUpperTrackVertNormal
};

enum TThemedHeader : int32_t { thHeaderItemNormal, thHeaderItemPressed, thHeaderItemRightNormal };

enum TThemedComboBox : int32_t {
  tcBorderNormal, tcBorderDisabled, tcDropDownButtonNormal, tcDropDownButtonDisabled
};

struct TThemedElementDetails {
  TThemedElement Element = teEdit;
  int32_t Part = 0;
};

// Drawing and colours of the active look: the custom style when one is active, else the
// Windows visual themes.
class TCustomStyleServices {
 public:
  // The active custom style's name; "Windows" for the system look.
  String Name() const;
  // A custom style is active, or the Windows visual themes are on for this application.
  bool Enabled() const;
  // Elements can be drawn: the same as Enabled.
  bool Available() const { return Enabled(); }
  // The custom style's substitute for a system colour; without one, Color itself.
  TColor GetSystemColor(TColor Color) const;
  TThemedElementDetails GetElementDetails(TThemedEdit Element) const { return {teEdit, Element}; }
  TThemedElementDetails GetElementDetails(TThemedScrollBar Element) const { return {teScrollBar, Element}; }
  TThemedElementDetails GetElementDetails(TThemedHeader Element) const { return {teHeader, Element}; }
  TThemedElementDetails GetElementDetails(TThemedComboBox Element) const { return {teComboBox, Element}; }
  // Draws the element over R, clipped to Clip when given. False when nothing was drawn (the
  // system look draws only the edit border).
  bool DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* Clip = nullptr) const;
};

TCustomStyleServices* StyleServices();

namespace detail {
// The system look's name, as TCustomStyleServices::Name gives it.
inline constexpr const wchar_t* kSystemStyleName = L"Windows";
// The active custom style, nullptr for the system look.
const TCustomStyle* ActiveCustomStyle();
// A copy of Style (nullptr: none) becomes the active style; the engine's part of SetStyle.
void SetActiveCustomStyle(const TCustomStyle* Style);
}  // namespace detail

}  // namespace vcl
