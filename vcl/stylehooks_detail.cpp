// What the hooks of several control kinds paint alike: the scroll bar's and the combo box's
// pictures in the style, and the helpers they share.
#include "vcl/stylehooks_detail.h"

#include <algorithm>
#include <cstdint>

namespace vcl {

namespace detail::stylehooks {

// If GetClientRect fails, r stays zeroed and the result is {0, 0, 0, 0}, which IsEmpty treats as
// empty.
TRect ClientRectOf(HWND Window) {
  RECT r{};
  GetClientRect(Window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

// Empty when the width or the height is zero or negative; drawing code uses this to skip parts
// with nothing to show.
bool IsEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// A brush is made for each call and deleted straight after FillRect, so no GDI object outlives the
// call.
void Fill(HDC DC, const TRect& R, COLORREF Color) {
  const HBRUSH brush = CreateSolidBrush(Color);
  FillRect(DC, AsRECT(&R), brush);
  DeleteObject(brush);
}

// Four values in a fixed order: style, enabled as 0 or 1, outer width, outer height. Callers
// compare whole vectors with != to see whether anything changed since the last paint, so the order
// and the count must stay the same from call to call.
std::vector<int32_t> WindowState(HWND Window) {
  RECT r{};
  GetWindowRect(Window, &r);
  return {static_cast<int32_t>(GetWindowLongPtrW(Window, GWL_STYLE)), IsWindowEnabled(Window) ? 1 : 0,
          r.right - r.left, r.bottom - r.top};
}

// When GetScrollInfo fails, the zeroed SCROLLINFO still adds four zeros, so the vector keeps its
// length and a bar that appears or goes away shows up as a change.
void AddBarState(std::vector<int32_t>& State, HWND Window, int Bar) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(Window, Bar, &info)) info = SCROLLINFO{};
  State.insert(State.end(), {info.nMin, info.nMax, static_cast<int32_t>(info.nPage), info.nPos});
}

// Handles only edit and list box colour messages, whose WParam is the child's DC. Brush belongs to
// the caller: it is created only while null and handed back on every later request.
bool AnswerColorRequest(TMessage& Message, HBRUSH& Brush) {
  if (Message.Msg != WM_CTLCOLOREDIT && Message.Msg != WM_CTLCOLORLISTBOX) return false;
  const HDC dc = reinterpret_cast<HDC>(Message.WParam);
  const COLORREF field = static_cast<COLORREF>(ColorToRGB(StyleServices()->GetSystemColor(clWindow)));
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(StyleServices()->GetSystemColor(clWindowText))));
  SetBkColor(dc, field);
  if (!Brush) Brush = CreateSolidBrush(field);
  Message.Result = reinterpret_cast<LRESULT>(Brush);
  return true;
}

// Any message not listed gives false; a message after which the system redraws the face needs its
// own case here.
bool MayRedrawCombo(UINT Msg) {
  switch (Msg) {
    case WM_SETFOCUS: case WM_KILLFOCUS: case WM_ENABLE: case WM_KEYDOWN: case WM_CHAR: case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: case WM_MOUSEWHEEL: case WM_SETTEXT: case WM_CAPTURECHANGED: case WM_COMMAND: case WM_SETFONT:
    case CB_SETCURSEL:
    case CB_SELECTSTRING: case CB_SHOWDROPDOWN: case CB_RESETCONTENT: case CB_DELETESTRING:
      return true;
    default: return false;
  }
}

