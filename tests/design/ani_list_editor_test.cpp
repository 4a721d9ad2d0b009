// The animation list editor: its window per list, insertion, deletion, selection and renames,
// driven by clicks on its buttons and rows, with and without a designer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "design/ka_anidesignerform.h"
#include "design/ka_anilistdesigner.h"
#include "tests/design/design_fixture.h"
#include "tests/vcl/stdctrls_fixture.h"
#include "vcl/sysutils.h"

namespace {

using design_test::FindForm;
using design_test::Pump;
using design_test::PumpUntil;
using ka_ani::TkaAnimation;
using ka_ani::TkaAnimationList;
using ka_anilistdesigner::TkaAniListDesignerForm;

// Counts the open list-designer windows among the screen's forms; TearDown requires none to be
// left.
int OpenWindows() {
  int count = 0;
  for (int i = 0; i < vcl::Screen->FormCount(); ++i)
    if (dynamic_cast<TkaAniListDesignerForm*>(vcl::Screen->Forms(i))) ++count;
  return count;
}

// A designed form holding the list "AniList".
class AnimationListEditor : public testing::Test {
 protected:
  void SetUp() override {
    controls_test::FailOnException();
    form = std::make_unique<vcl::TForm>(nullptr);
    form->SetName(L"Designed");
    list = new TkaAnimationList(form.get());
    list->SetName(L"AniList");
    designer = std::make_unique<vcl::TFormDesigner>(form.get());
  }
  void TearDown() override {
    // Windows still open go with their list.
    designer.reset();
    // The list belongs to the form, so destroying the form must also close every window still
    // showing that list.
    form.reset();
    EXPECT_EQ(OpenWindows(), 0);
  }

  // Opens the window through the component editor, as a double click on the list does.
  TkaAniListDesignerForm* Open(vcl::IDesigner* Designer) {
    // The editor is a local object, but the window it opens outlives it and is looked up
    // afterwards with FindForm.
    ka_anilistdesigner::TkaAnimationListEditor editor(list, Designer);
    editor.Edit();
    auto* window = FindForm<TkaAniListDesignerForm>();
    if (window) {
      // Brought to the front and waited for until visible, so that the real clicks sent by the
      // tests reach it.
      SetForegroundWindow(window->Handle());
      PumpUntil([&] { return IsWindowVisible(window->Handle()) != FALSE; });
    }
    return window;
  }
  TkaAnimation* Add(const vcl::String& Name) {
    auto* item = new TkaAnimation(form.get());
    item->SetName(Name);
    list->Insert(item);
    return item;
  }
  static std::vector<vcl::String> Rows(TkaAniListDesignerForm* w) {
    std::vector<vcl::String> rows;
    for (int i = 0; i < w->List()->Count(); ++i) rows.push_back(w->List()->Items()->Strings(i));
    return rows;
  }
  // A real click, and messages served until Done.
  template <class Done>
  static bool ClickUntil(vcl::TControl* Control, int X, int Y, Done done) {
    stdctrls_test::ClickOn(Control, X, Y);
    // Returns PumpUntil's result, so the callers can ASSERT that the expected change came before
    // the wait ran out.
    return PumpUntil(done);
  }
  static bool ClickRow(TkaAniListDesignerForm* w, int Row) {
    const vcl::TRect r = w->List()->ItemRect(Row);
    // Clicks 5 pixels in from the row's left edge, halfway down, and waits until that row is the
    // selected one.
    return ClickUntil(w->List(), r.Left + 5, (r.Top + r.Bottom) / 2, [&] { return w->List()->ItemIndex() == Row; });
  }
  static bool Insert(TkaAniListDesignerForm* w) {
    const int rows = w->List()->Count();
    return ClickUntil(w->AddButton(), 20, 10, [&] { return w->List()->Count() == rows + 1; });
  }
  static void Delete(TkaAniListDesignerForm* w) {
    stdctrls_test::ClickOn(w->DeleteButton(), 20, 10);
    // Deleting with nothing selected changes nothing that could be waited for, so messages are
    // simply pumped for a fixed 150 ms.
    Pump(150);
  }

