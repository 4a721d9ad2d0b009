// Unit ka_controls: a container's change played as one blocking transition. The control is
// frozen under a window showing its present look, changed underneath, and the transition to its
// new look plays on the freeze window while the caller waits.
#pragma once

#include <functional>
#include <optional>

#include "effects/ka_ani.h"
#include "vcl/controls_control.h"

namespace ka_controls {

// Without Animation only Change runs. ForceUpdate (the page containers): the animation's
// ForceControlUpdate is off while the control is captured and takes that value afterwards.
// The freeze is lifted also when Change or the transition raises. False when a handler run
// meanwhile freed Control: the caller must then touch nothing of it.
bool FrozenChange(ka_ani::TkaAnimation* Animation, vcl::TControl* Control, const std::function<void()>& Change,
                  std::optional<bool> ForceUpdate = std::nullopt);

}  // namespace ka_controls
