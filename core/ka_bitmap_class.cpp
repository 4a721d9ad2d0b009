// TkaBitmap: storage and life, the registry by device context, pixel access, alpha and key
// checks, recolouring, flip and reflection.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/ka_assert.h"
#include "core/ka_bitmap_class.h"
#include "core/ka_kernels.h"
#include "core/ka_utils_geometry.h"

namespace ka_bitmap {

namespace {

// Every bitmap that owns a DC, by that DC (a DC belongs to one bitmap at a time, so the map
// answers as a list searched from the front would).
std::unique_ptr<std::unordered_map<HDC, TkaBitmap*>> BitmapList;

void AddBitmapToList(TkaBitmap* B) {
  if (!BitmapList) BitmapList = std::make_unique<std::unordered_map<HDC, TkaBitmap*>>();
  (*BitmapList)[B->DC()] = B;
}

void RemoveBitmapFromList(TkaBitmap* B) {
  if (!BitmapList) return;
  const auto found = BitmapList->find(B->DC());
  if (found != BitmapList->end() && found->second == B) BitmapList->erase(found);
}

// Colours within Quantity - 1 of each other in one channel count as the same.
constexpr int32_t Quantity = 6;

bool Near(uint32_t a, uint32_t b, int shift) {
  return std::abs(static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF)) <
         Quantity;
}

// DIB sections are limited to 2 GB of pixels.
constexpr int64_t kMaxDibBytes = 0x7FFFFFFF;

}  // namespace

namespace detail {

TkaBitmap* FindBitmapByDC(HDC DC) {
  if (!BitmapList || !DC) return nullptr;
  const auto found = BitmapList->find(DC);
  return found == BitmapList->end() ? nullptr : found->second;
}

void FreeBitmapList() { BitmapList.reset(); }

}  // namespace detail

TkaBitmap::TkaBitmap() {
  FBitmapInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  FBitmapInfo.bmiHeader.biPlanes = 1;
  FBitmapInfo.bmiHeader.biBitCount = 32;
  FBitmapInfo.bmiHeader.biCompression = BI_RGB;
}

TkaBitmap::~TkaBitmap() {
  ReleaseStorage();
  DestroyCanvas();
}

void TkaBitmap::ReleaseStorage() {
  if (FDC) RemoveBitmapFromList(this);
  DetachCanvas();
  if (FDC) DeleteDC(FDC);
  if (FHandle) DeleteObject(FHandle);
  FDC = nullptr;
  FHandle = nullptr;
  FBits = nullptr;
}

void TkaBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
  const int64_t width = std::llabs(AWidth), height = std::llabs(AHeight);
  if (width == 0 || height == 0) return;
  if (width == FWidth && height == FHeight) return;

  // The new storage is made whole before the old is released: a failure leaves the bitmap as it
  // was, so a reader that has read a good image but cannot store it loses nothing.
  if (width * height * 4 > kMaxDibBytes) throw vcl::Exception(L"Can't allocate the DIB handle");
  BITMAPINFO info = FBitmapInfo;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);
  void* bits = nullptr;
  const HBITMAP handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!handle || !bits) {
    if (handle) DeleteObject(handle);
    throw vcl::Exception(L"Can't allocate the DIB handle");
  }
  const HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) {
    DeleteObject(handle);
    throw vcl::Exception(L"Can't create compatible DC");
  }
  if (!SelectObject(dc, handle)) {
    DeleteDC(dc);
    DeleteObject(handle);
    throw vcl::Exception(L"Can't select an object into DC");
  }

  ReleaseStorage();
  FBitmapInfo = info;
  FHandle = handle;
  FDC = dc;
  FBits = static_cast<PkaColorArray>(bits);
  AddBitmapToList(this);
  AttachCanvas();
  FWidth = static_cast<int32_t>(width);
  FHeight = static_cast<int32_t>(height);
}

void TkaBitmap::Assign(vcl::TPersistent* Source) {
  if (auto* source = dynamic_cast<TkaBitmap*>(Source)) {
    if (!SizeFrom(source->Width(), source->Height())) return;
    GdiFlush();
    MoveLongwordFunc(source->Bits(), FBits, FWidth * FHeight);
    FName = source->Name();
    FTransparent = source->Transparent();
    FAlphaBlend = source->AlphaBlend();
    return;
  }
  if (AssignGraphic(Source)) return;
  inherited::Assign(Source);
}

bool TkaBitmap::PixelsReady() const {
  if (!FBits) return false;
  GdiFlush();
  return true;
}

void TkaBitmap::Clear(TkaColor Color) {
  if (PixelsReady()) FillLongwordFunc(FBits, FWidth * FHeight, Color);
}

PkaColorArray TkaBitmap::GetScanLine(int32_t Y) const {
  return FBits + static_cast<ptrdiff_t>(Y) * FWidth;
}

PkaColor TkaBitmap::GetPixelPtr(int32_t X, int32_t Y) const {
  // Up to the end of the pixels: a run's end pointer is addressed too.
  KA_ASSERT(FBits != nullptr && X >= 0 && Y >= 0 &&
            static_cast<int64_t>(Y) * FWidth + X <= static_cast<int64_t>(FWidth) * FHeight);
  return FBits + static_cast<ptrdiff_t>(Y) * FWidth + X;
}

