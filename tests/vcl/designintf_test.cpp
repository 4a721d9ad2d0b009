// The design-time host as the IDE drives it: palette, component editors and their verbs,
// property editors chosen by the most specific registration, and a form put into design state.
#include <memory>
#include <gtest/gtest.h>

#include "tests/vcl/stdctrls_fixture.h"
#include "vcl/designintf.h"
#include "vcl/extctrls.h"

namespace {

using namespace stdctrls_test;

// A component with three published properties for the editor lookups below: Title and Caption both
// read and write the same title_ string, so they differ only by name, and Lines is a string-list
// property whose setter copies the given list with Assign rather than keeping the pointer.
class TThing : public vcl::TComponent {
  VCL_CLASS(TThing, vcl::TComponent)
 public:
  using vcl::TComponent::TComponent;
  const vcl::String& Title() const { return title_; }
  void SetTitle(const vcl::String& v) { title_ = v; }
  vcl::TStrings* Lines() { return &lines_; }
  void SetLines(vcl::TStrings* v) { lines_.Assign(v); }
  static void DefinePublished(vcl::TPropertyTable& t) {
    t.Property(L"Title", &TThing::Title, &TThing::SetTitle);
    t.Property(L"Caption", &TThing::Title, &TThing::SetTitle);
    t.Property(L"Lines", &TThing::Lines, &TThing::SetLines);
  }

