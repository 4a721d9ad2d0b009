/*
 * Places a gallery page on its sheet and reads its controls, and holds the helpers pages share:
 * the form-file reader, named click handlers and a wait that keeps serving messages.
 */
#include "demo/gallery_page.h"

#include <windows.h>

#include "vcl/forms.h"

namespace demo {

TGalleryPage::TGalleryPage(vcl::TComponent* AOwner) : inherited(AOwner) {
  SetBevelOuter(vcl::bvNone);
}

void TGalleryPage::Open(vcl::TWinControl* Parent) {
  SetParent(Parent);
  SetAlign(vcl::alClient);
  ReadOwnForm(this);
  // Runs after the read, so a page's FormRead finds every part its file made.
  FormRead();
}

void ReadOwnForm(vcl::TComponent* Instance) {
  if (!vcl::InitInheritedComponent(Instance))
    throw vcl::EResNotFound(L"Resource " + vcl::UpperCase(Instance->ClassName()) + L" not found");
}

void TGalleryPage::OnClickOf(const vcl::String& HandlerName, std::function<void()> Action) {
  RegisterMethod<vcl::TNotifyEvent>(HandlerName, [Action = std::move(Action)](vcl::TObject*) { Action(); });
}

void Settle(unsigned Ms) {
  const DWORD until = GetTickCount() + Ms;
  do {
    vcl::Application->ProcessMessages();
    Sleep(10);
  } while (int(until - GetTickCount()) > 0);
}

}  // namespace demo
