// The unit's start-up: its controls registered for form files.
#include "controls/ka_controls.h"

namespace ka_controls {

void Initialize() {
  vcl::RegisterClasses({TkaXButton::StaticClass(), TkaButtonLabel::StaticClass()});
}

void Finalize() {}

}  // namespace ka_controls
