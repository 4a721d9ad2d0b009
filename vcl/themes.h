// Styles: an optional custom style that recolours and redraws controls, over the visual themes
// of Windows. No custom style is active unless the application activates one.
#pragma once

#include <windows.h>

#include <map>

#include "vcl/colors.h"
#include "vcl/sysutils.h"
#include "vcl/types.h"

namespace vcl {

// A custom style: substitutes for system colours and the colour it frames controls with.
struct TCustomStyle {
  String Name;
  std::map<TColor, TColor> SystemColors;  // system colour code -> its substitute
  TColor BorderColor = clBlack;
};

// Elements of edit controls, by ordinal; the border frame is the one drawn here.
enum TThemedEdit : int32_t { teEditBorderNoScrollNormal = 21 };

struct TThemedElementDetails {
  int32_t Element = 0;
};

// Drawing and colours of the active look: the custom style when one is active, else the
// Windows visual themes.
class TCustomStyleServices {
 public:
  // A custom style is active, or the Windows visual themes are on for this application.
  bool Enabled() const;
  // The custom style's substitute for a system colour; without one, Color itself.
  TColor GetSystemColor(TColor Color) const;
  TThemedElementDetails GetElementDetails(TThemedEdit Element) const;
  // Draws the element over R, clipped to Clip when given. False when nothing was drawn.
  bool DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* Clip = nullptr) const;
};

TCustomStyleServices* StyleServices();

class TStyleManager {
 public:
  static bool IsCustomStyleActive();
  // A copy of Style becomes the active style; nullptr returns to the system look.
  static void SetStyle(const TCustomStyle* Style);
};

}  // namespace vcl
