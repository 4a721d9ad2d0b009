// Drawing on the device context of a control.
#pragma once

#include <windows.h>

#include "vcl/graphics.h"

namespace vcl {

class TControl;

// A canvas on the device context of a control: for a graphic control the parent's context, moved
// to the control's place and clipped to it. The context is made on first use, also outside paint,
// and given back after the message that used it (or at the next FreeDeviceContexts).
class TControlCanvas : public TCanvas {
  VCL_CLASS(TControlCanvas, TCanvas)
 public:
  TControlCanvas() = default;
  ~TControlCanvas() override;
  TControl* Control() const { return control_; }
  void SetControl(TControl* AControl);
  // Gives back the context this canvas took (not one it was handed with SetHandle).
  void FreeHandle();
  // Runs Paint with the canvas locked and drawing on DC; takes DC off again, also when Paint
  // raises.
  template <typename F>
  void PaintOn(HDC DC, F Paint) {
    Lock();
    FreeHandle();
    SetHandle(DC);
    try {
      Paint();
    } catch (...) {
      SetHandle(nullptr);
      Unlock();
      throw;
    }
    SetHandle(nullptr);
    Unlock();
  }

 protected:
  void CreateHandle() override;

 private:
  TControl* control_ = nullptr;
  HDC device_context_ = nullptr;
  HWND window_handle_ = nullptr;
};

// Gives back every context the control canvases hold.
void FreeDeviceContexts();
// Moves the point (0, 0) of later drawing on DC to (DX, DY) of its current coordinates.
void MoveWindowOrg(HDC DC, int DX, int DY);

}  // namespace vcl
