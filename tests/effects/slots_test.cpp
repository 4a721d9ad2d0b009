// The slot table and the frame loop driven tick by tick: reservation, start and stop, the Percent
// sequence, re-entrancy, failing frames and settings changed during a run.
#include <stdexcept>
#include <vector>

#include "effects/ka_effect.h"
#include "tests/effects/slots_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace effects_test {
namespace {

using namespace ka_effect;

// The Percent of every frame of the recording effect.
std::vector<int> recorded;
// Records the Percent of each frame and ignores the matrix; tests clear recorded before each run
// they check.
void RecordPercent(PkaMatrixFade, int32_t, int32_t, uint8_t Percent) { recorded.push_back(Percent); }

using SlotStates = SlotsTest;

// Slots run from 0 to MaxAni, and ReserveIndex hands out the lowest free one or -1 once all are
// reserved.
TEST_F(SlotStates, ReserveReleaseAndExhaustion) {
  const int first = ReserveIndex();
  EXPECT_EQ(first, 0);
  EXPECT_TRUE(detail::SlotReserved(0));
  EXPECT_EQ(ReserveIndex(), 1);
  ReleaseReserved(0);
  EXPECT_FALSE(detail::SlotReserved(0));
  EXPECT_EQ(ReserveIndex(), 0) << "the lowest free slot is taken first";
  // Starts at 2 because slots 0 and 1 are already reserved at this point.
  for (int i = 2; i <= MaxAni; ++i) ASSERT_EQ(ReserveIndex(), i);
  EXPECT_EQ(ReserveIndex(), -1);

  auto source = MakeBitmap(4, 4, OldColour), dest = MakeBitmap(4, 4, NewColour);
  recorded.clear();
  ScopedEffect effect(L"Recording", pkFade, ToProc(RecordPercent));
  auto animation = Animation(effect.Name());
  // Every slot is reserved here, so a start asking for any free slot (-1) finds none and returns
  // -1.
  EXPECT_EQ(StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), animation.get(), -1), -1)
      << "the blocking path never borrows a reserved slot";
  EXPECT_EQ(StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), animation.get(), 7), 7)
      << "a reserved slot plays for its owner";
  EXPECT_TRUE(IsAnimating(7));
  // The default Time of 400 ms over 20 ms ticks gives 20 frames.
  EXPECT_EQ(RunToEnd(7), 20);
  EXPECT_TRUE(detail::SlotReserved(7)) << "a reserved slot stays reserved after its run";
}

// Each call with an index outside 0..MaxAni must return without touching a slot; a start then
// returns -1 and the shared timer is never switched on.
TEST_F(SlotStates, IndexesOutsideTheTableDoNothing) {
  for (int index : {-1, MaxAni + 1, -5}) {
    EXPECT_FALSE(IsAnimating(index));
    StopMultiAnimation(index, true);
    ReleaseReserved(index);
  }
  auto source = MakeBitmap(4, 4, OldColour), dest = MakeBitmap(4, 4, NewColour);
  auto animation = Animation(L"Slide");
  EXPECT_EQ(StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), animation.get(), MaxAni + 1), -1);
  EXPECT_EQ(StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), animation.get(), -2), -1);
  EXPECT_FALSE(detail::GetMultiTimer()->Enabled());
}

// Each case is rejected after a slot was chosen: the call returns that slot's index, yet nothing
// runs, so slot 0 is free again for the next case.
TEST_F(SlotStates, NothingPlaysForMissingPartsButTheSlotIsReturned) {
  auto source = MakeBitmap(4, 4, OldColour), dest = MakeBitmap(4, 4, NewColour);
  TkaBitmap empty;
  auto slide = Animation(L"[ MANUAL ] - Slide");
  auto unknown = Animation(L"No such effect");
  auto nothing = Animation(L"");
  struct Case {
    const char* what;
    TkaBitmap* source;
    TkaBitmap* dest;
    TkaAnimationRec* animation;
  } cases[] = {
      {"no source", nullptr, dest.get(), slide.get()},   {"empty source", &empty, dest.get(), slide.get()},
      {"no dest", source.get(), nullptr, slide.get()},   {"empty dest", source.get(), &empty, slide.get()},
      {"unknown effect", source.get(), dest.get(), unknown.get()},
      {"empty effect", source.get(), dest.get(), nothing.get()},
      {"no animation", source.get(), dest.get(), nullptr},
  };
  for (const Case& c : cases) {
    // Every case gets 0, the lowest slot, which shows the previous case gave it back.
    EXPECT_EQ(StartMultiAnimation(nullptr, 0, 0, c.source, c.dest, c.animation, -1), 0) << c.what;
    EXPECT_FALSE(IsAnimating(0)) << c.what;
  }
  EXPECT_FALSE(detail::GetMultiTimer()->Enabled());
}

