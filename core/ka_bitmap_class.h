// TkaBitmap, the library's 32-bit working picture (part of unit ka_bitmap, included by
// core/ka_bitmap.h): a top-down DIB section selected into a memory device context of its own,
// with per-pixel alpha, a lazily made canvas and two draw mode flags.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "core/ka_color.h"
#include "vcl/classes.h"
#include "vcl/sysutils.h"
#include "vcl/types.h"

namespace vcl {
class TBitmap;
class TCanvas;
class TGraphic;
}  // namespace vcl

namespace ka_bitmap {

class TkaBitmapLink;

using vcl::TPoint;
using vcl::TRect;

class TkaBitmap : public vcl::TPersistent {
  VCL_CLASS(TkaBitmap, vcl::TPersistent)

 public:
  // StaticClass()->Create() makes an empty bitmap of the class a reference names.
  TkaBitmap();
  ~TkaBitmap() override;

  // Copies another TkaBitmap (pixels, Name and both flags), a platform bitmap, any other graphic
  // or a picture; anything else raises vcl::EConvertError.
  void Assign(vcl::TPersistent* Source) override;
  // Copies into a picture, a platform bitmap (made 32-bit, drawn by the mode flags) or the
  // clipboard; anything else raises vcl::EConvertError.
  void AssignTo(vcl::TPersistent* Dest) override;

  HBITMAP Handle() const { return FHandle; }
  HDC DC() const { return FDC; }
  // Made on first use, bound to DC (no context while the bitmap is empty).
  vcl::TCanvas* GetCanvas();
  vcl::TCanvas* Canvas() { return GetCanvas(); }
  PkaColorArray Bits() const { return FBits; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // Draw with per-pixel alpha; wins over Transparent.
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool Value) { FAlphaBlend = Value; }
  // Skip key-colour pixels (low 24 bits $7F007F).
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  const vcl::String& Name() const { return FName; }
  void SetName(const vcl::String& Value) { FName = Value; }
  bool NewFormat() const { return FNewFormat; }
  void SetNewFormat(bool Value) { FNewFormat = Value; }

  // Signs are dropped and a zero size is ignored; another size gives all-zero pixels. Raises
  // vcl::Exception when the image or its context cannot be made; the bitmap is then empty.
  void SetSize(int32_t AWidth, int32_t AHeight);
  bool Empty() const { return FHandle == nullptr; }
  void Clear(TkaColor Color);

  // Unchecked addresses of a row and of a pixel: callers keep within the bitmap.
  PkaColorArray GetScanLine(int32_t Y) const;
  PkaColor GetPixelPtr(int32_t X, int32_t Y) const;
  // 0 outside the bitmap; SetPixel writes nothing there.
  TkaColor GetPixel(int32_t X, int32_t Y) const;
  void SetPixel(int32_t X, int32_t Y, TkaColor Value);

  // Lowers every colour byte above its pixel's alpha to the alpha (premultiplied data).
  void CheckRGBA();
  // AlphaBlend := some pixel has an alpha strictly between 0 and 255.
  void CheckingAlphaBlend();
  void CheckingAlphaBlend(const TRect& ARect);  // the whole bitmap, as above
  // Pixels within 5 of Color in each of red, green and blue become the key $007F007F;
  // Transparent := any did.
  void CheckingTransparent(TkaColor Color);
  void CheckingTransparent(const TRect& ARect, TkaColor Color);  // the whole bitmap, as above
  void SetAlpha(uint8_t Alpha);
  void SetAlpha(uint8_t Alpha, const TRect& Rect);  // clipped to the bitmap

  // Recolouring of every pixel with a non-zero alpha, keeping that alpha.
  void ChangeBitmapBrightness(int32_t DeltaBrightness);
  void SetBitmapHue(int32_t Hue);
  void ChangeBitmapSat(int32_t DeltaSat);
  void ChangeBitmapHue(int32_t DeltaHue);

