// The background panel on a shown form: its animated changes of colour, picture and content,
// its references to components of other owners, its enter and leave events and form dragging.
#include <gtest/gtest.h>

#include "controls/ka_panel.h"
#include "tests/controls/panel_fixture.h"

namespace {

using container_test::ContainerTest;
using container_test::Pump;
using ka_controls::TkaPanel;

// Each test starts from the fixture's shown form with a red panel on it, owned by the form and so
// destroyed with it in TearDown.
class PanelTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    panel = new TkaPanel(form.get());
    panel->SetParent(form.get());
    // RGB gives the platform's 0x00BBGGRR value, while Pixel reads 0xRRGGBB, so this red reads
    // back as 0xFF0000.
    panel->SetColor(RGB(255, 0, 0));
    // Lets the panel get its window and paint before a test reads the screen.
    Pump(20);
  }
  TkaPanel* panel = nullptr;
};

TEST_F(PanelTest, NewPanelIsAnOpaqueContainerOfItsOwnSize) {
  EXPECT_EQ(panel->ControlStyle(),
            (vcl::TControlStyle{vcl::csAcceptsControls, vcl::csCaptureMouse, vcl::csClickEvents, vcl::csOpaque,
                                vcl::csDoubleClicks, vcl::csReplicatable}));
  // The default 150 x 150 size puts the centre at (75, 75), the point most tests read.
  EXPECT_EQ(panel->Width(), 150);
  EXPECT_EQ(panel->Height(), 150);
  EXPECT_EQ(panel->BGImageIndex(), -1);
  EXPECT_EQ(panel->BGDrawType(), ka_controls::kaBGTile);
  EXPECT_EQ(container_test::ContainerTest::PixelWhenPainted(panel, 75, 75, 0xFF0000), 0xFF0000u);
}

TEST_F(PanelTest, ColourChangePlaysOneTransitionOnlyWithItsAnimation) {
  // No change animation is set yet, so the colour is applied straight away and the fixture's start
  // counter stays at 0.
  panel->ColorChange(RGB(0, 0, 255));
  EXPECT_EQ(started, 0);
  EXPECT_EQ(PixelWhenPainted(panel, 10, 10, 0x0000FF), 0x0000FFu);

  panel->SetBGChangeAnimation(animation);
  // Both counters are read right after the call, so ColorChange must return only after the 60 ms
  // fade has started and finished, once each.
  panel->ColorChange(RGB(0, 255, 0));
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(panel->Color(), RGB(0, 255, 0));
  EXPECT_EQ(PixelWhenPainted(panel, 140, 140, 0x00FF00), 0x00FF00u);
}

TEST_F(PanelTest, PictureIndexAnimatesOnlyAtRunTimeAndIsStoredUnchecked) {
  ka_imagelist::TkaImageList list(nullptr);
  vcl::TBitmap* bitmap = list.Images()->Add()->Picture()->Bitmap();
  bitmap->SetSize(10, 10);
  bitmap->Canvas()->Brush()->SetColor(RGB(0, 0, 255));
  bitmap->Canvas()->FillRect(vcl::Rect(0, 0, 10, 10));
  // The list is a local, so it is detached at the end because the panel outlives it until
  // TearDown.
  panel->SetBGImageList(&list);
  panel->SetBGChangeAnimation(animation);

  panel->SetBGImageIndex(0);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(PixelWhenPainted(panel, 75, 75, 0x0000FF), 0x0000FFu);

  // Out of range: stored, and the face is the colour fill.
  panel->SetBGImageIndex(7);
  EXPECT_EQ(panel->BGImageIndex(), 7);
  // The panel's colour is still the red from SetUp.
  EXPECT_EQ(PixelWhenPainted(panel, 75, 75, 0xFF0000), 0xFF0000u);

  panel->SetDesigning(true);
  panel->SetBGImageIndex(0);
  // The count stays at the 2 reached by the run-time changes to 0 and 7: at design time the index
  // is stored without a transition.
  EXPECT_EQ(started, 2);
  EXPECT_EQ(panel->BGImageIndex(), 0);
  panel->SetDesigning(false);
  panel->SetBGImageList(nullptr);
}

TEST_F(PanelTest, ExecuteAnimationRunsTheApplicationsChangeUnderOneTransition) {
  int prepared = 0;
  panel->OnPrepareAnimation = [&](vcl::TObject* Sender) {
    EXPECT_EQ(Sender, panel);
    ++prepared;
    panel->SetColor(RGB(0, 0, 255));
  };
  panel->ExecuteAnimation();
  // With no animation the preparing handler is not called at all; once one is set it runs exactly
  // once, inside the single transition.
  EXPECT_EQ(prepared, 0);
  panel->SetAnimation(animation);
  panel->ExecuteAnimation();
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(PixelWhenPainted(panel, 75, 75, 0x0000FF), 0x0000FFu);
}

// A list or animation of another form or data module must not dangle once freed.
TEST_F(PanelTest, ReferencesToComponentsOfOtherOwnersAreDroppedWhenTheyGo) {
  // Owners of nullptr make these components belong to no form, so only their own deletion can tell
  // the panel they are gone.
  auto* list = new ka_imagelist::TkaImageList(nullptr);
  auto* other = new ka_ani::TkaAnimation(nullptr);
  auto* change = new ka_ani::TkaAnimation(nullptr);
  panel->SetBGImageList(list);
  panel->SetAnimation(other);
  panel->SetBGChangeAnimation(change);
  delete list;
  delete other;
  delete change;
  EXPECT_EQ(panel->BGImageList(), nullptr);
  EXPECT_EQ(panel->Animation(), nullptr);
  EXPECT_EQ(panel->BGChangeAnimation(), nullptr);
  // After the references are dropped, a colour change and a repaint must not reach the freed
  // animations or list.
  panel->ColorChange(RGB(0, 0, 255));
  panel->Repaint();
}

TEST_F(PanelTest, EnterAndLeaveEventsOnlyWhileEnabled) {
  int entered = 0, left = 0;
  panel->OnMouseEnter = [&](vcl::TObject*) { ++entered; };
  panel->OnMouseLeave = [&](vcl::TObject*) { ++left; };
  panel->Perform(vcl::CM_MOUSEENTER);
  panel->Perform(vcl::CM_MOUSELEAVE);
  // Messages sent while disabled must not raise the events, so each counter stays at the 1 from
  // the enabled pair.
  panel->SetEnabled(false);
  panel->Perform(vcl::CM_MOUSEENTER);
  panel->Perform(vcl::CM_MOUSELEAVE);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 1);
}

TEST_F(PanelTest, DraggingMovesTheFormByThePointersMovementUntilSwitchedOff) {
  panel->SetFormDrag(true);
  SetCursorPos(150, 150);
  Pump(10);
  panel->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  EXPECT_TRUE(panel->InDrag());
  // The pointer moves by (20, 10) on screen, so the form moves from (100, 100) to (120, 110).
  SetCursorPos(170, 160);
  panel->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 60));
  EXPECT_EQ(form->Left(), 120);
  EXPECT_EQ(form->Top(), 110);
  panel->SetFormDrag(false);
  // Switching the option off also ends a drag in progress, so later moves leave the form where it
  // is.
  EXPECT_FALSE(panel->InDrag());
  SetCursorPos(200, 200);
  panel->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 90));
  EXPECT_EQ(form->Left(), 120);
  // Releases the button so no mouse state is left over.
  panel->Perform(WM_LBUTTONUP, 0, MAKELPARAM(90, 90));
}

}  // namespace
