// Drag and drop and docking with the real mouse: automatic drags of windowed and windowless
// controls, the events with their source and position, the cursor feedback, cancelling, docking
// onto a dock site, floating in a tool window and docking back, and no handles left behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/controls_fixtures.h"
#include "tests/common/gui_resources.h"
#include "vcl/controls_dragdock.h"
#include "vcl/free_watch.h"

namespace {

using namespace controls_test;

// Shows a borderless form at screen position 200,200 holding a windowless red swatch and a
// windowed blue block on the left and a green block as drop target on the right, all driven with
// the real mouse.
class DragTest : public testing::Test {
 protected:
  void SetUp() override {
    FailOnException();
    // The pointer starts in a corner away from the form, so no earlier position leaves it over the
    // form when the form shows.
    MovePointer({5, 5});
    form = BorderlessForm(vcl::Bounds(200, 200, 400, 250));
    graphic = new Swatch(form.get(), vcl::clRed, vcl::Rect(10, 10, 60, 60));
    windowed = new Block(form.get(), vcl::clBlue, vcl::Rect(10, 100, 60, 150));
    target = new Block(form.get(), vcl::clGreen, vcl::Rect(200, 20, 300, 120));
    form->Show();
    // Gives the form time to show and paint before the tests send mouse input.
    Pump(100);
  }
  void TearDown() override {
    // Ending any drag and releasing the left button here keeps a failed test from leaving a drag
    // running or the button held down for the next test.
    vcl::CancelDrag();
    SendButton(MOUSEEVENTF_LEFTUP);
    Pump(20);
    form.reset();
  }

  // Client coordinates map to the screen by adding 200, the form's left and top; this holds
  // because the form has no border or caption.
  POINT At(int x, int y) { return {200 + x, 200 + y}; }  // a point of the form's client area
  // Moves the pointer in a few steps, serving messages after each.
  void MoveTo(POINT p) {
    POINT from;
    GetCursorPos(&from);
    // Takes four steps, each a quarter of the way, with integer division: from (5,5) to (205,205)
    // the pointer visits 55, 105, 155 and 205, so controls between the two points see it pass over
    // them.
    for (int i = 1; i <= 4; ++i) {
      MovePointer({from.x + (p.x - from.x) * i / 4, from.y + (p.y - from.y) * i / 4});
      Pump(25);
    }
  }
  void Press(POINT p) {
    MoveTo(p);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    Pump(50);
  }
  void Release() {
    SendButton(MOUSEEVENTF_LEFTUP);
    Pump(80);
  }

