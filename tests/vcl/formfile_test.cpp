// Form files: a tree written and read back, damaged files, resources.
#include <gtest/gtest.h>

#include "formfile_fixture.h"
#include "tests/vcl/formfile_text.h"
#include "vcl/color_idents.h"

using namespace vcl;
using namespace formfile_test;

namespace {

using formfile_text::WriteText;

// Encodes the text as UTF-8, replaces any previous contents and rewinds; without SetPosition(0)
// the reader would start past the data.
void SetText(TMemoryStream& s, const String& text) {
  const std::string bytes = ToUtf8(text);
  s.Clear();
  s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  s.SetPosition(0);
}

// With a null root the reader creates the root, and the caller deletes it; with a root, the file
// is read into that root.
TComponent* ReadFormText(const String& text, TComponent* root = nullptr) {
  TMemoryStream s;
  SetText(s, text);
  return ReadComponent(&s, root);
}

class FormFile : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFixtureClasses();
    // Each test gets a second root, Other, which owns Target, plus a global lookup that answers
    // only the name Other, so files may refer to Other.Target.
    other_ = new TWidget(nullptr);
    other_->SetName(L"Other");
    auto* target = new TWidget(other_);
    target->SetName(L"Target");
    finder_ = RegisterFindGlobalComponentProc(
        [this](const String& name) -> TComponent* { return SameText(name, L"Other") ? other_ : nullptr; });
  }
  void TearDown() override {
    // Unregistering before deleting means the lookup never hands out a freed root; other_ may
    // already be null, and deleting null does nothing.
    UnregisterFindGlobalComponentProc(finder_);
    delete other_;
  }

  // Root Form1 with: Early (links forward to Late, every kind of value set), a box owning Inner,
  // Late (links to Other.Target on another root, defaults only).
  TWidget* BuildTree() {
    auto* root = new TWidget(nullptr);
    root->SetName(L"Form1");
    auto* early = new TWidget(root);
    early->SetName(L"Early");
    early->SetShape(shTriangle);
    early->SetFlags({flB, flC});
    // The single quote, double quotes, é and CR LF force every string escape, giving 'It''s
    // "here"'#233#13#10'next'.
    early->SetCaption(L"It's \"here\"\u00e9\r\nnext");
    early->SetCount(-42);
    // -300 checks the sign of the 16-bit property while still fitting in int16.
    early->SetSmall(-300);
    early->SetRatio(0.1);
    early->SetVisible(false);
    // 0xFF has an identifier, so it is written as tnRed, while Box1's 0x123456 is written as
    // 1193046.
    early->SetTint(0xFF);
    // Not stored, so this value is lost on the round trip and reads back as 0.
    early->SetHidden(7);
    early->Style()->SetSize(12);
    // The quoted item keeps its space, giving three lines: one, two words, three.
    early->Lines()->SetCommaText(L"one,\"two words\",three");
    auto* p0 = static_cast<TPointItem*>(early->Points()->Add());
    p0->SetX(5);
    p0->SetLabel(L"first");
    early->Points()->Add();  // all defaults
    // Bytes 0, 7, 14, 21, 28 and so on are written in hex as 00070E151C; byte 39 is 273 truncated
    // to 17.
    for (int i = 0; i < 40; ++i) early->Blob()->bytes.push_back(static_cast<uint8_t>(i * 7));
    // The handler name is what gets written; the lambda below only makes the event non-empty.
    early->SetEventHandlerName(L"OnPing", L"EarlyPing");
    early->OnPing = [](TObject*) {};
    auto* box = new TBox(root);
    box->SetName(L"Box1");
    box->SetTint(0x123456);
    auto* inner = new TWidget(box);
    inner->SetName(L"Inner");
    inner->SetCaption(L"in the box");
    auto* late = new TWidget(root);
    late->SetName(L"Late");
    // Target lives on the other root, so this reference is written qualified, as Other.Target.
    late->SetLink(static_cast<TWidget*>(other_->FindComponent(L"Target")));
    // Early comes before Late in the file, so reading meets this as a forward reference.
    early->SetLink(late);
    // Inner is owned by Box1 rather than the root, so this reference is written as Box1.Inner.
    root->SetLink(inner);
    return root;
  }

  TWidget* other_ = nullptr;
  int finder_ = 0;
};

}  // namespace

