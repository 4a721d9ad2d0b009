// Unit ka_effect, private: a frame's pixel work shared among threads by bands of rows.
#pragma once

#include <cstdint>
#include <functional>

#include "core/ka_bitmap.h"

namespace ka_effect::detail {

// How many threads a frame's work over Cells pixels (or matrix cells) is shared among.
int32_t FrameWorkers(int64_t Cells);
// Starts the threads a Width x Height frame's work is shared among, ahead of its first frame.
void StartFrameWorkers(int32_t Width, int32_t Height);

// Keeps the threads that frames of Cells pixels are shared among looking out for work, without
// sleeping, from FromMicroseconds to UntilMicroseconds from now (Cells 0: none).
void KeepFrameWorkersReady(int64_t Cells, int64_t FromMicroseconds, int64_t UntilMicroseconds);

// Runs Draw(Top, Bottom) for bands of rows that together cover rows 0..Height - 1 once,
// BandsPerWorker bands for each of FrameWorkers(Width * Height) threads (one band when that is
// one thread); each band must write only its own rows. Every band but the last is a multiple of
// Align rows high.
void ForEachRowBand(int32_t Width, int32_t Height, const std::function<void(int32_t Top, int32_t Bottom)>& Draw,
                    int32_t Align = 1, int32_t BandsPerWorker = 1);

// The rows Top..Bottom - 1 of another bitmap To as drawing From onto it at (X, Y), by From's own
// mode, leaves them.
void DrawRows(ka_bitmap::TkaBitmap& From, ka_bitmap::TkaBitmap& To, int32_t X, int32_t Y, int32_t Top, int32_t Bottom);
// From drawn by its own mode onto another bitmap To at (X, Y), by bands of To's rows.
void DrawInBands(ka_bitmap::TkaBitmap& From, ka_bitmap::TkaBitmap& To, int32_t X = 0, int32_t Y = 0);

}  // namespace ka_effect::detail
