/*
 * Turns colours into RGB values and builds logical palettes from arrays of entries. The standard
 * 16-colour palette is made once and shared.
 */
#include "vcl/colors.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace vcl {

TColor ColorToRGB(TColor color) {
  // A negative colour carries a system colour index in its low byte, which GetSysColor looks up.
  // Non-negative values are returned unchanged.
  if (color < 0) return static_cast<TColor>(GetSysColor(color & 0xFF));
  return color;
}

namespace detail {

HPALETTE MakePalette(const PALETTEENTRY* entries, int count) {
  // A count outside 1..256 gives no palette.
  if (count <= 0 || count > 256) return nullptr;
  std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
  auto* log = reinterpret_cast<LOGPALETTE*>(buffer.data());
  log->palVersion = 0x300;
  log->palNumEntries = static_cast<WORD>(count);
  // The entries go in at palPalEntry's offset. The buffer has room for all count entries, although
  // LOGPALETTE declares only one.
  std::memcpy(buffer.data() + offsetof(LOGPALETTE, palPalEntry), entries, sizeof(PALETTEENTRY) * count);
  return CreatePalette(log);
}

}  // namespace detail

HPALETTE SystemPalette16() {
  static const HPALETTE palette = [] {
    static const COLORREF colors[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    PALETTEENTRY entries[16];
    for (int i = 0; i < 16; ++i)
      entries[i] = {GetRValue(colors[i]), GetGValue(colors[i]), GetBValue(colors[i]), 0};
    return detail::MakePalette(entries, 16);
  }();
  return palette;
}

}  // namespace vcl
