// Silhouettes for glows and the PNG copy with alpha.
#include <algorithm>
#include <limits>

#include "controls/ka_controls_draw.h"
#include "controls/ka_pngimagelist.h"

namespace ka_controls {

using ka_bitmap::TkaColor;

namespace {
// Full alpha with the red channel at full. Each silhouette pixel is marked this way so that
// ColourByRed can later turn the red channel into alpha.
const TkaColor kOpaqueRed = 0xFFFF0000;
}  // namespace

// B is resized to the PNG's size. Each pixel keeps only the RGB part of FromRGB(Pixel) and takes
// the PNG's own alpha in its top byte; for example, alpha 0x80 on RGB 0x102030 gives 0x80102030.
void MakeCopyFromPng(TkaBitmap* B, TkaPngImage* P) {
  B->SetSize(P->Width(), P->Height());
  const std::vector<uint8_t> alpha = ka_pngimage::PixelAlpha(P);
  for (int32_t y = 0; y < P->Height(); ++y) {
    TkaColor* row = B->GetScanLine(y);
    // The alpha buffer holds Width bytes per row. The cast to size_t makes y * Width multiply in
    // size_t, not int32_t.
    const uint8_t* a = alpha.data() + static_cast<size_t>(y) * P->Width();
    for (int32_t x = 0; x < P->Width(); ++x)
      row[x] = (ka_bitmap::FromRGB(static_cast<uint32_t>(P->Pixel(x, y))) & 0x00FFFFFF) | TkaColor{a[x]} << 24;
  }
  B->CheckingAlphaBlend();
}

// Every pixel with nonzero alpha becomes opaque red, shifted by BlurSize on both axes to leave
// room for the blur. B is not resized here, so the caller must size it.
void MakeBlurBlank(TkaBitmap* B, TkaPngImage* P, int32_t BlurSize) {
  const std::vector<uint8_t> alpha = ka_pngimage::PixelAlpha(P);
  // Pending GDI drawing on B must land before its pixels are written directly.
  GdiFlush();
  for (int32_t y = 0; y < P->Height(); ++y)
    for (int32_t x = 0; x < P->Width(); ++x)
      if (alpha[static_cast<size_t>(y) * P->Width() + x] != 0) B->SetPixel(BlurSize + x, BlurSize + y, kOpaqueRed);
  B->CheckingAlphaBlend();
}

// The top-left pixel's colour counts as background. Every other pixel turns red, the background is
// made transparent, and the shape is drawn onto B at three diagonal offsets.
void MakeBlurBlank2(TkaBitmap* B, vcl::TBitmap* SB, int32_t BlurSize) {
  // An empty B gets nothing drawn.
  if (B->Empty()) return;
  TkaBitmap shape;
  shape.Assign(SB);
  if (shape.Empty()) return;
  const TkaColor background = shape.GetPixel(0, 0);
  for (int32_t y = 0; y < shape.Height(); ++y) {
    TkaColor* row = shape.GetScanLine(y);
    std::replace_if(row, row + shape.Width(), [&](TkaColor c) { return c != background; }, kOpaqueRed);
  }
  shape.CheckingTransparent(background);
  // The offsets 0, -1 and +1 widen the silhouette by one pixel toward each diagonal.
  for (int32_t offset : {0, -1, 1}) shape.Draw(B->Canvas(), BlurSize + offset, BlurSize + offset);
}

// A PNG list keeps per-pixel alpha, so it takes the alpha path. Any other list goes through a
// bitmap and the colour-key path.
void MakeBlurBlank3(TkaBitmap* B, vcl::TCustomImageList* IL, int32_t Index, int32_t BlurSize) {
  if (auto* png_list = dynamic_cast<ka_pngimagelist::TkaPngImageList*>(IL))
    return MakeBlurBlank(B, png_list->PngImages()->Items(Index)->PngImage(), BlurSize);
  vcl::TBitmap image;
  IL->GetBitmap(Index, &image);
  if (!image.Empty()) MakeBlurBlank2(B, &image, BlurSize);
}

namespace detail {

// The sum is done in 64 bits and clamped to [0, INT32_MAX]. For example, Size 100 with Radius 5
// gives 110, and Size 10 with Radius -20 gives 0.
int32_t GrownBy(int32_t Size, int32_t Radius) {
  const int64_t grown = int64_t{Size} + 2 * int64_t{Radius};
  return static_cast<int32_t>(std::clamp<int64_t>(grown, 0, std::numeric_limits<int32_t>::max()));
}

// Each pixel's red channel becomes its alpha and its RGB becomes Color; for example, 0x00800000
// becomes alpha 0x80 over Color.
void ColourByRed(TkaBitmap* B, uint32_t Color) {
  const TkaColor colour = ka_bitmap::FromRGB(Color) & 0x00FFFFFF;
  GdiFlush();
  TkaColor* pixels = B->Bits();
  // An empty bitmap gives a count of 0, so Bits is never touched.
  const size_t count = static_cast<size_t>(B->Width()) * (B->Empty() ? 0 : B->Height());
  for (size_t i = 0; i < count; ++i) pixels[i] = (pixels[i] & 0x00FF0000) << 8 | colour;
  B->SetAlphaBlend(true);
}

}  // namespace detail

}  // namespace ka_controls
