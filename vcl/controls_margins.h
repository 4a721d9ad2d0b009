// The space kept free around a control and inside a container.
#pragma once

#include "vcl/classes.h"

namespace vcl {

class TControl;

// Space around a control that its parent keeps free when it aligns the control with
// AlignWithMargins.
class TMargins : public TPersistent {
  VCL_CLASS(TMargins, TPersistent)
 public:
  explicit TMargins(TControl* Control = nullptr) : TMargins(Control, 3) {}
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Right() const { return right_; }
  int Bottom() const { return bottom_; }
  void SetLeft(int Value) { SetBounds(Value, top_, right_, bottom_); }
  void SetTop(int Value) { SetBounds(left_, Value, right_, bottom_); }
  void SetRight(int Value) { SetBounds(left_, top_, Value, bottom_); }
  void SetBottom(int Value) { SetBounds(left_, top_, right_, Value); }
  void SetBounds(int ALeft, int ATop, int ARight, int ABottom);
  void Assign(TPersistent* Source) override;
  TNotifyEvent OnChange;
  static void DefinePublished(TPropertyTable& t);

 protected:
  TMargins(TControl* Control, int Initial)
      : control_(Control), left_(Initial), top_(Initial), right_(Initial), bottom_(Initial) {}
  TControl* Control() const { return control_; }
  // The control's parent aligns it again.
  virtual void Changed();

 private:
  TControl* control_;
  int left_, top_, right_, bottom_;
};

// Space kept free inside a container's edges when its children are aligned.
class TPadding : public TMargins {
  VCL_CLASS(TPadding, TMargins)
 public:
  explicit TPadding(TControl* Control = nullptr) : TMargins(Control, 0) {}
  static void DefinePublished(TPropertyTable& t);

 protected:
  // The container aligns its children again.
  void Changed() override;
};

}  // namespace vcl
