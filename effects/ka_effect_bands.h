// Unit ka_effect, private: a frame's pixel work shared among threads by bands of rows.
#pragma once

#include <cstdint>
#include <functional>

namespace ka_effect::detail {

// How many threads a frame's work over Cells pixels (or matrix cells) is shared among.
int32_t FrameWorkers(int64_t Cells);

// Runs Draw(Top, Bottom) for bands of rows that together cover rows 0..Height - 1 once, side by
// side on FrameWorkers(Width * Height) threads; each band must write only its own rows.
void ForEachRowBand(int32_t Width, int32_t Height, const std::function<void(int32_t Top, int32_t Bottom)>& Draw);

}  // namespace ka_effect::detail
