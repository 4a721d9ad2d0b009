// A program that does nothing but start the package (this test program's main) reads a form file
// holding one of each of the library's eighteen components, with their references resolved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ka_controls.h"
#include "controls/ka_image.h"
#include "controls/ka_imagelist.h"
#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_panel.h"
#include "controls/ka_pngimagelist.h"
#include "effects/ka_ani.h"
#include "effects/ka_form.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

namespace {

using namespace ka_controls;

template <class C>
C* Find(vcl::TComponent& Owner) {
  for (int i = 0; i < Owner.ComponentCount(); ++i)
    if (Owner.Components(i)->ClassType() == C::StaticClass()) return static_cast<C*>(Owner.Components(i));
  return nullptr;
}

TEST(PackageStartUp, AFormFileWithEveryComponentLoads) {
  const std::vector<vcl::TClass> components = {
      ka_ani::TkaAnimationList::StaticClass(),      ka_form::TkaAnimationForm::StaticClass(),
      TkaLayeredSplashForm::StaticClass(),          ka_imagelist::TkaImageList::StaticClass(),
      ka_image::TkaImage::StaticClass(),            TkaXButton::StaticClass(),
      TkaButtonLabel::StaticClass(),                TkaXLabel::StaticClass(),
      TkaReflectLabel::StaticClass(),               ka_pngimagelist::TkaPngImageList::StaticClass(),
      TkaPngXButton::StaticClass(),                 ka_pngimagelist::TkaPngImageStorage::StaticClass(),
      TkaPngImageView::StaticClass(),               TkaPanel::StaticClass(),
      TkaNoteBook::StaticClass(),                   TkaToolBarEx::StaticClass(),
      TkaPngImagePanel::StaticClass(),              TkaPageViewer::StaticClass()};
  ASSERT_EQ(components.size(), 18u);
  vcl::TMemoryStream stream;
  {
    vcl::TForm form(nullptr);
    form.SetName(L"Form1");
    for (vcl::TClass c : components) {
      vcl::TComponent* component = c->Create(&form);
      component->SetName(c->ClassName().substr(1) + L"1");
      if (auto* control = dynamic_cast<vcl::TControl*>(component)) control->SetParent(&form);
    }
    auto* animation = new ka_ani::TkaAnimation(&form);
    animation->SetName(L"Animation1");
    Find<ka_ani::TkaAnimationList>(form)->Insert(animation);
    Find<ka_form::TkaAnimationForm>(form)->SetShowAnimation(animation);
    Find<ka_image::TkaImage>(form)->SetImages(Find<ka_imagelist::TkaImageList>(form));
    auto* png_list = Find<ka_pngimagelist::TkaPngImageList>(form);
    Find<TkaToolBarEx>(form)->SetImages(png_list);
    Find<TkaToolBarEx>(form)->Items()->Add()->SetImageIndex(0);
    Find<TkaPngXButton>(form)->SetPngImageList(png_list);
    Find<TkaPngImageView>(form)->SetPngImageStorage(Find<ka_pngimagelist::TkaPngImageStorage>(form));
    Find<TkaPageViewer>(form)->Pages()->Add();
    vcl::WriteComponent(&stream, &form);
  }

  stream.SetPosition(0);
  vcl::TForm read(nullptr);
  ASSERT_NO_THROW(vcl::ReadComponent(&stream, &read));
  for (vcl::TClass c : components) {
    const vcl::String name = c->ClassName().substr(1) + L"1";
    vcl::TComponent* component = read.FindComponent(name);
    ASSERT_NE(component, nullptr) << vcl::ToUtf8(name);
    EXPECT_EQ(component->ClassType(), c) << vcl::ToUtf8(name);
  }
  auto* animation = read.FindComponent(L"Animation1");
  EXPECT_EQ(Find<ka_form::TkaAnimationForm>(read)->ShowAnimation(), animation);
  EXPECT_EQ(Find<ka_ani::TkaAnimationList>(read)->Count(), 1);
  EXPECT_EQ(Find<ka_image::TkaImage>(read)->Images(), read.FindComponent(L"kaImageList1"));
  EXPECT_EQ(Find<TkaToolBarEx>(read)->Images(), read.FindComponent(L"kaPngImageList1"));
  EXPECT_EQ(Find<TkaToolBarEx>(read)->Items()->Count(), 1);
  EXPECT_EQ(Find<TkaPngXButton>(read)->PngImageList(), read.FindComponent(L"kaPngImageList1"));
  EXPECT_EQ(Find<TkaPngImageView>(read)->PngImageStorage(), read.FindComponent(L"kaPngImageStorage1"));
  ASSERT_EQ(Find<TkaPageViewer>(read)->Pages()->Count(), 1);
  EXPECT_NE(Find<TkaPageViewer>(read)->Pages()->GetItem(0)->Page(), nullptr);
  EXPECT_NE(Find<TkaPageViewerPage>(read), nullptr);
}

}  // namespace
