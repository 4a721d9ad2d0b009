// The two blocking ways of playing a TkaAnimation: the freeze path (FreezeControl, Execute,
// Restore) and the direct path (ExecuteImage on images the caller holds).
#include <memory>
#include <utility>

#include "core/ka_utils.h"
#include "effects/ka_ani.h"
#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_pool.h"
#include "effects/ka_freeze.h"
#include "effects/ka_grab.h"
#include "vcl/forms.h"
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

// RedrawWindow of the part ARect (its own outer coordinates) of a windowed control and its children.
void RedrawPart(vcl::TControl* AControl, const vcl::TRect& ARect, UINT Flags) {
  auto* windowed = dynamic_cast<vcl::TWinControl*>(AControl);
  if (!windowed || !windowed->HandleAllocated()) return;
  const vcl::TPoint origin = ka_utils::GetClientOrigin(AControl);
  const vcl::TRect client = Moved(ARect, -origin.X, -origin.Y);
  RedrawWindow(windowed->Handle(), vcl::AsRECT(&client), nullptr, Flags | RDW_ALLCHILDREN);
}

// Where the outer top-left corner of AControl lies on the screen.
vcl::TPoint OuterScreenOrigin(vcl::TControl* AControl) {
  const vcl::TPoint position{AControl->Left(), AControl->Top()};
  return AControl->Parent() ? AControl->Parent()->ClientToScreen(position) : position;
}

}  // namespace

// ---- Freeze ------------------------------------------------------------------------------------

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
  const std::shared_ptr<bool> alive = FAlive;
  const vcl::TFreeWatch frozen_control(control);
  vcl::TCanvas* canvas = nullptr;
  try {
    // Nil when another animation froze the control already: this one then lays no window.
    canvas = ka_freeze::FreezeControlProc(control, FFreezeRect, FSourceImage);
  } catch (...) {
    if (*alive) ReleaseFreeze();
    throw;
  }
  if (!*alive) {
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

void TkaAnimation::Execute() {
  if (FFreezedControl && FFreezeCanvas) ExecuteImage(FFreezeCanvas, 0, 0);
}

void TkaAnimation::Restore() {
  FState = asNormal;
  if (!FFreezedControl) return;
  StopTransition();
  ReleaseFreeze();
}

void TkaAnimation::CancelExecute() {
  ++FRestoreCount;
  StopTransition();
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
      RedrawPart(control, FFreezeRect, RDW_INVALIDATE | RDW_ERASE);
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

// ---- Playing -----------------------------------------------------------------------------------

void TkaAnimation::ExecuteImage(vcl::TCanvas* Canvas, int X, int Y) {
  // One transition at a time: a nested call (from a handler run while this one waits) would
  // compose into the images the running one reads.
  if (FPlaying) return;
  if (!FSourceImage || FSourceImage->Width() * FSourceImage->Height() == 0) return;
  FSourceImage->SetAlpha(255);

  const std::shared_ptr<bool> alive = FAlive;
  const int restore_count = FRestoreCount;
  // False once the animation is gone, or its freeze was lifted or the execution cancelled (and
  // with it Canvas and the images) by a handler run while waiting.
  const auto still_ours = [&] { return *alive && FRestoreCount == restore_count; };

  FPlaying = true;
  vcl::ScopeExit playing([this, alive] {
    if (*alive) FPlaying = false;
  });

  PrepareRunFrames();
  if (FFreezeCanvas && !FDestImage) {
    // The changed control's pending messages run first; painting its frozen part on screen, which
    // the freeze window hides and the capture paints into memory anyway, waits until the freeze is
    // lifted.
    RedrawPart(FFreezedControl, FFreezeRect, RDW_VALIDATE);
    ka_effect::detail::ServeQueuedMessages();
    if (!still_ours()) return;
    FDestImage = ka_grab::GrabTokaBitmap(FFreezedControl, FFreezeRect);
    FCapturedDest = FDestImage;
    FDestImage->SetAlpha(255);
  }
  if (!FDestImage || FDestImage->Width() * FDestImage->Height() == 0) return;

  if (OnStart) {
    OnStart(this);
    if (!still_ours()) return;
    ka_effect::detail::ServeQueuedMessages();
    if (!still_ours()) return;
  }
  FState = asExecuting;
  const auto end = std::make_shared<ka_effect::detail::TkaEndFrame>();
  PlayTransition(Canvas, X, Y, end);
  if (!*alive) return;
  // A nil canvas plays without painting, as the slot does. The canvas shows the run's last frame:
  // the new image drawn over it there is ready in memory.
  if (FRestoreCount == restore_count && FDestImage && Canvas) {
    if (end->Frame && end->DestImage == FDestImage) end->Frame->Draw(Canvas, X, Y);
    else FDestImage->Draw(Canvas, X, Y);
  }
  FState = asNormal;
  if (OnFinish) OnFinish(this);
}

void TkaAnimation::PrepareRunFrames() const {
  // The run's frame, its matrix and what its effect keeps between frames, and before them the
  // capture of the new look where Execute is to make one.
  const int width = FSourceImage->Width(), height = FSourceImage->Height();
  const int captureWidth = ka_utils::RectWidth(FFreezeRect), captureHeight = ka_utils::RectHeight(FFreezeRect);
  const bool capture = FFreezeCanvas && !FDestImage;
  const bool sameSize = captureWidth == width && captureHeight == height;
  if (capture && !sameSize) ka_effect::detail::PrepareFrames(captureWidth, captureHeight, 1);
  ka_effect::detail::PrepareRunMemory(width, height, capture && sameSize ? 2 : 1, *this);
  // Started now, the frame's threads are running by the first frame.
  ka_effect::detail::StartFrameWorkers(width, height);
}

void TkaAnimation::PlayTransition(vcl::TCanvas* Canvas, int X, int Y,
                                  const std::shared_ptr<ka_effect::detail::TkaEndFrame>& End) {
  // ExecuteAnimation's wait, keeping the slot so that Restore and the destructor can stop it
  // before they free what it reads.
  const std::shared_ptr<bool> alive = FAlive;
  const int slot = ka_effect::StartMultiAnimation(Canvas, X, Y, FSourceImage, FDestImage, this, -1);
  ka_effect::detail::KeepEndFrame(slot, End);
  FPlayingSlot = slot;
  ka_effect::detail::WaitWhile([&] { return *alive && FPlayingSlot == slot && ka_effect::IsAnimating(slot); });
  if (*alive && FPlayingSlot == slot) FPlayingSlot = -1;  // the slot may serve others from now on
}

void TkaAnimation::StopTransition() {
  const int slot = std::exchange(FPlayingSlot, -1);
  if (slot >= 0) ka_effect::StopMultiAnimation(slot, false);
}

}  // namespace ka_ani
