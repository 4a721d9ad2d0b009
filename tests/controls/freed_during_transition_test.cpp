// Every control that plays a blocking transition, with the control or its animation freed by the
// animation's OnStart or OnFinish while the control waits: the call returns touching nothing that
// went, no freeze window stays, and what is left goes on working. The same for the controls freed
// by their own handler during a mouse message or OnResize.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "controls/ka_buttonlabel.h"
#include "controls/ka_image.h"
#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_panel.h"
#include "controls/ka_pngpanel.h"
#include "controls/ka_pngxbutton.h"
#include "controls/ka_xbutton.h"
#include "tests/common/controls_fixtures.h"
#include "tests/controls/panel_fixture.h"
#include "vcl/free_watch.h"

namespace {

using namespace ka_controls;
using ka_ani::TkaAnimation;

void Solid(vcl::TPicture* Picture, vcl::TColor Color) {
  vcl::TBitmap bitmap;
  bitmap.SetSize(20, 20);
  bitmap.Canvas()->Brush()->SetColor(Color);
  bitmap.Canvas()->FillRect(vcl::Rect(0, 0, 20, 20));
  Picture->SetBitmap(&bitmap);
}

template <class T>
T* Placed(T* Control, vcl::TForm* Form) {
  Control->SetParent(Form);
  Control->SetBounds(4, 4, 160, 120);
  return Control;
}

// One way a control plays a blocking transition: Make builds it on the form with Animation as the
// animation the change plays (set last, so that building plays nothing); Play makes the change.
struct Player {
  const char* name;
  std::function<vcl::TControl*(vcl::TForm* Form, TkaAnimation* Animation)> make;
  std::function<void(vcl::TControl* Control)> play;
};

TkaNoteBook* TwoPageNotebook(vcl::TForm* Form) {
  auto* notebook = Placed(new TkaNoteBook(Form), Form);
  notebook->Pages()->Add(L"Second");
  return notebook;
}

TkaPageViewer* TwoPageViewer(vcl::TForm* Form) {
  auto* viewer = Placed(new TkaPageViewer(Form), Form);
  viewer->Pages()->Add();
  viewer->Pages()->Add();
  return viewer;
}

// A control of class T built by Build (a plain one by default) whose setter Uses takes the
// animation, and the change Play makes.
template <class T>
Player Playing(const char* Name, void (T::*Uses)(TkaAnimation*), std::function<void(T*)> Play,
               std::function<T*(vcl::TForm*)> Build = [](vcl::TForm* f) { return Placed(new T(f), f); }) {
  return {Name,
          [=](vcl::TForm* f, TkaAnimation* a) -> vcl::TControl* {
            T* control = Build(f);
            (control->*Uses)(a);
            return control;
          },
          [=](vcl::TControl* c) { Play(static_cast<T*>(c)); }};
}

void Picture(ka_image::TkaImage* Image, vcl::TColor Color) { Solid(Image->Picture(), Color); }

const Player kPlayers[] = {
    Playing<TkaPanel>("panel background index", &TkaPanel::SetBGChangeAnimation,
                      [](TkaPanel* p) { p->SetBGImageIndex(1); }),
    Playing<TkaPanel>("panel colour", &TkaPanel::SetBGChangeAnimation, [](TkaPanel* p) { p->ColorChange(vcl::clRed); }),
    Playing<TkaPanel>("panel animation", &TkaPanel::SetAnimation, [](TkaPanel* p) { p->ExecuteAnimation(); }),
    Playing<TkaPngImagePanel>("PNG panel image index", &TkaPngImagePanel::SetChangeImageAnimation,
                              [](TkaPngImagePanel* p) { p->SetImageIndex(1); }),
    Playing<TkaPngImagePanel>("PNG panel animation", &TkaPngImagePanel::SetAnimation,
                              [](TkaPngImagePanel* p) { p->ExecuteAnimation(); }),
    Playing<TkaNoteBook>("notebook page switch", &TkaNoteBook::SetAnimation, [](TkaNoteBook* n) { n->SetPageIndex(0); },
                         TwoPageNotebook),
    Playing<TkaNoteBook>("notebook current page deleted", &TkaNoteBook::SetAnimation,
                         [](TkaNoteBook* n) { n->Pages()->Delete(1); }, TwoPageNotebook),
    Playing<TkaNoteBook>("notebook page added", &TkaNoteBook::SetAnimation,
                         [](TkaNoteBook* n) { n->Pages()->Add(L"Third"); }, TwoPageNotebook),
    Playing<TkaPageViewer>("page viewer page switch", &TkaPageViewer::SetAnimation,
                           [](TkaPageViewer* v) { v->SetPageIndex(0); }, TwoPageViewer),
    Playing<TkaPageViewer>("page viewer current item deleted", &TkaPageViewer::SetAnimation,
                           [](TkaPageViewer* v) { v->Pages()->Delete(1); }, TwoPageViewer),
    Playing<TkaPageViewer>("page viewer item added", &TkaPageViewer::SetAnimation,
                           [](TkaPageViewer* v) { v->Pages()->Add(); }, TwoPageViewer),
    Playing<ka_image::TkaImage>("image picture", &ka_image::TkaImage::SetAnimation,
                                [](ka_image::TkaImage* i) { Picture(i, vcl::clRed); },
                                [](vcl::TForm* f) {
                                  auto* image = Placed(new ka_image::TkaImage(f), f);
                                  Picture(image, vcl::clBlue);
                                  return image;
                                }),
};

class FreedDuringTransitionTest : public container_test::ContainerTest {};

TEST_F(FreedDuringTransitionTest, TheWaitingControlTouchesNothingThatWent) {
  const int controls_before = form->ControlCount();
  for (const Player& player : kPlayers) {
    for (const bool free_control : {true, false}) {
      for (const bool at_finish : {false, true}) {
        SCOPED_TRACE(std::string(player.name) + (free_control ? ", control" : ", animation") + " freed from " +
                     (at_finish ? "OnFinish" : "OnStart"));
        auto* animation = new TkaAnimation(form.get());
        animation->SetEffect(L"[ FADE ] - Fade");
        animation->SetTime(60);
        vcl::TControl* control = player.make(form.get(), animation);
        container_test::Pump(10);
        static vcl::TComponent* doomed = nullptr;
        doomed = free_control ? static_cast<vcl::TComponent*>(control) : animation;
        // Reads nothing of its own closure after the delete: it may be the animation's.
        (at_finish ? animation->OnFinish : animation->OnStart) = [](vcl::TObject*) {
          delete std::exchange(doomed, nullptr);
        };
        player.play(control);
        EXPECT_EQ(doomed, nullptr) << "the handler did not run";
        container_test::Pump(10);
        if (free_control) {
          EXPECT_FALSE(animation->IsControlFrozen(nullptr));
          delete animation;
        } else {
          control->Repaint();
          container_test::Pump(10);
          delete control;
        }
        EXPECT_EQ(form->ControlCount(), controls_before) << "a freeze window stayed";
      }
    }
  }
}

// The floating dock form a control plays in, closed with caFree while the control waits: the form
// goes from its own message (CM_RELEASE) served by the wait, and the control with it.
TEST_F(FreedDuringTransitionTest, TheFloatingDockFormClosedWithCaFreeTakesTheWaitingControl) {
  auto* animation = new TkaAnimation(form.get());
  animation->SetEffect(L"[ FADE ] - Fade");
  animation->SetTime(60);
  auto* panel = Placed(new TkaPanel(form.get()), form.get());
  panel->SetBGChangeAnimation(animation);
  ASSERT_TRUE(panel->ManualFloat(vcl::Bounds(300, 300, 160, 120)));
  auto* floating = dynamic_cast<vcl::TCustomForm*>(panel->HostDockSite());
  ASSERT_NE(floating, nullptr);
  floating->OnClose = [](vcl::TObject*, vcl::TCloseAction& Action) { Action = vcl::caFree; };
  animation->OnStart = [floating](vcl::TObject*) { floating->Close(); };
  const vcl::TFreeWatch panel_alive(panel), floating_alive(floating);
  container_test::Pump(10);
  panel->ColorChange(vcl::clRed);
  container_test::Pump(10);
  EXPECT_TRUE(floating_alive.Gone());
  EXPECT_TRUE(panel_alive.Gone());
  EXPECT_FALSE(animation->IsControlFrozen(nullptr));
  delete animation;
}

}  // namespace

