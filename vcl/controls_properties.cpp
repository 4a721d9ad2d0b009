// The smaller platform properties of controls: bidirectional mode, Ctl3D, padding, touch
// settings and gestures, key events, the mouse wheel and activation, OnCanResize and the place
// of custom-aligned children.
#include "vcl/change.h"
#include "vcl/controls_control.h"
#include "vcl/controls_form_links.h"
#include "vcl/controls_margins.h"
#include "vcl/controls_touch.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/free_watch.h"
#include "vcl/menus.h"

namespace vcl {

// ---- TMargins, TPadding, TTouchManager ------------------------------------------------------

void TMargins::SetBounds(int ALeft, int ATop, int ARight, int ABottom) {
  // Equal values return before Changed, so no realign happens and OnChange does not fire.
  if (left_ == ALeft && top_ == ATop && right_ == ARight && bottom_ == ABottom) return;
  left_ = ALeft;
  top_ = ATop;
  right_ = ARight;
  bottom_ = ABottom;
  Changed();
}

void TMargins::Changed() {
  // Margins affect placement only for a control that aligns with margins and has a parent. Other
  // controls skip the realign, but OnChange still fires.
  if (control_ && control_->AlignWithMargins() && control_->Parent()) control_->Parent()->Realign();
  if (OnChange) OnChange(this);
}

void TMargins::Assign(TPersistent* Source) {
  auto* m = dynamic_cast<TMargins*>(Source);
  // A source that is not a TMargins goes to the inherited Assign. Going through SetBounds means
  // four values cause at most one Changed.
  if (!m) return inherited::Assign(Source);
  SetBounds(m->left_, m->top_, m->right_, m->bottom_);
}

void TPadding::Changed() {
  // Padding places the control's own children, so only a windowed control realigns itself. For any
  // other control, only OnChange runs.
  if (auto* w = dynamic_cast<TWinControl*>(Control())) w->Realign();
  if (OnChange) OnChange(this);
}

void TControl::SetAlignWithMargins(bool Value) {
  if (vcl::Change(align_with_margins_, Value)) RequestAlign();
}

void TTouchManager::Assign(TPersistent* Source) {
  auto* t = dynamic_cast<TTouchManager*>(Source);
  if (!t) return inherited::Assign(Source);
  // The four settings are copied directly, with no change notification.
  gestures_ = t->gestures_;
  gesture_options_ = t->gesture_options_;
  parent_tablet_options_ = t->parent_tablet_options_;
  tablet_options_ = t->tablet_options_;
}

// ---- Bidirectional mode ---------------------------------------------------------------------

void TControl::SetBiDiMode(TBiDiMode Value) {
  // Any explicit set stops following the parent, even with an equal value. CM_BIDIMODECHANGED is
  // sent only on a change.
  parent_bidi_mode_ = false;
  if (vcl::Change(bidi_mode_, Value)) Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool Value) {
  if (!vcl::Change(parent_bidi_mode_, Value)) return;
  // Turning the flag on with a parent present takes the parent's mode at once. Turning it off
  // keeps the current mode.
  if (parent_ && Value) Perform(CM_PARENTBIDIMODECHANGED);
}

void TControl::CMBiDiModeChanged(TMessage&) { Invalidate(); }

void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (!parent_bidi_mode_ || !parent_) return;
  SetBiDiMode(parent_->BiDiMode());
  // SetBiDiMode clears the flag, so it is set back here. Without this, the control would stop
  // following its parent after the first update.
  parent_bidi_mode_ = true;
}

void TWinControl::CMBiDiModeChanged(TMessage& Message) {
  // The window's reading order, alignment and scroll bar side are styles of its own.
  RecreateWnd();
  // The window is recreated with its new styles before the children are told, and the children
  // with ParentBiDiMode then take the mode.
  NotifyControls(CM_PARENTBIDIMODECHANGED);
  inherited::CMBiDiModeChanged(Message);
}

// ---- Ctl3D ----------------------------------------------------------------------------------

