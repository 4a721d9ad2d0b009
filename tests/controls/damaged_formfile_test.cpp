// Damaged form files made from the component classes' own form files: every one is refused with
// the reader's usual exception, and leaves the form it was read into as it was, with no window or
// GDI object behind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "controls/ka_buttonlabel.h"
#include "controls/ka_controls.h"
#include "controls/ka_image.h"
#include "controls/ka_imagelist.h"
#include "controls/ka_labels.h"
#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_panel.h"
#include "controls/ka_pngimagelist.h"
#include "controls/ka_pngview.h"
#include "controls/ka_toolbar.h"
#include "controls/ka_xbutton.h"
#include "effects/ka_ani.h"
#include "effects/ka_form.h"
#include "tests/common/component_classes.h"
#include "tests/common/gui_resources.h"
#include "tests/controls/png_fixture.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

namespace {

using namespace ka_controls;
using vcl::String;

String WriteText(vcl::TComponent* root) {
  vcl::TMemoryStream s;
  vcl::WriteComponent(&s, root);
  return vcl::FromUtf8(std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())));
}

void ReadText(const String& text, vcl::TComponent* root) {
  const std::string bytes = vcl::ToUtf8(text);
  vcl::TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  s.SetPosition(0);
  vcl::ReadComponent(&s, root);
}

std::vector<String> Lines(const String& text) {
  std::vector<String> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(L"\r\n", start)) != String::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

String Join(const std::vector<String>& lines) {
  String text;
  for (const String& line : lines) text += line + L"\r\n";
  return text;
}

// The form file of a form holding one component of the class (named Subject), with what it can
// refer to beside it: an animation in a list, a picture list, a PNG list and a PNG storage.
String ClassFormFile(vcl::TClass cls) {
  vcl::TForm form(nullptr);
  form.SetName(L"Form1");
  auto* list = new ka_ani::TkaAnimationList(&form);
  list->SetName(L"Animations1");
  auto* animation = new ka_ani::TkaAnimation(&form);
  animation->SetName(L"Animation1");
  list->Insert(animation);
  auto* images = new ka_imagelist::TkaImageList(&form);
  images->SetName(L"Images1");
  images->Images()->Add()->Picture()->Bitmap()->SetSize(8, 6);
  auto* pngs = new ka_pngimagelist::TkaPngImageList(&form);
  pngs->SetName(L"Pngs1");
  static_cast<ka_pngimagelist::TkaPngImageItem*>(pngs->PngImages()->Add())->SetPngImage(png_test::SolidPng(6, 4, 0x3366CC).get());
  auto* storage = new ka_pngimagelist::TkaPngImageStorage(&form);
  storage->SetName(L"Storage1");
  static_cast<ka_pngimagelist::TkaPngStorageImageItem*>(storage->PngImages()->Add())
      ->SetPngImage(png_test::SolidPng(6, 4, 0xCC6633).get());
  const std::vector<vcl::TComponent*> targets = {animation, images, pngs, storage};

  vcl::TComponent* subject = cls->Create(&form);
  subject->SetName(L"Subject");
  if (auto* control = dynamic_cast<vcl::TControl*>(subject)) control->SetParent(&form);
  // Every reference it can hold points at the first target of a fitting class.
  for (const vcl::TPropInfo* info : vcl::GetPropList(cls)) {
    if (info->Kind() != vcl::tkClass || !info->HasSetter()) continue;
    for (vcl::TComponent* target : targets)
      if (target->InheritsFrom(info->PropType()->ClassType)) {
        info->SetObject(subject, target);
        break;
      }
  }
  if (auto* viewer = dynamic_cast<TkaPageViewer*>(subject)) {
    viewer->Pages()->Add();
    viewer->Pages()->Add();
  }
  if (auto* book = dynamic_cast<TkaNoteBook*>(subject)) book->Pages()->Add(L"Second");
  if (auto* bar = dynamic_cast<TkaToolBarEx*>(subject)) bar->Items()->Add()->SetHint(L"first");
  return WriteText(&form);
}

// The lines of the subject's block: from its object line to its end.
std::pair<size_t, size_t> SubjectBlock(const std::vector<String>& lines) {
  size_t first = 0;
  while (first < lines.size() && lines[first].find(L"  object Subject:") != 0) ++first;
  size_t last = first;
  while (last < lines.size() && lines[last] != L"  end") ++last;
  return {first, last};
}

