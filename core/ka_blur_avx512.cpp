// The stack blur sixteen lines at a time with AVX-512: four pixels a register, four registers a
// group.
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
#pragma GCC target("avx512f,avx512bw")
// GCC 12's AVX-512 intrinsics leave an 'undefined' operand that its own warnings then report.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "core/ka_blur_lanes.h"

namespace ka_bitmap::detail {

namespace {

struct TAvx512Lanes {
  using TReg = __m512i;
  static constexpr int kGroup = 16;
  static constexpr int kRegs = 4;
  static constexpr int kWords = 16;

  static TReg Zero() { return _mm512_setzero_si512(); }
  static TReg Add(TReg a, TReg b) { return _mm512_add_epi32(a, b); }
  static TReg Sub(TReg a, TReg b) { return _mm512_sub_epi32(a, b); }
  static TReg Load(const uint32_t* p) { return _mm512_loadu_si512(p); }
  static void Store(uint32_t* p, TReg v) { _mm512_storeu_si512(p, v); }
  // Pixels 4k .. 4k+3 of a group, a channel a lane.
  static TReg Widen(const TkaColor* Pixels, int k) {
    return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Pixels + 4 * k)));
  }
  static TReg Quotient(TReg t, float Scale) {
    return _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_cvtepi32_ps(t), _mm512_set1_ps(Scale)));
  }
  // Packing works within 128-bit lanes: lane L ends up with pixels L, 4+L, 8+L and 12+L, which
  // the permute puts back in order.
  static void StorePixels(TkaColor* Dst, const TReg* q) {
    const __m512i bytes = _mm512_packus_epi16(_mm512_packus_epi32(q[0], q[1]), _mm512_packus_epi32(q[2], q[3]));
    const __m512i order = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    _mm512_storeu_si512(Dst, _mm512_or_si512(_mm512_permutexvar_epi32(order, bytes),
                                             _mm512_set1_epi32(static_cast<int>(AlphaMask))));
  }
  // To[j * ToStride + k] = From[k * FromStride + j] for a 16 x 16 block: pairs of rows interleave
  // by 32 then by 64 bits within 128-bit lanes, and the lanes gather across registers last.
  static void Transpose(const TkaColor* From, ptrdiff_t FromStride, TkaColor* To, ptrdiff_t ToStride) {
    __m512i r[16], t[16], u[16];
#pragma GCC unroll 16
    for (int k = 0; k < 16; ++k) r[k] = _mm512_loadu_si512(From + k * FromStride);
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
      t[2 * k] = _mm512_unpacklo_epi32(r[2 * k], r[2 * k + 1]);
      t[2 * k + 1] = _mm512_unpackhi_epi32(r[2 * k], r[2 * k + 1]);
    }
    // u[4g + m], lane L: rows 4g .. 4g+3 of column 4L + m.
#pragma GCC unroll 4
    for (int g = 0; g < 4; ++g) {
      u[4 * g] = _mm512_unpacklo_epi64(t[4 * g], t[4 * g + 2]);
      u[4 * g + 1] = _mm512_unpackhi_epi64(t[4 * g], t[4 * g + 2]);
      u[4 * g + 2] = _mm512_unpacklo_epi64(t[4 * g + 1], t[4 * g + 3]);
      u[4 * g + 3] = _mm512_unpackhi_epi64(t[4 * g + 1], t[4 * g + 3]);
    }
#pragma GCC unroll 4
    for (int m = 0; m < 4; ++m) {
      const __m512i low = _mm512_shuffle_i32x4(u[m], u[4 + m], 0x44), high = _mm512_shuffle_i32x4(u[m], u[4 + m], 0xEE);
      const __m512i low2 = _mm512_shuffle_i32x4(u[8 + m], u[12 + m], 0x44),
                    high2 = _mm512_shuffle_i32x4(u[8 + m], u[12 + m], 0xEE);
      _mm512_storeu_si512(To + m * ToStride, _mm512_shuffle_i32x4(low, low2, 0x88));
      _mm512_storeu_si512(To + (4 + m) * ToStride, _mm512_shuffle_i32x4(low, low2, 0xDD));
      _mm512_storeu_si512(To + (8 + m) * ToStride, _mm512_shuffle_i32x4(high, high2, 0x88));
      _mm512_storeu_si512(To + (12 + m) * ToStride, _mm512_shuffle_i32x4(high, high2, 0xDD));
    }
  }
};

}  // namespace

void Avx512_Blur(const TkaColor* Source, TkaColor* Pixels, int32_t W, int32_t H, int32_t Radius, float Scale,
                 int32_t Workers) {
  blur_lanes::BlurImage<TAvx512Lanes>(Source, Pixels, W, H, Radius, Scale, Workers);
  _mm256_zeroupper();
}

}  // namespace ka_bitmap::detail

#pragma GCC diagnostic pop
#pragma GCC pop_options

