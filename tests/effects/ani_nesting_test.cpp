// TkaAnimation where several users meet: two animations on one control, calls from handlers run
// while a transition plays, and the form or the animation freed in the middle of a transition.
#include <gtest/gtest.h>

#include <vector>

#include "ani_fixture.h"
#include "effects/ka_effect_pool.h"
#include "tests/common/gui_resources.h"

using namespace ani_test;
using ka_ani::TkaAnimation;

namespace {

vcl::TRect Whole(vcl::TControl* c) { return vcl::Rect(0, 0, c->Width(), c->Height()); }

// Free animation slots now: every free one is reserved, counted and given back.
int FreeSlots() {
  std::vector<int> taken;
  for (int i; (i = ka_effect::ReserveIndex()) >= 0;) taken.push_back(i);
  for (int i : taken) ka_effect::ReleaseReserved(i);
  return static_cast<int>(taken.size());
}

}  // namespace

using AnimationSharing = ShownForm;

TEST_F(AnimationSharing, SecondAnimationOnAFrozenControlLeavesTheFirstFreezeAlone) {
  auto first = Fade(100), second = Fade(100);
  first->FreezeControl(block, Whole(block), nullptr);
  second->FreezeControl(block, Whole(block), nullptr);
  EXPECT_TRUE(second->IsControlFrozen(block));  // it records the control, without a window
  block->fill = vcl::clBlue;
  block->Invalidate();

  int played = 0;
  second->OnStart = [&](vcl::TObject*) { ++played; };
  second->Execute();  // no freeze window of its own: nothing
  second->Restore();
  EXPECT_EQ(played, 0);
  EXPECT_EQ(second->SourceImage(), nullptr);
  controls_test::Pump(50);
  EXPECT_EQ(ScreenAt(block), Rgb(vcl::clRed)) << "the first freeze window is still in place";

  first->Execute();
  first->Restore();
  EXPECT_TRUE(ShowsColor(block, vcl::clBlue));
}

TEST_F(AnimationSharing, CallsFromHandlersDuringTheTransitionNeverFreeWhatItReads) {
  // A control changed again while its transition plays (a notebook clicked twice): the nested
  // freeze does nothing, the nested Execute is refused, the nested Restore ends the transition.
  struct Case {
    const char* name;
    bool nested_restore;
  } cases[] = {{"nested execute only", false}, {"nested execute and restore", true}};
  for (const Case& c : cases) {
    block->fill = vcl::clRed;
    block->Repaint();
    auto animation = Fade(300);
    animation->FreezeControl(block, Whole(block), nullptr);
    block->fill = vcl::clBlue;
    block->Invalidate();
    int starts = 0;
    const auto change_again = [&] {
      EXPECT_EQ(animation->State(), ka_ani::asExecuting);
      animation->FreezeControl(block, Whole(block), nullptr);
      block->fill = vcl::clMaroon;
      block->Invalidate();
      animation->Execute();
      if (c.nested_restore) animation->Restore();
    };
    DuringTransition again(change_again, 60, false);
    animation->OnStart = [&](vcl::TObject*) {
      ++starts;
      again.Arm();
    };
    animation->Execute();
    animation->Restore();
    EXPECT_TRUE(again.ran) << c.name;
    EXPECT_EQ(starts, 1) << c.name;
    EXPECT_TRUE(ShowsColor(block, vcl::clMaroon)) << c.name;
  }
}

TEST_F(AnimationSharing, AnimationDestroyedDuringItsTransitionStopsAndLiftsItsFreeze) {
  const int free_before = FreeSlots();
  auto* animation = Fade(400).release();
  animation->FreezeControl(block, Whole(block), nullptr);
  block->fill = vcl::clBlue;
  block->Invalidate();
  DuringTransition destroy([&] { delete animation; }, 60, false);
  animation->OnStart = [&](vcl::TObject*) { destroy.Arm(); };
  animation->Execute();  // returns once the destroyed animation's transition stopped
  EXPECT_TRUE(destroy.ran);
  EXPECT_EQ(FreeSlots(), free_before);
  EXPECT_TRUE(ShowsColor(block, vcl::clBlue));
}

