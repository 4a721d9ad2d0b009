// TPngImage: pixels, transparency, drawing and conversions. Reading and writing the file format
// is in pngimage_codec.cpp.
#include "vcl/pngimage.h"

#include <algorithm>

namespace vcl {

namespace {

// Shared by Scanline and AlphaScanline, so both report a bad row index with the same exception.
[[noreturn]] void RowOutOfRange() { throw EInvalidGraphicOperation(L"Scan line index out of range"); }

// Reads sample x from a row packed most significant bits first. With bits 2 and x 5, bit is 10, so
// it reads byte 1 with shift 8 - 2 - 2 = 4 and mask 3, which is bits 5..4 of that byte. At 8 bits
// the byte is read directly.
uint8_t PackedSample(const uint8_t* row, int32_t x, int bits) {
  if (bits == 8) return row[x];
  const int32_t bit = x * bits;
  const int shift = 8 - bits - bit % 8;
  return static_cast<uint8_t>((row[bit / 8] >> shift) & ((1 << bits) - 1));
}

// Clears only the sample's own bits, then ORs in the new value, so neighbouring samples in the
// same byte keep their values. Value bits wider than the sample are cut off by the mask.
void SetPackedSample(uint8_t* row, int32_t x, int bits, uint8_t value) {
  if (bits == 8) {
    row[x] = value;
    return;
  }
  const int32_t bit = x * bits;
  const int shift = 8 - bits - bit % 8;
  const int mask = ((1 << bits) - 1) << shift;
  row[bit / 8] = static_cast<uint8_t>((row[bit / 8] & ~mask) | ((value << shift) & mask));
}

// A grey sample of `bits` (1 to 8) widened to 8 bits, and back.
uint8_t WidenGrey(uint8_t sample, int bits) { return static_cast<uint8_t>(sample * 255 / ((1 << bits) - 1)); }
// The inverse of WidenGrey, rounded to the nearest step. At 2 bits, 170 gives (510 + 127) / 255 =
// 2, and WidenGrey turns 2 back into 170.
uint8_t NarrowGrey(uint8_t value, int bits) {
  return static_cast<uint8_t>((value * ((1 << bits) - 1) + 127) / 255);
}

// TColor keeps red in the low byte and blue in the third byte. The weights are per thousand, and
// the added 500 rounds the result, so pure red gives (76245 + 500) / 1000 = 76.
uint8_t Luminance(TColor color) {
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return static_cast<uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000);
}

TColor Rgb(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (b << 16); }

}  // namespace

// Links the "png" extension to TPngImage in the file format registry.
void RegisterPngFormat() { RegisterFileFormat(L"png", L"Portable Network Graphics", TPngImage::StaticClass()); }

// The cached HPALETTE built by Palette() belongs to this image.
TPngImage::~TPngImage() {
  if (palette_handle_) DeleteObject(palette_handle_);
}

// Width and height come only from the header, and there is no code here that reallocates the
// planes.
void TPngImage::SetWidth(int32_t) { throw EInvalidGraphicOperation(L"A PNG image cannot be resized"); }
void TPngImage::SetHeight(int32_t) { throw EInvalidGraphicOperation(L"A PNG image cannot be resized"); }

size_t TPngImage::SamplesPerPixel() const {
  switch (d_.header.ColorType) {
    case COLOR_RGB:
    case COLOR_RGBALPHA: return 3;
    default: return 1;
  }
}

// A 16-bit depth is counted as 8 bits: rows keeps one byte per sample, and rows_low, when present,
// uses the same layout. For a 4-bit palette image of width 10 this gives (40 + 7) / 8 = 5 bytes;
// for 8-bit RGB it gives 30 bytes.
size_t TPngImage::RowBytes() const {
  const int bits = d_.header.BitDepth == 16 ? 8 : d_.header.BitDepth;
  return (static_cast<size_t>(d_.header.Width) * SamplesPerPixel() * bits + 7) / 8;
}

