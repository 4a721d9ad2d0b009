// Frames shared among threads when no helper thread ever runs: the caller draws every band of the
// frame alone, and the frame is byte for byte the one the threads draw together.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ka_threads.h"
#include "effects/ka_effect.h"
#include "tests/effects/slots_fixture.h"
#include "vcl/sysutils.h"

namespace effects_test {
namespace {

using namespace ka_effect;

// The work shared as on four processors, whatever this machine has, and the helpers held back or
// free for the test's own frames.
class HeldHelpers : public SlotsTest {
 protected:
  void SetUp() override {
    SlotsTest::SetUp();
    ka_threads::detail::UseProcessors(4);
  }
  void TearDown() override {
    ka_threads::detail::HoldHelpers(false);
    ka_threads::detail::UseProcessors(0);
    SlotsTest::TearDown();
  }
};

// The frames of the first two ticks and the new image as they leave them.
struct TFrames {
  std::vector<TkaColor> first, second, dest;
};

TFrames Play(TkaAnimationRec& Animation, int W, int H, bool Held) {
  ka_threads::detail::HoldHelpers(Held);
  vcl::RandSeed = 7;  // an effect that draws at random draws alike
  auto source = MakeBitmap(W, H, OldColour);
  auto dest = MakeBitmap(W, H, [](int x, int y) { return (x * 5 + y) % 13 == 0 ? Key : NewColour(x, y); });
  auto target = MakeBitmap(W, H, [](int, int) { return 0xFF000000u; });
  const auto pixels = [&](const TkaBitmap& b) { return std::vector<TkaColor>(b.Bits(), b.Bits() + W * H); };
  TFrames f;
  const int slot = StartMultiAnimation(target->Canvas(), 0, 0, source.get(), dest.get(), &Animation, -1);
  detail::DoMultiTimer();
  f.first = pixels(*target);
  detail::DoMultiTimer();
  f.second = pixels(*target);
  f.dest = pixels(*dest);
  StopMultiAnimation(slot, false);
  ka_threads::detail::HoldHelpers(false);
  return f;
}

// Every registered effect and the bitmap transition, unturned and turned, on a picture large
// enough to be shared among the threads: a thread of the caller's own draws each band (the helper
// threads are held back), and the frames are those the threads draw together.
TEST_F(HeldHelpers, TheCallerDrawsEveryBandAlone) {
  std::vector<vcl::String> effects{SBitmap};
  for (int i = 0; i < ProcList->Count(); ++i) effects.push_back(ProcList->Items(i)->Name());
  vcl::TBitmap mask;
  mask.SetSize(6, 4);
  mask.Canvas()->Brush()->SetColor(vcl::TColor(0x404040));
  mask.Canvas()->FillRect(vcl::Rect(0, 0, 3, 4));
  const int w = 410, h = 330;  // past the pixels worth sharing
  ASSERT_GT(ka_threads::WorkersFor(int64_t(w) * h, 8), 1);
  for (const vcl::String& effect : effects)
    for (TkaRotation rotation : {vrNone, vrRotate90}) {
      auto animation = Animation(effect, 200);
      animation->SetRotation(rotation);
      animation->SetBitmap(&mask);
      const std::string what = vcl::ToUtf8(effect) + " rotation " + std::to_string(rotation);
      const TFrames alone = Play(*animation, w, h, true);
      const TFrames shared = Play(*animation, w, h, false);
      EXPECT_TRUE(alone.first == shared.first) << what << ": first frame";
      EXPECT_TRUE(alone.second == shared.second) << what << ": second frame";
      EXPECT_TRUE(alone.dest == shared.dest) << what << ": new image";
    }
}

}  // namespace
}  // namespace effects_test
