// Unit ka_controls: TkaLayeredSplashForm, a non-visual component that turns the form owning it
// into a borderless layered window whose whole face is one PNG with per-pixel alpha, optionally
// fading in when shown and out when hidden.
#pragma once

#include <memory>

#include "controls/ka_pngimagelist.h"
#include "core/ka_bitmap.h"
#include "vcl/forms.h"

namespace ka_controls {

class TkaLayeredSplashForm : public vcl::TComponent {
  VCL_CLASS(TkaLayeredSplashForm, vcl::TComponent)
 public:
  // Takes the owner (a form, else EInvalidCast; none: the component does nothing), makes it
  // borderless and, unless it is being designed, sees its messages through its WindowProc.
  explicit TkaLayeredSplashForm(vcl::TComponent* AOwner);
  ~TkaLayeredSplashForm() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  // Switches, not events: fade in on show, fade out on hide.
  bool OnShowAnimation() const { return FOnShowAnimation; }
  void SetOnShowAnimation(bool Value) { FOnShowAnimation = Value; }
  bool OnHideAnimation() const { return FOnHideAnimation; }
  void SetOnHideAnimation(bool Value) { FOnHideAnimation = Value; }
  ka_pngimagelist::TkaPngImageStorage* PngImageStorage() const { return FPngImageStorage; }
  void SetPngImageStorage(ka_pngimagelist::TkaPngImageStorage* Value);
  int PngImageIndex() const { return FPngImageIndex; }
  void SetPngImageIndex(int Value) { FPngImageIndex = Value; }

  vcl::TCustomForm* Form() const { return FForm; }
  // The splash image as pushed to the screen: premultiplied colours and their alpha.
  ka_bitmap::TkaBitmap* Buffer() const { return FBuffer.get(); }

  // The fades' constant alphas step by this much, at least this many milliseconds apart.
  static constexpr int kFadeStep = 17;
  static constexpr unsigned kFadeStepMs = 5;

 protected:
  // The only place where the image is made and first pushed.
  void Loaded() override;
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  struct THook;
  class TWindowHook;

  void NewWndProc(vcl::TMessage& Message);
  void CreateLayeredSplash();
  void UpdateLayeredSplash(int AAlphaBlendValue);
  // Pushes at every step from From to To (exclusive of From), waiting between steps.
  void Fade(int From, int To);
  bool Designing() const { return ComponentState().Contains(vcl::csDesigning); }

  vcl::TCustomForm* FForm = nullptr;
  std::shared_ptr<THook> FHook;
  bool FOnShowAnimation = false;
  bool FOnHideAnimation = false;
  ka_pngimagelist::TkaPngImageStorage* FPngImageStorage = nullptr;
  int FPngImageIndex = -1;
  std::unique_ptr<ka_bitmap::TkaBitmap> FBuffer = std::make_unique<ka_bitmap::TkaBitmap>();
  bool FFormVisible = false;
};

}  // namespace ka_controls