// Does no bounds checking; callers check the row first.
uint8_t* TPngImage::Row(std::vector<uint8_t>& plane, int32_t row, size_t row_bytes) {
  return plane.data() + row_bytes * static_cast<size_t>(row);
}

uint8_t* TPngImage::Scanline(int32_t row) {
  if (row < 0 || row >= d_.header.Height) RowOutOfRange();
  return Row(d_.rows, row, RowBytes());
}

// Returns nullptr whenever there is no alpha plane, before the row is checked.
uint8_t* TPngImage::AlphaScanline(int32_t row) {
  if (d_.alpha.empty()) return nullptr;
  if (row < 0 || row >= d_.header.Height) RowOutOfRange();
  return Row(d_.alpha, row, static_cast<size_t>(d_.header.Width));
}

// A point outside the image gives 0, the same value as a real black pixel.
TColor TPngImage::Pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= d_.header.Width || y >= d_.header.Height) return 0;
  const uint8_t* row = d_.rows.data() + RowBytes() * static_cast<size_t>(y);
  switch (d_.header.ColorType) {
    case COLOR_GRAYSCALE:
    case COLOR_GRAYSCALEALPHA: {
      const int bits = d_.header.BitDepth;
      // For 16-bit grey this reads the byte that rows holds for each sample.
      const uint8_t v = bits >= 8 ? row[x] : WidenGrey(PackedSample(row, x, bits), bits);
      return Rgb(v, v, v);
    }
    case COLOR_PALETTE: {
      const uint8_t index = PackedSample(row, x, d_.header.BitDepth);
      // An index beyond the palette reads as black.
      if (index >= d_.palette.size()) return 0;
      const RGBQUAD& c = d_.palette[index];
      return Rgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
    default: {
      // RGB rows store each pixel as blue, green, red.
      const uint8_t* p = row + 3 * static_cast<size_t>(x);
      return Rgb(p[2], p[1], p[0]);
    }
  }
}

// Points outside the image are ignored. ColorToRGB turns any special colour value into a plain RGB
// value before its bytes are split.
void TPngImage::SetPixel(int32_t x, int32_t y, TColor color) {
  if (x < 0 || y < 0 || x >= d_.header.Width || y >= d_.header.Height) return;
  color = ColorToRGB(color);
  const size_t offset = RowBytes() * static_cast<size_t>(y);
  uint8_t* row = d_.rows.data() + offset;
  uint8_t* low = d_.rows_low.empty() ? nullptr : d_.rows_low.data() + offset;
  switch (d_.header.ColorType) {
    case COLOR_GRAYSCALE:
    case COLOR_GRAYSCALEALPHA: {
      // Grey images store the colour's luminance. Below 8 bits it is narrowed to the nearest step.
      const uint8_t v = Luminance(color);
      if (d_.header.BitDepth >= 8) {
        row[x] = v;
        if (low) low[x] = v;
      } else {
        SetPackedSample(row, x, d_.header.BitDepth, NarrowGrey(v, d_.header.BitDepth));
      }
      break;
    }
    // Stores the nearest palette entry's index. Without a palette no sample is written.
    case COLOR_PALETTE: {
      HPALETTE palette = Palette();
      if (palette) SetPackedSample(row, x, d_.header.BitDepth, static_cast<uint8_t>(GetNearestPaletteIndex(palette, color)));
      break;
    }
    default: {
      // TColor's third byte is blue, so this reorders the colour into the stored blue, green, red
      // order.
      const uint8_t bgr[3] = {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                              static_cast<uint8_t>(color)};
      for (int c = 0; c < 3; ++c) {
        row[3 * x + c] = bgr[c];
        if (low) low[3 * x + c] = bgr[c];
      }
      break;
    }
  }
  Changed();
}

