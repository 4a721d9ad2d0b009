// TPngImage: a PNG picture that keeps the file's own colour type and bit depth (grey, true colour,
// palette, with or without alpha, 1 to 16 bits), decoded with the Windows Imaging Component.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/graphics.h"

namespace vcl {

// The colour types of the PNG format.
constexpr uint8_t COLOR_GRAYSCALE = 0;
constexpr uint8_t COLOR_RGB = 2;
constexpr uint8_t COLOR_PALETTE = 3;
constexpr uint8_t COLOR_GRAYSCALEALPHA = 4;
constexpr uint8_t COLOR_RGBALPHA = 6;

enum TPngTransparencyMode { ptmNone, ptmBit, ptmPartial };

struct TPngHeader {
  int32_t Width = 0;
  int32_t Height = 0;
  uint8_t BitDepth = 0;
  uint8_t ColorType = 0;
  uint8_t CompressionMethod = 0;
  uint8_t FilterMethod = 0;
  uint8_t InterlaceMethod = 0;
};

class TPngImage : public TGraphic {
  VCL_CLASS(TPngImage, TGraphic)

 public:
  TPngImage() = default;

  const TPngHeader& Header() const { return d_.header; }
  bool Empty() const override { return d_.header.Width == 0 || d_.header.Height == 0; }
  int32_t Width() const override { return d_.header.Width; }
  int32_t Height() const override { return d_.header.Height; }
  // A PNG is not resized: EInvalidGraphicOperation.
  void SetWidth(int32_t) override;
  void SetHeight(int32_t) override;

  // The colour of a pixel (alpha aside); 16-bit samples give their high byte.
  TColor Pixel(int32_t x, int32_t y) const;
  // Grey images take the colour's luminance, palette images the nearest entry.
  void SetPixel(int32_t x, int32_t y, TColor color);
  // Row `row` from the top in the image's own layout: packed samples of 1, 2, 4 or 8 bits for
  // grey and palette images, blue-green-red triples for true colour; for 16-bit images the high
  // bytes of the samples. Alpha is apart (AlphaScanline). Raises outside 0..Height-1.
  uint8_t* Scanline(int32_t row);
  // One alpha byte per pixel of row `row`; nullptr when the image has no alpha channel.
  uint8_t* AlphaScanline(int32_t row);
  // Gives a grey or true-colour image an alpha channel (opaque, the transparent colour clear),
  // and a palette image an opaque alpha per entry.
  void CreateAlpha();
  // Drops the alpha channel, the palette's alpha and the transparent colour.
  void RemoveTransparency();
  TPngTransparencyMode TransparencyMode() const;
  // The colour that is transparent in bit mode (clNone when there is none).
  TColor TransparentColor() const;
  void SetTransparentColor(TColor color);
  // The colours of a palette image (nullptr for other types); owned by the image.
  HPALETTE Palette() override;
  void SetPalette(HPALETTE palette) override;
  ~TPngImage() override;

  // Draws with the image's transparency, stretched to rect.
  void Draw(TCanvas* canvas, const TRect& rect) override;
  // From a PNG, a bitmap (a true-colour image; 32-bit bitmaps with an alpha format keep their
  // alpha) or nullptr (empties the image).
  void Assign(TPersistent* source) override;
  // A damaged or truncated stream raises EInvalidGraphic and leaves the image as it was.
  void LoadFromStream(TStream* stream) override;
  // Written without interlacing, in the image's colour type and bit depth.
  void SaveToStream(TStream* stream) override;

 protected:
  // Into a bitmap: 24-bit, or 32-bit with straight alpha (afDefined) for partial transparency.
  void AssignTo(TPersistent* dest) override;

 private:
  friend struct PngCodec;
  size_t RowBytes() const;
  size_t SamplesPerPixel() const;
  uint8_t* Row(std::vector<uint8_t>& plane, int32_t row, size_t row_bytes);
  void DropPalette();
  std::vector<uint32_t> PremultipliedPixels() const;

  struct Data {
    TPngHeader header;
    std::vector<uint8_t> rows;           // top-down rows (high bytes of 16-bit samples)
    std::vector<uint8_t> rows_low;       // low bytes of 16-bit samples, same layout
    std::vector<uint8_t> alpha;          // one byte per pixel for colour types 4 and 6
    std::vector<uint8_t> alpha_low;      // low bytes of 16-bit alpha
    std::vector<RGBQUAD> palette;        // colour type 3
    std::vector<uint8_t> palette_alpha;  // tRNS of a palette image (may be shorter)
    bool has_transparent_color = false;
    uint16_t transparent[3] = {0, 0, 0};  // tRNS of grey (one sample) or true colour (r, g, b)
  };
  Data d_;
  HPALETTE palette_handle_ = nullptr;
};

// Registers TPngImage with TPicture for .png.
void RegisterPngFormat();

}  // namespace vcl
