// What the design-time dialogs share: their form files are resources named after their classes,
// and their controls are found by the names the form file gives them.
#pragma once

#include "vcl/classes.h"

namespace ka_formres {

// Reads Form from the form file named after its class (upper case), a resource of this library
// or of the program; EResNotFound when neither has it.
void LoadFormResource(vcl::TComponent* Form);

// The component Name of Form's form file; EComponentError when it has none of that class.
template <class T>
T* FormComponent(vcl::TComponent* Form, const wchar_t* Name) {
  auto* found = dynamic_cast<T*>(Form->FindComponent(Name));
  if (!found)
    throw vcl::EComponentError(vcl::String(L"The form file of ") + Form->ClassName() + L" lacks " + Name);
  return found;
}

}  // namespace ka_formres
