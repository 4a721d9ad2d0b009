// Showing and hiding an animated form: a transition between the form and the screen behind it on
// a freeze popup (the effect path), or, under desktop composition, a fade of the form's
// layered-window alpha.
#include <memory>
#include <utility>

#include "core/ka_utils_controls.h"
#include "core/ka_utils_geometry.h"
#include "effects/ka_effect_slots.h"
#include "effects/ka_form.h"
#include "effects/ka_grab.h"
#include "vcl/free_watch.h"
#include "vcl/sysutils.h"

namespace ka_form {

using detail::FormSystem;

namespace {

// Longest wait between two alpha steps of a fade.
constexpr DWORD kFadeStepMs = 10;

void SetAlpha(HWND Wnd, int Alpha) {
  if (ka_winapi::SetLayeredWindowAttributes)
    ka_winapi::SetLayeredWindowAttributes(Wnd, 0, static_cast<BYTE>(Alpha), LWA_ALPHA);
}

// Fades the layered window Wnd in (alpha 0 to 255) or out over Time ms of real time, serving the
// message queue between steps and waiting for the next message or step rather than spinning.
// Stops early once the component watched by Owner is freed.
void FadeLayered(HWND Wnd, int Time, bool FadeIn, const vcl::TFreeWatch& Owner) {
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  int elapsed = 0;
  while (elapsed < Time) {
    const int step = vcl::Round(static_cast<double>(elapsed) / Time * 255);
    SetAlpha(Wnd, FadeIn ? step : 255 - step);
    ka_effect::detail::ServeQueuedMessages();
    if (Owner.Gone()) return;
    // Sleeps until input arrives or the next step is due (also for input a peek left queued).
    MsgWaitForMultipleObjectsEx(0, nullptr, kFadeStepMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    QueryPerformanceCounter(&now);
    elapsed = vcl::Round(static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart * 1000);
  }
}

// The window's extended style with WS_EX_LAYERED added, set back when the object goes.
class TLayeredStyle {
 public:
  explicit TLayeredStyle(HWND Wnd) : wnd_(Wnd), saved_(GetWindowLongPtrW(Wnd, GWL_EXSTYLE)) {
    SetWindowLongPtrW(wnd_, GWL_EXSTYLE, saved_ | WS_EX_LAYERED);
  }
  ~TLayeredStyle() { SetWindowLongPtrW(wnd_, GWL_EXSTYLE, saved_); }
  TLayeredStyle(const TLayeredStyle&) = delete;
  TLayeredStyle& operator=(const TLayeredStyle&) = delete;

 private:
  HWND wnd_;
  LONG_PTR saved_;
};

vcl::TRect AtOrigin(const vcl::TRect& R) { return vcl::Rect(0, 0, ka_utils::RectWidth(R), ka_utils::RectHeight(R)); }

}  // namespace

bool TkaAnimationForm::CanAnimate() {
  vcl::TCustomForm* form = Form();
  if (form->BorderStyle() == vcl::bsNone) return true;
  if (!FormSystem.Composition()) return true;
  return SendMessageW(form->Handle(), KM_CANANIMATE, 0, 0) == KM_CANANIMATE_YES;
}

void TkaAnimationForm::PrepareShowAnimation() {
  if (!FShowAnimation || FShowAnimationComplete || FShowAnimation->IsControlFrozen(nullptr)) return;
  const vcl::TFreeWatch self(this);
  vcl::TCustomForm* form = Form();
  PrepareRegion();
  if (self.Gone()) return;
  const bool effect_path = CanAnimate() || FRegion;
  if (self.Gone() || !FShowAnimation) return;

  if (effect_path) {
    // A topmost popup showing the screen as it is covers the form's place while the form is
    // shown underneath; the posted finish message plays the transition to the form.
    const vcl::TRect bounds = ka_utils::GetRealBoundsRect(form);
    FDesktopImage = ka_grab::GrabDesktopToVoBitmap(bounds);
    ka_ani::TkaAnimation* animation = FShowAnimation;
    animation->FreezeControl(form, AtOrigin(bounds), std::exchange(FDesktopImage, nullptr));
    if (animation->IsControlFrozen(form)) FFreezingAnimation = animation;
    return;
  }

  // Fade in: the whole fade runs here; the show started inside finds the show handled.
  const HWND wnd = form->Handle();
  const int time = FShowAnimation->Time();
  {
    TLayeredStyle layered(wnd);
    SetAlpha(wnd, 0);
    FShowAnimationComplete = true;
    ShowWindow(wnd, SW_SHOW);
    if (!self.Gone()) FadeLayered(wnd, time, true, self);
    SetAlpha(wnd, 255);
  }
  if (!self.Gone()) FShowAnimationComplete = true;
}

void TkaAnimationForm::FinishShowAnimation() {
  ka_ani::TkaAnimation* animation = FShowAnimation;
  // Only the freeze that this component's show laid is played and lifted.
  if (!animation || FShowAnimationComplete || !animation->IsControlFrozen(nullptr) ||
      animation != FFreezingAnimation)
    return;
  const vcl::TFreeWatch self(this);
  animation->Execute();
  // A handler run during the transition may have destroyed the component or the animation;
  // whichever went lifted the freeze.
  if (self.Gone() || FFreezingAnimation != animation) return;
  Sleep(50);
  FFreezingAnimation = nullptr;
  animation->Restore();
  if (FRegion) {
    DeleteObject(FRegion);
    FRegion = nullptr;
  }
  SendMessageW(Form()->Handle(), KM_SHOWANIMATIONDONE, 0, 0);
}

void TkaAnimationForm::PrepareHideAnimation() {
  if (!FormSystem.LayeredWindows() || !FHideAnimation || FHideAnimationComplete ||
      FHideAnimation->IsControlFrozen(nullptr))
    return;
  FHideAnimationComplete = true;
  const vcl::TFreeWatch self(this);
  vcl::TCustomForm* form = Form();
  const HWND wnd = form->Handle();

  if (FormSystem.Composition()) {
    const int time = FHideAnimation->Time();
    TLayeredStyle layered(wnd);
    SetAlpha(wnd, 255);
    FadeLayered(wnd, time, false, self);
    ShowWindow(wnd, SW_HIDE);
    return;
  }

  const vcl::TRect bounds = ka_utils::GetRealBoundsRect(form);
  PrepareRegion();
  if (self.Gone() || !FHideAnimation) return;
  {
    // A layered window without attributes is not drawn: the screen behind the form shows.
    TLayeredStyle layered(wnd);
    Sleep(50);
    FDesktopImage = ka_grab::GrabDesktopToVoBitmap(bounds);
  }
  std::unique_ptr<ka_bitmap::TkaBitmap> desktop(std::exchange(FDesktopImage, nullptr));
  ka_ani::TkaAnimation* animation = FHideAnimation;
  animation->FreezeControl(form, AtOrigin(bounds), nullptr);
  if (!animation->IsControlFrozen(form)) return;
  FFreezingAnimation = animation;
  animation->SetDestImage(desktop.release());
  animation->Execute();
  if (self.Gone()) return;
  ShowWindow(wnd, SW_HIDE);
  if (FFreezingAnimation == animation) {
    FFreezingAnimation = nullptr;
    animation->Restore();
  }
}

void TkaAnimationForm::FinishHideAnimation() {
  FHideAnimationComplete = false;
  FShowAnimationComplete = false;
}

void TkaAnimationForm::RestoreOwnFreeze() {
  if (ka_ani::TkaAnimation* animation = std::exchange(FFreezingAnimation, nullptr)) animation->Restore();
}

}  // namespace ka_form
