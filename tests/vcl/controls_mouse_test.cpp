// Pointer tracking with real input: CM_MOUSELEAVE to the control the pointer leaves, then
// CM_MOUSEENTER to the one it enters; disabled controls hear them but fire no events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/common/controls_fixtures.h"

namespace {

using namespace controls_test;
using Log = std::vector<std::string>;

// Records the enter and leave messages it receives and, like the library's controls, fires its
// enter and leave events only while enabled.
template <class Base>
class Tracked : public Base {
 public:
  Tracked(const char* name, Log* log, Log* events) : Base(nullptr), name_(name), log_(log), events_(events) {}

 protected:
  void CMMouseEnter(vcl::TMessage& m) override {
    Base::CMMouseEnter(m);
    log_->push_back(std::string("enter ") + name_);
    if (this->Enabled()) events_->push_back(std::string("enter ") + name_);
  }
  void CMMouseLeave(vcl::TMessage& m) override {
    Base::CMMouseLeave(m);
    log_->push_back(std::string("leave ") + name_);
    if (this->Enabled()) events_->push_back(std::string("leave ") + name_);
  }

 private:
  const char* name_;
  Log* log_;
  Log* events_;
};

class MouseTest : public testing::Test {
 protected:
  void SetUp() override {
    FailOnException();
    MoveTo({5, 5});  // off the form
    form = std::make_unique<Tracked<vcl::TForm>>("form", &log, &events);
    form->SetBorderStyle(vcl::bsNone);
    form->SetBounds(200, 200, 300, 200);
    graphic = new Tracked<vcl::TGraphicControl>("graphic", &log, &events);
    graphic->SetBoundsRect(vcl::Rect(10, 10, 60, 60));
    graphic->SetParent(form.get());
    windowed = new Tracked<vcl::TCustomControl>("windowed", &log, &events);
    windowed->SetBoundsRect(vcl::Rect(100, 10, 180, 90));
    windowed->SetParent(form.get());
    form->Show();
    Pump(100);
    log.clear();
    events.clear();
  }

  // Moves the real pointer to a screen point and serves messages until the log stops growing.
  void MoveTo(POINT p) {
    MovePointer(p);
    if (!form) return;
    size_t seen = log.size();
    PumpUntil([&] { return log.size() != seen; }, 1500);
    // ... then as long as entries keep coming within a short while of each other.
    for (seen = log.size(); PumpUntil([&] { return log.size() != seen; }, 30); seen = log.size()) {
    }
  }
  POINT At(int x, int y) { return {200 + x, 200 + y}; }  // a point of the form's client area

  Log log, events;
  std::unique_ptr<Tracked<vcl::TForm>> form;
  Tracked<vcl::TGraphicControl>* graphic;
  Tracked<vcl::TCustomControl>* windowed;
};

TEST_F(MouseTest, LeaveComesBeforeEnterAlongThePath) {
  MoveTo(At(250, 150));
  MoveTo(At(30, 30));
  MoveTo(At(140, 50));
  MoveTo(At(250, 150));
  MoveTo({5, 5});
  const Log expected = {"enter form",     "leave form", "enter graphic", "leave graphic", "enter windowed",
                        "leave windowed", "enter form", "leave form"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(events, expected);
}

TEST_F(MouseTest, DisabledControlsHearTheMessagesButFireNoEvents) {
  graphic->SetEnabled(false);
  windowed->SetEnabled(false);
  MoveTo(At(30, 30));
  MoveTo(At(140, 50));
  MoveTo(At(250, 150));
  const Log expected_log = {"enter graphic", "leave graphic", "enter windowed", "leave windowed", "enter form"};
  EXPECT_EQ(log, expected_log);
  EXPECT_EQ(events, Log{"enter form"});
}

TEST_F(MouseTest, MouseMessagesOverAGraphicControlGoToIt) {
  int downs = 0, clicks = 0;
  graphic->OnMouseDown = [&](vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState, int x, int y) {
    EXPECT_EQ(sender, graphic);
    EXPECT_EQ(button, vcl::mbLeft);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
    ++downs;
  };
  graphic->OnClick = [&](vcl::TObject*) { ++clicks; };
  HWND wnd = form->Handle();
  SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 17));
  EXPECT_TRUE(graphic->MouseCapture());
  SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(15, 17));
  EXPECT_FALSE(graphic->MouseCapture());
  // Released outside the control: pressed there, but no click.
  SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 17));
  SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(250, 150));
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
