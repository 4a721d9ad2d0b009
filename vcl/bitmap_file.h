// DIB layouts: parsing a packed DIB or BMP file (outside input, checked before use), making DIB
// sections of a layout and writing a DIB section as a BMP file. Used by TBitmap and the clipboard.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "vcl/streams.h"

namespace vcl::detail {

struct DibLayout {
  int32_t width = 0;
  int32_t height = 0;  // always positive
  int bits = 0;        // 1, 4, 8, 16, 24 or 32
  DWORD compression = BI_RGB;  // BI_RGB or BI_BITFIELDS
  DWORD masks[3] = {0, 0, 0};  // red, green, blue when BI_BITFIELDS
  std::vector<RGBQUAD> colors;  // the colour table of 1, 4 and 8-bit layouts
  size_t stride = 0;            // bytes per row, DWORD aligned
  const uint8_t* pixels = nullptr;  // rows in the parsed data, or nullptr
  bool top_down = false;            // the parsed rows run from the top
};

// A layout for a new DIB: bits 15 gives 16-bit 5-5-5, 16 gives 16-bit 5-6-5 (bit fields).
DibLayout NewLayout(int32_t width, int32_t height, int bits, const std::vector<RGBQUAD>& colors);
// The layout of a DIB section, its pixels included.
DibLayout LayoutOf(HBITMAP dib);
// Parses a packed DIB (header, masks, colours, pixels). pixel_offset counts from the header's
// start; 0 means the pixels follow the colour table. Raises EInvalidGraphic for anything
// malformed, unsupported (compressed) or larger than the data.
DibLayout ParseDib(const uint8_t* data, size_t size, size_t pixel_offset);
// A bottom-up DIB section of the layout, holding its pixels when it has any; nullptr on failure.
HBITMAP CreateDib(const DibLayout& layout, void** bits);

// Reads one BMP file from the stream (at most `available` bytes): its file header is checked
// and exactly the file's bytes are consumed. Raises EInvalidGraphic when it is no BMP file.
std::vector<uint8_t> ReadBitmapFile(TStream* stream, int64_t available);
// The offset of the pixels from the header that follows the file header (0 when not given).
size_t PixelOffsetInFile(const std::vector<uint8_t>& file);
// Whether the header, masks, colour table and bits of a packed DIB lie within size bytes and its
// pixels within the shared limit; an icon image holds its rows twice (colour, then a 1-bit
// mask). The system's loaders trust the header: they are given only DIBs that pass.
bool PackedDibFits(const uint8_t* data, size_t size, bool icon_image);
// The packed DIB of a DIB section (header, masks, colours, bottom-up pixels).
std::vector<uint8_t> PackedDib(HBITMAP dib);
void WriteBitmapFile(TStream* stream, HBITMAP dib);

}  // namespace vcl::detail
