// Finding a component read from a form file by its class.
#pragma once

#include "vcl/classes.h"

// The first component of Owner of exactly the class C; nil when none.
template <class C>
C* FindOfClass(vcl::TComponent& Owner) {
  for (int i = 0; i < Owner.ComponentCount(); ++i)
    if (Owner.Components(i)->ClassType() == C::StaticClass()) return static_cast<C*>(Owner.Components(i));
  return nullptr;
}
