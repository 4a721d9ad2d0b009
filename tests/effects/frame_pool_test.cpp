// Frame memory kept between runs: a later run draws the frames a run on fresh memory draws, and
// the memory is let go once no slot has run for a while; a freeze's capture serves the next one.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effects/ka_ani.h"
#include "effects/ka_effect.h"
#include "effects/ka_effect_frames.h"
#include "effects/ka_effect_pool.h"
#include "effects/ka_effect_slots.h"
#include "tests/effects/grab_fixtures.h"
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

TEST_F(FramePool, PreparedFramesServeTheCaptureAndTheRunOfTheirSize) {
  detail::ReleaseFrameMemory();
  const int w = 400, h = 300;
  const size_t frame = size_t(w) * h * 4;
  detail::PrepareFrames(w, h, 2);
  EXPECT_EQ(detail::PooledBytes(), 2 * frame);
  detail::PrepareFrames(w, h, 2);
  EXPECT_EQ(detail::PooledBytes(), 2 * frame) << "the frames the pool holds count";
  std::unique_ptr<TkaBitmap> capture = detail::TakeCaptureFrame(w, h), run = detail::TakeFrame(w, h);
  EXPECT_EQ(detail::PooledBytes(), 0u);
  EXPECT_TRUE(std::all_of(run->Bits(), run->Bits() + w * h, [](TkaColor c) { return c == 0; }));
  EXPECT_FALSE(run->AlphaBlend() || run->Transparent());
  detail::GiveBack(std::move(capture));
  detail::GiveBack(std::move(run));

  // No more than the pool keeps of a size; small frames are made when taken.
  detail::PrepareFrames(3000, 2000, 2);
  EXPECT_EQ(detail::PooledBytes(), 2 * frame + size_t(3000) * 2000 * 4);
  detail::PrepareFrames(100, 100, 2);
  EXPECT_EQ(detail::PooledBytes(), 2 * frame + size_t(3000) * 2000 * 4);
  detail::ReleaseFrameMemory();  // while a helper may still be touching the large one
  EXPECT_EQ(detail::PooledBytes(), 0u);

  // The storage of a run's matrices likewise.
  const size_t cells = size_t(w + 1) * (h + 1) * 4;
  detail::PrepareBytes(cells);
  detail::PrepareSlides(cells);
  detail::PrepareBytes(cells);
  EXPECT_EQ(detail::PooledBytes(), cells * (1 + sizeof(TkaPointSlide)));
  const std::vector<uint8_t> bytes = detail::TakeBytes(cells);
  const std::vector<TkaPointSlide> slides = detail::TakeSlides(cells);
  EXPECT_EQ(detail::PooledBytes(), 0u);
  EXPECT_EQ(bytes.size(), cells);
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t c) { return c == 0; }));
  EXPECT_TRUE(std::all_of(slides.begin(), slides.end(), [](const TkaPointSlide& c) { return c.Alpha == 0 && c.X == 0 && c.Y == 0; }));
}

// "Push" and "SlideBack" work through a copy of the picture: made ready with the run's frame, it
// is taken from the pool at the start and kept for the next run of that size.
TEST_F(FramePool, TheWorkingCopyIsMadeReadyWithTheFramesAndKept) {
  const int w = 400, h = 300;
  const size_t frame = size_t(w) * h * 4;
  auto source = MakeBitmap(w, h, OldColour), dest = MakeBitmap(w, h, NewColour);
  const struct {
    const wchar_t* effect;
    TkaRotation rotation;
    bool copy;
  } cases[] = {{L"[ MANUAL ] - Push", vrNone, true},
               {L"[ MANUAL ] - Push", vrRotate180, false},  // moves within the frame itself
               {L"[ MANUAL ] - SlideBack", vrRotate90, true},
               {L"[ MANUAL ] - Slide", vrNone, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(vcl::ToUtf8(c.effect) + " " + std::to_string(int(c.rotation)));
    detail::ReleaseFrameMemory();
    auto animation = Animation(c.effect, 60);
    animation->SetRotation(c.rotation);
    detail::PrepareRunMemory(w, h, 1, *animation);
    EXPECT_EQ(detail::PooledBytes(), (c.copy ? 2 : 1) * frame);
    const int slot = StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), animation.get(), -1);
    EXPECT_EQ(detail::PooledBytes(), 0u);
    EXPECT_EQ(detail::HasManualScratch(w, h), c.copy);
    RunToEnd(slot);
    detail::PrepareRunMemory(w, h, 1, *animation);
    EXPECT_EQ(detail::PooledBytes(), frame) << "the run's frame, the copy kept beside the pool";
  }
  detail::ReleaseFrameMemory();
  EXPECT_FALSE(detail::HasManualScratch(w, h));
}

