// The drawing front end of TkaBitmap: where the pixels land and which mode applies; the pixel work
// is the blitters'. A device context that belongs to another TkaBitmap is drawn on in memory, a
// context holding a 32-bit bottom-up DIB gets tiles written straight into its pixels, and any
// other context goes through GDI.
#include <algorithm>
#include <climits>
#include <vector>

#include "core/ka_bitmap.h"
#include "core/ka_utils_geometry.h"

namespace ka_bitmap {

// When false, Tile never writes into a DIB's pixels, so contexts that no TkaBitmap owns go through
// the GDI blitters.
bool EnableDibOperation = true;

namespace {

using ka_utils::IsRectEmpty;
using ka_utils::RectHeight;
using ka_utils::RectWidth;


TRect Offset(const TRect& r, int32_t dx, int32_t dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

// How logical coordinates of a memory context map onto the pixels of its bitmap: the shift by
// the window and viewport origins, and the clip box in pixels. Drawing in memory then lands
// where GDI drawing would, also on a context that GetParentImage has moved and clipped.
struct TPixelMapping {
  // These are added to logical coordinates and are the viewport origin minus the window origin.
  int32_t dx = 0, dy = 0;
  // The clip box is already shifted into pixel coordinates.
  TRect clip;
  TRect ToPixels(const TRect& r) const { return Offset(r, dx, dy); }
};

TPixelMapping PixelMapping(HDC DC) {
  POINT window{}, viewport{};
  GetWindowOrgEx(DC, &window);
  GetViewportOrgEx(DC, &viewport);
  TPixelMapping m;
  m.dx = viewport.x - window.x;
  m.dy = viewport.y - window.y;
  RECT box{};
  // If the context reports no clip box, a huge box stands in. It is halved from the int limits so
  // that the shift in Offset cannot overflow.
  if (GetClipBox(DC, &box) == ERROR) box = RECT{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
  // GetClipBox reports logical units, so the box is shifted like the drawing rectangles. For
  // example, window origin (10,0) with viewport (0,0) gives dx=-10, and logical 10..20 lands on
  // pixels 0..10.
  m.clip = Offset(TRect{box.left, box.top, box.right, box.bottom}, m.dx, m.dy);
  return m;
}

// The tiles of SrcRect's size laid over DstRect column by column from its top-left corner; each
// cut tile shows the top-left part of SrcRect. draw(R, R1) draws one tile.
template <typename DrawTile>
void ForEachTile(const TRect& DstRect, const TRect& SrcRect, DrawTile draw) {
  const int32_t W = RectWidth(SrcRect), H = RectHeight(SrcRect);
  const TRect first = vcl::Bounds(DstRect.Left, DstRect.Top, W, H);
  // Ceiling division gives the columns: a width of 25 with tiles of 10 gives 2 + 1 = 3. Callers
  // must rule out a zero tile size, which would divide by zero here.
  const int32_t Cx = RectWidth(DstRect) / W + (RectWidth(DstRect) % W != 0 ? 1 : 0);
  const int32_t Cy = RectHeight(DstRect) / H + (RectHeight(DstRect) % H != 0 ? 1 : 0);
  // A destination narrower than zero draws nothing.
  if (Cx < 0) return;
  // The inclusive bounds add one column and row beyond the last tile. Those tiles intersect to
  // empty and end each column through the break.
  for (int32_t i = 0; i <= Cx; ++i) {
    for (int32_t j = 0; j <= Cy; ++j) {
      const TRect R = detail::IntersectRects(Offset(first, i * W, j * H), DstRect);
      // A column stops at its first empty tile, since every tile below it lies further outside
      // DstRect.
      if (IsRectEmpty(R)) break;
      TRect R1 = SrcRect;
      if (RectWidth(R) < W || RectHeight(R) < H)
        R1 = vcl::Bounds(SrcRect.Left, SrcRect.Top, RectWidth(R), RectHeight(R));
      draw(R, R1);
    }
  }
}

bool NoArea(const TRect& SrcRect) {
  // The product is taken in 64 bits so that large sides cannot overflow. Only a zero side counts
  // as no area.
  return static_cast<int64_t>(RectWidth(SrcRect)) * RectHeight(SrcRect) == 0;
}

}  // namespace

// ---- Placement ----

void TkaBitmap::Draw(HDC DC, int32_t X, int32_t Y) { Draw(DC, X, Y, vcl::Rect(0, 0, FWidth, FHeight)); }

void TkaBitmap::Draw(HDC DC, int32_t X, int32_t Y, const TRect& SrcRect) {
  // The destination takes the source's size, so no scaling happens.
  Draw(DC, vcl::Bounds(X, Y, RectWidth(SrcRect), RectHeight(SrcRect)), SrcRect);
}

void TkaBitmap::Draw(HDC DC, const TRect& DstRect) { Draw(DC, DstRect, vcl::Rect(0, 0, FWidth, FHeight)); }

void TkaBitmap::Draw(HDC DC, const TRect& DstRect, const TRect& SrcRect) {
  // A context owned by a TkaBitmap is drawn on in memory. DstRect is mapped to pixels and clipped
  // to the context's clip box.
  if (TkaBitmap* target = detail::FindBitmapByDC(DC)) {
    const TPixelMapping m = PixelMapping(DC);
    const TRect dst = m.ToPixels(DstRect);
    StretchByMode(target, dst, detail::IntersectRects(dst, m.clip), SrcRect);
    return;
  }
  // Alpha blending takes precedence over transparency, and with neither flag set the copy is
  // opaque.
  const TkaStretchToDCOpaque blit = FAlphaBlend    ? StretchToDCAlphaBlendFunc
                                    : FTransparent ? StretchToDCTransparentFunc
                                                   : StretchToDCOpaqueFunc;
  // GDI receives logical coordinates and applies the context's mapping itself.
  blit(DC, DstRect.Left, DstRect.Top, RectWidth(DstRect), RectHeight(DstRect), this, SrcRect.Left,
       SrcRect.Top, RectWidth(SrcRect), RectHeight(SrcRect));
}

void TkaBitmap::Draw(TkaBitmap* Bitmap, int32_t X, int32_t Y) {
  Draw(Bitmap, X, Y, vcl::Rect(0, 0, FWidth, FHeight));
}

void TkaBitmap::Draw(TkaBitmap* Bitmap, int32_t X, int32_t Y, const TRect& SrcRect) {
  Draw(Bitmap, vcl::Bounds(X, Y, RectWidth(SrcRect), RectHeight(SrcRect)), SrcRect);
}

void TkaBitmap::Draw(TkaBitmap* Bitmap, const TRect& DstRect) {
  Draw(Bitmap, DstRect, vcl::Rect(0, 0, FWidth, FHeight));
}

void TkaBitmap::Draw(TkaBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect) {
  // The clip passed is DstRect itself, so nothing beyond the destination is cut away.
  StretchByMode(Bitmap, DstRect, DstRect, SrcRect);
}

void TkaBitmap::StretchByMode(TkaBitmap* Bitmap, const TRect& DstRect, const TRect& DstClip,
                              const TRect& SrcRect) {
  const TkaStretchOpaque stretch = FAlphaBlend    ? StretchAlphaBlendFunc
                                   : FTransparent ? StretchTransparentFunc
                                                  : StretchOpaqueFunc;
  stretch(Bitmap, DstRect, DstClip, this, SrcRect);
}

// ---- Repetition ----

void TkaBitmap::Tile(HDC DC, const TRect& DstRect, const TRect& SrcRect) {
  // An empty source draws nothing, which also keeps ForEachTile from dividing by zero.
  if (RectWidth(SrcRect) == 0 || RectHeight(SrcRect) == 0) return;
  TkaBitmap* target = detail::FindBitmapByDC(DC);
  int32_t BitsW = 0, BitsH = 0, BitCount = 0;
  // Pixel access is requested only for contexts that no TkaBitmap owns.
  void* Bits = target ? nullptr : GetBitsFromDCFunc(DC, BitsW, BitsH, BitCount);
  // Tiles are written directly only into 32-bit pixels with a positive height, and only while
  // EnableDibOperation is set.
  const bool direct = EnableDibOperation && Bits && BitCount == 32 && BitsH > 0;
  // The mapping is read only for the two in-memory paths, because the GDI path keeps logical
  // coordinates.
  const TPixelMapping m = target || direct ? PixelMapping(DC) : TPixelMapping{};
  const TkaStretchToDibOpaque toDib = FAlphaBlend    ? StretchToDibAlphaBlendFunc
                                      : FTransparent ? StretchToDibTransparentFunc
                                                     : StretchToDibOpaqueFunc;
  const TkaStretchToDCOpaque toDC = FAlphaBlend    ? StretchToDCAlphaBlendFunc
                                    : FTransparent ? StretchToDCTransparentFunc
                                                   : StretchToDCOpaqueFunc;
  // The path for every tile is fixed before the loop: another bitmap, direct pixels, or GDI.
  ForEachTile(DstRect, SrcRect, [&](const TRect& R, const TRect& R1) {
    if (target) {
      const TRect dst = m.ToPixels(R);
      StretchByMode(target, dst, detail::IntersectRects(dst, m.clip), R1);
    } else if (direct) {
      const TRect dst = m.ToPixels(R);
      toDib(Bits, dst, detail::IntersectRects(dst, m.clip), BitsW, BitsH, this, R1);
    } else {
      toDC(DC, R.Left, R.Top, RectWidth(R), RectHeight(R), this, R1.Left, R1.Top, RectWidth(R1),
           RectHeight(R1));
    }
  });
}

void TkaBitmap::Tile(TkaBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect) {
  // Each tile goes through Draw and so follows the same mode choice as StretchByMode.
  if (NoArea(SrcRect)) return;
  ForEachTile(DstRect, SrcRect, [&](const TRect& R, const TRect& R1) { Draw(Bitmap, R, R1); });
}

void TkaBitmap::TileClip(HDC DC, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect) {
  if (NoArea(SrcRect)) return;
  // An empty DstClip means no clipping. Otherwise only tiles touching DstClip are drawn, and they
  // are drawn whole, not cut to it.
  const bool IsClip = !IsRectEmpty(DstClip);
  ForEachTile(DstRect, SrcRect, [&](const TRect& R, const TRect& R1) {
    if (!IsClip || !IsRectEmpty(detail::IntersectRects(R, DstClip))) Draw(DC, R, R1);
  });
}

void TkaBitmap::TileClip(TkaBitmap* Bitmap, const TRect& DstRect, const TRect& DstClip,
                         const TRect& SrcRect) {
  if (NoArea(SrcRect)) return;
  const bool IsClip = !IsRectEmpty(DstClip);
  ForEachTile(DstRect, SrcRect, [&](const TRect& R, const TRect& R1) {
    if (!IsClip || !IsRectEmpty(detail::IntersectRects(R, DstClip))) Draw(Bitmap, R, R1);
  });
}

// ---- Composition into Self ----

void TkaBitmap::MergeDraw(TkaBitmap* Bitmap, int32_t X, int32_t Y, TRect SrcRect) {
  // Nothing happens unless both bitmaps have pixels to read and write.
  if (!Bitmap || !Bitmap->Bits() || !PixelsReady()) return;
  detail::TEmmsGuard emms;
  // A negative source origin moves the destination instead, so pixels keep their places. For
  // example, Left=-5 with X=10 becomes Left=0 with X=15.
  if (SrcRect.Left < 0) {
    X -= SrcRect.Left;
    SrcRect.Left = 0;
  }
  if (SrcRect.Top < 0) {
    Y -= SrcRect.Top;
    SrcRect.Top = 0;
  }
  // The source rectangle is capped to the size of the source bitmap.
  SrcRect.Right = std::min(SrcRect.Right, Bitmap->Width());
  SrcRect.Bottom = std::min(SrcRect.Bottom, Bitmap->Height());
  for (int32_t i = SrcRect.Left; i < SrcRect.Right; ++i) {
    const int32_t x = X + i - SrcRect.Left;
    // Destination pixels outside this bitmap are skipped one at a time, not clipped up front.
    if (x < 0 || x >= FWidth) continue;
    for (int32_t j = SrcRect.Top; j < SrcRect.Bottom; ++j) {
      const int32_t y = Y + j - SrcRect.Top;
      if (y < 0 || y >= FHeight) continue;
      TkaColor& front = *GetPixelPtr(x, y);
      // This bitmap's own alpha decides the result. At 0 the source pixel replaces it, at 255 it
      // stays, and in between the two are blended with this bitmap on top.
      const uint32_t a = front >> 24;
      const TkaColor back = *Bitmap->GetPixelPtr(i, j);
      if (a == 0)
        front = back;
      else if (a < 255)
        front = PixelAlphaBlendFunc(front, back);
    }
  }
}

void TkaBitmap::FillRect(TRect R, TkaColor Color) {
  // The rectangle is first cut to this bitmap's bounds. If nothing remains, nothing is filled.
  R = detail::IntersectRects(R, vcl::Rect(0, 0, FWidth, FHeight));
  if (RectWidth(R) <= 0 || RectHeight(R) <= 0 || !PixelsReady()) return;
  if (!FAlphaBlend) {
    // The fill function takes inclusive corners, hence the -1 on the right and bottom edges.
    FillLongwordRectFunc(FBits, FWidth, FHeight, R.Left, R.Top, R.Right - 1, R.Bottom - 1, Color);
    return;
  }
  detail::TEmmsGuard emms;
  // With alpha blending, one row of Color is filled once and blended onto each row of the
  // rectangle.
  std::vector<TkaColor> run(RectWidth(R));
  FillLongwordFunc(run.data(), RectWidth(R), Color);
  for (int32_t y = R.Top; y < R.Bottom; ++y) LineAlphaBlendFunc(run.data(), GetPixelPtr(R.Left, y), RectWidth(R));
}

// ---- Shape and text primitives: declared, drawing nothing ----

void TkaBitmap::DrawBevel(const TRect&, TkaColor, int32_t, bool) {}
// These shape calls leave the pixels as they are.
void TkaBitmap::DrawEdge(const TRect&, TkaColor, TkaColor) {}
void TkaBitmap::DrawEllipse(const TRect&, TkaColor) {}
void TkaBitmap::DrawFocusRect(const TRect&, TkaColor) {}
void TkaBitmap::DrawLine(const TRect&, TkaColor) {}
void TkaBitmap::DrawPolygon(std::span<const TPoint>, uint32_t) {}
void TkaBitmap::DrawRect(const TRect&, TkaColor) {}
void TkaBitmap::DrawRoundRect(const TRect&, int32_t, TkaColor) {}
// The text calls draw nothing, return 0 and leave the rectangle unchanged.
int32_t TkaBitmap::DrawText(const std::wstring&, TRect&, uint32_t) { return 0; }
int32_t TkaBitmap::DrawText(const std::wstring&, int32_t, int32_t) { return 0; }
int32_t TkaBitmap::DrawVerticalText(const std::wstring&, const TRect&, uint32_t, bool) { return 0; }
void TkaBitmap::FillEllipse(const TRect&, TkaColor) {}
void TkaBitmap::FillGradientRect(const TRect&, TkaColor, TkaColor, bool) {}
void TkaBitmap::FillHalftonePolygon(std::span<const TPoint>, TkaColor, TkaColor) {}
void TkaBitmap::FillHalftoneRect(const TRect&, TkaColor, TkaColor) {}
void TkaBitmap::FillPolygon(std::span<const TPoint>, uint32_t) {}
void TkaBitmap::FillRadialGradientRect(const TRect&, TkaColor, TkaColor, TPoint) {}
void TkaBitmap::FillRoundRect(const TRect&, int32_t, TkaColor) {}
void TkaBitmap::LineTo(int32_t, int32_t, TkaColor) {}
void TkaBitmap::MoveTo(int32_t, int32_t) {}
// Text measures report 0, so any layout built on them gets no size.
int32_t TkaBitmap::TextHeight(const std::wstring&) { return 0; }
int32_t TkaBitmap::TextWidth(const std::wstring&, int32_t) { return 0; }

}  // namespace ka_bitmap
