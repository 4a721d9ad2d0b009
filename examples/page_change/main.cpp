// A form with two pages: a moment after the form appears, the second page replaces the first
// through a transition, then the program ends (exit code 0 once the change has played).
#include <windows.h>

#include "effects/ka_ani.h"
#include "packages/ka_package.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

// A transition on a control blocks until it has played.
void ShowSecondPage(vcl::TForm* form, vcl::TControl* first, vcl::TControl* second) {
  ka_ani::TkaAnimation animation(nullptr);
  animation.SetEffect(L"[ FADE ] - CircleSlideOut");
  animation.SetTime(500);  // ms
  animation.FreezeControlClient(form, form->ClientRect(), nullptr);  // the present look stays on screen
  first->SetVisible(false);  // the change, hidden by the freeze
  second->SetVisible(true);
  animation.Execute();  // plays the transition to the new look and returns when it has ended
  animation.Restore();
}

vcl::TPanel* AddPage(vcl::TForm* form, vcl::TColor colour, const wchar_t* caption) {
  auto* page = new vcl::TPanel(form);
  page->SetParent(form);
  page->SetAlign(vcl::alClient);
  page->SetColor(colour);
  page->SetCaption(caption);
  return page;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  ka_package::Initialize();  // the library's start-up, before any of its classes is used
  bool changed = false;
  {
    vcl::TForm* form = nullptr;
    vcl::Application->CreateForm(form);
    form->SetCaption(L"Page change");
    form->SetBounds(100, 100, 400, 260);
    vcl::TPanel* first = AddPage(form, vcl::clNavy, L"First page");
    vcl::TPanel* second = AddPage(form, vcl::clMaroon, L"Second page");
    second->SetVisible(false);

    vcl::TTimer timer(nullptr);
    timer.SetInterval(500);
    timer.SetOnTimer([&](vcl::TObject*) {
      timer.SetEnabled(false);
      ShowSecondPage(form, first, second);
      changed = second->Visible();
      form->Close();  // the main form: ends the application
    });
    vcl::Application->Run();
  }
  ka_package::Finalize();  // the library's shut-down, after the last of its objects has gone
  return changed ? 0 : 1;
}
