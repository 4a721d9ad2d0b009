// The soft shapes' frame from their cover table sixteen cells at a time with AVX2. Neighbouring
// cells mostly lie on neighbouring shapes: where sixteen cells' indexes span fewer than 32 (the
// quarter-turned matrices' diagonals step two indexes a cell), byte shuffles of the alphas from
// the smallest index on give theirs; elsewhere a gather fetches each. Every load stays within
// Alpha[0..Last]: the alphas may end at the end of their memory. Called only where the processor
// has AVX2.
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "effects/ka_effect_fade_walk.h"

#pragma GCC push_options
#pragma GCC target("avx2")

namespace ka_effect::detail {

void Avx2_ShowSoftCovered(PkaMatrixFade m, const uint16_t* Smallest, const uint16_t* Largest, size_t Count,
                          uint16_t Last, const uint8_t* Alpha) {
  const __m256i last = _mm256_set1_epi16(static_cast<short>(Last)), low = _mm256_set1_epi32(0xFF);
  // The loads below read 32 bytes from an index at most Limit - 31: a table shorter than that is
  // copied into one long enough (its cells beyond Last are never selected).
  alignas(32) uint8_t short_table[64] = {};
  int32_t limit = Last;  // the last index that may be read
  if (Last < 31) {
    std::copy(Alpha, Alpha + Last + 1, short_table);
    Alpha = short_table;
    limit = 63;
  }
  // The cell's alpha from the four bytes that end at Alpha + index (or start at Alpha, for the
  // first three indexes): the load never passes the cell's own byte.
  const __m256i three = _mm256_set1_epi32(3);
  auto fetch = [&](__m128i index16) {
    const __m256i index = _mm256_cvtepu16_epi32(index16);
    const __m256i back = _mm256_min_epi32(index, three);
    const __m256i word = _mm256_i32gather_epi32(reinterpret_cast<const int*>(Alpha), _mm256_sub_epi32(index, back), 1);
    return _mm256_and_si256(_mm256_srlv_epi32(word, _mm256_slli_epi32(back, 3)), low);
  };
  size_t i = 0;
  for (; i + 16 <= Count; i += 16) {
    const __m256i smallest = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Smallest + i));
    const __m256i index = _mm256_min_epu16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Largest + i)), last);
    const __m256i shown = _mm256_cmpeq_epi16(_mm256_max_epu16(smallest, last), last);  // smallest <= Last
    const __m128i index0 = _mm256_castsi256_si128(index), index1 = _mm256_extracti128_si256(index, 1);
    // The smallest and largest of the sixteen indexes (the largest as the smallest complement).
    const __m128i ones = _mm_set1_epi32(-1);
    const int32_t first = std::min(_mm_cvtsi128_si32(_mm_minpos_epu16(index0)) & 0xFFFF,
                                   _mm_cvtsi128_si32(_mm_minpos_epu16(index1)) & 0xFFFF);
    const int32_t final = 0xFFFF - std::min(_mm_cvtsi128_si32(_mm_minpos_epu16(_mm_xor_si128(index0, ones))) & 0xFFFF,
                                            _mm_cvtsi128_si32(_mm_minpos_epu16(_mm_xor_si128(index1, ones))) & 0xFFFF);
    __m128i alpha;
    if (final - first < 32) {
      // The 32 alphas from base hold the sixteen: base is the smallest index, or lower near the
      // end of the table (every index is at most Last, so the offsets stay below 32).
      const int32_t base = std::min(first, limit - 31);
      // Offsets of 16 and more take the next sixteen alphas (a byte shuffle reads the low four bits).
      const __m256i offset = _mm256_sub_epi16(index, _mm256_set1_epi16(static_cast<short>(base)));
      const __m128i select = _mm_packus_epi16(_mm256_castsi256_si128(offset), _mm256_extracti128_si256(offset, 1));
      alpha = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Alpha + base)), select);
      if (final - base >= 16) {
        const __m128i next = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Alpha + base + 16)), select);
        alpha = _mm_blendv_epi8(alpha, next, _mm_cmpgt_epi8(select, _mm_set1_epi8(15)));
      }
    } else {
      // Packing works within 128-bit halves: the quarter swap puts the sixteen words in order.
      const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(fetch(index0), fetch(index1)), 0xD8);
      alpha = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    }
    const __m128i mask = _mm_packs_epi16(_mm256_castsi256_si128(shown), _mm256_extracti128_si256(shown, 1));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m + i), _mm_blendv_epi8(old, alpha, mask));
  }
  _mm256_zeroupper();
  ShowSoftCovered(m + i, Smallest + i, Largest + i, Count - i, Last, Alpha);
}

}  // namespace ka_effect::detail

#pragma GCC pop_options
