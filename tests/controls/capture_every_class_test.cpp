// A capture of a form shows every control of the library, and the standard ones, as the screen
// does: on the form itself and inside a panel, which holds graphic and windowed children alike.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/ka_panel.h"
#include "tests/common/component_classes.h"
#include "tests/effects/grab_fixtures.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

using grab_test::Capture;
using grab_test::ScreenPicture;

constexpr int kLeft = 40, kTop = 40, kCell = 110, kColumns = 5;

std::vector<vcl::TClass> ControlClasses() {
  std::vector<vcl::TClass> classes;
  for (vcl::TClass cls : EveryComponentClass())
    if (cls->InheritsFrom(vcl::TControl::StaticClass())) classes.push_back(cls);
  for (vcl::TClass cls : {vcl::TButton::StaticClass(), vcl::TLabel::StaticClass(), vcl::TPanel::StaticClass(),
                          vcl::TGroupBox::StaticClass(), vcl::TShape::StaticClass()})
    classes.push_back(cls);
  return classes;
}

// One of each class in a grid of cells in Parent, captioned with its class name.
std::vector<vcl::TControl*> FillWithEveryClass(vcl::TWinControl* Parent, vcl::TComponent* Owner) {
  std::vector<vcl::TControl*> placed;
  for (vcl::TClass cls : ControlClasses()) {
    auto* control = static_cast<vcl::TControl*>(cls->Create(Owner));
    const int k = static_cast<int>(placed.size());
    control->SetBoundsRect(vcl::Bounds(4 + k % kColumns * kCell, 4 + k / kColumns * 50, kCell - 8, 42));
    control->SetCaption(cls->ClassName());
    control->SetParent(Parent);
    placed.push_back(control);
  }
  return placed;
}

TEST(CaptureOfEveryClass, LooksAsOnScreenOnTheFormAndInAPanel) {
  controls_test::FailOnException();
  // Away from the form, so that no control shows or animates a hover look.
  controls_test::MovePointer({kLeft + 1000, kTop + 900});
  const int rows = (static_cast<int>(ControlClasses().size()) + kColumns - 1) / kColumns;
  const int width = kColumns * kCell + 8, half = rows * 50 + 8;
  auto form = grab_test::MakeForm(vcl::Bounds(kLeft, kTop, width, 2 * half));
  std::vector<vcl::TControl*> placed = FillWithEveryClass(form.get(), form.get());
  auto* panel = new ka_controls::TkaPanel(form.get());
  panel->SetBoundsRect(vcl::Bounds(0, half, width, half));
  panel->SetParent(form.get());
  for (vcl::TControl* control : FillWithEveryClass(panel, form.get())) placed.push_back(control);
  grab_test::ShowAndPaint(form.get());

  const vcl::TRect whole = vcl::Rect(0, 0, width, 2 * half);
  auto screen = ScreenPicture(vcl::Bounds(kLeft, kTop, width, 2 * half));
  auto capture = Capture(form.get(), whole);
  for (vcl::TControl* control : placed) {
    const vcl::TPoint at = control->ClientToScreen(vcl::Point(0, 0));
    const vcl::TRect r = vcl::Bounds(at.X - kLeft, at.Y - kTop, control->Width(), control->Height());
    EXPECT_EQ(grab_test::DiffIn(*capture, r, *screen, r.Left, r.Top), "")
        << vcl::ToUtf8(control->ClassName()) << (control->Parent() == panel ? " in the panel" : " on the form");
  }
  EXPECT_EQ(capture->Diff(*screen), "");
}

}  // namespace
