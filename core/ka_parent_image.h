// Part of unit ka_utils: what lies under a control, painted into a canvas.
#pragma once

namespace vcl {
class TCanvas;
class TControl;
}  // namespace vcl

namespace ka_utils {

// Paints what lies under Control into Dest, Control's top-left at Dest's (0, 0): the parent's
// erased background, its face (not for forms), then the visible graphic siblings before Control
// in the parent's list that overlap it, each clipped to itself. Parent and siblings carry
// csPaintCopy while they paint; Dest's context keeps its origin and clip. Nothing without a
// control or a parent.
void GetParentImage(vcl::TControl* Control, vcl::TCanvas* Dest);

}  // namespace ka_utils
