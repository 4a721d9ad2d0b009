// The background rules. Tiling a small picture over a large face would take one Draw per copy
// (two million for a 1 x 1 picture on a full screen), so many copies are laid from a band of
// copies built once per paint: same pixels, a few calls. Each rule draws the copies and strips
// that meet the canvas's clip box only, which is what keeps the work and the bitmaps small on a
// face of any size.
#include "controls/ka_background.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "controls/ka_paint_part.h"
#include "core/ka_styles.h"
#include "core/ka_utils_geometry.h"

namespace ka_controls {

namespace {

// Up to this many copies are drawn one by one.
constexpr int64_t kDirectTileDraws = 64;
// Height a band of copies aims at, in pixels.
constexpr int32_t kBandHeight = 64;
// The system draws nothing beyond this logical coordinate (the bound it documents is 2^27): a
// face stretched wider or taller is drawn pixel by pixel, the part that shows.
constexpr int32_t kMaxCoordinate = 1 << 27;

using vcl::TRect;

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

// Width x Height pixels of Source onto C at (X, Y): copied when Opaque, else blended by their
// premultiplied alpha.
void Blit(vcl::TCanvas* C, int32_t X, int32_t Y, int32_t Width, int32_t Height, vcl::TBitmap* Source, bool Opaque) {
  const HDC source = Source->Canvas()->Handle();
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  if (Opaque) BitBlt(C->Handle(), X, Y, Width, Height, source, 0, 0, SRCCOPY);
  else AlphaBlend(C->Handle(), X, Y, Width, Height, source, 0, 0, Width, Height, blend);
}

// Columns x Rows copies from the one at (X, Y).
void PaintTileInBands(vcl::TCanvas* C, vcl::TGraphic* Graphic, int32_t PW, int32_t PH, int32_t X, int32_t Y,
                      int32_t Columns, int32_t Rows) {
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
  const int32_t bottom = Rows * PH;
  for (int32_t y = 0; y < bottom; y += band_height)
    Blit(C, X, Y + y, band_width, std::min(band_height, bottom - y), band.get(), opaque);
}

// A platform bitmap holding the Part of the graphic stretched over Width x Height.
std::unique_ptr<vcl::TBitmap> StretchedStrip(vcl::TGraphic* Graphic, int32_t Width, int32_t Height, const TRect& Part) {
  // A bitmap in memory: a device bitmap would go through the display for every copy.
  std::unique_ptr<vcl::TBitmap> strip(NewDib(ka_utils::RectWidth(Part), ka_utils::RectHeight(Part)));
  const HDC dc = strip->Canvas()->Handle();
  SetViewportOrgEx(dc, -Part.Left, -Part.Top, nullptr);
  strip->Canvas()->StretchDraw(vcl::Rect(0, 0, Width, Height), Graphic);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  return strip;
}

// The Part of a face whose pixel (x, y) is the pixel (ColumnOf(x), RowOf(y)) of a picture given
// as the rows of its Pixels: for faces the system cannot stretch to.
template <class Columns, class Rows>
void PaintMapped(vcl::TCanvas* C, const TRect& Part, const std::vector<uint32_t>& Pixels, int32_t Stride, bool Opaque,
                 Columns ColumnOf, Rows RowOf) {
  const int32_t w = ka_utils::RectWidth(Part), h = ka_utils::RectHeight(Part);
  std::vector<int32_t> columns(static_cast<size_t>(w));
  for (int32_t x = 0; x < w; ++x) columns[static_cast<size_t>(x)] = ColumnOf(Part.Left + x);
  std::unique_ptr<vcl::TBitmap> face(NewDib(w, h));
  GdiFlush();
  for (int32_t y = 0; y < h; ++y) {
    uint32_t* row = Row(face.get(), y);
    const uint32_t* source = &Pixels[static_cast<size_t>(RowOf(Part.Top + y)) * Stride];
    for (int32_t x = 0; x < w; ++x) row[x] = source[columns[static_cast<size_t>(x)]];
  }
  Blit(C, Part.Left, Part.Top, w, h, face.get(), Opaque);
}

// Where pixel I of a side Size long falls in a picture side P long stretched over it.
int32_t Stretched(int32_t I, int32_t P, int32_t Size) {
  return static_cast<int32_t>(static_cast<int64_t>(I) * P / Size);
}

// The copies laid every P pixels from 0 along a side Size long (0 .. Size div P of them) that meet
// From .. To: the first and how many.
struct TCopies {
  int32_t first, count;
};
TCopies CopiesMeeting(int32_t P, int32_t Size, int32_t From, int32_t To) {
  const int32_t first = From / P;
  return {first, std::min(Size / P, (To - 1) / P) - first + 1};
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
  const std::optional<TRect> part = PaintedPart(C, Width, Height);
  if (!part) return;
  vcl::TPicture* picture = BackgroundPicture(List, Index, Width, Height);
  if (!picture) {
    C->Brush()->SetColor(ka_utils::GetStyleColor(Color));
    C->FillRect(*part);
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
  const std::optional<TRect> part = PaintedPart(C, Width, Height);
  if (!part) return;
  const int32_t pw = P->Width(), ph = P->Height();
  const TCopies columns = CopiesMeeting(pw, Width, part->Left, part->Right);
  const TCopies rows = CopiesMeeting(ph, Height, part->Top, part->Bottom);
  if (static_cast<int64_t>(columns.count) * rows.count > kDirectTileDraws) {
    PaintTileInBands(C, P->Graphic(), pw, ph, columns.first * pw, rows.first * ph, columns.count, rows.count);
    return;
  }
  for (int32_t a = columns.first; a < columns.first + columns.count; ++a)
    for (int32_t b = rows.first; b < rows.first + rows.count; ++b) C->Draw(a * pw, b * ph, P->Graphic());
}

void PaintStretch(vcl::TCanvas* C, vcl::TPicture* P, int32_t Width, int32_t Height) {
  if (Width <= kMaxCoordinate && Height <= kMaxCoordinate) {
    C->StretchDraw(vcl::Rect(0, 0, Width, Height), P->Graphic());
    return;
  }
  const std::optional<TRect> part = PaintedPart(C, Width, Height);
  if (!part) return;
  const int32_t pw = P->Width(), ph = P->Height();
  bool opaque = true;
  const std::vector<uint32_t> pixels = TilePixels(P->Graphic(), pw, ph, opaque);
  PaintMapped(C, *part, pixels, pw, opaque, [&](int32_t X) { return Stretched(X, pw, Width); },
              [&](int32_t Y) { return Stretched(Y, ph, Height); });
}

void PaintVertStretch(vcl::TCanvas* C, vcl::TPicture* P, int32_t Width, int32_t Height) {
  const std::optional<TRect> part = PaintedPart(C, Width, Height);
  if (!part) return;
  const int32_t pw = P->Width(), ph = P->Height();
  if (Width > kMaxCoordinate) {
    const std::vector<uint32_t> pixels = RenderOn(P->Graphic(), pw, ph, 0);
    PaintMapped(C, *part, pixels, pw, true, [&](int32_t X) { return Stretched(X, pw, Width); },
                [&](int32_t Y) { return Y % ph; });
    return;
  }
  const std::unique_ptr<vcl::TBitmap> strip =
      StretchedStrip(P->Graphic(), Width, ph, vcl::Rect(part->Left, 0, part->Right, ph));
  const TCopies rows = CopiesMeeting(ph, Height, part->Top, part->Bottom);
  for (int32_t b = rows.first; b < rows.first + rows.count; ++b) C->Draw(part->Left, b * ph, strip.get());
}

void PaintHorzStretch(vcl::TCanvas* C, vcl::TPicture* P, int32_t Width, int32_t Height) {
  const std::optional<TRect> part = PaintedPart(C, Width, Height);
  if (!part) return;
  const int32_t pw = P->Width(), ph = P->Height();
  if (Height > kMaxCoordinate) {
    const std::vector<uint32_t> pixels = RenderOn(P->Graphic(), pw, ph, 0);
    PaintMapped(C, *part, pixels, pw, true, [&](int32_t X) { return X % pw; },
                [&](int32_t Y) { return Stretched(Y, ph, Height); });
    return;
  }
  const std::unique_ptr<vcl::TBitmap> strip =
      StretchedStrip(P->Graphic(), pw, Height, vcl::Rect(0, part->Top, pw, part->Bottom));
  const TCopies columns = CopiesMeeting(pw, Width, part->Left, part->Right);
  for (int32_t a = columns.first; a < columns.first + columns.count; ++a) C->Draw(a * pw, part->Top, strip.get());
}

}  // namespace ka_controls
