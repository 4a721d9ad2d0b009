// Timers served by the message loop, modal forms and their results, and the close actions.
#include <gtest/gtest.h>

#include <memory>

#include "tests/common/controls_fixtures.h"
#include "vcl/extctrls.h"

namespace {

using namespace controls_test;

TEST(Timer, TwentyMillisecondTimerTicksWhileMessagesAreServed) {
  vcl::TTimer timer(nullptr);
  int ticks = 0;
  timer.SetInterval(20);
  timer.SetOnTimer([&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  });
  const ULONGLONG start = GetTickCount64();
  // PumpUntil gives up after two seconds, so a timer that never fires fails here instead of
  // hanging the test; ticks only come while ProcessMessages is being called.
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 5; }, 2000));
  EXPECT_GE(GetTickCount64() - start, 80u);  // five ticks take about 100 ms, not less

  struct Case {
    const char* what;
    std::function<void()> change;
  } silencers[] = {
      {"disabled", [&] { timer.SetEnabled(false); }},
      {"interval 0", [&] { timer.SetInterval(0); }},
      {"no handler", [&] { timer.SetOnTimer(nullptr); }},
  };
  // Each case first restores a working timer (enabled, 20 ms, a counting handler), so the one
  // change under test is the only thing that can silence it.
  for (auto& c : silencers) {
    SCOPED_TRACE(c.what);
    timer.SetEnabled(true);
    timer.SetInterval(20);
    timer.SetOnTimer([&](vcl::TObject*) { ++ticks; });
    c.change();
    vcl::Application->ProcessMessages();  // a tick already queued is served here
    // The count is taken after the queued tick is drained, so 120 ms of pumping, six intervals,
    // must add no tick at all.
    const int before = ticks;
    Pump(120);
    EXPECT_EQ(ticks, before);
  }
}

class ModalTest : public testing::Test {
 protected:
  void SetUp() override {
    // Exceptions thrown inside the modal loop become test failures instead of a message box that
    // would stall ShowModal.
    FailOnException();
    form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBounds(100, 100, 200, 120);
  }
  // On every tick of a 20 ms timer, does what the test wants to the modal form.
  void OnTick(std::function<void(int tick)> action) {
    // ShowModal does not return until the form closes, so a timer serving inside its loop is what
    // drives the test; ticks counts calls starting at 1.
    timer = std::make_unique<vcl::TTimer>(nullptr);
    timer->SetInterval(20);
    timer->SetOnTimer([this, action](vcl::TObject*) { action(++ticks); });
  }
  std::unique_ptr<vcl::TForm> form;
  std::unique_ptr<vcl::TTimer> timer;
  int ticks = 0;
};

TEST_F(ModalTest, ReturnsTheModalResultAndDisablesOtherFormsMeanwhile) {
  vcl::TForm other(nullptr);
  other.Show();
  bool other_enabled_during = true;
  // On tick 3 the loop is running, so the other form's enabled state is sampled there before the
  // modal result ends the loop.
  OnTick([&](int tick) {
    if (tick != 3) return;
    other_enabled_during = IsWindowEnabled(other.Handle()) != FALSE;
    EXPECT_TRUE(form->Showing());
    form->SetModalResult(vcl::mrOk);
  });
  EXPECT_EQ(form->ShowModal(), vcl::mrOk);
  EXPECT_FALSE(other_enabled_during);
  // After ShowModal returns, the other form is enabled again and the modal form is hidden.
  EXPECT_TRUE(IsWindowEnabled(other.Handle()));
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
}

TEST_F(ModalTest, CloseGivesCancelAndCloseQueryCanRefuse) {
  int queries = 0;
  form->OnCloseQuery = [&](vcl::TObject*, bool& can_close) { can_close = ++queries > 1; };
  OnTick([&](int tick) {
    if (tick == 2 || tick == 4) form->Close();  // the second time the query gives way
  });
  // Close with no modal result set ends the loop with mrCancel; the first Close on tick 2 is
  // refused by OnCloseQuery, the one on tick 4 goes through.
  EXPECT_EQ(form->ShowModal(), vcl::mrCancel);
  EXPECT_EQ(queries, 2);  // refused once, then closed
  EXPECT_GE(ticks, 4);
}

TEST_F(ModalTest, AVisibleFormCannotBeMadeModal) {
  form->Show();
  EXPECT_THROW(form->ShowModal(), vcl::EInvalidOperation);
}

TEST(Form, CloseActions) {
  struct Case {
    vcl::TCloseAction action;
    bool visible_after;
    bool freed;
  } cases[] = {{vcl::caNone, true, false}, {vcl::caHide, false, false}, {vcl::caMinimize, true, false},
               {vcl::caFree, false, true}};
  // OnClose is offered caHide and replaces it with the case's action, so each action is seen
  // through a real WM_CLOSE.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    auto* form = new vcl::TForm(nullptr);
    bool freed = false;
    form->OnDestroy = [&](vcl::TObject*) { freed = true; };
    form->OnClose = [&](vcl::TObject*, vcl::TCloseAction& action) {
      EXPECT_EQ(action, vcl::caHide);
      action = c.action;
    };
    form->Show();
    SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
    vcl::Application->ProcessMessages();
    EXPECT_EQ(freed, c.freed);
    // With caFree the form is already gone, so it must not be touched or deleted again.
    if (freed) continue;
    EXPECT_EQ(form->Visible(), c.visible_after);
    EXPECT_EQ(form->WindowState() == vcl::wsMinimized, c.action == vcl::caMinimize);
    delete form;
  }
}

TEST(Form, ScreenListsTheOpenForms) {
  // Earlier tests may leave forms open, so positions are counted from before; new forms are
  // expected at the end in creation order.
  const int before = vcl::Screen->FormCount();
  {
    vcl::TForm a(nullptr), b(nullptr);
    ASSERT_EQ(vcl::Screen->FormCount(), before + 2);
    EXPECT_EQ(vcl::Screen->Forms(before), &a);
    EXPECT_EQ(vcl::Screen->Forms(before + 1), &b);
  }
  // Leaving the scope destroys both forms, which drop out of the list, so index before is out of
  // range.
  EXPECT_EQ(vcl::Screen->FormCount(), before);
  EXPECT_THROW(vcl::Screen->Forms(before), vcl::EListError);
  // The display's size, whatever display the tests run on.
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ(vcl::Screen->Width(), desktop.right - desktop.left);
  EXPECT_EQ(vcl::Screen->Height(), desktop.bottom - desktop.top);
}

}  // namespace