// Decides how the transparency can be represented: a per-pixel alpha plane, a single key colour,
// or nothing.
TPngTransparencyMode TPngImage::TransparencyMode() const {
  switch (d_.header.ColorType) {
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA: return ptmPartial;
    case COLOR_PALETTE: {
      int clear = 0, partial = 0;
      for (uint8_t a : d_.palette_alpha) {
        if (a == 0) ++clear;
        else if (a != 255) ++partial;
      }
      // A bitmap key can stand for only one colour. So palette alpha {255, 0, 255} gives ptmBit,
      // while {0, 0} or any value from 1 to 254 gives ptmPartial.
      if (partial > 0 || clear > 1) return ptmPartial;
      return clear == 1 ? ptmBit : ptmNone;
    }
    default: return d_.has_transparent_color ? ptmBit : ptmNone;
  }
}

// Returns clNone unless TransparencyMode is ptmBit.
TColor TPngImage::TransparentColor() const {
  if (TransparencyMode() != ptmBit) return clNone;
  if (d_.header.ColorType == COLOR_PALETTE) {
    // Takes the first fully clear palette entry.
    const size_t index = std::find(d_.palette_alpha.begin(), d_.palette_alpha.end(), 0) - d_.palette_alpha.begin();
    if (index >= d_.palette.size()) return clNone;
    return Rgb(d_.palette[index].rgbRed, d_.palette[index].rgbGreen, d_.palette[index].rgbBlue);
  }
  // Brings a stored transparent sample to 8 bits. A 16-bit sample 0xABCD gives 0xAB, and a 2-bit
  // grey sample 1 widens to 85.
  auto eight_bits = [this](uint16_t sample) {
    if (d_.header.BitDepth == 16) return static_cast<uint8_t>(sample >> 8);
    if (d_.header.ColorType == COLOR_GRAYSCALE) return WidenGrey(static_cast<uint8_t>(sample), d_.header.BitDepth);
    return static_cast<uint8_t>(sample);
  };
  if (d_.header.ColorType == COLOR_GRAYSCALE) {
    const uint8_t v = eight_bits(d_.transparent[0]);
    return Rgb(v, v, v);
  }
  return Rgb(eight_bits(d_.transparent[0]), eight_bits(d_.transparent[1]), eight_bits(d_.transparent[2]));
}

// An empty image is left unchanged, and so are the alpha colour types, which also skip Changed.
void TPngImage::SetTransparentColor(TColor color) {
  if (Empty()) return;
  color = ColorToRGB(color);
  const bool wide = d_.header.BitDepth == 16;
  // Multiplying by 257 repeats the byte in both halves, so 0xAB becomes 0xABAB, whose high byte
  // reads back as 0xAB.
  auto sample = [wide](uint8_t v) { return static_cast<uint16_t>(wide ? v * 257 : v); };
  switch (d_.header.ColorType) {
    case COLOR_GRAYSCALE: {
      const uint8_t v = Luminance(color);
      d_.transparent[0] = d_.header.BitDepth < 8 ? NarrowGrey(v, d_.header.BitDepth) : sample(v);
      d_.has_transparent_color = true;
      break;
    }
    case COLOR_RGB:
      d_.transparent[0] = sample(static_cast<uint8_t>(color));
      d_.transparent[1] = sample(static_cast<uint8_t>(color >> 8));
      d_.transparent[2] = sample(static_cast<uint8_t>(color >> 16));
      d_.has_transparent_color = true;
      break;
    // Does nothing when no palette can be built.
    case COLOR_PALETTE: {
      HPALETTE palette = Palette();
      if (!palette) return;
      const UINT index = GetNearestPaletteIndex(palette, static_cast<COLORREF>(color));
      // Resets every entry to opaque before clearing the nearest one, so any earlier partial
      // palette alpha is lost.
      d_.palette_alpha.assign(d_.palette.size(), 255);
      if (index < d_.palette_alpha.size()) d_.palette_alpha[index] = 0;
      break;
    }
    default: return;
  }
  Changed();
}