 private:
  vcl::String title_;
  vcl::TStringList lines_;
};

// Derived only so that registrations for it can be told from those for TThing; the tests expect a
// registration for this class to win over one for its base.
class TSpecialThing : public TThing {
  VCL_CLASS(TSpecialThing, TThing)
 public:
  using TThing::TThing;
};

// No editor is ever registered for this class, so lookups for it reach the fallback editor.
class TOtherThing : public vcl::TComponent {
  VCL_CLASS(TOtherThing, vcl::TComponent)
 public:
  using vcl::TComponent::TComponent;
};

// Editors that say who they are.
template <int N>
class TNamedStringEditor : public vcl::TStringProperty {
 public:
  using vcl::TStringProperty::TStringProperty;
  // The template number lets id_of tell apart editors that otherwise behave the same.
  static constexpr int id = N;
};

// Offers two verbs, and executing either one tells the designer, if there is one, that the form
// changed; the editor test counts this through ModifiedCount.
class TPagesEditor : public vcl::TDefaultEditor {
 public:
  using vcl::TDefaultEditor::TDefaultEditor;
  int GetVerbCount() override { return 2; }
  // Indices other than 0 and 1 give an empty string rather than failing, which the editor test
  // checks with index 2.
  vcl::String GetVerb(int Index) override { return Index == 0 ? L"New page" : Index == 1 ? L"Delete page" : L""; }
  void ExecuteVerb(int) override {
    if (Designer()) Designer()->Modified();
  }
};

class TOtherEditor : public vcl::TComponentEditor {
 public:
  using vcl::TComponentEditor::TComponentEditor;
  int GetVerbCount() override { return 1; }
  vcl::String GetVerb(int) override { return L"Other"; }
};

class DesignHost : public testing::Test {
 protected:
  // Registrations live in a registry shared across tests, so each test clears them; otherwise a
  // palette page or editor from one test would change the lookups in the next.
  void TearDown() override { vcl::ClearDesignRegistrations(); }
};

TEST_F(DesignHost, PaletteKeepsPagesAndClassesInOrder) {
  vcl::RegisterComponents(L"Kaleidra", {TThing::StaticClass(), TSpecialThing::StaticClass()});
  vcl::RegisterComponents(L"Other", {TOtherThing::StaticClass()});
  vcl::RegisterComponents(L"Kaleidra", {vcl::TButton::StaticClass(), TThing::StaticClass()});
  vcl::RegisterNoIcon({vcl::TPanel::StaticClass()});
  // Registering to an existing page name adds to that page instead of making a new one, so three
  // calls give two pages, in order of first appearance.
  ASSERT_EQ(vcl::PalettePages().size(), 2u);
  EXPECT_EQ(vcl::PalettePages()[0].Name, L"Kaleidra");
  // TThing, registered again on the third call, keeps its first place and is not listed twice;
  // TButton is appended after the classes already there.
  EXPECT_EQ(vcl::PaletteClasses(L"Kaleidra"),
            (std::vector<vcl::TClass>{TThing::StaticClass(), TSpecialThing::StaticClass(), vcl::TButton::StaticClass()}));
  // An unknown page yields an empty list, not an error.
  EXPECT_TRUE(vcl::PaletteClasses(L"Missing").empty());
  // RegisterNoIcon records TPanel without putting it on any page, as the page count of two above
  // shows.
  EXPECT_TRUE(vcl::IsNoIconClass(vcl::TPanel::StaticClass()));
  EXPECT_FALSE(vcl::IsNoIconClass(TThing::StaticClass()));
  EXPECT_EQ(vcl::GetClass(L"TSpecialThing"), TSpecialThing::StaticClass()) << "palette classes load from form files";
}

TEST_F(DesignHost, ComponentEditorOfTheNearestClassGivesItsVerbs) {
  vcl::RegisterComponentEditor(TThing::StaticClass(), vcl::ComponentEditorClass<TOtherEditor>());
  vcl::RegisterComponentEditor(TSpecialThing::StaticClass(), vcl::ComponentEditorClass<TPagesEditor>());
  vcl::TForm form(nullptr);
  vcl::TFormDesigner designer(&form);
  auto* special = new TSpecialThing(&form);
  auto* thing = new TThing(&form);
  auto* other = new TOtherThing(&form);
  // TSpecialThing matches registrations for itself and for its base; the lookup takes the nearest
  // class, so TPagesEditor is expected.
  auto editor = vcl::GetComponentEditor(special, &designer);
  ASSERT_NE(dynamic_cast<TPagesEditor*>(editor.get()), nullptr);
  EXPECT_EQ(editor->Component(), special);
  EXPECT_EQ(editor->Designer(), &designer);
  ASSERT_EQ(editor->GetVerbCount(), 2);
  EXPECT_EQ(editor->GetVerb(0), L"New page");
  EXPECT_EQ(editor->GetVerb(1), L"Delete page");
  EXPECT_EQ(editor->GetVerb(2), L"");
  // Verb 1 runs ExecuteVerb, which calls Modified on the designer passed to GetComponentEditor,
  // raising its count from 0 to 1.
  editor->ExecuteVerb(1);
  EXPECT_EQ(designer.ModifiedCount(), 1);
  EXPECT_NE(dynamic_cast<TOtherEditor*>(vcl::GetComponentEditor(thing, &designer).get()), nullptr);
  // Neither TOtherThing nor its ancestors has a registration, so the lookup is expected to fall
  // back to a TDefaultEditor that offers no verbs.
  auto fallback = vcl::GetComponentEditor(other, &designer);
  EXPECT_NE(dynamic_cast<vcl::TDefaultEditor*>(fallback.get()), nullptr);
  EXPECT_EQ(fallback->GetVerbCount(), 0);
  // A later registration for the same class replaces the earlier one.
  vcl::RegisterComponentEditor(TThing::StaticClass(), vcl::ComponentEditorClass<TPagesEditor>());
  EXPECT_NE(dynamic_cast<TPagesEditor*>(vcl::GetComponentEditor(thing, &designer).get()), nullptr);
}

TEST_F(DesignHost, MostSpecificPropertyEditorWins) {
  // All string editors are registered against one type info and differ only by class filter
  // (nullptr for any class) and property name (empty for any name).
  const vcl::PTypeInfo string_type = vcl::StringTypeInfo();
  vcl::RegisterPropertyEditor(string_type, nullptr, L"", vcl::PropertyEditorClass<TNamedStringEditor<1>>());
  vcl::RegisterPropertyEditor(string_type, nullptr, L"Caption", vcl::PropertyEditorClass<TNamedStringEditor<2>>());
  vcl::RegisterPropertyEditor(string_type, TThing::StaticClass(), L"", vcl::PropertyEditorClass<TNamedStringEditor<3>>());
  vcl::RegisterPropertyEditor(string_type, TThing::StaticClass(), L"Title",
                              vcl::PropertyEditorClass<TNamedStringEditor<4>>());
  vcl::RegisterPropertyEditor(string_type, TSpecialThing::StaticClass(), L"Title",
                              vcl::PropertyEditorClass<TNamedStringEditor<5>>());
  vcl::RegisterPropertyEditor(vcl::TypeInfo<vcl::TStrings*>(), TThing::StaticClass(), L"Lines",
                              vcl::PropertyEditorClass<TNamedStringEditor<6>>());
  vcl::TForm form(nullptr);
  vcl::TFormDesigner designer(&form);
  auto& thing = *new TThing(&form);
  auto& special = *new TSpecialThing(&form);
  auto& button = *new vcl::TButton(&form);
  // Maps the editor returned for one object's property to its template number: -1 when no editor
  // is found, 0 for any other editor class.
  auto id_of = [&](vcl::TPersistent* p, const wchar_t* name) {
    auto editor = vcl::GetPropertyEditor({p}, name, &designer);
    if (!editor) return -1;
    if (dynamic_cast<TNamedStringEditor<1>*>(editor.get())) return 1;
    if (dynamic_cast<TNamedStringEditor<2>*>(editor.get())) return 2;
    if (dynamic_cast<TNamedStringEditor<3>*>(editor.get())) return 3;
    if (dynamic_cast<TNamedStringEditor<4>*>(editor.get())) return 4;
    if (dynamic_cast<TNamedStringEditor<5>*>(editor.get())) return 5;
    if (dynamic_cast<TNamedStringEditor<6>*>(editor.get())) return 6;
    return 0;
  };
  // The table traces the ranking: TThing.Title matches class and name (4); TSpecialThing.Title
  // matches a nearer class (5); TThing.Caption prefers the class-only entry (3) over the name-only
  // entry (2); TButton has no class entry, so its Caption gets 2 and its Hint only the type entry
  // (1); Lines has another type and finds 6.
  struct Case {
    vcl::TPersistent* instance;
    const wchar_t* property;
    int expected;
  } cases[] = {
      {&thing, L"Title", 4},    // class and name
      {&special, L"Title", 5},  // the nearer class
      {&thing, L"Caption", 3},  // a class beats a name alone
      {&button, L"Caption", 2}, {&button, L"Hint", 1},
      {&thing, L"Lines", 6},    // a class-typed property
      {&thing, L"Missing", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(id_of(c.instance, c.property), c.expected) << c.instance->ClassName() << "." << c.property;
  // With two objects selected, the chosen editor must apply to both: entry 5 covers only
  // TSpecialThing, while entry 4, on TThing, also covers TSpecialThing as a subclass.
  auto editor = vcl::GetPropertyEditor({&thing, &special}, L"Title", &designer);
  ASSERT_NE(editor, nullptr);
  // PropCount reports how many selected objects the editor edits.
  EXPECT_EQ(editor->PropCount(), 2);
  EXPECT_NE(dynamic_cast<TNamedStringEditor<4>*>(editor.get()), nullptr) << "an editor that serves every selected object";
}

TEST_F(DesignHost, DefaultPropertyEditorsReadAndWriteValues) {
  vcl::TForm form(nullptr);
  vcl::TFormDesigner designer(&form);
  auto* label = new vcl::TLabel(&form);
  label->SetName(L"Label1");
  auto* edit = new vcl::TEdit(&form);
  edit->SetName(L"Edit1");
  // No editor is registered in this test, so each lookup returns the library's default editor for
  // the property's type.
  auto caption = vcl::GetPropertyEditor({label}, L"Caption", &designer);
  caption->SetValue(L"Name:");
  EXPECT_EQ(label->Caption(), L"Name:");
  // Each change made through an editor is reported to the designer once.
  EXPECT_EQ(designer.ModifiedCount(), 1);
  auto alignment = vcl::GetPropertyEditor({label}, L"Alignment", &designer);
  EXPECT_TRUE(alignment->GetAttributes().Contains(vcl::paValueList));
  alignment->SetValue(L"taCenter");
  EXPECT_EQ(label->Alignment(), vcl::taCenter);
  EXPECT_EQ(alignment->GetValue(), L"taCenter");
  // A name outside the enumeration is refused with an exception rather than being ignored.
  EXPECT_THROW(alignment->SetValue(L"taNowhere"), vcl::EPropertyError);
  auto focus = vcl::GetPropertyEditor({label}, L"FocusControl", &designer);
  // The object property takes a component name and resolves it among the form's components, which
  // is why the edit was named Edit1 first.
  focus->SetValue(L"Edit1");
  EXPECT_EQ(label->FocusControl(), edit);
  EXPECT_EQ(focus->GetValue(), L"Edit1");
  // An empty name clears the reference to nullptr.
  focus->SetValue(L"");
  EXPECT_EQ(label->FocusControl(), nullptr);
  // An object property's ordinal value is the object: what an editor's SetOrdValue(0) clears.
  focus->SetOrdValue(reinterpret_cast<intptr_t>(edit));
  EXPECT_EQ(label->FocusControl(), edit);
  EXPECT_EQ(focus->GetOrdValue(), reinterpret_cast<intptr_t>(edit));
  // Taking the count here isolates the change made by the SetOrdValue(0) call below.
  const int modified = designer.ModifiedCount();
  focus->SetOrdValue(0);
  EXPECT_EQ(label->FocusControl(), nullptr);
  EXPECT_EQ(designer.ModifiedCount(), modified + 1);
  auto font = vcl::GetPropertyEditor({label}, L"Font", &designer);
  // An object-valued property shows its class name in parentheses and offers the object's own
  // properties as sub-properties instead of a text value.
  EXPECT_EQ(font->GetValue(), L"(TFont)");
  EXPECT_TRUE(font->GetAttributes().Contains(vcl::paSubProperties));
}

TEST_F(DesignHost, DesignerPutsTheWholeFormIntoDesignState) {
  vcl::TForm form(nullptr);
  form.SetName(L"Form1");
  auto* panel = new vcl::TPanel(&form);
  panel->SetParent(&form);
  auto* button = new vcl::TButton(&form);
  button->SetName(L"Button1");
  button->SetParent(panel);
  // The label is parented to the panel with no owner, so it is reached only through the parent
  // chain, yet it must still enter design state.
  auto* orphan = new vcl::TLabel(nullptr);  // held by the panel, owned by nobody
  orphan->SetParent(panel);
  auto* timer = new vcl::TTimer(&form);
  {
    // Constructing the designer puts the form and everything it reaches into design state,
    // including the timer, which has no parent, and the label, which has no owner.
    vcl::TFormDesigner designer(&form);
    EXPECT_EQ(form.Designer(), &designer);
    for (vcl::TComponent* c : std::initializer_list<vcl::TComponent*>{&form, panel, button, orphan, timer})
      EXPECT_TRUE(c->ComponentState().Contains(vcl::csDesigning)) << c->ClassName();
    // UniqueName drops the leading T of the class name and appends the first free number: Button1
    // exists, so TButton gives Button2; no component starts with kaAnimation, so that name gets 1.
    EXPECT_EQ(designer.UniqueName(L"TButton"), L"Button2");
    EXPECT_EQ(designer.UniqueName(L"TkaAnimation"), L"kaAnimation1");
    designer.SelectComponent(button);
    // Selecting nullptr clears the selection and is still recorded in the history, which keeps
    // every selection in order.
    designer.SelectComponent(nullptr);
    EXPECT_EQ(designer.Selection(), nullptr);
    EXPECT_EQ(designer.SelectionHistory(), (std::vector<vcl::TPersistent*>{button, nullptr}));
    form.Designer()->Modified();
    EXPECT_EQ(designer.ModifiedCount(), 1);
  }
  // Leaving the scope destroys the designer, which detaches itself from the form.
  EXPECT_EQ(form.Designer(), nullptr);
}

TEST_F(DesignHost, ADesignerOutlivingItsFormForgetsIt) {
  auto form = std::make_unique<vcl::TForm>(nullptr);
  vcl::TFormDesigner designer(form.get());
  // The form is freed while the designer lives, and the designer is expected to notice this and
  // drop its root.
  form.reset();
  EXPECT_EQ(designer.GetRoot(), nullptr);
  // With no root there are no existing names to avoid, so numbering starts at 1.
  EXPECT_EQ(designer.UniqueName(L"TButton"), L"Button1");
}  // the designer's destructor must not reach the freed form

}  // namespace