TEST_F(FormFile, TreeRoundTripsWithDefaultsLeftOut) {
  TWidget* original = BuildTree();
  const String text = WriteText(original);
  // Deleted before reading, so everything checked below came from the text alone.
  delete original;

  // Defaults and unstored values are not written; everything else is, in its own notation.
  for (const wchar_t* present :
       {L"object Form1: TWidget\r\n", L"  Link = Box1.Inner\r\n", L"  object Early: TWidget\r\n",
        L"    Shape = shTriangle\r\n", L"    Flags = [flB, flC]\r\n",
        L"    Caption = 'It''s \"here\"'#233#13#10'next'\r\n", L"    Count = -42\r\n", L"    Small = -300\r\n",
        L"    Ratio = 0.1\r\n", L"    Visible = False\r\n", L"    Tint = tnRed\r\n", L"    Style.Size = 12\r\n",
        L"    Lines.Strings = (\r\n      'one'\r\n      'two words'\r\n      'three')\r\n",
        L"    Points = <\r\n      item\r\n        X = 5\r\n        Label = 'first'\r\n      end\r\n      item\r\n      end>\r\n",
        L"    Blob.Data = {\r\n      00070E151C", L"    Link = Late\r\n", L"    OnPing = EarlyPing\r\n",
        L"    Tint = 1193046\r\n", L"    Link = Other.Target\r\n"})
    EXPECT_NE(text.find(present), String::npos) << ToUtf8(present) << "\n" << ToUtf8(text);
  for (const wchar_t* absent : {L"Hidden", L"Style.Bold", L"Shape = shCircle", L"Flags = [flA]", L"Ratio = 0"})
    EXPECT_EQ(text.find(String(L"  Late") + L"\r\n" + absent), String::npos);
  EXPECT_EQ(text.find(L"Hidden"), String::npos);
  EXPECT_EQ(text.find(L"Style.Bold"), String::npos);

  auto* root = new TWidget(nullptr);
  int pings = 0;
  // OnPing = EarlyPing resolves through this registered name; with no such name, reading fails
  // with Method not found.
  root->RegisterMethod(L"EarlyPing", TNotifyEvent([&](TObject*) { ++pings; }));
  ReadFormText(text, root);
  // Writing the read tree reproduces the text exactly, so nothing was lost or reordered.
  EXPECT_EQ(WriteText(root), text);

  auto* early = static_cast<TWidget*>(root->FindComponent(L"Early"));
  auto* late = static_cast<TWidget*>(root->FindComponent(L"Late"));
  auto* box = static_cast<TWidget*>(root->FindComponent(L"Box1"));
  ASSERT_TRUE(early && late && box);
  auto* inner = static_cast<TWidget*>(box->FindComponent(L"Inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(root->Name(), L"Form1");
  EXPECT_EQ(early->Caption(), L"It's \"here\"\u00e9\r\nnext");
  EXPECT_EQ(early->Ratio(), 0.1);
  // Hidden was 7 but is not stored, so the fresh widget keeps its 0.
  EXPECT_EQ(early->Hidden(), 0);
  EXPECT_EQ(early->Blob()->bytes.size(), 40u);
  EXPECT_EQ(early->Blob()->bytes[39], static_cast<uint8_t>(39 * 7));
  EXPECT_EQ(static_cast<TPointItem*>(early->Points()->Items(0))->Label(), L"first");
  early->OnPing(early);
  EXPECT_EQ(pings, 1);
  // The caption came through SetCaption while csLoading and csReading were both set.
  EXPECT_TRUE(early->caption_set_while_loading);

  // References: forward in the file, nested in an owned container, on another root; all resolved
  // before Loaded, which ran once on every component read and cleared csLoading.
  EXPECT_EQ(early->Link(), late);
  EXPECT_EQ(root->Link(), inner);
  EXPECT_EQ(late->Link(), other_->FindComponent(L"Target"));
  for (TWidget* w : {root, early, late, box, inner}) {
    EXPECT_EQ(w->loaded_calls, 1) << ToUtf8(w->Name());
    EXPECT_FALSE(w->ComponentState().Contains(csLoading));
    EXPECT_FALSE(w->ComponentState().Contains(csReading));
  }
  // Both links were set before Loaded ran, including the forward one and the one to the other
  // root.
  EXPECT_TRUE(early->link_resolved_at_loaded);
  EXPECT_TRUE(late->link_resolved_at_loaded);

  // The reference to the other root does not dangle when that root goes.
  delete other_;
  other_ = nullptr;
  EXPECT_EQ(late->Link(), nullptr);
  delete root;
}

TEST_F(FormFile, ReferenceToARootNotYetLoadedIsResolvedWhenItLoads) {
  const int before = TWidget::live;
  // FormB cannot be found yet, so the link stays null and the reference waits.
  TComponent* a = ReadFormText(L"object FormA: TWidget\r\n  Link = FormB.Thing\r\nend\r\n");
  EXPECT_EQ(static_cast<TWidget*>(a)->Link(), nullptr);
  TComponent* b = nullptr;
  // b is captured by reference and stays null until ReadFormText returns.
  const int id = RegisterFindGlobalComponentProc([&](const String& n) { return SameText(n, L"FormB") ? b : nullptr; });
  b = ReadFormText(L"object FormB: TWidget\r\n  object Thing: TWidget\r\n  end\r\nend\r\n");
  // Loading FormB resolved the reference that A had been holding.
  EXPECT_EQ(static_cast<TWidget*>(a)->Link(), b->FindComponent(L"Thing"));
  UnregisterFindGlobalComponentProc(id);
  delete b;
  // Deleting b leaves no dangling link in A.
  EXPECT_EQ(static_cast<TWidget*>(a)->Link(), nullptr);
  delete a;
  // A pending reference of a freed root is dropped, not resolved into freed memory.
  TComponent* c = ReadFormText(L"object FormC: TWidget\r\n  Link = FormD.Thing\r\nend\r\n");
  delete c;
  TComponent* d = ReadFormText(L"object FormD: TWidget\r\n  object Thing: TWidget\r\n  end\r\nend\r\n");
  delete d;
  // The live count shows that every widget made here, including c's and d's, was freed.
  EXPECT_EQ(TWidget::live, before);
}

TEST_F(FormFile, DamagedFilesRaiseClearErrorsAndLeakNothing) {
  const String good = L"object Form1: TWidget\r\n  Count = 1\r\n  object W: TWidget\r\n    Caption = 'x'\r\n  end\r\nend\r\n";
  struct Case {
    String text;
    const char* exception;  // class name
    const wchar_t* message;  // part of the message
  } cases[] = {
      {L"", "EReadError", L"Line 1: 'object' expected but end of file found"},
      {L"object Form1: TWidget\r\n  Count = 1\r\n", "EReadError", L"Line 3: 'end' expected but end of file found"},
      {L"object Form1: TWidget\r\n  Caption = 'open\r\nend", "EReadError", L"Line 2: unterminated string"},
      {L"object Form1: TWidget\r\n  Lines.Strings = ('a'\r\n", "EReadError", L"')' expected but end of file found"},
      {L"object Form1: TWidget\r\n  object W: TNoSuch\r\n  end\r\nend", "EClassNotFound", L"Line 2: Class TNoSuch not found"},
      {L"object Form1: TNoSuch\r\nend", "EClassNotFound", L"Class TNoSuch not found"},
      {L"object Form1: TWidget\r\n  object W: TWidget\r\n    Foo = 1\r\n  end\r\nend", "EReadError",
       L"Error reading W.Foo (line 3): Property Foo does not exist"},
      {L"object Form1: TWidget\r\n  Style.Nope = 1\r\nend", "EReadError", L"Property Nope does not exist"},
      {L"object Form1: TWidget\r\n  Count = 'abc'\r\nend", "EReadError", L"Error reading Form1.Count (line 2): Invalid property value"},
      {L"object Form1: TWidget\r\n  Shape = shHexagon\r\nend", "EReadError", L"Invalid property value"},
      {L"object Form1: TWidget\r\n  Flags = [flA, flZ]\r\nend", "EReadError", L"Invalid set element flZ"},
      {L"object Form1: TWidget\r\n  Visible = 1\r\nend", "EReadError", L"Invalid property value"},
      {L"object Form1: TWidget\r\n  Caption = 12\r\nend", "EReadError", L"Invalid property value"},
      {L"object Form1: TWidget\r\n  Ratio = 'x'\r\nend", "EReadError", L"Invalid property value"},
      {L"object Form1: TWidget\r\n  Small = 40000\r\nend", "EReadError", L"Value 40000 out of range"},
      {L"object Form1: TWidget\r\n  Count = 99999999999999999999999\r\nend", "EReadError", L"number out of range"},
      {L"object Form1: TWidget\r\n  Blob.Data = {ABC}\r\nend", "EReadError", L"odd number of digits"},
      {L"object Form1: TWidget\r\n  Blob.Data = 'text'\r\nend", "EReadError", L"Invalid property value"},
      {L"object Form1: TWidget\r\n  Lines.Strings = (1 2)\r\nend", "EReadError", L"String expected"},
      {L"object Form1: TWidget\r\n  Points = <item X = 'a' end>\r\nend", "EReadError", L"Invalid property value"},
      {L"object Form1: TWidget\r\n  Points = <item Y = 1 end>\r\nend", "EReadError", L"Property Y does not exist"},
      {L"object Form1: TWidget\r\n  OnPing = NoHandler\r\nend", "EReadError", L"Method NoHandler not found"},
      {L"object Form1: TWidget\r\n  object A: TWidget\r\n  end\r\n  object a: TWidget\r\n  end\r\nend", "EComponentError",
       L"Line 4: A component named a already exists"},
      {L"object Form1: TWidget\r\n  object 1A: TWidget\r\n  end\r\nend", "EReadError", L"Line 2: name expected"},
      {L"object Form1: TWidget\r\nend\r\nobject Form2: TWidget\r\nend", "EReadError", L"end of file expected"},
  };
  const int before = TWidget::live;
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    try {
      // The result is deleted in case the read succeeds, so a missing exception does not also
      // leak.
      delete ReadFormText(c.text);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(c.message), String::npos) << ToUtf8(e.Message());
      // This relies on typeid's name containing the exception's class name, and that text is
      // implementation-defined.
      EXPECT_NE(std::string(typeid(e).name()).find(c.exception), std::string::npos) << typeid(e).name();
    }
    // Checked per case: widgets made before the failure, such as W in the Foo case, must already
    // be freed.
    EXPECT_EQ(TWidget::live, before);
  }

  // Deep nesting is refused before the stack is at risk.
  String deep;
  // 5000 nested object headers with no end; the reader must refuse this depth with EReadError
  // rather than recurse until the stack fails.
  for (int i = 0; i < 5000; ++i) deep += L"object A: TWidget\r\n";
  EXPECT_THROW(ReadFormText(deep), EReadError);
  // 100000 opening parentheses test the same limit inside a list value.
  String deep_list = L"object Form1: TWidget\r\n  Lines.Strings = " + String(100000, L'(');
  EXPECT_THROW(ReadFormText(deep_list), EReadError);

  // Every truncation of a good file fails cleanly.
  for (size_t n = 0; n + 3 < good.size(); ++n) {
    // Only EReadError is caught; any other exception escapes and fails the test.
    try {
      delete ReadFormText(good.substr(0, n));
      ADD_FAILURE() << n;
    } catch (const EReadError&) {
    }
  }
  EXPECT_EQ(TWidget::live, before);
}

