// Unit ka_bitmap: the colour model, the pixel kernels, the 32-bit bitmap TkaBitmap, the blitters,
// bitmap links and the bitmap list, and the unit's start-up.
#pragma once

#include "core/ka_color.h"
#include "core/ka_kernels.h"
#include "core/ka_bitmap_class.h"
#include "core/ka_blit.h"
#include "core/ka_bitmap_link.h"

namespace ka_bitmap {

// Stack blur of radius Radius in place: a triangular kernel over rows then columns, edges
// repeated, each pass rounding down; every pixel leaves opaque. A radius below 1 or an empty
// bitmap changes nothing; a radius beyond 2^28 - 2 raises vcl::EOutOfMemory before any pixel
// changes.
void Blur(TkaBitmap* Bitmap, int32_t Radius);
// Target becomes Source blurred, as Target->Assign(Source) followed by Blur(Target, Radius), but
// blurs straight from Source where both are of one size instead of copying it first. Either
// missing changes nothing; a radius beyond 2^28 - 2 raises vcl::EOutOfMemory before any change.
void Blur(TkaBitmap* Source, TkaBitmap* Target, int32_t Radius);

// Binds the pixel kernels once per process; a second call does nothing.
void Initialize();
void Finalize();

}  // namespace ka_bitmap
