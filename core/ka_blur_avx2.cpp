// The stack blur eight lines at a time with AVX2: two pixels a register, four registers a group.
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "core/ka_color.h"
#include "core/ka_kernel_forms.h"
#include "core/ka_threads.h"

#pragma GCC push_options
#pragma GCC target("avx2")
#include "core/ka_blur_lanes.h"

namespace ka_bitmap::detail {

namespace {

// Supplies the operations BlurImage needs: a group is eight lines, kept as four registers of two
// pixels each, with eight 32-bit words a register (one per channel of each of its two pixels), so
// one group of Q fills 32 words of the ring.
struct TAvx2Lanes {
  using TReg = __m256i;
  static constexpr int kGroup = 8;
  static constexpr int kRegs = 4;
  static constexpr int kWords = 8;

  static TReg Zero() { return _mm256_setzero_si256(); }
  static TReg Add(TReg a, TReg b) { return _mm256_add_epi32(a, b); }
  static TReg Sub(TReg a, TReg b) { return _mm256_sub_epi32(a, b); }
  // Unaligned forms, since ring slots and pixel rows are not known to sit on 32-byte boundaries.
  static TReg Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(uint32_t* p, TReg v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  // Pixels 2k and 2k+1 of a group, a channel a lane.
  static TReg Widen(const TkaColor* Pixels, int k) {
    // Eight bytes, the two pixels, zero-extended a channel to a lane: pixel 2k in the low half,
    // 2k+1 in the high.
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Pixels + 2 * k)));
  }
  static TReg Quotient(TReg t, float Scale) {
    // The signed conversion is exact because T stays below 2^24, and the truncating conversion
    // gives the rounded-down quotient.
    return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(t), _mm256_set1_ps(Scale)));
  }
  // Packing works within 128-bit halves; the permute puts the pixels back in order.
  static void StorePixels(TkaColor* Dst, const TReg* q) {
    // Quotients never exceed 255, so neither pack saturates; after both packs the words hold
    // pixels 0, 2, 4, 6 in the low half and 1, 3, 5, 7 in the high.
    const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(q[0], q[1]), _mm256_packus_epi32(q[2], q[3]));
    const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    // The blurred alpha lane is dropped and replaced by the mask.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst),
                        _mm256_or_si256(ordered, _mm256_set1_epi32(static_cast<int>(AlphaMask))));
  }
  // To[j * ToStride + k] = From[k * FromStride + j] for an 8 x 8 block.
  static void Transpose(const TkaColor* From, ptrdiff_t FromStride, TkaColor* To, ptrdiff_t ToStride) {
    __m256i r[8], t[8], u[8];
    #pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) r[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(From + k * FromStride));
    #pragma GCC unroll 8
    for (int k = 0; k < 4; ++k) {
      // Rows 2k and 2k+1 interleaved by 32 bits within each half.
      t[2 * k] = _mm256_unpacklo_epi32(r[2 * k], r[2 * k + 1]);
      t[2 * k + 1] = _mm256_unpackhi_epi32(r[2 * k], r[2 * k + 1]);
    }
    #pragma GCC unroll 8
    for (int k = 0; k < 2; ++k) {
      // u[m] holds column m of rows 0..3 in its low half and column m+4 in its high; u[m+4] the
      // same for rows 4..7.
      u[4 * k] = _mm256_unpacklo_epi64(t[4 * k], t[4 * k + 2]);
      u[4 * k + 1] = _mm256_unpackhi_epi64(t[4 * k], t[4 * k + 2]);
      u[4 * k + 2] = _mm256_unpacklo_epi64(t[4 * k + 1], t[4 * k + 3]);
      u[4 * k + 3] = _mm256_unpackhi_epi64(t[4 * k + 1], t[4 * k + 3]);
    }
    #pragma GCC unroll 8
    for (int k = 0; k < 4; ++k) {
      // Selector 0x20 joins the low halves into column k, 0x31 the high halves into column k+4.
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(To + k * ToStride), _mm256_permute2x128_si256(u[k], u[k + 4], 0x20));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(To + (k + 4) * ToStride),
                          _mm256_permute2x128_si256(u[k], u[k + 4], 0x31));
    }
  }
};

}  // namespace

void Avx2_Blur(const TkaColor* Source, TkaColor* Pixels, int32_t W, int32_t H, int32_t Radius, float Scale,
               int32_t Workers) {
  blur_lanes::BlurImage<TAvx2Lanes>(Source, Pixels, W, H, Radius, Scale, Workers);
  // Clears the upper register halves so that SSE code run after the return avoids the AVX-to-SSE
  // transition cost.
  _mm256_zeroupper();
}

}  // namespace ka_bitmap::detail

#pragma GCC pop_options
