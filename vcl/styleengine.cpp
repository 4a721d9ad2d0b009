/*
 * Keeps one table of control-class to hook-class registrations, seeded with the built-in pairs,
 * and a list of the hooks now installed, keyed by their control's window. SetStyle takes every
 * hook off, switches the active style, and when a style is set it registers AttachToNewWindow for
 * windows made later and attaches a hook to every existing control window of the thread. Each hook
 * is looked up through HookClassFor, which walks the control's class chain. A hook whose control
 * window is destroyed calls back through OnWindowDestroyed so the list drops it before the hook
 * frees itself.
 */
#include "vcl/styleengine.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"
#include "vcl/stylehooks.h"
#include "vcl/window_created.h"

namespace vcl {

namespace {

// Window enumeration callbacks are stdcall on 32-bit Windows, which a lambda cannot be.
BOOL CALLBACK AddWindow(HWND window, LPARAM list) {
  // LPARAM carries the vector that ThreadControls passes to EnumThreadWindows.
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

BOOL CALLBACK AddWindowAndChildren(HWND top, LPARAM list) {
  AddWindow(top, list);
  // EnumChildWindows also visits children of children, so each top-level window is followed by its
  // descendants.
  EnumChildWindows(top, AddWindow, list);
  return TRUE;
}

// RDW_FRAME and RDW_ALLCHILDREN are needed because hooks paint frames, scroll bars and child
// windows, not only client areas.
BOOL CALLBACK RedrawVisibleWindow(HWND top, LPARAM) {
  if (IsWindowVisible(top))
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return TRUE;
}

// Every control window of this thread, parents before their children.
std::vector<TWinControl*> ThreadControls() {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), AddWindowAndChildren, reinterpret_cast<LPARAM>(&windows));
  std::vector<TWinControl*> controls;
  for (HWND window : windows)
    if (TWinControl* control = FindControl(window)) controls.push_back(control);
  return controls;
}

void RedrawThreadWindows() { EnumThreadWindows(GetCurrentThreadId(), RedrawVisibleWindow, 0); }

struct Registration {
  TClass control;
  TClass hook;
};

struct EngineState;
// Declared ahead so the lambda in Attach can reach the single state object.
EngineState& State();

struct EngineState {
  std::vector<Registration> registrations;
  std::vector<std::pair<HWND, TStyleHook*>> hooks;  // installed hooks by their control's window

  // HookClassFor scans this list from the back, so anything later appended by RegisterStyleHook
  // overrides these entries for the same class.
  EngineState() {
    registrations = {
        {TScrollBar::StaticClass(), TScrollBarStyleHook::StaticClass()},
        {TCustomEdit::StaticClass(), TEditStyleHook::StaticClass()},
        {TCustomMemo::StaticClass(), TScrollingStyleHook::StaticClass()},
        {TCustomListBox::StaticClass(), TScrollingStyleHook::StaticClass()},
        {TCustomTreeView::StaticClass(), TScrollingStyleHook::StaticClass()},
        {TScrollBox::StaticClass(), TScrollingStyleHook::StaticClass()},
        {TCustomListView::StaticClass(), TListViewStyleHook::StaticClass()},
        {TCustomComboBox::StaticClass(), TComboBoxStyleHook::StaticClass()},
        {TCustomComboBoxEx::StaticClass(), TComboBoxExStyleHook::StaticClass()},
    };
  }

  void Attach(TWinControl* control) {
    if (!control->HandleAllocated()) return;
    const HWND window = control->Handle();
    // There is one hook per window, so a control reached both by SetStyle's sweep and by the
    // window-created handler is attached once.
    if (std::any_of(hooks.begin(), hooks.end(), [&](const auto& h) { return h.first == window; })) return;
    const TClass hook_class = TStyleManager::Engine()->HookClassFor(control->ClassType());
    if (!hook_class) return;
    // The unique_ptr frees the hook if the class is not a TStyleHook or if Install throws
    // EOSError.
    std::unique_ptr<TObject> made(hook_class->Create());
    auto* hook = dynamic_cast<TStyleHook*>(made.get());
    if (!hook) return;
    hook->OnWindowDestroyed = [](TStyleHook* gone) { State().Forget(gone); };
    hook->Install(control);
    // Ownership passes to the hooks list only after Install succeeded; from then on only Release
    // frees it.
    made.release();
    hooks.emplace_back(window, hook);
  }

