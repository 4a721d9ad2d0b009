// Each control's new window, told to the one layer above the controls that needs to know (the
// style engine puts its hooks on them), so that the controls name nothing above them. Defined
// where the window is made, in controls_wincontrol.cpp.
#pragma once

namespace vcl {

class TWinControl;

namespace detail {
// Called with a control once its window exists and has its font and bounds.
using TWindowCreatedHandler = void (*)(TWinControl* Control);
// The handler from now on; nullptr: none. One at a time: the latest call counts.
void SetWindowCreatedHandler(TWindowCreatedHandler Handler);
}  // namespace detail

}  // namespace vcl
