// The forms behind the blend kernel variables, reachable directly only by the unit and its tests
// (everyone else calls PixelAlphaBlendFunc and LineAlphaBlendFunc).
#pragma once

#include <cstddef>
#include <memory>

#include "core/ka_color.h"

namespace ka_bitmap::detail {

// Plain forms: per colour channel (Src * a + Dst * (255 - a)) shr 8, result alpha 255; alpha 0
// gives Dst, alpha 255 gives Src.
TkaColor PixelAlphaBlend(TkaColor Src, TkaColor Dst);
void LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count);

// MMX forms: every byte, alpha included, (Dst * 256 + (Src - Dst) * a) shr 8. The pixel form has
// no special cases; the line form leaves Dst for alpha 0 and stores Src for alpha 255. Both leave
// the MMX state in use.
TkaColor Mmx_PixelAlphaBlend(TkaColor Src, TkaColor Dst);
void Mmx_LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count);
// The MMX line form's bytes, four pixels at a time with SSE2.
void Sse2_LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count);
// The same, eight pixels at a time with AVX2; callable only where HasAvx2.
void Avx2_LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count);
bool HasAvx2();
// The same, sixteen pixels at a time with AVX-512; callable only where HasAvx512 (which asks for
// the byte and word instructions too).
void Avx512_LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count);
bool HasAvx512();

// The stack blur's forms, in place over a Width x Height image. The plain form takes any radius
// up to 2^28 - 3; the lane forms, callable only where HasAvx2 or HasAvx512, take radii up to
// kLaneBlurRadiusLimit and the scale LaneBlurScale(Radius), and share the work among Workers
// threads.
void Sse2_Blur(TkaColor* Pixels, int32_t Width, int32_t Height, int32_t Radius);
void Avx2_Blur(TkaColor* Pixels, int32_t Width, int32_t Height, int32_t Radius, float Scale, int32_t Workers);
void Avx512_Blur(TkaColor* Pixels, int32_t Width, int32_t Height, int32_t Radius, float Scale, int32_t Workers);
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
