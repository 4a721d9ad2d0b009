#include "vcl/stylehooks.h"

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

namespace vcl {

namespace {

constexpr UINT_PTR kSubclassId = 0x4B53;  // one id for every hook: a window has at most one

// Every window a hook subclasses now.
std::vector<HWND>& HookedWindows() {
  static std::vector<HWND> windows;
  return windows;
}

void Forget(std::vector<HWND>& List, HWND Window) {
  const auto found = std::find(List.begin(), List.end(), Window);
  if (found != List.end()) List.erase(found);
}

TRect ClientRectOf(HWND Window) {
  RECT r{};
  GetClientRect(Window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

bool IsEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// The parts of a scroll bar of R's size, relative to its top-left corner.
struct ScrollParts {
  TRect first, second, track, thumb;
};

ScrollParts PartsOf(const TRect& R, bool Vertical, const SCROLLINFO& Info, bool Enabled) {
  const int width = R.Right - R.Left, height = R.Bottom - R.Top;
  const int length = Vertical ? height : width, thickness = Vertical ? width : height;
  const int arrow = std::min(thickness, length / 2);
  const int track = length - 2 * arrow;
  // Along the bar from Start for Size: a rectangle across its whole thickness.
  auto along = [&](int start, int size) {
    return Vertical ? TRect{0, start, width, start + size} : TRect{start, 0, start + size, height};
  };
  ScrollParts parts{along(0, arrow), along(length - arrow, arrow), along(arrow, track), {}};
  const int64_t range = static_cast<int64_t>(Info.nMax) - Info.nMin + 1;
  const int64_t page = Info.nPage;
  const int min_thumb = std::max(6, thickness / 2);
  if (!Enabled || range <= 0 || page >= range || track < min_thumb) return parts;
  int thumb = page > 0 ? static_cast<int>(track * page / range) : thickness;
  thumb = std::clamp(thumb, min_thumb, track);
  const int64_t max_pos = range - std::max<int64_t>(page, 1);
  const int64_t pos = std::clamp<int64_t>(static_cast<int64_t>(Info.nPos) - Info.nMin, 0, std::max<int64_t>(max_pos, 0));
  const int offset = max_pos > 0 ? static_cast<int>((track - thumb) * pos / max_pos) : 0;
  parts.thumb = along(arrow + offset, thumb);
  return parts;
}

// The scroll state a painted bar depends on, to tell when it must be painted again.
void AddBarState(std::vector<int32_t>& State, HWND Window, int Bar) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(Window, Bar, &info)) info = SCROLLINFO{};
  State.insert(State.end(), {info.nMin, info.nMax, static_cast<int32_t>(info.nPage), info.nPos});
}

std::vector<int32_t> WindowState(HWND Window) {
  RECT r{};
  GetWindowRect(Window, &r);
  return {static_cast<int32_t>(GetWindowLongPtrW(Window, GWL_STYLE)), IsWindowEnabled(Window) ? 1 : 0,
          r.right - r.left, r.bottom - r.top};
}

void Fill(HDC DC, const TRect& R, COLORREF Color) {
  const HBRUSH brush = CreateSolidBrush(Color);
  FillRect(DC, AsRECT(&R), brush);
  DeleteObject(brush);
}

// Answers a child's colour request (its edit box or list) with the style's field colours.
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

// Messages after which the system may have drawn a combo box's face itself.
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

// Paints on a window's own DC now, when it is on screen.
template <class F>
void PaintNow(HWND Window, bool NonClient, F Paint) {
  if (!Window || !IsWindowVisible(Window)) return;
  const HDC dc = NonClient ? GetWindowDC(Window) : GetDC(Window);
  if (!dc) return;
  try {
    Paint(dc);
  } catch (...) {
    ReleaseDC(Window, dc);
    throw;
  }
  ReleaseDC(Window, dc);
}

// The text of line Index of a combo box window (CB_GETLBTEXT), empty when there is none.
String ComboLine(HWND Window, int Index) {
  if (!Window || Index < 0) return {};
  const LONG_PTR style = GetWindowLongPtrW(Window, GWL_STYLE);
  // An owner-drawn list without strings holds numbers, not text.
  if ((style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) && !(style & CBS_HASSTRINGS)) return {};
  const LRESULT length = SendMessageW(Window, CB_GETLBTEXTLEN, static_cast<WPARAM>(Index), 0);
  if (length <= 0) return {};
  String text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(Window, CB_GETLBTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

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

// The drop-down button of a combo box window of that client rectangle.
TRect ComboButton(const TRect& Client, bool RightToLeft) {
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  if (RightToLeft) return {Client.Left + 2, Client.Top + 2, Client.Left + 2 + width, Client.Bottom - 2};
  return {Client.Right - 2 - width, Client.Top + 2, Client.Right - 2, Client.Bottom - 2};
}

}  // namespace

// ---- Shared pictures -------------------------------------------------------------------------

namespace detail {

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
    if (!IsEmpty(parts.track))
      services->DrawElement(memory, services->GetElementDetails(Vertical ? tsUpperTrackVertNormal : tsUpperTrackHorzNormal),
                            parts.track);
    if (thumb)
      services->DrawElement(memory, services->GetElementDetails(Vertical ? tsThumbBtnVertNormal : tsThumbBtnHorzNormal),
                            parts.thumb);
    const TThemedScrollBar first = Vertical ? (thumb ? tsArrowBtnUpNormal : tsArrowBtnUpDisabled)
                                            : (thumb ? tsArrowBtnLeftNormal : tsArrowBtnLeftDisabled);
    const TThemedScrollBar second = Vertical ? (thumb ? tsArrowBtnDownNormal : tsArrowBtnDownDisabled)
                                             : (thumb ? tsArrowBtnRightNormal : tsArrowBtnRightDisabled);
    services->DrawElement(memory, services->GetElementDetails(first), parts.first);
    services->DrawElement(memory, services->GetElementDetails(second), parts.second);
  }
  BitBlt(DC, R.Left, R.Top, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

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
  try {
    if (Control) canvas.Font()->Assign(Control->Font());
    Paint(&canvas);
  } catch (...) {
    canvas.SetHandle(nullptr);
    throw;
  }
  canvas.SetHandle(nullptr);
}

}  // namespace detail

// ---- TStyleHook ------------------------------------------------------------------------------

TStyleHook::~TStyleHook() { Uninstall(); }

HWND TStyleHook::Handle() const { return control_ && control_->HandleAllocated() ? control_->Handle() : nullptr; }

void TStyleHook::Install(TWinControl* AControl) {
  Uninstall();
  control_ = AControl;
  main_ = AControl->Handle();
  if (!SubclassWindow(main_)) {
    main_ = nullptr;
    throw EOSError(L"Cannot put a style hook on the window of " + AControl->ClassName());
  }
  Attached();
}

void TStyleHook::Uninstall() {
  for (HWND window : windows_) {
    RemoveWindowSubclass(window, &SubclassProc, kSubclassId);
    Forget(HookedWindows(), window);
  }
  windows_.clear();
  main_ = nullptr;
  // The control may be going: a hook still at work in one of its messages paints nothing more.
  control_ = nullptr;
}

void TStyleHook::Release() {
  Uninstall();
  if (depth_ > 0) dying_ = true;
  else delete this;
}

bool TStyleHook::IsHooked(HWND Window) {
  const auto& hooked = HookedWindows();
  return Window && std::find(hooked.begin(), hooked.end(), Window) != hooked.end();
}

bool TStyleHook::SubclassWindow(HWND Window) {
  if (!Window || IsSubclassed(Window)) return Window != nullptr;
  if (!SetWindowSubclass(Window, &SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) return false;
  windows_.push_back(Window);
  HookedWindows().push_back(Window);
  return true;
}

bool TStyleHook::IsSubclassed(HWND Window) const {
  return std::find(windows_.begin(), windows_.end(), Window) != windows_.end();
}

void TStyleHook::Unsubclass(HWND Window) {
  RemoveWindowSubclass(Window, &SubclassProc, kSubclassId);
  Forget(windows_, Window);
  Forget(HookedWindows(), Window);
}

LRESULT TStyleHook::CallDefault(HWND Window, const TMessage& Message) {
  return DefSubclassProc(Window, Message.Msg, Message.WParam, Message.LParam);
}

bool TStyleHook::HandleMessage(HWND, TMessage&) { return false; }
void TStyleHook::AfterMessage(HWND, const TMessage&) {}

bool TStyleHook::OverridesStylePaint() const {
  return control_ && control_->ControlStyle().Contains(csOverrideStylePaint);
}

COLORREF TStyleHook::StyleRGB(TColor Color) {
  return static_cast<COLORREF>(ColorToRGB(StyleServices()->GetSystemColor(Color)));
}

LRESULT CALLBACK TStyleHook::SubclassProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam, UINT_PTR,
                                          DWORD_PTR RefData) {
  auto* hook = reinterpret_cast<TStyleHook*>(RefData);
  TMessage message{Msg, WParam, LParam, 0};
  LRESULT result = 0;
  ++hook->depth_;
  try {
    if (Msg == WM_NCDESTROY) {
      result = DefSubclassProc(Window, Msg, WParam, LParam);
      if (Window == hook->main_) {
        // The control's window goes: so does its hook.
        if (hook->OnWindowDestroyed) hook->OnWindowDestroyed(hook);
        hook->Release();
      } else {
        hook->Unsubclass(Window);
      }
    } else if (!hook->dying_ && hook->HandleMessage(Window, message)) {
      result = message.Result;
    } else {
      result = DefSubclassProc(Window, Msg, WParam, LParam);
      message.Result = result;
      if (!hook->dying_ && hook->IsSubclassed(Window)) hook->AfterMessage(Window, message);
    }
  } catch (...) {
    // Painting in the style is an extra: a failure there must not take the window's own
    // handling of the message with it.
  }
  if (--hook->depth_ == 0 && hook->dying_) delete hook;
  return result;
}

// ---- TScrollingStyleHook ---------------------------------------------------------------------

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

// ---- TScrollBarStyleHook ---------------------------------------------------------------------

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

// ---- TListViewStyleHook ----------------------------------------------------------------------

HWND TListViewStyleHook::Header() const {
  const HWND window = Handle();
  return window ? FindWindowExW(window, nullptr, WC_HEADERW, nullptr) : nullptr;
}

void TListViewStyleHook::Attached() { SubclassWindow(Header()); }

void TListViewStyleHook::DrawHeaderSection(TCanvas* Canvas, TRect R, int, const String& Text, bool IsPressed,
                                           bool IsBackground) {
  TCustomStyleServices* services = StyleServices();
  const HDC dc = Canvas->Handle();
  const TThemedHeader part = IsBackground ? thHeaderItemRightNormal : IsPressed ? thHeaderItemPressed : thHeaderItemNormal;
  services->DrawElement(dc, services->GetElementDetails(part), R);
  if (Text.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, StyleRGB(clBtnText));
  RECT text{R.Left + 6, R.Top, R.Right - 6, R.Bottom};
  DrawTextW(dc, Text.c_str(), static_cast<int>(Text.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void TListViewStyleHook::PaintHeader(HDC DC) {
  const HWND header = Header();
  if (!header || !DC) return;
  detail::PaintOnCanvas(DC, Control(), [&](TCanvas* canvas) {
    const int count = std::max(0, Header_GetItemCount(header));
    std::vector<int> order(static_cast<size_t>(count));
    if (count > 0 && !Header_GetOrderArray(header, count, order.data()))
      for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
    int right = 0;
    for (int i = 0; i < count; ++i) {
      const int item = order[static_cast<size_t>(i)];
      RECT r{};
      Header_GetItemRect(header, item, &r);
      wchar_t text[256] = {};
      HDITEMW info{};
      info.mask = HDI_TEXT;
      info.pszText = text;
      info.cchTextMax = 256;
      Header_GetItem(header, item, &info);
      DrawHeaderSection(canvas, {r.left, r.top, r.right, r.bottom}, item, text, false, false);
      right = std::max<int>(right, r.right);
    }
    const TRect client = ClientRectOf(header);
    const TRect rest{right, 0, client.Right + 2, client.Bottom};
    if (!IsEmpty(rest)) DrawHeaderSection(canvas, rest, -1, String(), false, true);
  });
}

bool TListViewStyleHook::HandleMessage(HWND Window, TMessage& Message) {
  if (Window == Handle()) {
    // The header may come later (on a change to the report view).
    if (!IsSubclassed(Header())) SubclassWindow(Header());
    return TScrollingStyleHook::HandleMessage(Window, Message);
  }
  if (OverridesStylePaint()) return false;
  switch (Message.Msg) {
    case WM_PAINT: AnswerPaint(Window, Message, [&](HDC dc) { PaintHeader(dc); }); return true;
    case WM_ERASEBKGND: Message.Result = 1; return true;
    default: return false;
  }
}

// ---- TComboBoxStyleHook ----------------------------------------------------------------------

TComboBoxStyleHook::~TComboBoxStyleHook() {
  Uninstall();
  if (field_brush_) DeleteObject(field_brush_);
}

TComboBoxStyle TComboBoxStyleHook::Style() {
  auto* combo = dynamic_cast<TCustomComboBox*>(Control());
  return combo ? combo->Style() : csDropDown;
}

TRect TComboBoxStyleHook::ButtonRect() {
  if (Style() == csSimple || !Handle()) return {};
  return ComboButton(ClientRectOf(Handle()), Control()->BiDiMode() == bdRightToLeft);
}

TRect TComboBoxStyleHook::ItemRect() {
  const TRect client = Handle() ? ClientRectOf(Handle()) : TRect{};
  TRect item{client.Left + 3, client.Top + 3, client.Right - 3, client.Bottom - 3};
  const TRect button = ButtonRect();
  if (Control() && Control()->BiDiMode() == bdRightToLeft) item.Left = button.Right + 2;
  else item.Right = button.Left - 2;
  return item;
}

int TComboBoxStyleHook::ItemIndex() const {
  const HWND window = Handle();
  return window ? static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0)) : -1;
}

void TComboBoxStyleHook::DrawItem(TCanvas* Canvas, int Index, const TRect& R, bool Selected) {
  DrawLine(Canvas, R, ComboLine(Handle(), Index), Selected);
}

void TComboBoxStyleHook::PaintBorder(TCanvas* Canvas) {
  const HWND window = Handle();
  if (!window) return;
  detail::DrawComboFace(Canvas->Handle(), ClientRectOf(window), ButtonRect(), IsWindowEnabled(window) != FALSE);
}

void TComboBoxStyleHook::PaintFace(HDC DC, bool Selected) {
  const TComboBoxStyle style = Style();
  if (style == csSimple || !DC) return;
  const TRect item = ItemRect();
  // A canvas for each step, inside the step's saved state: restoring the state takes the
  // canvas's font and brush out of the DC behind the canvas's back.
  int saved = SaveDC(DC);
  // The edit box paints itself there.
  if (style == csDropDown) ExcludeClipRect(DC, item.Left, item.Top, item.Right, item.Bottom);
  detail::PaintOnCanvas(DC, Control(), [&](TCanvas* canvas) { PaintBorder(canvas); });
  RestoreDC(DC, saved);
  if (style == csDropDown) return;
  saved = SaveDC(DC);
  IntersectClipRect(DC, item.Left, item.Top, item.Right, item.Bottom);
  detail::PaintOnCanvas(DC, Control(), [&](TCanvas* canvas) { DrawItem(canvas, ItemIndex(), item, Selected); });
  RestoreDC(DC, saved);
}

bool TComboBoxStyleHook::HandleMessage(HWND Window, TMessage& Message) {
  if (Window != Handle()) return false;
  if (AnswerColorRequest(Message, field_brush_)) return true;
  if (OverridesStylePaint() || Style() == csSimple) return false;
  switch (Message.Msg) {
    case WM_PAINT: AnswerPaint(Window, Message, [&](HDC dc) { PaintOnScreen(dc); }); return true;
    case WM_ERASEBKGND: Message.Result = 1; return true;
    default: return false;
  }
}

void TComboBoxStyleHook::AfterMessage(HWND Window, const TMessage& Message) {
  if (Window != Handle() || OverridesStylePaint() || Style() == csSimple || !MayRedrawCombo(Message.Msg)) return;
  PaintNow(Window, false, [&](HDC dc) { PaintOnScreen(dc); });
}

void TComboBoxStyleHook::PaintOnScreen(HDC DC) {
  const HWND window = Handle();
  if (Style() == csDropDown) {
    // Round the edit box, which paints itself, the field's colour: nothing else paints there.
    const TRect item = ItemRect();
    const int saved = SaveDC(DC);
    if (const HWND edit = FindWindowExW(window, nullptr, WC_EDITW, nullptr)) {
      RECT r{};
      GetWindowRect(edit, &r);
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
      ExcludeClipRect(DC, r.left, r.top, r.right, r.bottom);
    }
    Fill(DC, item, StyleRGB(clWindow));
    RestoreDC(DC, saved);
  }
  PaintFace(DC, GetFocus() == window);
}

// ---- TComboBoxExStyleHook --------------------------------------------------------------------

TComboBoxExStyleHook::~TComboBoxExStyleHook() {
  Uninstall();
  if (field_brush_) DeleteObject(field_brush_);
}

HWND TComboBoxExStyleHook::Combo() const {
  const HWND window = Handle();
  return window ? FindWindowExW(window, nullptr, WC_COMBOBOXW, nullptr) : nullptr;
}

TRect TComboBoxExStyleHook::EditRect() const {
  const HWND window = Handle();
  const HWND edit = window ? reinterpret_cast<HWND>(SendMessageW(window, CBEM_GETEDITCONTROL, 0, 0)) : nullptr;
  if (!window || !edit) return {};
  RECT outer{}, inner{};
  GetWindowRect(window, &outer);
  GetWindowRect(edit, &inner);
  return {inner.left - outer.left, inner.top - outer.top, inner.right - outer.left, inner.bottom - outer.top};
}

void TComboBoxExStyleHook::Attached() { SubclassWindow(Combo()); }

void TComboBoxExStyleHook::DrawComboBox(HDC DC) {
  const HWND window = Handle();
  if (!window || !DC) return;
  const HWND combo = Combo();
  const TRect client = ClientRectOf(combo ? combo : window);
  const TRect button = ComboButton(client, Control()->BiDiMode() == bdRightToLeft);
  const bool enabled = IsWindowEnabled(window) != FALSE;
  detail::DrawComboFace(DC, client, button, enabled);
  const int index = static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0));
  String text;
  if (index >= 0) {
    wchar_t buffer[256] = {};
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = buffer;
    item.cchTextMax = 256;
    if (SendMessageW(window, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) text = buffer;
  }
  const TRect line{client.Left + 3, client.Top + 3, button.Left - 2, client.Bottom - 3};
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, line.Left, line.Top, line.Right, line.Bottom);
  detail::PaintOnCanvas(DC, Control(), [&](TCanvas* canvas) { DrawLine(canvas, line, text, false); });
  RestoreDC(DC, saved);
}

void TComboBoxExStyleHook::Paint(HDC DC) {
  const int saved = SaveDC(DC);
  const TRect edit = EditRect();
  if (edit.Right > edit.Left) ExcludeClipRect(DC, edit.Left, edit.Top, edit.Right, edit.Bottom);
  DrawComboBox(DC);
  RestoreDC(DC, saved);
}

bool TComboBoxExStyleHook::HandleMessage(HWND Window, TMessage& Message) {
  if (AnswerColorRequest(Message, field_brush_)) return true;
  if (Window == Handle()) {
    if (!IsSubclassed(Combo())) SubclassWindow(Combo());
    return false;
  }
  if (OverridesStylePaint() || (GetWindowLongPtrW(Window, GWL_STYLE) & CBS_DROPDOWNLIST) == CBS_SIMPLE) return false;
  switch (Message.Msg) {
    case WM_PAINT: AnswerPaint(Window, Message, [&](HDC dc) { Paint(dc); }); return true;
    case WM_ERASEBKGND: Message.Result = 1; return true;
    default: return false;
  }
}

void TComboBoxExStyleHook::AfterMessage(HWND Window, const TMessage& Message) {
  if (Window == Handle() || OverridesStylePaint() || !MayRedrawCombo(Message.Msg)) return;
  if ((GetWindowLongPtrW(Window, GWL_STYLE) & CBS_DROPDOWNLIST) == CBS_SIMPLE) return;
  PaintNow(Window, false, [&](HDC dc) { Paint(dc); });
}

}  // namespace vcl
