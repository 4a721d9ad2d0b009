// Freezing a control under a TkaAnimation (FreezeControl) and lifting the freeze (Restore): a
// window showing the control's old look covers it while the caller changes it.
#include <memory>
#include <utility>

#include "core/ka_utils_controls.h"
#include "core/ka_utils_geometry.h"
#include "effects/ka_ani.h"
#include "effects/ka_freeze.h"
#include "effects/ka_grab.h"
#include "vcl/controls_graphiccontrol.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/free_watch.h"
#include "vcl/scope.h"

namespace ka_ani {

namespace {

vcl::TRect Intersection(const vcl::TRect& A, const vcl::TRect& B) {
  vcl::TRect R;
  IntersectRect(vcl::AsRECT(&R), vcl::AsRECT(&A), vcl::AsRECT(&B));
  return R;
}

vcl::TRect Moved(vcl::TRect R, int DX, int DY) {
  OffsetRect(vcl::AsRECT(&R), DX, DY);
  return R;
}

// Where the outer top-left corner of AControl lies on the screen.
vcl::TPoint OuterScreenOrigin(vcl::TControl* AControl) {
  const vcl::TPoint position{AControl->Left(), AControl->Top()};
  return AControl->Parent() ? AControl->Parent()->ClientToScreen(position) : position;
}

}  // namespace

void TkaAnimation::FreezeControl(vcl::TControl* AControl, const TRect& ARect, ka_bitmap::TkaBitmap* ASourceImage) {
  // The image was handed over: when nothing is frozen it must not be lost.
  std::unique_ptr<ka_bitmap::TkaBitmap> given(ASourceImage);
  if (!AControl || FFreezedControl) return;

  vcl::TControl* control = AControl;
  TRect rect = ARect;
  if (dynamic_cast<vcl::TGraphicControl*>(AControl) && AControl->Parent()) {
    // A windowless control is part of its parent's painting: freeze the parent over its area.
    control = AControl->Parent();
    const vcl::TPoint at = OuterScreenOrigin(AControl);
    const vcl::TPoint parent_at = OuterScreenOrigin(control);
    rect = Moved(rect, at.X - parent_at.X, at.Y - parent_at.Y);
  }
  const TRect bounds = ka_utils::GetRealBoundsRect(control);
  const TRect frozen = Intersection(rect, vcl::Rect(0, 0, ka_utils::RectWidth(bounds), ka_utils::RectHeight(bounds)));
  if (!given) {
    given.reset(ka_grab::GrabTokaBitmap(control, frozen));
    FCapturedSource = given.get();
  }

  FFreezedControl = control;
  FFreezeRect = frozen;
  FSourceImage = given.release();
  control->FreeNotification(this);
  // Laying the freeze serves messages: a handler may free this animation or the control (which
  // releases the freeze through Notification).
  const vcl::TFreeWatch self(this), frozen_control(control);
  vcl::TCanvas* canvas = nullptr;
  {
    vcl::ScopeFail release([&] {
      if (!self.Gone()) ReleaseFreeze();
    });
    // Nil when another animation froze the control already: this one then lays no window.
    canvas = ka_freeze::FreezeControlProc(control, FFreezeRect, FSourceImage);
  }
  if (self.Gone()) {
    // The window laid for a freed animation goes with it.
    if (canvas && !frozen_control.Gone()) ka_freeze::UnFreezeControlProc(control, false);
    return;
  }
  if (FFreezedControl == control) FFreezeCanvas = canvas;
  if (FFreezeCanvas) PrepareRunFrames();
}

void TkaAnimation::FreezeControlClient(vcl::TControl* AControl, const TRect& ARect,
                                       ka_bitmap::TkaBitmap* ASourceImage) {
  if (!AControl) {
    delete ASourceImage;
    return;
  }
  const vcl::TPoint origin = ka_utils::GetClientOrigin(AControl);
  FreezeControl(AControl, Intersection(Moved(ARect, origin.X, origin.Y), ka_utils::GetRealClientRect(AControl)),
                ASourceImage);
}

void TkaAnimation::Restore() {
  FState = asNormal;
  if (!FFreezedControl) return;
  StopTransition();
  ReleaseFreeze();
}

void TkaAnimation::ReleaseFreeze() {
  vcl::TControl* control = FFreezedControl;
  if (control) {
    // Only a freeze window this animation laid is taken away: another animation's freeze of the
    // same control stays in place.
    if (FFreezeCanvas) {
      auto* windowed = dynamic_cast<vcl::TWinControl*>(control);
      const bool redraw_at_once = windowed && FForceControlUpdate && windowed->HandleAllocated();
      if (redraw_at_once) SendMessageW(windowed->Handle(), WM_SETREDRAW, 0, 0);
      ka_freeze::UnFreezeControlProc(control, false);
      // The new look was captured without painting on screen under the freeze (ExecuteImage).
      RedrawFrozenPart(RDW_INVALIDATE | RDW_ERASE);
      if (redraw_at_once) {
        SendMessageW(windowed->Handle(), WM_SETREDRAW, 1, 0);
        RedrawWindow(windowed->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      }
    }
    ForgetFrozenControl();
    ++FRestoreCount;
    FreeImage(FSourceImage);
    FreeImage(FDestImage);
    FCapturedSource = FCapturedDest = nullptr;
  }
  FForceControlUpdate = false;
}

void TkaAnimation::FreeImage(ka_bitmap::TkaBitmap*& Image) {
  ka_bitmap::TkaBitmap* image = std::exchange(Image, nullptr);
  if (image && (image == FCapturedSource || image == FCapturedDest)) ka_grab::ReleaseCapture(image);
  else delete image;
}

void TkaAnimation::ForgetFrozenControl() {
  if (FFreezedControl) FFreezedControl->RemoveFreeNotification(this);
  FFreezedControl = nullptr;
  FFreezeCanvas = nullptr;
}

void TkaAnimation::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == vcl::opRemove && AComponent == FFreezedControl) {
    // The frozen control is going: no frame may be painted or captured for it any more.
    StopTransition();
    ReleaseFreeze();
  }
}

void TkaAnimation::RedrawFrozenPart(UINT Flags) const {
  auto* windowed = dynamic_cast<vcl::TWinControl*>(FFreezedControl);
  if (!windowed || !windowed->HandleAllocated()) return;
  const vcl::TPoint origin = ka_utils::GetClientOrigin(windowed);
  const vcl::TRect client = Moved(FFreezeRect, -origin.X, -origin.Y);
  RedrawWindow(windowed->Handle(), vcl::AsRECT(&client), nullptr, Flags | RDW_ALLCHILDREN);
}

}  // namespace ka_ani