  void FlipVert();
  // Flipped, with the alpha fading to nothing at the middle row from a third (Reflection), a
  // quarter (Reflection2) or a half (Reflection3) of each pixel's opacity.
  void Reflection();
  void Reflection2();
  void Reflection3();

  // ---- The library's bitmap stream, PCX images and bitmap resources ----
  // Name, width, height, then the pixels from the top row down.
  void SaveToStream(vcl::TStream* Stream);
  // A record as SaveToStream writes it; a height of 0 or less stores the rows bottom up. A bitmap
  // of the stored size keeps its storage; a record of no pixels sets only Name. A record that is
  // damaged or runs past the stream's end raises vcl::EReadError or vcl::EInvalidGraphic and
  // leaves the bitmap (Name too) as it was.
  void LoadFromStream(vcl::TStream* Stream);
  // A PCX image from the position to the end of the stream, opaque. A stream that is not PCX
  // changes nothing; a damaged image raises and leaves the bitmap as it was.
  void LoadFromPcxStream(vcl::TStream* Stream);
  // The RT_BITMAP resource ResName of the module file ResFileName. Nothing changes when the
  // module cannot be loaded or has no such resource.
  void LoadFromResource(const vcl::String& ResFileName, const vcl::String& ResName);

  // A new link, owned by the caller, to Rect of this bitmap, named as the bitmap.
  TkaBitmapLink* GetBitmapLink(const TRect& Rect);
  // Rect as StringToRect reads it.
  TkaBitmapLink* GetBitmapLink(const vcl::String& Rect);

  // ---- Drawing Self somewhere, by Self's mode (AlphaBlend, else Transparent, else opaque) ----
  void Draw(HDC DC, int32_t X, int32_t Y);
  void Draw(HDC DC, int32_t X, int32_t Y, const TRect& SrcRect);
  void Draw(HDC DC, const TRect& DstRect);
  void Draw(HDC DC, const TRect& DstRect, const TRect& SrcRect);
  // The canvas forms use the canvas's Handle only (no lock, pen, brush or font).
  void Draw(vcl::TCanvas* Canvas, int32_t X, int32_t Y);
  void Draw(vcl::TCanvas* Canvas, int32_t X, int32_t Y, const TRect& SrcRect);
  void Draw(vcl::TCanvas* Canvas, const TRect& DstRect);
  void Draw(vcl::TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect);
  void Draw(TkaBitmap* Bitmap, int32_t X, int32_t Y);
  void Draw(TkaBitmap* Bitmap, int32_t X, int32_t Y, const TRect& SrcRect);
  void Draw(TkaBitmap* Bitmap, const TRect& DstRect);
  void Draw(TkaBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect);

  // SrcRect repeated unscaled over DstRect from its top-left corner; tiles cut at the right and
  // bottom show the top-left part of SrcRect.
  void Tile(HDC DC, const TRect& DstRect, const TRect& SrcRect);
  void Tile(vcl::TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect);
  void Tile(TkaBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect);
  // The same, drawing only the tiles that meet DstClip (all of them when DstClip is empty).
  void TileClip(HDC DC, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect);
  void TileClip(vcl::TCanvas* Canvas, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect);
  void TileClip(TkaBitmap* Bitmap, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect);

  // Bitmap's SrcRect put behind Self's pixels at (X, Y): transparent pixels of Self take the
  // source pixel, translucent ones are blended over it, opaque ones stay.
  void MergeDraw(TkaBitmap* Bitmap, int32_t X, int32_t Y, TRect SrcRect);
  // Graphic stretched into DstRect; Self keeps its pixels where the graphic leaves its background
  // (pure magenta, also magenta of the graphic's own). Copied pixels keep the fourth byte GDI
  // leaves (normally 0).
  void DrawGraphic(vcl::TGraphic* Graphic, const TRect& DstRect);
  // R clipped; with AlphaBlend set Color is blended over the pixels, else written as it is.
  void FillRect(TRect R, TkaColor Color);

