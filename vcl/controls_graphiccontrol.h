// Windowless controls, painted by their parent.
#pragma once

#include "vcl/controls_canvas.h"
#include "vcl/controls_control.h"
#include "vcl/graphics.h"
#include "vcl/messages.h"

namespace vcl {

// A windowless control: its parent paints it (in Z order) during its own paint, through Paint on
// Canvas, which then draws on the parent's context.
class TGraphicControl : public TControl {
  VCL_CLASS(TGraphicControl, TControl)
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() { return &canvas_; }

 protected:
  virtual void Paint() {}
  void Dispatch(TMessage& Message) override;
  virtual void WMPaint(TMessage& Message);

 private:
  TControlCanvas canvas_;
};

}  // namespace vcl
