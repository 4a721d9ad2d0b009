// Drag and drop, and docking: what a drag carries and the drag under way.
#pragma once

#include "vcl/classes.h"
#include "vcl/controls_types.h"
#include "vcl/types.h"

namespace vcl {

// What a drag carries: the control dragged, where the pointer is, and what it is over.
class TDragObject : public TObject {
  VCL_CLASS(TDragObject, TObject)
 public:
  TDragObject() = default;
  // The cursor shown over a target that does (or does not) accept the drop.
  virtual TCursor GetDragCursor(bool Accepted, int X, int Y);
  TPoint DragPos() const { return drag_pos_; }
  // The control under the pointer, nullptr when none.
  TControl* DragTarget() const { return drag_target_; }
  bool Cancelling() const { return cancelling_; }
  bool Dropped() const { return dropped_; }
  // Made by the platform (and freed by it), not by an OnStartDrag handler.
  bool AutoCreated() const { return auto_created_; }

 private:
  friend class TControl;
  friend struct DragState;
  TPoint drag_pos_{};
  TControl* drag_target_ = nullptr;
  bool cancelling_ = false, dropped_ = false, auto_created_ = false;
};

class TDragControlObject : public TDragObject {
  VCL_CLASS(TDragControlObject, TDragObject)
 public:
  explicit TDragControlObject(TControl* AControl = nullptr) : control_(AControl) {}
  TControl* Control() const { return control_; }
  void SetControl(TControl* Value) { control_ = Value; }
  TCursor GetDragCursor(bool Accepted, int X, int Y) override;

 private:
  TControl* control_;
};

// A control dragged to be docked: where it would go (DockRect, DropAlign) or float.
class TDragDockObject : public TDragControlObject {
  VCL_CLASS(TDragDockObject, TDragControlObject)
 public:
  explicit TDragDockObject(TControl* AControl = nullptr);
  TRect DockRect() const { return dock_rect_; }
  void SetDockRect(const TRect& Value) { dock_rect_ = Value; }
  TAlign DropAlign() const { return drop_align_; }
  void SetDropAlign(TAlign Value) { drop_align_ = Value; }
  TControl* DropOnControl() const { return drop_on_control_; }
  bool Floating() const { return floating_; }
  void SetFloating(bool Value) { floating_ = Value; }
  TCursor GetDragCursor(bool Accepted, int X, int Y) override;

 private:
  friend struct DragState;
  TRect dock_rect_{};
  TAlign drop_align_ = alNone;
  TControl* drop_on_control_ = nullptr;
  bool floating_ = true;
};

// The control being dragged, nullptr when none.
TControl* DragControl();
// Ends any drag in progress without a drop.
void CancelDrag();
// Frees the hidden window that holds the mouse while dragging (at shut-down).
void FinalizeDragDock();
// The class of the small tool window a floating control lives in; the forms unit sets it.
extern TClass FloatingDockSiteClass;

}  // namespace vcl
