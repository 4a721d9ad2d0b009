// Unit ka_pngimage: the library's PNG picture class, and the per-pixel opacity of any PNG that the
// glow routines and the PNG lists read.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/pngimage.h"

namespace ka_pngimage {

// The platform's PNG class under the library's name; nothing added.
class TkaPngImage : public vcl::TPngImage {
  VCL_CLASS(TkaPngImage, vcl::TPngImage)
 public:
  TkaPngImage() = default;
};

// The opacity of every pixel, row by row from the top: the alpha channel where the image has one,
// else its own transparency (the alpha of palette entries, the transparent colour), else opaque.
std::vector<uint8_t> PixelAlpha(vcl::TPngImage* Png);

}  // namespace ka_pngimage