// Gives grey and RGB images an alpha plane, and gives palette images one alpha value per entry.
void TPngImage::CreateAlpha() {
  if (Empty()) return;
  const size_t count = static_cast<size_t>(d_.header.Width) * d_.header.Height;
  switch (d_.header.ColorType) {
    case COLOR_PALETTE:
      // Existing palette alpha values are kept; only missing entries are added as opaque.
      d_.palette_alpha.resize(d_.palette.size(), 255);
      break;
    case COLOR_GRAYSCALE:
    case COLOR_RGB: {
      std::vector<uint8_t> alpha(count, 255);
      // The alpha plane must be built before ColorType changes. After the change, TransparencyMode
      // reports ptmPartial, and TransparentColor would then return clNone.
      for (int32_t y = 0; y < d_.header.Height; ++y)
        for (int32_t x = 0; x < d_.header.Width; ++x)
          if (d_.has_transparent_color && Pixel(x, y) == TransparentColor())
            alpha[static_cast<size_t>(y) * d_.header.Width + x] = 0;
      // The widened bytes are read through Pixel while BitDepth still describes the packed rows,
      // so BitDepth may be set to 8 only after rows is replaced.
      if (d_.header.ColorType == COLOR_GRAYSCALE && d_.header.BitDepth < 8) {
        // Grey with alpha has 8 or 16 bits: widen the packed samples to bytes.
        std::vector<uint8_t> widened(count);
        for (int32_t y = 0; y < d_.header.Height; ++y)
          for (int32_t x = 0; x < d_.header.Width; ++x)
            widened[static_cast<size_t>(y) * d_.header.Width + x] = static_cast<uint8_t>(Pixel(x, y) & 0xFF);
        d_.rows = std::move(widened);
        d_.header.BitDepth = 8;
      }
      // At 16 bits, alpha_low supplies the second alpha byte, set to 255 to match the opaque
      // default.
      d_.alpha = std::move(alpha);
      if (d_.header.BitDepth == 16) d_.alpha_low.assign(count, 255);
      d_.header.ColorType = d_.header.ColorType == COLOR_GRAYSCALE ? COLOR_GRAYSCALEALPHA : COLOR_RGBALPHA;
      d_.has_transparent_color = false;
      break;
    }
    default: return;
  }
  Changed();
}

// Keeps the colour samples, turns alpha types into their plain types, and drops every kind of
// transparency data.
void TPngImage::RemoveTransparency() {
  if (d_.header.ColorType == COLOR_GRAYSCALEALPHA) d_.header.ColorType = COLOR_GRAYSCALE;
  if (d_.header.ColorType == COLOR_RGBALPHA) d_.header.ColorType = COLOR_RGB;
  d_.alpha.clear();
  d_.alpha_low.clear();
  d_.palette_alpha.clear();
  d_.has_transparent_color = false;
  Changed();
}

// Built on first use from d_.palette and cached in palette_handle_. It is nullptr for images that
// are not palette images or that have an empty palette.
HPALETTE TPngImage::Palette() {
  if (!palette_handle_ && d_.header.ColorType == COLOR_PALETTE && !d_.palette.empty()) {
    std::vector<PALETTEENTRY> entries;
    for (const RGBQUAD& c : d_.palette) entries.push_back({c.rgbRed, c.rgbGreen, c.rgbBlue, 0});
    palette_handle_ = detail::MakePalette(entries.data(), static_cast<int>(entries.size()));
  }
  return palette_handle_;
}

void TPngImage::DropPalette() {
  if (palette_handle_) DeleteObject(palette_handle_);
  palette_handle_ = nullptr;
}

