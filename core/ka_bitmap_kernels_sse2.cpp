// The run kernels four pixels at a time with SSE2 (part of every build target).
#include <emmintrin.h>

#include "core/ka_kernel_forms.h"
#include "core/ka_pixel_lanes.h"
#include "core/ka_record_lanes.h"

namespace ka_bitmap::detail {

namespace {

// Lane operations on 128-bit registers for the shared pixel and record templates. SSE2 has no
// blend instruction, so Select builds one from and, andnot and or, which is exact only for
// whole-lane masks such as Eq32 gives. Eq8's 16-bit movemask is widened with zeros above.
struct TSse2Lanes {
  using TReg = __m128i;
  using TMask = __m128i;
  static constexpr int32_t kLanes = 4;

  // The loads and stores are unaligned, so rows need no 16-byte alignment.
  static TReg Load(const TkaColor* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(TkaColor* p, TReg v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  // With 128-bit registers there are no upper halves to clear.
  static void Leave() {}
  static TReg Zero() { return _mm_setzero_si128(); }
  static TReg Set(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static TReg And(TReg a, TReg b) { return _mm_and_si128(a, b); }
  static TReg Or(TReg a, TReg b) { return _mm_or_si128(a, b); }
  static TMask Eq32(TReg a, TReg b) { return _mm_cmpeq_epi32(a, b); }
  // This is zero when no byte compared equal.
  static bool None(TMask m) { return _mm_movemask_epi8(m) == 0; }
  // Where m: a, elsewhere b.
  static TReg Select(TMask m, TReg a, TReg b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }
  static TReg Srl32(TReg a, int n) { return _mm_srli_epi32(a, n); }
  static TReg Sll32(TReg a, int n) { return _mm_slli_epi32(a, n); }
  static TReg Srl16(TReg a, int n) { return _mm_srli_epi16(a, n); }
  static TReg Sll16(TReg a, int n) { return _mm_slli_epi16(a, n); }
  static TReg Add16(TReg a, TReg b) { return _mm_add_epi16(a, b); }
  static TReg Sub16(TReg a, TReg b) { return _mm_sub_epi16(a, b); }
  // Only the low 16 bits of each product are kept.
  static TReg Mul16(TReg a, TReg b) { return _mm_mullo_epi16(a, b); }
  static TReg UnpackLo8(TReg a, TReg b) { return _mm_unpacklo_epi8(a, b); }
  static TReg UnpackHi8(TReg a, TReg b) { return _mm_unpackhi_epi8(a, b); }
  static TReg UnpackLo32(TReg a, TReg b) { return _mm_unpacklo_epi32(a, b); }
  static TReg UnpackHi32(TReg a, TReg b) { return _mm_unpackhi_epi32(a, b); }
  // Saturates the signed words to bytes from 0 to 255, a's words first and then b's.
  static TReg PackUs16(TReg a, TReg b) { return _mm_packus_epi16(a, b); }
  // Bytes, for the record kernels.
  static TReg Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  // The byte store, broadcast and add are used by FillRecords.
  static void Store(uint8_t* p, TReg v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static TReg Set8(uint8_t v) { return _mm_set1_epi8(static_cast<char>(v)); }
  static TReg Add8(TReg a, TReg b) { return _mm_add_epi8(a, b); }
  static TReg Sub8(TReg a, TReg b) { return _mm_sub_epi8(a, b); }
  // One bit per byte, set where a and b are equal.
  static uint64_t Eq8(TReg a, TReg b) { return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b))); }
};
}  // namespace

// Each wrapper passes straight to the shared template, so the SSE2, AVX2 and AVX-512 forms share
// one algorithm.
void Sse2_LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count) {
  pixel_lanes::LineAlphaBlend<TSse2Lanes>(Src, Dst, Count);
}
void Sse2_LineTransparent(PkaColor Src, PkaColor Dst, int32_t Count) {
  pixel_lanes::LineTransparent<TSse2Lanes>(Src, Dst, Count);
}
void Sse2_FillAlpha(void* Pixels, int32_t Count, uint8_t Alpha) { pixel_lanes::FillAlpha<TSse2Lanes>(Pixels, Count, Alpha); }
void Sse2_ClearAlpha(void* Pixels, int32_t Count, uint32_t Value) {
  pixel_lanes::ClearAlpha<TSse2Lanes>(Pixels, Count, Value);
}

int32_t Sse2_CopyShown(const TkaColor* Src, PkaColor Dst, int32_t Count) {
  return pixel_lanes::CopyShown<TSse2Lanes>(Src, Dst, Count);
}

int32_t Sse2_RecordRun(const uint8_t* Records, int32_t Count) {
  return record_lanes::RecordRun<TSse2Lanes>(Records, Count);
}
void Sse2_FillRecords(uint8_t* Records, int32_t Count, uint8_t First, uint16_t A, uint16_t B) {
  record_lanes::FillRecords<TSse2Lanes>(Records, Count, First, A, B);
}

}  // namespace ka_bitmap::detail
