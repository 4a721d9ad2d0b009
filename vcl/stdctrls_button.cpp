// The push button over the system's BUTTON class, and the scroll bar over SCROLLBAR.
#include <algorithm>

#include "vcl/change.h"
#include "vcl/forms.h"
#include "vcl/free_watch.h"
#include "vcl/stdctrls.h"

namespace vcl {

// ---- Buttons --------------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {}

// A new button starts at 75 by 25 pixels at the parent's origin, tab-stoppable, in the button face
// colour.
TCustomButton::TCustomButton(TComponent* AOwner) : TButtonControl(AOwner) {
  // The system button tracks the mouse and reports the click itself (BN_CLICKED).
  SetControlStyle({csSetCaption, csDoubleClicks});
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  // Parent colour is off, so the button keeps clBtnFace whatever colour its parent has.
  SetParentColor(false);
  SetColor(clBtnFace);
}

void TCustomButton::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, L"BUTTON");
  // The Default flag picks the button style only when the window is created; SetDefault restyles
  // an existing window itself.
  Params.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TCustomButton::SetDefault(bool Value) {
  // Nothing happens unless the flag really changes.
  if (!vcl::Change(default_, Value)) return;
  // An owner-drawn button keeps its style and draws the default frame itself.
  if (HandleAllocated() && (GetWindowLongW(Handle(), GWL_STYLE) & BS_TYPEMASK) != BS_OWNERDRAW)
    SendMessageW(Handle(), BM_SETSTYLE, Value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  // Repainted even when no style message was sent, so an owner-drawn button redraws its own
  // default frame.
  Invalidate();
}

void TCustomButton::Click() {
  // A nonzero ModalResult goes to the parent form before the inherited click runs; with no parent
  // form the button only clicks.
  if (modal_result_ != 0)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modal_result_);
  inherited::Click();
}

void TCustomButton::CMDialogKey(TMessage& Message) {
  // Enter presses only a Default button, and Escape only a Cancel button.
  const bool pressed = (Message.WParam == VK_RETURN && default_) || (Message.WParam == VK_ESCAPE && cancel_);
  // GetKeyState is negative while a key is held, so Alt or Ctrl with Enter or Escape is not taken;
  // CanFocus keeps hidden or disabled buttons out.
  if (pressed && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_CONTROL) >= 0 && CanFocus()) {
    Click();
    // A result of 1 marks the key as used.
    Message.Result = 1;
    return;
  }
  // Keys the button does not take go to DefaultHandler.
  DefaultHandler(Message);
}

void TCustomButton::Dispatch(TMessage& Message) {
  // Colour messages are answered before any other message.
  if (AnswerCtlColor(this, Message)) return;
  switch (Message.Msg) {
    case CN_COMMAND:
      // CN_COMMAND is the notification reflected back from the parent; only BN_CLICKED clicks, and
      // other codes stop here without reaching the inherited handler.
      if (HIWORD(Message.WParam) == BN_CLICKED) Click();
      return;
    case CM_DIALOGKEY: return CMDialogKey(Message);
    case CM_DIALOGCHAR:
      // The character clicks the button when the caption marks it with a single ampersand, e.g.
      // 'x' for "E&xit".
      if (IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && CanFocus()) {
        Click();
        Message.Result = 1;
      }
      return;
    default: return inherited::Dispatch(Message);
  }
}

// ---- TScrollBar -----------------------------------------------------------------------------

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle({csFramed, csDoubleClicks});
  // The height is the system's horizontal scroll bar height, so a new bar is as thick as the
  // system's own bars.
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
  SetTabStop(true);
}

void TScrollBar::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, L"SCROLLBAR");
  // The orientation is fixed when the window is created, which is why SetKind recreates the
  // window.
  Params.Style |= kind_ == sbHorizontal ? SBS_HORZ : SBS_VERT;
}

