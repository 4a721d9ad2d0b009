// Thousands of animating controls created and destroyed, idle and mid-transition: GDI and USER
// objects and free slots end where they started.
#include <gtest/gtest.h>

#include <functional>

#include "controls/ka_buttonlabel.h"
#include "controls/ka_labels.h"
#include "controls/ka_xbutton.h"
#include "tests/controls/look_fixture.h"

namespace {

using namespace look_test;
using namespace ka_controls;

struct Kind {
  const char* name;
  std::function<vcl::TControl*(vcl::TForm*, ka_ani::TkaAnimation*)> make;
  // Starts the control's transition.
  std::function<void(vcl::TControl*)> change;
};

template <class Control>
vcl::TControl* Make(vcl::TForm* Form, ka_ani::TkaAnimation* Animation) {
  auto* c = new Control(Form);
  c->SetAnimation(Animation);
  return c;
}
void Hover(vcl::TControl* c) { c->Perform(vcl::CM_MOUSEENTER); }
void NewCaption(vcl::TControl* c) { static_cast<TkaCustomEffectLabel*>(c)->ChangeText(L"new"); }

const Kind kKinds[] = {
    {"picture button", Make<TkaXButton>, Hover},
    {"glow label", Make<TkaXLabel>, NewCaption},
    {"reflection label", Make<TkaReflectLabel>, NewCaption},
    {"button label", Make<TkaButtonLabel>, Hover},
};

class AnimatedLeakTest : public LookTest {};

TEST_F(AnimatedLeakTest, ControlsGiveBackTheirSlotsAndObjects) {
  // Warm up whatever the platform makes once (fonts, brushes, caches).
  for (const Kind& kind : kKinds) {
    vcl::TControl* c = kind.make(form.get(), animation);
    c->SetBounds(0, 0, 8, 8);
    c->SetParent(form.get());
    kind.change(c);
    Tick();
    delete c;
  }
  Pump(20);
  const int slots = FreeSlots();
  ReserveWindowDCs();  // windows painted at once take window DCs the system keeps
  const DWORD gdi = GdiObjects(), user = UserObjects();
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    // Idle: more controls than there are slots.
    for (int i = 0; i < 10000; ++i) delete kind.make(form.get(), animation);
    EXPECT_EQ(FreeSlots(), slots);
    // Destroyed mid-transition, with the timer ticking over the survivors.
    for (int i = 0; i < 300; ++i) {
      vcl::TControl* c = kind.make(form.get(), animation);
      c->SetBounds(i % 100, i % 50, 8, 8);
      c->SetParent(form.get());
      kind.change(c);
      if (i % 3 == 0) Tick();
      delete c;
    }
    Tick();
    EXPECT_EQ(FreeSlots(), slots);
  }
  Pump(20);
  EXPECT_EQ(GdiObjects(), gdi);
  EXPECT_EQ(UserObjects(), user);
}

}  // namespace
