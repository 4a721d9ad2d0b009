// Damaged form files made from the component classes' own form files: every one is refused with
// the reader's usual exception, and leaves the form it was read into as it was (its size, fonts,
// styles, handlers, visibility, the controls it had and what it writes), with no window or GDI
// object behind. Components nested where they could not be written back are refused; thousands
// of components in one file are read, found by name and written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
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
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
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

// Each class's form file, read whole once first into a form of its own, so that what stays made
// for good (window classes, cached objects) is made before any test counts.
const std::vector<String>& ClassFiles() {
  static const std::vector<String> files = [] {
    for (vcl::TClass cls : EveryComponentClass()) vcl::RegisterClass(cls);
    vcl::RegisterClasses({ka_ani::TkaAnimation::StaticClass(), vcl::TPopupMenu::StaticClass(), vcl::TMenuItem::StaticClass()});
    std::vector<String> made;
    for (vcl::TClass cls : EveryComponentClass()) {
      made.push_back(ClassFormFile(cls));
      vcl::TForm whole(nullptr);
      whole.Show();
      ReadText(made.back(), &whole);
      vcl::Application->ProcessMessages();
    }
    return made;
  }();
  return files;
}

// The file with the root's own lines replaced by those a designer writes on a form that shows
// itself: its handler, a resolution other than the screen's, the values kept as read.
String WithDesignedRoot(const String& text) {
  std::vector<String> lines = Lines(text);
  size_t end = 1;
  while (end < lines.size() && lines[end].find(L"  object ") != 0 && lines[end] != L"end") ++end;
  lines.erase(lines.begin() + 1, lines.begin() + static_cast<ptrdiff_t>(end));
  lines.insert(lines.begin() + 1, {L"  OldCreateOrder = True", L"  OnShow = FormShow", L"  Visible = True",
                                   vcl::Format(L"  PixelsPerInch = %d", vcl::Screen->PixelsPerInch() * 3 / 2),
                                   L"  TextHeight = 13"});
  return Join(lines);
}

// A form as a program holds it before it reads a file: shown or hidden, with a panel of its own in
// a font of its own that no file names, and a handler a file may bind, which counts its shows.
class TargetForm {
 public:
  explicit TargetForm(bool Shown = false) {
    own_->SetParent(form_.get());
    own_->SetBounds(8, 8, 30, 40);
    own_->Font()->SetHeight(-12);
    form_->RegisterMethod(L"FormShow", vcl::TNotifyEvent([this](vcl::TObject*) { ++shows_; }));
    if (Shown) form_->Show();
    // Its window made and painted now, so that a read that makes or paints it leaves no more.
    form_->Handle();
    vcl::Application->ProcessMessages();
  }
  vcl::TForm* Form() const { return form_.get(); }
  int Shows() const { return shows_; }
  // What a failed read must leave as it was.
  String State() const {
    const vcl::TRect own = own_->BoundsRect();
    const bool shown = form_->HandleAllocated() && IsWindowVisible(form_->Handle());
    return WriteText(form_.get()) + vcl::Format(L"own %d %d %d %d, font %d; OnShow %d; shown %d\r\n", own.Left, own.Top,
                                                own.Right, own.Bottom, own_->Font()->Height(), bool(form_->OnShow), shown);
  }
  // Reads each file, which must be refused, and checks the form after each.
  void ExpectEachRefused(const std::vector<String>& files, const wchar_t* message = L"") {
    const String before = State();
    for (const String& damaged : files) {
      try {
        ReadText(damaged, form_.get());
        ADD_FAILURE() << "accepted:\n" << vcl::ToUtf8(damaged);
      } catch (const vcl::Exception& e) {
        EXPECT_NE(e.Message().find(message), String::npos) << vcl::ToUtf8(e.Message());
      }
      ASSERT_EQ(form_->ComponentCount(), 0) << vcl::ToUtf8(damaged);
      ASSERT_EQ(State(), before) << vcl::ToUtf8(damaged);
    }
  }

