// The freeze path of TkaAnimation on real windows: freeze, change, execute, restore; the direct
// path on a canvas; and the blocking call under a steady message load, which returns once its run
// has ended while the load goes on.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ani_fixture.h"
#include "core/ka_utils_controls.h"
#include "vcl/stdctrls.h"
#include "vcl/styleengine.h"
#include "vcl/themes.h"

using namespace ani_test;
using ka_ani::TkaAnimation;
using ka_bitmap::TkaBitmap;

namespace {

// A bitmap that counts its destruction.
class CountedBitmap : public TkaBitmap {
 public:
  // Pixels are written as 0xAARRGGBB, as the alpha check shifting by 24 elsewhere reads them. The
  // default value is opaque blue.
  explicit CountedBitmap(int* deleted, uint32_t colour = 0xFF0000FF) : deleted_(deleted) {
    SetSize(20, 20);
    Clear(colour);
  }
  // Counting through a pointer lets the test see deletions made by the animation after it has
  // taken the bitmap.
  ~CountedBitmap() override { ++*deleted_; }

 private:
  int* deleted_;
};

// True for any colour that is neither endpoint.
bool Between(uint32_t c, uint32_t from, uint32_t to) { return c != from && c != to; }

}  // namespace

using AnimationFreeze = ShownForm;

TEST_F(AnimationFreeze, WindowedControlShowsTheOldLookThenFramesThenTheNewLook) {
  auto animation = Fade(400);
  // Freezing captures the block's current look and covers it, so the block's later paints stay
  // hidden until Restore.
  animation->FreezeControl(block, vcl::Rect(0, 0, block->Width(), block->Height()), nullptr);
  EXPECT_EQ(animation->FrozenControl(), block);
  block->fill = vcl::clBlue;
  block->Invalidate();
  // Pumping lets the blue repaint happen, yet the screen must still show red.
  controls_test::Pump(100);
  EXPECT_EQ(ScreenAt(block), Rgb(vcl::clRed)) << "the freeze window hides the change";

  std::vector<uint32_t> seen;
  // The sampler reads the block's centre every 15 ms while Execute blocks, because its timer
  // messages are served during the transition, which is how the frames get recorded.
  vcl::TTimer sampler(nullptr);
  sampler.SetInterval(15);
  sampler.SetOnTimer([&](vcl::TObject*) { seen.push_back(ScreenAt(block)); });
  int started = 0, finished = 0;
  animation->OnStart = [&](vcl::TObject*) {
    ++started;
    EXPECT_EQ(animation->State(), ka_ani::asNormal);
  };
  animation->OnFinish = [&](vcl::TObject*) { ++finished; };
  // Restore also runs when Execute throws, so a failure does not leave the form frozen for the
  // tests after it.
  try {
    animation->Execute();
  } catch (...) {
    animation->Restore();
    throw;
  }
  sampler.SetEnabled(false);
  // Restore ends the freeze, and the two images go back to null.
  animation->Restore();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(animation->IsControlFrozen(block));
  EXPECT_EQ(animation->SourceImage(), nullptr);
  EXPECT_EQ(animation->DestImage(), nullptr);
  bool midway = false;
  // A 400 ms fade sampled every 15 ms gives about 26 samples; one that matches neither look is
  // enough.
  for (uint32_t c : seen) midway |= Between(c, Rgb(vcl::clRed), Rgb(vcl::clBlue));
  EXPECT_TRUE(midway) << "no frame between the two looks was on screen";
  EXPECT_TRUE(ShowsColor(block, vcl::clBlue));
}

TEST_F(AnimationFreeze, GraphicControlFreezesItsParentOverItsArea) {
  auto animation = Fade(100);
  animation->FreezeControl(swatch, vcl::Rect(0, 0, swatch->Width(), swatch->Height()), nullptr);
  // The swatch has no window of its own, so its parent form is frozen over the swatch's area
  // instead.
  EXPECT_EQ(animation->FrozenControl(), form);
  EXPECT_EQ(animation->FreezeRect(), vcl::Bounds(120, 20, 60, 40));  // the borderless form's outer coordinates
  ASSERT_NE(animation->SourceImage(), nullptr);
  // The captured source has the swatch's width of 60.
  EXPECT_EQ(animation->SourceImage()->Width(), 60);
  swatch->fill = vcl::clFuchsia;
  swatch->Invalidate();
  controls_test::Pump(50);
  EXPECT_EQ(ScreenAt(swatch), Rgb(vcl::clLime));
  animation->Execute();
  animation->Restore();
  EXPECT_TRUE(ShowsColor(swatch, vcl::clFuchsia));
}

