// Shared by the source files of the style hooks only: what the hooks of several control kinds
// ask of a window and paint alike.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "vcl/scope.h"
#include "vcl/stylehooks.h"

namespace vcl::detail::stylehooks {

TRect ClientRectOf(HWND Window);
bool IsEmpty(const TRect& R);
void Fill(HDC DC, const TRect& R, COLORREF Color);

// The window's state a painted bar depends on (style, enabled, size), to tell when it must be
// painted again; AddBarState adds the scroll state of one of its bars.
std::vector<int32_t> WindowState(HWND Window);
void AddBarState(std::vector<int32_t>& State, HWND Window, int Bar);

// Paints on a window's own DC now, when it is on screen.
template <class F>
void PaintNow(HWND Window, bool NonClient, F Paint) {
  if (!Window || !IsWindowVisible(Window)) return;
  const HDC dc = NonClient ? GetWindowDC(Window) : GetDC(Window);
  if (!dc) return;
  ScopeExit release([&] { ReleaseDC(Window, dc); });
  Paint(dc);
}

// Combo boxes, plain and extended.

// Answers a child's colour request (its edit box or list) with the style's field colours.
bool AnswerColorRequest(TMessage& Message, HBRUSH& Brush);
// Messages after which the system may have drawn a combo box's face itself.
bool MayRedrawCombo(UINT Msg);
// One line of a combo box's text in the style's field or selection colours.
void DrawLine(TCanvas* Canvas, const TRect& R, const String& Text, bool Selected);
// The drop-down button of a combo box window of that client rectangle.
TRect ComboButton(const TRect& Client, bool RightToLeft);

}  // namespace vcl::detail::stylehooks
