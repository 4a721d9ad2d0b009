/*
 * Copies 32-bit TkaBitmap pixels onto other bitmaps, into bottom-up DIB memory and onto GDI device
 * contexts, in three modes: plain copy, colour-key transparency and alpha blending. SetupFunctions
 * binds every blitter variable declared here, and the memory paths call the row kernel variables
 * MoveLongwordFunc, LineTransparentFunc and LineAlphaBlendFunc, so those must be bound as well.
 * Stretch serves both bitmap and DIB targets: it clips, hands equal sizes to a same-size blit, and
 * otherwise takes one source pixel per destination pixel, from a column table built once and a row
 * chosen per line. Device contexts get StretchBlt, TransparentBlt from msimg32, or a read-back
 * through a temporary bitmap. GetBitsFromDC finds the memory and row order of a DIB section
 * selected into a DC.
 */
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/ka_assert.h"
#include "core/ka_blit.h"
#include "core/ka_kernels.h"
#include "core/ka_utils_geometry.h"
#include "core/ka_utils_platform.h"
#include "core/ka_winapi.h"

namespace ka_bitmap {

TkaStretchToDCOpaque StretchToDCOpaqueFunc = nullptr;
TkaStretchToDCAlphaBlend StretchToDCAlphaBlendFunc = nullptr;
TkaStretchToDCTransparent StretchToDCTransparentFunc = nullptr;
TkaStretchToDibOpaque StretchToDibOpaqueFunc = nullptr;
TkaStretchToDibAlphaBlend StretchToDibAlphaBlendFunc = nullptr;
TkaStretchToDibTransparent StretchToDibTransparentFunc = nullptr;
TkaStretchOpaque StretchOpaqueFunc = nullptr;
TkaStretchAlphaBlend StretchAlphaBlendFunc = nullptr;
TkaStretchTransparent StretchTransparentFunc = nullptr;
TkaBltOpaque BltOpaqueFunc = nullptr;
TkaBltAlphaBlend BltAlphaBlendFunc = nullptr;
TkaBltTransparent BltTransparentFunc = nullptr;
TkaGetBitsFromDC GetBitsFromDCFunc = nullptr;

namespace {

using ka_utils::IsRectEmpty;
using ka_utils::RectHeight;
using ka_utils::RectWidth;

enum class Mode { Opaque, Transparent, AlphaBlend };

// The row kernel of a mode.
template <Mode M>
void RowKernel(PkaColor Src, PkaColor Dst, int32_t Count) {
  // The mode is chosen at compile time, and every mode calls a kernel variable that must be bound.
  if constexpr (M == Mode::Opaque)
    MoveLongwordFunc(Src, Dst, Count);
  else if constexpr (M == Mode::Transparent)
    LineTransparentFunc(Src, Dst, Count);
  else
    LineAlphaBlendFunc(Src, Dst, Count);
}


// H rows of W pixels, each pointer advanced by its own row step after each row.
template <Mode M>
void BltRows(PkaColor src, ptrdiff_t srcStep, PkaColor dst, ptrdiff_t dstStep, int32_t W, int32_t H) {
  // Steps are counted in pixels and may be negative, which walks a bottom-up DIB upwards in
  // memory.
  for (int32_t row = 0; row < H; ++row, src += srcStep, dst += dstStep) RowKernel<M>(src, dst, W);
}

// ---- Same size between bitmaps ----

template <Mode M>
void Blt(TkaBitmap* Dst, const TRect& DstRect, TkaBitmap* Src, int32_t SrcX, int32_t SrcY) {
  if (!Src->Bits()) throw vcl::EAssertionFailed(L"Blitter source has no pixels");
  if (!Dst->Bits()) throw vcl::EAssertionFailed(L"Blitter destination has no pixels");
  const int32_t w = RectWidth(DstRect), h = RectHeight(DstRect);
  KA_ASSERT(w <= 0 || h <= 0 ||
            (DstRect.Left >= 0 && DstRect.Top >= 0 && DstRect.Right <= Dst->Width() && DstRect.Bottom <= Dst->Height() &&
             SrcX >= 0 && SrcY >= 0 && SrcX + w <= Src->Width() && SrcY + h <= Src->Height()));
  BltRows<M>(Src->GetPixelPtr(SrcX, SrcY), Src->Width(), Dst->GetPixelPtr(DstRect.Left, DstRect.Top),
             Dst->Width(), RectWidth(DstRect), RectHeight(DstRect));
}

// ---- Same size into a bottom-up DIB ----

PkaColor DibPixel(void* Bits, int32_t X, int32_t Y, int32_t BitsW, int32_t BitsH) {
  // Row Y counted from the top is memory row BitsH - Y - 1, so in a 100-row DIB, Y 0 is row 99.
  return static_cast<PkaColor>(Bits) + (static_cast<ptrdiff_t>(BitsH) - Y - 1) * BitsW + X;
}

template <Mode M>
void BltToDib(void* Bits, int32_t DstX, int32_t DstY, int32_t BitsW, int32_t BitsH, TkaBitmap* Src,
              const TRect& SrcRect) {
  // A missing source draws nothing here, unlike Blt, which throws.
  if (!Src || !Src->Bits()) return;
  const int32_t w = RectWidth(SrcRect), h = RectHeight(SrcRect);
  KA_ASSERT(w <= 0 || h <= 0 ||
            (Bits != nullptr && DstX >= 0 && DstY >= 0 && DstX + w <= BitsW && DstY + h <= BitsH &&
             SrcRect.Left >= 0 && SrcRect.Top >= 0 && SrcRect.Right <= Src->Width() && SrcRect.Bottom <= Src->Height()));
  // A step of minus BitsW moves each destination row up in memory, which is down on the screen.
  BltRows<M>(Src->GetPixelPtr(SrcRect.Left, SrcRect.Top), Src->Width(),
             DibPixel(Bits, DstX, DstY, BitsW, BitsH), -static_cast<ptrdiff_t>(BitsW),
             RectWidth(SrcRect), RectHeight(SrcRect));
}

// ---- Stretchers: one algorithm over two kinds of target ----

struct BitmapTarget {
  TkaBitmap* dst;
  TRect Area() const { return {0, 0, dst->Width(), dst->Height()}; }
  PkaColor Pixel(int32_t x, int32_t y) const { return dst->GetPixelPtr(x, y); }
  ptrdiff_t RowStep() const { return dst->Width(); }
  // Bitmap targets truncate source coordinates while DIB targets round them: 3.6 maps to 3 here
  // and to 4 there.
  static int32_t Map(double v) { return vcl::Trunc(v); }
  template <Mode M>
  void Blt(const TRect& clip, TkaBitmap* src, int32_t srcX, int32_t srcY) const {
    if constexpr (M == Mode::Opaque)
      BltOpaqueFunc(dst, clip, src, srcX, srcY);
    else if constexpr (M == Mode::Transparent)
      BltTransparentFunc(dst, clip, src, srcX, srcY);
    else
      BltAlphaBlendFunc(dst, clip, src, srcX, srcY);
  }
};

struct DibTarget {
  void* bits;
  int32_t w, h;
  TRect Area() const { return {0, 0, w, h}; }
  PkaColor Pixel(int32_t x, int32_t y) const { return DibPixel(bits, x, y, w, h); }
  ptrdiff_t RowStep() const { return -static_cast<ptrdiff_t>(w); }
  static int32_t Map(double v) { return vcl::Round(v); }
  template <Mode M>
  void Blt(const TRect& clip, TkaBitmap* src, int32_t srcX, int32_t srcY) const {
    // Only the transparent form throws here; for the other modes, BltToDib returns when the source
    // is missing.
    if (M == Mode::Transparent && (!bits || !src))
      throw vcl::EAssertionFailed(L"Transparent DIB stretch without pixels");
    BltToDib<M>(bits, clip.Left, clip.Top, w, h, src,
                vcl::Bounds(srcX, srcY, RectWidth(clip), RectHeight(clip)));
  }
};

template <Mode M, typename Target>
void Stretch(const Target& target, const TRect& DstRect, TRect DstClip, TkaBitmap* Src,
             const TRect& SrcRect) {
  if (!Src || IsRectEmpty(SrcRect)) return;
  // The clip is cut to the target's area and to DstRect, so nothing is drawn outside either of
  // them.
  DstClip = detail::IntersectRects(detail::IntersectRects(DstClip, target.Area()), DstRect);
  if (IsRectEmpty(DstClip)) return;
  // A source rectangle that reaches outside Src draws nothing at all, not a clipped part.
  if (SrcRect.Left < 0 || SrcRect.Top < 0 || SrcRect.Right > Src->Width() ||
      SrcRect.Bottom > Src->Height())
    return;
  // The guard runs EMMS on every exit, including the early return after a same-size blit.
  detail::TEmmsGuard emms;
  GdiFlush();  // GDI may still be drawing into either bitmap
  const int32_t SrcW = RectWidth(SrcRect), SrcH = RectHeight(SrcRect);
  const int32_t DstW = RectWidth(DstRect), DstH = RectHeight(DstRect);
  const int32_t ClipW = RectWidth(DstClip), ClipH = RectHeight(DstClip);

  if (DstW == SrcW && DstH == SrcH) {
    // The offset of the clip inside DstRect moves the source origin: DstRect Left 10, clip Left 15
    // and SrcRect Left 0 give source x 5.
    target.template Blt<M>(DstClip, Src, SrcRect.Left + DstClip.Left - DstRect.Left,
                           SrcRect.Top + DstClip.Top - DstRect.Top);
    return;
  }

  // Without a scale, when DstW is 1 or less, every column takes the middle source column: SrcRect
  // 0 to 10 gives (0 + 9) / 2 = 4.
  std::vector<int32_t> MapHorz(ClipW, (SrcRect.Left + SrcRect.Right - 1) / 2);
  if (DstW > 1) {
    // The first and last destination pixels map to the first and last source pixels: SrcW 5 on
    // DstW 9 gives a scale of 0.5, so column 3 maps from 1.5. The clamp keeps any float error
    // inside SrcRect.
    const float scale = static_cast<float>(static_cast<double>(SrcW - 1) / (DstW - 1));
    for (int32_t i = 0; i < ClipW; ++i)
      MapHorz[i] = std::clamp(
          Target::Map(SrcRect.Left + static_cast<double>(i + DstClip.Left - DstRect.Left) * scale),
          SrcRect.Left, SrcRect.Right - 1);
  }
  // The vertical scale is zero when DstH is 1 or less, and the loop then keeps the middle source
  // row.
  const float scaleV = DstH > 1 ? static_cast<float>(static_cast<double>(SrcH - 1) / (DstH - 1)) : 0;
  // Keying and blending need a contiguous source row to pass to the row kernel; the opaque path
  // writes straight into the target.
  std::vector<TkaColor> Buffer(M == Mode::Opaque ? 0 : ClipW);

  PkaColor dstRow = target.Pixel(DstClip.Left, DstClip.Top);
  PkaColor previousRow = nullptr;
  int32_t previousY = -1;
  for (int32_t j = 0; j < ClipH; ++j, dstRow += target.RowStep()) {
    int32_t srcY = (SrcRect.Top + SrcRect.Bottom - 1) / 2;
    if (DstH > 1) {
      // The row kernels may use MMX, which shares the x87 registers, so EMMS must run before the
      // double arithmetic.
      if constexpr (M != Mode::Opaque) ka_utils::EMMS();
      srcY = std::clamp(
          Target::Map(SrcRect.Top + static_cast<double>(j + DstClip.Top - DstRect.Top) * scaleV),
          SrcRect.Top, SrcRect.Bottom - 1);
    }
    const PkaColor srcRow = Src->GetScanLine(srcY);
    if constexpr (M == Mode::Opaque) {
      // A repeated source row is copied from the destination row just written instead of being
      // resampled.
      if (srcY == previousY) {
        MoveLongwordFunc(previousRow, dstRow, ClipW);
      } else {
        for (int32_t i = 0; i < ClipW; ++i) dstRow[i] = srcRow[MapHorz[i]];
      }
    } else {
      // Buffer still holds the repeated row, but that row must be keyed or blended again onto the
      // new destination row.
      if (srcY != previousY)
        for (int32_t i = 0; i < ClipW; ++i) Buffer[i] = srcRow[MapHorz[i]];
      RowKernel<M>(Buffer.data(), dstRow, ClipW);
    }
    previousY = srcY;
    previousRow = dstRow;
  }
}

template <Mode M>
void StretchBitmap(TkaBitmap* Dst, const TRect& DstRect, const TRect& DstClip, TkaBitmap* Src,
                   const TRect& SrcRect) {
  if (Dst) Stretch<M>(BitmapTarget{Dst}, DstRect, DstClip, Src, SrcRect);
}

template <Mode M>
void StretchToDib(void* Bits, const TRect& DstRect, const TRect& DstClip, int32_t BitsW,
                  int32_t BitsH, TkaBitmap* Src, const TRect& SrcRect) {
  if (Bits) Stretch<M>(DibTarget{Bits, BitsW, BitsH}, DstRect, DstClip, Src, SrcRect);
}

// ---- Onto a device context ----

void StretchToDCOpaque(HDC DstDC, int32_t DstX, int32_t DstY, int32_t DstW, int32_t DstH,
                       TkaBitmap* SrcBmp, int32_t SrcX, int32_t SrcY, int32_t SrcW, int32_t SrcH) {
  // COLORONCOLOR deletes eliminated pixels instead of blending them, so no colours are mixed.
  if (!SrcBmp || !SrcBmp->DC()) return;
  SetStretchBltMode(DstDC, COLORONCOLOR);
  StretchBlt(DstDC, DstX, DstY, DstW, DstH, SrcBmp->DC(), SrcX, SrcY, SrcW, SrcH, SRCCOPY);
}

// Reads the destination area back into a bitmap, draws SrcBmp onto it by SrcBmp's own mode and
// writes it back.
void StretchToDCReadBack(HDC DstDC, int32_t DstX, int32_t DstY, int32_t DstW, int32_t DstH,
                         TkaBitmap* SrcBmp, int32_t SrcX, int32_t SrcY, int32_t SrcW, int32_t SrcH) {
  // A negative size would make the read-back bitmap the mirror of the area it is written back
  // to; like a bitmap target, such a destination draws nothing.
  if (!SrcBmp || !SrcBmp->DC() || DstW <= 0 || DstH <= 0) return;
  TkaBitmap area;
  area.SetSize(DstW, DstH);
  // A temporary bitmap the size of the destination receives the current content of that area
  // first.
  BitBlt(area.DC(), 0, 0, DstW, DstH, DstDC, DstX, DstY, SRCCOPY);
  SrcBmp->Draw(&area, vcl::Rect(0, 0, DstW, DstH), vcl::Bounds(SrcX, SrcY, SrcW, SrcH));
  // The result goes back over the same area, so DstDC ends up with SrcBmp drawn over its old
  // content.
  BitBlt(DstDC, DstX, DstY, DstW, DstH, area.DC(), 0, 0, SRCCOPY);
}

constexpr UINT kKeyColorRef = 0x7F007F;

// TransparentBlt may compare whole 32-bit pixels with the key (Wine does), so a key pixel with
// some alpha would show; such sources take the read-back path, which keys on colour alone.
bool HasKeyWithAlpha(TkaBitmap* Src, int32_t X, int32_t Y, int32_t W, int32_t H) {
  // A mirrored request with a negative W or H becomes a positive rectangle, so X 10 with W -4
  // covers 6 to 10; that rectangle is then clipped to the bitmap.
  const TRect r = detail::IntersectRects(vcl::Bounds(std::min(X, X + W), std::min(Y, Y + H), std::abs(W), std::abs(H)),
                                         vcl::Rect(0, 0, Src->Width(), Src->Height()));
  // Pending GDI drawing must land before the pixel memory is read.
  GdiFlush();
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    const PkaColor row = Src->GetScanLine(y);
    for (int32_t x = r.Left; x < r.Right; ++x)
      if ((row[x] & 0xFFFFFF) == kaTransparentVar && (row[x] >> 24) != 0) return true;
  }
  return false;
}

void MsImg_StretchToDCTransparent(HDC DstDC, int32_t DstX, int32_t DstY, int32_t DstW, int32_t DstH,
                                  TkaBitmap* SrcBmp, int32_t SrcX, int32_t SrcY, int32_t SrcW,
                                  int32_t SrcH) {
  if (!SrcBmp || !SrcBmp->DC()) return;
  // msimg32 may also have been unloaded since start-up chose this blitter.
  if (!ka_winapi::TransparentBltFunc || HasKeyWithAlpha(SrcBmp, SrcX, SrcY, SrcW, SrcH)) {
    StretchToDCReadBack(DstDC, DstX, DstY, DstW, DstH, SrcBmp, SrcX, SrcY, SrcW, SrcH);
    return;
  }
  ka_winapi::TransparentBltFunc(DstDC, DstX, DstY, DstW, DstH, SrcBmp->DC(), SrcX, SrcY, SrcW, SrcH,
                                kKeyColorRef);
}

// Whether a 32-bit section's first row in memory is its top row. Wine reports the header of a
// top-down section with a positive height; there the top-left pixel, changed for a moment to two
// different values, tells which row GDI draws at the top.
bool FirstRowIsTop(HDC DC, const DIBSECTION& Section) {
  // A negative biHeight means a top-down section.
  if (Section.dsBmih.biHeight < 0) return true;
  // Only a 32-bit section of at least two rows that has memory can be probed; any other section
  // counts as bottom-up.
  if (Section.dsBm.bmHeight < 2 || Section.dsBmih.biBitCount != 32 || !Section.dsBm.bmBits) return false;
  POINT topLeft{0, 0};
  // Converts the device point (0, 0) to logical coordinates, so GetPixel reads the pixel shown at
  // the top-left under any mapping.
  DPtoLP(DC, &topLeft, 1);
  auto* first = static_cast<uint32_t*>(Section.dsBm.bmBits);
  GdiFlush();
  const uint32_t saved = *first;
  bool seen = true;
  // Two probe colours, both with alpha cleared and both unlike the saved colour, rule out a chance
  // match on a single value.
  for (const uint32_t flip : {0x00FFFFFFu, 0x000F0F0Fu}) {
    const uint32_t probe = (saved ^ flip) & 0x00FFFFFF;
    *first = probe;
    const COLORREF c = GetPixel(DC, topLeft.x, topLeft.y);
    seen = seen && c == RGB(probe >> 16 & 0xFF, probe >> 8 & 0xFF, probe & 0xFF);
  }
  *first = saved;
  return seen;
}

void* GetBitsFromDC(HDC DC, int32_t& Width, int32_t& Height, int32_t& BitCount) {
  // The outputs start at zero, so a failed lookup reports a 0 by 0 area with no bits.
  Width = Height = BitCount = 0;
  const HGDIOBJ bitmap = GetCurrentObject(DC, OBJ_BITMAP);
  DIBSECTION section{};
  // GetObjectW fills the whole DIBSECTION only for a DIB section; any other bitmap returns a
  // smaller size and yields null here.
  if (!bitmap || GetObjectW(bitmap, sizeof section, &section) != sizeof section) return nullptr;
  Width = section.dsBmih.biWidth;
  Height = std::abs(section.dsBmih.biHeight);
  // A negative Height tells the caller that the first row in memory is the top one: a 640 by 480
  // top-down section gives -480.
  if (FirstRowIsTop(DC, section)) Height = -Height;
  BitCount = section.dsBmih.biBitCount;
  return section.dsBm.bmBits;
}

}  // namespace

