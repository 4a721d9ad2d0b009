// The one choice among the plain, MMX, SSE2, AVX2 and AVX-512 forms of the kernels: one probe of
// the processor, capped by KALEIDRA_KERNEL_LEVEL, and every kernel variable bound at start-up
// from its family's table (ka_kernel_forms.h). A cap lets every machine run the forms its own
// processor would never be given.
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <iterator>

#include "core/ka_kernel_forms.h"
#include "core/ka_kernels.h"
#include "core/ka_utils_platform.h"

namespace ka_bitmap {

namespace detail {

TkaLaneBlur LaneBlurFunc = nullptr;

namespace {

TKernelLevel BoundLevel = TKernelLevel::Plain;

constexpr const char* kLevelNames[] = {"plain", "mmx", "sse2", "avx2", "avx512"};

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
  using detail::ChooseForm;
  PixelAlphaBlendFunc = ChooseForm(level, detail::kPixelAlphaBlendForms);
  LineAlphaBlendFunc = ChooseForm(level, detail::kLineAlphaBlendForms);
  LineTransparentFunc = ChooseForm(level, detail::kLineTransparentForms);
  FillAlphaFunc = ChooseForm(level, detail::kFillAlphaForms);
  ClearAlphaFunc = ChooseForm(level, detail::kClearAlphaForms);
  CopyShownFunc = ChooseForm(level, detail::kCopyShownForms);
  RecordRunFunc = ChooseForm(level, detail::kRecordRunForms);
  FillRecordsFunc = ChooseForm(level, detail::kFillRecordsForms);
  MoveLongwordFunc = ChooseForm(level, detail::kMoveLongwordForms);
  FillLongwordFunc = ChooseForm(level, detail::kFillLongwordForms);
  FillLongwordRectFunc = ChooseForm(level, detail::kFillLongwordRectForms);
  FillAlphaRectFunc = ChooseForm(level, detail::kFillAlphaRectForms);
  detail::LaneBlurFunc = ChooseForm(level, detail::kLaneBlurForms);
}

}  // namespace ka_bitmap