// The new image with pixels of the key colour, which the frames leave transparent: there the end
// shows the last frame.
std::unique_ptr<TkaBitmap> KeyedNew(int w, int h) {
  return MakeBitmap(w, h, [](int x, int y) { return (x * y) % 7 == 0 ? Key : NewColour(x, y); });
}

std::vector<TkaColor> Pixels(const TkaBitmap& Bitmap) {
  return {Bitmap.Bits(), Bitmap.Bits() + Bitmap.Width() * Bitmap.Height()};
}

const wchar_t* const kEndEffects[] = {L"[ FADE ] - Fade", L"[ FADE ] - CircleSlideOut", L"[ MANUAL ] - Push",
                                      L"Interlace"};

// The last frame painted, with the new image drawn over it as a caller ending on it does.
std::unique_ptr<TkaBitmap> LastFrameWithNewImage(TkaBitmap& Source, TkaAnimationRec& Animation) {
  auto dest = KeyedNew(Source.Width(), Source.Height());
  const auto frames = PaintedFrames(Source, *dest, Animation);
  auto want = MakeBitmap(Source.Width(), Source.Height(), [&](int x, int y) { return frames.back()[y * Source.Width() + x]; });
  dest->Draw(want.get(), 0, 0);
  return want;
}

TEST_F(FramePool, ARunHandsItsCallerTheNewImageDrawnOverItsLastFrame) {
  auto source = MakeBitmap(40, 30, OldColour);
  auto target = MakeBitmap(40, 30, OldColour);
  for (const wchar_t* effect : kEndEffects) {
    SCOPED_TRACE(vcl::ToUtf8(effect));
    auto animation = Animation(effect, 100);
    const auto want = LastFrameWithNewImage(*source, *animation);
    auto dest = KeyedNew(40, 30);
    const auto end = std::make_shared<detail::TkaEndFrame>();
    const int slot = StartMultiAnimation(target->Canvas(), 0, 0, source.get(), dest.get(), animation.get(), -1);
    detail::KeepEndFrame(slot, end);
    RunToEnd(slot);
    ASSERT_TRUE(end->Frame);
    EXPECT_EQ(end->DestImage, dest.get());
    EXPECT_EQ(Pixels(*end->Frame), Pixels(*want));
  }
  // Without a canvas, or for a new image of another size, the caller draws it itself.
  auto animation = Animation(kEndEffects[0], 100);
  auto larger = KeyedNew(41, 30);
  for (const auto& [canvas, dest] : {std::pair{target->Canvas(), larger.get()}, {nullptr, source.get()}}) {
    const auto end = std::make_shared<detail::TkaEndFrame>();
    const int slot = StartMultiAnimation(canvas, 0, 0, source.get(), dest, animation.get(), -1);
    detail::KeepEndFrame(slot, end);
    RunToEnd(slot);
    EXPECT_FALSE(end->Frame);
  }
}

