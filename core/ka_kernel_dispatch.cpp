// The one choice among the plain, MMX, SSE2, AVX2 and AVX-512 forms of the kernels: one probe of
// the processor, capped by KALEIDRA_KERNEL_LEVEL, and one table per kernel family, bound at
// start-up. A cap lets every machine run the forms its own processor would never be given.
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "core/ka_kernel_forms.h"
#include "core/ka_kernels.h"
#include "core/ka_utils.h"

namespace ka_bitmap {

namespace detail {

TkaLaneBlur LaneBlurFunc = nullptr;

namespace {

TKernelLevel BoundLevel = TKernelLevel::Plain;

constexpr const char* kLevelNames[] = {"plain", "mmx", "sse2", "avx2", "avx512"};

// Of a family's forms, listed by the level each needs, the last that Level reaches.
template <typename TForm>
TForm Choose(TKernelLevel Level, std::initializer_list<std::pair<TKernelLevel, TForm>> Forms) {
  TForm chosen = nullptr;
  for (const auto& [level, form] : Forms)
    if (level <= Level) chosen = form;
  return chosen;
}

}  // namespace

TKernelLevel ProcessorLevel() {
  if (!ka_utils::HasMMX()) return TKernelLevel::Plain;
  __builtin_cpu_init();
  // The probe asks the system too: AVX state must be saved by it for the AVX forms to run.
  if (!__builtin_cpu_supports("sse2")) return TKernelLevel::Mmx;
  if (!__builtin_cpu_supports("avx2")) return TKernelLevel::Sse2;
  if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512bw")) return TKernelLevel::Avx2;
  return TKernelLevel::Avx512;
}

TKernelLevel KernelLevel() { return BoundLevel; }

TKernelLevel ParseKernelLevel(const wchar_t* Name, TKernelLevel Fallback) {
  if (Name == nullptr) return Fallback;
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kLevelNames)); ++i) {
    const char* n = kLevelNames[i];
    size_t k = 0;
    while (n[k] != 0 && towlower(Name[k]) == static_cast<wchar_t>(n[k])) ++k;
    if (n[k] == 0 && Name[k] == 0) return static_cast<TKernelLevel>(i);
  }
  return Fallback;
}

const char* KernelLevelName(TKernelLevel Level) { return kLevelNames[static_cast<int32_t>(Level)]; }

}  // namespace detail

void SetupLowLevel() {
  using detail::TKernelLevel;
  const TKernelLevel processor = detail::ProcessorLevel();
  wchar_t cap[16] = {};
  const DWORD length = GetEnvironmentVariableW(L"KALEIDRA_KERNEL_LEVEL", cap, 16);
  const TKernelLevel level =
      std::min(processor, length > 0 && length < 16 ? detail::ParseKernelLevel(cap, processor) : processor);
  detail::BoundLevel = level;
  constexpr auto Plain = TKernelLevel::Plain, Mmx = TKernelLevel::Mmx, Sse2 = TKernelLevel::Sse2,
                 Avx2 = TKernelLevel::Avx2, Avx512 = TKernelLevel::Avx512;

  // With MMX the blend kernels take the MMX formula; the line kernel runs it in its SSE2, AVX2 or
  // AVX-512 form, which give the same bytes 4, 8 or 16 pixels at a time.
  PixelAlphaBlendFunc =
      detail::Choose<TkaAlphaBlendPixel>(level, {{Plain, detail::PixelAlphaBlend}, {Mmx, detail::Mmx_PixelAlphaBlend}});
  LineAlphaBlendFunc = detail::Choose<TkaAlphaBlendLine>(level, {{Plain, detail::LineAlphaBlend},
                                                                 {Mmx, detail::Mmx_LineAlphaBlend},
                                                                 {Sse2, detail::Sse2_LineAlphaBlend},
                                                                 {Avx2, detail::Avx2_LineAlphaBlend},
                                                                 {Avx512, detail::Avx512_LineAlphaBlend}});
  LineTransparentFunc = detail::Choose<TkaTransparentLine>(level, {{Plain, detail::LineTransparent},
                                                                   {Sse2, detail::Sse2_LineTransparent},
                                                                   {Avx2, detail::Avx2_LineTransparent},
                                                                   {Avx512, detail::Avx512_LineTransparent}});
  FillAlphaFunc = detail::Choose<TkaFillAlpha>(level, {{Plain, detail::FillAlpha},
                                                       {Sse2, detail::Sse2_FillAlpha},
                                                       {Avx2, detail::Avx2_FillAlpha},
                                                       {Avx512, detail::Avx512_FillAlpha}});
  ClearAlphaFunc = detail::Choose<TkaClearAlpha>(level, {{Plain, detail::ClearAlpha},
                                                         {Sse2, detail::Sse2_ClearAlpha},
                                                         {Avx2, detail::Avx2_ClearAlpha},
                                                         {Avx512, detail::Avx512_ClearAlpha}});
  CopyShownFunc = detail::Choose<TkaCopyShown>(level, {{Plain, detail::CopyShown},
                                                       {Sse2, detail::Sse2_CopyShown},
                                                       {Avx2, detail::Avx2_CopyShown},
                                                       {Avx512, detail::Avx512_CopyShown}});
  RecordRunFunc = detail::Choose<TkaRecordRun>(level, {{Plain, detail::RecordRun},
                                                       {Sse2, detail::Sse2_RecordRun},
                                                       {Avx2, detail::Avx2_RecordRun},
                                                       {Avx512, detail::Avx512_RecordRun}});
  FillRecordsFunc = detail::Choose<TkaFillRecords>(
      level, {{Plain, detail::FillRecords}, {Sse2, detail::Sse2_FillRecords}, {Avx2, detail::Avx2_FillRecords}});
  MoveLongwordFunc = detail::MoveLongword;
  FillLongwordFunc = detail::FillLongword;
  FillLongwordRectFunc = detail::FillLongwordRect;
  FillAlphaRectFunc = detail::FillAlphaRect;
  detail::LaneBlurFunc = detail::Choose<detail::TkaLaneBlur>(
      level, {{Plain, nullptr}, {Avx2, detail::Avx2_Blur}, {Avx512, detail::Avx512_Blur}});
}

}  // namespace ka_bitmap
