// Unit ka_controls: drawing steps the PNG controls share.
#pragma once

#include "controls/ka_pngimage.h"
#include "core/ka_bitmap.h"
#include "vcl/graphics.h"

namespace ka_controls {

// B becomes Png's fading mirror image: Reflection when Enabled, the fainter Reflection2 when not.
void MakeReflection(ka_bitmap::TkaBitmap* B, ka_pngimage::TkaPngImage* Png, bool Enabled);

// The dashed outline that shows a control at design time.
void DrawDesignOutline(vcl::TCanvas* Canvas, int Width, int Height);

}  // namespace ka_controls
