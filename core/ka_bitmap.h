// Unit ka_bitmap: the colour model, the pixel kernels, the 32-bit bitmap TkaBitmap, the blitters
// and the unit's start-up.
#pragma once

#include "core/ka_color.h"
#include "core/ka_kernels.h"
#include "core/ka_bitmap_class.h"
#include "core/ka_blit.h"

namespace ka_bitmap {

// Binds the pixel kernels once per process; a second call does nothing.
void Initialize();
void Finalize();

}  // namespace ka_bitmap
