#include "effects/ka_grabclass_frame.h"

#include "core/ka_winapi.h"
#include "vcl/controls_canvas.h"

namespace ka_grabclass::detail {

namespace {

constexpr int kAway = -30000;  // a place off every screen

RECT OuterRect(HWND Window) {
  RECT r{};
  GetWindowRect(Window, &r);
  return r;
}

// A scroll bar control of the system made to show the bars of another window in turn: the system
// draws it as it draws a window's own bars, also where that window's printing does not.
class ScratchBar {
 public:
  ScratchBar()
      : window_(CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"SCROLLBAR", nullptr, WS_POPUP, kAway, kAway, 1,
                                1, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {}
  ~ScratchBar() {
    if (window_) DestroyWindow(window_);
  }
  ScratchBar(const ScratchBar&) = delete;
  ScratchBar& operator=(const ScratchBar&) = delete;

  // Paints bar Bar of Window as it shows at R (Window's coordinates) into DC.
  void Draw(HWND Window, HDC DC, int Bar, const RECT& R, const ka_winapi::tagSCROLLBARINFO& Info) {
    if (!window_) return;
    TakeOver(Window, Bar, R, Info);
    const int saved = SaveDC(DC);
    vcl::MoveWindowOrg(DC, R.left, R.top);
    IntersectClipRect(DC, 0, 0, R.right - R.left, R.bottom - R.top);
    Paint(DC);
    RestoreDC(DC, saved);
  }

 private:
  // The bar's orientation, size, range, page, position and disabled arrows.
  void TakeOver(HWND Window, int Bar, const RECT& R, const ka_winapi::tagSCROLLBARINFO& Info) {
    SetWindowLongPtrW(window_, GWL_STYLE, WS_POPUP | (Bar == SB_VERT ? SBS_VERT : SBS_HORZ));
    SetWindowPos(window_, nullptr, 0, 0, R.right - R.left, R.bottom - R.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    SCROLLINFO scroll{sizeof scroll, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(Window, Bar, &scroll);
    scroll.fMask = SIF_ALL;
    SetScrollInfo(window_, SB_CTL, &scroll, FALSE);
    UINT arrows = ESB_ENABLE_BOTH;
    if (Info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) {
      arrows = ESB_DISABLE_BOTH;
    } else {
      if (Info.rgstate[1] & STATE_SYSTEM_UNAVAILABLE) arrows |= ESB_DISABLE_LTUP;
      if (Info.rgstate[5] & STATE_SYSTEM_UNAVAILABLE) arrows |= ESB_DISABLE_RTDN;
    }
    EnableWindow(window_, TRUE);
    EnableScrollBar(window_, SB_CTL, arrows);
    if (!IsWindowEnabled(Window)) EnableWindow(window_, FALSE);
  }

  // The system paints only a bar that could show: the window is marked visible while it paints,
  // but never shown (and lies far off the screen).
  void Paint(HDC DC) {
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    SetWindowLongPtrW(window_, GWL_STYLE, style | WS_VISIBLE);
    SendMessageW(window_, WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    SetWindowLongPtrW(window_, GWL_STYLE, style);
  }

  HWND window_;
};

// Bar's rectangle in Window's coordinates; empty when the bar is not shown.
RECT BarRect(HWND Window, LONG Object, ka_winapi::tagSCROLLBARINFO& Info) {
  Info = {};
  Info.cbSize = sizeof Info;
  if (!ka_winapi::MyGetScrollBarInfo(Window, Object, Info) || (Info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) return {};
  const RECT outer = OuterRect(Window);
  RECT r = Info.rcScrollBar;
  OffsetRect(&r, -outer.left, -outer.top);
  return IsRectEmpty(&r) ? RECT{} : r;
}

}  // namespace

void DrawSystemFrame(HWND Window, HDC DC) {
  const RECT outer = OuterRect(Window);
  RECT r{0, 0, outer.right - outer.left, outer.bottom - outer.top};
  const LONG_PTR style = GetWindowLongPtrW(Window, GWL_STYLE), ex_style = GetWindowLongPtrW(Window, GWL_EXSTYLE);
  if (style & WS_BORDER) {
    // The system's line round a client edge is the face colour.
    FrameRect(DC, &r, GetSysColorBrush((ex_style & WS_EX_CLIENTEDGE) ? COLOR_3DFACE : COLOR_WINDOWFRAME));
    InflateRect(&r, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
  }
  if (!(ex_style & WS_EX_CLIENTEDGE)) return;
  const ka_winapi::HTHEME theme = ka_winapi::GetWindowTheme ? ka_winapi::GetWindowTheme(Window) : nullptr;
  if (theme && ka_winapi::DrawThemeBackground) {
    // A themed control draws its theme's border over the edge's width.
    const int saved = SaveDC(DC);
    ExcludeClipRect(DC, r.left + GetSystemMetrics(SM_CXEDGE), r.top + GetSystemMetrics(SM_CYEDGE),
                    r.right - GetSystemMetrics(SM_CXEDGE), r.bottom - GetSystemMetrics(SM_CYEDGE));
    ka_winapi::DrawThemeBackground(theme, DC, 0, 0, &r, nullptr);
    RestoreDC(DC, saved);
  } else {
    DrawEdge(DC, &r, EDGE_SUNKEN, BF_RECT);
  }
}

void DrawSystemScrollBars(HWND Window, HDC DC) {
  ka_winapi::tagSCROLLBARINFO vert_info, horz_info;
  const RECT vert = BarRect(Window, OBJID_VSCROLL, vert_info), horz = BarRect(Window, OBJID_HSCROLL, horz_info);
  if (IsRectEmpty(&vert) && IsRectEmpty(&horz)) return;
  ScratchBar scratch;
  if (!IsRectEmpty(&vert)) scratch.Draw(Window, DC, SB_VERT, vert, vert_info);
  if (!IsRectEmpty(&horz)) scratch.Draw(Window, DC, SB_HORZ, horz, horz_info);
  if (IsRectEmpty(&vert) || IsRectEmpty(&horz)) return;
  // The system's bars may reach one pixel into the corner, which keeps their ends.
  const RECT corner{horz.right, vert.bottom, vert.right, horz.bottom};
  FillRect(DC, &corner, GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace ka_grabclass::detail
