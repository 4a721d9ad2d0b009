// The touch gestures and tablet options a control asks the system for.
#pragma once

#include "vcl/classes.h"
#include "vcl/typinfo.h"

namespace vcl {

// The gestures a window can ask for; TInteractiveGestures holds any mix of them.
enum TInteractiveGesture { igZoom, igPan, igRotate, igTwoFingerTap, igPressAndTap };
VCL_ENUM(TInteractiveGesture, L"igZoom", L"igPan", L"igRotate", L"igTwoFingerTap", L"igPressAndTap")
using TInteractiveGestures = Set<TInteractiveGesture>;
enum TInteractiveGestureOption {
  igoPanSingleFingerHorizontal, igoPanSingleFingerVertical, igoPanInertia, igoPanGutter, igoParentPassthrough
};
VCL_ENUM(TInteractiveGestureOption, L"igoPanSingleFingerHorizontal", L"igoPanSingleFingerVertical", L"igoPanInertia",
         L"igoPanGutter", L"igoParentPassthrough")
using TInteractiveGestureOptions = Set<TInteractiveGestureOption>;
enum TTabletOption { toPressAndHold, toPenTapFeedback, toPenBarrelFeedback, toFlicks, toSmoothScrolling };
VCL_ENUM(TTabletOption, L"toPressAndHold", L"toPenTapFeedback", L"toPenBarrelFeedback", L"toFlicks",
         L"toSmoothScrolling")
using TTabletOptions = Set<TTabletOption>;

// The touch settings of a control: which gestures its window asks the system for. They are kept
// and stored; the gestures themselves reach the control as OnGesture.
class TTouchManager : public TPersistent {
  VCL_CLASS(TTouchManager, TPersistent)
 public:
  // By default a control asks for panning and press-and-tap and none of zoom, rotate or two-finger
  // tap.
  static constexpr TInteractiveGestures kDefaultGestures{igPan, igPressAndTap};
  // Every pan option is on by default, parent passthrough included.
  static constexpr TInteractiveGestureOptions kDefaultGestureOptions{
      igoPanSingleFingerHorizontal, igoPanSingleFingerVertical, igoPanInertia, igoPanGutter, igoParentPassthrough};
  // Every tablet option except toSmoothScrolling is on by default.
  static constexpr TTabletOptions kDefaultTabletOptions{toPressAndHold, toPenTapFeedback, toPenBarrelFeedback,
                                                        toFlicks};
  TInteractiveGestures InteractiveGestures() const { return gestures_; }
  void SetInteractiveGestures(TInteractiveGestures Value) { gestures_ = Value; }
  TInteractiveGestureOptions InteractiveGestureOptions() const { return gesture_options_; }
  void SetInteractiveGestureOptions(TInteractiveGestureOptions Value) { gesture_options_ = Value; }
  bool ParentTabletOptions() const { return parent_tablet_options_; }
  // Setting this back to true leaves tablet_options_ as it is, so the options last set remain
  // readable through TabletOptions.
  void SetParentTabletOptions(bool Value) { parent_tablet_options_ = Value; }
  TTabletOptions TabletOptions() const { return tablet_options_; }
  // Giving options of its own ends taking them from the parent, so IsTabletOptionsStored becomes
  // true and the options are stored.
  void SetTabletOptions(TTabletOptions Value) {
    tablet_options_ = Value;
    parent_tablet_options_ = false;
  }
  // The tablet options are stored only when they are not the parent's; a new manager stores none.
  bool IsTabletOptionsStored() const { return !parent_tablet_options_; }
  void Assign(TPersistent* Source) override;
  static void DefinePublished(TPropertyTable& t);

 private:
  TInteractiveGestures gestures_ = kDefaultGestures;
  TInteractiveGestureOptions gesture_options_ = kDefaultGestureOptions;
  // Starts true, so tablet_options_ keeps the defaults until SetTabletOptions is called.
  bool parent_tablet_options_ = true;
  TTabletOptions tablet_options_ = kDefaultTabletOptions;
};

}  // namespace vcl