  // Shape and text primitives that draw nothing (the functions return 0).
  void DrawBevel(const TRect& R, TkaColor Color, int32_t Width, bool Down);
  void DrawEdge(const TRect& R, TkaColor RaisedColor, TkaColor SunkenColor);
  void DrawEllipse(const TRect& R, TkaColor Color);
  void DrawFocusRect(const TRect& R, TkaColor Color);
  void DrawLine(const TRect& R, TkaColor Color);
  void DrawPolygon(std::span<const TPoint> Points, uint32_t Color);
  void DrawRect(const TRect& R, TkaColor Color);
  void DrawRoundRect(const TRect& R, int32_t Radius, TkaColor Color);
  int32_t DrawText(const std::wstring& AText, TRect& Bounds, uint32_t Flag);
  int32_t DrawText(const std::wstring& AText, int32_t X, int32_t Y);
  int32_t DrawVerticalText(const std::wstring& AText, const TRect& Bounds, uint32_t Flag,
                           bool FromTop);
  void FillEllipse(const TRect& R, TkaColor Color);
  void FillGradientRect(const TRect& Rect, TkaColor BeginColor, TkaColor EndColor, bool Vertical);
  void FillHalftonePolygon(std::span<const TPoint> Points, TkaColor Color, TkaColor HalfColor);
  void FillHalftoneRect(const TRect& R, TkaColor Color, TkaColor HalfColor);
  void FillPolygon(std::span<const TPoint> Points, uint32_t Color);
  void FillRadialGradientRect(const TRect& Rect, TkaColor BeginColor, TkaColor EndColor, TPoint Pos);
  void FillRoundRect(const TRect& R, int32_t Radius, TkaColor Color);
  void LineTo(int32_t X, int32_t Y, TkaColor Color);
  void MoveTo(int32_t X, int32_t Y);
  int32_t TextHeight(const std::wstring& AText);
  int32_t TextWidth(const std::wstring& AText, int32_t Flags);

 private:
  void ReleaseStorage();
  // True when there are pixels, once GDI has finished drawing into them.
  bool PixelsReady() const;
  // The canvas follows the DC: bound to it, taken off it, freed with the bitmap.
  void AttachCanvas();
  void DetachCanvas();
  void DestroyCanvas();
  // Assign from the platform's graphics and pictures; False for any other source.
  bool AssignGraphic(vcl::TPersistent* Source);
  // SetSize to a source's size; False when the bitmap did not take exactly that size.
  bool SizeFrom(int32_t AWidth, int32_t AHeight);
  void AssignBitmapWithAlpha(vcl::TBitmap* Source);
  void AssignBitmapByGdi(vcl::TBitmap* Source);
  void AssignDrawnGraphic(vcl::TGraphic* Source);
  template <typename F>
  void Recolour(F f);
  void ReflectionBy(int64_t Divisor);
  // Self onto Bitmap by Self's mode, clipped to DstClip and to Bitmap.
  void StretchByMode(TkaBitmap* Bitmap, const TRect& DstRect, const TRect& DstClip, const TRect& SrcRect);

  PkaColorArray FBits = nullptr;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  vcl::String FName;
  BITMAPINFO FBitmapInfo{};
  HBITMAP FHandle = nullptr;
  HDC FDC = nullptr;
  vcl::TCanvas* FCanvas = nullptr;
  bool FAlphaBlend = false;
  bool FTransparent = false;
  bool FNewFormat = false;
};

// When False, Tile onto a device context never writes into a DIB's pixels directly.
extern bool EnableDibOperation;

namespace detail {
// The registry of bitmaps by their device context: the bitmap whose DC is DC, or nil.
TkaBitmap* FindBitmapByDC(HDC DC);
// Frees the registry (not the bitmaps); the unit's shut-down calls it.
void FreeBitmapList();

TRect IntersectRects(const TRect& a, const TRect& b);

// Clears the MMX state when it leaves its scope, also by an exception.
struct TEmmsGuard {
  TEmmsGuard() = default;
  TEmmsGuard(const TEmmsGuard&) = delete;
  ~TEmmsGuard();
};
}  // namespace detail

}  // namespace ka_bitmap
