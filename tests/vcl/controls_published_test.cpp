// Forms, their controls, timers and image lists written to a form file and read back.
#include <gtest/gtest.h>

#include "tests/common/controls_fixtures.h"
#include "vcl/extctrls.h"
#include "vcl/imglist.h"
#include "vcl/streaming.h"

namespace {

// A panel-like control the form file can create by class name.
class TTestPanel : public vcl::TCustomControl {
  VCL_CLASS(TTestPanel, vcl::TCustomControl)
 public:
  explicit TTestPanel(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {}
  // These seven are the only properties the form file keeps for this control.
  static void DefinePublished(vcl::TPropertyTable& t) {
    for (const wchar_t* name : {L"Align", L"Caption", L"Color", L"Font", L"ParentFont", L"TabOrder", L"Visible"})
      t.Publish(name);
  }
};

TEST(Published, FormRoundTripsThroughAFormFile) {
  // The reader creates each child from its class name, so every class written has to be registered
  // first.
  vcl::RegisterClasses({TTestPanel::StaticClass(), vcl::TTimer::StaticClass(), vcl::TImageList::StaticClass()});
  vcl::TMemoryStream stream;
  {
    vcl::TForm form(nullptr);
    form.SetName(L"Form1");
    form.SetBounds(10, 20, 300, 200);
    form.SetCaption(L"Saved");
    form.SetBorderStyle(vcl::bsDialog);
    form.SetPosition(vcl::poScreenCenter);
    auto* panel = new TTestPanel(&form);
    panel->SetName(L"Panel1");
    panel->SetParent(&form);
    panel->SetAlign(vcl::alTop);
    panel->SetHeight(40);
    panel->SetColor(vcl::clRed);
    auto* timer = new vcl::TTimer(&form);
    timer->SetName(L"Timer1");
    timer->SetInterval(20);
    timer->SetEnabled(false);
    auto* images = new vcl::TImageList(&form);
    images->SetName(L"Images1");
    images->SetWidth(24);
    // The form is written together with the components it owns: the panel, the timer and the image
    // list.
    vcl::WriteComponent(&stream, &form);
  }
  stream.SetPosition(0);
  vcl::TForm form(nullptr);
  // The stream is read into an existing form, which takes the saved properties and gets the
  // children created under it.
  vcl::ReadComponent(&stream, &form);
  EXPECT_EQ(form.Caption(), L"Saved");
  EXPECT_EQ(form.BorderStyle(), vcl::bsDialog);
  EXPECT_EQ(form.Position(), vcl::poScreenCenter);
  EXPECT_EQ(form.Width(), 300);
  auto* panel = dynamic_cast<TTestPanel*>(form.FindComponent(L"Panel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Parent(), &form);
  EXPECT_EQ(panel->Align(), vcl::alTop);
  EXPECT_EQ(panel->Color(), vcl::clRed);
  // A colour set directly is stored as the control's own, so it does not follow the parent.
  EXPECT_FALSE(panel->ParentColor());
  EXPECT_EQ(panel->Height(), 40);
  // The width is not set anywhere; the reloaded panel, aligned to the top, is stretched across the
  // form's client width.
  EXPECT_EQ(panel->Width(), form.ClientWidth());
  auto* timer = dynamic_cast<vcl::TTimer*>(form.FindComponent(L"Timer1"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval(), 20u);
  EXPECT_FALSE(timer->Enabled());
  auto* images = dynamic_cast<vcl::TImageList*>(form.FindComponent(L"Images1"));
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->Width(), 24);
}

}  // namespace
