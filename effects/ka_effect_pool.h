// Unit ka_effect, private: frame memory kept between runs. A run's frame and matrices go back to
// a pool when the run ends and serve the next run of the same size: fresh pages cost a fault each
// on first touch, which made every run's first frame many times dearer than the others. Where no
// frame of a run's size is kept, a freeze or an Execute has the frames made as soon as it knows the
// size, their pages faulted in on a helper thread while the new look is captured; a frame taken
// fresh has its pages faulted in before the run's first frame.
//
// Bounds: the pool keeps at most kFramePoolBytes (five full-HD frames: a run's three and the two
// captures of a freeze and its change); a run that finds nothing of its size empties it first. Everything the effects keep between frames (this pool, the shape
// cover tables, the pixel orders, the manual effects' working copy, and the freeze popup kept for
// the next freeze of a form: one window of the last freeze's size) is let go once no slot has
// run for kQuietRelease ms, or at once by ReleaseFrameMemory. All of it belongs to the UI thread
// (core/ka_ui_thread.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ka_bitmap.h"
#include "effects/ka_effect_registry.h"

namespace ka_effect::detail {

inline constexpr size_t kFramePoolBytes = size_t(5) * 1920 * 1080 * 4;
inline constexpr uint32_t kQuietRelease = 3000;
inline constexpr uint32_t kQuietSlack = 250;

// A Width x Height frame with every pixel zero and the flags of a new bitmap.
std::unique_ptr<ka_bitmap::TkaBitmap> TakeFrame(int32_t Width, int32_t Height);
// A Width x Height bitmap for a capture, its pixels as they come: the pool's of that size, else a
// new one. Unlike a run, a capture leaves the rest of the pool as it is.
std::unique_ptr<ka_bitmap::TkaBitmap> TakeCaptureFrame(int32_t Width, int32_t Height);
// The same for a working copy an effect keeps beside the frame, its pages faulted in before it
// is first written.
std::unique_ptr<ka_bitmap::TkaBitmap> TakeWorkFrame(int32_t Width, int32_t Height);
// Makes sure the pool holds Count frames of Width x Height (fewer where they would not fit) for a
// run about to start, making the missing ones now and faulting their pages in on a helper thread,
// so that the capture and the run that take them find them ready. Made frames are zero. Small
// frames are left to be made when taken.
void PrepareFrames(int32_t Width, int32_t Height, int32_t Count);
// The same for the storage of a matrix of Count cells.
void PrepareBytes(size_t Count);
void PrepareSlides(size_t Count);
// Count zero cells.
std::vector<uint8_t> TakeBytes(size_t Count);
std::vector<TkaPointSlide> TakeSlides(size_t Count);
// Back to the pool (the oldest memory there gives way beyond the bound).
void GiveBack(std::unique_ptr<ka_bitmap::TkaBitmap> Frame);
void GiveBack(std::vector<uint8_t>&& Cells);
void GiveBack(std::vector<TkaPointSlide>&& Cells);

// Counts the quiet interval afresh when no slot runs: memory given back outside a run is let go
// too (the slots' unit).
void QuietAgain();
// The bytes the pool holds now.
size_t PooledBytes();
// Frees the pool and every cache the effects keep between frames.
void ReleaseFrameMemory();
// While closed (before the unit's start-up and after its end) nothing is kept.
void OpenFramePool(bool Open);
// What ReleaseFrameMemory lets go besides, for memory a unit above this one keeps for the next
// transition (the kept freeze popup); nullptr for nothing.
void SetReleaseAlso(void (*Release)());

}  // namespace ka_effect::detail
