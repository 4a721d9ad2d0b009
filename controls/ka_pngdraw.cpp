#include "controls/ka_pngdraw.h"

#include "controls/ka_controls_draw.h"
#include "core/ka_utils.h"

namespace ka_controls {

void MakeReflection(ka_bitmap::TkaBitmap* B, ka_pngimage::TkaPngImage* Png, bool Enabled) {
  MakeCopyFromPng(B, Png);
  if (Enabled) B->Reflection();
  else B->Reflection2();
  // Faded: translucent even where the picture was opaque.
  B->SetAlphaBlend(true);
}

void PaintBuffered(vcl::TControl* Control, vcl::TCanvas* Canvas, bool Buffered,
                   const std::function<void(vcl::TCanvas* Target)>& Draw) {
  if (!Buffered) return Draw(Canvas);
  ka_bitmap::TkaBitmap buffer;
  buffer.SetSize(Control->Width(), Control->Height());
  ka_utils::GetParentImage(Control, buffer.Canvas());
  Draw(buffer.Canvas());
  buffer.Draw(Canvas, 0, 0);
}

void DrawDesignOutline(vcl::TCanvas* Canvas, int Width, int Height) {
  Canvas->Pen()->SetStyle(vcl::psDash);
  Canvas->Brush()->SetStyle(vcl::bsClear);
  Canvas->Rectangle(0, 0, Width, Height);
}

}  // namespace ka_controls