// Two starts with -1 take different slots, and the timer stays on until the last running slot is
// stopped.
TEST_F(SlotStates, TimerRunsExactlyWhileSomeSlotRuns) {
  auto source = MakeBitmap(4, 4, OldColour), dest = MakeBitmap(4, 4, NewColour);
  auto animation = Animation(L"Slide");
  const int a = StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), animation.get(), -1);
  const int b = StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), animation.get(), -1);
  EXPECT_NE(a, b);
  vcl::TTimer* timer = detail::GetMultiTimer();
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 1u) << "the first frame at the first chance";
  // Calls the timer's handler directly, as the timer itself would, to run one tick.
  timer->OnTimer()(timer);
  EXPECT_EQ(timer->Interval(), 20u) << "the others a tick apart";
  StopMultiAnimation(a, false);
  EXPECT_TRUE(detail::GetMultiTimer()->Enabled());
  StopMultiAnimation(b, false);
  EXPECT_FALSE(IsAnimating(b));
  EXPECT_FALSE(detail::GetMultiTimer()->Enabled());
}

using FrameLoop = SlotsTest;

// At 400 ms each 20 ms tick adds 5 %; at 50 ms the ticks give 40 %, 80 % and then 100 % for 60 ms;
// at 9000 ms, 20 and 40 ms are 0.22 % and 0.44 %, both 0.
TEST_F(FrameLoop, PercentSequenceFollowsTime) {
  ScopedEffect effect(L"Recording", pkFade, ToProc(RecordPercent));
  auto source = MakeBitmap(4, 4, OldColour), dest = MakeBitmap(4, 4, NewColour);
  std::vector<int> every5;
  for (int p = 5; p <= 100; p += 5) every5.push_back(p);
  struct Case {
    int time;
    std::vector<int> firstFrames;
    size_t frames;
  } cases[] = {{400, every5, 20}, {50, {40, 80, 100}, 3}, {9000, {0, 0}, 448}};
  for (const Case& c : cases) {
    recorded.clear();
    auto animation = Animation(effect.Name(), c.time);
    const int slot = StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), animation.get(), -1);
    // A start draws no frame itself; the frames come only from ticks.
    EXPECT_TRUE(recorded.empty()) << "the first frame waits for the next tick";
    EXPECT_EQ(RunToEnd(slot), int(c.frames)) << c.time;
    ASSERT_EQ(recorded.size(), c.frames) << c.time;
    EXPECT_EQ(std::vector<int>(recorded.begin(), recorded.begin() + c.firstFrames.size()), c.firstFrames) << c.time;
    EXPECT_EQ(recorded.back(), 100) << c.time << ": 99.5 % and more count as 100";
  }
}

// A clock that moves only while a frame draws.
int64_t counter = 0;
// Stands still between frames, so the only time a tick measures is the 1000 counts each TakesTime
// frame adds.
int64_t StoppedClock() { return counter; }
void TakesTime(PkaMatrixFade, int32_t, int32_t, uint8_t) { counter += 1000; }

// The reader is swapped after the start, so only the tick sees the frame's 1000 counts; every slot
// gets them, running or not.
TEST_F(FrameLoop, TickAddsItsMeasuredTimeToEverySlot) {
  ScopedEffect effect(L"TakesTime", pkFade, ToProc(TakesTime));
  auto source = MakeBitmap(4, 4, OldColour), dest = MakeBitmap(4, 4, NewColour);
  auto animation = Animation(effect.Name());
  const int slot = StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), animation.get(), -1);
  detail::SetCounterReader(StoppedClock);
  TkaTimer probe;
  const float drawing = float(1000.0 / probe.GetFrequency());  // seconds, added as if milliseconds
  // Slot 5 is not running here; its time is read before the tick so only the drift is compared.
  const float idleBefore = detail::SlotCurTime(5);
  detail::DoMultiTimer();
  // 0.01 is the time a run starts at, 20 the tick's fixed step, plus the measured drawing.
  EXPECT_FLOAT_EQ(detail::SlotCurTime(slot), 0.01f + 20 + drawing);
  EXPECT_FLOAT_EQ(detail::SlotCurTime(5), idleBefore + drawing) << "idle slots drift by the measured time";
}

