// Unit ka_controls: drawing steps the PNG controls share.
#pragma once

#include <functional>

#include "controls/ka_pngimage.h"
#include "core/ka_bitmap.h"
#include "vcl/controls.h"

namespace ka_controls {

// B becomes Png's fading mirror image: Reflection when Enabled, the fainter Reflection2 when not.
void MakeReflection(ka_bitmap::TkaBitmap* B, ka_pngimage::TkaPngImage* Png, bool Enabled);

// Draw onto Canvas, or, when Buffered, onto a bitmap of the control's size that first takes the
// parent's image and is then copied onto Canvas in one piece.
void PaintBuffered(vcl::TControl* Control, vcl::TCanvas* Canvas, bool Buffered,
                   const std::function<void(vcl::TCanvas* Target)>& Draw);

// The dashed outline that shows a control at design time.
void DrawDesignOutline(vcl::TCanvas* Canvas, int Width, int Height);

}  // namespace ka_controls
