// TScrollBarStyleHook: the scroll bar control, whose whole window is the bar.
#include "vcl/stylehooks_detail.h"

namespace vcl {

using namespace detail::stylehooks;

void TScrollBarStyleHook::VertDrawScroll(HDC DC) {
  detail::DrawScrollBarPicture(DC, ClientRectOf(Handle()), Handle(), SB_CTL, true);
}

void TScrollBarStyleHook::HorzDrawScroll(HDC DC) {
  detail::DrawScrollBarPicture(DC, ClientRectOf(Handle()), Handle(), SB_CTL, false);
}

void TScrollBarStyleHook::Paint(HDC DC) {
  const HWND window = Handle();
  drawn_state_ = WindowState(window);
  AddBarState(drawn_state_, window, SB_CTL);
  if (GetWindowLongPtrW(window, GWL_STYLE) & SBS_VERT) VertDrawScroll(DC);
  else HorzDrawScroll(DC);
}

bool TScrollBarStyleHook::HandleMessage(HWND Window, TMessage& Message) {
  if (Window != Handle() || OverridesStylePaint()) return false;
  switch (Message.Msg) {
    case WM_PAINT: AnswerPaint(Window, Message, [&](HDC dc) { Paint(dc); }); return true;
    case WM_ERASEBKGND: Message.Result = 1; return true;
    default: return false;
  }
}

void TScrollBarStyleHook::AfterMessage(HWND Window, const TMessage& Message) {
  if (Window != Handle() || OverridesStylePaint() || Message.Msg == WM_PAINT || Message.Msg == WM_DESTROY) return;
  // Reading the bar's state asks the bar itself: no state is read after those questions.
  if (Message.Msg == SBM_GETSCROLLINFO || Message.Msg == SBM_GETPOS || Message.Msg == SBM_GETRANGE ||
      Message.Msg == SBM_GETSCROLLBARINFO)
    return;
  std::vector<int32_t> state = WindowState(Window);
  AddBarState(state, Window, SB_CTL);
  // The bar also draws itself while the mouse works it: painted over once that is done.
  const bool mouse = Message.Msg == WM_LBUTTONUP || Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_CAPTURECHANGED;
  if (state != drawn_state_ || mouse) PaintNow(Window, false, [&](HDC dc) { Paint(dc); });
}

}  // namespace vcl
