#include "controls/ka_frozen_change.h"

#include "vcl/free_watch.h"
#include "vcl/scope.h"

namespace ka_controls {

bool FrozenChange(ka_ani::TkaAnimation* Animation, vcl::TControl* Control, const std::function<void()>& Change,
                  std::optional<bool> ForceUpdate) {
  if (!Animation) {
    Change();
    return true;
  }
  // Laying the freeze and playing serve messages: a handler (the animation's OnStart or OnFinish,
  // a timer, a click) may free the control or the animation meanwhile.
  const vcl::TFreeWatch control(Control), animation(Animation);
  if (ForceUpdate) Animation->SetForceControlUpdate(false);
  Animation->FreezeControl(Control, vcl::Rect(0, 0, Control->Width(), Control->Height()), nullptr);
  if (control.Gone()) return false;
  if (animation.Gone()) {
    Change();
    return !control.Gone();
  }
  if (ForceUpdate) Animation->SetForceControlUpdate(*ForceUpdate);
  {
    // An animation freed meanwhile lifted its freeze itself.
    vcl::ScopeExit restore([&] {
      if (!animation.Gone()) Animation->Restore();
    });
    Change();
    if (!animation.Gone()) Animation->Execute();
  }
  return !control.Gone();
}

}  // namespace ka_controls