// ---- Freed by a handler of its own message -----------------------------------------------------

namespace freed_control_test {

using namespace ka_controls;
using controls_test::Pump;

// A click at a point of Control, through its own window or its parent's; the window and point
// are taken first, as a handler may free the control at any of the messages.
void Press(vcl::TControl* Control) {
  auto* windowed = dynamic_cast<vcl::TWinControl*>(Control);
  const HWND window = windowed ? windowed->Handle() : Control->Parent()->Handle();
  const LPARAM at = windowed ? MAKELPARAM(5, 5) : MAKELPARAM(Control->Left() + 5, Control->Top() + 5);
  SendMessageW(window, WM_MOUSEMOVE, 0, at);
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, at);
  SendMessageW(window, WM_LBUTTONUP, 0, at);
}

template <class T>
vcl::TControl* Make(vcl::TForm* Form) {
  auto* control = new T(Form);
  control->SetBounds(10, 10, 120, 90);
  control->SetParent(Form);
  return control;
}

// The page a notebook shows, which fills it: it is resized with the notebook.
vcl::TControl* NotebookPage(vcl::TForm* Form) {
  return static_cast<TkaNoteBook*>(Make<TkaNoteBook>(Form))->Controls(0);
}

void ResizeParent(vcl::TControl* Control) {
  SetWindowPos(Control->Parent()->Handle(), nullptr, 0, 0, 150, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

using Arm = std::function<void(vcl::TControl* Control, std::function<void()> Free)>;

void OnMouseDown(vcl::TControl* C, std::function<void()> Free) {
  C->OnMouseDown = [Free](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { Free(); };
}
void OnMouseMove(vcl::TControl* C, std::function<void()> Free) {
  C->OnMouseMove = [Free](vcl::TObject*, vcl::TShiftState Shift, int, int) {
    if (Shift.Contains(vcl::ssLeft)) Free();
  };
}
void OnMouseUp(vcl::TControl* C, std::function<void()> Free) {
  C->OnMouseUp = [Free](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { Free(); };
}
void OnResize(vcl::TControl* C, std::function<void()> Free) {
  C->OnResize = [Free](vcl::TObject*) { Free(); };
}

struct Case {
  const char* name;
  std::function<vcl::TControl*(vcl::TForm*)> make;
  Arm arm;
  std::function<void(vcl::TControl*)> act;
};

const Case kCases[] = {
    {"picture button, OnMouseDown", Make<TkaXButton>, OnMouseDown, Press},
    {"picture button, OnMouseMove", Make<TkaXButton>, OnMouseMove, Press},
    {"picture button, OnMouseUp", Make<TkaXButton>, OnMouseUp, Press},
    {"PNG button, OnMouseDown", Make<TkaPngXButton>, OnMouseDown, Press},
    {"PNG button, OnMouseMove", Make<TkaPngXButton>, OnMouseMove, Press},
    {"PNG button, OnMouseUp", Make<TkaPngXButton>, OnMouseUp, Press},
    {"button label, OnMouseMove", Make<TkaButtonLabel>, OnMouseMove, Press},
    {"panel, OnMouseDown", Make<TkaPanel>, OnMouseDown, Press},
    {"panel, OnMouseMove", Make<TkaPanel>, OnMouseMove, Press},
    {"panel, OnMouseUp", Make<TkaPanel>, OnMouseUp, Press},
    {"PNG panel, OnMouseMove", Make<TkaPngImagePanel>, OnMouseMove, Press},
    {"notebook page, OnResize", NotebookPage, OnResize, ResizeParent},
};

TEST(FreedInOwnMessage, TheLibrarysControlsTouchNothingThatWent) {
  controls_test::FailOnException();
  auto form = controls_test::BorderlessForm(vcl::Bounds(100, 100, 300, 200));
  form->Show();
  Pump(30);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    vcl::TControl* control = c.make(form.get());
    Pump(10);
    const vcl::TFreeWatch gone(control);
    c.arm(control, [control] { delete control; });
    c.act(control);
    Pump(10);
    EXPECT_TRUE(gone.Gone());
    while (form->ControlCount() > 0) delete form->Controls(0);
    form->Repaint();
  }
}

}  // namespace freed_control_test
