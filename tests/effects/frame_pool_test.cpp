// Frame memory kept between runs: a later run draws the frames a run on fresh memory draws, and
// the memory is let go once no slot has run for a while.
#include <vector>

#include "effects/ka_effect.h"
#include "effects/ka_effect_pool.h"
#include "tests/effects/slots_fixture.h"
#include "vcl/extctrls.h"

namespace effects_test {
namespace {

using namespace ka_effect;

using FramePool = SlotsTest;

// Every frame of a run, as painted onto a target.
std::vector<std::vector<TkaColor>> PaintedFrames(TkaBitmap& Source, TkaBitmap& Dest, TkaAnimationRec& Animation) {
  auto target = MakeBitmap(Source.Width(), Source.Height(), [](int, int) { return 0xFF204060u; });
  const int slot = StartMultiAnimation(target->Canvas(), 0, 0, &Source, &Dest, &Animation, -1);
  std::vector<std::vector<TkaColor>> frames;
  while (IsAnimating(slot)) {
    detail::DoMultiTimer();
    frames.emplace_back(target->Bits(), target->Bits() + target->Width() * target->Height());
  }
  return frames;
}

TEST_F(FramePool, ALaterRunDrawsTheFramesOfARunOnFreshMemory) {
  // The old image skips its key colour, so a frame shows what its memory held before there; a
  // "Blur" run leaves its frame flagged for alpha blending (it copies the new image's flags).
  auto source = MakeBitmap(40, 30, [](int x, int y) { return (x + y) % 3 == 0 ? Key : OldColour(x, y); });
  source->SetTransparent(true);
  auto dest = MakeBitmap(40, 30, NewColour);
  auto blurDest = MakeBitmap(40, 30, [](int x, int) { return 0x40000000u | uint32_t(x); });
  blurDest->SetAlphaBlend(true);
  for (const wchar_t* effect : {L"[ FADE ] - CircleSlideOut", L"[ MANUAL ] - Push", L"Interlace"}) {
    SCOPED_TRACE(vcl::ToUtf8(effect));
    auto animation = Animation(effect, 100);
    detail::ReleaseFrameMemory();
    const auto fresh = PaintedFrames(*source, *dest, *animation);
    auto blur = Animation(L"[ MANUAL ] - Blur", 100);
    PaintedFrames(*source, *blurDest, *blur);
    ASSERT_GT(detail::PooledBytes(), 0u);
    EXPECT_EQ(PaintedFrames(*source, *dest, *animation), fresh);
  }
}

TEST_F(FramePool, MemoryIsLetGoOnceNoSlotHasRunForAWhile) {
  auto source = MakeBitmap(16, 12, OldColour), dest = MakeBitmap(16, 12, NewColour);
  auto animation = Animation(L"[ FADE ] - CircleSmoothOut", 60);
  vcl::TTimer* quiet = detail::GetQuietTimer();
  const int slot = StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), animation.get(), -1);
  EXPECT_FALSE(quiet->Enabled());
  RunToEnd(slot);
  EXPECT_TRUE(quiet->Enabled());
  EXPECT_EQ(quiet->Interval(), detail::kQuietRelease);
  EXPECT_GE(detail::PooledBytes(), 16u * 12 * 4);
  quiet->OnTimer()(quiet);
  EXPECT_EQ(detail::PooledBytes(), 0u);
  EXPECT_FALSE(quiet->Enabled());
}

}  // namespace
}  // namespace effects_test
