// A form in the shape of an ellipse that plays a transition when it is shown and another when it
// is hidden; it closes itself a moment after it has appeared.
#include <windows.h>

#include "effects/ka_ani.h"
#include "effects/ka_form.h"
#include "packages/ka_package.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  ka_package::Initialize();  // the library's start-up, before any of its classes is used
  {
    vcl::TForm* form = nullptr;
    vcl::Application->CreateForm(form);
    form->SetColor(vcl::clTeal);
    auto* show = new ka_ani::TkaAnimation(form);
    show->SetEffect(L"[ FADE ] - DiamondSlideOut");
    auto* hide = new ka_ani::TkaAnimation(form);
    hide->SetEffect(L"[ FADE ] - Fade");
    auto* animated = new ka_form::TkaAnimationForm(form);
    animated->SetShowAnimation(show);
    animated->SetHideAnimation(hide);
    // The form's shape and size: every pixel of the mask that is not black (the MaskColor).
    vcl::TBitmap* mask = animated->Mask()->Bitmap();
    mask->SetSize(360, 240);
    mask->Canvas()->Brush()->SetColor(vcl::clBlack);
    mask->Canvas()->FillRect(vcl::Rect(0, 0, 360, 240));
    mask->Canvas()->Brush()->SetColor(vcl::clWhite);
    mask->Canvas()->Ellipse(0, 0, 360, 240);
    animated->InitFormHandle();  // done by itself when the form comes from a form file

    vcl::TTimer timer(nullptr);
    timer.SetInterval(500);
    timer.SetOnTimer([&](vcl::TObject*) {
      timer.SetEnabled(false);
      form->Close();  // plays the hide transition; the main form closed ends the application
    });
    form->Show();  // plays the show transition
    vcl::Application->Run();
  }
  ka_package::Finalize();  // the library's shut-down, after the last of its objects has gone
  return 0;
}
