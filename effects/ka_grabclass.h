// Unit ka_grabclass: the default grabber, which renders any windowed control through the
// paint-copy exchange, WM_PRINT, WM_ERASEBKGND and WM_PAINT into a memory device context.
//
// The paint-copy exchange is for an application's own controls: a window that answers
// KM_PAINTCOPY (wParam: the DC, its origin at the window's outer top-left corner) with
// KM_PAINTCOPY_HANDLED has painted its frame itself; it is then erased and painted over its
// client area, and (unless it is a form) receives KM_PAINTCOPYDONE (wParam: the same DC, origin
// and clip now the client area).
#pragma once

#include <windows.h>

#include "effects/ka_grab.h"

namespace ka_grabclass {

constexpr UINT KM_PAINTCOPY = 0xB1C9;
constexpr UINT KM_PAINTCOPYDONE = 0xB1C8;
constexpr LRESULT KM_PAINTCOPY_HANDLED = 0x3233;

class TkaWControlGrabber : public ka_grab::TkaGrabber {
  VCL_CLASS(TkaWControlGrabber, ka_grab::TkaGrabber)
 public:
  // The whole control is painted; ARect plays no part (the caller's clip limits the result).
  void GrabToBitmap(vcl::TBitmap* ABitmap, int X, int Y, vcl::TControl* AControl, const ka_grab::TRect& ARect) override;
  ka_grab::TkaGrabberControlClass GetGrabberClassType() const override;
  ka_grab::String GetGrabberClassName() const override;
};

// Registers TkaWControlGrabber.
void Initialize();

}  // namespace ka_grabclass
