// Windowed controls that paint themselves on a canvas of their own.
#pragma once

#include <windows.h>

#include "vcl/controls_canvas.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/graphics.h"

namespace vcl {

// A windowed control that paints itself with Paint on its own Canvas.
class TCustomControl : public TWinControl {
  VCL_CLASS(TCustomControl, TWinControl)
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() { return &canvas_; }
  void PaintWindow(HDC DC) override;

 protected:
  virtual void Paint() {}

 private:
  TControlCanvas canvas_;
};

}  // namespace vcl
