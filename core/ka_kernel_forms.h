// The forms behind the blend kernel variables, reachable directly only by the unit and its tests
// (everyone else calls PixelAlphaBlendFunc and LineAlphaBlendFunc).
#pragma once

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

}  // namespace ka_bitmap::detail
