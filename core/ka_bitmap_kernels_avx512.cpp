// The MMX line blend's bytes sixteen pixels at a time, for processors with AVX-512 (byte and word
// instructions); start-up binds it only where the processor and the system support them.
#include <immintrin.h>

#include "core/ka_kernel_forms.h"

#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")
// GCC 12's AVX-512 intrinsics leave an 'undefined' operand that its own warnings then report.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace ka_bitmap::detail {

namespace {

// As the AVX2 form: per byte (Dst * 256 + (Src - Dst) * a) shr 8 in 16-bit lanes, alpha 255
// storing Src; unpacking and packing stay within 128-bit lanes.
__m512i BlendSixteen(__m512i s, __m512i d) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i alpha = _mm512_srli_epi32(s, 24);
  const __m512i lanes = _mm512_or_si512(alpha, _mm512_slli_epi32(alpha, 16));
  const __m512i alo = _mm512_unpacklo_epi32(lanes, lanes);
  const __m512i ahi = _mm512_unpackhi_epi32(lanes, lanes);
  const __m512i slo = _mm512_unpacklo_epi8(s, zero), dlo = _mm512_unpacklo_epi8(d, zero);
  const __m512i shi = _mm512_unpackhi_epi8(s, zero), dhi = _mm512_unpackhi_epi8(d, zero);
  const __m512i lo = _mm512_srli_epi16(
      _mm512_add_epi16(_mm512_slli_epi16(dlo, 8), _mm512_mullo_epi16(_mm512_sub_epi16(slo, dlo), alo)), 8);
  const __m512i hi = _mm512_srli_epi16(
      _mm512_add_epi16(_mm512_slli_epi16(dhi, 8), _mm512_mullo_epi16(_mm512_sub_epi16(shi, dhi), ahi)), 8);
  const __mmask16 opaque = _mm512_cmpeq_epi32_mask(alpha, _mm512_set1_epi32(255));
  return _mm512_mask_blend_epi32(opaque, _mm512_packus_epi16(lo, hi), s);
}

}  // namespace

void Avx512_LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count) {
  int32_t i = 0;
  for (; i + 16 <= Count; i += 16)
    _mm512_storeu_si512(Dst + i, BlendSixteen(_mm512_loadu_si512(Src + i), _mm512_loadu_si512(Dst + i)));
  if (i < Count) {
    // The last pixels through a mask: nothing past the line is read or written.
    const __mmask16 tail = static_cast<__mmask16>((1u << (Count - i)) - 1);
    const __m512i s = _mm512_maskz_loadu_epi32(tail, Src + i), d = _mm512_maskz_loadu_epi32(tail, Dst + i);
    _mm512_mask_storeu_epi32(Dst + i, tail, BlendSixteen(s, d));
  }
  _mm256_zeroupper();
}

}  // namespace ka_bitmap::detail

#pragma GCC diagnostic pop
#pragma GCC pop_options

namespace ka_bitmap::detail {

bool HasAvx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

}  // namespace ka_bitmap::detail