TEST_F(AnimationFreeze, FreezeClientMovesTheRectangleByTheClientOrigin) {
  // bsSingle gives the form a caption and a border, so its client origin moves down and origin.Y
  // is positive.
  form->SetBorderStyle(vcl::bsSingle);
  controls_test::Pump(50);
  auto animation = Fade(50);
  const vcl::TPoint origin = ka_utils::GetClientOrigin(form);
  ASSERT_GT(origin.Y, 0);
  animation->FreezeControlClient(form, vcl::Rect(5, 5, 50, 40), nullptr);
  // The client rectangle is shifted by the origin. For example, origin (3, 26) turns (5, 5, 50,
  // 40) into (8, 31, 53, 66).
  EXPECT_EQ(animation->FreezeRect(), vcl::Rect(5 + origin.X, 5 + origin.Y, 50 + origin.X, 40 + origin.Y));
  animation->Restore();
}

TEST_F(AnimationFreeze, WholeFormUnderAPopup) {
  auto animation = Fade(100);
  animation->FreezeControl(form, vcl::Rect(0, 0, form->Width(), form->Height()), nullptr);
  EXPECT_EQ(animation->FrozenControl(), form);
  form->SetColor(vcl::clYellow);
  block->fill = vcl::clNavy;
  form->Invalidate();
  block->Invalidate();
  controls_test::Pump(50);
  EXPECT_EQ(ScreenAt(block), Rgb(vcl::clRed));
  animation->Execute();
  animation->Restore();
  EXPECT_TRUE(ShowsColor(block, vcl::clNavy));
  // The point (200, 150) is outside the block (10..90, 10..70) and the swatch (120..180, 20..60),
  // so it shows the form's own colour.
  EXPECT_EQ(ScreenPixel(form->Left() + 200, form->Top() + 150), Rgb(vcl::clYellow));
}

TEST_F(AnimationFreeze, AChangeExecutedAtOnceShowsEverywhereAfterRestore) {
  // A popup over the part of the form that holds the block; the change reaches beyond it and is
  // executed without a pause, so the frozen part first paints on screen after Restore.
  const vcl::TRect part = vcl::Rect(0, 0, block->Left() + block->Width() + 5, block->Top() + block->Height() + 5);
  // In the first round only the block's area plus 5 px is frozen; in the second, the whole form.
  // Each round uses new colours, so it cannot pass on what the round before painted.
  for (const bool partly : {true, false}) {
    SCOPED_TRACE(partly);
    auto animation = Fade(60);
    animation->FreezeControl(form, partly ? part : vcl::Rect(0, 0, form->Width(), form->Height()), nullptr);
    const vcl::TColor colour = partly ? vcl::clYellow : vcl::clSilver, fill = partly ? vcl::clNavy : vcl::clTeal;
    form->SetColor(colour);
    block->fill = fill;
    form->Invalidate();
    block->Invalidate();
    // Execute runs right after the invalidation, with no pump in between.
    animation->Execute();
    animation->Restore();
    EXPECT_TRUE(ShowsColor(block, fill));
    // The corner at (2, 2) lies inside the frozen part. The bottom-right corner lies outside it
    // when only part is frozen.
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(form->Left() + 2, form->Top() + 2) == Rgb(colour); }));
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(form->Left() + form->Width() - 3, form->Top() + form->Height() - 3) == Rgb(colour); }));
  }
}

TEST_F(AnimationFreeze, GivenSourceImageIsShownAndFreedInRestoreOrAtOnceWhenNothingIsFrozen) {
  int deleted = 0;
  auto animation = Fade(50);
  auto* image = new CountedBitmap(&deleted, 0xFF0000FF);  // blue, opaque
  // The given image is shown in place of a capture, so blue appears at (5, 5) inside the 20 x 20
  // area.
  animation->FreezeControl(block, vcl::Rect(0, 0, 20, 20), image);
  EXPECT_EQ(animation->SourceImage(), image);
  const vcl::TPoint corner = block->ClientToScreen(vcl::Point(5, 5));
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(corner.X, corner.Y) == 0x0000FF; }));

  // A second freeze while frozen deletes its image at once and keeps the first one.
  animation->FreezeControl(block, vcl::Rect(0, 0, 20, 20), new CountedBitmap(&deleted));  // already frozen
  EXPECT_EQ(deleted, 1);
  // With no control nothing is frozen, and each given image is deleted at once. Together with the
  // one above, that makes 3.
  animation->FreezeControl(nullptr, vcl::Rect(0, 0, 20, 20), new CountedBitmap(&deleted));
  animation->FreezeControlClient(nullptr, vcl::Rect(0, 0, 20, 20), new CountedBitmap(&deleted));
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(animation->SourceImage(), image);
  // Restore deletes the image it kept, bringing the count to 4.
  animation->Restore();
  EXPECT_EQ(deleted, 4);
}

