// Creating and freeing many forms with controls leaves the process's GDI and USER objects where
// they were.
#include <gtest/gtest.h>

#include <memory>

#include "tests/common/controls_fixtures.h"
#include "tests/common/gui_resources.h"
#include "vcl/extctrls.h"
#include "vcl/imglist.h"

namespace {

using namespace controls_test;
using vcl::Rect;

// One form's life: windowed and graphic children, their windows made, a graphic control's canvas
// used outside paint, then freed. Every 50th form also goes the long way (each window costs
// milliseconds under Wine): shown on screen, double buffered, nested children, a picture taken,
// a timer and an image list of its own.
void FormRound(int i) {
  const bool full = i % 50 == 0;
  auto* form = new vcl::TForm(vcl::Application);
  form->SetBounds(10 + i % 50, 10, 160, 120);
  auto* block = new Block(form, vcl::clBlue, Rect(5, 5, 60, 60));
  auto* swatch = new Swatch(form, vcl::clRed, Rect(40, 40, 100, 100));
  form->HandleNeeded();
  block->HandleNeeded();
  swatch->Canvas()->Brush()->SetColor(vcl::clBlack);
  swatch->Canvas()->FillRect(Rect(0, 0, 10, 10));
  if (full) {
    new Swatch(new Block(form, vcl::clLime, Rect(80, 10, 150, 80)), vcl::clYellow, Rect(2, 2, 20, 20));
    form->SetDoubleBuffered(true);
    auto* timer = new vcl::TTimer(form);
    timer->SetInterval(1000);
    timer->SetOnTimer([](vcl::TObject*) {});
    new vcl::TImageList(form);
    form->Show();
    vcl::Application->ProcessMessages();
    Picture picture(160, 120);
    form->PaintTo(picture.dc(), 0, 0);
  }
  delete form;
}

TEST(Resources, AThousandFormsLeaveNoObjectsBehind) {
  FormRound(0);  // first use: window classes, stock objects, the hint font
  vcl::FreeDeviceContexts();
  ReserveWindowDCs();  // windows painted at once take window DCs the system keeps
  const DWORD gdi = GdiObjects(), user = UserObjects();
  ASSERT_GT(gdi, 0u);
  ASSERT_GT(user, 0u);
  for (int i = 1; i <= 1000; ++i) FormRound(i);
  vcl::Application->ProcessMessages();
  vcl::FreeDeviceContexts();
  EXPECT_EQ(GdiObjects(), gdi);
  EXPECT_EQ(UserObjects(), user);
}

}  // namespace
