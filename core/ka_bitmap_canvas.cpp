// The canvas of a TkaBitmap, made on first use and bound to the bitmap's DC, and the drawing
// forms that take a canvas.
#include "core/ka_bitmap.h"
#include "vcl/graphics.h"

namespace ka_bitmap {

// FCanvas is made once and reused. While the bitmap is empty FDC is null, and SetSize's
// AttachCanvas binds the canvas to each new DC.
vcl::TCanvas* TkaBitmap::GetCanvas() {
  if (!FCanvas) {
    FCanvas = new vcl::TCanvas();
    FCanvas->SetHandle(FDC);
  }
  return FCanvas;
}

void TkaBitmap::AttachCanvas() {
  if (FCanvas) FCanvas->SetHandle(FDC);
}

// ReleaseStorage calls this before deleting the DC, so the canvas never holds a deleted context.
void TkaBitmap::DetachCanvas() {
  if (FCanvas) FCanvas->SetHandle(nullptr);
}

// After this, a later GetCanvas makes a fresh canvas.
void TkaBitmap::DestroyCanvas() {
  DetachCanvas();
  delete FCanvas;
  FCanvas = nullptr;
}

// The canvas forms pass the canvas's Handle to the HDC overloads.
void TkaBitmap::Draw(vcl::TCanvas* Canvas, int32_t X, int32_t Y) { Draw(Canvas->Handle(), X, Y); }

void TkaBitmap::Draw(vcl::TCanvas* Canvas, int32_t X, int32_t Y, const TRect& SrcRect) {
  Draw(Canvas->Handle(), X, Y, SrcRect);
}

void TkaBitmap::Draw(vcl::TCanvas* Canvas, const TRect& DstRect) { Draw(Canvas->Handle(), DstRect); }

void TkaBitmap::Draw(vcl::TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect) {
  Draw(Canvas->Handle(), DstRect, SrcRect);
}

void TkaBitmap::Tile(vcl::TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect) {
  Tile(Canvas->Handle(), DstRect, SrcRect);
}

void TkaBitmap::TileClip(vcl::TCanvas* Canvas, const TRect& DstRect, const TRect& DstClip,
                         const TRect& SrcRect) {
  TileClip(Canvas->Handle(), DstRect, DstClip, SrcRect);
}

}  // namespace ka_bitmap
