// Unit ka_controls: the transition of a control's own look, played in a slot of the transition
// engine while the application goes on. Every control that animates its state changes holds one
// TkaLookTransition and uses it the same way:
//
//   TkaLookTransition FTransition{this};            // reserves a slot
//   Animation() / SetAnimation(v)                   // the published Animation property
//   Notification(c, op): inherited, then FTransition.Notification(c, op)
//   a change of look:
//     if (!FTransition.Play(Canvas(), 0, 0, Width(), Height(),
//                           [&](TkaBitmap* Old) { /* draw the present look */ },
//                           [&] { /* change the state */ },
//                           [&](TkaBitmap* New) { /* draw the new look */ }))
//       Repaint();
//   FTransition.Stop() where a new face must show at once.
//
// Play stops the running transition first, sizes both images to the control (their pixels stay
// when the size does not change, so a look that brings no background draws over the last one),
// and starts the slot on the canvas; the last frame is the new look. It changes the state in
// every case and answers False when nothing plays (no animation, no slot to be had, an empty
// size, a control that is not showing, or an effect the engine does not know), so that the caller
// shows the new look by repainting.
//
// The slot stays the control's for its life. A control that found every slot taken tries again
// at each change. The transition stops before the animation component it reads goes away, and
// the slot is stopped and given back when the control is destroyed, so no frame ever reads freed
// images or paints on a control that no longer exists.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/ka_bitmap.h"
#include "effects/ka_ani.h"
#include "vcl/controls_control.h"

namespace ka_controls {

// The animation component a control's Animation property references (its settings play the
// control's transitions).
using TkaControlAnimation = ka_ani::TkaAnimation;

class TkaLookTransition {
 public:
  // Host: the control whose canvas the frames are painted on; it hears of the animation's
  // removal (it forwards Notification here).
  explicit TkaLookTransition(vcl::TControl* Host);
  ~TkaLookTransition();
  TkaLookTransition(const TkaLookTransition&) = delete;
  TkaLookTransition& operator=(const TkaLookTransition&) = delete;

  TkaControlAnimation* Animation() const { return FAnimation; }
  // Not owned; the host asks for the component's removal notice.
  void SetAnimation(TkaControlAnimation* Value);
  // On the removal of the animation: stops the transition, then forgets the animation.
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation);

  // The old and new look of the last transition (owned).
  ka_bitmap::TkaBitmap* SourceImage() const { return FSourceImage.get(); }
  ka_bitmap::TkaBitmap* DestImage() const { return FDestImage.get(); }
  // The reserved slot, -1 while none could be had.
  int32_t AniIndex() const { return FAniIndex; }
  bool Animating() const;
  // Ends the running transition without painting a last frame.
  void Stop();

  template <class DrawOld, class Change, class DrawNew>
  bool Play(vcl::TCanvas* Canvas, int32_t X, int32_t Y, int32_t Width, int32_t Height, DrawOld&& DrawOldLook,
            Change&& ChangeState, DrawNew&& DrawNewLook) {
    Stop();
    if (!CanPlay(Width, Height)) {
      ChangeState();
      return false;
    }
    FSourceImage->SetSize(Width, Height);
    DrawOldLook(FSourceImage.get());
    ChangeState();
    FDestImage->SetSize(Width, Height);
    DrawNewLook(FDestImage.get());
    return Start(Canvas, X, Y);
  }

 private:
  // An animation, a slot (reserved now when there was none) and a size and window to play in.
  bool CanPlay(int32_t Width, int32_t Height);
  bool Start(vcl::TCanvas* Canvas, int32_t X, int32_t Y);

  vcl::TControl* FHost;
  std::unique_ptr<ka_bitmap::TkaBitmap> FSourceImage;
  std::unique_ptr<ka_bitmap::TkaBitmap> FDestImage;
  int32_t FAniIndex;
  TkaControlAnimation* FAnimation = nullptr;
};

// See-through controls: csOpaque is on only while the control paints through a buffer of its own.
void SetOpaque(vcl::TControl* Control, bool Opaque);

// Draw onto Canvas, or, when Buffered, onto a bitmap that first takes the parent's image and is
// then copied onto Canvas in one piece. The bitmap covers only the part of the control being
// painted (Canvas's clip box), in the control's coordinates, so a huge control needs no buffer of
// its whole size. A control being painted into another's parent image (csPaintCopy) draws
// straight onto the canvas it is given: asking for its own parent image again would paint every
// control below it once more for each buffered one above.
void PaintBuffered(vcl::TControl* Control, vcl::TCanvas* Canvas, bool Buffered,
                   const std::function<void(vcl::TCanvas* Target)>& Draw);

// The pointer tracking of a pressed control while the pointer is captured: it tells itself
// CM_MOUSELEAVE when the point (X, Y) leaves 0..Width x 0..Height (edges included) while hot, and
// CM_MOUSEENTER when it comes back while not hot. Nothing unless Down.
void TrackPressedPointer(vcl::TControl* Control, int X, int Y, bool Hot, bool Down);

}  // namespace ka_controls
