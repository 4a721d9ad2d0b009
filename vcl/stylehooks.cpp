// The style hook: subclasses its control's windows and hands their messages to the hook of the
// control's kind (stylehooks_*.cpp) before and after the windows' own procedures.
#include "vcl/stylehooks.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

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

// A hook failed while it handled Msg. Painting in the style is an extra: a failure there must
// not take the window's own handling of the message with it. The checked build stops here, so
// that the failure is seen rather than lost.
void HookFailed([[maybe_unused]] const TStyleHook& Hook, [[maybe_unused]] UINT Msg) {
#ifdef KA_CHECKED
  std::string what = "an exception of unknown type";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::fprintf(stderr, "style hook %s failed on message 0x%04X: %s\n", ToUtf8(Hook.ClassName()).c_str(), Msg,
               what.c_str());
  std::fflush(stderr);
  std::abort();
#endif
}

}  // namespace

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
    HookFailed(*hook, Msg);
  }
  if (--hook->depth_ == 0 && hook->dying_) delete hook;
  return result;
}

}  // namespace vcl
