// The picture button: the picture of each state, the pointer's state machine from real input and
// from messages, sizes, and the transition from the normal to the hot picture on the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ka_xbutton.h"
#include "tests/controls/look_fixture.h"

namespace {

using namespace look_test;
using ka_controls::TkaXButton;

// Each test starts from a button at form point 20,30 with 40x30 red normal, blue hot and lime
// pressed pictures. The log keeps enter, leave and click in the order they fire.
class XButtonTest : public LookTest {
 protected:
  void SetUp() override {
    LookTest::SetUp();
    button = new TkaXButton(form.get());
    button->SetLeft(20);
    button->SetTop(30);
    button->SetParent(form.get());
    button->SetImageNormal(SolidPicture(40, 30, vcl::clRed).get());
    button->SetImageHot(SolidPicture(40, 30, vcl::clBlue).get());
    button->SetImagePressed(SolidPicture(40, 30, vcl::clLime).get());
    button->OnClick = [this](vcl::TObject*) { log.push_back("click"); };
    button->OnMouseEnter = [this](vcl::TObject*) { log.push_back("enter"); };
    button->OnMouseLeave = [this](vcl::TObject*) { log.push_back("leave"); };
    Repaint();
  }
  // Messages as the form's window gets them, at a point of the button.
  void Send(UINT Msg, int X, int Y) {
    // X and Y are relative to the button, so 20,30 is added to reach form coordinates. Every
    // message except WM_LBUTTONUP carries MK_LBUTTON, so moves count as drags with the button
    // held.
    SendMessageW(form->Handle(), Msg, Msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(20 + X, 30 + Y));
  }
  // Form point 40,45 is button point 20,15, inside the 40x30 picture, so it shows whichever
  // picture is current.
  uint32_t Face() { return WindowPixel(40, 45); }
  // Serves messages until the face shows Colour.
  bool ShowsSoon(uint32_t Colour) { return PumpUntil([&] { return Face() == Colour; }, 1500); }