  // Takes every hook off.
  void DetachAll() {
    // The live list is emptied before any hook is released, so nothing walks entries that are
    // being freed.
    std::vector<std::pair<HWND, TStyleHook*>> taken;
    taken.swap(hooks);
    for (auto& [window, hook] : taken) hook->Release();
  }

  // The hook of a window being destroyed: it frees itself.
  void Forget(TStyleHook* hook) {
    // Reached from OnWindowDestroyed on WM_NCDESTROY, just before the hook releases itself.
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [&](const auto& h) { return h.second == hook; }),
                hooks.end());
  }
};

EngineState& State() {
  // Built on first use, so the built-in registrations exist before the first RegisterStyleHook or
  // lookup.
  static EngineState state;
  return state;
}

// A window made while a style is active.
void AttachToNewWindow(TWinControl* Control) { State().Attach(Control); }

}  // namespace

void TStyleEngine::RegisterStyleHook(TClass ControlClass, TClass HookClass) {
  // A null class, or a hook class not derived from TStyleHook, is refused; duplicate pairs are
  // accepted.
  if (!ControlClass || !HookClass || !HookClass->InheritsFrom(TStyleHook::StaticClass()))
    throw EInvalidOperation(L"A style hook class is registered for a control class");
  State().registrations.push_back({ControlClass, HookClass});
}

void TStyleEngine::UnRegisterStyleHook(TClass ControlClass, TClass HookClass) {
  auto& list = State().registrations;
  // Every matching pair goes, so an earlier registration for the same control class takes over
  // again; hooks already installed stay.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Registration& r) { return r.control == ControlClass && r.hook == HookClass; }),
             list.end());
}

TClass TStyleEngine::HookClassFor(TClass ControlClass) const {
  const auto& list = State().registrations;
  // The search runs level by level: the control's own class first, then its parent. For a class
  // derived from TScrollBox with no entry of its own, the first level finds nothing and the next
  // level yields TScrollingStyleHook.
  for (TClass c = ControlClass; c; c = c->ClassParent()) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (it->control == c) return it->hook;
  }
  return nullptr;
}

int TStyleEngine::HookCount() const { return static_cast<int>(State().hooks.size()); }

TStyleEngine* TStyleManager::Engine() {
  static TStyleEngine engine;
  return &engine;
}

void TStyleManager::SetStyle(const TCustomStyle* Style) {
  // Hooks off first: a hook never paints with a style other than the one it was put on for.
  State().DetachAll();
  detail::SetActiveCustomStyle(Style);
  // With nullptr, windows made later get no hook.
  detail::SetWindowCreatedHandler(Style ? &AttachToNewWindow : nullptr);
  if (Style) {
    for (TWinControl* control : ThreadControls()) State().Attach(control);
  }
  // This also runs when returning to the system look, so windows repaint parts the hooks had
  // drawn.
  RedrawThreadWindows();
}

bool TStyleManager::IsCustomStyleActive() { return detail::ActiveCustomStyle() != nullptr; }

void TStyleManager::SetStyle(const String& Name) {
  // The cast picks the pointer overload.
  if (SameText(Name, detail::kSystemStyleName)) return SetStyle(static_cast<const TCustomStyle*>(nullptr));
  if (SameText(Name, NightStyle().Name)) return SetStyle(&NightStyle());
  throw EInvalidOperation(L"Style '" + Name + L"' not found");
}

}  // namespace vcl
