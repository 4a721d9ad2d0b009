// The stores the effects keep between frames belong to the UI thread: in the checked build, one
// touched from another thread fails its assertion and ends the program.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "effects/ka_effect_fade.h"
#include "effects/ka_effect_fade_walk.h"
#include "effects/ka_effect_frames.h"
#include "effects/ka_effect_pool.h"

#ifdef KA_CHECKED
namespace effects_test {
namespace {

using namespace ka_effect::detail;

void DrawCircles() {
  std::vector<uint8_t> matrix(8 * 8);
  DrawShapes(TShapeFamily::CircleCentre, matrix.data(), 8, 8, 0, 3, 255);
}

TEST(UiThreadRule, AStoreTouchedFromAnotherThreadFailsItsAssertion) {
  const struct {
    const char* store;
    std::function<void()> touch;
  } cases[] = {
      {"frame pool", [] { GiveBack(TakeBytes(64)); }},
      {"shape tables", DrawCircles},
      {"pixel orders", [] { MakeFadeTables(ka_effect::ToProc(FadeMatrixPixel), 8, 8); }},
      {"manual effects' working copy", [] { HasManualScratch(8, 8); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.store);
    c.touch();  // the thread that made the stores
    EXPECT_DEATH(std::thread(c.touch).join(), "touched only on the thread that made it");
  }
  ReleaseFrameMemory();
}

}  // namespace
}  // namespace effects_test
#endif