  std::unique_ptr<vcl::TForm> form;
  std::unique_ptr<vcl::TFormDesigner> designer;
  TkaAnimationList* list = nullptr;
};

TEST_F(AnimationListEditor, OneWindowPerListBroughtBackRestored) {
  ka_anilistdesigner::TkaAnimationListEditor editor(list, designer.get());
  // Only verb 0 exists; asking for verb 1 gives an empty name and executing it opens no window.
  EXPECT_EQ(editor.GetVerbCount(), 1);
  EXPECT_EQ(editor.GetVerb(0), L"Edit...");
  EXPECT_EQ(editor.GetVerb(1), L"");
  editor.ExecuteVerb(1);
  EXPECT_EQ(OpenWindows(), 0);

  editor.ExecuteVerb(0);
  auto* window = FindForm<TkaAniListDesignerForm>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Caption(), L"Editing component -AniList");
  EXPECT_TRUE(window->Visible());
  EXPECT_FALSE(window->Modal());
  window->SetWindowState(vcl::wsMinimized);
  // With the list's window already open, Edit restores the minimized window instead of opening a
  // second one.
  editor.Edit();
  EXPECT_EQ(OpenWindows(), 1);
  EXPECT_EQ(window->WindowState(), vcl::wsNormal);

  auto* other = new TkaAnimationList(form.get());
  other->SetName(L"Second");
  // A second list gets a window of its own, even when it is opened with no designer.
  ka_anilistdesigner::ShowAniListDesignerForm(other, nullptr);
  EXPECT_EQ(OpenWindows(), 2);
}

TEST_F(AnimationListEditor, InsertAndDeleteInAnEmptyList) {
  auto* w = Open(designer.get());
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Insert(w));
  ASSERT_EQ(list->Count(), 1);
  TkaAnimation* made = list->GetItem(0);
  EXPECT_EQ(made->Owner(), form.get()) << "owned by the list's form";
  EXPECT_TRUE(made->ComponentState().Contains(vcl::csDesigning));
  // The name comes from the designer's UniqueName, and the new animation is selected in both the
  // window and its list box.
  EXPECT_EQ(made->Name(), L"kaAnimation1") << "the designer's unique name";
  EXPECT_EQ(Rows(w), std::vector<vcl::String>{L"kaAnimation1"});
  EXPECT_EQ(w->List()->ItemIndex(), 0);
  EXPECT_EQ(w->Selected(), made);

  ASSERT_TRUE(Insert(w));
  EXPECT_EQ(Rows(w), (std::vector<vcl::String>{L"kaAnimation1", L"kaAnimation2"}));
  EXPECT_EQ(w->List()->ItemIndex(), 1);
  EXPECT_EQ(designer->ModifiedCount(), 0) << "the designer hears of changes when the window closes";

  Delete(w);
  Delete(w);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(w->List()->Count(), 0);
  EXPECT_EQ(w->List()->ItemIndex(), -1);
  EXPECT_EQ(w->Selected(), nullptr);
  EXPECT_EQ(form->FindComponent(L"kaAnimation1"), nullptr) << "a deleted animation is freed";
  Delete(w);  // nothing selected: nothing happens
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(AnimationListEditor, DeletingSelectsTheRowBeforeOrTheNewFirst) {
  struct Case {
    int clicked, left_row;
    std::vector<vcl::String> rows;
  };
  // Deleting row 2 selects row 1, the row before it; deleting row 0 selects the new row 0;
  // deleting the last row, 4, selects row 3.
  const Case cases[] = {
      {2, 1, {L"A0", L"A1", L"A3", L"A4"}},
      {0, 0, {L"A1", L"A2", L"A3", L"A4"}},
      {4, 3, {L"A0", L"A1", L"A2", L"A3"}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 5; ++i) Add(L"A" + vcl::IntToStr(i));
    auto* w = Open(designer.get());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(ClickRow(w, c.clicked));
    EXPECT_EQ(w->Selected(), list->GetItem(c.clicked));
    EXPECT_EQ(designer->Selection(), list->GetItem(c.clicked)) << "a click shows the animation in the inspector";
    Delete(w);
    EXPECT_EQ(Rows(w), c.rows) << "deleted row " << c.clicked;
    EXPECT_EQ(w->List()->ItemIndex(), c.left_row) << "deleted row " << c.clicked;
    EXPECT_EQ(w->Selected(), list->GetItem(c.left_row)) << "deleted row " << c.clicked;
    while (list->Count() > 0) delete list->GetItem(0);
    w->Close();
    PumpUntil([] { return OpenWindows() == 0; });
  }
}

