// The forms behind the kernel variables, reachable directly only by the unit and its tests
// (everyone else calls the variables of ka_kernels.h), and the one choice among them.
#pragma once

#include <cstddef>
#include <memory>

#include "core/ka_color.h"

namespace ka_bitmap::detail {

// The instruction sets the kernel forms are written for, in order: a level implies those below.
enum class TKernelLevel : int32_t { Plain, Mmx, Sse2, Avx2, Avx512 };
// What this processor and system can run.
TKernelLevel ProcessorLevel();
// What start-up bound: ProcessorLevel capped by the environment variable KALEIDRA_KERNEL_LEVEL
// (plain, mmx, sse2, avx2 or avx512; anything else caps nothing), read at start-up.
TKernelLevel KernelLevel();
// The level a cap names, Fallback for an empty or unknown name.
TKernelLevel ParseKernelLevel(const wchar_t* Name, TKernelLevel Fallback);
// The name of a level, as the cap is written.
const char* KernelLevelName(TKernelLevel Level);

// Plain forms of the run kernels.
void MoveLongword(const void* Src, void* Dst, int32_t Count);
void FillLongword(void* Src, int32_t Count, uint32_t Value);
void FillLongwordRect(void* Src, int32_t W, int32_t H, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Value);
void FillAlpha(void* Src, int32_t Count, uint8_t Alpha);
void FillAlphaRect(void* Src, int32_t W, int32_t H, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint8_t Alpha);
void ClearAlpha(void* Src, int32_t Count, uint32_t Value);
void LineTransparent(PkaColor Src, PkaColor Dst, int32_t Count);
int32_t CopyShown(const TkaColor* Src, PkaColor Dst, int32_t Count);
int32_t RecordRun(const uint8_t* Records, int32_t Count);
void FillRecords(uint8_t* Records, int32_t Count, uint8_t First, uint16_t A, uint16_t B);
// Their vector forms: the plain forms' pixels, 4, 8 or 16 at a time. LineTransparent's Src and Dst
// are the same run or do not overlap. The AVX2 and AVX-512 forms are callable only where
// ProcessorLevel reaches their level.
void Sse2_FillAlpha(void* Src, int32_t Count, uint8_t Alpha);
void Sse2_ClearAlpha(void* Src, int32_t Count, uint32_t Value);
void Sse2_LineTransparent(PkaColor Src, PkaColor Dst, int32_t Count);
int32_t Sse2_CopyShown(const TkaColor* Src, PkaColor Dst, int32_t Count);
int32_t Sse2_RecordRun(const uint8_t* Records, int32_t Count);
void Sse2_FillRecords(uint8_t* Records, int32_t Count, uint8_t First, uint16_t A, uint16_t B);
void Avx2_FillAlpha(void* Src, int32_t Count, uint8_t Alpha);
void Avx2_ClearAlpha(void* Src, int32_t Count, uint32_t Value);
void Avx2_LineTransparent(PkaColor Src, PkaColor Dst, int32_t Count);
int32_t Avx2_CopyShown(const TkaColor* Src, PkaColor Dst, int32_t Count);
int32_t Avx2_RecordRun(const uint8_t* Records, int32_t Count);
void Avx2_FillRecords(uint8_t* Records, int32_t Count, uint8_t First, uint16_t A, uint16_t B);
void Avx512_FillAlpha(void* Src, int32_t Count, uint8_t Alpha);
void Avx512_ClearAlpha(void* Src, int32_t Count, uint32_t Value);
void Avx512_LineTransparent(PkaColor Src, PkaColor Dst, int32_t Count);
int32_t Avx512_CopyShown(const TkaColor* Src, PkaColor Dst, int32_t Count);
// Its record fill would go through the plain form for a quarter of the records, past every
// wrap of A's low byte: the AVX2 form serves that level.
int32_t Avx512_RecordRun(const uint8_t* Records, int32_t Count);

// Plain forms: per colour channel (Src * a + Dst * (255 - a)) shr 8, result alpha 255; alpha 0
// gives Dst, alpha 255 gives Src.
TkaColor PixelAlphaBlend(TkaColor Src, TkaColor Dst);
void LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count);

// MMX forms: every byte, alpha included, (Dst * 256 + (Src - Dst) * a) shr 8. The pixel form has
// no special cases; the line form leaves Dst for alpha 0 and stores Src for alpha 255. Both leave
// the MMX state in use.
TkaColor Mmx_PixelAlphaBlend(TkaColor Src, TkaColor Dst);
void Mmx_LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count);
// The MMX line form's bytes four, eight and sixteen pixels at a time with SSE2, AVX2 and AVX-512
// (with its byte and word instructions).
void Sse2_LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count);
void Avx2_LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count);
void Avx512_LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count);

// The stack blur's forms, in place over a Width x Height image. The plain form takes any radius
// up to 2^28 - 3; the lane forms (AVX2 and AVX-512 levels) take radii up to kLaneBlurRadiusLimit
// and the scale LaneBlurScale(Radius), and share the work among Workers threads.
void Sse2_Blur(TkaColor* Pixels, int32_t Width, int32_t Height, int32_t Radius);
using TkaLaneBlur = void (*)(TkaColor* Pixels, int32_t Width, int32_t Height, int32_t Radius, float Scale,
                             int32_t Workers);
void Avx2_Blur(TkaColor* Pixels, int32_t Width, int32_t Height, int32_t Radius, float Scale, int32_t Workers);
void Avx512_Blur(TkaColor* Pixels, int32_t Width, int32_t Height, int32_t Radius, float Scale, int32_t Workers);
// The lane form start-up bound, nullptr below the AVX2 level.
extern TkaLaneBlur LaneBlurFunc;
// trunc(float(T) * LaneBlurScale(R)) is T / (R+1)^2 rounded down for every 0 <= T <= 255 (R+1)^2,
// for R up to the limit (past it, the float product can round up to the next integer).
constexpr int32_t kLaneBlurRadiusLimit = 160;
float LaneBlurScale(int32_t Radius);

// Working storage of the lane blurs, kept from one blur to the next: allocating it anew costs a
// good part of a full-HD blur. One blur at a time reuses it; a blur meeting another in progress
// gets storage of its own. ReleaseBlurStorage (called by Finalize) frees what is kept.
class TBlurStorage {
 public:
  explicit TBlurStorage(size_t Words);
  ~TBlurStorage();
  TBlurStorage(const TBlurStorage&) = delete;
  TBlurStorage& operator=(const TBlurStorage&) = delete;
  uint32_t* Words() const { return FWords.get(); }

 private:
  std::unique_ptr<uint32_t[]> FWords;
  size_t FSize;
};
void ReleaseBlurStorage();

}  // namespace ka_bitmap::detail