// The whole line is filled first, so an empty Text still clears it. The text then draws
// transparently over that fill, inset 2 pixels on each side, with '&' shown as is and an ellipsis
// when it is too long.
void DrawLine(TCanvas* Canvas, const TRect& R, const String& Text, bool Selected) {
  const HDC dc = Canvas->Handle();
  Fill(dc, R, static_cast<COLORREF>(ColorToRGB(StyleServices()->GetSystemColor(Selected ? clHighlight : clWindow))));
  if (Text.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, static_cast<COLORREF>(
                       ColorToRGB(StyleServices()->GetSystemColor(Selected ? clHighlightText : clWindowText))));
  RECT text{R.Left + 2, R.Top, R.Right - 2, R.Bottom};
  DrawTextW(dc, Text.c_str(), static_cast<int>(Text.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Square to the system scroll bar width and inset 2 pixels from the client edges. With Client {0,
// 0, 120, 24} and a width of 17 the result is {101, 2, 118, 22}, or {2, 2, 19, 22} right to left.
TRect ComboButton(const TRect& Client, bool RightToLeft) {
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  if (RightToLeft) return {Client.Left + 2, Client.Top + 2, Client.Left + 2 + width, Client.Bottom - 2};
  return {Client.Right - 2 - width, Client.Top + 2, Client.Right - 2, Client.Bottom - 2};
}

}  // namespace detail::stylehooks

using namespace detail::stylehooks;

namespace {

// The parts of a scroll bar of R's size, relative to its top-left corner.
struct ScrollParts {
  // first is the up or left arrow, second the down or right arrow, and track the space between
  // them.
  TRect first, second, track, thumb;
};

ScrollParts PartsOf(const TRect& R, bool Vertical, const SCROLLINFO& Info, bool Enabled) {
  const int width = R.Right - R.Left, height = R.Bottom - R.Top;
  const int length = Vertical ? height : width, thickness = Vertical ? width : height;
  // On a bar shorter than twice its thickness the arrows share the length, and the track shrinks
  // to 0 or 1 pixel.
  const int arrow = std::min(thickness, length / 2);
  const int track = length - 2 * arrow;
  // Along the bar from Start for Size: a rectangle across its whole thickness.
  auto along = [&](int start, int size) {
    return Vertical ? TRect{0, start, width, start + size} : TRect{start, 0, start + size, height};
  };
  ScrollParts parts{along(0, arrow), along(length - arrow, arrow), along(arrow, track), {}};
  // Computed in 64 bits because nMax - nMin + 1 can exceed the int range.
  const int64_t range = static_cast<int64_t>(Info.nMax) - Info.nMin + 1;
  const int64_t page = Info.nPage;
  const int min_thumb = std::max(6, thickness / 2);
  // There is no thumb when the window is disabled, the range is empty, the page covers the range
  // or the track cannot hold the smallest thumb; parts.thumb then stays empty.
  if (!Enabled || range <= 0 || page >= range || track < min_thumb) return parts;
  // The thumb length is the page's share of the track, and it is square when nPage is 0. Example:
  // track 66, range 100 and page 10 give 6, which is raised to min_thumb 8 for a 17-pixel
  // thickness.
  int thumb = page > 0 ? static_cast<int>(track * page / range) : thickness;
  thumb = std::clamp(thumb, min_thumb, track);
  const int64_t max_pos = range - std::max<int64_t>(page, 1);
  const int64_t pos = std::clamp<int64_t>(static_cast<int64_t>(Info.nPos) - Info.nMin, 0, std::max<int64_t>(max_pos, 0));
  // Continuing the example: max_pos 90 and nPos 45 give an offset of (66 - 8) * 45 / 90 = 29, so
  // the thumb covers 46 to 54, below the 17-pixel arrow.
  const int offset = max_pos > 0 ? static_cast<int>((track - thumb) * pos / max_pos) : 0;
  parts.thumb = along(arrow + offset, thumb);
  return parts;
}

}  // namespace

namespace detail {

// R is in the DC's coordinates. The parts, computed relative to R's corner, are drawn at the
// bitmap's origin and then copied to R.Left, R.Top.
void DrawScrollBarPicture(HDC DC, const TRect& R, HWND Window, int Bar, bool Vertical) {
  if (!DC || !Window || IsEmpty(R)) return;
  const int width = R.Right - R.Left, height = R.Bottom - R.Top;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(Window, Bar, &info)) info = SCROLLINFO{};
  const ScrollParts parts = PartsOf(R, Vertical, info, IsWindowEnabled(Window) != FALSE);
  // Drawn off screen first, so that the bar never shows half painted.
  const HDC memory = CreateCompatibleDC(DC);
  const HBITMAP bitmap = CreateCompatibleBitmap(DC, width, height);
  if (!memory || !bitmap) {
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    return;
  }
  const HGDIOBJ old = SelectObject(memory, bitmap);
  TCustomStyleServices* services = StyleServices();
  if (services->Available()) {
    const bool thumb = !IsEmpty(parts.thumb);
    // The track is drawn first and the thumb over it.
    if (!IsEmpty(parts.track))
      services->DrawElement(memory, services->GetElementDetails(Vertical ? tsUpperTrackVertNormal : tsUpperTrackHorzNormal),
                            parts.track);
    if (thumb)
      services->DrawElement(memory, services->GetElementDetails(Vertical ? tsThumbBtnVertNormal : tsThumbBtnHorzNormal),
                            parts.thumb);
    // Arrows take their disabled look whenever there is no thumb, so also when the whole range
    // fits the page.
    const TThemedScrollBar first = Vertical ? (thumb ? tsArrowBtnUpNormal : tsArrowBtnUpDisabled)
                                            : (thumb ? tsArrowBtnLeftNormal : tsArrowBtnLeftDisabled);
    const TThemedScrollBar second = Vertical ? (thumb ? tsArrowBtnDownNormal : tsArrowBtnDownDisabled)
                                             : (thumb ? tsArrowBtnRightNormal : tsArrowBtnRightDisabled);
    services->DrawElement(memory, services->GetElementDetails(first), parts.first);
    services->DrawElement(memory, services->GetElementDetails(second), parts.second);
  }
  BitBlt(DC, R.Left, R.Top, width, height, memory, 0, 0, SRCCOPY);
  // The bitmap is selected out again before it is deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

// Fills the background, then draws the border over the whole client, then the button; an empty
// ButtonR leaves the button out.
void DrawComboFace(HDC DC, const TRect& Client, const TRect& ButtonR, bool Enabled) {
  TCustomStyleServices* services = StyleServices();
  Fill(DC, Client, static_cast<COLORREF>(ColorToRGB(services->GetSystemColor(clWindow))));
  services->DrawElement(DC, services->GetElementDetails(Enabled ? tcBorderNormal : tcBorderDisabled), Client);
  if (!IsEmpty(ButtonR))
    services->DrawElement(DC, services->GetElementDetails(Enabled ? tcDropDownButtonNormal : tcDropDownButtonDisabled),
                          ButtonR);
}

void PaintOnCanvas(HDC DC, TWinControl* Control, const std::function<void(TCanvas*)>& Paint) {
  TCanvas canvas;
  canvas.SetHandle(DC);
  // The DC is the caller's: the canvas lets go of it rather than free it.
  ScopeExit let_go([&] { canvas.SetHandle(nullptr); });
  // Text drawn by Paint uses the control's font; with no control, the canvas keeps its own font.
  if (Control) canvas.Font()->Assign(Control->Font());
  Paint(&canvas);
}

}  // namespace detail

}  // namespace vcl
