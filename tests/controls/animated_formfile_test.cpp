// The picture button, the two labels, the button label, the PNG view and the PNG button in form
// files: every published property read back as written, references to an animation and an image
// list resolved, and the properties with declared defaults left out at their defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "controls/ka_buttonlabel.h"
#include "controls/ka_labels.h"
#include "controls/ka_pngview.h"
#include "controls/ka_pngxbutton.h"
#include "controls/ka_xbutton.h"
#include "core/ka_utils_geometry.h"
#include "tests/controls/look_fixture.h"
#include "tests/controls/png_fixture.h"
#include "vcl/imglist.h"
#include "vcl/streaming.h"

namespace {

using namespace look_test;
using namespace ka_controls;

// A PNG storage of two pictures beside the control, named for the form file.
ka_pngimagelist::TkaPngImageStorage* Storage(vcl::TControl* Control) {
  // The storage is created with the control's owner, the form, as its owner, so it is written as a
  // component of its own beside the control and freed with the form; configure must run after the
  // control has an owner.
  auto* storage = new ka_pngimagelist::TkaPngImageStorage(Control->Owner());
  // Describe shows a referenced component by its name, so the control read back must point at a
  // component called "Storage1" for the texts to match.
  storage->SetName(L"Storage1");
  // Two solid 30 x 20 pictures, red then blue, so indices 0 and 1 set by the cases both name real
  // items.
  for (uint32_t rgb : {0xFF0000u, 0x0000FFu})
    static_cast<ka_pngimagelist::TkaPngStorageImageItem*>(storage->PngImages()->Add())
        ->SetPngImage(png_test::SolidPng(30, 20, rgb).get());
  return storage;
}

// One control class under test: how to move it away from its constructed state, and what a form
// file of an unconfigured one must and must not contain.
struct Case {
  const char* name;
  // MakeForm creates the control through this class, and the round trip checks that the control
  // read back has exactly this class.
  vcl::TClass cls;
  // Sets values other than the ones after construction.
  std::function<void(vcl::TControl*, ka_ani::TkaAnimation*, vcl::TImageList*)> configure;
  // Lines a fresh control writes and lines it leaves out.
  std::vector<std::wstring> written, omitted;
};

// Built on the first call and kept for the run. ButtonLabelSpacingKeepsItsValue looks up its entry
// by the name "button label", so that name must stay in the list.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"picture button", TkaXButton::StaticClass(),
       [](vcl::TControl* c, ka_ani::TkaAnimation* a, vcl::TImageList*) {
         auto* b = static_cast<TkaXButton*>(c);
         b->SetAutoSize(false);
         b->SetDoubleBuffered(false);
         b->SetTransparent(true);
         // The animation is a separate component of the form, so this checks that the reference is
         // written by name and resolved when the file is read.
         b->SetAnimation(a);
         b->SetImageHot(SolidPicture(12, 9, vcl::clBlue).get());
         b->SetAnchors({vcl::akRight, vcl::akBottom});
       },
       {L"DoubleBuffered = True", L"AutoSize = True", L"Transparent = False"},
       {L"ImageNormal", L"Animation"}},
      {"glow label", TkaXLabel::StaticClass(),
       [](vcl::TControl* c, ka_ani::TkaAnimation* a, vcl::TImageList*) {
         auto* l = static_cast<TkaXLabel*>(c);
         l->SetCaption(L"Glowing");
         l->SetVistaGlowEffect(true);
         l->SetBlurSize(5);
         l->SetBlurOffset(3);
         l->SetBlurColor(vcl::clRed);
         l->SetWordWrap(true);
         l->SetAlignment(vcl::taCenter);
         l->SetLayout(vcl::tlBottom);
         l->SetShowAccelChar(false);
         l->SetDoubleBuffered(true);
         l->SetAutoSize(false);
         l->SetAnimation(a);
       },
       {L"VistaGlowEffect = False", L"AutoSize = True", L"DoubleBuffered = False", L"BlurSize = 2",
        L"BlurOffset = 0", L"BlurColor = clBlack"},
       {L"Layout", L"Alignment", L"ShowAccelChar", L"WordWrap"}},
      {"reflection label", TkaReflectLabel::StaticClass(),
       [](vcl::TControl* c, ka_ani::TkaAnimation* a, vcl::TImageList*) {
         auto* l = static_cast<TkaReflectLabel*>(c);
         // The offset first: its setter does not size the label, loading does.
         l->SetReflectionOffset(6);
         l->SetCaption(L"Mirror");
         l->SetReflectionColor(vcl::clNavy);
         l->SetAlignment(vcl::taRightJustify);
         l->SetAnimation(a);
       },
       {L"ReflectionOffset = 0", L"ReflectionColor = clBlack", L"AutoSize = True"},
       {L"Layout", L"Alignment", L"ShowAccelChar", L"WordWrap"}},
      {"button label", TkaButtonLabel::StaticClass(),
       [](vcl::TControl* c, ka_ani::TkaAnimation* a, vcl::TImageList* images) {
         auto* l = static_cast<TkaButtonLabel*>(c);
         l->SetCaption(L"Button");
         l->SetCheckedMode(true);
         l->SetChecked(true);
         l->SetAnimation(a);
         l->SetGlowColor(vcl::clRed);
         l->SetGlowEffect(true);
         l->SetGlowSize(12);
         l->SetDoubleBuffered(true);
         l->SetImageList(images);
         // Index 2 is set although Images1 holds no pictures: the round trip compares the stored
         // number, not a drawn glyph.
         l->SetImageIndex(2);
         l->SetActiveImageIndex(1);
         l->SetActiveFontColor(vcl::clMaroon);
         l->SetWebStyle(true);
         l->SetMargin(3);
         l->SetSpacing(4);
         l->SetLayout(ka_utils::kablGlyphBottom);
         l->SetShowCaptionUnderLine(false);
       },
       {L"GlowColor = clAqua", L"GlowSize = 7", L"ActiveFontColor = clBlue", L"ShowCaptionUnderLine = True",
        L"ImageIndex = -1"},
       {L"Margin", L"Spacing", L"Layout"}},
      {"PNG view", TkaPngImageView::StaticClass(),
       [](vcl::TControl* c, ka_ani::TkaAnimation* a, vcl::TImageList*) {
         auto* v = static_cast<TkaPngImageView*>(c);
         // Storage(c) takes c's owner, which MakeForm has already set to the form.
         v->SetPngImageStorage(Storage(c));
         v->SetAnimation(a);
         v->SetDoubleBuffered(true);
         v->SetReflectionEffect(true);
         v->SetImageIndex(0);
         v->SetCenter(true);
         v->SetAutoSize(false);
         // With AutoSize off, these bounds are what must come back from the file.
         v->SetBounds(3, 4, 70, 90);
       },
       {L"DoubleBuffered = False", L"ReflectionEffect = False", L"ImageIndex = -1"},
       {L"AutoSize", L"Center"}},
      {"PNG button", TkaPngXButton::StaticClass(),
       [](vcl::TControl* c, ka_ani::TkaAnimation* a, vcl::TImageList* images) {
         auto* b = static_cast<TkaPngXButton*>(c);
         b->SetPngImageStorage(Storage(c));
         b->SetAnimation(a);
         b->SetMargin(2);
         b->SetSpacing(4);
         b->SetLayout(ka_utils::kablGlyphTop);
         b->SetGlyphList(images);
         b->SetGlyphIndex(1);
         b->SetImageNormalIndex(0);
         b->SetImageHotIndex(1);
         b->SetImageDownIndex(0);
         b->SetActiveFontColor(vcl::clRed);
         b->SetDownFontColor(vcl::clNavy);
         b->SetCaption(L"Go");
       },
       {L"ImageNormalIndex = -1", L"ImageHotIndex = -1", L"ImageDonwIndex = -1", L"GlyphIndex = -1",
        L"ActiveFontColor = clBtnText", L"DownFontColor = clBtnText"},
       {L"Margin", L"Spacing", L"Layout", L"AutoSize", L"DoubleBuffered"}},
  };
  return cases;
}

