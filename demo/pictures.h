// Pictures the demo draws itself, so that it needs no picture files: the two scenes every
// transition of the demo runs between, the masks of the bitmap transition, the shape of the
// shaped form and the splash picture.
#pragma once

#include <memory>

#include "core/ka_bitmap.h"
#include "vcl/graphics.h"
#include "vcl/pngimage.h"

namespace demo {

// A blue sky with a sun over green ground and a white letter A.
std::unique_ptr<ka_bitmap::TkaBitmap> SkyPicture(int Width, int Height);
// An orange to red ramp with pale stripes and a dark letter B.
std::unique_ptr<ka_bitmap::TkaBitmap> StripesPicture(int Width, int Height);
// Sets every pixel's alpha to opaque (after GDI drew into the picture).
void MakeOpaque(ka_bitmap::TkaBitmap& Bitmap);
// A copy of Picture as a platform bitmap (for pictures of controls).
std::unique_ptr<vcl::TBitmap> ToBitmap(ka_bitmap::TkaBitmap& Picture);

// The masks of the bitmap transition: the grey level orders the pixels' turns.
enum TMaskShape { msRings, msDiagonal, msBlinds, msSpiral };
constexpr int kMaskShapeCount = 4;
extern const wchar_t* const kMaskShapeNames[kMaskShapeCount];
std::unique_ptr<vcl::TBitmap> TransitionMask(TMaskShape Shape, int Size = 64);

// The shaped form's picture: a rounded badge with a round window, on black (the colour cut away).
std::unique_ptr<vcl::TBitmap> BadgeMask(int Width, int Height);
// The splash picture: a glass card with soft, see-through edges and a title.
std::unique_ptr<vcl::TPngImage> SplashPicture(int Width, int Height);
// A round glassy orb in Colour with a letter, on transparency (a PNG with alpha).
std::unique_ptr<vcl::TPngImage> OrbPicture(int Size, vcl::TColor Colour, wchar_t Letter);
// A tab's marker on clFuchsia (the transparent colour): a dim ring, or a bright dot when Lit.
std::unique_ptr<vcl::TBitmap> MarkerPicture(int Size, bool Lit);
// A face of a picture button: a rounded pill in Colour with a caption, on white.
std::unique_ptr<vcl::TBitmap> PillPicture(int Width, int Height, vcl::TColor Colour, const vcl::String& Caption);

}  // namespace demo
