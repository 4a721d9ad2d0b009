// The stack blur: a triangular kernel of radius R (weights 1 .. R+1 .. 1, edges repeated) run over
// the rows and then over the columns, each pass dividing by the weight sum (R+1)² and rounding
// down. Each output pixel costs the same for any radius: the weighted sum slides along the line
// with two running box sums, the pixels entering and the ones leaving the window. This unit holds
// the plain form (written with SSE2, any radius) and picks the form; ka_blur_avx2.cpp and
// ka_blur_avx512.cpp hold the lane forms.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>

#include "core/ka_bitmap.h"
#include "core/ka_kernel_forms.h"
#include "core/ka_threads.h"

namespace ka_bitmap {

namespace {

// Large images are shared among threads, up to kMaxWorkers of them.
constexpr int32_t kMaxWorkers = 16;

// Radii up to this keep every sum below 2^32 and divide with one 32 x 32 bit multiply.
constexpr int32_t kFastRadiusLimit = 2894;
// Radii up to this keep every sum below 2^64; beyond it the blur is refused.
constexpr int32_t kWideRadiusLimit = (1 << 28) - 2;

uint64_t Triangle(uint64_t n) { return n * (n + 1) / 2; }

// floor(S / Divisor) for 0 <= S <= 255 * Divisor as (S * Multiplier) >> Shift. The multiplier
// overshoots 2^Shift / Divisor by less than 1 / Divisor, and 2^Shift >= 256 * Divisor², so the
// overshoot never reaches the next integer.
struct TQuotient {
  explicit TQuotient(uint32_t Divisor) {
    const uint64_t square = static_cast<uint64_t>(Divisor) * Divisor;
    Shift = 32;
    while ((uint64_t{1} << (Shift - 8)) < square) ++Shift;
    Multiplier = static_cast<uint32_t>(((uint64_t{1} << Shift) - 1) / Divisor + 1);
  }
  uint32_t Multiplier;
  int Shift;
};

// Blue, green, red and alpha sums of 32 bits in one SSE2 register. Alpha rides along unused.
struct TSums32 {
  using TDivider = TQuotient;
  __m128i v;

  static TSums32 Zero() { return {_mm_setzero_si128()}; }
  static TSums32 Of(TkaColor c) {
    const __m128i zero = _mm_setzero_si128();
    return {_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c)), zero), zero)};
  }
  TSums32 operator+(TSums32 o) const { return {_mm_add_epi32(v, o.v)}; }
  TSums32 operator-(TSums32 o) const { return {_mm_sub_epi32(v, o.v)}; }
  // Products stay below 2^32 for the radii this type serves.
  TSums32 Times(uint64_t w) const {
    const __m128i factor = _mm_set1_epi32(static_cast<int>(w));
    const __m128i even = _mm_mul_epu32(v, factor);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(v, 32), factor);
    return {_mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(3, 1, 2, 0)),
                               _mm_shuffle_epi32(odd, _MM_SHUFFLE(3, 1, 2, 0)))};
  }
  TkaColor Quotient(const TQuotient& q) const {
    const __m128i m = _mm_set1_epi32(static_cast<int>(q.Multiplier));
    const __m128i shift = _mm_cvtsi32_si128(q.Shift);
    const __m128i even = _mm_srl_epi64(_mm_mul_epu32(v, m), shift);
    const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(v, 32), m), shift);
    const __m128i quads = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(quads, quads), quads);
    return static_cast<TkaColor>(_mm_cvtsi128_si32(bytes)) | AlphaMask;
  }
};

// Blue, green and red sums of 64 bits, for radii whose sums outgrow 32 bits.
struct TSums64 {
  using TDivider = uint64_t;
  uint64_t b, g, r;

  static TSums64 Zero() { return {0, 0, 0}; }
  static TSums64 Of(TkaColor c) { return {c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu}; }
  TSums64 operator+(const TSums64& o) const { return {b + o.b, g + o.g, r + o.r}; }
  TSums64 operator-(const TSums64& o) const { return {b - o.b, g - o.g, r - o.r}; }
  TSums64 Times(uint64_t w) const { return {b * w, g * w, r * w}; }
  TkaColor Quotient(uint64_t divisor) const {
    return AlphaMask | static_cast<TkaColor>(r / divisor) << 16 | static_cast<TkaColor>(g / divisor) << 8 |
           static_cast<TkaColor>(b / divisor);
  }
};

