// Unit ka_effect, private: what one run of an animation slot holds, and the four frame composers
// that turn the old image, the new image and the effect into the frame of one tick.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "effects/ka_effect_registry.h"
#include "vcl/free_watch.h"

namespace ka_effect::detail {

struct TkaEndFrame;  // ka_effect_slots.h

// For every frame pixel along one axis of the slide path, the (tile, cell, offset in the cell)
// that cover it, latest first: Covers[First[s]] up to Covers[First[s + 1]].
struct TkaSlideAxis {
  struct Cover {
    int32_t tile, cell, offset;
  };
  TkaSlideAxis(int32_t FrameSize, int32_t Cells, int32_t Res, int32_t Tiles, int32_t TileStep);
  // The lowest and highest cell that covers positions First..Last - 1 (highest < lowest for none).
  struct CellSpan {
    int32_t lowest, highest;
  };
  CellSpan CellsOf(int32_t First, int32_t Last) const;
  std::vector<Cover> Covers;
  std::vector<int32_t> First;
};

// Everything a start reads or allocates, kept until the run ends. A frame holds the run it is
// composing, so a stop or a new start reached from inside that frame frees nothing it uses.
struct TkaSlotRun {
  TkaSlotRun() = default;
  TkaSlotRun(const TkaSlotRun&) = delete;
  TkaSlotRun& operator=(const TkaSlotRun&) = delete;
  // Gives the frame and the matrices back to the frame pool (ka_effect_pool.h).
  ~TkaSlotRun();
  ka_bitmap::TkaBitmap* SourceImage = nullptr;  // not owned, only read
  ka_bitmap::TkaBitmap* DestImage = nullptr;    // not owned, its alpha rewritten by the frames
  vcl::TCanvas* Canvas = nullptr;               // not owned; nil paints nothing
  int32_t X = 0, Y = 0;
  // The start's settings (clamped), read by the frames of the whole run.
  std::unique_ptr<TkaAnimationRec> Settings;
  // The caller's object, handed to manual effects as it is (its bitmap, its own class); once the
  // watch sees it freed they get the settings above instead.
  TkaAnimationRec* Caller = nullptr;
  std::optional<vcl::TFreeWatch> CallerWatch;
  bool BitmapTransition = false;
  TkaProcKind Kind = pkFade;
  TkaProc Proc = nullptr;
  bool FillsFrame = false;  // the manual procedure writes the whole frame above 0 %
  int32_t MatrixWidth = 0, MatrixHeight = 0;
  // The alpha of the frame; for a turned pattern or a bitmap transition, room for the rows each
  // thread makes of it as the blend needs them.
  std::vector<uint8_t> MatrixFade;
  std::vector<uint8_t> CopyMatrixFade;  // the unrotated pattern, or the bitmap transition's mask
  std::vector<TkaPointSlide> MatrixSlide;
  bool MatrixSlideClear = true;  // all zero, as the last frame left it
  // The cells of the rows a band of the frame reads, for an effect with a runs form (SlideRunsOfRun).
  std::vector<std::vector<TkaPointSlide>> SlideWindows;
  std::unique_ptr<TkaSlideAxis> SlideColumns, SlideRows;  // made by the first slide frame
  std::unique_ptr<ka_bitmap::TkaBitmap> ResultImage;  // the frame, source-sized
  std::shared_ptr<TkaEndFrame> End;  // filled at 100 % (KeepEndFrame)
};

// Each composes the frame for Percent into Run.ResultImage: the old image (SourceImage drawn by
// its own mode) with the new one over it. The slide and manual composers find the old image
// drawn already; the fade and bitmap composers draw it themselves.
void CalcFrameFade(TkaSlotRun& Run, uint8_t Percent);
void CalcFrameBitmap(TkaSlotRun& Run, uint8_t Percent);
void CalcFrameSlide(TkaSlotRun& Run, uint8_t Percent);
void CalcFrameManual(TkaSlotRun& Run, uint8_t Percent);

// Cells First..Last - 1 of a row of a slide effect's matrix, which show cells (X, Y), (X + 1, Y),
// ... of the new image, at Alpha (0: they show nothing).
struct TSlideRun {
  int32_t First, Last, X, Y;
  uint8_t Alpha;
};
// Row Row of a slide effect's Width x Height matrix as the runs that cover it, in order. Our own
// slide effects can give any row on its own, so their frames' lines take the runs as they are,
// and cells are made only for the few rows a pixel reads them in, in room that stays in the cache.
using TSlideRunsProc = void (*)(int32_t Width, int32_t Height, uint8_t Percent, int32_t Row,
                                std::vector<TSlideRun>& Runs);
// The runs form of the slide procedure Proc; nil for an effect that only fills the whole matrix.
TSlideRunsProc SlideRunsProc(TkaProc Proc);
// The runs form the run's frames take (one tile only); nil where the effect fills the whole
// matrix (Run.MatrixSlide) for each frame.
TSlideRunsProc SlideRunsOfRun(const TkaSlotRun& Run);
// The cells of rows Top..Bottom - 1 that Runs gives, row Top at Rows; cells of runs that show
// nothing are left as they are.
void MakeSlideRows(TSlideRunsProc Runs, PkaMatrixSlide Rows, int32_t Width, int32_t Height, uint8_t Percent,
                   int32_t Top, int32_t Bottom);

// The slide frame from the matrix the effect has filled, as CalcFrameSlide composes it. PerPixel
// takes every pixel on its own, the way the faster runs must match. The runs leave the matrix
// all zero (MatrixSlideClear) for the next frame.
void ComposeSlideFrame(TkaSlotRun& Run, bool PerPixel = false);

// Frees the working copy of the manual effects (made again when needed).
void FreeManualScratch();
// Whether a run of the manual procedure Proc turned by Rotation works through that copy.
bool UsesManualScratch(TkaProc Proc, TkaRotation Rotation);
// Whether the copy is there at that size.
bool HasManualScratch(int32_t Width, int32_t Height);
// Has the copy that such a run over these images works through ready at its size, from the frame
// pool where it holds one (ka_effect_pool.h); nothing for a procedure that works without it.
void TakeManualScratch(TkaProc Proc, TkaRotation Rotation, const ka_bitmap::TkaBitmap& Source,
                       const ka_bitmap::TkaBitmap& Dest);

}  // namespace ka_effect::detail