// Copies the entries into d_.palette, so the handle passed in is not kept. Pixel indices are not
// remapped, and an index past the new palette reads as black.
void TPngImage::SetPalette(HPALETTE palette) {
  if (d_.header.ColorType != COLOR_PALETTE || !palette) return;
  PALETTEENTRY entries[256]{};
  // A palette image has at most 8 bits per sample, so at most 256 entries are asked for, which
  // fits the array.
  const UINT count = GetPaletteEntries(palette, 0, 1u << d_.header.BitDepth, entries);
  if (count == 0) return;
  d_.palette.clear();
  // RGBQUAD order is blue, green, red, reserved.
  for (UINT i = 0; i < count; ++i) d_.palette.push_back({entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0});
  // Drops alpha values for entries that no longer exist.
  if (d_.palette_alpha.size() > d_.palette.size()) d_.palette_alpha.resize(d_.palette.size());
  DropPalette();
  Changed();
}

// Returns 32-bit top-down pixels in BGRA order with the colour premultiplied by alpha, which is
// what AlphaBlend with AC_SRC_ALPHA expects.
std::vector<uint32_t> TPngImage::PremultipliedPixels() const {
  const int32_t w = d_.header.Width, h = d_.header.Height;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  const bool keyed = d_.has_transparent_color && (d_.header.ColorType == COLOR_GRAYSCALE || d_.header.ColorType == COLOR_RGB);
  const TColor key = keyed ? TransparentColor() : 0;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = d_.rows.data() + RowBytes() * static_cast<size_t>(y);
    for (int32_t x = 0; x < w; ++x) {
      const TColor c = Pixel(x, y);
      uint32_t a = 255;
      // Alpha comes from the alpha plane first, then from the palette alpha by index, then from
      // the key colour. Palette indices past palette_alpha stay opaque.
      if (!d_.alpha.empty()) a = d_.alpha[static_cast<size_t>(y) * w + x];
      else if (d_.header.ColorType == COLOR_PALETTE) {
        const uint8_t index = PackedSample(row, x, d_.header.BitDepth);
        if (index < d_.palette_alpha.size()) a = d_.palette_alpha[index];
      } else if (keyed && c == key) a = 0;
      // The colour (200, 100, 50) with alpha 128 becomes (100, 50, 25).
      const uint32_t r = (c & 0xFF) * a / 255, g = ((c >> 8) & 0xFF) * a / 255, b = ((c >> 16) & 0xFF) * a / 255;
      pixels[static_cast<size_t>(y) * w + x] = b | (g << 8) | (r << 16) | (a << 24);
    }
  }
  return pixels;
}

// The DIB section and memory DC are created and freed on every call; nothing is cached between
// draws.
void TPngImage::Draw(TCanvas* canvas, const TRect& rect) {
  if (Empty()) return;
  const std::vector<uint32_t> pixels = PremultipliedPixels();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = d_.header.Width;
  // The negative height makes the DIB top-down, so row 0 of the pixels is the top row.
  info.bmiHeader.biHeight = -d_.header.Height;  // top-down, as the rows are kept
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib) throw EOutOfResources(L"Out of system resources");
  std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, dib);
  HDC target = canvas->Handle();
  const int w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
  // Opaque images are simply stretched. Any transparency goes through AlphaBlend with per-pixel
  // alpha and full constant opacity.
  if (TransparencyMode() == ptmNone) {
    const int old_mode = SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, rect.Left, rect.Top, w, h, source, 0, 0, d_.header.Width, d_.header.Height, SRCCOPY);
    SetStretchBltMode(target, old_mode);
  } else {
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(target, rect.Left, rect.Top, w, h, source, 0, 0, d_.header.Width, d_.header.Height, blend);
  }
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(dib);
}

