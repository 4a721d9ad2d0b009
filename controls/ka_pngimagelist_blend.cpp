// Disabled drawing of PNG entries: a copy at a fraction of its opacity.
#include "controls/ka_pngimagelist.h"
#include "vcl/sysutils.h"

namespace ka_pngimagelist {

namespace {

// Float division keeps the fraction. With Amount 127, alpha 100 becomes 100 / 256 * 128 = 50, and
// alpha 255 becomes Round(127.5) = 128 (half to even).
uint8_t Scaled(uint8_t Alpha, int Amount) {
  return static_cast<uint8_t>(vcl::Round(Alpha / 256.0f * static_cast<float>(Amount + 1)));
}

// A palette image as true colour with alpha: the colours of its entries and their opacity.
void PaletteToAlphaColour(TkaPngImage* Image) {
  const int32_t w = Image->Width(), h = Image->Height();
  // Opacity is read before Assign replaces the image, while the palette alpha and the transparent
  // colour are still there.
  const std::vector<uint8_t> alpha = ka_pngimage::PixelAlpha(Image);
  vcl::TBitmap straight;
  straight.SetPixelFormat(vcl::pf32bit);
  straight.SetSize(w, h);
  for (int32_t y = 0; y < h; ++y) {
    auto* p = static_cast<uint8_t*>(straight.ScanLine(y));
    for (int32_t x = 0; x < w; ++x, p += 4) {
      const vcl::TColor c = Image->Pixel(x, y);
      // TColor keeps red in its low byte, so these three bytes come out blue, green, red, the
      // order of a 32-bit scanline.
      p[0] = static_cast<uint8_t>(c >> 16);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c);
      p[3] = alpha[static_cast<size_t>(y) * w + x];
    }
  }
  straight.SetAlphaFormat(vcl::afDefined);
  Image->Assign(&straight);
}

}  // namespace

void MakeImageBlended(TkaPngImage* Image, int Amount) {
  if (Image->Empty()) return;
  // Both are read before the conversion below, which can replace the image and its transparency.
  const bool bit_transparency = Image->TransparencyMode() == vcl::ptmBit;
  const vcl::TColor transparent_color = Image->TransparentColor();
  if (Image->Header().ColorType == vcl::COLOR_PALETTE) PaletteToAlphaColour(Image);
  else Image->CreateAlpha();
  const uint8_t type = Image->Header().ColorType;
  // Only an image that now has an alpha channel is scaled; any other is left as it was.
  if (type != vcl::COLOR_GRAYSCALEALPHA && type != vcl::COLOR_RGBALPHA) return;
  for (int32_t y = 0; y < Image->Height(); ++y) {
    uint8_t* alpha = Image->AlphaScanline(y);
    for (int32_t x = 0; x < Image->Width(); ++x)
      alpha[x] = bit_transparency && Image->Pixel(x, y) == transparent_color ? 0 : Scaled(alpha[x], Amount);
  }
}

void DrawPNG(TkaPngImage* Png, vcl::TCanvas* Canvas, const vcl::TRect& Rect, bool AEnabled) {
  // An enabled entry draws the PNG itself; otherwise a faded copy is drawn, and the stored picture
  // stays unchanged.
  if (AEnabled) return Png->Draw(Canvas, Rect);
  TkaPngImage faded;
  faded.Assign(Png);
  MakeImageBlended(&faded, 127);
  faded.Draw(Canvas, Rect);
}

}  // namespace ka_pngimagelist
