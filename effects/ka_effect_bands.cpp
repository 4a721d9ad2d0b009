#include "effects/ka_effect_bands.h"

#include <algorithm>

#include "core/ka_threads.h"

namespace ka_effect::detail {

namespace {

// The shape walks are bound by computing and keep gaining up to eight threads; the steps bound by
// memory traffic gain less, but lose nothing.
constexpr int32_t kMaxFrameWorkers = 8;

}  // namespace

int32_t FrameWorkers(int64_t Cells) { return ka_threads::WorkersFor(Cells, kMaxFrameWorkers); }

void StartFrameWorkers(int32_t Width, int32_t Height) {
  if (Width > 0 && Height > 0) ka_threads::StartHelpers(FrameWorkers(int64_t(Width) * Height));
}

void KeepFrameWorkersReady(int64_t Cells, int64_t FromMicroseconds, int64_t UntilMicroseconds) {
  ka_threads::KeepReady(Cells > 0 ? FrameWorkers(Cells) : 1, FromMicroseconds, UntilMicroseconds);
}

void ForEachRowBand(int32_t Width, int32_t Height, const std::function<void(int32_t, int32_t)>& Draw,
                    int32_t Align, int32_t BandsPerWorker) {
  if (Width <= 0 || Height <= 0) return;
  const int64_t cells = int64_t(Width) * Height;
  Align = std::max(Align, 1);
  // One band per thread unless asked for more: each band of a shape walk walks every shape
  // through its rows, so fewer bands walk less.
  const int32_t workers = FrameWorkers(cells);
  const int32_t bands = workers > 1 ? workers * std::max(BandsPerWorker, 1) : 1;
  const int32_t rows = ((Height + bands - 1) / bands + Align - 1) / Align * Align;
  ka_threads::ParallelFor((Height + rows - 1) / rows, workers, [&](int32_t, int32_t band) {
    Draw(band * rows, std::min(Height, band * rows + rows));
  });
}

void DrawRows(ka_bitmap::TkaBitmap& From, ka_bitmap::TkaBitmap& To, int32_t X, int32_t Y, int32_t Top, int32_t Bottom) {
  // The rows that show rows of From.
  const int64_t top = std::max<int64_t>({Top, Y, 0});
  const int64_t bottom = std::min<int64_t>({Bottom, int64_t(Y) + From.Height(), To.Height()});
  if (top >= bottom) return;
  ka_bitmap::detail::TEmmsGuard emms;
  const int32_t rows = int32_t(bottom - top), first = int32_t(top - Y);
  From.Draw(&To, vcl::Bounds(X, int32_t(top), From.Width(), rows), vcl::Rect(0, first, From.Width(), first + rows));
}

void DrawInBands(ka_bitmap::TkaBitmap& From, ka_bitmap::TkaBitmap& To, int32_t X, int32_t Y) {
  ForEachRowBand(From.Width(), To.Height(),
                 [&](int32_t Top, int32_t Bottom) { DrawRows(From, To, X, Y, Top, Bottom); });
}

}  // namespace ka_effect::detail
