// The style engine: which style hook class serves which control class, and the hooks it puts on
// control windows while a custom style is active. TStyleManager switches the style; the engine
// then puts a hook on every control window of a registered class, and on each window made while
// the style stays active.
#pragma once

#include "vcl/classes.h"
#include "vcl/themes.h"

namespace vcl {

// Which style hook class serves which control class, and the hooks in place.
class TStyleEngine {
 public:
  // Controls of ControlClass (and of classes derived from it, unless they have a registration
  // of their own) get a hook of HookClass, a TStyleHook class; the latest registration counts.
  void RegisterStyleHook(TClass ControlClass, TClass HookClass);
  void UnRegisterStyleHook(TClass ControlClass, TClass HookClass);
  // The hook class for a control of that class (nullptr: none).
  TClass HookClassFor(TClass ControlClass) const;
  // Hooks installed now.
  int HookCount() const;
};

class TStyleManager {
 public:
  static bool IsCustomStyleActive();
  // A copy of Style becomes the active style; nullptr returns to the system look. Hooks go on
  // every control window of this thread, and come off again.
  static void SetStyle(const TCustomStyle* Style);
  // By name: the built-in style's name, or "Windows" for the system look. EInvalidOperation for
  // any other name.
  static void SetStyle(const String& Name);
  static TCustomStyleServices* ActiveStyle() { return StyleServices(); }
  static TStyleEngine* Engine();
};

}  // namespace vcl
