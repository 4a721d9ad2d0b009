// THintWindow: the borderless popup that shows a hint, kept on the desktop.
#include "vcl/forms.h"

#include <algorithm>

namespace vcl {

// ---- THintWindow ----------------------------------------------------------------------------

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clInfoBk);
  // Without Screen, the canvas keeps its own font.
  if (Screen) Canvas()->SetFont(Screen->HintFont());
  Canvas()->Brush()->SetStyle(bsClear);
}

void THintWindow::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // The styles are assigned, not combined, so every style the base class set is dropped.
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  Params.WndParent = nullptr;
  // The system saves the pixels under the hint and restores them when it hides, so the windows
  // below need not repaint.
  Params.WindowClass.style |= CS_SAVEBITS;
}

void THintWindow::Paint() {
  TRect r = ClientRect();
  // This 2-pixel inset is why CalcHintRect adds to the width and height.
  r.Left += 2;
  r.Top += 2;
  if (Screen) Canvas()->Font()->SetColor(Screen->HintFont()->Color());
  String text = Caption();
  DrawTextW(Canvas()->Handle(), text.c_str(), -1, AsRECT(&r),
            DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | DrawTextBiDiModeFlagsReadingOnly());
}

void THintWindow::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_NCHITTEST) {
    // Mouse input passes through to the window underneath, so the hint never takes a click.
    Message.Result = HTTRANSPARENT;
    return;
  }
  inherited::Dispatch(Message);
}

TRect THintWindow::CalcHintRect(int MaxWidth, const String& AHint, void*) {
  // For example, a text measuring 100 x 16 gives 106 x 18 here, which ActivateHint then makes 22
  // pixels high.
  TRect r = Rect(0, 0, MaxWidth, 0);
  DrawTextW(Canvas()->Handle(), AHint.c_str(), -1, AsRECT(&r),
            DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DrawTextBiDiModeFlagsReadingOnly());
  r.Right += 6;
  r.Bottom += 2;
  return r;
}

void THintWindow::ActivateHint(TRect Rect, const String& AHint) {
  SetCaption(AHint);
  Rect.Bottom += 4;
  // Width and Height, which the clamping below uses, come from this call.
  SetBoundsRect(Rect);
  const int screen_right = Screen ? Screen->DesktopLeft() + Screen->DesktopWidth() : GetSystemMetrics(SM_CXSCREEN);
  const int screen_bottom = Screen ? Screen->DesktopTop() + Screen->DesktopHeight() : GetSystemMetrics(SM_CYSCREEN);
  const int screen_left = Screen ? Screen->DesktopLeft() : 0, screen_top = Screen ? Screen->DesktopTop() : 0;
  if (Rect.Top + Height() > screen_bottom) Rect.Top = screen_bottom - Height();
  // For example, on a desktop ending at 1920, a 120-wide hint at Left 1850 moves to 1800.
  if (Rect.Left + Width() > screen_right) Rect.Left = screen_right - Width();
  // The left and top clamps come last, so a hint larger than the desktop stays aligned to its
  // top-left corner.
  Rect.Left = std::max(Rect.Left, screen_left);
  Rect.Top = std::max(Rect.Top, screen_top);
  // SWP_NOACTIVATE shows the hint without taking the focus from the active window.
  SetWindowPos(Handle(), HWND_TOPMOST, Rect.Left, Rect.Top, Width(), Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  UpdateBounds();
  Invalidate();
}

}  // namespace vcl
