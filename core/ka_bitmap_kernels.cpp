// The plain and MMX forms of the pixel kernels and the kernel variables; ka_kernel_dispatch.cpp
// binds them.
#include <mmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/ka_assert.h"
#include "core/ka_kernel_forms.h"
#include "core/ka_kernels.h"

namespace ka_bitmap {

// Each variable stays null until it is bound; FillAlphaRect here calls through FillAlphaFunc, so
// that one must be bound first.
TkaAlphaBlendPixel PixelAlphaBlendFunc = nullptr;
TkaAlphaBlendLine LineAlphaBlendFunc = nullptr;
TkaTransparentLine LineTransparentFunc = nullptr;
TkaMoveLongword MoveLongwordFunc = nullptr;
TkaFillLongword FillLongwordFunc = nullptr;
TkaFillLongwordRect FillLongwordRectFunc = nullptr;
TkaFillAlpha FillAlphaFunc = nullptr;
TkaFillAlphaRect FillAlphaRectFunc = nullptr;
TkaClearAlpha ClearAlphaFunc = nullptr;
TkaCopyShown CopyShownFunc = nullptr;
TkaRecordRun RecordRunFunc = nullptr;
TkaFillRecords FillRecordsFunc = nullptr;

namespace {

// Key tests mask with this so that they ignore alpha, and kKey then matches key-coloured pixels at
// any alpha.
constexpr uint32_t kKeyMask = 0x00FFFFFF;
constexpr uint32_t kKey = kaTransparentVar & kKeyMask;

uint32_t* Pixels(void* p) { return static_cast<uint32_t*>(p); }

// Pixel (x, y) of a top-down buffer with rows of w pixels; offsets in pointer width, so large
// buffers do not overflow 32 bits.
uint32_t* PixelAt(void* base, int32_t w, int32_t x, int32_t y) {
  KA_ASSERT(base != nullptr && x >= 0 && y >= 0 && x < w);
  // For example, y 40000 in rows of 60000 gives 2 400 000 000, which is past the int32 maximum.
  return Pixels(base) + (static_cast<ptrdiff_t>(y) * w + x);
}

}  // namespace

namespace detail {

void MoveLongword(const void* Src, void* Dst, int32_t Count) {
  if (Src == Dst || Count <= 0) return;
  KA_ASSERT(Src != nullptr && Dst != nullptr);
  const uint32_t* s = static_cast<const uint32_t*>(Src);
  uint32_t* d = static_cast<uint32_t*>(Dst);
  // The ascending copy rereads words it has already written: d = s + 1 with Count 4 sets all four
  // destination words to s[0].
  if (d > s && d < s + Count) {
    // An overlapping copy towards higher addresses keeps its ascending order.
    for (int32_t i = 0; i < Count; ++i) d[i] = s[i];
    return;
  }
  std::memmove(d, s, static_cast<size_t>(Count) * sizeof(uint32_t));
}

void FillLongword(void* Src, int32_t Count, uint32_t Value) {
  if (Count > 0) std::fill_n(Pixels(Src), Count, Value);
}

// X2 and Y2 are inclusive and the height argument is unused: X1 2 to X2 5 fills 4 pixels in each
// row, and Y2 below Y1 fills no row.
void FillLongwordRect(void* Src, int32_t W, int32_t, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                      uint32_t Value) {
  if (X2 < X1) return;
  KA_ASSERT(Y2 < Y1 || X2 < W);
  for (int32_t y = Y1; y <= Y2; ++y) FillLongword(PixelAt(Src, W, X1, y), X2 - X1 + 1, Value);
}

void FillAlpha(void* Src, int32_t Count, uint8_t Alpha) {
  uint8_t* p = static_cast<uint8_t*>(Src);
  // Byte 3 is the top byte of each little-endian pixel, which is its alpha; the colour bytes stay
  // as they are.
  for (int32_t i = 0; i < Count; ++i) p[i * 4 + 3] = Alpha;
}

void FillAlphaRect(void* Src, int32_t W, int32_t, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                   uint8_t Alpha) {
  if (X2 < X1) return;
  KA_ASSERT(Y2 < Y1 || X2 < W);
  for (int32_t y = Y1; y <= Y2; ++y) FillAlphaFunc(PixelAt(Src, W, X1, y), X2 - X1 + 1, Alpha);
}

void ClearAlpha(void* Src, int32_t Count, uint32_t Value) {
  uint32_t* p = Pixels(Src);
  // The alpha of Value is ignored, and only pixels of Value's colour lose their alpha.
  const uint32_t key = Value & kKeyMask;
  for (int32_t i = 0; i < Count; ++i)
    if ((p[i] & kKeyMask) == key) p[i] &= kKeyMask;
}

void LineTransparent(PkaColor Src, PkaColor Dst, int32_t Count) {
  for (int32_t i = 0; i < Count; ++i)
    if ((Src[i] & kKeyMask) != kKey) Dst[i] = Src[i] | AlphaMask;
}

int32_t CopyShown(const TkaColor* Src, PkaColor Dst, int32_t Count) {
  int32_t i = 0;
  // For example, alphas 255, 10, 0, 255 copy two pixels and return 2.
  for (; i < Count && (Src[i] & AlphaMask) != 0; ++i) Dst[i] = Src[i];
  return i;
}

// Records are 5 bytes each. When byte 0 of the first record is zero, the run counts the records
// whose byte 0 is zero. Otherwise bytes 0, 2, 3 and 4 must match and byte 1 must rise by one, so
// 7,3,0,9,0 then 7,4,0,9,0 then 7,6,0,9,0 gives 2.
int32_t RecordRun(const uint8_t* Records, int32_t Count) {
  if (Count <= 0) return 0;
  int32_t i = 1;
  if (Records[0] == 0) {
    while (i < Count && Records[i * 5] == 0) ++i;
    return i;
  }
  for (; i < Count; ++i) {
    const uint8_t *p = Records + (i - 1) * 5, *q = p + 5;
    // A byte 1 of 0 ends the run, so a byte 1 of 255 that wraps to 0 never continues it.
    if (q[1] == 0 || q[1] != uint8_t(p[1] + 1) || q[0] != p[0] || q[2] != p[2] || q[3] != p[3] || q[4] != p[4]) break;
  }
  return i;
}

void FillRecords(uint8_t* Records, int32_t Count, uint8_t First, uint16_t A, uint16_t B) {
  for (int32_t i = 0; i < Count; ++i) {
    // A + i wraps at 16 bits, so 0xFFFF plus 1 gives 0; a and B are each stored low byte first.
    const uint16_t a = uint16_t(A + i);
    const uint8_t record[5] = {First, uint8_t(a), uint8_t(a >> 8), uint8_t(B), uint8_t(B >> 8)};
    std::memcpy(Records + ptrdiff_t(i) * 5, record, 5);
  }
}

TkaColor PixelAlphaBlend(TkaColor Src, TkaColor Dst) {
  const uint32_t a = Src >> 24;
  if (a == 255) return Src;
  if (a == 0) return Dst;
  // Red and blue share one multiply in two 16-bit lanes, green takes another; no lane carries,
  // as every sum stays within 255 * 255.
  const uint32_t na = 255 - a;
  // The shift divides by 256: red 200 at alpha 128 over red 100 gives (25600 + 12700) >> 8 = 149.
  // The mask drops the low bytes that the shift moved down.
  const uint32_t rb = ((Src & 0x00FF00FF) * a + (Dst & 0x00FF00FF) * na) >> 8 & 0x00FF00FF;
  // The green sum is 256 times the channel sum, so the shift and the mask leave its high byte in
  // place.
  const uint32_t g = ((Src & 0x0000FF00) * a + (Dst & 0x0000FF00) * na) >> 8 & 0x0000FF00;
  return AlphaMask | rb | g;
}

void LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count) {
  for (int32_t i = 0; i < Count; ++i) {
    const uint32_t a = Src[i] >> 24;
    if (a != 0) Dst[i] = PixelAlphaBlend(Src[i], Dst[i]);
  }
}

// Each byte lane, alpha included, gets (Dst * 256 + (Src - Dst) * a) >> 8, so the alpha is blended
// too: red 200 at alpha 128 over 100 gives 150. The MMX state stays in use afterwards; Stretch in
// ka_blit.cpp clears it with EMMS.
TkaColor Mmx_PixelAlphaBlend(TkaColor Src, TkaColor Dst) {
  const __m64 zero = _mm_setzero_si64();
  const __m64 s = _mm_unpacklo_pi8(_mm_cvtsi32_si64(static_cast<int>(Src)), zero);
  const __m64 d = _mm_unpacklo_pi8(_mm_cvtsi32_si64(static_cast<int>(Dst)), zero);
  const __m64 a = _mm_set1_pi16(static_cast<short>(Src >> 24));
  // 16-bit lanes wrap modulo 65536, which is exact: the true value never exceeds 255 * 256.
  const __m64 sum = _mm_add_pi16(_mm_slli_pi16(d, 8), _mm_mullo_pi16(_mm_sub_pi16(s, d), a));
  return static_cast<TkaColor>(_mm_cvtsi64_si32(_mm_packs_pu16(_mm_srli_pi16(sum, 8), zero)));
}

void Mmx_LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count) {
  for (int32_t i = 0; i < Count; ++i) {
    const uint32_t a = Src[i] >> 24;
    // Alpha 255 copies Src directly, where the formula would give 254 for 255 over 0.
    if (a == 255)
      Dst[i] = Src[i];
    else if (a != 0)
      Dst[i] = Mmx_PixelAlphaBlend(Src[i], Dst[i]);
  }
}

}  // namespace detail

}  // namespace ka_bitmap
