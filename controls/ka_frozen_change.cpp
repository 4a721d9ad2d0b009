#include "controls/ka_frozen_change.h"

namespace ka_controls {

void FrozenChange(ka_ani::TkaAnimation* Animation, vcl::TControl* Control, const std::function<void()>& Change,
                  std::optional<bool> ForceUpdate) {
  if (!Animation) {
    Change();
    return;
  }
  if (ForceUpdate) Animation->SetForceControlUpdate(false);
  Animation->FreezeControl(Control, vcl::Rect(0, 0, Control->Width(), Control->Height()), nullptr);
  if (ForceUpdate) Animation->SetForceControlUpdate(*ForceUpdate);
  try {
    Change();
    Animation->Execute();
  } catch (...) {
    Animation->Restore();
    throw;
  }
  Animation->Restore();
}

}  // namespace ka_controls
