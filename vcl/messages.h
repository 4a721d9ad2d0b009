// Window messages as the controls see them: the generic message record, the typed views the
// controls read, the private control messages and the method type of a window procedure.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace vcl {

// One message travelling through a control's window procedure. Result is what the window
// procedure returns to the system (or to Perform).
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;

  uint16_t WParamLo() const { return LOWORD(WParam); }
  uint16_t WParamHi() const { return HIWORD(WParam); }
  uint16_t LParamLo() const { return LOWORD(LParam); }
  uint16_t LParamHi() const { return HIWORD(LParam); }
};

// A window procedure bound to an object: what WindowProc holds and MakeObjectInstance wraps.
using TWndMethod = std::function<void(TMessage&)>;

// What a control's WindowProc holds. A window method may be replaced at any time, also while it
// runs (a hook that takes itself out, or one put in during a message it passes on): the running
// one lives on until it returns, as a bound method would, so its captures stay valid.
class TWndMethodHolder {
 public:
  TWndMethodHolder() : method_(std::make_shared<const TWndMethod>()) {}
  TWndMethodHolder& operator=(TWndMethod Method) {
    method_ = std::make_shared<const TWndMethod>(std::move(Method));
    return *this;
  }
  // A copy of the method held, to chain to from a replacement.
  operator TWndMethod() const { return *method_; }
  explicit operator bool() const { return static_cast<bool>(*method_); }
  // Not a call operator: a std::function made from this holder would wrap it rather than copy
  // the method it holds.
  void Call(TMessage& Message) const {
    const std::shared_ptr<const TWndMethod> running = method_;
    (*running)(Message);
  }
  // The method's own callable when it is of type T, as std::function::target gives it.
  template <class T>
  const T* target() const {
    return method_->template target<T>();
  }

 private:
  std::shared_ptr<const TWndMethod> method_;
};

// Private control messages. Their numbers are fixed: other code (hooks, other modules) matches them.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
constexpr UINT CM_CANCELMODE = CM_BASE + 4;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_HITTEST = CM_BASE + 10;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_RELEASE = CM_BASE + 33;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
constexpr UINT CM_HINTSHOW = CM_BASE + 48;
constexpr UINT CM_RECREATEWND = CM_BASE + 51;
constexpr UINT CM_INVALIDATE = CM_BASE + 52;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;

// Notifications a parent reflects back to the child control that sent them: CN_BASE + the message.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;

// Typed views of a message: each reads and writes the fields of the one record it wraps.
struct TWMPaint {
  TMessage& M;
  HDC DC() const { return reinterpret_cast<HDC>(M.WParam); }
};

struct TWMEraseBkgnd {
  TMessage& M;
  HDC DC() const { return reinterpret_cast<HDC>(M.WParam); }
};

struct TWMMouse {
  TMessage& M;
  WPARAM Keys() const { return M.WParam; }
  int XPos() const { return static_cast<int16_t>(LOWORD(M.LParam)); }
  int YPos() const { return static_cast<int16_t>(HIWORD(M.LParam)); }
  POINT Pos() const { return {XPos(), YPos()}; }
};

struct TWMSize {
  TMessage& M;
  WPARAM SizeType() const { return M.WParam; }
  int Width() const { return LOWORD(M.LParam); }
  int Height() const { return HIWORD(M.LParam); }
};

struct TWMMove {
  TMessage& M;
  int XPos() const { return static_cast<int16_t>(LOWORD(M.LParam)); }
  int YPos() const { return static_cast<int16_t>(HIWORD(M.LParam)); }
};

struct TWMTimer {
  TMessage& M;
  UINT_PTR TimerID() const { return M.WParam; }
};

struct TWMKey {
  TMessage& M;
  uint16_t CharCode() const { return LOWORD(M.WParam); }
  LPARAM KeyData() const { return M.LParam; }
};
using TCMDialogChar = TWMKey;

struct TWMWindowPosMsg {
  TMessage& M;
  WINDOWPOS* WindowPos() const { return reinterpret_cast<WINDOWPOS*>(M.LParam); }
};

struct TWMNCHitTest {
  TMessage& M;
  int XPos() const { return static_cast<int16_t>(LOWORD(M.LParam)); }
  int YPos() const { return static_cast<int16_t>(HIWORD(M.LParam)); }
};

inline LPARAM PointToLParam(POINT p) {
  return MAKELPARAM(static_cast<uint16_t>(p.x), static_cast<uint16_t>(p.y));
}

// A callable window procedure bound to Method, for SetWindowLongPtr(GWLP_WNDPROC) or a window
// class. The window handle is not passed on: the method's object knows its window. Exceptions the
// method lets through go to Application->HandleException. Free it with FreeObjectInstance once no
// window uses it.
void* MakeObjectInstance(TWndMethod Method);
void FreeObjectInstance(void* ObjectInstance);

// What an object instance does with an exception its method lets through (the application
// installs its handler at start-up). Without a handler the exception is dropped: it must not
// unwind through the system's frames.
extern void (*WndProcExceptionHandler)();

// A hidden window whose messages go to Method (timers, the application's own window).
HWND AllocateHWnd(TWndMethod Method);
void DeallocateHWnd(HWND Wnd);

}  // namespace vcl