// Lanes adjacent lines blurred side by side: pixel i of line k is Src[i * SrcStep + k] and goes
// to Dst[i * DstStep + k]. Each line has Count pixels.
template <typename TSums, int Lanes>
void BlurLines(const TkaColor* Src, ptrdiff_t SrcStep, TkaColor* Dst, ptrdiff_t DstStep, int32_t Count,
               int32_t Radius, const typename TSums::TDivider& Divider) {
  const int32_t last = Count - 1;
  const uint64_t r1 = static_cast<uint64_t>(Radius) + 1;
  auto at = [&](int32_t i, int k) { return TSums::Of(Src[i * SrcStep + k]); };
  // The window around pixel 0: taps -Radius..0 all repeat pixel 0 and go out as the window
  // moves; taps 1..Radius come in, those past the end repeating the last pixel.
  TSums sum[Lanes], incoming[Lanes], outgoing[Lanes];
  for (int k = 0; k < Lanes; ++k) {
    const TSums first = at(0, k);
    outgoing[k] = first.Times(r1);
    sum[k] = first.Times(Triangle(r1));
    incoming[k] = TSums::Zero();
  }
  const int32_t inside = std::min(Radius, last);
  for (int32_t i = 1; i <= inside; ++i)
    for (int k = 0; k < Lanes; ++k) {
      const TSums p = at(i, k);
      incoming[k] = incoming[k] + p;
      sum[k] = sum[k] + p.Times(r1 - i);
    }
  if (Radius > last)
    for (int k = 0; k < Lanes; ++k) {
      const TSums p = at(last, k);
      incoming[k] = incoming[k] + p.Times(static_cast<uint64_t>(Radius) - last);
      sum[k] = sum[k] + p.Times(Triangle(static_cast<uint64_t>(Radius) - last));
    }
  for (int32_t x = 0; x < Count; ++x) {
    const int32_t enter = std::min(x + Radius + 1, last), cross = std::min(x + 1, last),
                  leave = std::max(x - Radius, 0);
    for (int k = 0; k < Lanes; ++k) {
      Dst[x * DstStep + k] = sum[k].Quotient(Divider);
      const TSums entering = at(enter, k), crossing = at(cross, k), leaving = at(leave, k);
      sum[k] = sum[k] + incoming[k] - outgoing[k] + entering;
      incoming[k] = incoming[k] + entering - crossing;
      outgoing[k] = outgoing[k] + crossing - leaving;
    }
  }
}

// Each row of Source into Pixels (from a copy of the row when blurring in place), then the columns
// of Pixels in strips of a cache line's width, each strip from a copy of its columns, four columns
// side by side at a time, so that the working storage stays small and each line of the image is
// read once per pass.
template <typename TSums>
void BlurPasses(const TkaColor* Source, TkaColor* Pixels, int32_t W, int32_t H, int32_t Radius,
                const typename TSums::TDivider& Divider) {
  constexpr int kLanes = 4;
  constexpr int kStrip = 4 * kLanes;
  const std::unique_ptr<TkaColor[]> copy(new TkaColor[std::max<size_t>(W, static_cast<size_t>(H) * kStrip)]);
  for (int32_t y = 0; y < H; ++y) {
    const TkaColor* from = Source + static_cast<ptrdiff_t>(y) * W;
    TkaColor* row = Pixels + static_cast<ptrdiff_t>(y) * W;
    if (from == row) from = std::copy(row, row + W, copy.get()) - W;
    BlurLines<TSums, 1>(from, 1, row, 1, W, Radius, Divider);
  }
  for (int32_t x = 0; x < W; x += kStrip) {
    const int32_t width = std::min(kStrip, W - x);
    for (int32_t y = 0; y < H; ++y)
      std::copy_n(Pixels + static_cast<ptrdiff_t>(y) * W + x, width, copy.get() + static_cast<ptrdiff_t>(y) * width);
    int32_t k = 0;
    for (; k + kLanes <= width; k += kLanes)
      BlurLines<TSums, kLanes>(copy.get() + k, width, Pixels + x + k, W, H, Radius, Divider);
    for (; k < width; ++k) BlurLines<TSums, 1>(copy.get() + k, width, Pixels + x + k, W, H, Radius, Divider);
  }
}

}  // namespace