TEST_F(FormFile, FailedReadLeavesAGivenRootAsItWas) {
  // Each fails after some components were read: in a later sibling, in reference fix-up, in Loaded.
  const String head = L"object Form1: TWidget\r\n  object A: TBox\r\n    object Inner: TWidget\r\n    end\r\n  end\r\n";
  struct Case {
    String tail;
    const wchar_t* message;
  } cases[] = {
      {L"  object X: TNoSuchClass\r\n  end\r\nend", L"Class TNoSuchClass not found"},
      {L"  object B: TWidget\r\n    Count = x\r\n  end\r\nend", L"Invalid property value"},
      {L"  object G: TGadget\r\n  end\r\n  object B: TWidget\r\n    Link = G\r\n  end\r\nend", L"Error reading Link"},
      {L"  object B: TWidget\r\n    Link = Form1\r\n    Caption = 'fail in Loaded'\r\n  end\r\nend", L"Loaded failed"},
      {L"  Caption = 'fail in Loaded'\r\n  Count = 5\r\n  Style.Size = 20\r\nend", L"Loaded failed"},
  };
  // The given root has its own state and an owned child, and each failed read must leave both
  // exactly as they were.
  auto* root = new TWidget(nullptr);
  root->SetName(L"Kept");
  root->SetCount(2);
  auto* own = new TWidget(root);
  own->SetName(L"Own");
  // Counted after Own is made, so only widgets from the failed reads could change it.
  const int before = TWidget::live;
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.tail));
    try {
      // A and Inner are read first and then the tail fails; the return value is ignored because
      // the root was given.
      ReadFormText(head + c.tail, root);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(c.message), String::npos) << ToUtf8(e.Message());
    }
    EXPECT_EQ(TWidget::live, before);
    // Only Own remains: A, Inner and any later sibling were removed and freed.
    ASSERT_EQ(root->ComponentCount(), 1);
    EXPECT_EQ(root->Components(0), own);
    EXPECT_EQ(root->Name(), L"Kept");
    // The last case sets Caption, Count and Style.Size on the root itself before Loaded fails; all
    // three must be back to their old values.
    EXPECT_EQ(root->Caption(), L"");
    EXPECT_EQ(root->Count(), 2);
    EXPECT_EQ(root->Style()->Size(), 8);
    EXPECT_FALSE(root->ComponentState().Contains(csLoading));
    EXPECT_FALSE(root->ComponentState().Contains(csReading));
  }
  // The root still reads a good file.
  ReadFormText(L"object Form1: TWidget\r\n  object A: TWidget\r\n  end\r\nend", root);
  EXPECT_EQ(root->ComponentCount(), 2);
  delete root;
}