void TWinControl::SetCtl3D(bool Value) {
  // As with BiDiMode, an explicit set clears ParentCtl3D even when the value is unchanged.
  parent_ctl3d_ = false;
  if (vcl::Change(ctl3d_, Value)) Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool Value) {
  if (!vcl::Change(parent_ctl3d_, Value)) return;
  // Turning the flag on with a parent present takes the parent's Ctl3D at once.
  if (Parent() && Value) Perform(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMCtl3DChanged(TMessage&) {
  // Only a window with a sunken edge looks different.
  if (HandleAllocated()) {
    TCreateParams params;
    CreateParams(params);
    // The window is recreated only when the current CreateParams ask for WS_EX_CLIENTEDGE.
    // Children are notified even when no handle exists.
    if (params.ExStyle & WS_EX_CLIENTEDGE) RecreateWnd();
  }
  NotifyControls(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMParentCtl3DChanged(TMessage&) {
  if (!parent_ctl3d_ || !Parent()) return;
  SetCtl3D(Parent()->Ctl3D());
  // SetCtl3D cleared the flag, so it is set back to keep following the parent.
  parent_ctl3d_ = true;
}

// ---- Size, activation, wheel, gestures ------------------------------------------------------

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
  // NewWidth and NewHeight are passed by reference, so the handler may change them. Setting resize
  // to false refuses the change.
  bool resize = true;
  if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, resize);
  return resize;
}

TMouseActivate TControl::MouseActivate(TMouseButton Button, TShiftState Shift, int X, int Y, int HitTest) {
  TMouseActivate result = maDefault;
  if (OnMouseActivate) OnMouseActivate(this, Button, Shift, X, Y, HitTest, result);
  return result;
}

void TWinControl::WMMouseActivate(TMessage& Message) {
  // The low word is a signed hit-test code. The high word is the mouse message that caused the
  // activation.
  const int hit = static_cast<int16_t>(LOWORD(Message.LParam));
  const UINT button_message = HIWORD(Message.LParam);
  // Any message other than a right or middle down, including the X buttons, is reported as mbLeft.
  TMouseButton button = mbLeft;
  if (button_message == WM_RBUTTONDOWN) button = mbRight;
  else if (button_message == WM_MBUTTONDOWN) button = mbMiddle;
  POINT p;
  // WM_MOUSEACTIVATE carries no coordinates, so the cursor position is read and made
  // client-relative.
  GetCursorPos(&p);
  const TPoint local = ScreenToClient({p.x, p.y});
  const TShiftState shift = KeyboardShiftState();
  // The chosen value indexes this table directly, so its entries must stay in the order of
  // TMouseActivate's values.
  static constexpr LRESULT kResults[] = {0, MA_ACTIVATE, MA_ACTIVATEANDEAT, MA_NOACTIVATE, MA_NOACTIVATEANDEAT};
  const TFreeWatch self(this);
  const TMouseActivate chosen = MouseActivate(button, shift, local.X, local.Y, hit);
  // If the control was freed, Message.Result is left untouched.
  if (self.Gone()) return;
  // maDefault lets the window procedure decide whether to activate.
  if (chosen == maDefault) return DefaultHandler(Message);
  Message.Result = kResults[chosen];
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos) {
  bool handled = false;
  const TFreeWatch self(this);
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  // A handler that freed the control took the wheel with it.
  if (self.Gone()) return true;
  // A delta of 0 fires neither directional event. For example, -120 fires OnMouseWheelDown and
  // +120 fires OnMouseWheelUp, but only when OnMouseWheel left handled false.
  if (handled || WheelDelta == 0) return handled;
  if (WheelDelta < 0 && OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
  else if (WheelDelta > 0 && OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
  return handled;
}

void TControl::WMMouseWheel(TMessage& Message) {
  const TShiftState shift = KeysToShiftState(LOWORD(Message.WParam));
  // The high word is the signed delta, for example -120 for one notch toward the user. The point
  // is in screen coordinates and signed, so positions left of or above the primary monitor stay
  // negative.
  const int delta = static_cast<int16_t>(HIWORD(Message.WParam));
  const TPoint pos{static_cast<int16_t>(LOWORD(Message.LParam)), static_cast<int16_t>(HIWORD(Message.LParam))};
  if (DoMouseWheel(shift, delta, pos)) {
    Message.Result = 1;
    return;
  }
  // Unhandled, the window's procedure passes it on to the parent window.
  DefaultHandler(Message);
}

bool TControl::DoGesture(const TGestureEventInfo& EventInfo) {
  bool handled = false;
  const TFreeWatch self(this);
  if (OnGesture) OnGesture(this, EventInfo, handled);
  // A control freed by its handler counts as handled, so nothing goes on to the default procedure.
  return handled || self.Gone();
}

void TControl::WMGesture(TMessage& Message) {
  TGestureEventInfo info;
  // WParam gives the gesture's number even when GetGestureInfo fails or there is no handle.
  info.GestureID = static_cast<int>(Message.WParam);
  GESTUREINFO gesture{};
  gesture.cbSize = sizeof gesture;
  const auto handle = reinterpret_cast<HGESTUREINFO>(Message.LParam);
  // The details where the system has them; the gesture's number comes with the message.
  if (handle && GetGestureInfo(handle, &gesture)) {
    info.GestureID = static_cast<int>(gesture.dwID);
    info.Location = {gesture.ptsLocation.x, gesture.ptsLocation.y};
    info.Flags = gesture.dwFlags;
    info.Arguments = gesture.ullArguments;
  }
  if (DoGesture(info)) {
    // A handled gesture's handle is closed here. An unhandled one goes to the default procedure,
    // which closes it itself.
    if (handle) CloseGestureInfoHandle(handle);
    Message.Result = 0;
    return;
  }
  DefaultHandler(Message);
}

// ---- Keys -----------------------------------------------------------------------------------

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(wchar_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

// This returns null when there is no form, KeyPreview is off, or this control is the form. That
// last case keeps the form from previewing its own keys.
TWinControl* TWinControl::PreviewingForm() {
  IFormFocus* form = ParentFormFocus(this);
  if (!form || !form->KeyPreview() || form->FormControl() == this) return nullptr;
  return form->FormControl();
}

bool TWinControl::DoKeyDown(TMessage& Message) {
  // The form's handler, and this control's, may free this control.
  const TFreeWatch self(this);
  // The form sees the key first. If it swallows the key or frees this control, the key goes no
  // further.
  if (TWinControl* form = PreviewingForm(); form && (!form->DoKeyDown(Message) || self.Gone())) return false;
  uint16_t key = static_cast<uint16_t>(Message.WParam);
  KeyDown(key, KeyboardShiftState());
  // A handler that sets the key to 0 swallows it. Otherwise a changed key is written back so the
  // default procedure sees it.
  if (key == 0 || self.Gone()) return false;
  Message.WParam = key;
  // A short cut of the popup menu of this control or of a parent.
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0 || (key >= VK_F1 && key <= VK_F24)) {
    for (TControl* c = this; c; c = c->Parent())
      if (c->PopupMenu() && c->PopupMenu()->IsShortCut(key)) return false;
  }
  return true;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
  // The form's handler, and this control's, may free this control.
  const TFreeWatch self(this);
  // This follows the same order as DoKeyDown: the form first, then this control, and a character
  // set to 0 is swallowed.
  if (TWinControl* form = PreviewingForm(); form && (!form->DoKeyPress(Message) || self.Gone())) return false;
  wchar_t key = static_cast<wchar_t>(Message.WParam);
  KeyPress(key);
  if (key == 0 || self.Gone()) return false;
  Message.WParam = key;
  return true;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
  // The form's handler, and this control's, may free this control.
  const TFreeWatch self(this);
  // This follows the same order as DoKeyDown for key releases.
  if (TWinControl* form = PreviewingForm(); form && (!form->DoKeyUp(Message) || self.Gone())) return false;
  uint16_t key = static_cast<uint16_t>(Message.WParam);
  KeyUp(key, KeyboardShiftState());
  if (key == 0 || self.Gone()) return false;
  Message.WParam = key;
  return true;
}

void TWinControl::WMKeyUp(TMessage& Message) {
  // The default procedure runs only when no handler swallowed the key or freed the control.
  if (DoKeyUp(Message)) DefaultHandler(Message);
}

void TWinControl::WMChar(TMessage& Message) {
  if (DoKeyPress(Message)) DefaultHandler(Message);
}

// ---- Custom alignment -----------------------------------------------------------------------

void TWinControl::CustomAlignPosition(TControl* Control, int& NewLeft, int& NewTop, int& NewWidth, int& NewHeight,
                                      TRect& AlignRect, const TAlignInfo& AlignInfo) {
  // The handler may change the four New values and AlignRect. With no handler assigned, they stay
  // as given.
  if (OnAlignPosition) OnAlignPosition(this, Control, NewLeft, NewTop, NewWidth, NewHeight, AlignRect, AlignInfo);
}

bool TWinControl::CustomAlignInsertBefore(TControl* C1, TControl* C2) {
  // With no handler assigned, this answers false.
  return OnAlignInsertBefore ? OnAlignInsertBefore(this, C1, C2) : false;
}

}  // namespace vcl