namespace detail {

// Disjoint rectangles give an inverted rectangle, which callers treat as empty through
// IsRectEmpty.
TRect IntersectRects(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

TEmmsGuard::~TEmmsGuard() { ka_utils::EMMS(); }

}  // namespace detail

int32_t GetCurrentColorDepth() {
  const HDC screen = GetDC(nullptr);
  // The depth is bits per pixel times planes, so a 32-bit screen gives 32, and IsTrueColor holds
  // from 24 up.
  const int32_t depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  return depth;
}

bool IsTrueColor() { return GetCurrentColorDepth() >= 24; }

void SetupFunctions() {
  StretchToDCOpaqueFunc = StretchToDCOpaque;
  // Alpha blending onto a DC always reads the area back; only the transparent path can use
  // TransparentBlt.
  StretchToDCAlphaBlendFunc = StretchToDCReadBack;
  // A system may have msimg32 without TransparentBlt in it.
  StretchToDCTransparentFunc =
      ka_winapi::IsMsImg() && ka_winapi::TransparentBltFunc && IsTrueColor()
          ? MsImg_StretchToDCTransparent
          : StretchToDCReadBack;
  StretchToDibOpaqueFunc = StretchToDib<Mode::Opaque>;
  StretchToDibAlphaBlendFunc = StretchToDib<Mode::AlphaBlend>;
  StretchToDibTransparentFunc = StretchToDib<Mode::Transparent>;
  StretchOpaqueFunc = StretchBitmap<Mode::Opaque>;
  StretchAlphaBlendFunc = StretchBitmap<Mode::AlphaBlend>;
  StretchTransparentFunc = StretchBitmap<Mode::Transparent>;
  BltOpaqueFunc = Blt<Mode::Opaque>;
  BltAlphaBlendFunc = Blt<Mode::AlphaBlend>;
  BltTransparentFunc = Blt<Mode::Transparent>;
  GetBitsFromDCFunc = GetBitsFromDC;
}

}  // namespace ka_bitmap