TEST_F(AnimationFreeze, ForceControlUpdateRedrawsTheControlAtOnceAndIsClearedByRestore) {
  // The child's paint count shows whether the block and its children were repainted before Restore
  // returned.
  auto* child = new Swatch(block, vcl::clYellow, vcl::Bounds(5, 5, 10, 10));
  for (bool force : {false, true}) {
    auto animation = Fade(50);
    animation->FreezeControl(block, vcl::Rect(0, 0, block->Width(), block->Height()), nullptr);
    // The flag is set after freezing, and each Restore resets it to false.
    animation->SetForceControlUpdate(force);
    block->fill = force ? vcl::clTeal : vcl::clOlive;
    block->Invalidate();
    const int paints = child->paints;
    animation->Restore();
    EXPECT_FALSE(animation->ForceControlUpdate());
    // Forced: the control and its children are painted before Restore returns.
    EXPECT_EQ(child->paints > paints, force);
    EXPECT_TRUE(ShowsColor(block, block->fill));
  }
}

TEST_F(AnimationFreeze, CapturedImagesAreOpaque) {
  auto animation = Fade(50);
  animation->FreezeControl(block, vcl::Rect(0, 0, block->Width(), block->Height()), nullptr);
  // The images are checked in OnFinish because Restore frees them.
  animation->OnFinish = [&](vcl::TObject*) {
    for (TkaBitmap* b : {animation->SourceImage(), animation->DestImage()}) {
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->GetPixel(3, 3) >> 24, 255u);
    }
  };
  animation->Execute();
  animation->Restore();
}

TEST(AnimationDirect, PlaysOnTheCallersCanvasAndLeavesTheImagesToTheCaller) {
  vcl::TBitmap target;
  target.SetSize(16, 16);
  TkaBitmap before, after;
  before.SetSize(16, 16);
  before.Clear(0xFFFF0000);
  after.SetSize(16, 16);
  // 0x80 is half alpha, yet the final pixel reads plain clBlue, so the destination is drawn
  // opaque.
  after.Clear(0x800000FF);  // half transparent: made opaque when set
  // An unknown effect name still plays: both events fire and the destination image ends up on the
  // canvas.
  for (const wchar_t* effect : {L"[ FADE ] - Fade", L"no such effect"}) {
    TkaAnimation animation(nullptr);
    animation.SetEffect(effect);
    animation.SetTime(50);
    animation.SetSourceImage(&before);
    animation.SetDestImage(&after);
    int events = 0;
    animation.OnStart = animation.OnFinish = [&](vcl::TObject*) { ++events; };
    animation.ExecuteImage(target.Canvas(), 0, 0);
    EXPECT_EQ(events, 2) << effect;
    EXPECT_EQ(target.Canvas()->Pixel(8, 8), vcl::clBlue) << effect;
    EXPECT_EQ(animation.State(), ka_ani::asNormal);
    // The images belong to the caller, so they are detached before the animation goes. The after
    // bitmap keeps its size afterwards, which shows it was not freed.
    animation.SetSourceImage(nullptr);
    animation.SetDestImage(nullptr);
  }
  EXPECT_EQ(after.Width(), 16);
}

TEST(AnimationDirect, MissingOrEmptyImagesPlayNothingAndFireNoEvent) {
  TkaBitmap empty, image;
  image.SetSize(4, 4);
  vcl::TBitmap target;
  target.SetSize(4, 4);
  struct Case {
    TkaBitmap* source;
    TkaBitmap* dest;
  } cases[] = {{nullptr, &image}, {&empty, &image}, {&image, nullptr}, {&image, &empty}};
  for (const Case& c : cases) {
    TkaAnimation animation(nullptr);
    animation.SetSourceImage(c.source);
    animation.SetDestImage(c.dest);
    int events = 0;
    animation.OnStart = animation.OnFinish = [&](vcl::TObject*) { ++events; };
    animation.ExecuteImage(target.Canvas(), 0, 0);
    // Execute with nothing frozen fires no event either.
    animation.Execute();  // nothing frozen
    EXPECT_EQ(events, 0);
  }
}

