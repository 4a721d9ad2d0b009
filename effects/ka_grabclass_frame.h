// The capture's painting of a window's non-client area as the system shows it on screen: the
// frame the window draws and its scroll bars with the corner between them. A window's printing
// may leave these out (under Wine it paints no non-client area at all), so the capture paints them
// itself. Private to ka_grabclass. DC's origin lies at the window's outer top-left corner.
#pragma once

#include <windows.h>

namespace ka_grabclass::detail {

// The border and client edge of the window: its theme's border when it has a theme of its own
// (as themed controls draw it), else the system's flat line and sunken edge.
void DrawSystemFrame(HWND Window, HDC DC);

// The window's own scroll bars at their places, sizes and states, drawn by a scroll bar control
// of the system, and the corner between two bars.
void DrawSystemScrollBars(HWND Window, HDC DC);

}  // namespace ka_grabclass::detail