// The shared timer's ticks, 50 ms apart: the clock follows the time passed since the first frame,
// so the run of 400 ms ends on time; ticks stepped by hand stay 20 ms each.
int64_t lateCounter = 0;
int64_t LateClock() { return lateCounter; }

// Runs the same 400 ms animation twice, once with ticks marked as the shared timer's and once as
// ticks stepped by hand.
TEST_F(FrameLoop, LateTicksOfTheSharedTimerKeepUpWithTheClock) {
  ScopedEffect effect(L"Recording", pkFade, ToProc(RecordPercent));
  auto source = MakeBitmap(4, 4, OldColour), dest = MakeBitmap(4, 4, NewColour);
  auto animation = Animation(effect.Name());
  detail::SetCounterReader(LateClock);
  const int64_t tick = TkaTimer().GetFrequency() / 20;  // 50 ms
  for (const bool onTime : {true, false}) {
    SCOPED_TRACE(onTime);
    recorded.clear();
    const int slot = StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), animation.get(), -1);
    int ticks = 0;
    // Each tick is followed by 50 ms of clock counts; the 100 cap keeps a broken run from looping
    // forever.
    for (; IsAnimating(slot) && ticks < 100; ++ticks, lateCounter += tick) detail::DoMultiTimer(onTime);
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.front(), 5) << "the first frame is at 20 ms";
    if (onTime) {
      // Nine ticks cover 20 to 420 ms in steps of 50; 420 ms is past 400, so the ninth ends the
      // run.
      EXPECT_EQ(ticks, 9) << "at 20, 70, ... 420 ms";
      // The second frame is at 70 ms of 400, 17.5 %, recorded as 18.
      EXPECT_EQ(recorded[1], 18);
    } else {
      // Stepped by hand each tick counts 20 ms whatever the clock says, so 400 ms needs 20 ticks.
      EXPECT_EQ(ticks, 20);
    }
    EXPECT_EQ(recorded.back(), 100);
  }
}

// A stop without the last frame leaves the target as the first frame left it and draws no more
// frames.
TEST_F(FrameLoop, StopEndsTheRunWithoutAnotherFrame) {
  ScopedEffect effect(L"Recording", pkFade, ToProc(RecordPercent));
  auto source = MakeBitmap(4, 4, OldColour), dest = MakeBitmap(4, 4, NewColour);
  auto target = MakeBitmap(4, 4, [](int, int) { return 0xFF000000u; });
  auto animation = Animation(effect.Name());
  recorded.clear();
  // Reserved so the check below can show that stopping does not release it.
  const int slot = ReserveIndex();
  StartMultiAnimation(target->Canvas(), 0, 0, source.get(), dest.get(), animation.get(), slot);
  detail::DoMultiTimer();
  StopMultiAnimation(slot, false);
  // Any frame drawn by this tick would add a second entry to recorded.
  detail::DoMultiTimer();
  EXPECT_EQ(recorded.size(), 1u);
  EXPECT_FALSE(IsAnimating(slot));
  EXPECT_TRUE(detail::SlotReserved(slot));

  // With the last frame: the new image over the frame, painted.
  auto slide = Animation(L"Slide");
  auto freshDest = MakeBitmap(4, 4, NewColour);  // the fade frame above rewrote the alpha of dest
  StartMultiAnimation(target->Canvas(), 0, 0, source.get(), freshDest.get(), slide.get(), slot);
  detail::DoMultiTimer();
  // Asking for the last frame paints the new image over the whole 4 x 4 target at (0, 0);
  // FirstColourDiff compares colour bytes only.
  StopMultiAnimation(slot, true);
  EXPECT_EQ(FirstColourDiff(*target, NewColour), "");
}

// Five ticks reach 25 %, and the restart on the same slot returns that slot.
TEST_F(FrameLoop, StartingARunningSlotRestartsIt) {
  ScopedEffect effect(L"Recording", pkFade, ToProc(RecordPercent));
  auto source = MakeBitmap(4, 4, OldColour), dest = MakeBitmap(4, 4, NewColour);
  auto animation = Animation(effect.Name());
  recorded.clear();
  const int slot = StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), animation.get(), -1);
  for (int i = 0; i < 5; ++i) detail::DoMultiTimer();
  EXPECT_EQ(StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), animation.get(), slot), slot);
  recorded.clear();
  EXPECT_EQ(RunToEnd(slot), 20) << "the clock starts again";
  // 5 % again shows the restarted run counts from its own start, not from 25 %.
  EXPECT_EQ(recorded.front(), 5);
}

