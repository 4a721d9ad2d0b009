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
#include "tests/common/component_classes.h"
#include "tests/common/find_component.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

namespace {

using namespace ka_controls;

// Writes a form holding one of each component, then reads it into a second form and checks each
// class and every reference set here.
TEST(PackageStartUp, AFormFileWithEveryComponentLoads) {
  const std::vector<vcl::TClass> components = EveryComponentClass();
  ASSERT_EQ(components.size(), 18u);
  vcl::TMemoryStream stream;
  {
    vcl::TForm form(nullptr);
    form.SetName(L"Form1");
    for (vcl::TClass c : components) {
      vcl::TComponent* component = c->Create(&form);
      // The name drops the class name's first letter and adds 1. The image list's class gives
      // kaImageList1, the name looked up after reading.
      component->SetName(c->ClassName().substr(1) + L"1");
      // Only controls get a parent; the rest are just owned by the form.
      if (auto* control = dynamic_cast<vcl::TControl*>(component)) control->SetParent(&form);
    }
    // The animation is an extra component beyond the eighteen. The list and the animation form
    // refer to it, so reading must resolve both references.
    auto* animation = new ka_ani::TkaAnimation(&form);
    animation->SetName(L"Animation1");
    FindOfClass<ka_ani::TkaAnimationList>(form)->Insert(animation);
    FindOfClass<ka_form::TkaAnimationForm>(form)->SetShowAnimation(animation);
    FindOfClass<ka_image::TkaImage>(form)->SetImages(FindOfClass<ka_imagelist::TkaImageList>(form));
    auto* png_list = FindOfClass<ka_pngimagelist::TkaPngImageList>(form);
    FindOfClass<TkaToolBarEx>(form)->SetImages(png_list);
    FindOfClass<TkaToolBarEx>(form)->Items()->Add()->SetImageIndex(0);
    FindOfClass<TkaPngXButton>(form)->SetPngImageList(png_list);
    FindOfClass<TkaPngImageView>(form)->SetPngImageStorage(FindOfClass<ka_pngimagelist::TkaPngImageStorage>(form));
    FindOfClass<TkaPageViewer>(form)->Pages()->Add();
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
  EXPECT_EQ(FindOfClass<ka_form::TkaAnimationForm>(read)->ShowAnimation(), animation);
  EXPECT_EQ(FindOfClass<ka_ani::TkaAnimationList>(read)->Count(), 1);
  EXPECT_EQ(FindOfClass<ka_image::TkaImage>(read)->Images(), read.FindComponent(L"kaImageList1"));
  EXPECT_EQ(FindOfClass<TkaToolBarEx>(read)->Images(), read.FindComponent(L"kaPngImageList1"));
  EXPECT_EQ(FindOfClass<TkaToolBarEx>(read)->Items()->Count(), 1);
  EXPECT_EQ(FindOfClass<TkaPngXButton>(read)->PngImageList(), read.FindComponent(L"kaPngImageList1"));
  EXPECT_EQ(FindOfClass<TkaPngImageView>(read)->PngImageStorage(), read.FindComponent(L"kaPngImageStorage1"));
  // An ASSERT, so GetItem(0) is never reached with no pages.
  ASSERT_EQ(FindOfClass<TkaPageViewer>(read)->Pages()->Count(), 1);
  EXPECT_NE(FindOfClass<TkaPageViewer>(read)->Pages()->GetItem(0)->Page(), nullptr);
  EXPECT_NE(FindOfClass<TkaPageViewerPage>(read), nullptr);
}

}  // namespace
