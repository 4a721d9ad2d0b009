#include "effects/ka_effect_bands.h"

#include <algorithm>

#include "core/ka_threads.h"

namespace ka_effect::detail {

namespace {

// Frames are mostly memory traffic: past four threads they only crowd each other.
constexpr int32_t kMaxFrameWorkers = 4;
// Bands per thread: more than one evens out shapes that leave some rows empty.
constexpr int32_t kBandsPerWorker = 2;

}  // namespace

int32_t FrameWorkers(int64_t Cells) { return ka_threads::WorkersFor(Cells, kMaxFrameWorkers); }

void ForEachRowBand(int32_t Width, int32_t Height, const std::function<void(int32_t, int32_t)>& Draw) {
  if (Width <= 0 || Height <= 0) return;
  const int32_t workers = FrameWorkers(int64_t(Width) * Height);
  const int32_t bands = workers * kBandsPerWorker;
  const int32_t rows = (Height + bands - 1) / bands;
  ka_threads::ParallelFor((Height + rows - 1) / rows, workers, [&](int32_t, int32_t band) {
    Draw(band * rows, std::min(Height, band * rows + rows));
  });
}

}  // namespace ka_effect::detail
