// What the design-time dialogs share: their form files are resources named after their classes,
// and their controls are found by the names the form file gives them.
#pragma once

#include <initializer_list>
#include <utility>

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

// Offers Form's methods to the plain (TNotifyEvent) event properties of its form file, by name.
template <class F>
void RegisterHandlers(F* Form, std::initializer_list<std::pair<const wchar_t*, void (F::*)(vcl::TObject*)>> Handlers) {
  for (const auto& [name, method] : Handlers)
    Form->template RegisterMethod<vcl::TNotifyEvent>(
        name, [Form, method = method](vcl::TObject* Sender) { (Form->*method)(Sender); });
}

}  // namespace ka_formres