// A frame of a slot that pumps a nested tick: the nested tick skips that slot but counts its time.
int nestedSlot = -1;
std::vector<bool> nestedDrawing;
// Records whether the slot is marked as drawing while its own frame runs.
void TickFromInsideAFrame(PkaMatrixFade, int32_t, int32_t, uint8_t) {
  nestedDrawing.push_back(detail::SlotDrawing(nestedSlot));
  // Only the first frame pumps a tick, so the nesting goes one level deep.
  if (nestedDrawing.size() == 1) detail::DoMultiTimer();
}

TEST_F(FrameLoop, NestedTickSkipsTheSlotThatIsDrawing) {
  ScopedEffect effect(L"Nesting", pkFade, ToProc(TickFromInsideAFrame));
  auto source = MakeBitmap(4, 4, OldColour), dest = MakeBitmap(4, 4, NewColour);
  auto animation = Animation(effect.Name());
  nestedDrawing.clear();
  nestedSlot = StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), animation.get(), -1);
  detail::DoMultiTimer();
  EXPECT_EQ(nestedDrawing, std::vector<bool>{true}) << "one frame only";
  // The outer and the nested tick each add 20 ms, though only one frame was drawn.
  EXPECT_FLOAT_EQ(detail::SlotCurTime(nestedSlot), 0.01f + 40);
  EXPECT_FALSE(detail::SlotDrawing(nestedSlot));
}

// A stop and a restart of the slot from inside its own frame: the frame in progress finishes on
// what it had and paints nothing; the new run plays.
std::vector<int> stopFrames;
int stopSlot = -1;
TkaBitmap *stopSource = nullptr, *stopDest = nullptr;
TkaAnimationRec* stopAnimation = nullptr;
// The first frame restarts its own slot with the same bitmaps and settings; every frame then fills
// its matrix with 255.
void RestartFromInsideAFrame(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t Percent) {
  stopFrames.push_back(Percent);
  if (stopFrames.size() == 1) StartMultiAnimation(nullptr, 0, 0, stopSource, stopDest, stopAnimation, stopSlot);
  std::fill(Matrix, Matrix + W * H, 255);
}

// Any frame painted onto the target would bring the reddish or bluish colours of the source or
// dest, neither black.
TEST_F(FrameLoop, RestartFromInsideItsOwnFrameIsSafe) {
  ScopedEffect effect(L"Restarting", pkFade, ToProc(RestartFromInsideAFrame));
  auto source = MakeBitmap(8, 8, OldColour), dest = MakeBitmap(8, 8, NewColour);
  auto target = MakeBitmap(8, 8, [](int, int) { return 0xFF000000u; });
  auto animation = Animation(effect.Name());
  stopSource = source.get();
  stopDest = dest.get();
  stopAnimation = animation.get();
  stopFrames.clear();
  stopSlot = StartMultiAnimation(target->Canvas(), 0, 0, source.get(), dest.get(), animation.get(), -1);
  detail::DoMultiTimer();
  EXPECT_EQ(FirstColourDiff(*target, [](int, int) { return 0xFF000000u; }), "") << "the void frame is not painted";
  EXPECT_TRUE(IsAnimating(stopSlot));
  // The 20 ticks are the restarted run's own; the first tick's frame belonged to the old run.
  EXPECT_EQ(RunToEnd(stopSlot), 20);
}

// Failing frames: the slot stops, the other slots go on, the exception is reported once.
void Throwing(PkaMatrixFade, int32_t, int32_t, uint8_t) { throw vcl::Exception(L"frame failed"); }

