// Shared by the source files of the controls unit only.
#pragma once

#include "vcl/controls_control.h"

namespace vcl {

namespace detail {
// The control under the pointer (it was sent CM_MOUSEENTER last), nullptr when none.
extern TControl* mouse_control;
// The control holding the mouse, nullptr when none.
extern TControl* capture_control;
// The window property that names a window's control.
const wchar_t* ControlProp();
// Forgets a control being freed as the source or target of a drag (cancelling its drag).
void ForgetDragControl(TControl* Control);
}  // namespace detail

}  // namespace vcl