// A nil canvas plays every frame without painting any, the last one included.
TEST(AnimationDirect, ANilCanvasPlaysWithoutPainting) {
  TkaBitmap before, after;
  before.SetSize(16, 16);
  after.SetSize(16, 16);
  TkaAnimation animation(nullptr);
  animation.SetEffect(L"[ FADE ] - Fade");
  animation.SetTime(60);
  animation.SetSourceImage(&before);
  animation.SetDestImage(&after);
  int events = 0;
  animation.OnStart = animation.OnFinish = [&](vcl::TObject*) { ++events; };
  animation.ExecuteImage(nullptr, 0, 0);
  EXPECT_EQ(events, 2);
  // The effect function takes the same null canvas and must return without painting.
  ka_effect::ExecuteAnimation(nullptr, 0, 0, &before, &after, &animation);
  animation.SetSourceImage(nullptr);
  animation.SetDestImage(nullptr);
}

// The blocking wait serves messages without the application's idle handling; an idle handler run
// by a message loop nested in a handler (as a modal dialog's is) that ends the transition lets the
// wait return at once, not at the next input (a timer standing for it comes after 3 s).
TEST(AnimationDirect, ATransitionEndedFromOnIdleReturnsAtOnce) {
  TkaBitmap before, after;
  before.SetSize(32, 32);
  after.SetSize(32, 32);
  vcl::TBitmap target;
  target.SetSize(32, 32);
  TkaAnimation animation(nullptr);
  animation.SetEffect(L"[ FADE ] - Fade");
  // 5000 ms, so the transition can end early only through the case's end callback.
  animation.SetTime(5000);
  // This stops every running animation slot from 0 through MaxAni, both ends included.
  const auto stop_running = [] {
    for (int i = 0; i <= ka_effect::MaxAni; ++i)
      if (ka_effect::IsAnimating(i)) ka_effect::StopMultiAnimation(i, false);
  };
  struct Case {
    const char* name;
    std::function<void()> play, end;
  } cases[] = {
      {"ExecuteImage ended by CancelExecute", [&] { animation.ExecuteImage(target.Canvas(), 0, 0); },
       [&] { animation.CancelExecute(); }},
      {"ExecuteAnimation ended by StopMultiAnimation",
       [&] { ka_effect::ExecuteAnimation(target.Canvas(), 0, 0, &before, &after, &animation); }, stop_running},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    animation.SetSourceImage(&before);
    animation.SetDestImage(&after);
    bool nested = false, ended = false, idle_outside_nested = false;
    ULONGLONG ended_at = 0;
    // OnIdle acts only inside the nested loop. There it runs the end callback once and notes the
    // time.
    vcl::Application->OnIdle = [&](vcl::TObject*, bool&) {
      if (!nested) {
        idle_outside_nested = true;
        return;
      }
      if (ended) return;
      ended = true;
      ended_at = GetTickCount64();
      c.end();
    };
    vcl::TTimer nested_loop(nullptr), next_input(nullptr);
    nested_loop.SetInterval(60);
    // At 60 ms this handler runs its own message loop until the end, as a modal dialog's would.
    // That loop's idle processing calls OnIdle.
    nested_loop.SetOnTimer([&](vcl::TObject*) {
      nested_loop.SetEnabled(false);
      nested = true;
      while (!ended) vcl::Application->HandleMessage();
      nested = false;
    });
    bool input_came = false;
    // This timer stands for input arriving after 3 s. If the wait woke only on such input,
    // input_came would be set.
    next_input.SetInterval(3000);
    next_input.SetOnTimer([&](vcl::TObject*) {
      next_input.SetEnabled(false);
      input_came = true;
    });
    nested_loop.SetEnabled(true);
    next_input.SetEnabled(true);
    c.play();
    const ULONGLONG returned_at = GetTickCount64();
    vcl::Application->OnIdle = nullptr;
    EXPECT_TRUE(ended);
    EXPECT_FALSE(idle_outside_nested) << "OnIdle ran between the ticks of the transition";
    EXPECT_FALSE(input_came) << "the wait slept until the next input";
    // Less than 1 s may pass between the end and the return.
    EXPECT_LT(returned_at - ended_at, 1000u);
    animation.SetSourceImage(nullptr);
    animation.SetDestImage(nullptr);
  }
}

