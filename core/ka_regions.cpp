// Window regions from the pixels of pictures and bitmaps, one rectangle one pixel high per run
// of kept pixels, and the checkerboard pattern brush.
#include <cstring>
#include <memory>
#include <vector>

#include "core/ka_bitmap.h"
#include "core/ka_regions.h"

namespace ka_utils {

using ka_bitmap::TkaBitmap;
using ka_bitmap::TkaColor;

namespace {

// The colour bytes of a pixel; the comparisons below mask with it so that alpha does not count.
constexpr TkaColor kRgbMask = 0x00FFFFFF;

// The runs of kept pixels of each row, top row first, moved by (Left, Top). The list grows with
// the picture: a mask may have any number of runs.
template <typename TRow, typename TKeep>
std::vector<RECT> CollectRuns(int32_t Width, int32_t Height, TRow Row, TKeep Keep, int32_t Left, int32_t Top) {
  std::vector<RECT> runs;
  for (int32_t y = 0; y < Height; ++y) {
    const TkaColor* pixels = Row(y);
    int32_t x = 0;
    // Skips dropped pixels, then takes the kept ones. For example, with keeps F T T F T, Left 10,
    // Top 5 and y 0, this adds {11,5,13,6} and {14,5,15,6}.
    while (x < Width) {
      while (x < Width && !Keep(pixels[x])) ++x;
      const int32_t start = x;
      while (x < Width && Keep(pixels[x])) ++x;
      // A row that ends in dropped pixels leaves start equal to x, so no empty rectangle is added.
      if (x > start) runs.push_back(RECT{Left + start, Top + y, Left + x, Top + y + 1});
    }
  }
  return runs;
}

// One region from the run list through a region data block; Bound is the block's bounding box.
HRGN RegionFromRuns(const std::vector<RECT>& Runs, const RECT& Bound) {
  // The block is the header followed directly by the rectangles, the layout RDH_RECTANGLES data
  // takes.
  const size_t body = Runs.size() * sizeof(RECT);
  std::vector<uint8_t> block(sizeof(RGNDATAHEADER) + body);
  auto* header = reinterpret_cast<RGNDATAHEADER*>(block.data());
  header->dwSize = sizeof(RGNDATAHEADER);
  header->iType = RDH_RECTANGLES;
  header->nCount = static_cast<DWORD>(Runs.size());
  // 0 leaves the size of the rectangle buffer unstated; nCount gives the rectangle count.
  header->nRgnSize = 0;
  header->rcBound = Bound;
  // An empty list need not have a data pointer, so the copy is skipped.
  if (body) std::memcpy(block.data() + sizeof(RGNDATAHEADER), Runs.data(), body);
  return ExtCreateRegion(nullptr, static_cast<DWORD>(block.size()), reinterpret_cast<RGNDATA*>(block.data()));
}

template <typename TKeep>
HRGN RegionFromBitmap(TkaBitmap* Bitmap, int32_t Left, int32_t Top, TKeep Keep) {
  // The 64-bit product keeps a large width times height from overflowing. A bitmap with no kept
  // pixel still goes on, to a region built from no rectangles.
  if (Bitmap == nullptr || Bitmap->Empty() || static_cast<int64_t>(Bitmap->Width()) * Bitmap->Height() == 0)
    return nullptr;
  const auto runs = CollectRuns(
      Bitmap->Width(), Bitmap->Height(), [Bitmap](int32_t y) { return Bitmap->GetScanLine(y); }, Keep, Left, Top);
  return RegionFromRuns(runs, RECT{0, 0, Bitmap->Width(), Bitmap->Height()});
}

}  // namespace

HRGN CreateRegionFromPicture(vcl::TPicture* APicture, int32_t Width, int32_t Height, vcl::TColor MaskColor,
                             TkaMaskMode MaskMode) {
  vcl::TGraphic* graphic = APicture->Graphic();
  if (graphic == nullptr || static_cast<int64_t>(graphic->Width()) * graphic->Height() == 0) return nullptr;
  if (Width <= 0 || Height <= 0) return nullptr;
  // The mask colour as the colour bytes of a TkaColor, for comparison with the work bitmap's
  // pixels.
  const TkaColor mask = ka_bitmap::kaColor(MaskColor, 255) & kRgbMask;
  const bool exclude = MaskMode == mmExclude;

  vcl::TBitmap work;
  work.SetPixelFormat(vcl::pf32bit);
  work.SetSize(Width, Height);
  work.Canvas()->Draw(0, 0, graphic);
  // Finishes pending drawing before the scan lines are read directly.
  GdiFlush();
  // A pixel is kept when its match with the mask differs from exclude. In exclude mode the
  // mask-coloured pixels drop out; otherwise only they stay.
  const auto runs = CollectRuns(
      Width, Height, [&work](int32_t y) { return static_cast<const TkaColor*>(work.ScanLine(y)); },
      [mask, exclude](TkaColor p) { return ((p & kRgbMask) == mask) != exclude; }, 0, 0);
  // Unlike the bitmap forms, no kept pixel here means no region.
  if (runs.empty()) return nullptr;
  return RegionFromRuns(runs, RECT{0, 0, Width, Height});
}

HRGN CreateRegionFromBitmap(TkaBitmap* Bitmap, int32_t Left, int32_t Top) {
  // Keeps every pixel whose colour is not the transparent key's, whatever its alpha.
  return RegionFromBitmap(Bitmap, Left, Top,
                          [](TkaColor p) { return (p & kRgbMask) != (ka_bitmap::kaTransparentVar & kRgbMask); });
}

HRGN CreateRegionFromBitmap2(TkaBitmap* Bitmap, int32_t Left, int32_t Top) {
  return RegionFromBitmap(Bitmap, Left, Top, [](TkaColor p) { return p > kRgbMask; });
}

HBRUSH CreateHalftoneBrush(vcl::TColor Color) {
  vcl::TBitmap pattern;
  // The pattern's cells alternate between clBtnFace and Color.
  detail::PaintHalftone(pattern, vcl::clBtnFace, Color);
  return CreatePatternBrush(pattern.Handle());
}

namespace detail {

void PaintHalftone(vcl::TBitmap& Pattern, vcl::TColor Color, vcl::TColor HalfColor) {
  Pattern.SetSize(8, 8);
  vcl::TCanvas* canvas = Pattern.Canvas();
  canvas->Brush()->SetStyle(vcl::bsSolid);
  canvas->Brush()->SetColor(Color);
  canvas->FillRect(vcl::Rect(0, 0, 8, 8));
  // x starts at y % 2, so each row shifts by one: row 0 sets x 0, 2, 4, 6 and row 1 sets x 1, 3,
  // 5, 7, which gives a checkerboard.
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = y % 2; x < 8; x += 2) canvas->SetPixel(x, y, HalfColor);
}

}  // namespace detail

}  // namespace ka_utils
