// TScrollingStyleHook: the frame and standard scroll bars of bordered windows (memo, list box,
// tree view, list view, scroll box and, through TEditStyleHook, edit).
#include "vcl/stylehooks_detail.h"

#include "vcl/extctrls.h"

#include <algorithm>
#include <utility>

namespace vcl {

using namespace detail::stylehooks;

namespace {

// Where the frame's bar lies in window coordinates, from the client area's place and size.
TRect FrameBarRect(HWND Window, bool Vertical) {
  if (!Window || !(GetWindowLongPtrW(Window, GWL_STYLE) & (Vertical ? WS_VSCROLL : WS_HSCROLL))) return {};
  RECT window{};
  GetWindowRect(Window, &window);
  POINT origin{0, 0};
  ClientToScreen(Window, &origin);
  const TRect client = ClientRectOf(Window);
  const int x = origin.x - window.left, y = origin.y - window.top;
  TRect bar = Vertical ? TRect{x + client.Right, y, x + client.Right + GetSystemMetrics(SM_CXVSCROLL), y + client.Bottom}
                       : TRect{x, y + client.Bottom, x + client.Right, y + client.Bottom + GetSystemMetrics(SM_CYHSCROLL)};
  bar.Right = std::min<int>(bar.Right, window.right - window.left);
  bar.Bottom = std::min<int>(bar.Bottom, window.bottom - window.top);
  return IsEmpty(bar) ? TRect{} : bar;
}

// Bordered lists, memos, trees and list views take the style's border; a scroll box keeps the
// system's frame.
bool TakesStyleBorder(HWND Window, TWinControl* Control) {
  const bool bordered = (GetWindowLongPtrW(Window, GWL_STYLE) & WS_BORDER) ||
                        (GetWindowLongPtrW(Window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  return bordered && !dynamic_cast<TScrollBox*>(Control);
}

}  // namespace

TRect TScrollingStyleHook::VertScrollRect() const { return FrameBarRect(Handle(), true); }
TRect TScrollingStyleHook::HorzScrollRect() const { return FrameBarRect(Handle(), false); }

void TScrollingStyleHook::DrawVertScroll(HDC DC) {
  detail::DrawScrollBarPicture(DC, VertScrollRect(), Handle(), SB_VERT, true);
}

void TScrollingStyleHook::DrawHorzScroll(HDC DC) {
  detail::DrawScrollBarPicture(DC, HorzScrollRect(), Handle(), SB_HORZ, false);
}

void TScrollingStyleHook::PaintNonClient(HDC DC) {
  const HWND window = Handle();
  if (!window || !DC) return;
  if (TakesStyleBorder(window, Control())) {
    // The outer line of the frame, as the edit border element draws it.
    RECT r{};
    GetWindowRect(window, &r);
    const TRect frame{0, 0, r.right - r.left, r.bottom - r.top};
    const int saved = SaveDC(DC);
    ExcludeClipRect(DC, 2, 2, frame.Right - 2, frame.Bottom - 2);
    StyleServices()->DrawElement(DC, StyleServices()->GetElementDetails(teEditBorderNoScrollNormal), frame);
    RestoreDC(DC, saved);
  }
  const TRect vert = VertScrollRect(), horz = HorzScrollRect();
  if (vert.Bottom > vert.Top) DrawVertScroll(DC);
  if (horz.Right > horz.Left) DrawHorzScroll(DC);
  if (vert.Bottom > vert.Top && horz.Right > horz.Left)
    Fill(DC, {vert.Left, vert.Bottom, vert.Right, horz.Bottom}, StyleRGB(clBtnFace));
}

void TScrollingStyleHook::PaintFrameScrollBars() {
  const HWND window = Handle();
  std::vector<int32_t> state = WindowState(window);
  AddBarState(state, window, SB_VERT);
  AddBarState(state, window, SB_HORZ);
  drawn_state_ = std::move(state);
  PaintNow(window, true, [&](HDC dc) { PaintNonClient(dc); });
}

bool TScrollingStyleHook::HandleMessage(HWND Window, TMessage& Message) {
  if (Window != Handle() || Message.Msg != WM_NCPAINT) return false;
  Message.Result = CallDefault(Window, Message);
  PaintFrameScrollBars();
  return true;
}

void TScrollingStyleHook::AfterMessage(HWND Window, const TMessage& Message) {
  if (Window != Handle() || Message.Msg == WM_NCPAINT || Message.Msg == WM_DESTROY) return;
  // The system draws a frame's bars straight away when their state changes (scrolling, a new
  // range): they are painted over again whenever that happened.
  std::vector<int32_t> state = WindowState(Window);
  AddBarState(state, Window, SB_VERT);
  AddBarState(state, Window, SB_HORZ);
  // A tree view draws its bars again while it paints its client.
  if (state != drawn_state_ || Message.Msg == WM_PRINT || Message.Msg == WM_PAINT) PaintFrameScrollBars();
}

}  // namespace vcl
