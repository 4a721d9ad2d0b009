// The size limits of a control.
#pragma once

#include "vcl/classes.h"

namespace vcl {

class TControl;

// Minimum and maximum sizes of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
  VCL_CLASS(TSizeConstraints, TPersistent)
 public:
  explicit TSizeConstraints(TControl* Control = nullptr) : control_(Control) {}
  int MinWidth() const { return min_width_; }
  int MaxWidth() const { return max_width_; }
  int MinHeight() const { return min_height_; }
  int MaxHeight() const { return max_height_; }
  void SetMinWidth(int Value);
  void SetMaxWidth(int Value);
  void SetMinHeight(int Value);
  void SetMaxHeight(int Value);
  void Assign(TPersistent* Source) override;
  // The width and height brought into the limits.
  void Apply(int& Width, int& Height) const;
  TNotifyEvent OnChange;
  static void DefinePublished(TPropertyTable& t);

 private:
  void Changed();
  TControl* control_;
  int min_width_ = 0, max_width_ = 0, min_height_ = 0, max_height_ = 0;
};

}  // namespace vcl
