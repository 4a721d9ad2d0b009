// Context menus: WM_CONTEXTMENU from a right click or the keyboard, OnContextPopup, and the popup
// menu of the control (or, through the window chain, of its parent).
#include "vcl/controls_control.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/free_watch.h"
#include "vcl/menus.h"

namespace vcl {

namespace {
// A request from the keyboard carries no point.
bool InvalidPoint(const TPoint& P) { return P.X == -1 && P.Y == -1; }

TPoint MessagePos(const TMessage& Message) {
  return {static_cast<int16_t>(LOWORD(Message.LParam)), static_cast<int16_t>(HIWORD(Message.LParam))};
}
}  // namespace

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (popup_menu_ == Value) return;
  if (popup_menu_) popup_menu_->RemoveFreeNotification(this);
  popup_menu_ = Value;
  if (popup_menu_) popup_menu_->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent && AComponent == popup_menu_) popup_menu_ = nullptr;
}

void TControl::DoContextPopup(const TPoint& MousePos, bool& Handled) {
  if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
}

void TControl::WMContextMenu(TMessage& Message) {
  if (Message.Result != 0 || ComponentState().Contains(csDesigning)) return;
  TPoint pos = MessagePos(Message);
  const TPoint local = InvalidPoint(pos) ? TPoint{-1, -1} : ScreenToClient(pos);
  bool handled = false;
  const TFreeWatch self(this);
  DoContextPopup(local, handled);
  // A handler that freed the control took the request with it.
  if (handled || self.Gone()) {
    Message.Result = 1;
    return;
  }
  TPopupMenu* menu = GetPopupMenu();
  if (menu && menu->AutoPopup()) {
    Perform(WM_CANCELMODE);
    menu->SetPopupComponent(this);
    if (InvalidPoint(pos)) pos = ClientToScreen({0, 0});
    menu->Popup(pos.X, pos.Y);
    // The control may be gone now: nothing of it is touched after the menu.
    Message.Result = 1;
    return;
  }
  // A windowed control's window procedure passes the request on to the parent window.
  DefaultHandler(Message);
}

void TWinControl::WMContextMenu(TMessage& Message) {
  if (Message.Result != 0) return;
  const TPoint pos = MessagePos(Message);
  // A right click on a windowless child asks that child first.
  if (!InvalidPoint(pos) && !ComponentState().Contains(csDesigning)) {
    TControl* child = ControlAtPos(ScreenToClient(pos), false);
    if (child) {
      const TFreeWatch self(this);
      Message.Result = child->Perform(WM_CONTEXTMENU, 0, Message.LParam);
      if (Message.Result != 0 || self.Gone()) return;
    }
  }
  inherited::WMContextMenu(Message);
}

// Shift+F10 asks for the focused control's context menu. Handled here, not by the window's
// default procedure, so that F10 does not also start the window's menu mode; the menu key is
// left to the default procedure, which asks on its own.
bool TWinControl::IsContextMenuKey(const TMessage& Message) {
  return (Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN) && Message.WParam == VK_F10 &&
         GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_MENU) >= 0;
}

}  // namespace vcl
