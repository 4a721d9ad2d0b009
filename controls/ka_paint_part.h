// Unit ka_controls: what a paint of a control has to cover. A control may be far larger than any
// bitmap (a form file can make it 2147483647 pixels a side): its paint draws, and buffers, only the
// part of it in the canvas's clip box, and an image a control keeps of itself covers only the part
// of it that can be shown.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/ka_bitmap.h"
#include "vcl/controls_control.h"
#include "vcl/graphics.h"

namespace ka_controls {

// The part of a Width x Height face at (0, 0) that lies in Canvas's clip box (the whole face when
// the canvas tells none); nothing when no pixel of the face does.
std::optional<vcl::TRect> PaintedPart(vcl::TCanvas* Canvas, int32_t Width, int32_t Height);

// B sized to Part, then drawn on by Draw in the coordinates Part is given in: B's pixel (0, 0) is
// Part's top-left corner. An empty Part leaves B empty and draws nothing.
void DrawPart(ka_bitmap::TkaBitmap* B, const vcl::TRect& Part, const std::function<void(vcl::TCanvas*)>& Draw);

// The part of Control inside the client area of each of its parents, in its own coordinates: what
// can be shown of it. An empty rectangle when nothing can.
vcl::TRect ShownPart(vcl::TControl* Control);

}  // namespace ka_controls