// Damaged copies of a form file: truncations, a bad value in each property of the subject, an
// unknown class for each of its objects, a sibling of an unknown class after it, references to a
// component of the wrong class, and each collection property given a second, empty value before
// a damage further on.
std::vector<String> Mutations(const String& text) {
  const std::vector<String> lines = Lines(text);
  const auto [first, last] = SubjectBlock(lines);
  std::vector<String> out;
  auto with = [&](const std::function<void(std::vector<String>&)>& change) {
    std::vector<String> copy = lines;
    change(copy);
    out.push_back(Join(copy));
  };
  const String bad_sibling = L"  object Zz: TNoSuchClass";
  for (size_t i = first; i <= last; ++i) {
    out.push_back(Join({lines.begin(), lines.begin() + i}));
    const String& line = lines[i];
    const size_t eq = line.find(L" = ");
    if (line.find_first_not_of(L' ') == line.find(L"object ")) {
      with([&](std::vector<String>& c) { c[i] = line.substr(0, line.find(L": ") + 2) + L"TNoSuchClass"; });
    } else if (eq != String::npos) {
      const String value = line.substr(eq + 3);
      if (value == L"<") {
        with([&](std::vector<String>& c) {
          c.insert(c.begin() + last, line.substr(0, eq) + L" = <>");
          c.insert(c.begin() + last + 2, {bad_sibling, L"  end"});
        });
      }
      if (value == L"(" || value == L"{" || value == L"<") continue;  // the value goes on below
      with([&](std::vector<String>& c) { c[i] = line.substr(0, eq) + L" = [Zz]"; });
      with([&](std::vector<String>& c) { c[i] = line.substr(0, eq) + L" = 99999999999999999999"; });
      if (value == L"Animation1" || value == L"Images1" || value == L"Pngs1" || value == L"Storage1")
        with([&](std::vector<String>& c) { c[i] = line.substr(0, eq) + (value == L"Animation1" ? L" = Images1" : L" = Animation1"); });
    }
  }
  with([&](std::vector<String>& c) { c.insert(c.begin() + last + 1, {bad_sibling, L"  end"}); });
  return out;
}

TEST(DamagedFormFiles, EveryDamagedFileIsRefusedAndLeavesTheFormAsItWas) {
  const std::vector<vcl::TClass> classes = EveryComponentClass();
  for (vcl::TClass cls : classes) vcl::RegisterClass(cls);
  vcl::RegisterClass(ka_ani::TkaAnimation::StaticClass());
  // Each file read whole once first, into a form of its own, so that what stays made for good
  // (window classes, cached objects) is made before counting.
  std::vector<String> files;
  for (vcl::TClass cls : classes) {
    files.push_back(ClassFormFile(cls));
    vcl::TForm whole(nullptr);
    whole.Show();
    ReadText(files.back(), &whole);
    vcl::Application->ProcessMessages();
  }
  auto form = std::make_unique<vcl::TForm>(nullptr);
  form->Show();
  const String blank = WriteText(form.get());
  ReserveWindowDCs();
  const DWORD gdi = GdiObjects();
  const DWORD user = UserObjects();
  int refused = 0;
  for (size_t k = 0; k < classes.size(); ++k) {
    SCOPED_TRACE(vcl::ToUtf8(classes[k]->ClassName()));
    for (const String& damaged : Mutations(files[k])) {
      try {
        ReadText(damaged, form.get());
        ADD_FAILURE() << "accepted:\n" << vcl::ToUtf8(damaged);
        form->DestroyComponents();
      } catch (const vcl::Exception&) {
        ++refused;
      }
      ASSERT_EQ(form->ComponentCount(), 0) << vcl::ToUtf8(damaged);
      ASSERT_EQ(WriteText(form.get()), blank) << vcl::ToUtf8(damaged);
    }
  }
  EXPECT_GT(refused, 0);
  vcl::Application->ProcessMessages();
  EXPECT_LE(GdiObjects(), gdi + 2);
  EXPECT_LE(UserObjects(), user + 2);
}

// A second value of a page viewer's collection frees the item whose page reference waits for the
// page: the page is read, the freed item is not written to.
TEST(DamagedFormFiles, ASecondCollectionValueDropsTheReferencesOfItsFreedItems) {
  vcl::TForm form(nullptr);
  ReadText(L"object Form1: TForm\r\n  object V: TkaPageViewer\r\n    Pages = <\r\n      item\r\n        Page = Pg\r\n"
           L"      end>\r\n    Pages = <>\r\n    object Pg: TkaPageViewerPage\r\n    end\r\n  end\r\nend\r\n",
           &form);
  auto* viewer = static_cast<TkaPageViewer*>(form.FindComponent(L"V"));
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Pages()->Count(), 0);
  EXPECT_NE(form.FindComponent(L"Pg"), nullptr);
}

}  // namespace