// Every published property but events, as text, for comparing two controls.
std::wstring Describe(vcl::TObject* Object) {
  std::wstring out;
  // Both controls have the same class, so both property lists come in the same order and the texts
  // can be compared as whole strings.
  for (const vcl::TPropInfo* p : vcl::GetPropList(Object->ClassType())) {
    out += p->Name() + L"=";
    switch (p->Kind()) {
      case vcl::tkString: out += p->GetStr(Object); break;
      case vcl::tkFloat: out += std::to_wstring(p->GetFloat(Object)); break;
      // Events add only their name, so handlers never affect the comparison.
      case vcl::tkMethod: break;
      case vcl::tkClass: {
        vcl::TObject* o = p->GetObject(Object);
        // A referenced component is shown by its Name, because pointers differ between the two
        // forms; a nil reference leaves the text after "=" empty.
        if (auto* component = dynamic_cast<vcl::TComponent*>(o)) out += component->Name();
        else if (auto* picture = dynamic_cast<vcl::TPicture*>(o))
          out += std::to_wstring(picture->Width()) + L"x" + std::to_wstring(picture->Height());
        else if (auto* font = dynamic_cast<vcl::TFont*>(o))
          out += font->Name() + L"/" + std::to_wstring(font->Color());
        break;
      }
      // Every other kind (booleans, enums, sets, colours, integers) is compared by its ordinal
      // value.
      default: out += std::to_wstring(p->GetOrd(Object)); break;
    }
    out += L"\n";
  }
  return out;
}

