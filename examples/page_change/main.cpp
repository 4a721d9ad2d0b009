// The smallest animated application of the installed library: a form with two pages. A moment
// after the form appears, the second page replaces the first through a transition, then the
// program ends; it exits with 0 when the transition played to its end.
#include <windows.h>

#include "effects/ka_ani.h"
#include "packages/ka_package.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace {

// A page: a coloured area with a caption in its middle.
class TPage : public vcl::TCustomControl {
 public:
  TPage(vcl::TWinControl* AParent, vcl::TColor AColour, const vcl::String& ACaption)
      : vcl::TCustomControl(AParent), FColour(AColour), FCaption(ACaption) {
    SetParent(AParent);
    SetAlign(vcl::alClient);
  }

 protected:
  void Paint() override {
    vcl::TRect r = vcl::Rect(0, 0, Width(), Height());
    Canvas()->Brush()->SetColor(FColour);
    Canvas()->FillRect(r);
    Canvas()->Font()->SetColor(vcl::clWhite);
    Canvas()->Font()->SetHeight(-28);
    HDC dc = Canvas()->Handle();
    SetBkMode(dc, TRANSPARENT);
    RECT box{r.Left, r.Top, r.Right, r.Bottom};
    DrawTextW(dc, FCaption.c_str(), int(FCaption.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

 private:
  vcl::TColor FColour;
  vcl::String FCaption;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  ka_package::Initialize();
  bool finished = false;
  {
    vcl::TForm* form = nullptr;
    vcl::Application->CreateForm(form);
    form->SetCaption(L"Page change");
    form->SetBounds(100, 100, 400, 260);
    auto* first = new TPage(form, vcl::clNavy, L"First page");
    auto* second = new TPage(form, vcl::clMaroon, L"Second page");
    second->SetVisible(false);

    ka_ani::TkaAnimation animation(nullptr);
    animation.SetEffect(L"[ FADE ] - CircleSlideOut");
    animation.SetTime(600);
    animation.OnFinish = [&](vcl::TObject*) { finished = true; };

    vcl::TTimer pageChange(nullptr);
    pageChange.SetInterval(500);
    pageChange.SetOnTimer([&](vcl::TObject*) {
      pageChange.SetEnabled(false);
      animation.FreezeControlClient(form, form->ClientRect(), nullptr);  // shows the first page
      first->SetVisible(false);
      second->SetVisible(true);
      animation.Execute();  // plays the transition to the second page and waits for its end
      animation.Restore();
      form->Close();  // the main form: ends the application
    });
    vcl::Application->Run();
  }
  ka_package::Finalize();
  return finished ? 0 : 1;
}