TEST_F(FramePool, ExecuteImageEndsOnTheNewImageDrawnOverTheLastFrame) {
  auto source = MakeBitmap(40, 30, OldColour);
  for (const wchar_t* effect : kEndEffects) {
    SCOPED_TRACE(vcl::ToUtf8(effect));
    ka_ani::TkaAnimation animation(nullptr);
    animation.SetEffect(effect);
    animation.SetTime(100);
    const auto want = LastFrameWithNewImage(*source, animation);
    auto dest = KeyedNew(40, 30);
    auto target = MakeBitmap(40, 30, OldColour);
    animation.SetSourceImage(source.get());
    animation.SetDestImage(dest.get());
    animation.ExecuteImage(target->Canvas(), 0, 0);
    animation.SetSourceImage(nullptr);
    animation.SetDestImage(nullptr);
    EXPECT_EQ(Pixels(*target), Pixels(*want));
  }
}

TEST(CaptureMemory, AFreezeGivesItsCaptureBackAndTheNextPaintsItsOwnPictureThere) {
  controls_test::FailOnException();
  auto form = grab_test::MakeForm(vcl::Bounds(50, 50, 120, 90));
  auto* tile = new grab_test::Marked(form.get(), vcl::clRed, vcl::Bounds(10, 10, 60, 40), true, true);
  grab_test::ShowAndPaint(form.get());
  const vcl::TRect all = vcl::Rect(0, 0, 120, 90);
  detail::ReleaseFrameMemory();

  ka_ani::TkaAnimation animation(nullptr);
  animation.FreezeControlClient(form.get(), all, nullptr);
  const TkaBitmap* first = animation.SourceImage();
  animation.Restore();
  EXPECT_GE(detail::PooledBytes(), 120u * 90 * 4);
  EXPECT_TRUE(detail::GetQuietTimer()->Enabled()) << "let go after a quiet while like a run's";

  // Over the red picture: the blue one, as a capture into fresh memory shows it.
  tile->fill = vcl::clBlue;
  tile->Repaint();
  animation.FreezeControlClient(form.get(), all, nullptr);
  TkaBitmap* second = animation.SourceImage();
  std::unique_ptr<TkaBitmap> fresh(ka_grab::GrabTokaBitmap(form.get(), all));
  EXPECT_EQ(second, first) << "the memory of the first";
  EXPECT_EQ(std::vector<TkaColor>(second->Bits(), second->Bits() + 120 * 90),
            std::vector<TkaColor>(fresh->Bits(), fresh->Bits() + 120 * 90));

  // An image the caller took over stays the caller's.
  animation.SetSourceImage(nullptr);
  detail::ReleaseFrameMemory();
  animation.Restore();
  EXPECT_EQ(detail::PooledBytes(), 0u);
  delete second;
}

// A freeze has the capture of the new look and the run's frame made ready; they are the ones
// Execute takes.
TEST(CaptureMemory, AFreezePreparesTheFramesOfItsExecute) {
  controls_test::FailOnException();
  auto form = grab_test::MakeForm(vcl::Bounds(50, 50, 400, 300));
  grab_test::ShowAndPaint(form.get());
  const vcl::TRect all = vcl::Rect(0, 0, 400, 300);
  const size_t frame = size_t(400) * 300 * 4;
  detail::ReleaseFrameMemory();
  ka_ani::TkaAnimation animation(nullptr);
  animation.SetTime(60);
  // A named effect: a random one is drawn at the start only, and its matrix may be of any size.
  animation.SetEffect(L"Fade");
  animation.FreezeControlClient(form.get(), all, nullptr);
  // The capture of the new look and the run's frame (a matrix of a byte a cell, where prepared).
  EXPECT_GE(detail::PooledBytes(), 2 * frame);
  EXPECT_LT(detail::PooledBytes(), 2 * frame + frame / 2);
  animation.Execute();
  animation.Restore();
  // The old and the new look, the run's frame and its matrix, no more.
  EXPECT_GE(detail::PooledBytes(), 3 * frame);
  EXPECT_LT(detail::PooledBytes(), 3 * frame + frame / 2);
}

}  // namespace
}  // namespace effects_test