  // The form owns the three controls below, so the raw pointers stay valid until form is reset,
  // unless a test frees one itself.
  std::unique_ptr<vcl::TForm> form;
  Swatch* graphic;
  Block* windowed;
  Block* target;
};

TEST_F(DragTest, AnAutomaticDragOfEitherKindOfControlDropsOnTheControlThatAccepts) {
  // Both kinds run the same steps; the mode is set back to manual at the end so the other control
  // does not also start dragging.
  for (vcl::TControl* source : std::vector<vcl::TControl*>{graphic, windowed}) {
    SCOPED_TRACE(source == graphic ? "windowless" : "windowed");
    std::vector<std::string> log;
    vcl::TObject* dropped_source = nullptr;
    vcl::TPoint drop{};
    source->SetDragMode(vcl::dmAutomatic);
    target->OnDragOver = [&](vcl::TObject*, vcl::TObject* src, int, int, vcl::TDragState state, bool& accept) {
      // Repeated "over" events collapse into one entry, so the log shows the order of event kinds
      // rather than how many moves happened.
      if (log.empty() || log.back() != "over") log.push_back(state == vcl::dsDragLeave ? "leave" : "over");
      // Only the current source is accepted, and this decides the drag cursor checked below.
      accept = src == source;
    };
    target->OnDragDrop = [&](vcl::TObject*, vcl::TObject* src, int x, int y) {
      log.push_back("drop");
      dropped_source = src;
      drop = {x, y};
    };
    vcl::TObject* ended_on = nullptr;
    source->OnEndDrag = [&](vcl::TObject*, vcl::TObject* t, int, int) {
      log.push_back("end");
      ended_on = t;
    };
    int clicks = 0;
    source->OnClick = [&](vcl::TObject*) { ++clicks; };

    // Pressing 20 pixels inside the control starts the automatic drag at once, with no threshold.
    Press(At(source->Left() + 20, source->Top() + 20));
    EXPECT_TRUE(source->Dragging());
    EXPECT_EQ(vcl::DragControl(), source);
    MoveTo(At(120, 200));  // over the form, which takes nothing
    // The form has no OnDragOver, so nothing accepts and the no-drop cursor shows.
    EXPECT_EQ(GetCursor(), vcl::Screen->Cursors(vcl::crNoDrop));
    MoveTo(At(230, 50));
    EXPECT_EQ(GetCursor(), vcl::Screen->Cursors(vcl::crDrag));
    Release();
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(log, (std::vector<std::string>{"over", "drop", "end"}));
    EXPECT_EQ(dropped_source, source);
    // The pointer is at form position 230,50 and the target's top left is at 200,20, so the drop
    // lands at 30,30 in the target's coordinates.
    EXPECT_EQ(drop.X, 30);
    EXPECT_EQ(drop.Y, 30);
    EXPECT_EQ(ended_on, target);
    // A press that becomes a drag must not also count as a click.
    EXPECT_EQ(clicks, 0);
    source->SetDragMode(vcl::dmManual);
  }
}

TEST_F(DragTest, ADropWhereNothingAcceptsOrACancelEndsWithoutTarget) {
  graphic->SetDragMode(vcl::dmAutomatic);
  graphic->SetDragCursor(vcl::crHandPoint);
  int drops = 0, ends = 0;
  vcl::TObject* ended_on = target;
  // y is in the target's coordinates: form y 40 is target y 20, which is accepted, and form y 100
  // is target y 80, which is refused.
  target->OnDragOver = [&](vcl::TObject*, vcl::TObject*, int, int y, vcl::TDragState, bool& accept) { accept = y < 50; };
  target->OnDragDrop = [&](vcl::TObject*, vcl::TObject*, int, int) { ++drops; };
  graphic->OnEndDrag = [&](vcl::TObject*, vcl::TObject* t, int, int) {
    ++ends;
    ended_on = t;
  };
  Press(At(30, 30));
  MoveTo(At(230, 40));
  EXPECT_EQ(GetCursor(), vcl::Screen->Cursors(vcl::crHandPoint));  // the control's own drag cursor
  MoveTo(At(230, 100));  // on the target, which refuses here
  EXPECT_EQ(GetCursor(), vcl::Screen->Cursors(vcl::crNoDrop));
  Release();
  EXPECT_EQ(drops, 0);
  EXPECT_EQ(ends, 1);
  // With no accepting control under the pointer, the end-drag event gets no target.
  EXPECT_EQ(ended_on, nullptr);

  // Esc and the right button cancel.
  Press(At(30, 30));
  MoveTo(At(230, 40));
  // CancelDrag ends the drag at once, before the button is released.
  vcl::CancelDrag();
  EXPECT_FALSE(graphic->Dragging());
  Release();
  Press(At(30, 30));
  MoveTo(At(230, 40));
  // A right click during a left-button drag is expected to cancel it.
  SendButton(MOUSEEVENTF_RIGHTDOWN);
  SendButton(MOUSEEVENTF_RIGHTUP);
  Pump(50);
  EXPECT_FALSE(graphic->Dragging());
  Release();
  EXPECT_EQ(drops, 0);
  // Each of the three endings (the refused drop and the two cancels) raises OnEndDrag once, and
  // none of them drops.
  EXPECT_EQ(ends, 3);
}

TEST_F(DragTest, AManualDragWaitsForTheThresholdAndMayBeFreedMidway) {
  int ends = 0;
  // BeginDrag(false, 10) arms a drag that starts only after the pointer moves 10 pixels from the
  // press.
  windowed->OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { windowed->BeginDrag(false, 10); };
  windowed->OnEndDrag = [&](vcl::TObject*, vcl::TObject*, int, int) { ++ends; };
  bool entered = false;
  target->OnDragOver = [&](vcl::TObject*, vcl::TObject*, int, int, vcl::TDragState, bool& accept) {
    entered = true;
    accept = true;
  };
  Press(At(30, 120));
  // Dragging already reports true while the drag waits for the threshold.
  EXPECT_TRUE(windowed->Dragging());
  // A 5-pixel move stays under the 10-pixel threshold, so the target hears nothing yet.
  MovePointer(At(35, 120));  // within the threshold: nothing yet
  Pump(50);
  EXPECT_FALSE(entered);
  MoveTo(At(230, 50));
  EXPECT_TRUE(entered);
  // The dragged control freed in the middle of its drag: the drag ends quietly.
  delete windowed;
  // Clearing the fixture pointer keeps later code from using the freed control.
  windowed = nullptr;
  EXPECT_EQ(vcl::DragControl(), nullptr);
  Release();
  // The freed control gets no OnEndDrag call.
  EXPECT_EQ(ends, 0);
}

TEST_F(DragTest, AThousandDragsLeaveNoHandleBehind) {
  int drops = 0;
  target->OnDragOver = [&](vcl::TObject*, vcl::TObject*, int, int, vcl::TDragState, bool& accept) { accept = true; };
  target->OnDragDrop = [&](vcl::TObject*, vcl::TObject*, int, int) { ++drops; };
  MoveTo(At(230, 50));
  auto drag_once = [&] {
    // BeginDrag(true) starts the drag at once and EndDrag(true) drops it where the pointer stands,
    // over the accepting target, so every call gives one drop.
    graphic->BeginDrag(true);
    graphic->EndDrag(true);
  };
  // The first drag and ReserveWindowDCs create whatever is made once and kept, so the counts taken
  // next measure only what the thousand drags add.
  drag_once();
  Pump(20);
  ReserveWindowDCs();
  const DWORD gdi = GdiObjects();
  const DWORD user = UserObjects();
  // These 1000 drags plus the first one give the 1001 drops expected.
  for (int i = 0; i < 1000; ++i) drag_once();
  vcl::Application->ProcessMessages();
  EXPECT_EQ(drops, 1001);
  // Counts may fall but must not rise: each drag has to release every handle it makes.
  EXPECT_LE(GdiObjects(), gdi);
  EXPECT_LE(UserObjects(), user);
}

// ---- Docking --------------------------------------------------------------------------------

TEST_F(DragTest, ADockClientDockedOnASiteByWhereItFellThenFloatsAndDocksBack) {
  // SetDockSite lets the target receive docked clients and raise its dock events.
  target->SetDockSite(true);
  auto* client = windowed;
  // dkDock makes the block's automatic drag a docking drag instead of a drag-and-drop.
  client->SetDragKind(vcl::dkDock);
  client->SetDragMode(vcl::dmAutomatic);
  std::vector<std::string> log;
  target->OnDockOver = [&](vcl::TObject*, vcl::TDragDockObject* source, int, int, vcl::TDragState state, bool& accept) {
    EXPECT_EQ(source->Control(), client);
    if (state == vcl::dsDragEnter) log.push_back("enter");
    accept = true;
  };
  target->OnDockDrop = [&](vcl::TObject*, vcl::TDragDockObject* source, int, int) {
    log.push_back(std::string("drop ") + (source->DropAlign() == vcl::alLeft ? "left" : "other"));
  };
  target->OnUnDock = [&](vcl::TObject*, vcl::TControl* c, vcl::TWinControl* new_target, bool& allow) {
    EXPECT_EQ(c, client);
    // A new target of the dock form class means the client is leaving to float.
    log.push_back(new_target && new_target->ClassType() == vcl::TCustomDockForm::StaticClass() ? "undock to float"
                                                                                              : "undock");
    allow = true;
  };
  vcl::TObject* ended_on = nullptr;
  client->OnEndDock = [&](vcl::TObject*, vcl::TObject* t, int, int) { ended_on = t; };
  client->OnStartDock = [&](vcl::TObject*, vcl::TDragDockObject*&) { log.push_back("start"); };

  Press(At(30, 120));
  // Form point 210,70 is target point 10,50, in the left third of the 100-pixel-wide site, so the
  // drop aligns the client to the left.
  MoveTo(At(210, 70));  // the left third of the site
  Release();
  EXPECT_EQ(log, (std::vector<std::string>{"start", "enter", "drop left"}));
  EXPECT_EQ(client->Parent(), target);
  EXPECT_EQ(client->HostDockSite(), target);
  EXPECT_EQ(client->Align(), vcl::alLeft);
  EXPECT_EQ(client->Left(), 0);
  // Aligned left, the client fills the site's client height.
  EXPECT_EQ(client->Height(), target->ClientHeight());
  EXPECT_EQ(target->DockClientCount(), 1);
  EXPECT_EQ(ended_on, target);
  EXPECT_FALSE(client->Floating());

  // Dragged off every site it floats in a tool window of its own.
  log.clear();
  // Form 220,70 is site point 20,50, on the client docked at the site's left edge, so the press
  // picks the client up again.
  Press(At(220, 70));
  // Form 150,220 lies on the form itself, which is no dock site, so the client floats.
  MoveTo(At(150, 220));
  Release();
  ASSERT_TRUE(client->Floating());
  auto* floating = client->HostDockSite();
  EXPECT_EQ(client->Parent(), floating);
  EXPECT_TRUE(floating->Showing());
  EXPECT_EQ(GetWindowLongW(floating->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
  EXPECT_EQ(target->DockClientCount(), 0);
  // The drag began over the site, so the site heard it enter.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "enter", "undock to float"}));
  EXPECT_EQ(ended_on, floating);

  // Docked back, the empty floating window goes.
  log.clear();
  // ManualDock returns true when the move happened.
  EXPECT_TRUE(client->ManualDock(target, nullptr, vcl::alClient));
  Pump(50);
  EXPECT_EQ(client->Parent(), target);
  EXPECT_EQ(client->Align(), vcl::alClient);
  EXPECT_FALSE(client->Floating());
  bool floating_alive = false;
  // The loop looks for the floating window among the screen's forms; once it is empty it must be
  // gone.
  for (int i = 0; i < vcl::Screen->FormCount(); ++i) floating_alive |= vcl::Screen->Forms(i) == floating;
  EXPECT_FALSE(floating_alive);

  // A site may refuse to let its client go.
  target->OnUnDock = [](vcl::TObject*, vcl::TControl*, vcl::TWinControl*, bool& allow) { allow = false; };
  // The site refuses, so ManualFloat returns false and the client stays where it was.
  EXPECT_FALSE(client->ManualFloat(vcl::Bounds(100, 100, 50, 50)));
  EXPECT_EQ(client->Parent(), target);
  // A site cannot be docked onto itself; the attempt throws.
  EXPECT_THROW(target->ManualDock(target), vcl::EInvalidOperation);
}

// A dock site that moves its new client on to another site and frees itself in OnDockDrop: the
// drag ends on nothing that went, and OnEndDock hears of no target.
TEST_F(DragTest, ADockSiteFreedByItsOnDockDropAfterMovingItsClientLeavesNoTarget) {
  target->SetDockSite(true);
  auto* other = new Block(form.get(), vcl::clYellow, vcl::Rect(320, 20, 390, 120));
  other->SetDockSite(true);
  auto* client = windowed;
  client->SetDragKind(vcl::dkDock);
  client->SetDragMode(vcl::dmAutomatic);
  target->OnDockOver = [](vcl::TObject*, vcl::TDragDockObject*, int, int, vcl::TDragState, bool& accept) {
    accept = true;
  };
  target->OnDockDrop = [&](vcl::TObject*, vcl::TDragDockObject*, int, int) {
    client->ManualDock(other);
    // std::exchange clears the fixture pointer before the delete, so nothing afterwards reads the
    // freed site through it.
    delete std::exchange(target, nullptr);
  };
  int ends = 0;
  // Starting from the form rather than nullptr lets the final check show that OnEndDock really
  // passed nullptr.
  vcl::TObject* ended_on = form.get();
  client->OnEndDock = [&](vcl::TObject*, vcl::TObject* t, int, int) {
    ++ends;
    ended_on = t;
  };
  Press(At(30, 120));
  // Form 250,70 is site point 50,50, inside the target.
  MoveTo(At(250, 70));
  Release();
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(client->HostDockSite(), other);
  EXPECT_EQ(client->Parent(), other);
  // The end-dock event still comes once, with no target, because the site the client fell on is
  // gone.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(ended_on, nullptr);
}

// The old site's OnUnDock frees the client, or the site it is to go to: ManualFloat and
// ManualDock stop there, touching neither.
TEST_F(DragTest, AClientOrNewSiteFreedByTheOldSitesOnUnDockStopsTheMove) {
  // Taking the count first lets the loop check that no case leaves a floating form behind.
  const int forms = vcl::Screen->FormCount();
  for (const bool free_client : {true, false}) {
    for (const bool to_float : {true, false}) {
      SCOPED_TRACE(std::string(free_client ? "client" : "new site") + " freed, " + (to_float ? "ManualFloat" : "ManualDock"));
      auto* site = new Block(form.get(), vcl::clYellow, vcl::Rect(320, 20, 390, 120));
      auto* other = new Block(form.get(), vcl::clAqua, vcl::Rect(320, 130, 390, 240));
      site->SetDockSite(true);
      other->SetDockSite(true);
      auto* client = new Block(form.get(), vcl::clPurple, vcl::Rect(0, 0, 30, 30));
      ASSERT_TRUE(client->ManualDock(site));
      // The handler frees either the client or the site it is about to go to and still allows the
      // move, so the move itself must notice the freed object.
      site->OnUnDock = [&](vcl::TObject*, vcl::TControl* c, vcl::TWinControl* new_site, bool& allow) {
        allow = true;
        if (free_client) delete c;
        else delete new_site;
      };
      // Each watch reports whether its object has been freed, so the checks that follow avoid
      // touching freed memory.
      const vcl::TFreeWatch client_alive(client), other_alive(other);
      const bool moved = to_float ? client->ManualFloat(vcl::Bounds(100, 100, 50, 50)) : client->ManualDock(other);
      EXPECT_FALSE(moved);
      EXPECT_EQ(client_alive.Gone(), free_client);
      // A client that survives stays docked in its old site.
      EXPECT_TRUE(client_alive.Gone() || client->HostDockSite() == site);
      EXPECT_TRUE(other_alive.Gone() || other->DockClientCount() == 0);
      EXPECT_EQ(vcl::Screen->FormCount(), forms);
      delete site;
      // Only objects still alive are freed here.
      if (!other_alive.Gone()) delete other;
    }
  }
}

}  // namespace
