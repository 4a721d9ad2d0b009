// Unit ka_ani: TkaAnimation, the component that plays one transition on a control (freeze it under
// its own image, let the caller change it, then animate to the new look while the caller waits)
// or between two images the caller holds; and TkaAnimationList, which keeps animations as its
// streamed children.
#pragma once

#include <functional>
#include <memory>

#include "core/ka_bitmap.h"
#include "effects/ka_effect.h"
#include "vcl/controls_control.h"

namespace ka_ani {

using vcl::String;
using vcl::TRect;

enum TkaAnimationState { asNormal, asExecuting };
VCL_ENUM(TkaAnimationState, L"asNormal", L"asExecuting")

class TkaAnimationList;
class TkaAnimation;

// The design-time unit installs the animation editor here; ShowDesigner does nothing without it.
extern std::function<void(TkaAnimation* Animation)> ShowDesignerProc;

class TkaAnimation : public ka_effect::TkaAnimationRec {
  VCL_CLASS(TkaAnimation, ka_effect::TkaAnimationRec)
 public:
  explicit TkaAnimation(vcl::TComponent* AOwner);
  // Stops a transition still running on this animation, lifts the freeze it laid and frees the
  // images it owns, then leaves its list.
  ~TkaAnimation() override;
  // The settings only (as TkaAnimationRec does).
  void Assign(vcl::TPersistent* Source) override;
  // Renames, then fires OnInternalChange.
  void SetName(const String& NewName) override;
  static void DefinePublished(vcl::TPropertyTable& t);

  // Freezes the part ARect (control coordinates) of AControl under a window showing its present
  // look, or ASourceImage when given; the animation takes ASourceImage over in every case (it is
  // freed at once when nothing is frozen). A graphic control freezes its parent over its area.
  void FreezeControl(vcl::TControl* AControl, const TRect& ARect, ka_bitmap::TkaBitmap* ASourceImage);
  // The same with ARect in client coordinates.
  void FreezeControlClient(vcl::TControl* AControl, const TRect& ARect, ka_bitmap::TkaBitmap* ASourceImage);
  // Plays the transition on the freeze window; nothing without a freeze window of this animation.
  void Execute();
  // Plays SourceImage -> DestImage on Canvas at (X, Y) (nil: without painting) and returns when it
  // has ended. With a freeze and no DestImage, the frozen control's new look is captured first.
  // Nothing while this animation is already playing.
  void ExecuteImage(vcl::TCanvas* Canvas, int X, int Y);
  // Ends the freeze and frees both images. Called while a transition of this animation plays, it
  // stops that transition first.
  void Restore();
  // For a caller whose canvas or images are going away while ExecuteImage waits (or is about to
  // play): the transition stops at once and the wait returns without drawing again.
  void CancelExecute();
  // True while this animation has a control frozen; the argument is not consulted.
  bool IsControlFrozen(vcl::TControl* AControl) const;
  // Opens the animation editor (ShowDesignerProc).
  void ShowDesigner();

  TkaAnimationList* Parent() const { return FParent; }
  ka_bitmap::TkaBitmap* DestImage() const { return FDestImage; }
  // Stores the image (a previous one is not freed) and makes every pixel of it opaque.
  void SetDestImage(ka_bitmap::TkaBitmap* Value);
  ka_bitmap::TkaBitmap* SourceImage() const { return FSourceImage; }
  void SetSourceImage(ka_bitmap::TkaBitmap* Value);
  TkaAnimationState State() const { return FState; }
  void SetState(TkaAnimationState Value) { FState = Value; }
  bool ForceControlUpdate() const { return FForceControlUpdate; }
  void SetForceControlUpdate(bool Value) { FForceControlUpdate = Value; }

  // The control frozen by this animation, nil when none (a graphic control's parent).
  vcl::TControl* FrozenControl() const { return FFreezedControl; }
  // The frozen part, in the frozen control's own coordinates.
  const TRect& FreezeRect() const { return FFreezeRect; }

  vcl::TNotifyEvent OnInternalChange;
  vcl::TNotifyEvent OnStart;
  vcl::TNotifyEvent OnFinish;

  bool HasParent() const override { return true; }
  vcl::TComponent* GetParentComponent() const override;
  void SetParentComponent(vcl::TComponent* Value) override;

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  friend class TkaAnimationList;
  // Plays SourceImage -> DestImage on Canvas in a free slot and waits for its end; End gets the
  // last frame with the new image over it when the run reaches its end.
  void PlayTransition(vcl::TCanvas* Canvas, int X, int Y, const std::shared_ptr<ka_effect::detail::TkaEndFrame>& End);
  // Has the frame memory the coming run needs made ready in the background.
  void PrepareRunFrames() const;
  // Ends a transition of this animation that is playing (its frames stop at once).
  void StopTransition();
  // Lifts the freeze and frees the owned images; the common part of Restore and the destructor.
  void ReleaseFreeze();
  void ForgetFrozenControl();
  // RedrawWindow of the frozen part of a windowed frozen control and its children.
  void RedrawFrozenPart(UINT Flags) const;

  TkaAnimationList* FParent = nullptr;
  ka_bitmap::TkaBitmap* FDestImage = nullptr;
  ka_bitmap::TkaBitmap* FSourceImage = nullptr;
  // The images this animation captured itself: their memory serves later captures.
  const ka_bitmap::TkaBitmap* FCapturedSource = nullptr;
  const ka_bitmap::TkaBitmap* FCapturedDest = nullptr;
  // Frees an owned image, giving a captured one back for later captures.
  void FreeImage(ka_bitmap::TkaBitmap*& Image);
  vcl::TControl* FFreezedControl = nullptr;
  TRect FFreezeRect{};
  vcl::TCanvas* FFreezeCanvas = nullptr;
  TkaAnimationState FState = asNormal;
  bool FForceControlUpdate = false;
  // The slot of the transition now playing (-1 when none), and whether a call up the stack is
  // waiting for it.
  int FPlayingSlot = -1;
  bool FPlaying = false;
  // Counts the freezes lifted and the executions cancelled, so that a wait can tell that its
  // canvas (and images) went away while the animation stayed.
  int FRestoreCount = 0;
};

class TkaAnimationList : public vcl::TComponent {
  VCL_CLASS(TkaAnimationList, vcl::TComponent)
 public:
  explicit TkaAnimationList(vcl::TComponent* AOwner);
  // Frees its animations, last first.
  ~TkaAnimationList() override;

  // An animation belongs to one list: inserting moves it out of the list it was in; inserting it
  // again, or nil, changes nothing.
  void Insert(TkaAnimation* Item);
  // Nothing for an animation that is not in this list.
  void Remove(TkaAnimation* Item);
  // EListError for an index out of range.
  TkaAnimation* GetItem(int Index) const;
  int GetCount() const { return FAnimationList.Count(); }
  int Count() const { return GetCount(); }

  void GetChildren(vcl::TGetChildProc Proc, vcl::TComponent* Root) override;

 private:
  vcl::TList FAnimationList;
};

// Registers TkaAnimation and TkaAnimationList for form files.
void Initialize();
void Finalize();

}  // namespace ka_ani