TEST_F(FormFile, QueuedReferencesDoNotOutliveTheirItems) {
  const int before = TWidget::live;
  // A second value of the collection property frees the item whose reference waits for fix-up.
  TComponent* root = ReadFormText(
      L"object Form1: TWidget\r\n  Points = <\r\n    item\r\n      Link = W\r\n    end>\r\n  Points = <\r\n    item\r\n"
      L"      X = 1\r\n    end\r\n    item\r\n      Link = W\r\n    end>\r\n  object W: TWidget\r\n  end\r\nend");
  // The second Points value replaced the first, freeing the item whose Link = W was waiting; only
  // the second list's two items survive.
  TOwnedCollection* points = static_cast<TWidget*>(root)->Points();
  ASSERT_EQ(points->Count(), 2);
  // This item has no Link line, so nothing may be resolved into it, including the freed item's
  // reference.
  EXPECT_EQ(static_cast<TPointItem*>(points->Items(0))->Link(), nullptr);
  EXPECT_EQ(static_cast<TPointItem*>(points->Items(1))->Link(), root->FindComponent(L"W"));
  delete root;

  // References waiting for another root are dropped with their item or their component.
  TComponent* a = ReadFormText(
      L"object FormA: TWidget\r\n  Points = <\r\n    item\r\n      Link = FormB.Thing\r\n    end>\r\n"
      L"  object W: TWidget\r\n    Link = FormB.Thing\r\n  end\r\nend");
  // Clearing frees the item whose reference to FormB.Thing is pending, and Add puts a fresh item
  // in its place.
  static_cast<TWidget*>(a)->Points()->Clear();
  static_cast<TWidget*>(a)->Points()->Add();
  // Freeing W drops its own pending reference to FormB.Thing.
  delete a->FindComponent(L"W");
  TComponent* b = nullptr;
  const int id = RegisterFindGlobalComponentProc([&](const String& n) { return SameText(n, L"FormB") ? b : nullptr; });
  b = ReadFormText(L"object FormB: TWidget\r\n  object Thing: TWidget\r\n  end\r\nend");
  UnregisterFindGlobalComponentProc(id);
  // When FormB loads, neither dropped reference is applied, so the new item's Link stays null.
  EXPECT_EQ(static_cast<TPointItem*>(static_cast<TWidget*>(a)->Points()->Items(0))->Link(), nullptr);
  delete b;
  delete a;
  EXPECT_EQ(TWidget::live, before);
}