TEST_F(AnimationListEditor, ARenameUpdatesItsRowAndKeepsTheSelection) {
  Add(L"First");
  TkaAnimation* second = Add(L"Second");
  auto* w = Open(designer.get());
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(ClickRow(w, 1));
  // Typed into the inspector's Name row.
  auto name = vcl::GetPropertyEditor({second}, L"Name", designer.get());
  ASSERT_NE(name, nullptr);
  name->SetValue(L"Renamed");
  EXPECT_EQ(second->Name(), L"Renamed");
  EXPECT_EQ(Rows(w), (std::vector<vcl::String>{L"First", L"Renamed"}));
  EXPECT_EQ(w->List()->ItemIndex(), 1);
}

TEST_F(AnimationListEditor, ClosingTellsTheDesignerAndStopsListeningToRenames) {
  TkaAnimation* item = Add(L"First");
  auto* w = Open(designer.get());
  ASSERT_NE(w, nullptr);
  PostMessageW(w->Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil([] { return OpenWindows() == 0; })) << "the window frees itself after closing";
  // Closing reports one change to the designer and clears the animation's OnInternalChange, so a
  // later rename no longer calls into the freed window.
  EXPECT_EQ(designer->ModifiedCount(), 1);
  EXPECT_FALSE(item->OnInternalChange);
  item->SetName(L"Renamed");  // reaches no freed window
  EXPECT_EQ(item->Name(), L"Renamed");
}

TEST_F(AnimationListEditor, DeletingTheListClosesItsWindowAtOnce) {
  TkaAnimation* item = Add(L"First");
  auto* w = Open(designer.get());
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(ClickRow(w, 0));
  EXPECT_EQ(w->Selected(), item);
  delete list;
  list = nullptr;
  // The window is gone as soon as the list is deleted, before any message has been pumped.
  EXPECT_EQ(OpenWindows(), 0);
  Pump(50);
}

TEST_F(AnimationListEditor, RowsWithoutTheirAnimationAreLeftAlone) {
  TkaAnimation* first = Add(L"First");
  TkaAnimation* second = Add(L"Second");
  auto* w = Open(designer.get());
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(ClickRow(w, 0));
  // Removed behind the window's back: its row stays, but a click on it selects nothing.
  list->Remove(second);
  ASSERT_TRUE(ClickRow(w, 1));
  EXPECT_EQ(w->Selected(), first);
  // Destroyed behind the window's back while selected: Delete frees nothing twice.
  ASSERT_TRUE(ClickRow(w, 0));
  delete first;
  Delete(w);
  EXPECT_EQ(list->Count(), 0);
  // Both rows stay in the window even though the list is now empty.
  EXPECT_EQ(Rows(w).size(), 2u);
  delete second;
}

