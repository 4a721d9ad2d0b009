// The transition of a control's own look in a reserved slot.
#include "controls/ka_animated_control.h"

#include "controls/ka_paint_part.h"
#include "core/ka_parent_image.h"
#include "effects/ka_effect.h"

namespace ka_controls {

TkaLookTransition::TkaLookTransition(vcl::TControl* Host)
    : FHost(Host),
      FSourceImage(std::make_unique<ka_bitmap::TkaBitmap>()),
      FDestImage(std::make_unique<ka_bitmap::TkaBitmap>()),
      FAniIndex(ka_effect::ReserveIndex()) {}

TkaLookTransition::~TkaLookTransition() {
  // The images die with this object: the slot must not read them afterwards.
  Stop();
  ka_effect::ReleaseReserved(FAniIndex);
}

void TkaLookTransition::SetAnimation(TkaControlAnimation* Value) {
  if (Value == FAnimation) return;
  // The running transition reads the old settings' images no more once stopped.
  Stop();
  FAnimation = Value;
  if (Value) FHost->FreeNotification(Value);
}

void TkaLookTransition::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  if (Operation != vcl::opRemove || !AComponent || AComponent != FAnimation) return;
  Stop();
  FAnimation = nullptr;
}

bool TkaLookTransition::Animating() const { return ka_effect::IsAnimating(FAniIndex); }

void TkaLookTransition::Stop() { ka_effect::StopMultiAnimation(FAniIndex, false); }

bool TkaLookTransition::CanPlay(int32_t Width, int32_t Height) {
  // Frames are painted where the control is: there must be a window showing it.
  if (!FAnimation || Width <= 0 || Height <= 0 || !FHost->Showing()) return false;
  // Whatever a start with -1 could find, a reservation finds as well; and a slot of our own is
  // one that no later transition of someone else can be stopped in by mistake.
  if (FAniIndex < 0) FAniIndex = ka_effect::ReserveIndex();
  return FAniIndex >= 0;
}

bool TkaLookTransition::Start(vcl::TCanvas* Canvas, int32_t X, int32_t Y) {
  const int32_t slot =
      ka_effect::StartMultiAnimation(Canvas, X, Y, FSourceImage.get(), FDestImage.get(), FAnimation, FAniIndex);
  return ka_effect::IsAnimating(slot);
}

void PaintBuffered(vcl::TControl* Control, vcl::TCanvas* Canvas, bool Buffered,
                   const std::function<void(vcl::TCanvas* Target)>& Draw) {
  if (!Buffered || Control->ControlState().Contains(vcl::csPaintCopy)) return Draw(Canvas);
  const std::optional<vcl::TRect> part = PaintedPart(Canvas, Control->Width(), Control->Height());
  if (!part) return;
  ka_bitmap::TkaBitmap buffer;
  DrawPart(&buffer, *part, [&](vcl::TCanvas* Target) {
    ka_utils::GetParentImage(Control, Target);
    Draw(Target);
  });
  buffer.Draw(Canvas, part->Left, part->Top);
}

void SetOpaque(vcl::TControl* Control, bool Opaque) {
  const vcl::TControlStyle opaque{vcl::csOpaque};
  Control->SetControlStyle(Opaque ? Control->ControlStyle() + opaque : Control->ControlStyle() - opaque);
}

void TrackPressedPointer(vcl::TControl* Control, int X, int Y, bool Hot, bool Down) {
  if (!Down) return;
  const bool inside = X >= 0 && X <= Control->Width() && Y >= 0 && Y <= Control->Height();
  if (!inside && Hot) Control->Perform(vcl::CM_MOUSELEAVE, 0, 0);
  else if (inside && !Hot) Control->Perform(vcl::CM_MOUSEENTER, 0, 0);
}

}  // namespace ka_controls