TEST_F(FormFile, ReadsFromAnRcDataResourceAndByClassName) {
  // Reads from a resource in the test executable itself; GetModuleHandleW(nullptr) returns the
  // handle of that module.
  TComponent* root = ReadComponentRes(GetModuleHandleW(nullptr), L"KA_TEST_FORM", nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), L"ResForm");
  EXPECT_EQ(static_cast<TWidget*>(root)->Caption(), L"from a resource");
  EXPECT_EQ(root->ComponentCount(), 1);
  delete root;
  // A missing resource raises EResNotFound rather than returning null.
  EXPECT_THROW(ReadComponentRes(GetModuleHandleW(nullptr), L"NO_SUCH_FORM", nullptr), EResNotFound);

  TBox box(nullptr);  // a resource named TBOX holds its form
  // The resource is found by the component's class name and read into box.
  EXPECT_TRUE(InitInheritedComponent(&box));
  EXPECT_EQ(box.Caption(), L"box from a resource");
  TWidget widget(nullptr);
  // TWidget has no such resource, so false is returned.
  EXPECT_FALSE(InitInheritedComponent(&widget));
}

TEST(PropertyTables, LookupAccessAndInheritance) {
  TBox box(nullptr);
  // Lookup ignores case, so shape finds Shape.
  const TPropInfo* shape = GetPropInfo(&box, L"shape");
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Kind(), tkEnumeration);
  EXPECT_EQ(shape->PropType()->Name, L"TShape");
  // TBox publishes nothing of its own, so its list is the same length as TWidget's.
  EXPECT_EQ(GetPropList(TBox::StaticClass()).size(), GetPropList(TWidget::StaticClass()).size());
  EXPECT_EQ(GetPropInfo(TBox::StaticClass(), L"Nope"), nullptr);

  SetEnumProp(&box, L"Shape", L"shSquare");
  EXPECT_EQ(box.Shape(), shSquare);
  SetSetProp(&box, L"Flags", L"[flC, flA]");
  // Reading back orders elements by enum value and drops the spaces.
  EXPECT_EQ(GetSetProp(&box, L"Flags"), L"[flA,flC]");
  SetStrProp(&box, L"Caption", L"c");
  SetFloatProp(&box, L"Ratio", 2.5);
  // Visible is boolean, and ordinal 0 sets it false.
  SetOrdProp(&box, L"Visible", 0);
  EXPECT_EQ(GetStrProp(&box, L"Caption"), L"c");
  EXPECT_EQ(GetFloatProp(&box, L"Ratio"), 2.5);
  EXPECT_FALSE(box.Visible());
  EXPECT_EQ(GetObjectProp(&box, L"Style"), box.Style());
  EXPECT_FALSE(IsStoredProp(&box, L"Hidden"));
  EXPECT_THROW(SetEnumProp(&box, L"Shape", L"shNone"), EPropertyError);
  EXPECT_THROW(GetOrdProp(&box, L"Nope"), EPropertyError);
  TStringList wrong;
  // Link accepts only TWidget, so a TStringList is refused.
  EXPECT_THROW(SetObjectProp(&box, L"Link", &wrong), EPropertyError);
  // The set default is compared as its bit pattern.
  EXPECT_EQ(*GetPropInfo(&box, L"Flags")->DefaultValue(), TFlags{flA}.Bits());
  // Ratio was declared without Default, so it has no default at all rather than zero.
  EXPECT_FALSE(GetPropInfo(&box, L"Ratio")->DefaultValue().has_value());
}