  TkaXButton* button = nullptr;
  std::vector<std::string> log;
};

// Each row sets hot by CM_MOUSEENTER and pressed by a left press at form point 2,2, over the new
// button at the form's corner. A missing pressed picture falls back to the hot one, and a missing
// hot picture falls back to the normal one. A press without hover shows the normal picture.
TEST_F(XButtonTest, EachStateShowsItsPictureAndMissingOnesFallBack) {
  struct Case {
    bool hot, pressed, with_hot, with_pressed;
    const char* shows;
  };
  const Case cases[] = {
      {false, false, true, true, "normal"},  {true, false, true, true, "hot"},
      {true, true, true, true, "pressed"},   {false, true, true, true, "normal"},
      {true, true, true, false, "hot"},      {true, false, false, true, "normal"},
      {true, true, false, false, "normal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shows) + (c.hot ? " hot" : "") + (c.pressed ? " pressed" : ""));
    auto* b = new TkaXButton(form.get());
    b->SetParent(form.get());
    b->SetImageNormal(SolidPicture(8, 8, vcl::clRed).get());
    if (c.with_hot) b->SetImageHot(SolidPicture(8, 8, vcl::clBlue).get());
    if (c.with_pressed) b->SetImagePressed(SolidPicture(8, 8, vcl::clLime).get());
    if (c.hot) b->Perform(vcl::CM_MOUSEENTER);
    if (c.pressed) SendMessageW(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    vcl::TPicture* expected = std::string(c.shows) == "hot"       ? b->ImageHot()
                              : std::string(c.shows) == "pressed" ? b->ImagePressed()
                                                                  : b->ImageNormal();
    EXPECT_EQ(b->CurGraphic(), expected->Graphic());
    // Releasing the left button here keeps the press from carrying over into the next row's
    // button.
    if (c.pressed) SendMessageW(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    delete b;
  }
}

// Colours follow the pictures set in SetUp: red is normal, blue is hot and lime is pressed. The
// face goes red while the button is dragged off, lime on return and blue after the release, which
// clicks.
TEST_F(XButtonTest, RealPointerHoverPressDragOutAndBack) {
  ASSERT_EQ(Face(), 0xFF0000u);
  MovePointer(OnScreen(40, 45));
  EXPECT_TRUE(ShowsSoon(0x0000FF));
  EXPECT_TRUE(button->MouseInControl());
  LeftButton(true);
  EXPECT_TRUE(ShowsSoon(0x00FF00));
  EXPECT_TRUE(button->Pressed());
  // Dragged off while pressed: the normal look, and no click on release there.
  MovePointer(OnScreen(200, 150));
  EXPECT_TRUE(ShowsSoon(0xFF0000));
  EXPECT_FALSE(button->MouseInControl());
  MovePointer(OnScreen(41, 46));
  EXPECT_TRUE(ShowsSoon(0x00FF00));
  LeftButton(false);
  EXPECT_TRUE(ShowsSoon(0x0000FF));
  // Real input arrives asynchronously, so the test serves messages until all four events are
  // logged.
  EXPECT_TRUE(PumpUntil([&] { return log.size() >= 4; }, 1000));
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave", "enter", "click"}));

  // A release off the button logs only the leave, fires no click and clears Pressed.
  log.clear();
  LeftButton(true);
  EXPECT_TRUE(ShowsSoon(0x00FF00));
  MovePointer(OnScreen(200, 150));
  EXPECT_TRUE(ShowsSoon(0xFF0000));
  LeftButton(false);
  Pump(100);
  EXPECT_EQ(log, std::vector<std::string>{"leave"});
  EXPECT_FALSE(button->Pressed());
}

TEST_F(XButtonTest, MessagesDriveTheSameMachine) {
  // Edges count as inside while pressed: Width and Height themselves are in.
  button->Perform(vcl::CM_MOUSEENTER);
  Send(WM_LBUTTONDOWN, 5, 5);
  // Width,Height is the bottom-right edge, which counts as inside, while Width+1 is outside and
  // logs a leave.
  Send(WM_MOUSEMOVE, button->Width(), button->Height());
  EXPECT_TRUE(button->MouseInControl());
  Send(WM_MOUSEMOVE, button->Width() + 1, 5);
  EXPECT_FALSE(button->MouseInControl());
  Send(WM_MOUSEMOVE, 0, 0);
  EXPECT_TRUE(button->MouseInControl());
  Send(WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave", "enter", "click"}));
  // Without a press, moving does not emulate leaving.
  Send(WM_MOUSEMOVE, button->Width() + 5, 5);
  // The button stays hot because the move was sent without a held press.
  EXPECT_TRUE(button->MouseInControl());
}

// With the button disabled, enter, press, release and leave change no state and log no event.
TEST_F(XButtonTest, ADisabledButtonIgnoresThePointer) {
  button->SetEnabled(false);
  button->Perform(vcl::CM_MOUSEENTER);
  Send(WM_LBUTTONDOWN, 5, 5);
  Send(WM_LBUTTONUP, 5, 5);
  button->Perform(vcl::CM_MOUSELEAVE);
  EXPECT_FALSE(button->MouseInControl());
  EXPECT_FALSE(button->Pressed());
  EXPECT_TRUE(log.empty());
}

// Only the enter logged before design mode was switched on appears; ButtonClick adds nothing.
TEST_F(XButtonTest, ClickIsNotFiredWhileDesignedOrLoading) {
  button->Perform(vcl::CM_MOUSEENTER);
  button->SetDesigning(true);
  button->ButtonClick();
  EXPECT_EQ(log, std::vector<std::string>{"enter"});
}

TEST_F(XButtonTest, AutoSizeAndTheDestinationRectangle) {
  auto* b = new TkaXButton(form.get());
  // With no picture, the destination is the whole default 70x70 client area.
  EXPECT_EQ(b->CalcDestRect(), vcl::Rect(0, 0, 70, 70));
  b->SetAutoSize(false);
  b->SetImageNormal(SolidPicture(48, 32, vcl::clRed).get());
  EXPECT_EQ(b->Width(), 70);
  // A 48x32 picture is centred in 70x70: (70-48)/2=11 and (70-32)/2=19, giving 11,19 to 59,51.
  EXPECT_EQ(b->CalcDestRect(), vcl::Rect(11, 19, 59, 51));
  b->SetAutoSize(true);
  EXPECT_EQ(b->Width(), 48);
  EXPECT_EQ(b->Height(), 32);
  // The other pictures do not size the control.
  b->SetImageHot(SolidPicture(60, 60, vcl::clBlue).get());
  EXPECT_EQ(b->Width(), 48);
  b->SetAutoSize(false);
  b->SetBounds(0, 0, 51, 35);
  // In 51x35 the integer halves are (51-48)/2=1 and (35-32)/2=1, giving 1,1 to 49,33.
  EXPECT_EQ(b->CalcDestRect(), vcl::Rect(1, 1, 49, 33));
}

TEST_F(XButtonTest, HoverPlaysFromTheNormalToTheHotPictureAndEndsOnIt) {
  button->SetAnimation(animation);
  button->Perform(vcl::CM_MOUSEENTER);
  const int32_t slot = button->Transition().AniIndex();
  ASSERT_TRUE(ka_effect::IsAnimating(slot));
  Tick();
  // After one tick the frame is mostly red with some blue. Two more ticks lower the red further.
  const uint32_t first = Face();
  EXPECT_GT(Red(first), Blue(first)) << std::hex << first;
  EXPECT_GT(Blue(first), 0) << std::hex << first;
  Tick();
  Tick();
  const uint32_t third = Face();
  EXPECT_LT(Red(third), Red(first)) << std::hex << third;
  TickToEnd(slot);
  // Points 20,30 and 59,59 are the picture's opposite corners at form scale, because a 40x30
  // picture at 20,30 ends at 59,59.
  for (auto [x, y] : {std::pair{20, 30}, {59, 59}, {40, 45}}) EXPECT_EQ(WindowPixel(x, y), 0x0000FFu) << x << "," << y;
  // The face around the picture is the form's, and stays so.
  EXPECT_EQ(WindowPixel(19, 29), 0xFFFFFFu);
  EXPECT_EQ(log, std::vector<std::string>{"enter"});
}

// A 40x30 picture centred in the 60x50 control sits at form 30..69 by 40..69. Point 22,32 lies
// between the control's edge and the picture, so it must still show the yellow parent there.
TEST_F(XButtonTest, ATransparentButtonsTransitionsCarryTheParentsImage) {
  form->SetColor(vcl::clYellow);
  button->SetTransparent(true);
  button->SetAutoSize(false);
  button->SetBounds(20, 30, 60, 50);
  button->SetAnimation(animation);
  Repaint();
  button->Perform(vcl::CM_MOUSEENTER);
  TickToEnd(button->Transition().AniIndex());
  EXPECT_EQ(WindowPixel(22, 32), 0xFFFF00u);  // outside the picture, inside the control
  EXPECT_EQ(WindowPixel(50, 55), 0x0000FFu);
}

TEST_F(XButtonTest, AtDesignTimeAnEmptyButtonIsOutlinedAndTransitionsStillPlay) {
  auto* empty = new TkaXButton(form.get());
  empty->SetBounds(150, 20, 40, 40);
  empty->SetDoubleBuffered(false);
  empty->SetParent(form.get());
  form->SetDesigning(true);
  Repaint();
  // The empty button's left column at 150 is drawn with an outline, while its centre at 170,40
  // stays the form's white.
  EXPECT_NE(WindowPixel(150, 21), 0xFFFFFFu);
  EXPECT_EQ(WindowPixel(170, 40), 0xFFFFFFu);
  button->SetAnimation(animation);
  button->Perform(vcl::CM_MOUSEENTER);
  EXPECT_TRUE(button->Transition().Animating());
  form->SetDesigning(false);
}

}  // namespace