 private:
  std::unique_ptr<vcl::TForm> form_ = std::make_unique<vcl::TForm>(nullptr);
  vcl::TPanel* own_ = new vcl::TPanel(nullptr);  // freed by the form, its parent
  int shows_ = 0;
};

// Damaged files of every class, as the classes' form files are written and with the root's lines a
// designer writes: those fail also after the form was scaled, after a splash made its owner
// borderless, or after the form was told to show.
TEST(DamagedFormFiles, EveryDamagedFileIsRefusedAndLeavesTheFormAsItWas) {
  const std::vector<vcl::TClass> classes = EveryComponentClass();
  const std::vector<String>& files = ClassFiles();
  TargetForm shown(true);
  TargetForm hidden;
  ReserveWindowDCs();
  const DWORD gdi = GdiObjects();
  const DWORD user = UserObjects();
  for (size_t k = 0; k < classes.size(); ++k) {
    SCOPED_TRACE(vcl::ToUtf8(classes[k]->ClassName()));
    shown.ExpectEachRefused(Mutations(files[k]));
    hidden.ExpectEachRefused(Mutations(WithDesignedRoot(files[k])));
  }
  EXPECT_EQ(hidden.Shows(), 0);
  vcl::Application->ProcessMessages();
  EXPECT_LE(GdiObjects(), gdi + 2);
  EXPECT_LE(UserObjects(), user + 2);
}

// The subject's block of a class's form file moved into a menu item of a popup menu.
String InsideMenuItem(const String& text) {
  std::vector<String> lines = Lines(text);
  const auto [first, last] = SubjectBlock(lines);
  for (size_t i = first; i <= last; ++i) lines[i] = L"    " + lines[i];
  lines.insert(lines.begin() + static_cast<ptrdiff_t>(last) + 1, {L"    end", L"  end"});
  lines.insert(lines.begin() + static_cast<ptrdiff_t>(first), {L"  object Menu1: TPopupMenu", L"    object Item1: TMenuItem"});
  return Join(lines);
}

// A menu item as the last child of the subject.
String MenuItemInside(const String& text) {
  std::vector<String> lines = Lines(text);
  const size_t last = SubjectBlock(lines).second;
  lines.insert(lines.begin() + static_cast<ptrdiff_t>(last), {L"    object Inner: TMenuItem", L"    end"});
  return Join(lines);
}

// A control in a menu item, or a menu item in any component, would be read and never written:
// refused. A menu item outside any menu, and an animation outside any list, are written back where
// they were read.
TEST(DamagedFormFiles, WhatCouldNotBeWrittenBackIsRefusedAndStrayItemsAreWrittenBack) {
  const std::vector<vcl::TClass> classes = EveryComponentClass();
  const std::vector<String>& files = ClassFiles();
  TargetForm target;
  for (size_t k = 0; k < classes.size(); ++k) {
    SCOPED_TRACE(vcl::ToUtf8(classes[k]->ClassName()));
    target.ExpectEachRefused({MenuItemInside(files[k])}, L"TMenuItem cannot be placed in a ");
    const String inside = InsideMenuItem(files[k]);
    vcl::TForm form(nullptr);
    if (classes[k]->InheritsFrom(vcl::TControl::StaticClass())) {
      target.ExpectEachRefused({inside}, L"cannot be placed in a TMenuItem");
    } else {
      ReadText(inside, &form);  // not held by the item: written by the form
      EXPECT_NE(WriteText(&form).find(L"  object Subject: " + classes[k]->ClassName()), String::npos);
    }
    std::vector<String> lines = Lines(files[k]);
    lines.insert(lines.end() - 1, {L"  object Stray: TMenuItem", L"    Caption = 'Stray'", L"    object StraySub: TMenuItem",
                                   L"    end", L"  end", L"  object StrayAnimation: TkaAnimation", L"  end"});
    vcl::TForm strays(nullptr);
    ReadText(Join(lines), &strays);
    EXPECT_NE(WriteText(&strays).find(L"  object Stray: TMenuItem\r\n    Caption = 'Stray'\r\n    object StraySub: TMenuItem\r\n"
                                      L"    end\r\n  end\r\n  object StrayAnimation: TkaAnimation\r\n"),
              String::npos);
  }
}

