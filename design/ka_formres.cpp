/*
 * Reads a form from the resource named after its class, throwing EResNotFound when none exists.
 */
#include "design/ka_formres.h"

#include "vcl/streaming.h"

namespace ka_formres {

void LoadFormResource(vcl::TComponent* Form) {
  if (!vcl::InitInheritedComponent(Form))
    throw vcl::EResNotFound(L"Resource " + vcl::UpperCase(Form->ClassName()) + L" not found");
}

}  // namespace ka_formres