TEST(AnimationFormFreed, FormFreedDuringABlockingTransition) {
  // The form goes from a handler while the animation plays on it; the animation belongs to the
  // form (and goes with it) or lives on.
  struct Case {
    const char* name;
    bool owned_by_form;
    bool freeze_whole_form;
  } cases[] = {{"child, animation of the form", true, false},
               {"child, animation of its own", false, false},
               {"whole form, animation of the form", true, true},
               {"whole form, animation of its own", false, true}};
  controls_test::FailOnException();
  const int free_before = FreeSlots();
  for (const Case& c : cases) {
    auto* form = new vcl::TForm(nullptr);
    form->SetBorderStyle(vcl::bsNone);
    form->SetBounds(80, 80, 200, 140);
    auto* block = new Block(form, vcl::clRed, vcl::Bounds(10, 10, 80, 60));
    form->Show();
    ASSERT_TRUE(ShowsColor(block, vcl::clRed));
    auto* animation = new TkaAnimation(c.owned_by_form ? form : nullptr);
    animation->SetEffect(L"[ FADE ] - Fade");
    animation->SetTime(400);
    vcl::TControl* frozen = c.freeze_whole_form ? static_cast<vcl::TControl*>(form) : block;
    animation->FreezeControl(frozen, Whole(frozen), nullptr);
    block->fill = vcl::clBlue;
    block->Invalidate();
    DuringTransition free_form([&] { delete form; }, 60, false);
    animation->OnStart = [&](vcl::TObject*) { free_form.Arm(); };
    animation->Execute();
    EXPECT_TRUE(free_form.ran) << c.name;
    if (!c.owned_by_form) {
      EXPECT_FALSE(animation->IsControlFrozen(nullptr)) << c.name;
      animation->Restore();
      delete animation;
    }
    controls_test::Pump(50);
    EXPECT_EQ(FreeSlots(), free_before) << c.name;
  }
}

TEST(AnimationResources, TenThousandAnimationsWithFreezesLeaveNothingBehind) {
  controls_test::FailOnException();
  vcl::TForm form(nullptr);
  form.SetBounds(100, 100, 200, 120);
  auto* panel = new Block(&form, vcl::clRed, vcl::Bounds(0, 0, 120, 80));
  auto* inner = new Block(panel, vcl::clBlue, vcl::Bounds(4, 4, 60, 40));
  auto* swatch = new Swatch(panel, vcl::clLime, vcl::Bounds(80, 10, 30, 30));
  form.Show();
  controls_test::Pump(50);
  ka_ani::TkaAnimationList list(nullptr);
  ka_bitmap::TkaBitmap picture;
  picture.SetSize(8, 8);

  // Every animation joins a list or not and is given images; every 25th freezes a control (a
  // real window each time, so the run stays short), and those end in every way in turn.
  const auto round = [&](int i) {
    auto* animation = new TkaAnimation(nullptr);
    if (i % 2) list.Insert(animation);
    animation->SetSourceImage(&picture);
    animation->SetDestImage(&picture);
    animation->SetSourceImage(nullptr);
    animation->SetDestImage(nullptr);
    if (i % 25 == 0) {
      const int way = i / 25;
      vcl::TControl* target = way % 3 == 0 ? static_cast<vcl::TControl*>(swatch) : inner;
      auto* given = way % 2 ? new ka_bitmap::TkaBitmap() : nullptr;
      if (given) given->SetSize(target->Width(), target->Height());
      animation->FreezeControl(target, Whole(target), given);
      if (way % 4 == 1) animation->Restore();
      if (way % 5 == 2) {
        auto* second = new TkaAnimation(nullptr);  // a second freeze of the same control
        second->FreezeControl(target, Whole(target), nullptr);
        delete second;
      }
    }
    delete animation;  // frozen or not
  };
  for (int i = 0; i < 300; ++i) round(i);  // warms the caches up
  ReserveWindowDCs();  // windows painted at once take window DCs the system keeps
  // Frame memory kept from earlier transitions goes after a quiet while, maybe during the rounds.
  ka_effect::detail::ReleaseFrameMemory();
  const DWORD gdi = GdiObjects(), user = UserObjects();
  const int slots = FreeSlots();
  for (int i = 0; i < 10000; ++i) round(i);
  controls_test::Pump(20);
  ka_effect::detail::ReleaseFrameMemory();  // what the captures keep for the next ones
  EXPECT_EQ(GdiObjects(), gdi);
  EXPECT_EQ(UserObjects(), user);
  EXPECT_EQ(FreeSlots(), slots);
  EXPECT_EQ(list.Count(), 0);
}
