// Part of unit ka_utils: text on a canvas. The drawing forms set the context's background mode
// to transparent and leave it so.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/graphics.h"
#include "vcl/types.h"

namespace ka_utils {

using vcl::TRect;

// The platform's text drawing with format flags; returns its result (the text's height).
int32_t DrawText(vcl::TCanvas* ACanvas, const std::wstring& AText, TRect& Bounds, uint32_t Flag);
// At (X, Y) in a rectangle of the text's own size.
int32_t DrawText(vcl::TCanvas* ACanvas, const std::wstring& AText, int32_t X, int32_t Y);
// Turned a quarter turn into Bounds: reading bottom to top, or top to bottom when FromTop.
int32_t DrawVerticalText(vcl::TCanvas* Canvas, const std::wstring& AText, const TRect& Bounds, uint32_t Flag,
                         bool FromTop);
// Flags 0: the text extent; other flags: the width the platform's text call computes with them.
int32_t TextWidth(vcl::TCanvas* Canvas, const std::wstring& AText, int32_t Flags);
int32_t TextHeight(vcl::TCanvas* Canvas, const std::wstring& AText);

}  // namespace ka_utils
