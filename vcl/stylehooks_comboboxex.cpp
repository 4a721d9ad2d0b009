// TComboBoxExStyleHook: the extended combo box, its inner combo box window painted as one.
#include "vcl/stylehooks_detail.h"

#include <commctrl.h>

namespace vcl {

using namespace detail::stylehooks;

// Uninstalling first means no message reaches this hook once its brush is deleted. The base
// destructor's later Uninstall finds nothing left to do.
TComboBoxExStyleHook::~TComboBoxExStyleHook() {
  Uninstall();
  if (field_brush_) DeleteObject(field_brush_);
}

// Returns nullptr when the control has no window or no inner combo box child yet.
HWND TComboBoxExStyleHook::Combo() const {
  const HWND window = Handle();
  return window ? FindWindowExW(window, nullptr, WC_COMBOBOXW, nullptr) : nullptr;
}

// The offsets are relative to the control's outer corner. For example, an outer rectangle at (100,
// 50) and an edit box at (103, 53)–(180, 70) give {3, 3, 80, 20}.
TRect TComboBoxExStyleHook::EditRect() const {
  const HWND window = Handle();
  const HWND edit = window ? reinterpret_cast<HWND>(SendMessageW(window, CBEM_GETEDITCONTROL, 0, 0)) : nullptr;
  if (!window || !edit) return {};
  RECT outer{}, inner{};
  GetWindowRect(window, &outer);
  GetWindowRect(edit, &inner);
  return {inner.left - outer.left, inner.top - outer.top, inner.right - outer.left, inner.bottom - outer.top};
}

// The inner combo may not exist yet; in that case SubclassWindow fails and HandleMessage retries
// later.
void TComboBoxExStyleHook::Attached() { SubclassWindow(Combo()); }

void TComboBoxExStyleHook::DrawComboBox(HDC DC) {
  const HWND window = Handle();
  if (!window || !DC) return;
  const HWND combo = Combo();
  // Falls back to the control's own client area when there is no inner combo.
  const TRect client = ClientRectOf(combo ? combo : window);
  const TRect button = ComboButton(client, Control()->BiDiMode() == bdRightToLeft);
  const bool enabled = IsWindowEnabled(window) != FALSE;
  detail::DrawComboFace(DC, client, button, enabled);
  const int index = static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0));
  String text;
  if (index >= 0) {
    // cchTextMax caps the item's text at 255 characters plus the terminator.
    wchar_t buffer[256] = {};
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = buffer;
    item.cchTextMax = 256;
    if (SendMessageW(window, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) text = buffer;
  }
  const TRect line{client.Left + 3, client.Top + 3, button.Left - 2, client.Bottom - 3};
  // The saved state undoes the clip to the text line once the line is drawn.
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, line.Left, line.Top, line.Right, line.Bottom);
  detail::PaintOnCanvas(DC, Control(), [&](TCanvas* canvas) { DrawLine(canvas, line, text, false); });
  RestoreDC(DC, saved);
}

void TComboBoxExStyleHook::Paint(HDC DC) {
  const int saved = SaveDC(DC);
  const TRect edit = EditRect();
  // Without an edit box the rectangle is empty and nothing is excluded.
  if (edit.Right > edit.Left) ExcludeClipRect(DC, edit.Left, edit.Top, edit.Right, edit.Bottom);
  DrawComboBox(DC);
  RestoreDC(DC, saved);
}

bool TComboBoxExStyleHook::HandleMessage(HWND Window, TMessage& Message) {
  if (AnswerColorRequest(Message, field_brush_)) return true;
  if (Window == Handle()) {
    // Messages of the outer window pass on untouched; they only serve to subclass an inner combo
    // that did not exist at Attached.
    if (!IsSubclassed(Combo())) SubclassWindow(Combo());
    return false;
  }
  // The mask extracts the combo's type bits; simple combos paint themselves.
  if (OverridesStylePaint() || (GetWindowLongPtrW(Window, GWL_STYLE) & CBS_DROPDOWNLIST) == CBS_SIMPLE) return false;
  switch (Message.Msg) {
    case WM_PAINT: AnswerPaint(Window, Message, [&](HDC dc) { Paint(dc); }); return true;
    // Reporting the background as erased keeps the window from erasing over the face that WM_PAINT
    // draws.
    case WM_ERASEBKGND: Message.Result = 1; return true;
    default: return false;
  }
}

void TComboBoxExStyleHook::AfterMessage(HWND Window, const TMessage& Message) {
  // Only the inner combo's messages that MayRedrawCombo accepts repaint the face.
  if (Window == Handle() || OverridesStylePaint() || !MayRedrawCombo(Message.Msg)) return;
  if ((GetWindowLongPtrW(Window, GWL_STYLE) & CBS_DROPDOWNLIST) == CBS_SIMPLE) return;
  PaintNow(Window, false, [&](HDC dc) { Paint(dc); });
}

}  // namespace vcl
