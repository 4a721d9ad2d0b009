// Unit ka_form: TkaAnimationForm, a component dropped on a form that plays a transition (or, under
// desktop composition, a layered fade) when the form is shown and when it is hidden, and gives the
// form the shape and size of a mask picture.
#pragma once

#include <windows.h>

#include <memory>

#include "core/ka_bitmap.h"
#include "core/ka_regions.h"
#include "core/ka_winapi.h"
#include "effects/ka_ani.h"
#include "effects/ka_freeze.h"
#include "vcl/forms.h"

namespace ka_form {

// Messages between the component and its form (posted or sent to the form's window, wParam and
// lParam 0). The application's form may answer KM_CANANIMATE and listen to the notifications.
constexpr UINT KM_FINISHSHOWANIMATION = 0xB1B0;
constexpr UINT KM_FINISHHIDEANIMATION = 0xB1B1;
constexpr UINT KM_CANANIMATE = 0xB1B2;
constexpr LRESULT KM_CANANIMATE_NO = 0x3234;
constexpr LRESULT KM_CANANIMATE_YES = 0x3235;
constexpr UINT KM_FORMSHOWING = 0xB1B3;
constexpr UINT KM_SHOWANIMATIONDONE = 0xB1B4;

namespace detail {
struct THookLink;

// What the component asks of the system; tests put other answers in.
struct TFormSystem {
  bool (*Composition)();     // desktop composition is on
  bool (*LayeredWindows)();  // layered-window attributes can be set
};
extern TFormSystem FormSystem;
}  // namespace detail

// Freeze popups over the form are cut to its Region (ka_freeze::IFormShape).
class TkaAnimationForm : public vcl::TComponent, public ka_freeze::IFormShape {
  VCL_CLASS(TkaAnimationForm, vcl::TComponent)
 public:
  explicit TkaAnimationForm(vcl::TComponent* AOwner);
  // Deletes the region and the mask; a hook still on the form's window is taken off, or, where
  // another subclasser sits above it, left passing every message straight on.
  ~TkaAnimationForm() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  void Loaded() override;
  // Subclasses the owner form's window (again: a previous hook of this component is taken off or
  // made to pass messages straight on).
  void InitFormHandle();
  // The form's shape, owned by the component; 0 when none.
  HRGN Region() const override { return FRegion; }

  vcl::TPicture* Mask() const { return FMask; }
  void SetMask(vcl::TPicture* Value);
  vcl::TColor MaskColor() const { return FMaskColor; }
  void SetMaskColor(vcl::TColor Value) { FMaskColor = Value; }
  ka_utils::TkaMaskMode MaskMode() const { return FMaskMode; }
  void SetMaskMode(ka_utils::TkaMaskMode Value) { FMaskMode = Value; }
  ka_ani::TkaAnimation* ShowAnimation() const { return FShowAnimation; }
  void SetShowAnimation(ka_ani::TkaAnimation* Value);
  ka_ani::TkaAnimation* HideAnimation() const { return FHideAnimation; }
  void SetHideAnimation(ka_ani::TkaAnimation* Value);
  bool ShowAnimationExecOnce() const { return FShowAnimationExecOnce; }
  void SetShowAnimationExecOnce(bool Value) { FShowAnimationExecOnce = Value; }
  bool HideAnimationExecOnce() const { return FHideAnimationExecOnce; }
  void SetHideAnimationExecOnce(bool Value) { FHideAnimationExecOnce = Value; }

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  friend struct detail::THookLink;
  vcl::TCustomForm* Form() const;
  HWND FormHandle() const;
  bool CanAnimate();
  void FormWndProc(vcl::TMessage& Msg);
  void PrepareRegion();
  void PrepareShowAnimation();
  void FinishShowAnimation();
  void AdjustSizeByMask();
  void PrepareHideAnimation();
  void FinishHideAnimation();
  // Takes the hook off the window, or leaves it passing messages on where it cannot be taken off.
  void Unhook();
  // Lifts the freeze that a show or hide of this component laid on the form and has not ended.
  void RestoreOwnFreeze();

  vcl::TPicture* FMask = nullptr;
  vcl::TColor FMaskColor = 0;
  ka_utils::TkaMaskMode FMaskMode = ka_utils::mmExclude;
  ka_ani::TkaAnimation* FShowAnimation = nullptr;
  bool FShowAnimationComplete = false;
  ka_ani::TkaAnimation* FHideAnimation = nullptr;
  bool FHideAnimationComplete = false;
  ka_bitmap::TkaBitmap* FDesktopImage = nullptr;
  HRGN FRegion = nullptr;
  // The window procedure before the hook and the hook itself live in the link, which may outlive
  // the component while other subclassers still call it.
  detail::THookLink* FHook = nullptr;
  bool FShowAnimationExecOnce = false;
  bool FHideAnimationExecOnce = false;
  bool FShowExec = false;
  bool FHideExec = false;
  // The animation whose freeze of the form a show or hide of this component laid, until it ends.
  ka_ani::TkaAnimation* FFreezingAnimation = nullptr;
};

// The first component owned by Form that is a TkaAnimationForm; nil when none.
TkaAnimationForm* FindAnimationForm(vcl::TCustomForm* Form);

// Registers the component class for form files; Finalize frees hooks that outlived their windows.
void Initialize();
void Finalize();

}  // namespace ka_form