// Both slots run on the same ticks, so a failure in one must not skip the other or the time steps.
TEST_F(FrameLoop, FailingFrameStopsItsSlotAndIsReportedOnce) {
  ScopedEffect failing(L"Failing", pkFade, ToProc(Throwing));
  ScopedEffect recording(L"Recording", pkFade, ToProc(RecordPercent));
  auto source = MakeBitmap(4, 4, OldColour), dest = MakeBitmap(4, 4, NewColour);
  auto bad = Animation(failing.Name()), good = Animation(recording.Name());
  std::vector<vcl::String> reports;
  // The application's handler is swapped to collect reports and restored after the run for later
  // tests.
  auto saved = vcl::Application->OnException;
  vcl::Application->OnException = [&](vcl::TObject*, const std::exception& e) {
    auto* ve = dynamic_cast<const vcl::Exception*>(&e);
    reports.push_back(ve ? ve->Message() : L"?");
  };
  recorded.clear();
  const int badSlot = StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), bad.get(), -1);
  const int goodSlot = StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), good.get(), -1);
  // The lower slot is handled first in a tick, so the failure happens before the good slot's frame
  // in the same tick.
  ASSERT_LT(badSlot, goodSlot) << "the failing slot comes first in the tick";
  const int ticks = RunToEnd(goodSlot);
  vcl::Application->OnException = saved;
  EXPECT_EQ(ticks, 20);
  EXPECT_EQ(recorded.size(), 20u) << "the later slot got every frame";
  EXPECT_FALSE(IsAnimating(badSlot));
  EXPECT_FALSE(detail::SlotDrawing(badSlot));
  EXPECT_EQ(reports, std::vector<vcl::String>{L"frame failed"});
  // 20 ticks of 20 ms after the start's 0.01.
  EXPECT_FLOAT_EQ(detail::SlotCurTime(goodSlot), 0.01f + 400) << "every tick's time step was made";
}

// The settings are read at the start: changing them during the run changes nothing of it.
TEST_F(FrameLoop, SettingsChangedDuringTheRunAreIgnoredUntilTheNextStart) {
  // The recording effect is registered only so the run can be switched to it; an empty recorded
  // shows the switch had no effect.
  ScopedEffect recording(L"Recording", pkFade, ToProc(RecordPercent));
  auto source = MakeBitmap(9, 7, OldColour), dest = MakeBitmap(9, 7, NewColour);
  auto target = MakeBitmap(9, 7, [](int, int) { return 0xFF000000u; });
  auto animation = Animation(L"[ MANUAL ] - Push");
  animation->SetRotation(vrRotate90);
  const int slot = StartMultiAnimation(target->Canvas(), 0, 0, source.get(), dest.get(), animation.get(), -1);
  detail::DoMultiTimer();
  animation->SetEffect(recording.Name());
  animation->SetRotation(vrRotate270);
  animation->SetResolution(10);
  animation->SetTime(50);
  recorded.clear();
  // One tick already ran, so 19 remain of the start's 400 ms; the new Time of 50 would have ended
  // the run far sooner.
  EXPECT_EQ(RunToEnd(slot), 19);
  EXPECT_TRUE(recorded.empty());
  // The last frame shows the whole new image, whatever rotation and resolution were set during the
  // run.
  EXPECT_EQ(FirstColourDiff(*target, NewColour), "");
}

// What the manual effect was handed, frame by frame.
struct Handed {
  TkaAnimationRec* animation;
  int bitmapWidth;
  int time;
};
std::vector<Handed> handed;
// Stores the object handed to the effect, its bitmap width or -1 when it has none, and its Time.
void RecordAnimation(TkaBitmap*, TkaBitmap*, TkaAnimationRec* Animation, uint8_t) {
  handed.push_back({Animation, Animation->Bitmap() ? Animation->Bitmap()->Width() : -1, Animation->Time()});
}

// A manual effect gets the caller's own object (its bitmap, its class) while the caller lives, and
// the start's settings once the caller has been freed during the run.
TEST_F(FrameLoop, ManualEffectGetsTheCallersObjectUntilItIsFreed) {
  // A 200 ms run is 10 ticks of 20 ms.
  ScopedEffect effect(L"Handed", pkManual, ToProc(RecordAnimation));
  auto source = MakeBitmap(6, 5, OldColour), dest = MakeBitmap(6, 5, NewColour);
  auto caller = Animation(effect.Name(), 200);
  vcl::TBitmap mask;
  mask.SetSize(3, 2);
  caller->SetBitmap(&mask);
  handed.clear();
  const int slot = StartMultiAnimation(nullptr, 0, 0, source.get(), dest.get(), caller.get(), -1);
  detail::DoMultiTimer();
  detail::DoMultiTimer();
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[1].animation, caller.get());
  EXPECT_EQ(handed[1].bitmapWidth, 3);
  const TkaAnimationRec* gone = caller.get();
  caller.reset();
  // Two of the ten ticks ran before the caller was freed, so eight remain.
  EXPECT_EQ(RunToEnd(slot), 8);
  ASSERT_EQ(handed.size(), 10u);
  // The freed pointer is only compared, never read.
  EXPECT_NE(handed.back().animation, gone);
  EXPECT_EQ(handed.back().time, 200) << "the start's settings";
}

}  // namespace
}  // namespace effects_test
