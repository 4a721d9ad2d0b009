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

const Kind kKinds[] = {
    {"picture button",
     [](vcl::TForm* f, ka_ani::TkaAnimation* a) {
       auto* c = new TkaXButton(f);
       c->SetAnimation(a);
       return c;
     },
     [](vcl::TControl* c) { c->Perform(vcl::CM_MOUSEENTER); }},
    {"glow label",
     [](vcl::TForm* f, ka_ani::TkaAnimation* a) {
       auto* c = new TkaXLabel(f);
       c->SetAnimation(a);
       return c;
     },
     [](vcl::TControl* c) { static_cast<TkaXLabel*>(c)->ChangeText(L"new"); }},
    {"reflection label",
     [](vcl::TForm* f, ka_ani::TkaAnimation* a) {
       auto* c = new TkaReflectLabel(f);
       c->SetAnimation(a);
       return c;
     },
     [](vcl::TControl* c) { static_cast<TkaReflectLabel*>(c)->ChangeText(L"new"); }},
    {"button label",
     [](vcl::TForm* f, ka_ani::TkaAnimation* a) {
       auto* c = new TkaButtonLabel(f);
       c->SetAnimation(a);
       return c;
     },
     [](vcl::TControl* c) { c->Perform(vcl::CM_MOUSEENTER); }},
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
