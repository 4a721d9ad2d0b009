// The MMX line blend's bytes eight pixels at a time, for processors with AVX2; start-up binds it
// only where the processor and the system support AVX2.
#include <immintrin.h>

#include "core/ka_kernel_forms.h"

namespace ka_bitmap::detail {

namespace {

// Per byte, alpha included: (Dst * 256 + (Src - Dst) * a) shr 8 in 16-bit lanes; alpha 255
// stores Src. Unpacking and packing stay within 128-bit halves, so pixels keep their places.
__attribute__((target("avx2"))) __m256i BlendEight(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alpha = _mm256_srli_epi32(s, 24);
  const __m256i lanes = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16));
  const __m256i alo = _mm256_unpacklo_epi32(lanes, lanes);
  const __m256i ahi = _mm256_unpackhi_epi32(lanes, lanes);
  const __m256i slo = _mm256_unpacklo_epi8(s, zero), dlo = _mm256_unpacklo_epi8(d, zero);
  const __m256i shi = _mm256_unpackhi_epi8(s, zero), dhi = _mm256_unpackhi_epi8(d, zero);
  const __m256i lo = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_slli_epi16(dlo, 8), _mm256_mullo_epi16(_mm256_sub_epi16(slo, dlo), alo)), 8);
  const __m256i hi = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_slli_epi16(dhi, 8), _mm256_mullo_epi16(_mm256_sub_epi16(shi, dhi), ahi)), 8);
  const __m256i blended = _mm256_packus_epi16(lo, hi);
  const __m256i opaque = _mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255));
  return _mm256_blendv_epi8(blended, s, opaque);
}

}  // namespace

__attribute__((target("avx2"))) void Avx2_LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count) {
  int32_t i = 0;
  for (; i + 8 <= Count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Src + i));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + i), BlendEight(s, d));
  }
  _mm256_zeroupper();
  if (i < Count) Sse2_LineAlphaBlend(Src + i, Dst + i, Count - i);
}

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

}  // namespace ka_bitmap::detail