TkaColor TkaBitmap::GetPixel(int32_t X, int32_t Y) const {
  if (!FBits || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return 0;
  return *GetPixelPtr(X, Y);
}

void TkaBitmap::SetPixel(int32_t X, int32_t Y, TkaColor Value) {
  if (!FBits || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  *GetPixelPtr(X, Y) = Value;
}

void TkaBitmap::CheckRGBA() {
  if (!PixelsReady()) return;
  for (TkaColorRec* p = reinterpret_cast<TkaColorRec*>(FBits),
                   * end = p + static_cast<ptrdiff_t>(FWidth) * FHeight;
       p != end; ++p) {
    p->R = std::min(p->R, p->A);
    p->G = std::min(p->G, p->A);
    p->B = std::min(p->B, p->A);
  }
}

namespace {

bool IsPartialAlpha(TkaColor C) { return uint8_t((C >> 24) - 1) < 254; }

// Whether any of Count pixels has an alpha between 0 and 255, not either end. Blocks of a fixed
// size without a branch per pixel let the compiler scan several pixels per instruction: a capture
// scans the whole frame.
bool AnyPartialAlpha(const TkaColor* P, size_t Count) {
  constexpr size_t kBlock = 64;
  size_t i = 0;
  for (; i + kBlock <= Count; i += kBlock) {
    uint32_t partial = 0;
    for (size_t j = 0; j < kBlock; ++j) partial |= IsPartialAlpha(P[i + j]);
    if (partial) return true;
  }
  return std::any_of(P + i, P + Count, IsPartialAlpha);
}

}  // namespace

void TkaBitmap::CheckingAlphaBlend() {
  FAlphaBlend = PixelsReady() && AnyPartialAlpha(FBits, size_t(FWidth) * FHeight);
}

void TkaBitmap::CheckingAlphaBlend(const TRect&) { CheckingAlphaBlend(); }

void TkaBitmap::CheckingTransparent(TkaColor Color) {
  FTransparent = false;
  if (!PixelsReady()) return;
  for (PkaColor p = FBits, end = FBits + static_cast<ptrdiff_t>(FWidth) * FHeight; p != end; ++p) {
    if (Near(*p, Color, 16) && Near(*p, Color, 8) && Near(*p, Color, 0)) {
      *p = kaTransparentVar;
      FTransparent = true;
    }
  }
}

void TkaBitmap::CheckingTransparent(const TRect&, TkaColor Color) { CheckingTransparent(Color); }

void TkaBitmap::SetAlpha(uint8_t Alpha) {
  if (PixelsReady()) FillAlphaFunc(FBits, FWidth * FHeight, Alpha);
}

void TkaBitmap::SetAlpha(uint8_t Alpha, const TRect& Rect) {
  if (ka_utils::RectWidth(Rect) == 0 || ka_utils::RectHeight(Rect) == 0) return;
  const TRect r{std::max(Rect.Left, 0), std::max(Rect.Top, 0), std::min(Rect.Right, FWidth),
                std::min(Rect.Bottom, FHeight)};
  if (r.Right <= r.Left || r.Bottom <= r.Top || !PixelsReady()) return;
  FillAlphaRectFunc(FBits, FWidth, FHeight, r.Left, r.Top, r.Right - 1, r.Bottom - 1, Alpha);
}

template <typename F>
void TkaBitmap::Recolour(F f) {
  if (!PixelsReady()) return;
  for (PkaColor p = FBits, end = FBits + static_cast<ptrdiff_t>(FWidth) * FHeight; p != end; ++p) {
    const TkaColor alpha = *p & AlphaMask;
    if (alpha != 0) *p = (f(*p) & 0x00FFFFFF) | alpha;
  }
}

void TkaBitmap::ChangeBitmapBrightness(int32_t DeltaBrightness) {
  if (DeltaBrightness != 0)
    Recolour([=](TkaColor c) { return ChangeBrightness(c, DeltaBrightness); });
}

void TkaBitmap::SetBitmapHue(int32_t Hue) {
  Recolour([=](TkaColor c) { return SetHue(c, Hue); });
}

void TkaBitmap::ChangeBitmapSat(int32_t DeltaSat) {
  if (DeltaSat != 0) Recolour([=](TkaColor c) { return ChangeSat(c, DeltaSat); });
}

void TkaBitmap::ChangeBitmapHue(int32_t DeltaHue) {
  if (DeltaHue != 0) Recolour([=](TkaColor c) { return ChangeHue(c, DeltaHue); });
}

void TkaBitmap::FlipVert() {
  if (!PixelsReady()) return;
  std::vector<TkaColor> row(FWidth);
  for (int32_t i = 0; i < FHeight / 2; ++i) {
    PkaColor top = GetScanLine(i), bottom = GetScanLine(FHeight - 1 - i);
    std::copy_n(top, FWidth, row.data());
    std::copy_n(bottom, FWidth, top);
    std::copy_n(row.data(), FWidth, bottom);
  }
}

void TkaBitmap::ReflectionBy(int64_t Divisor) {
  if (!FBits || FHeight <= 0) return;
  FlipVert();
  const double step = (1.0 / FHeight) * 2;
  double kf = 1.0;
  for (int32_t j = 0; j < FHeight; ++j) {
    PkaColor row = GetScanLine(j);
    for (int32_t i = 0; i < FWidth; ++i) {
      const uint32_t alpha = row[i] >> 24;
      if (alpha == 0) continue;
      const int64_t faded = std::max<int64_t>(vcl::Round64(alpha * kf) / Divisor, 0);
      row[i] = (row[i] & 0x00FFFFFF) | (static_cast<uint32_t>(faded) << 24);
    }
    kf -= step;
  }
}

void TkaBitmap::Reflection() { ReflectionBy(3); }
void TkaBitmap::Reflection2() { ReflectionBy(4); }
void TkaBitmap::Reflection3() { ReflectionBy(2); }

}  // namespace ka_bitmap
