// The run kernels eight pixels at a time with AVX2; start-up binds them only where the
// processor and the system support AVX2.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "core/ka_kernel_forms.h"

#pragma GCC push_options
#pragma GCC target("avx2")
#include "core/ka_pixel_lanes.h"
#include "core/ka_record_lanes.h"

namespace ka_bitmap::detail {

namespace {

// Lane operations on 256-bit registers for the pixel_lanes and record_lanes templates. Comparisons
// yield all-ones or all-zero lanes, so masks are registers, and Select's blendv, which reads the
// top bit of each byte, switches whole lanes. Eq8 widens its 32-bit movemask through uint32_t so
// that bit 31 is not sign-extended into the upper half.
struct TAvx2Lanes {
  using TReg = __m256i;
  using TMask = __m256i;
  static constexpr int32_t kLanes = 8;

  // The loads and stores are unaligned, so rows need no 32-byte alignment.
  static TReg Load(const TkaColor* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(TkaColor* p, TReg v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  // vzeroupper clears the upper register halves, so later SSE code pays no AVX transition cost.
  static void Leave() { _mm256_zeroupper(); }
  static TReg Zero() { return _mm256_setzero_si256(); }
  static TReg Set(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static TReg And(TReg a, TReg b) { return _mm256_and_si256(a, b); }
  static TReg Or(TReg a, TReg b) { return _mm256_or_si256(a, b); }
  static TMask Eq32(TReg a, TReg b) { return _mm256_cmpeq_epi32(a, b); }
  // movemask collects the top bit of each byte, and zero means that no lane was set.
  static bool None(TMask m) { return _mm256_movemask_epi8(m) == 0; }
  // Where m: a, elsewhere b.
  static TReg Select(TMask m, TReg a, TReg b) { return _mm256_blendv_epi8(b, a, m); }
  // The 32-bit and 16-bit right shifts are logical and shift in zeros, not sign bits.
  static TReg Srl32(TReg a, int n) { return _mm256_srli_epi32(a, n); }
  static TReg Sll32(TReg a, int n) { return _mm256_slli_epi32(a, n); }
  static TReg Srl16(TReg a, int n) { return _mm256_srli_epi16(a, n); }
  static TReg Sll16(TReg a, int n) { return _mm256_slli_epi16(a, n); }
  static TReg Add16(TReg a, TReg b) { return _mm256_add_epi16(a, b); }
  static TReg Sub16(TReg a, TReg b) { return _mm256_sub_epi16(a, b); }
  // mullo keeps only the low 16 bits of each product.
  static TReg Mul16(TReg a, TReg b) { return _mm256_mullo_epi16(a, b); }
  // The AVX2 unpacks and pack work within each 128-bit half, not across the whole register.
  static TReg UnpackLo8(TReg a, TReg b) { return _mm256_unpacklo_epi8(a, b); }
  static TReg UnpackHi8(TReg a, TReg b) { return _mm256_unpackhi_epi8(a, b); }
  static TReg UnpackLo32(TReg a, TReg b) { return _mm256_unpacklo_epi32(a, b); }
  static TReg UnpackHi32(TReg a, TReg b) { return _mm256_unpackhi_epi32(a, b); }
  static TReg PackUs16(TReg a, TReg b) { return _mm256_packus_epi16(a, b); }
  // Bytes, for the record kernels.
  static TReg Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(uint8_t* p, TReg v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  // Set8 broadcasts one byte to all 32 bytes; the byte store, add and subtract serve FillRecords
  // and RecordRun.
  static TReg Set8(uint8_t v) { return _mm256_set1_epi8(static_cast<char>(v)); }
  static TReg Add8(TReg a, TReg b) { return _mm256_add_epi8(a, b); }
  static TReg Sub8(TReg a, TReg b) { return _mm256_sub_epi8(a, b); }
  // One bit per byte, set where a and b are equal.
  static uint64_t Eq8(TReg a, TReg b) { return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, b))); }
};
}  // namespace

// Each entry point only instantiates a shared template with TAvx2Lanes, so a change to a template
// also changes the SSE2 and AVX-512 forms.
void Avx2_LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count) {
  pixel_lanes::LineAlphaBlend<TAvx2Lanes>(Src, Dst, Count);
}
void Avx2_LineTransparent(PkaColor Src, PkaColor Dst, int32_t Count) {
  pixel_lanes::LineTransparent<TAvx2Lanes>(Src, Dst, Count);
}
void Avx2_FillAlpha(void* Pixels, int32_t Count, uint8_t Alpha) { pixel_lanes::FillAlpha<TAvx2Lanes>(Pixels, Count, Alpha); }
void Avx2_ClearAlpha(void* Pixels, int32_t Count, uint32_t Value) {
  pixel_lanes::ClearAlpha<TAvx2Lanes>(Pixels, Count, Value);
}

int32_t Avx2_CopyShown(const TkaColor* Src, PkaColor Dst, int32_t Count) {
  return pixel_lanes::CopyShown<TAvx2Lanes>(Src, Dst, Count);
}
int32_t Avx2_RecordRun(const uint8_t* Records, int32_t Count) {
  return record_lanes::RecordRun<TAvx2Lanes>(Records, Count);
}
void Avx2_FillRecords(uint8_t* Records, int32_t Count, uint8_t First, uint16_t A, uint16_t B) {
  record_lanes::FillRecords<TAvx2Lanes>(Records, Count, First, A, B);
}

}  // namespace ka_bitmap::detail

#pragma GCC pop_options