void TScrollBar::CreateWnd() {
  inherited::CreateWnd();
  // UpdateScrollInfo does nothing without a window, so a range and position set before creation
  // reach the window only here.
  UpdateScrollInfo();
}

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (!vcl::Change(kind_, Value)) return;
  // Width and height swap, so a 121-wide horizontal bar becomes 121 high when made vertical; this
  // is skipped while loading.
  if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
  RecreateWnd();
}

// With a page, the thumb stops page size minus one short of max: min 0, max 100 and page 10 give
// 91. A page of 0 or 1 gives max, and std::max keeps the result at least min.
int TScrollBar::MaxPosition() const { return page_size_ > 1 ? std::max(min_, max_ - page_size_ + 1) : max_; }

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  // An inverted range is refused before any field changes.
  if (AMax < AMin) throw EInvalidOperation(L"Scroll bar property out of range");
  // This compares against the requested position, before clamping.
  const bool changed = APosition != position_;
  min_ = AMin;
  max_ = AMax;
  // The page shrinks to the size of the range: min 0, max 4 and page 10 leave a page of 5.
  if (page_size_ > max_ - min_ + 1) page_size_ = max_ - min_ + 1;
  position_ = std::clamp(APosition, min_, MaxPosition());
  UpdateScrollInfo();
  // OnChange fires when the request differed from the old position or clamping moved it: at
  // position 50, SetParams(50, 0, 20) leaves 20 and fires.
  if (changed || position_ != APosition) Change();
}

void TScrollBar::SetPageSize(int Value) {
  // The page may span at most the whole range, which is max - min + 1 positions.
  if (Value < 0 || Value > max_ - min_ + 1) throw EInvalidOperation(L"Scroll bar property out of range");
  page_size_ = Value;
  // A bigger page lowers MaxPosition, so SetParams clamps the position again and sends everything
  // to the window.
  SetParams(position_, min_, max_);
}

void TScrollBar::UpdateScrollInfo() {
  if (!HandleAllocated()) return;
  // SIF_ALL sends range, page and position in one call; the last argument redraws the bar.
  SCROLLINFO si{sizeof si, SIF_ALL, min_, max_, static_cast<UINT>(page_size_), position_, 0};
  SetScrollInfo(Handle(), SB_CTL, &si, TRUE);
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
  if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::CNScroll(TMessage& Message) {
  // Request codes above scEndScroll are reported to OnScroll as scEndScroll.
  const auto code = static_cast<TScrollCode>(std::min<int>(LOWORD(Message.WParam), scEndScroll));
  int pos = position_;
  switch (LOWORD(Message.WParam)) {
    case SB_LINEUP: pos -= small_change_; break;
    case SB_LINEDOWN: pos += small_change_; break;
    case SB_PAGEUP: pos -= large_change_; break;
    case SB_PAGEDOWN: pos += large_change_; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      // The 32-bit tracking position is read from the bar rather than the 16-bit position the
      // message carries.
      GetScrollInfo(Handle(), SB_CTL, &si);
      pos = si.nTrackPos;
      break;
    }
    case SB_TOP: pos = min_; break;
    // Bottom asks for max; the clamp below lowers it to MaxPosition when there is a page.
    case SB_BOTTOM: pos = max_; break;
    default: break;
  }
  // At 91 with max 100 and page 10, a line down asks for 92 and is clamped back to 91.
  pos = std::clamp(pos, min_, MaxPosition());
  // OnScroll may free the bar.
  const TFreeWatch self(this);
  Scroll(code, pos);
  // OnScroll may have changed pos through its reference; what it leaves is applied only if the bar
  // still exists.
  if (!self.Gone()) SetPosition(pos);
}

void TScrollBar::Dispatch(TMessage& Message) {
  if (AnswerCtlColor(this, Message)) return;
  switch (Message.Msg) {
    case CN_HSCROLL:
    // Scroll requests arrive reflected from the parent as CN_HSCROLL or CN_VSCROLL.
    case CN_VSCROLL: return CNScroll(Message);
    default: return inherited::Dispatch(Message);
  }
}

}  // namespace vcl