namespace {
class TBase : public TComponent {
  VCL_CLASS(TBase, TComponent)
 public:
  using TComponent::TComponent;
  int32_t A() const { return 0; }
  void SetA(int32_t) {}
  int32_t B() const { return 0; }
  void SetB(int32_t) {}
  static void DefinePublished(TPropertyTable& t) {
    t.Property(L"A", &TBase::A, &TBase::SetA);
    // Protected keeps B out of TBase's published list until a descendant publishes it.
    t.Property(L"B", &TBase::B, &TBase::SetB).Protected();
  }
};
class TDerived : public TBase {
  VCL_CLASS(TDerived, TBase)
 public:
  using TBase::TBase;
  int32_t C() const { return 0; }
  void SetC(int32_t) {}
  static void DefinePublished(TPropertyTable& t) {
    t.Property(L"C", &TDerived::C, &TDerived::SetC);
    // Publishing B appends it after C and gives it a default it never had in TBase.
    t.Publish(L"B").Default(3);
    t.Property(L"A", &TBase::A, &TBase::SetA).Default(1);  // redeclared with a default
  }
};
}  // namespace

TEST(PropertyTables, DescendantsPublishAndRedeclare) {
  auto names = [](TClass c) {
    std::vector<String> r;
    for (const TPropInfo* p : GetPropList(c)) r.push_back(p->Name());
    return r;
  };
  // Name and Tag come first from TComponent; B is absent because it is protected.
  EXPECT_EQ(names(TBase::StaticClass()), (std::vector<String>{L"Name", L"Tag", L"A"}));
  // A keeps its inherited position despite being redeclared, while B, published later, follows C.
  EXPECT_EQ(names(TDerived::StaticClass()), (std::vector<String>{L"Name", L"Tag", L"A", L"C", L"B"}));
  EXPECT_EQ(*GetPropInfo(TDerived::StaticClass(), L"B")->DefaultValue(), 3);
  EXPECT_EQ(*GetPropInfo(TDerived::StaticClass(), L"A")->DefaultValue(), 1);
  // The redeclared default applies only to TDerived.
  EXPECT_FALSE(GetPropInfo(TBase::StaticClass(), L"A")->DefaultValue().has_value());
  EXPECT_EQ(GetPropInfo(TBase::StaticClass(), L"B"), nullptr);
}