namespace detail {

void Blur(const TkaColor* Source, TkaColor* Pixels, int32_t Width, int32_t Height, int32_t Radius) {
  const uint64_t weights = (static_cast<uint64_t>(Radius) + 1) * (static_cast<uint64_t>(Radius) + 1);
  if (Radius <= kFastRadiusLimit)
    BlurPasses<TSums32>(Source, Pixels, Width, Height, Radius, TQuotient(static_cast<uint32_t>(weights)));
  else
    BlurPasses<TSums64>(Source, Pixels, Width, Height, Radius, weights);
}

// 1 / (R+1)^2 rounded up to a float: the product with T then never falls short of the quotient,
// and overshoots it by less than the distance to the next integer.
float LaneBlurScale(int32_t Radius) {
  const double weights = (static_cast<double>(Radius) + 1) * (static_cast<double>(Radius) + 1);
  float scale = static_cast<float>(1 / weights);
  while (static_cast<double>(scale) * weights < 1) scale = std::nextafter(scale, 1.0f);
  return scale;
}

namespace {

std::mutex keptStorageLock;
std::unique_ptr<uint32_t[]> keptStorage;
size_t keptStorageSize = 0;

}  // namespace

TBlurStorage::TBlurStorage(size_t Words) : FSize(Words) {
  {
    std::lock_guard<std::mutex> guard(keptStorageLock);
    if (keptStorage != nullptr && keptStorageSize >= Words) {
      FWords = std::move(keptStorage);
      FSize = keptStorageSize;
      return;
    }
  }
  FWords.reset(new uint32_t[Words]);
}

TBlurStorage::~TBlurStorage() {
  std::lock_guard<std::mutex> guard(keptStorageLock);
  if (keptStorage == nullptr || keptStorageSize < FSize) {
    keptStorage = std::move(FWords);
    keptStorageSize = FSize;
  }
}

void ReleaseBlurStorage() {
  std::lock_guard<std::mutex> guard(keptStorageLock);
  keptStorage.reset();
  keptStorageSize = 0;
}

}  // namespace detail

namespace {

// Source's pixels blurred into Target's, both of one size and not empty; Radius checked.
void BlurPixels(const TkaBitmap& Source, TkaBitmap& Target, int32_t Radius) {
  const detail::TkaLaneBlur lanes = detail::LaneBlurFunc;
  try {
    const int64_t pixels = static_cast<int64_t>(Target.Width()) * Target.Height();
    const int32_t workers = ka_threads::WorkersFor(pixels, kMaxWorkers);
    if (lanes != nullptr && Radius <= detail::kLaneBlurRadiusLimit)
      lanes(Source.Bits(), Target.Bits(), Target.Width(), Target.Height(), Radius, detail::LaneBlurScale(Radius),
            workers);
    else
      detail::Blur(Source.Bits(), Target.Bits(), Target.Width(), Target.Height(), Radius);
  } catch (const std::bad_alloc&) {
    throw vcl::EOutOfMemory(L"Out of memory");
  }
}

}  // namespace

void Blur(TkaBitmap* Bitmap, int32_t Radius) {
  if (Radius < 1 || Bitmap == nullptr || Bitmap->Empty() || Bitmap->Width() <= 0 || Bitmap->Height() <= 0)
    return;
  if (Radius > kWideRadiusLimit) throw vcl::EOutOfMemory(L"Out of memory");
  BlurPixels(*Bitmap, *Bitmap, Radius);
}

void Blur(TkaBitmap* Source, TkaBitmap* Target, int32_t Radius) {
  if (Source == nullptr || Target == nullptr) return;
  if (Radius > kWideRadiusLimit) throw vcl::EOutOfMemory(L"Out of memory");
  const bool direct = Radius >= 1 && Source != Target && !Source->Empty() && Source->Width() > 0 &&
                      Source->Height() > 0 && Target->Width() == Source->Width() &&
                      Target->Height() == Source->Height();
  if (!direct) {
    Target->Assign(Source);
    return Blur(Target, Radius);
  }
  GdiFlush();  // GDI may still be drawing into either
  BlurPixels(*Source, *Target, Radius);
  Target->SetName(Source->Name());
  Target->SetTransparent(Source->Transparent());
  Target->SetAlphaBlend(Source->AlphaBlend());
}

}  // namespace ka_bitmap
