// The slide frame by runs of cells against the same frame composed pixel by pixel (and the matrix
// left clear for the next frame when the composer says so): random
// matrices made of blocks that move alike (with blocks left alone, moved out of the picture,
// across the X = -1 / 0 wrap of the cell bits, and now and then translucent), new images with
// pixels that are never shown, pictures smaller and larger than the frame, frames small and large
// enough to be shared among threads; every rotation, resolutions 1 and 3, one and two tiles; and
// the slide effects' own matrices, filled whole and made a few rows at a time.
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "effects/ka_effect.h"
#include "effects/ka_effect_frames.h"
#include "tests/effects/slots_fixture.h"

namespace effects_test {
namespace {

using namespace ka_effect;

struct Layout {
  int w, h;          // the frame
  int destW, destH;  // the new image
};

class SlideRuns : public testing::Test {
 protected:
  // A run of Layout l with the given settings, its old frame and new image filled from rng.
  std::unique_ptr<detail::TkaSlotRun> MakeRun(const Layout& l, TkaRotation rotation, int res, int tiles) {
    auto run = std::make_unique<detail::TkaSlotRun>();
    run->Settings = std::make_unique<TkaAnimationRec>(nullptr);
    run->Settings->SetRotation(rotation);
    run->Settings->SetResolution(res);
    run->Settings->SetTileCount(tiles);
    run->MatrixWidth = l.w / res / tiles + 1;
    run->MatrixHeight = l.h / res / tiles + 1;
    run->MatrixSlide.assign(size_t(run->MatrixWidth) * run->MatrixHeight, TkaPointSlide{});
    run->MatrixSlideClear = false;
    run->ResultImage = MakeBitmap(l.w, l.h, [&](int, int) { return TkaColor(rng()); });
    // Mostly opaque, some pixels and a block the new image never shows.
    dest = MakeBitmap(l.destW, l.destH, [&](int x, int y) {
      const bool hidden = rng() % 29 == 0 || (x > 3 && x < 7 && y > 2 && y < 5);
      return hidden ? TkaColor(rng()) & 0x00FFFFFF : TkaColor(rng()) | 0xFF000000;
    });
    run->DestImage = dest.get();
    return run;
  }

  // Blocks of cells (i, j) = (alpha, i + bx, j + by) in the effect's own orientation, a few
  // displacements shared by all so that cells line up across rows as well as along them.
  void FillBlocks(detail::TkaSlotRun& run, bool translucent) {
    const bool turned = run.Settings->Rotation() == vrRotate90 || run.Settings->Rotation() == vrRotate270;
    const int W = turned ? run.MatrixHeight : run.MatrixWidth, H = turned ? run.MatrixWidth : run.MatrixHeight;
    struct Move {
      uint8_t alpha;
      int bx, by;
    } moves[4];
    for (Move& m : moves) {
      const uint8_t alphas[] = {0, 255, 255, 255, uint8_t(translucent ? 100 : 255)};
      m = {alphas[rng() % 5], int(rng() % (2 * W + 5)) - W - 2, int(rng() % (2 * H + 5)) - H - 2};
    }
    // One move that only the high byte of X or Y tells from another.
    moves[3] = moves[1];
    (rng() % 2 ? moves[3].bx : moves[3].by) += 256;
    for (int j = 0; j < H; ++j)
      for (int i = 0; i < W;) {
        const Move& m = moves[rng() % 4];
        for (int end = std::min(W, i + 1 + int(rng() % 9)); i < end; ++i)
          run.MatrixSlide[j * W + i] = {m.alpha, int16_t(i + m.bx), int16_t(j + m.by)};
      }
  }

