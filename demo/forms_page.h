// The Forms page: an animated form in the shape of a mask picture, shown and hidden through
// transitions, and the layered splash form fading in and out.
#pragma once

#include "demo/gallery_page.h"
#include "vcl/forms.h"

namespace demo {

class TShapedForm;

class TFormsPage : public TGalleryPage {
  VCL_CLASS(TFormsPage, TGalleryPage)
 public:
  explicit TFormsPage(vcl::TComponent* AOwner);

  // Shows the shaped form, then hides it; then fades the splash in and out.
  void PlayMainAction() override;
  void UseShortestTimes() override { FShortest = true; }
  // The shaped form and the splash both shown, over the page's free space.
  void PrepareScreenshot() override;
  void EndScreenshot() override;

  void ShowShaped();
  void HideShaped();
  // Shows the splash for a moment between its fade in and its fade out.
  void FlashSplash();
  // The shaped form while it exists (it is made at its first showing).
  vcl::TForm* Shaped() const;

 protected:
  void FormRead() override;

 private:
  // Places Form over the page's free space, at X of the page.
  void PlaceBelowButtons(vcl::TCustomForm* Form, int X);

  TShapedForm* FShaped = nullptr;
  vcl::TCustomForm* FScreenshotSplash = nullptr;
  bool FShortest = false;
};

}  // namespace demo
