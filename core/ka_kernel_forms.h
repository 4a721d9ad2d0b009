// The forms behind the kernel variables, reachable directly only by the unit, its tests and
// benchmarks (everyone else calls the variables of ka_kernels.h), and one table per kernel family
// that lists its forms by the level each needs: start-up binds from these tables, and the tests
// and the benchmark read them.
#pragma once

#include <cstddef>
#include <memory>

#include "core/ka_color.h"
#include "core/ka_kernels.h"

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

// The stack blur's forms: Source blurred into Pixels, both Width x Height; Source may be Pixels
// (in place). Reading the source in the first pass spares a frame-sized copy of it. The plain form
// takes any radius up to 2^28 - 3 and serves every level: it is written with SSE2, which every
// build of the library requires, so no cap goes below it. The lane forms (AVX2 and AVX-512
// levels) take radii up to kLaneBlurRadiusLimit and the scale LaneBlurScale(Radius), and share the
// work among Workers threads.
void Blur(const TkaColor* Source, TkaColor* Pixels, int32_t Width, int32_t Height, int32_t Radius);
using TkaLaneBlur = void (*)(const TkaColor* Source, TkaColor* Pixels, int32_t Width, int32_t Height,
                             int32_t Radius, float Scale, int32_t Workers);
void Avx2_Blur(const TkaColor* Source, TkaColor* Pixels, int32_t Width, int32_t Height, int32_t Radius,
               float Scale, int32_t Workers);
void Avx512_Blur(const TkaColor* Source, TkaColor* Pixels, int32_t Width, int32_t Height, int32_t Radius,
                 float Scale, int32_t Workers);
// The lane form start-up bound, nullptr below the AVX2 level (the plain form then serves).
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

// One form of a kernel family and the level it needs. A family's table lists its forms from the
// plain one up; the form for a level is the last one that level reaches.
template <typename TForm>
struct TKernelForm {
  TKernelLevel Level;
  TForm Form;
};

template <typename TForm, size_t N>
constexpr TForm ChooseForm(TKernelLevel Level, const TKernelForm<TForm> (&Forms)[N]) {
  TForm chosen = Forms[0].Form;
  for (const TKernelForm<TForm>& f : Forms)
    if (f.Level <= Level) chosen = f.Form;
  return chosen;
}

// The form a family's table lists for exactly Level; nullptr where the family has none of its own
// (that level takes a lower one's). For the tests and the benchmark, which try every form.
template <typename TForm, size_t N>
constexpr TForm FormAt(TKernelLevel Level, const TKernelForm<TForm> (&Forms)[N]) {
  for (const TKernelForm<TForm>& f : Forms)
    if (f.Level == Level) return f.Form;
  return nullptr;
}

// The MMX forms of the blend give other bytes than the plain ones (see above); the line's vector
// forms give the MMX line form's bytes.
inline constexpr TKernelForm<TkaAlphaBlendPixel> kPixelAlphaBlendForms[] = {
    {TKernelLevel::Plain, PixelAlphaBlend}, {TKernelLevel::Mmx, Mmx_PixelAlphaBlend}};
inline constexpr TKernelForm<TkaAlphaBlendLine> kLineAlphaBlendForms[] = {
    {TKernelLevel::Plain, LineAlphaBlend}, {TKernelLevel::Mmx, Mmx_LineAlphaBlend},
    {TKernelLevel::Sse2, Sse2_LineAlphaBlend}, {TKernelLevel::Avx2, Avx2_LineAlphaBlend},
    {TKernelLevel::Avx512, Avx512_LineAlphaBlend}};
inline constexpr TKernelForm<TkaTransparentLine> kLineTransparentForms[] = {
    {TKernelLevel::Plain, LineTransparent}, {TKernelLevel::Sse2, Sse2_LineTransparent},
    {TKernelLevel::Avx2, Avx2_LineTransparent}, {TKernelLevel::Avx512, Avx512_LineTransparent}};
inline constexpr TKernelForm<TkaFillAlpha> kFillAlphaForms[] = {
    {TKernelLevel::Plain, FillAlpha}, {TKernelLevel::Sse2, Sse2_FillAlpha},
    {TKernelLevel::Avx2, Avx2_FillAlpha}, {TKernelLevel::Avx512, Avx512_FillAlpha}};
inline constexpr TKernelForm<TkaClearAlpha> kClearAlphaForms[] = {
    {TKernelLevel::Plain, ClearAlpha}, {TKernelLevel::Sse2, Sse2_ClearAlpha},
    {TKernelLevel::Avx2, Avx2_ClearAlpha}, {TKernelLevel::Avx512, Avx512_ClearAlpha}};
inline constexpr TKernelForm<TkaCopyShown> kCopyShownForms[] = {
    {TKernelLevel::Plain, CopyShown}, {TKernelLevel::Sse2, Sse2_CopyShown},
    {TKernelLevel::Avx2, Avx2_CopyShown}, {TKernelLevel::Avx512, Avx512_CopyShown}};
inline constexpr TKernelForm<TkaRecordRun> kRecordRunForms[] = {
    {TKernelLevel::Plain, RecordRun}, {TKernelLevel::Sse2, Sse2_RecordRun},
    {TKernelLevel::Avx2, Avx2_RecordRun}, {TKernelLevel::Avx512, Avx512_RecordRun}};
inline constexpr TKernelForm<TkaFillRecords> kFillRecordsForms[] = {
    {TKernelLevel::Plain, FillRecords}, {TKernelLevel::Sse2, Sse2_FillRecords},
    {TKernelLevel::Avx2, Avx2_FillRecords}};
inline constexpr TKernelForm<TkaMoveLongword> kMoveLongwordForms[] = {{TKernelLevel::Plain, MoveLongword}};
inline constexpr TKernelForm<TkaFillLongword> kFillLongwordForms[] = {{TKernelLevel::Plain, FillLongword}};
inline constexpr TKernelForm<TkaFillLongwordRect> kFillLongwordRectForms[] = {{TKernelLevel::Plain, FillLongwordRect}};
inline constexpr TKernelForm<TkaFillAlphaRect> kFillAlphaRectForms[] = {{TKernelLevel::Plain, FillAlphaRect}};
inline constexpr TKernelForm<TkaLaneBlur> kLaneBlurForms[] = {
    {TKernelLevel::Plain, nullptr}, {TKernelLevel::Avx2, Avx2_Blur}, {TKernelLevel::Avx512, Avx512_Blur}};

}  // namespace ka_bitmap::detail
