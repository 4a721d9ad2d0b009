// The background rules. Tiling a small picture over a large face would take one Draw per copy
// (two million for a 1 x 1 picture on a full screen), so many copies are laid from a band of
// copies built once per paint: same pixels, a few calls.
#include "controls/ka_background.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ka_utils.h"

namespace ka_controls {

namespace {

// Up to this many copies are drawn one by one.
constexpr int64_t kDirectTileDraws = 64;
// Height a band of copies aims at, in pixels.
constexpr int32_t kBandHeight = 64;

vcl::TBitmap* NewDib(int32_t Width, int32_t Height) {
  auto* bitmap = new vcl::TBitmap();
  bitmap->SetPixelFormat(vcl::pf32bit);
  bitmap->SetSize(Width, Height);
  return bitmap;
}

uint32_t* Row(vcl::TBitmap* Bitmap, int32_t Y) { return static_cast<uint32_t*>(Bitmap->ScanLine(Y)); }

// The graphic drawn at natural size on a ground of one colour with alpha 0, top row first.
std::vector<uint32_t> RenderOn(vcl::TGraphic* Graphic, int32_t Width, int32_t Height, uint32_t Ground) {
  std::unique_ptr<vcl::TBitmap> bitmap(NewDib(Width, Height));
  GdiFlush();
  for (int32_t y = 0; y < Height; ++y) std::fill_n(Row(bitmap.get(), y), Width, Ground);
  bitmap->Canvas()->Draw(0, 0, Graphic);
  GdiFlush();
  std::vector<uint32_t> pixels(static_cast<size_t>(Width) * Height);
  for (int32_t y = 0; y < Height; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * Width], Row(bitmap.get(), y), sizeof(uint32_t) * Width);
  return pixels;
}

// One copy of the graphic as premultiplied pixels with alpha, whatever way the graphic draws
// itself: a pixel that comes out alike on black and on white is opaque; one that differs is
// blended (its alpha and premultiplied colour are what it left on black) or left out (a
// transparent colour, alpha 0). Opaque tells whether every pixel is opaque.
std::vector<uint32_t> TilePixels(vcl::TGraphic* Graphic, int32_t Width, int32_t Height, bool& Opaque) {
  std::vector<uint32_t> tile = RenderOn(Graphic, Width, Height, 0x00000000);
  const std::vector<uint32_t> on_white = RenderOn(Graphic, Width, Height, 0x00FFFFFF);
  Opaque = true;
  for (size_t i = 0; i < tile.size(); ++i) {
    uint32_t& p = tile[i];
    if ((p & 0xFFFFFF) == (on_white[i] & 0xFFFFFF)) {
      p |= 0xFF000000;
      continue;
    }
    Opaque = false;
    if ((p >> 24) == 0) p = 0;
  }
  return tile;
}

void PaintTileInBands(vcl::TCanvas* C, vcl::TGraphic* Graphic, int32_t PW, int32_t PH, int32_t Columns, int32_t Rows) {
  bool opaque = true;
  const std::vector<uint32_t> tile = TilePixels(Graphic, PW, PH, opaque);
  const int32_t band_width = Columns * PW;
  const int32_t band_height = PH * std::clamp(kBandHeight / PH, 1, Rows);
  std::unique_ptr<vcl::TBitmap> band(NewDib(band_width, band_height));
  GdiFlush();
  for (int32_t y = 0; y < band_height; ++y) {
    uint32_t* row = Row(band.get(), y);
    const uint32_t* source = &tile[static_cast<size_t>(y % PH) * PW];
    for (int32_t x = 0; x < band_width; x += PW) std::memcpy(row + x, source, sizeof(uint32_t) * PW);
  }
  HDC target = C->Handle();
  HDC source = band->Canvas()->Handle();
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  const int32_t bottom = Rows * PH;
  for (int32_t y = 0; y < bottom; y += band_height) {
    const int32_t h = std::min(band_height, bottom - y);
    if (opaque) BitBlt(target, 0, y, band_width, h, source, 0, 0, SRCCOPY);
    else AlphaBlend(target, 0, y, band_width, h, source, 0, 0, band_width, h, blend);
  }
}

// A platform bitmap of the given size holding the graphic stretched over it.
std::unique_ptr<vcl::TBitmap> StretchedStrip(vcl::TGraphic* Graphic, int32_t Width, int32_t Height) {
  // A bitmap in memory: a device bitmap would go through the display for every copy.
  std::unique_ptr<vcl::TBitmap> strip(NewDib(Width, Height));
  strip->Canvas()->StretchDraw(vcl::Rect(0, 0, Width, Height), Graphic);
  return strip;
}

}  // namespace

vcl::TPicture* BackgroundPicture(ka_imagelist::TkaImageList* List, int32_t Index, int32_t Width, int32_t Height) {
  if (!List || Index < 0 || Index >= List->Images()->Count() || Width <= 0 || Height <= 0) return nullptr;
  vcl::TPicture* picture = List->Images()->Items(Index)->Picture();
  vcl::TGraphic* graphic = picture->Graphic();
  if (!graphic || graphic->Empty() || graphic->Width() <= 0 || graphic->Height() <= 0) return nullptr;
  return picture;
}

void PaintBackground(vcl::TCanvas* C, ka_imagelist::TkaImageList* List, int32_t Index, TkaBGDrawType Rule,
                     vcl::TColor Color, int32_t Width, int32_t Height) {
  vcl::TPicture* picture = BackgroundPicture(List, Index, Width, Height);
  if (!picture) {
    C->Brush()->SetColor(ka_utils::GetStyleColor(Color));
    C->FillRect(vcl::Rect(0, 0, Width, Height));
    return;
  }
  switch (Rule) {
    case kaBGTile: PaintTile(C, picture, Width, Height); break;
    case kaBGStretch: PaintStretch(C, picture, Width, Height); break;
    case kaBGVertStretch: PaintVertStretch(C, picture, Width, Height); break;
    case kaBGHorzStretch: PaintHorzStretch(C, picture, Width, Height); break;
  }
}

void PaintTile(vcl::TCanvas* C, vcl::TPicture* P, int32_t Width, int32_t Height) {
  const int32_t pw = P->Width(), ph = P->Height();
  const int32_t columns = Width / pw + 1, rows = Height / ph + 1;
  if (static_cast<int64_t>(columns) * rows > kDirectTileDraws) {
    PaintTileInBands(C, P->Graphic(), pw, ph, columns, rows);
    return;
  }
  for (int32_t a = 0; a < columns; ++a)
    for (int32_t b = 0; b < rows; ++b) C->Draw(a * pw, b * ph, P->Graphic());
}

void PaintStretch(vcl::TCanvas* C, vcl::TPicture* P, int32_t Width, int32_t Height) {
  C->StretchDraw(vcl::Rect(0, 0, Width, Height), P->Graphic());
}

void PaintVertStretch(vcl::TCanvas* C, vcl::TPicture* P, int32_t Width, int32_t Height) {
  const int32_t ph = P->Height();
  const std::unique_ptr<vcl::TBitmap> strip = StretchedStrip(P->Graphic(), Width, ph);
  for (int32_t y = 0; y <= Height / ph; ++y) C->Draw(0, y * ph, strip.get());
}

void PaintHorzStretch(vcl::TCanvas* C, vcl::TPicture* P, int32_t Width, int32_t Height) {
  const int32_t pw = P->Width();
  const std::unique_ptr<vcl::TBitmap> strip = StretchedStrip(P->Graphic(), pw, Height);
  for (int32_t x = 0; x <= Width / pw; ++x) C->Draw(x * pw, 0, strip.get());
}

}  // namespace ka_controls