TEST(ColorIdents, NamesBothWaysAliasesOnlyRead) {
  struct Case {
    int32_t color;
    const wchar_t* ident;
  } cases[] = {{clRed, L"clRed"}, {clBtnFace, L"clBtnFace"}, {clNone, L"clNone"}, {clSilver, L"clSilver"}};
  for (const Case& c : cases) {
    String ident;
    EXPECT_TRUE(ColorToIdent(c.color, ident));
    EXPECT_EQ(ident, c.ident);
    int32_t color = 0;
    // Identifiers are read without regard to case, checked here with the lowercase form.
    EXPECT_TRUE(IdentToColor(LowerCase(c.ident), color));
    EXPECT_EQ(color, c.color);
  }
  int32_t color = 0;
  // clLtGray is an alias that reads as clSilver, while clSilver itself is written as clSilver, as
  // checked above.
  EXPECT_TRUE(IdentToColor(L"clLtGray", color));
  EXPECT_EQ(color, clSilver);
  String ident;
  // A value with no name gives false.
  EXPECT_FALSE(ColorToIdent(0x123456, ident));
  EXPECT_FALSE(IdentToColor(L"clNoSuch", color));
  // The colour type info uses this same converter function, shown by pointer equality.
  EXPECT_EQ(ColorTypeInfo()->ToIdent, &ColorToIdent);
}
