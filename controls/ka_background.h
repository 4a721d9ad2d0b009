// Unit ka_controls: the background rules of the panel, the notebook pages and the page viewer
// pages. A control's face is a picture of a picture list, tiled, stretched or stretched into
// strips; without a picture to draw, a fill in the style colour of the control's colour.
#pragma once

#include <cstdint>

#include "controls/ka_imagelist.h"
#include "vcl/graphics.h"
#include "vcl/typinfo.h"

namespace ka_controls {

enum TkaBGDrawType : uint8_t { kaBGTile, kaBGStretch, kaBGVertStretch, kaBGHorzStretch };
VCL_ENUM(TkaBGDrawType, L"kaBGTile", L"kaBGStretch", L"kaBGVertStretch", L"kaBGHorzStretch")

// The picture of List at Index when there is one to draw on a Width x Height face: the face has
// an area and the picture's graphic is not empty and has a width and a height (a picture of no
// size would leave nothing to repeat). nullptr otherwise.
vcl::TPicture* BackgroundPicture(ka_imagelist::TkaImageList* List, int32_t Index, int32_t Width, int32_t Height);

// Paints a Width x Height face onto C at (0, 0): the picture by Rule over whatever C holds (no fill
// first), or, without a picture, the rectangle filled with GetStyleColor(Color). Like the rules
// below, it draws only the part of the face in C's clip box, so a face of any size paints.
void PaintBackground(vcl::TCanvas* C, ka_imagelist::TkaImageList* List, int32_t Index, TkaBGDrawType Rule,
                     vcl::TColor Color, int32_t Width, int32_t Height);

// The four rules, for a picture that BackgroundPicture accepted.
// Copies at natural size in columns and rows from (0, 0); for column a in 0..Width div P.Width and
// row b in 0..Height div P.Height, both inclusive.
void PaintTile(vcl::TCanvas* C, vcl::TPicture* P, int32_t Width, int32_t Height);
void PaintStretch(vcl::TCanvas* C, vcl::TPicture* P, int32_t Width, int32_t Height);
// A strip Width wide and P.Height high (through a platform bitmap, so without transparency),
// repeated downwards; and a strip P.Width wide and Height high, repeated across.
void PaintVertStretch(vcl::TCanvas* C, vcl::TPicture* P, int32_t Width, int32_t Height);
void PaintHorzStretch(vcl::TCanvas* C, vcl::TPicture* P, int32_t Width, int32_t Height);

}  // namespace ka_controls