TEST_F(AnimationListEditor, WithoutADesignerNamesNeverClash) {
  // Every name the random fallback could draw is taken already.
  for (int i = 0; i < 100; ++i) (new vcl::TComponent(form.get()))->SetName(L"TkaAnimation" + vcl::IntToStr(i));
  auto* w = Open(nullptr);
  ASSERT_NE(w, nullptr);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(Insert(w));
    ASSERT_EQ(list->Count(), round + 1);
    TkaAnimation* made = list->GetItem(round);
    EXPECT_EQ(made->Name().rfind(L"TkaAnimation", 0), 0u) << testing::PrintToString(made->Name());
    EXPECT_EQ(form->FindComponent(made->Name()), made);
    EXPECT_EQ(w->Selected(), made);
  }
  EXPECT_NE(list->GetItem(0)->Name(), list->GetItem(1)->Name());
  // With no designer, selecting a row reaches no inspector, so the test designer's Selection stays
  // null.
  EXPECT_EQ(designer->Selection(), nullptr);
}

// A designer whose names clash with a component of the form.
class ClashingDesigner : public vcl::IDesigner {
 public:
  explicit ClashingDesigner(vcl::TComponent* Root) : root_(Root) {}
  void Modified() override {}
  vcl::TComponent* GetRoot() override { return root_; }
  vcl::String UniqueName(const vcl::String&) override { return L"Taken"; }
  void SelectComponent(vcl::TPersistent*) override {}

 private:
  vcl::TComponent* root_;
};

TEST_F(AnimationListEditor, AnAnimationThatCannotBeNamedIsFreed) {
  (new vcl::TComponent(form.get()))->SetName(L"Taken");
  TkaAnimation* first = Add(L"First");
  ClashingDesigner clashing(form.get());
  auto* w = Open(&clashing);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(ClickRow(w, 0));
  const int components = form->ComponentCount();
  vcl::String error;
  vcl::Application->OnException = [&](vcl::TObject*, const std::exception& e) { error = vcl::String(e.what(), e.what() + strlen(e.what())); };
  stdctrls_test::ClickOn(w->AddButton(), 20, 10);
  EXPECT_TRUE(PumpUntil([&] { return !error.empty(); }));
  controls_test::FailOnException();
  EXPECT_NE(error.find(L"Taken"), vcl::String::npos) << "the duplicate name is reported";
  // The animation that could not be named is freed, so the form has no more components than before
  // and the list and selection are unchanged.
  EXPECT_EQ(form->ComponentCount(), components) << "no unnamed animation is left on the form";
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(w->Selected(), first);
}

TEST_F(AnimationListEditor, DoubleClickEditsTheAnimationAndShowsItAfresh) {
  Add(L"First");
  TkaAnimation* second = Add(L"Second");
  second->SetTime(400);
  auto* w = Open(designer.get());
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(ClickRow(w, 1));
  const vcl::TRect r = w->List()->ItemRect(1);
  const LPARAM at = MAKELPARAM(r.Left + 5, (r.Top + r.Bottom) / 2);
  design_test::WhileModal<ka_anidesignerform::TkaAnimationDesignerForm>(
      [&] {
        // The double click opens the modal animation editor on the selected row. The first wait is
        // for the editor to appear, and the second allows up to 12000 ms for it to close again.
        PostMessageW(w->List()->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageW(w->List()->Handle(), WM_LBUTTONUP, 0, at);
        PumpUntil([] { return FindForm<ka_anidesignerform::TkaAnimationDesignerForm>() != nullptr; });
        PumpUntil([] { return FindForm<ka_anidesignerform::TkaAnimationDesignerForm>() == nullptr; }, 12000);
      },
      [&](ka_anidesignerform::TkaAnimationDesignerForm& f) {
        EXPECT_EQ(f.AnimationItem(), second);
        design_test::ChooseText(f.TimeEdit(), L"800");
      },
      [](ka_anidesignerform::TkaAnimationDesignerForm& f) { design_test::Press(f.CloseButton()); });
  EXPECT_EQ(second->Time(), 800);
  const auto& history = designer->SelectionHistory();
  ASSERT_GE(history.size(), 2u);
  // The selection is cleared and then set to the animation again, so the inspector shows it afresh
  // after the edit.
  EXPECT_EQ(history[history.size() - 2], nullptr);
  EXPECT_EQ(history.back(), second);
}

}  // namespace
