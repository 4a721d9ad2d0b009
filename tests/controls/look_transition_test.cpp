// The transition of a control's look in its own slot: the slot's life, running out of slots, the
// animation going away mid-transition, transitions that cannot play, and the frames on screen.
#include <gtest/gtest.h>

#include "controls/ka_animated_control.h"
#include "tests/controls/look_fixture.h"

namespace {

using namespace look_test;
using ka_bitmap::TkaBitmap;

// A control that shows one colour and changes it through the shared pattern.
class Lamp : public vcl::TGraphicControl {
 public:
  Lamp(vcl::TWinControl* Parent, ka_ani::TkaAnimation* Animation) : vcl::TGraphicControl(nullptr) {
    SetBoundsRect(vcl::Rect(10, 10, 50, 40));
    SetParent(Parent);
    transition.SetAnimation(Animation);
  }
  void Switch(vcl::TColor Color) {
    auto draw = [this](TkaBitmap* Image) {
      Image->Canvas()->Brush()->SetColor(colour);
      Image->Canvas()->FillRect(vcl::Rect(0, 0, Width(), Height()));
    };
    if (!transition.Play(Canvas(), 0, 0, Width(), Height(), draw, [&] { colour = Color; }, draw)) Repaint();
  }
  ka_controls::TkaLookTransition transition{this};
  vcl::TColor colour = vcl::clRed;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(colour);
    Canvas()->FillRect(vcl::Rect(0, 0, Width(), Height()));
  }
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override {
    inherited::Notification(AComponent, Operation);
    transition.Notification(AComponent, Operation);
  }
};

class LookTransitionTest : public LookTest {};

TEST_F(LookTransitionTest, FramesBlendOnTheWindowAndTheLastIsTheNewLook) {
  Lamp lamp(form.get(), animation);
  Repaint();
  ASSERT_EQ(WindowPixel(30, 25), 0xFF0000u);
  lamp.Switch(vcl::clBlue);
  const int32_t slot = lamp.transition.AniIndex();
  ASSERT_TRUE(ka_effect::IsAnimating(slot));
  Tick();
  const uint32_t first = WindowPixel(30, 25);
  EXPECT_GT(Red(first), 0x80) << std::hex << first;  // 20 %: mostly the old red
  EXPECT_GT(Blue(first), 0x10) << std::hex << first;
  EXPECT_EQ(TickToEnd(slot), 4);
  EXPECT_EQ(WindowPixel(30, 25), 0x0000FFu);
  // The control does not repaint after the start: what it paints now is the same look.
  Repaint();
  EXPECT_EQ(WindowPixel(30, 25), 0x0000FFu);
}

TEST_F(LookTransitionTest, TheSlotIsReservedForTheControlsLifeAndGivenBack) {
  const int free_before = FreeSlots();
  {
    Lamp lamp(form.get(), animation);
    EXPECT_GE(lamp.transition.AniIndex(), 0);
    EXPECT_TRUE(ka_effect::detail::SlotReserved(lamp.transition.AniIndex()));
    EXPECT_EQ(FreeSlots(), free_before - 1);
    // Destroyed mid-transition: the slot stops before the images go, and no later tick draws.
    lamp.Switch(vcl::clBlue);
    Tick();
    ASSERT_TRUE(lamp.transition.Animating());
  }
  EXPECT_EQ(FreeSlots(), free_before);
  for (int i = 0; i < 3; ++i) Tick();
}

TEST_F(LookTransitionTest, AControlThatFoundNoSlotGetsOneWhenOneIsFree) {
  std::vector<int32_t> taken;
  for (int32_t i; (i = ka_effect::ReserveIndex()) >= 0;) taken.push_back(i);
  Lamp lamp(form.get(), animation);
  EXPECT_EQ(lamp.transition.AniIndex(), -1);
  // Nothing plays: the new look is painted at once.
  lamp.Switch(vcl::clBlue);
  EXPECT_FALSE(lamp.transition.Animating());
  Pump(20);
  EXPECT_EQ(WindowPixel(30, 25), 0x0000FFu);

  ka_effect::ReleaseReserved(taken.back());
  lamp.Switch(vcl::clLime);
  EXPECT_EQ(lamp.transition.AniIndex(), taken.back());
  EXPECT_TRUE(lamp.transition.Animating());
  taken.pop_back();
  for (int32_t i : taken) ka_effect::ReleaseReserved(i);
}

TEST_F(LookTransitionTest, RemovingTheAnimationStopsTheTransitionFirst) {
  Lamp lamp(form.get(), animation);
  lamp.Switch(vcl::clBlue);
  Tick();
  const int32_t slot = lamp.transition.AniIndex();
  ASSERT_TRUE(ka_effect::IsAnimating(slot));
  delete animation;
  animation = nullptr;
  EXPECT_FALSE(ka_effect::IsAnimating(slot));
  EXPECT_EQ(lamp.transition.Animation(), nullptr);
  Tick();
  // Without an animation the looks change by repainting.
  lamp.Switch(vcl::clLime);
  Pump(20);
  EXPECT_EQ(WindowPixel(30, 25), 0x00FF00u);
}

TEST_F(LookTransitionTest, AnotherAnimationStopsTheRunningTransition) {
  Lamp lamp(form.get(), animation);
  lamp.Switch(vcl::clBlue);
  ASSERT_TRUE(lamp.transition.Animating());
  auto* other = new ka_ani::TkaAnimation(form.get());
  lamp.transition.SetAnimation(other);
  EXPECT_FALSE(lamp.transition.Animating());
}

// Whatever keeps a transition from playing, the state changes and the new look shows.
TEST_F(LookTransitionTest, WhenNothingCanPlayTheNewLookIsPainted) {
  struct Case {
    const char* name;
    const wchar_t* effect;
    bool animation, parent, visible;
  };
  for (const Case& c : {Case{"unknown effect", L"No such effect", true, true, true},
                        Case{"empty effect", L"", true, true, true}, Case{"no animation", EvenFade(), false, true, true},
                        Case{"no parent", EvenFade(), true, false, true}, Case{"hidden", EvenFade(), true, true, false}}) {
    SCOPED_TRACE(c.name);
    animation->SetEffect(c.effect);
    Lamp lamp(form.get(), c.animation ? animation : nullptr);
    Repaint();
    if (!c.parent) lamp.SetParent(nullptr);
    lamp.SetVisible(c.visible);
    lamp.Switch(vcl::clBlue);
    EXPECT_EQ(lamp.colour, vcl::clBlue);
    EXPECT_FALSE(lamp.transition.Animating());
    if (c.parent && c.visible) {
      Pump(20);
      EXPECT_EQ(WindowPixel(30, 25), 0x0000FFu);
    }
  }
}

}  // namespace