// ---- Under a steady message load -----------------------------------------------------------------

namespace ani_load_test {

using AnimationUnderLoad = ShownForm;

// A load on the message queue: Tick runs for each of its messages, which come from a 10 ms timer
// or, Posted, each posted by the one before. It stops by itself after a few hundred, so that a
// wait held by it ends anyway.
class SteadyLoad {
 public:
  SteadyLoad(std::function<void()> Tick, bool Posted) {
    // The hidden window's handler takes timer and WM_APP messages as ticks; every other message
    // goes to default handling.
    window_ = vcl::AllocateHWnd([this, Tick, Posted](vcl::TMessage& m) {
      if (m.Msg != WM_TIMER && m.Msg != WM_APP) {
        m.Result = DefWindowProcW(window_, m.Msg, m.WParam, m.LParam);
        return;
      }
      // Messages that arrive after Stop are ignored.
      if (!running_) return;
      Tick();
      // Posted mode posts the next message from each tick, so only one is ever queued.
      if (++ticks_ == kTicks) Stop();
      else if (Posted) PostMessageW(window_, WM_APP, 0, 0);
    });
    // The load starts with a first posted message or with timer id 1 firing every 10 ms, the id
    // Stop kills.
    if (Posted) PostMessageW(window_, WM_APP, 0, 0);
    else SetTimer(window_, 1, 10, nullptr);
  }
  ~SteadyLoad() {
    // The load is stopped before its window is freed, so no timer is left aiming at a freed
    // window.
    Stop();
    vcl::DeallocateHWnd(window_);
  }
  bool Running() const { return running_; }
  int Ticks() const { return ticks_; }
  void Stop() {
    running_ = false;
    KillTimer(window_, 1);
  }

 private:
  // At 15 ms per tick, 300 ticks take at least 4.5 s, so a 100 ms fade returning while the load
  // still runs has not waited for the load.
  static constexpr int kTicks = 300;
  HWND window_ = nullptr;
  bool running_ = true;
  int ticks_ = 0;
};

// Controls the custom style paints: each switch of the style repaints them.
void AddStyledControls(vcl::TForm* Form) {
  for (int i = 0; i < 4; ++i) {
    // Four columns 55 px apart, at x = 10, 65, 120 and 175.
    auto* memo = controls_test::Place<vcl::TMemo>(Form, vcl::Bounds(10 + 55 * i, 80, 50, 70));
    memo->SetScrollBars(vcl::ssBoth);
    for (int line = 0; line < 20; ++line) memo->Lines()->Add(L"a line of the memo");
    auto* combo = controls_test::Place<vcl::TComboBox>(Form, vcl::Bounds(10 + 55 * i, 130, 50, 24));
    combo->Items()->Add(L"one");
    combo->SetItemIndex(0);
  }
}

TEST_F(AnimationUnderLoad, ABlockingTransitionReturnsWhileTheLoadGoesOn) {
  AddStyledControls(form);
  bool night = false;
  struct Case {
    const char* name;
    std::function<void()> tick;
    bool posted;
  } cases[] = {
      {"a 10 ms timer whose handler takes 15 ms", [] { Sleep(15); }, false},
      {"a message of 15 ms posted again by its handler", [] { Sleep(15); }, true},
      {"the custom style switched every 10 ms",
       [&] {
         // Each tick alternates between NightStyle and a null style, so the styled controls
         // repaint every 10 ms.
         night = !night;
         vcl::TStyleManager::SetStyle(night ? &vcl::NightStyle() : nullptr);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto animation = Fade(100);
    animation->FreezeControl(block, vcl::Rect(0, 0, block->Width(), block->Height()), nullptr);
    // Only the new look is set here; it shows after Restore.
    block->fill = vcl::clBlue;
    {
      // The load is scoped, so its window and timer are gone before Restore.
      SteadyLoad load(c.tick, c.posted);
      animation->Execute();
      EXPECT_TRUE(load.Running()) << "returned only when the load stopped";
      EXPECT_GT(load.Ticks(), 0);
    }
    animation->Restore();
    // The style is reset so that the next case, and later tests, start without NightStyle.
    vcl::TStyleManager::SetStyle(nullptr);
    EXPECT_TRUE(ShowsColor(block, vcl::clBlue));
  }
}

}  // namespace ani_load_test
