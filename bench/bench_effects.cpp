// The fade-matrix effects: one matrix fill of each effect for a full-HD frame at Resolution 1
// (a 1921 x 1081 matrix, cleared first as the frame loop does), at 25, 50 and 75 %, as a cost
// of the memcpy of one 32-bit frame of 1920 x 1080. The target is at most 4x that copy.
#include <cstring>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "effects/ka_effect.h"
#include "effects/ka_effect_fade.h"
#include "vcl/sysutils.h"

int main() {
  bench::Start();
  using namespace ka_effect;
  constexpr int kFrameWidth = 1920, kFrameHeight = 1080;
  constexpr int kWidth = kFrameWidth + 1, kHeight = kFrameHeight + 1;  // width div Resolution + 1
  const size_t frame_bytes = size_t(kFrameWidth) * kFrameHeight * 4;
  std::vector<uint8_t> frame_src(frame_bytes, 0x5A), frame_dst(frame_bytes);
  const bench::Stats copy = bench::Measure([&] {
    std::memcpy(frame_dst.data(), frame_src.data(), frame_bytes);
    bench::DoNotOptimize(frame_dst.data());
  });

  std::vector<uint8_t> matrix(size_t(kWidth) * kHeight);
  for (int i = 0; i < ProcList->Count(); ++i) {
    const TkaProcItem* item = ProcList->Items(i);
    if (item->Kind() != pkFade) continue;
    const TkaProcFade proc = item->AsFade();
    for (int percent : {25, 50, 75}) {
      const bench::Stats fill = bench::Measure(
          [&] {
            std::memset(matrix.data(), 0, matrix.size());
            proc(matrix.data(), kWidth, kHeight, static_cast<uint8_t>(percent));
            bench::DoNotOptimize(matrix.data());
          },
          5, 0.02);
      bench::Cost("fade fill", vcl::ToUtf8(vcl::Copy(item->Name(), 12, 100)) + " " + std::to_string(percent) + "%",
                  fill, copy, "memcpy of a 1920x1080 frame");
    }
  }
  // The pixel members draw their order of cells, and the shape members their table of shapes,
  // once per matrix size and keep it: the first frame of a transition pays for that.
  for (const wchar_t* name : {L"Pixel", L"CircleSmooth", L"DiamondSmoothOut", L"RotateSmooth", L"SmoothDiagonal",
                              L"SmoothDiagonalIn", L"SmoothCrossOut"}) {
    const TkaProcFade proc = ProcList->GetProcs(name)->AsFade();
    const bench::Stats first_frame = bench::Measure(
        [&] {
          detail::ReleaseFadeCaches();
          std::memset(matrix.data(), 0, matrix.size());
          proc(matrix.data(), kWidth, kHeight, 50);
          bench::DoNotOptimize(matrix.data());
        },
        3, 0.05);
    bench::Cost("fade fill", vcl::ToUtf8(name) + " 50% first frame", first_frame, copy, "memcpy of a 1920x1080 frame");
  }
  return 0;
}
