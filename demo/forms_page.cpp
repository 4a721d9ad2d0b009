#include "demo/forms_page.h"

#include <memory>

#include "controls/ka_splash.h"
#include "demo/pictures.h"
#include "effects/ka_form.h"

namespace demo {

namespace {

constexpr int kBadgeW = 360, kBadgeH = 240, kSplashW = 360, kSplashH = 220;

}  // namespace

// The forms' pictures are made in Loaded, which runs on the form before it runs on the components
// that use them.
class TShapedForm : public vcl::TForm {
  VCL_CLASS(TShapedForm, vcl::TForm)
 public:
  explicit TShapedForm(vcl::TComponent* AOwner) : inherited(AOwner) {
    RegisterMethod<vcl::TNotifyEvent>(L"CloseClick", [this](vcl::TObject*) { Close(); });
    ReadOwnForm(this);
  }
  void SetTimes(int Show, int Hide) {
    static_cast<ka_ani::TkaAnimation*>(FindComponent(L"ShowEffect"))->SetTime(Show);
    static_cast<ka_ani::TkaAnimation*>(FindComponent(L"HideEffect"))->SetTime(Hide);
  }

 protected:
  void Loaded() override {
    if (auto* shape = dynamic_cast<ka_form::TkaAnimationForm*>(FindComponent(L"Shape")))
      shape->Mask()->SetBitmap(BadgeMask(kBadgeW, kBadgeH).get());
    inherited::Loaded();
  }
};

class TSplashForm : public vcl::TForm {
  VCL_CLASS(TSplashForm, vcl::TForm)
 public:
  explicit TSplashForm(vcl::TComponent* AOwner) : inherited(AOwner) { ReadOwnForm(this); }

 protected:
  void Loaded() override {
    if (auto* pictures = dynamic_cast<ka_pngimagelist::TkaPngImageStorage*>(FindComponent(L"Pictures"))) {
      auto* item = static_cast<ka_pngimagelist::TkaPngStorageImageItem*>(pictures->PngImages()->Add());
      item->PngImage()->Assign(SplashPicture(kSplashW, kSplashH).get());
    }
    inherited::Loaded();
  }
};

TFormsPage::TFormsPage(vcl::TComponent* AOwner) : inherited(AOwner) {
  OnClickOf(L"ShowShapedClick", [this] { ShowShaped(); });
  OnClickOf(L"HideShapedClick", [this] { HideShaped(); });
  OnClickOf(L"SplashClick", [this] { FlashSplash(); });
}

void TFormsPage::FormRead() {
  Part<vcl::TImage>(L"MaskPreview")->Picture()->SetBitmap(BadgeMask(kBadgeW, kBadgeH).get());
  Part<vcl::TImage>(L"SplashPreview")->Picture()->SetGraphic(SplashPicture(kSplashW, kSplashH).get());
}

vcl::TForm* TFormsPage::Shaped() const { return FShaped; }

void TFormsPage::ShowShaped() {
  if (!FShaped) FShaped = new TShapedForm(this);
  if (FShortest) FShaped->SetTimes(50, 50);
  PlaceBelowButtons(FShaped, 16);
  FShaped->Show();
}

void TFormsPage::HideShaped() {
  if (FShaped && FShaped->Visible()) FShaped->Close();
}

void TFormsPage::FlashSplash() {
  std::unique_ptr<TSplashForm> splash(new TSplashForm(nullptr));
  PlaceBelowButtons(splash.get(), 450);
  splash->Show();  // fades in
  Settle(FShortest ? 50 : 900);
  splash->Hide();  // fades out
}

void TFormsPage::PlaceBelowButtons(vcl::TCustomForm* Form, int X) {
  const vcl::TPoint at = ClientToScreen(vcl::Point(X, 400));
  Form->SetBounds(at.X, at.Y, Form->Width(), Form->Height());
}

void TFormsPage::PrepareScreenshot() {
  ShowShaped();
  FScreenshotSplash = new TSplashForm(this);
  PlaceBelowButtons(FScreenshotSplash, 450);
  FScreenshotSplash->Show();
}

void TFormsPage::EndScreenshot() {
  HideShaped();
  vcl::FreeAndNil(FScreenshotSplash);
}

void TFormsPage::PlayMainAction() {
  ShowShaped();
  Settle(FShortest ? 50 : 600);
  HideShaped();
  FlashSplash();
}

}  // namespace demo
