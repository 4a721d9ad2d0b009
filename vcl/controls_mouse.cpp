// The mouse and controls: pointer tracking, capture, mouse messages and events, and finding the
// control at a point of the screen.
#include "vcl/controls_control.h"
#include "vcl/controls_detail.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/free_watch.h"

namespace vcl {

using detail::capture_control;
using detail::mouse_control;

TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(ssShift);
  if (keys & MK_CONTROL) s.Include(ssCtrl);
  if (keys & MK_LBUTTON) s.Include(ssLeft);
  if (keys & MK_RBUTTON) s.Include(ssRight);
  if (keys & MK_MBUTTON) s.Include(ssMiddle);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

// ---- Pointer tracking -----------------------------------------------------------------------

// Sends CM_MOUSELEAVE to the control the pointer left and CM_MOUSEENTER to the one it is over now,
// in that order. While a control holds the mouse, only it hears of its own leaving and entering.
void UpdateMouseControl() {
  POINT p;
  if (!GetCursorPos(&p)) return;
  TControl* now = FindDragTarget({p.x, p.y}, true);
  if (now && now->ComponentState().Contains(csDesigning)) now = nullptr;
  if (now == mouse_control) return;
  TControl* before = mouse_control;
  mouse_control = now;
  if (before && (!capture_control || before == capture_control)) before->Perform(CM_MOUSELEAVE);
  if (now && mouse_control == now && (!capture_control || now == capture_control)) now->Perform(CM_MOUSEENTER);
}

bool TControl::MouseCapture() const { return capture_control == this; }

void TControl::SetMouseCapture(bool Value) {
  if (MouseCapture() == Value) return;
  if (Value) {
    HWND wnd = nullptr;
    if (auto* w = dynamic_cast<TWinControl*>(this)) wnd = w->Handle();
    else if (parent_) wnd = parent_->Handle();
    if (!wnd) return;
    capture_control = this;
    SetCapture(wnd);
  } else {
    capture_control = nullptr;
    ReleaseCapture();
  }
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::WMCancelMode(TMessage&) {
  if (MouseCapture()) SetMouseCapture(false);
  control_state_.Exclude(csClicked);
}

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
  TWMMouse m{Message};
  MouseDown(Button, KeysToShiftState(m.Keys()) + Shift, m.XPos(), m.YPos());
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
  TWMMouse m{Message};
  MouseUp(Button, KeysToShiftState(m.Keys()), m.XPos(), m.YPos());
}

void TControl::WMMouse(TMessage& Message) {
  TWMMouse m{Message};
  // The window's own class sees the message first: a system control tracks and clicks itself.
  // That click's handler, and each event below, may free this control.
  const TFreeWatch self(this);
  DefaultHandler(Message);
  if (self.Gone()) return;
  switch (Message.Msg) {
    case WM_MOUSEMOVE: MouseMove(KeysToShiftState(m.Keys()), m.XPos(), m.YPos()); break;
    case WM_LBUTTONDOWN:
      if (control_style_.Contains(csClickEvents)) control_state_.Include(csClicked);
      DoMouseDown(Message, mbLeft, {});
      break;
    case WM_LBUTTONDBLCLK:
      // Controls without click events (list and combo boxes) report their double click through
      // their own notification instead.
      if (control_style_.Contains(csClickEvents)) DblClick();
      if (!self.Gone()) DoMouseDown(Message, mbLeft, {ssDouble});
      break;
    case WM_RBUTTONDOWN: DoMouseDown(Message, mbRight, {}); break;
    case WM_RBUTTONDBLCLK: DoMouseDown(Message, mbRight, {ssDouble}); break;
    case WM_MBUTTONDOWN: DoMouseDown(Message, mbMiddle, {}); break;
    case WM_MBUTTONDBLCLK: DoMouseDown(Message, mbMiddle, {ssDouble}); break;
    case WM_LBUTTONUP:
      if (control_style_.Contains(csCaptureMouse)) SetMouseCapture(false);
      if (control_state_.Contains(csClicked)) {
        control_state_.Exclude(csClicked);
        TRect r = ClientRect();
        POINT p = m.Pos();
        if (PtInRect(AsRECT(&r), p)) Click();
      }
      if (!self.Gone()) DoMouseUp(Message, mbLeft);
      break;
    case WM_RBUTTONUP: DoMouseUp(Message, mbRight); break;
    case WM_MBUTTONUP: DoMouseUp(Message, mbMiddle); break;
    default: break;
  }
}

// ---- Finding controls -----------------------------------------------------------------------

TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled) {
  POINT p{Pos.X, Pos.Y};
  HWND wnd = WindowFromPoint(p);
  if (!wnd) return nullptr;
  // WindowFromPoint passes over disabled children; go down to the deepest window there.
  for (;;) {
    POINT local = p;
    ScreenToClient(wnd, &local);
    HWND child = ChildWindowFromPointEx(wnd, local, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == wnd) break;
    wnd = child;
  }
  TWinControl* win = FindControl(wnd);
  if (!win) return nullptr;
  if (!AllowDisabled && !win->Enabled()) return nullptr;
  TControl* graphic = win->ControlAtPos(win->ScreenToClient(Pos), AllowDisabled);
  return graphic ? graphic : win;
}

TWinControl* FindVCLWindow(const TPoint& Pos) {
  HWND wnd = WindowFromPoint({Pos.X, Pos.Y});
  while (wnd) {
    if (TWinControl* c = FindControl(wnd)) return c;
    wnd = GetParent(wnd);
  }
  return nullptr;
}

}  // namespace vcl
