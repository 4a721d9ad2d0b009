// The run kernels sixteen pixels at a time with AVX-512 (byte and word instructions);
// start-up binds them only where the processor and the system support them.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "core/ka_kernel_forms.h"

#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")
// GCC 12's AVX-512 intrinsics leave an 'undefined' operand that its own warnings then report.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "core/ka_pixel_lanes.h"
#include "core/ka_record_lanes.h"

namespace ka_bitmap::detail {

namespace {

struct TAvx512Lanes {
  using TReg = __m512i;
  using TMask = __mmask16;
  static constexpr int32_t kLanes = 16;

  static TReg Load(const TkaColor* p) { return _mm512_loadu_si512(p); }
  static void Store(TkaColor* p, TReg v) { _mm512_storeu_si512(p, v); }
  static void Leave() { _mm256_zeroupper(); }
  static TReg Zero() { return _mm512_setzero_si512(); }
  static TReg Set(uint32_t v) { return _mm512_set1_epi32(static_cast<int>(v)); }
  static TReg And(TReg a, TReg b) { return _mm512_and_si512(a, b); }
  static TReg Or(TReg a, TReg b) { return _mm512_or_si512(a, b); }
  static TMask Eq32(TReg a, TReg b) { return _mm512_cmpeq_epi32_mask(a, b); }
  static bool None(TMask m) { return m == 0; }
  // Where m: a, elsewhere b.
  static TReg Select(TMask m, TReg a, TReg b) { return _mm512_mask_blend_epi32(m, b, a); }
  static TReg Srl32(TReg a, int n) { return _mm512_srli_epi32(a, n); }
  static TReg Sll32(TReg a, int n) { return _mm512_slli_epi32(a, n); }
  static TReg Srl16(TReg a, int n) { return _mm512_srli_epi16(a, n); }
  static TReg Sll16(TReg a, int n) { return _mm512_slli_epi16(a, n); }
  static TReg Add16(TReg a, TReg b) { return _mm512_add_epi16(a, b); }
  static TReg Sub16(TReg a, TReg b) { return _mm512_sub_epi16(a, b); }
  static TReg Mul16(TReg a, TReg b) { return _mm512_mullo_epi16(a, b); }
  static TReg UnpackLo8(TReg a, TReg b) { return _mm512_unpacklo_epi8(a, b); }
  static TReg UnpackHi8(TReg a, TReg b) { return _mm512_unpackhi_epi8(a, b); }
  static TReg UnpackLo32(TReg a, TReg b) { return _mm512_unpacklo_epi32(a, b); }
  static TReg UnpackHi32(TReg a, TReg b) { return _mm512_unpackhi_epi32(a, b); }
  static TReg PackUs16(TReg a, TReg b) { return _mm512_packus_epi16(a, b); }
  // Bytes, for the record kernels.
  static TReg Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
  static TReg Sub8(TReg a, TReg b) { return _mm512_sub_epi8(a, b); }
  // One bit per byte, set where a and b are equal.
  static uint64_t Eq8(TReg a, TReg b) { return _mm512_cmpeq_epi8_mask(a, b); }
};

}  // namespace

void Avx512_LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count) {
  pixel_lanes::LineAlphaBlend<TAvx512Lanes>(Src, Dst, Count);
}
void Avx512_LineTransparent(PkaColor Src, PkaColor Dst, int32_t Count) {
  pixel_lanes::LineTransparent<TAvx512Lanes>(Src, Dst, Count);
}
void Avx512_FillAlpha(void* Pixels, int32_t Count, uint8_t Alpha) { pixel_lanes::FillAlpha<TAvx512Lanes>(Pixels, Count, Alpha); }
void Avx512_ClearAlpha(void* Pixels, int32_t Count, uint32_t Value) {
  pixel_lanes::ClearAlpha<TAvx512Lanes>(Pixels, Count, Value);
}

int32_t Avx512_CopyShown(const TkaColor* Src, PkaColor Dst, int32_t Count) {
  return pixel_lanes::CopyShown<TAvx512Lanes>(Src, Dst, Count);
}

int32_t Avx512_RecordRun(const uint8_t* Records, int32_t Count) {
  return record_lanes::RecordRun<TAvx512Lanes>(Records, Count);
}

}  // namespace ka_bitmap::detail

#pragma GCC diagnostic pop
#pragma GCC pop_options
