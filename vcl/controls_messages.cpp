// TWinControl message handling: the window procedure, dispatch, reflection to children and the
// size, move, cursor and mouse-leave messages.
#include "vcl/controls_canvas.h"
#include "vcl/controls_detail.h"
#include "vcl/controls_form_links.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/free_watch.h"

namespace vcl {

namespace {
// Control messages under way on this thread: the device contexts the control canvases took are
// given back when the outermost one ends. It is counted for the thread, not for the control, as
// a message may free its control: nothing of it is touched once the message has been handled.
thread_local int messages_under_way = 0;

struct MessageUnderWay {
  MessageUnderWay() { ++messages_under_way; }
  ~MessageUnderWay() {
    if (--messages_under_way == 0) FreeDeviceContexts();
  }
  MessageUnderWay(const MessageUnderWay&) = delete;
  MessageUnderWay& operator=(const MessageUnderWay&) = delete;
};
}  // namespace

void TWinControl::MainWndProc(TMessage& Message) {
  const MessageUnderWay under_way;
  WindowProc.Call(Message);
}

void TWinControl::WndProc(TMessage& Message) {
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
      Message.Msg != WM_MOUSEHWHEEL) {
    // The pointer's enter and leave handlers and a child's handlers may free this control.
    const TFreeWatch self(this);
    if (Message.Msg == WM_MOUSEMOVE && handle_ && !tracking_leave_) {
      TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, handle_, 0};
      tracking_leave_ = TrackMouseEvent(&tme) != FALSE;
    }
    if (Message.Msg == WM_MOUSEMOVE) {
      UpdateMouseControl();
      if (self.Gone()) return;
    }
    // A graphic child under the pointer (or holding the mouse) takes the message.
    TControl* target = nullptr;
    if (detail::capture_control && detail::capture_control->Parent() == this) target = detail::capture_control;
    else if (!ComponentState().Contains(csDesigning)) {
      TWMMouse m{Message};
      target = ControlAtPos({m.XPos(), m.YPos()}, false);
    }
    if (target) {
      TWMMouse m{Message};
      TMessage forwarded = Message;
      forwarded.LParam = PointToLParam({m.XPos() - target->Left(), m.YPos() - target->Top()});
      target->WindowProc.Call(forwarded);
      Message.Result = forwarded.Result;
      if (self.Gone()) return;
      // The window's default procedure turns the right button's release into WM_CONTEXTMENU,
      // which comes back here and finds the child.
      if (Message.Msg == WM_RBUTTONUP && Message.Result == 0 && handle_)
        DefWindowProcW(handle_, Message.Msg, Message.WParam, Message.LParam);
      return;
    }
  }
  if (IsContextMenuKey(Message) && handle_) {
    Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle_), static_cast<LPARAM>(-1));
    Message.Result = 0;
    return;
  }
  if (Message.Msg == WM_NCDESTROY) {
    inherited::WndProc(Message);
    RemovePropW(handle_, detail::ControlProp());
    handle_ = nullptr;
    showing_ = false;
    tracking_leave_ = false;
    return;
  }
  inherited::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: return WMPaint(Message);
    case WM_ERASEBKGND: return WMEraseBkgnd(Message);
    case WM_PRINT: return WMPrint(Message);
    case WM_PRINTCLIENT: return WMPrintClient(Message);
    case WM_SIZE: return WMSize(Message);
    case WM_MOVE: return WMMove(Message);
    case WM_SETCURSOR: return WMSetCursor(Message);
    case WM_SETFOCUS: return WMSetFocus(Message);
    case WM_KILLFOCUS: return WMKillFocus(Message);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return WMKeyDown(Message);
    case WM_KEYUP:
    case WM_SYSKEYUP: return WMKeyUp(Message);
    case WM_CHAR: return WMChar(Message);
    case WM_MOUSEACTIVATE: return WMMouseActivate(Message);
    case CM_CTL3DCHANGED: return CMCtl3DChanged(Message);
    case CM_PARENTCTL3DCHANGED: return CMParentCtl3DChanged(Message);
    case WM_SYSCHAR: return WMSysChar(Message);
    case WM_MOUSELEAVE: return WMMouseLeave(Message);
    case WM_DESTROY: return WMDestroy(Message);
    case WM_NCCALCSIZE: return WMNCCalcSize(Message);
    case WM_NCPAINT: return WMNCPaint(Message);
    case CM_SHOWINGCHANGED: return CMShowingChanged(Message);
    case CM_ENTER: return DoEnter();
    case CM_EXIT: return DoExit();
    case CM_DIALOGKEY: return Broadcast(Message);
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL: return ReflectToChild(Message);
    default: return inherited::Dispatch(Message);
  }
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (!handle_) return inherited::DefaultHandler(Message);
  Message.Result = CallWindowProcW(def_wnd_proc_, handle_, Message.Msg, Message.WParam, Message.LParam);
}

// Notifications of a child window go back to the child's control as CN_ messages.
void TWinControl::ReflectToChild(TMessage& Message) {
  HWND child = nullptr;
  switch (Message.Msg) {
    case WM_NOTIFY: child = reinterpret_cast<NMHDR*>(Message.LParam)->hwndFrom; break;
    case WM_DRAWITEM: child = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->hwndItem; break;
    case WM_MEASUREITEM: child = GetDlgItem(handle_, static_cast<int>(Message.WParam)); break;
    default: child = reinterpret_cast<HWND>(Message.LParam); break;
  }
  TWinControl* control = child != handle_ ? FindControl(child) : nullptr;
  if (control) {
    Message.Result = control->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  DefaultHandler(Message);
}

void TWinControl::WMSize(TMessage& Message) {
  UpdateBounds();
  DefaultHandler(Message);
  // The children's handlers may free this control while it aligns them.
  const TFreeWatch self(this);
  Realign();
  if (!self.Gone() && !ComponentState().Contains(csLoading)) Resize();
}

void TWinControl::WMMove(TMessage& Message) {
  UpdateBounds();
  DefaultHandler(Message);
}

void TWinControl::WMSetCursor(TMessage& Message) {
  if (LOWORD(Message.LParam) == HTCLIENT && reinterpret_cast<HWND>(Message.WParam) == handle_) {
    TCursor cursor = ScreenCursors ? ScreenCursors->Cursor() : crDefault;
    if (cursor == crDefault) {
      POINT p;
      GetCursorPos(&p);
      TControl* c = ControlAtPos(ScreenToClient({p.x, p.y}), false);
      cursor = (c ? c : this)->Cursor();
    }
    if (cursor != crDefault && ScreenCursors) {
      ::SetCursor(ScreenCursors->Cursors(cursor));
      Message.Result = 1;
      return;
    }
  }
  DefaultHandler(Message);
}

void TWinControl::WMMouseLeave(TMessage& Message) {
  tracking_leave_ = false;
  // The enter and leave handlers may free this control.
  const TFreeWatch self(this);
  UpdateMouseControl();
  if (!self.Gone()) DefaultHandler(Message);
}

void TWinControl::WMDestroy(TMessage& Message) { DefaultHandler(Message); }

}  // namespace vcl
