/*
 * Locates a windowed control's client area relative to its outer top-left corner by comparing two
 * screen positions, then shifts the client rectangle by that offset.
 */
#include "core/ka_utils_controls.h"
#include "vcl/controls_wincontrol.h"

namespace ka_utils {

TPoint GetClientOrigin(vcl::TControl* AControl) {
  if (!dynamic_cast<vcl::TWinControl*>(AControl)) return {};
  const TPoint client_origin = AControl->ClientOrigin();
  TPoint control_origin{AControl->Left(), AControl->Top()};
  // Without a parent, Left and Top are screen coordinates already.
  if (AControl->Parent()) control_origin = AControl->Parent()->ClientToScreen(control_origin);
  // Both points are now in screen coordinates: a form at (100, 50) whose client area starts at
  // screen (108, 80) gives (8, 30).
  return {client_origin.X - control_origin.X, client_origin.Y - control_origin.Y};
}

TRect GetRealClientRect(vcl::TControl* AControl) {
  const TRect client = AControl->ClientRect();
  const TPoint origin = GetClientOrigin(AControl);
  return {client.Left + origin.X, client.Top + origin.Y, client.Right + origin.X, client.Bottom + origin.Y};
}

TRect GetRealBoundsRect(vcl::TControl* AControl) { return AControl->BoundsRect(); }

}  // namespace ka_utils