// A null source resets the image to empty.
void TPngImage::Assign(TPersistent* source) {
  if (source == this) return;
  if (!source) {
    d_ = Data();
    DropPalette();
    Changed();
    return;
  }
  // The cached handle belonged to the other image, so it is dropped here and rebuilt from the
  // copied palette when needed.
  if (auto* png = dynamic_cast<TPngImage*>(source)) {
    d_ = png->d_;
    DropPalette();
    TGraphic::SetTransparent(png->Transparent());
    Changed();
    return;
  }
  // Bitmaps become 8-bit RGB or RGB-alpha images, stored through a temporary image. The final
  // Assign(&png) then drops the palette and runs Changed once.
  if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
    TBitmap copy;
    copy.Assign(bitmap);
    // Read from the original bitmap, because copy is forced to 32 bits on the next line.
    const bool with_alpha = bitmap->PixelFormat() == pf32bit && bitmap->AlphaFormat() != afIgnored;
    copy.SetPixelFormat(pf32bit);
    TPngImage png;
    png.d_.header = {copy.Width(), copy.Height(), 8, with_alpha ? COLOR_RGBALPHA : COLOR_RGB, 0, 0, 0};
    const size_t w = static_cast<size_t>(copy.Width());
    png.d_.rows.resize(png.RowBytes() * copy.Height());
    if (with_alpha) png.d_.alpha.resize(w * copy.Height());
    for (int32_t y = 0; y < copy.Height(); ++y) {
      const auto* p = static_cast<const uint8_t*>(copy.ScanLine(y));
      uint8_t* row = png.d_.rows.data() + png.RowBytes() * y;
      for (size_t x = 0; x < w; ++x, p += 4) {
        const uint8_t a = p[3];
        for (int c = 0; c < 3; ++c) {
          // Premultiplied pixels are stored straight.
          const bool undo = with_alpha && bitmap->AlphaFormat() == afPremultiplied && a > 0;
          row[3 * x + c] = undo ? static_cast<uint8_t>(std::min(255, p[c] * 255 / a)) : p[c];
        }
        if (with_alpha) png.d_.alpha[y * w + x] = a;
      }
    }
    // A keyed bitmap without alpha becomes a key colour; the mask strips the colour's top byte.
    if (bitmap->Transparent() && !with_alpha) png.SetTransparentColor(bitmap->TransparentColor() & 0xFFFFFF);
    Assign(&png);
    return;
  }
  inherited::Assign(source);
}

// Non-bitmap targets are handed to the inherited AssignTo. The result is built in a local bitmap
// and assigned to the target only at the end.
void TPngImage::AssignTo(TPersistent* dest) {
  auto* bitmap = dynamic_cast<TBitmap*>(dest);
  if (!bitmap) return inherited::AssignTo(dest);
  const bool partial = TransparencyMode() == ptmPartial;
  TBitmap result;
  // Only partial transparency needs the 32-bit alpha channel.
  result.SetPixelFormat(partial ? pf32bit : pf24bit);
  result.SetSize(d_.header.Width, d_.header.Height);
  if (!Empty()) {
    const std::vector<uint32_t> pixels = PremultipliedPixels();
    for (int32_t y = 0; y < d_.header.Height; ++y) {
      auto* p = static_cast<uint8_t*>(result.ScanLine(y));
      for (int32_t x = 0; x < d_.header.Width; ++x) {
        const TColor c = Pixel(x, y);
        p[0] = static_cast<uint8_t>(c >> 16);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c);
        if (partial) {
          // The colour bytes come straight from Pixel, not premultiplied. Only the alpha is taken
          // from the premultiplied pixels, which is why the format is afDefined.
          p[3] = static_cast<uint8_t>(pixels[static_cast<size_t>(y) * d_.header.Width + x] >> 24);
          p += 4;
        } else {
          p += 3;
        }
      }
    }
  }
  if (partial) result.SetAlphaFormat(afDefined);
  // A single key colour is carried over as the bitmap's transparent colour.
  if (TransparencyMode() == ptmBit) {
    result.SetTransparentColor(TransparentColor());
    result.SetTransparent(true);
  }
  bitmap->Assign(&result);
}

}  // namespace vcl
