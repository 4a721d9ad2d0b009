// The capture's painting of the parts a custom style's hooks paint on screen (frames and scroll
// bars, list view headers, combo boxes), which the controls' own printing leaves in the system's
// look or blank. Private to ka_grabclass. Each routine paints into DC with its origin at the
// control's outer top-left corner (the header: at the client area's).
#pragma once

#include <windows.h>

#include "vcl/stdctrls.h"

namespace vcl {
class TWinControl;
}

namespace ka_grabclass::detail {

// Window-style codes of the combo box styles, indexed by vcl::TComboBoxStyle (the CBS_ bits).
inline constexpr DWORD ComboBoxStyles[] = {2, 1, 3, 19, 35};

void DrawStyledScrollBar(vcl::TWinControl* AControl, HDC DC);
// The frame's line and scroll bars, where the style's hook of the control paints them on screen.
void DrawStyledFrame(vcl::TWinControl* AControl, HDC DC);
// False when the style leaves the header to the control (it paints itself under a style).
bool DrawStyledListViewHeader(vcl::TWinControl* AControl, HDC DC);
void DrawStyledComboBoxEx(vcl::TWinControl* AControl, HDC DC);
void DrawStyledComboBox(vcl::TWinControl* AControl, HDC DC);

// The combo box style a window's style bits tell (the last of ComboBoxStyles whose bits are all
// set), csDropDown when none.
vcl::TComboBoxStyle ComboBoxStyleOfWindowStyle(DWORD Style);

}  // namespace ka_grabclass::detail