  // The frame by runs equals the frame pixel by pixel, and the new image is left as it was; so
  // does the frame of a run whose effect makes its rows as the frame reads them, at Percent.
  void ExpectSameFrames(detail::TkaSlotRun& run, const std::string& what, int Percent = -1) {
    const std::vector<TkaColor> old(run.ResultImage->Bits(), run.ResultImage->Bits() + run.ResultImage->Width() * run.ResultImage->Height());
    const std::vector<TkaColor> image(dest->Bits(), dest->Bits() + dest->Width() * dest->Height());
    detail::ComposeSlideFrame(run, true);
    const std::vector<TkaColor> byPixels(run.ResultImage->Bits(), run.ResultImage->Bits() + old.size());
    std::copy(old.begin(), old.end(), run.ResultImage->Bits());
    detail::ComposeSlideFrame(run, false);
    const std::vector<TkaColor> byRuns(run.ResultImage->Bits(), run.ResultImage->Bits() + old.size());
    ASSERT_EQ(byRuns, byPixels) << what;
    ASSERT_TRUE(std::equal(image.begin(), image.end(), dest->Bits())) << what;
    if (Percent >= 0 && detail::SlideRunsOfRun(run)) {
      std::copy(old.begin(), old.end(), run.ResultImage->Bits());
      detail::CalcFrameSlide(run, uint8_t(Percent));
      ASSERT_TRUE(std::equal(byPixels.begin(), byPixels.end(), run.ResultImage->Bits())) << what << ", from the effect's runs";
    }
    // A matrix said to be left clear is all zero, as the next frame's effect expects it.
    if (run.MatrixSlideClear) {
      for (const TkaPointSlide& cell : run.MatrixSlide) ASSERT_TRUE(cell.Alpha == 0 && cell.X == 0 && cell.Y == 0) << what;
    }
  }

  std::mt19937 rng{20261215};
  std::unique_ptr<TkaBitmap> dest;
};

// The last is large enough for the frame to be shared among threads.
const Layout kLayouts[] = {{37, 23, 37, 23}, {37, 23, 30, 19}, {37, 23, 44, 30}, {8, 31, 8, 31}, {400, 340, 390, 350}};

TEST_F(SlideRuns, RandomMatricesMatchThePixelByPixelFrame) {
  for (const Layout& l : kLayouts)
    for (TkaRotation rotation : {vrNone, vrRotate90, vrRotate180, vrRotate270})
      for (int res : {1, 3})
        for (int tiles : {1, 2})
          for (int sample = 0; sample < 6; ++sample) {
            auto run = MakeRun(l, rotation, res, tiles);
            FillBlocks(*run, sample % 3 == 2);
            ExpectSameFrames(*run, "frame " + std::to_string(l.w) + "x" + std::to_string(l.h) + ", image " +
                                       std::to_string(l.destW) + "x" + std::to_string(l.destH) + ", rotation " +
                                       std::to_string(rotation) + ", res " + std::to_string(res) + ", tiles " +
                                       std::to_string(tiles) + ", sample " + std::to_string(sample));
          }
}

TEST_F(SlideRuns, SlideEffectsMatchThePixelByPixelFrame) {
  for (const wchar_t* name : {L"Interlace", L"Corner"}) {
    const TkaProcSlide proc = ProcList->GetProcs(name)->AsSlide();
    for (const Layout& l : kLayouts)
      for (TkaRotation rotation : {vrNone, vrRotate90, vrRotate180, vrRotate270})
        for (int res : {1, 3})
          for (int tiles : {1, 2})
            for (int percent : {1, 37, 50, 99, 100}) {
              auto run = MakeRun(l, rotation, res, tiles);
              run->Kind = pkSlide;
              run->Proc = ToProc(proc);
              const bool turned = rotation == vrRotate90 || rotation == vrRotate270;
              proc(run->MatrixSlide.data(), turned ? run->MatrixHeight : run->MatrixWidth,
                   turned ? run->MatrixWidth : run->MatrixHeight, uint8_t(percent));
              ExpectSameFrames(*run, vcl::ToUtf8(name) + " at " + std::to_string(percent) + " %, frame " +
                                         std::to_string(l.w) + "x" + std::to_string(l.h) + ", image " +
                                         std::to_string(l.destW) + "x" + std::to_string(l.destH) + ", rotation " +
                                         std::to_string(rotation) + ", res " + std::to_string(res) + ", tiles " +
                                         std::to_string(tiles), percent);
            }
  }
}

}  // namespace
}  // namespace effects_test
