// Playing a TkaAnimation's transition and waiting for its end: on the freeze window (Execute) or
// on images the caller holds (ExecuteImage).
#include <memory>
#include <utility>

#include "core/ka_utils_geometry.h"
#include "effects/ka_ani.h"
#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_pool.h"
#include "effects/ka_grab.h"
#include "vcl/free_watch.h"
#include "vcl/scope.h"

namespace ka_ani {

void TkaAnimation::Execute() {
  if (FFreezedControl && FFreezeCanvas) ExecuteImage(FFreezeCanvas, 0, 0);
}

void TkaAnimation::CancelExecute() {
  ++FRestoreCount;
  StopTransition();
}

void TkaAnimation::ExecuteImage(vcl::TCanvas* Canvas, int X, int Y) {
  // One transition at a time: a nested call (from a handler run while this one waits) would
  // compose into the images the running one reads.
  if (FPlaying) return;
  if (!FSourceImage || FSourceImage->Width() * FSourceImage->Height() == 0) return;
  FSourceImage->SetAlpha(255);

  const vcl::TFreeWatch self(this);
  const int restore_count = FRestoreCount;
  // False once the animation is gone, or its freeze was lifted or the execution cancelled (and
  // with it Canvas and the images) by a handler run while waiting.
  const auto still_ours = [&] { return !self.Gone() && FRestoreCount == restore_count; };

  FPlaying = true;
  vcl::ScopeExit playing([this, &self] {
    if (!self.Gone()) FPlaying = false;
  });

  PrepareRunFrames();
  if (FFreezeCanvas && !FDestImage) {
    // The changed control's pending messages run first; painting its frozen part on screen, which
    // the freeze window hides and the capture paints into memory anyway, waits until the freeze is
    // lifted.
    RedrawFrozenPart(RDW_VALIDATE);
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
  if (self.Gone()) return;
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
  const vcl::TFreeWatch self(this);
  const int slot = ka_effect::StartMultiAnimation(Canvas, X, Y, FSourceImage, FDestImage, this, -1);
  ka_effect::detail::KeepEndFrame(slot, End);
  FPlayingSlot = slot;
  ka_effect::detail::WaitWhile([&] { return !self.Gone() && FPlayingSlot == slot && ka_effect::IsAnimating(slot); });
  if (!self.Gone() && FPlayingSlot == slot) FPlayingSlot = -1;  // the slot may serve others from now on
}

void TkaAnimation::StopTransition() {
  const int slot = std::exchange(FPlayingSlot, -1);
  if (slot >= 0) ka_effect::StopMultiAnimation(slot, false);
}

}  // namespace ka_ani
