// Unit ka_freeze: freeze windows. A freeze window covers a control with a still image (its look
// before a change) while the control changes underneath; transitions then play on its canvas.
// A control inside a parent gets a child window in the same parent; a top-level form gets a
// topmost popup at its place that follows the form when it moves and hides with it. The popup of
// an ended freeze is kept, empty and out of the way, for the next freeze of a form, until the
// effects let their kept frame memory go.
#pragma once

#include <windows.h>

#include "vcl/types.h"

namespace vcl {
class TCanvas;
class TControl;
}  // namespace vcl

namespace ka_bitmap {
class TkaBitmap;
}

namespace ka_freeze {

// Covers the part ARect (the control's own coordinates) of AControl with a window showing
// AFrozenImage (not owned: the caller frees it after unfreezing) and returns that window's
// canvas. nullptr, and nothing changes, when the control is frozen already.
vcl::TCanvas* FreezeControlProc(vcl::TControl* AControl, const vcl::TRect& ARect, ka_bitmap::TkaBitmap* AFrozenImage);
// Removes the control's freeze window. AShow (for a frozen form) shows the form topmost first.
// Nothing happens for a control that is not frozen.
void UnFreezeControlProc(vcl::TControl* AControl, bool AShow);

// A component that gives the form it belongs to a shape: a freeze popup over that form is cut to
// the shape, so every frame of a transition keeps it. The first such component among the form's
// components counts; its region stays its own.
class IFormShape {
 public:
  virtual ~IFormShape() = default;
  // The form's shape in its own coordinates; 0 for none.
  virtual HRGN Region() const = 0;
};

void Initialize();
// Forgets the freeze records and frees the kept popup; windows still frozen keep their freeze
// windows.
void Finalize();

}  // namespace ka_freeze
