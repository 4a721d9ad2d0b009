// Part of unit ka_utils: the look in force (custom style colours, themed borders).
#pragma once

#include <windows.h>

#include "vcl/graphics.h"
#include "vcl/types.h"

namespace ka_utils {

using vcl::TRect;

// The active custom style's substitute for AColor; without a custom style AColor itself (a
// system colour stays a system colour).
vcl::TColor GetStyleColor(vcl::TColor AColor);
// The active look's border frame of an edit-like control over R, unclipped.
void DrawThemeBorder(HDC DC, const TRect& R);
// Themed drawing is on: a custom style or the Windows visual themes.
bool IsThemeEnabled();
// A custom style is active, or themes are on and Windows is 8 or later by its version number.
bool CanDrawThemeBorder();

namespace detail {
// A version as GetVersion reports it (major in the low byte, minor in the next) counts as
// Windows 8 or later: a major above 6, or exactly 6.2.
bool IsWindos8Plus(DWORD Version);
}  // namespace detail

}  // namespace ka_utils
