// TComboBoxStyleHook: a combo box's frame, drop-down button and selected item.
#include "vcl/stylehooks_detail.h"

#include <commctrl.h>

namespace vcl {

using namespace detail::stylehooks;

namespace {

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

}  // namespace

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

}  // namespace vcl
