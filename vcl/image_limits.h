// The size limit shared by every reader of outside images.
#pragma once

#include <cstdint>

namespace vcl {

// The most pixels an image read from outside data (files, streams, resources) may have: every
// reader refuses a larger claim before it allocates or decodes (at 8 bytes a pixel, 1 GiB).
constexpr int64_t MaxImagePixels = int64_t{1} << 27;

}  // namespace vcl