// The lines that differ first, "" when none.
String FirstDifference(const String& a, const String& b) {
  const std::vector<String> x = Lines(a), y = Lines(b);
  for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
    const String u = i < x.size() ? x[i] : L"(none)", v = i < y.size() ? y[i] : L"(none)";
    if (u != v) return vcl::Format(L"line %d: %s / %s", int64_t(i + 1), u, v);
  }
  return {};
}

// A copy of an object's block, its own name and those of what it holds (and the references to them)
// made unique by the number. Its tab order is left out: copies come after it in the order read.
std::vector<String> NumberedCopy(const std::vector<String>& block, int number) {
  std::vector<String> names;
  for (const String& line : block)
    if (const size_t at = line.find(L"object "); at != String::npos && line.find(L": ") != String::npos)
      names.push_back(line.substr(at + 7, line.find(L": ") - at - 7));
  auto word = [](wchar_t c) { return iswalnum(c) || c == L'_'; };
  std::vector<String> copy = block;
  std::erase_if(copy, [](const String& line) { return line.find(L"TabOrder = ") != String::npos; });
  for (String& line : copy)
    for (const String& name : names)
      for (size_t at = line.find(name); at != String::npos; at = line.find(name, at + name.size()))
        if ((at == 0 || !word(line[at - 1])) && (at + name.size() == line.size() || !word(line[at + name.size()])))
          line.insert(at + name.size(), vcl::Format(L"_%d", number));
  return copy;
}

// Hundreds of components of each class in one file: each found by its name in any case, the file
// written back and read again alike, and the same file damaged at its end refused with the form
// as it was.
TEST(DamagedFormFiles, HundredsOfComponentsAreFoundByNameWrittenBackAndRefusedWhole) {
  const std::vector<vcl::TClass> classes = EveryComponentClass();
  const std::vector<String>& files = ClassFiles();
  constexpr int kCopies = 200;
  TargetForm target;
  for (size_t k = 0; k < classes.size(); ++k) {
    SCOPED_TRACE(vcl::ToUtf8(classes[k]->ClassName()));
    std::vector<String> lines = Lines(files[k]);
    const auto [first, last] = SubjectBlock(lines);
    const std::vector<String> block(lines.begin() + static_cast<ptrdiff_t>(first), lines.begin() + static_cast<ptrdiff_t>(last) + 1);
    std::vector<String> copies;
    for (int i = 1; i < kCopies; ++i) {
      const std::vector<String> copy = NumberedCopy(block, i);
      copies.insert(copies.end(), copy.begin(), copy.end());
    }
    lines.insert(lines.begin() + static_cast<ptrdiff_t>(last) + 1, copies.begin(), copies.end());
    const String many = Join(lines);
    {
      vcl::TForm form(nullptr);
      ReadText(many, &form);
      const String written = WriteText(&form);
      for (int i = 1; i < kCopies; i += 7) {
        vcl::TComponent* c = form.FindComponent(vcl::Format(L"sUBJECT_%d", i));
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(c->Name(), vcl::Format(L"Subject_%d", i));
        EXPECT_EQ(c->ClassType(), classes[k]);
        EXPECT_NE(written.find(vcl::Format(L"  object Subject_%d: ", i)), String::npos) << i;
      }
      vcl::TForm again(nullptr);
      ReadText(written, &again);
      EXPECT_EQ(FirstDifference(WriteText(&again), written), L"");
    }
    lines.insert(lines.end() - 1, {L"  object Zz: TNoSuchClass", L"  end"});
    target.ExpectEachRefused({Join(lines)}, L"Class TNoSuchClass not found");
  }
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
