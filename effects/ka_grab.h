// Unit ka_grab: renders a control, with its windowed children, into a bitmap by asking each
// window to paint itself into a memory device context (never by reading the screen), and copies
// an area of the screen into a bitmap. How one control paints is up to a grabber: a class
// registered with RegisterGrabber and chosen per control (ka_grabclass registers the default one
// for every windowed control).
#pragma once

#include <windows.h>

#include "vcl/classes.h"
#include "vcl/types.h"

namespace vcl {
class TBitmap;
class TControl;
}  // namespace vcl

namespace ka_bitmap {
class TkaBitmap;
}

namespace ka_grab {

using vcl::String;
using vcl::TRect;

// Class reference of vcl::TControl: the kind of control a grabber handles.
using TkaGrabberControlClass = vcl::TClass;

// Renders one control. An instance is made with the class's plain constructor for one control
// and freed right after, so a grabber keeps no state.
class TkaGrabber : public vcl::TObject {
  VCL_CLASS(TkaGrabber, vcl::TObject)
 public:
  // Paints the part ARect (the control's own coordinates: (0, 0) is its outer top-left corner)
  // of AControl into ABitmap's canvas, the control's outer top-left corner landing at (X, Y).
  virtual void GrabToBitmap(vcl::TBitmap* ABitmap, int X, int Y, vcl::TControl* AControl, const TRect& ARect);
  // The control class handled (nullptr: none).
  virtual TkaGrabberControlClass GetGrabberClassType() const { return nullptr; }
  // Lower-case class names separated by ";"; a control whose lower-case class name occurs
  // anywhere in this text is handled too.
  virtual String GetGrabberClassName() const { return {}; }
};

// Class reference of TkaGrabber.
using TkaGrabberClass = vcl::TClass;

// Appends a grabber class; later registrations are tried first. A class that does not make a
// TkaGrabber with its plain constructor is never chosen.
void RegisterGrabber(vcl::TClass AGrabber);

// A new bitmap of ARect's size showing that part of the control (its own coordinates); parts
// outside the control stay white. The caller owns it.
vcl::TBitmap* GrabToBitmap(vcl::TControl* AControl, const TRect& ARect);
ka_bitmap::TkaBitmap* GrabTokaBitmap(vcl::TControl* AControl, const TRect& ARect);
// Takes back a bitmap GrabTokaBitmap made, unchanged in kind, in place of freeing it: a later
// capture paints into its memory. Nothing may use it afterwards; nil is ignored.
void ReleaseCapture(ka_bitmap::TkaBitmap* ABitmap);
// A new bitmap of the screen area ARect (screen coordinates). The caller owns it.
vcl::TBitmap* GrabDesktopToBitmap(const TRect& ARect);
ka_bitmap::TkaBitmap* GrabDesktopToVoBitmap(const TRect& ARect);

// Frees the grabber list (the classes stay).
void Finalize();

}  // namespace ka_grab