std::wstring Text(vcl::TMemoryStream& Stream) {
  // Takes the whole buffer from byte 0 to Size whatever the stream's position, so failure messages
  // can show the file even after reading has moved the position.
  return vcl::FromUtf8(std::string(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size())));
}

class AnimatedFormFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // Registering lets ReadComponent create these classes from the class names in the file.
    vcl::RegisterClasses({vcl::TImageList::StaticClass(), ka_ani::TkaAnimation::StaticClass(),
                          ka_ani::TkaAnimationList::StaticClass(), ka_pngimagelist::TkaPngImageStorage::StaticClass(),
                          TkaPngImageView::StaticClass(), TkaPngXButton::StaticClass()});
  }
  // A form holding an animation, an image list and one control of the case's class.
  static std::unique_ptr<vcl::TForm> MakeForm(const Case& c, bool Configure) {
    // No owner; when the unique_ptr frees the form, every component created with it as owner goes
    // too.
    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->SetName(L"Form1");
    // Animations are written as children of their list.
    auto* list = new ka_ani::TkaAnimationList(form.get());
    list->SetName(L"Animations1");
    auto* animation = new ka_ani::TkaAnimation(form.get());
    animation->SetName(L"Animation1");
    // Inserting puts the animation into the list, which is how it reaches the file according to
    // the comment above.
    list->Insert(animation);
    auto* images = new vcl::TImageList(form.get());
    images->SetName(L"Images1");
    // The cast assumes every case's class is a control.
    auto* control = static_cast<vcl::TControl*>(c.cls->Create(form.get()));
    control->SetName(L"Control1");
    control->SetParent(form.get());
    // Left unconfigured, the form shows exactly what a fresh control writes, which the defaults
    // test relies on.
    if (Configure) c.configure(control, animation, images);
    return form;
  }
};

// The description is taken before writing and compared with the control read into a fresh form;
// the file's text goes into each failure message.
TEST_F(AnimatedFormFileTest, PublishedPropertiesRoundTrip) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto form = MakeForm(c, true);
    const std::wstring written = Describe(form->FindComponent(L"Control1"));
    vcl::TMemoryStream stream;
    vcl::WriteComponent(&stream, form.get());
    // Rewound so ReadComponent starts at the first byte written.
    stream.SetPosition(0);
    vcl::TForm read(nullptr);
    // The components read get `read` as their owner, which is why FindComponent can find
    // "Control1" there.
    vcl::ReadComponent(&stream, &read);
    vcl::TComponent* control = read.FindComponent(L"Control1");
    ASSERT_NE(control, nullptr) << vcl::ToUtf8(Text(stream));
    EXPECT_EQ(control->ClassType(), c.cls);
    EXPECT_EQ(Describe(control), written) << vcl::ToUtf8(Text(stream));
  }
}

// Written entries are searched as whole "Name = Value" texts; omitted names are searched with the
// two leading spaces of a property line and " = ", so only a property of exactly that name counts,
// not one whose name merely ends in it.
TEST_F(AnimatedFormFileTest, DefaultsAreLeftOutAndTheRestIsWritten) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto form = MakeForm(c, false);
    vcl::TMemoryStream stream;
    vcl::WriteComponent(&stream, form.get());
    const std::wstring text = Text(stream);
    for (const std::wstring& line : c.written) EXPECT_NE(text.find(line), std::wstring::npos) << vcl::ToUtf8(line);
    for (const std::wstring& name : c.omitted)
      EXPECT_EQ(text.find(L"  " + name + L" = "), std::wstring::npos) << vcl::ToUtf8(name) << "\n" << vcl::ToUtf8(text);
  }
}

// The declared default of Spacing is what the constructor sets: a Spacing of 4 survives a form
// file, and a file without the entry gives 1.
TEST_F(AnimatedFormFileTest, ButtonLabelSpacingKeepsItsValue) {
  // The result is dereferenced unchecked: the case list must hold "button label".
  const Case& c = *std::find_if(Cases().begin(), Cases().end(),
                                [](const Case& c) { return std::string(c.name) == "button label"; });
  auto form = MakeForm(c, false);
  auto* label = static_cast<TkaButtonLabel*>(form->FindComponent(L"Control1"));
  // 1 is both the constructor's value and the declared default, so a file without a Spacing line
  // must give 1 again.
  EXPECT_EQ(label->Spacing(), 1);
  label->SetSpacing(4);
  vcl::TMemoryStream stream;
  vcl::WriteComponent(&stream, form.get());
  // 4 differs from the default, so it has to be written.
  EXPECT_NE(Text(stream).find(L"Spacing = 4"), std::wstring::npos);
  stream.SetPosition(0);
  vcl::TForm read(nullptr);
  vcl::ReadComponent(&stream, &read);
  // Reading the entry back restores 4 rather than leaving the constructor's 1.
  EXPECT_EQ(static_cast<TkaButtonLabel*>(read.FindComponent(L"Control1"))->Spacing(), 4);
}

}  // namespace
