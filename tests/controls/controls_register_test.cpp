// The unit's start-up registers every control and component of the unit, so a form file that
// holds one of each loads with its references resolved.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/ka_controls.h"
#include "controls/ka_image.h"
#include "controls/ka_imagelist.h"
#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_panel.h"
#include "effects/ka_ani.h"
#include "tests/common/find_component.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

namespace {

using namespace ka_controls;

// The form is written with one of each class, the classes are unregistered, and only Initialize
// runs before the form is read back; reading can rebuild each component only if Initialize
// registered its class again.
TEST(ControlsRegister, AFormFileWithEveryControlLoadsAfterStartUp) {
  const std::vector<vcl::TClass> classes = {
      TkaXButton::StaticClass(),      TkaXLabel::StaticClass(),         TkaReflectLabel::StaticClass(),
      TkaButtonLabel::StaticClass(),  ka_imagelist::TkaImageList::StaticClass(), TkaPanel::StaticClass(),
      TkaNoteBook::StaticClass(),     TkaPageViewer::StaticClass(),     TkaPageViewerPage::StaticClass(),
      ka_image::TkaImage::StaticClass(), TkaPngImageView::StaticClass(),  TkaPngXButton::StaticClass(),
      TkaPngImagePanel::StaticClass(), TkaToolBarEx::StaticClass()};
  vcl::TForm form(nullptr);
  form.SetName(L"Form1");
  ka_ani::Initialize();
  auto* list = new ka_ani::TkaAnimationList(&form);
  list->SetName(L"Animations1");
  auto* animation = new ka_ani::TkaAnimation(&form);
  animation->SetName(L"Animation1");
  list->Insert(animation);
  auto* images = new ka_imagelist::TkaImageList(&form);
  images->SetName(L"Images1");
  vcl::TBitmap* bitmap = images->Images()->Add()->Picture()->Bitmap();
  bitmap->SetSize(8, 6);
  for (size_t i = 0; i < classes.size(); ++i) {
    // Images1 already stands for the picture list, and the page viewer's Pages()->Add() below is
    // relied on for the one page, so neither is made here.
    if (classes[i] == ka_imagelist::TkaImageList::StaticClass() ||
        classes[i] == TkaPageViewerPage::StaticClass())
      continue;
    auto* component = classes[i]->Create(&form);
    // Names come from the index into classes, so skipped indices leave gaps but every name is
    // unique.
    component->SetName(L"Control" + std::to_wstring(i));
    static_cast<vcl::TControl*>(component)->SetParent(&form);
  }
  FindOfClass<TkaPageViewer>(form)->Pages()->Add();
  auto* image = FindOfClass<ka_image::TkaImage>(form);
  // References to components owned by the same form are written by name and must resolve on
  // reading.
  image->SetImages(images);
  image->SetAnimation(animation);
  // Index 0 is the one 8 x 6 bitmap, so the picture read back is 8 wide.
  image->SetImageIndex(0);
  FindOfClass<TkaPanel>(form)->SetBGImageList(images);
  vcl::TMemoryStream stream;
  vcl::WriteComponent(&stream, &form);

  // Nothing registered but what the start-up registers.
  for (vcl::TClass c : classes) vcl::UnRegisterClass(c);
  Initialize();
  vcl::TForm read(nullptr);
  // The stream sits at its end after writing and must be rewound before reading.
  stream.SetPosition(0);
  vcl::ReadComponent(&stream, &read);
  for (vcl::TClass c : classes) {
    EXPECT_EQ(vcl::GetClass(c->ClassName()), c);
    bool found = false;
    // The class counts as found when any component of the read form has exactly that class, not a
    // descendant.
    for (int i = 0; i < read.ComponentCount(); ++i) found |= read.Components(i)->ClassType() == c;
    EXPECT_TRUE(found) << vcl::ToUtf8(c->ClassName());
  }
  auto* image_read = FindOfClass<ka_image::TkaImage>(read);
  ASSERT_NE(image_read, nullptr);
  EXPECT_EQ(image_read->Images(), read.FindComponent(L"Images1"));
  EXPECT_EQ(image_read->Animation(), read.FindComponent(L"Animation1"));
  EXPECT_EQ(image_read->ImageIndex(), 0);
  EXPECT_EQ(image_read->Picture()->Width(), 8);
  // The picture read is where the first transition starts.
  EXPECT_EQ(image_read->SavedPicture()->Width(), 8);
  ASSERT_NE(FindOfClass<TkaPanel>(read), nullptr);
  EXPECT_EQ(FindOfClass<TkaPanel>(read)->BGImageList(), read.FindComponent(L"Images1"));
}

}  // namespace
