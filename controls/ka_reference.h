// Unit ka_controls: references to components the control does not own (animations, image lists),
// which may live on another form or data module.
#pragma once

#include "vcl/classes.h"

namespace ka_controls {

// Field := Value, asking Owner to hear of the new component's removal (and no longer of the old
// one's), so that Owner's Notification can clear the field.
template <class T>
void SetReference(vcl::TComponent* Owner, T*& Field, T* Value) {
  if (Field == Value) return;
  if (Field) Field->RemoveFreeNotification(Owner);
  Field = Value;
  if (Value) Value->FreeNotification(Owner);
}

}  // namespace ka_controls
