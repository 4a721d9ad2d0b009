/*
 * Two drawing helpers the PNG controls share: turning a PNG into a faded mirror bitmap, and
 * outlining a control's bounds with a dashed, unfilled rectangle.
 */
#include "controls/ka_pngdraw.h"

#include "controls/ka_controls_draw.h"

namespace ka_controls {

void MakeReflection(ka_bitmap::TkaBitmap* B, ka_pngimage::TkaPngImage* Png, bool Enabled) {
  MakeCopyFromPng(B, Png);
  if (Enabled) B->Reflection();
  else B->Reflection2();
  // Faded: translucent even where the picture was opaque.
  B->SetAlphaBlend(true);
}

void DrawDesignOutline(vcl::TCanvas* Canvas, int Width, int Height) {
  Canvas->Pen()->SetStyle(vcl::psDash);
  Canvas->Brush()->SetStyle(vcl::bsClear);
  Canvas->Rectangle(0, 0, Width, Height);
}

}  // namespace ka_controls
