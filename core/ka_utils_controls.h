// Part of unit ka_utils: where a control's client area and bounds lie.
#pragma once

#include "vcl/types.h"

namespace vcl {
class TControl;
}

namespace ka_utils {

using vcl::TPoint;
using vcl::TRect;

// Offset of the client area from the control's outer top-left corner (frame and caption);
// (0, 0) for a control that is not windowed.
TPoint GetClientOrigin(vcl::TControl* AControl);
// The client rectangle in the coordinates of the control's own outer rectangle.
TRect GetRealClientRect(vcl::TControl* AControl);
// The control's BoundsRect, in its parent's client coordinates (screen ones for a form).
TRect GetRealBoundsRect(vcl::TControl* AControl);

}  // namespace ka_utils
