// Conversions of TkaBitmap that involve the platform's graphics: Assign from bitmaps, graphics and
// pictures, AssignTo pictures, bitmaps and the clipboard, and DrawGraphic.
#include <memory>

#include "core/ka_bitmap.h"
#include "vcl/clipbrd.h"
#include "vcl/graphics.h"

namespace ka_bitmap {

namespace {

constexpr uint32_t kMagenta = 0xFF00FF;  // as a pixel and as a TColor alike

}  // namespace

bool TkaBitmap::AssignGraphic(vcl::TPersistent* Source) {
  if (auto* picture = dynamic_cast<vcl::TPicture*>(Source)) {
    vcl::TGraphic* graphic = picture->Graphic();
    if (auto* bitmap = dynamic_cast<vcl::TBitmap*>(graphic))
      AssignBitmapByGdi(bitmap);
    else if (graphic)
      AssignDrawnGraphic(graphic);
    return true;
  }
  if (auto* bitmap = dynamic_cast<vcl::TBitmap*>(Source)) {
    if (bitmap->PixelFormat() == vcl::pf32bit && bitmap->HandleType() == vcl::bmDIB)
      AssignBitmapWithAlpha(bitmap);
    else
      AssignBitmapByGdi(bitmap);
    return true;
  }
  if (auto* graphic = dynamic_cast<vcl::TGraphic*>(Source)) {
    AssignDrawnGraphic(graphic);
    return true;
  }
  return false;
}

bool TkaBitmap::SizeFrom(int32_t AWidth, int32_t AHeight) {
  SetSize(AWidth, AHeight);
  // A source without pixels leaves the bitmap as it was.
  return !Empty() && FWidth == AWidth && FHeight == AHeight;
}

void TkaBitmap::AssignBitmapWithAlpha(vcl::TBitmap* Source) {
  if (!SizeFrom(Source->Width(), Source->Height())) return;
  GdiFlush();
  for (int32_t j = 0; j < FHeight; ++j)
    MoveLongwordFunc(Source->ScanLine(j), GetScanLine(j), FWidth);
  CheckingAlphaBlend();
}

void TkaBitmap::AssignBitmapByGdi(vcl::TBitmap* Source) {
  if (!SizeFrom(Source->Width(), Source->Height())) return;
  BitBlt(FDC, 0, 0, FWidth, FHeight, Source->Canvas()->Handle(), 0, 0, SRCCOPY);
  SetAlpha(255);
}

void TkaBitmap::AssignDrawnGraphic(vcl::TGraphic* Source) {
  if (!SizeFrom(Source->Width(), Source->Height())) return;
  // Where the graphic leaves background the result is that of a fresh bitmap, whatever the
  // bitmap held before.
  Clear(0);
  DrawGraphic(Source, vcl::Rect(0, 0, FWidth, FHeight));
  SetAlpha(255);
}

void TkaBitmap::DrawGraphic(vcl::TGraphic* Graphic, const TRect& DstRect) {
  if (!FBits) return;
  auto canvas = std::make_unique<vcl::TBitmap>();
  canvas->SetPixelFormat(vcl::pf32bit);
  canvas->SetSize(FWidth, FHeight);
  canvas->Canvas()->Brush()->SetColor(static_cast<vcl::TColor>(kMagenta));
  canvas->Canvas()->Rectangle(-1, -1, FWidth + 1, FHeight + 1);
  canvas->Canvas()->StretchDraw(DstRect, Graphic);
  GdiFlush();
  for (int32_t y = 0; y < FHeight; ++y) {
    const auto* row = static_cast<const TkaColor*>(canvas->ScanLine(y));
    for (int32_t x = 0; x < FWidth; ++x)
      if ((row[x] & 0xFFFFFF) != kMagenta) SetPixel(x, y, row[x]);
  }
}

void TkaBitmap::AssignTo(vcl::TPersistent* Dest) {
  if (auto* picture = dynamic_cast<vcl::TPicture*>(Dest)) {
    AssignTo(picture->Bitmap());
  } else if (auto* bitmap = dynamic_cast<vcl::TBitmap*>(Dest)) {
    bitmap->SetPixelFormat(vcl::pf32bit);
    bitmap->SetSize(FWidth, FHeight);
    Draw(bitmap->Canvas(), 0, 0);
  } else if (auto* clipboard = dynamic_cast<vcl::TClipboard*>(Dest)) {
    vcl::TBitmap copy;
    AssignTo(&copy);
    clipboard->Assign(&copy);
  } else {
    inherited::AssignTo(Dest);
  }
}

}  // namespace ka_bitmap
