// The notebook pages dialog, opened through the Pages editor and operated through its controls.
#include <gtest/gtest.h>

#include "controls/ka_imagelist.h"
#include "controls/ka_notebook.h"
#include "design/ka_nbpageseditor.h"
#include "design/ka_reg.h"
#include "design_fixture.h"
#include "vcl/dialogs.h"

namespace {

using namespace design_test;
using ka_controls::TkaNoteBook;
using ka_nbpageseditor::TkaNBPagesForm;
using vcl::String;

// Each test gets a new designed form with one TkaNoteBook dropped on it. The test opens the Pages
// dialog on that notebook through InDialog. It reads the result back from the control with
// Captions and from the dialog's list with Lines.
class PagesDialog : public DesignSession {
 protected:
  void SetUp() override {
    DesignSession::SetUp();
    // The notebook is dropped through the designer, so edits made in the dialog are counted by
    // d.designer, whose ModifiedCount later tests compare.
    notebook = d.Drop<TkaNoteBook>();
    notebook->SetBounds(8, 8, 300, 200);
  }
  // Opens the dialog as the object inspector's dialog button does and runs Action in it; the
  // action closes it with the window's close button unless it did so itself.
  void InDialog(const std::function<void(TkaNBPagesForm*)>& Action) {
    // The editor is looked up for the Pages property with the notebook as the only selected
    // instance. A null editor fails the test and returns from InDialog before any dialog is
    // opened.
    auto editor = vcl::GetPropertyEditor({notebook}, L"Pages", d.designer.get());
    ASSERT_NE(editor, nullptr);
    // The first lambda opens the dialog the way the inspector's button does. The second lambda
    // receives the dialog form and runs the test's Action in it.
    InModal<TkaNBPagesForm>([&] { editor->Edit(); }, [&](TkaNBPagesForm* f) {
      Action(f);
      // Showing is checked so that an Action which already closed the dialog is not closed a
      // second time. Closing here is what ends the modal Edit call so that InDialog returns.
      if (f->Showing()) CloseWindow(f);
    });
  }
  // Reads the page captions in order straight from the notebook, independent of what the dialog's
  // list shows.
  std::vector<String> Captions() const {
    std::vector<String> r;
    for (int i = 0; i < notebook->Pages()->Count(); ++i) r.push_back(notebook->Pages()->Strings(i));
    return r;
  }
  // Reads a list box's lines in order, so they can be compared with Captions() or with a literal
  // list.
  static std::vector<String> Lines(vcl::TListBox* List) {
    std::vector<String> r;
    for (int i = 0; i < List->Items()->Count(); ++i) r.push_back(List->Items()->Strings(i));
    return r;
  }
  // Clear comes first so that the single "Default" page of a new notebook is not kept in front of
  // the given captions.
  void SetCaptions(std::initializer_list<const wchar_t*> Captions) {
    notebook->Pages()->Clear();
    for (const wchar_t* c : Captions) notebook->Pages()->Add(c);
  }

  // d owns the designed form and its designer. notebook points into that form and is set in SetUp.
  DesignedForm d;
  TkaNoteBook* notebook = nullptr;
};

TEST_F(PagesDialog, FormFileGivesTheLayout) {
  InDialog([](TkaNBPagesForm* f) {
    EXPECT_EQ(f->Caption(), L"Pages");
    EXPECT_EQ(f->BorderStyle(), vcl::bsDialog);
    EXPECT_EQ(f->ClientWidth(), 278);
    EXPECT_EQ(f->ClientHeight(), 265);
    // The unit's global kaNBPagesForm must refer to the very instance being shown.
    EXPECT_EQ(ka_nbpageseditor::kaNBPagesForm, f);
    const struct {
      vcl::TControl* control;
      int left, top, width;
    } places[] = {{f->CaptionEdit, 8, 8, 169},   {f->Shape1, 88, 34, 56},       {f->IIndexBox, 88, 69, 57},
                  {f->BGDType, 88, 98, 145},     {f->PageListBox, 8, 128, 169}, {f->AddButton, 192, 128, 75},
                  {f->DeleteButton, 192, 160, 75}, {f->MoveUpButton, 192, 192, 75}, {f->MoveDownButton, 192, 224, 75}};
    // Each expectation streams the control's Name, so a failure says which control is misplaced.
    for (const auto& p : places) {
      EXPECT_EQ(p.control->Left(), p.left) << p.control->Name().c_str();
      EXPECT_EQ(p.control->Top(), p.top) << p.control->Name().c_str();
      EXPECT_EQ(p.control->Width(), p.width) << p.control->Name().c_str();
    }
  });
}

TEST_F(PagesDialog, AddTwiceOnANewNotebook) {
  // A new notebook starts with a single page captioned "Default".
  ASSERT_EQ(Captions(), std::vector<String>{L"Default"});
  InDialog([&](TkaNBPagesForm* f) {
    EXPECT_EQ(f->PageListBox->ItemIndex(), 0);
    EXPECT_EQ(f->CaptionEdit->Text(), L"Default");
    // Each Add appends a page named Page<n>, where n is the index it gets. After "Default" at
    // index 0, the two adds give Page1 and Page2. Both the notebook's PageIndex and the list's
    // selection move to the new page each time.
    Press(f->AddButton);
    EXPECT_EQ(notebook->PageIndex(), 1);
    Press(f->AddButton);
    EXPECT_EQ(notebook->PageIndex(), 2);
    EXPECT_EQ(Lines(f->PageListBox), (std::vector<String>{L"Default", L"Page1", L"Page2"}));
    EXPECT_EQ(f->PageListBox->ItemIndex(), 2);
  });
  // Checked after the dialog has closed: the added pages stay on the notebook.
  EXPECT_EQ(Captions(), (std::vector<String>{L"Default", L"Page1", L"Page2"}));
}

TEST_F(PagesDialog, PictureIndexEntriesSetTheIndexTheyShow) {
  auto* pictures = d.Drop<ka_imagelist::TkaImageList>();
  // Three pictures give the index entries "-1" through "2", with "-1" leading as the entry for no
  // picture.
  for (int i = 0; i < 3; ++i) pictures->Images()->Add();
  notebook->SetBGImageList(pictures);
  // Index 5 lies outside the pictures' range 0..2.
  notebook->GetPage(0)->SetBGImageIndex(5);
  InDialog([&](TkaNBPagesForm* f) {
    std::vector<String> entries;
    for (int i = 0; i < f->IIndexBox->Items()->Count(); ++i) entries.push_back(f->IIndexBox->Items()->Strings(i));
    EXPECT_EQ(entries, (std::vector<String>{L"-1", L"0", L"1", L"2"}));
    // An index beyond the pictures selects no entry.
    EXPECT_EQ(f->IIndexBox->ItemIndex(), -1);
    // The modification count is remembered so that the choice below can be shown to reach the
    // designer as a change.
    const int modified = d.designer->ModifiedCount();
    ChooseLine(f->IIndexBox, 2);
    EXPECT_EQ(notebook->GetPage(0)->BGImageIndex(), 1);
    EXPECT_GT(d.designer->ModifiedCount(), modified);
    ChooseLine(f->IIndexBox, 0);
    EXPECT_EQ(notebook->GetPage(0)->BGImageIndex(), -1);

    ChooseLine(f->BGDType, 1);
    EXPECT_EQ(notebook->GetPage(0)->BGDrawType(), ka_controls::kaBGStretch);
  });
}

TEST_F(PagesDialog, WithoutPicturesTheIndexBoxOffersNothing) {
  InDialog([&](TkaNBPagesForm* f) {
    // The fixture's notebook has no image list, so not even the "-1" entry is offered.
    EXPECT_EQ(f->IIndexBox->Items()->Count(), 0);
    // The selected draw-type line equals the page's BGDrawType taken as a number.
    EXPECT_EQ(f->BGDType->ItemIndex(), notebook->GetPage(0)->BGDrawType());
  });
}

TEST_F(PagesDialog, MoveUpAndDown) {
  SetCaptions({L"A", L"B", L"C"});
  InDialog([&](TkaNBPagesForm* f) {
    // Clicking a line makes that page current in the notebook and loads its caption into the edit.
    ClickLine(f->PageListBox, 1);
    EXPECT_EQ(f->CaptionEdit->Text(), L"B");
    EXPECT_EQ(notebook->PageIndex(), 1);
    // Up swaps B with A. The selection, the notebook's page and the edit all follow B to index 0.
    Press(f->MoveUpButton);
    EXPECT_EQ(Captions(), (std::vector<String>{L"B", L"A", L"C"}));
    EXPECT_EQ(Lines(f->PageListBox), Captions());
    EXPECT_EQ(f->PageListBox->ItemIndex(), 0);
    EXPECT_EQ(notebook->PageIndex(), 0);
    EXPECT_EQ(f->CaptionEdit->Text(), L"B");
    // Up on the first line and down on the last do nothing.
    Press(f->MoveUpButton);
    ClickLine(f->PageListBox, 2);
    Press(f->MoveDownButton);
    EXPECT_EQ(Captions(), (std::vector<String>{L"B", L"A", L"C"}));
    ClickLine(f->PageListBox, 0);
    Press(f->MoveDownButton);
    EXPECT_EQ(Captions(), (std::vector<String>{L"A", L"B", L"C"}));
    EXPECT_EQ(f->PageListBox->ItemIndex(), 1);
    EXPECT_EQ(notebook->PageIndex(), 1);
  });
}

TEST_F(PagesDialog, DeleteKeepsTheLastPageAndASelection) {
  SetCaptions({L"A", L"B"});
  InDialog([&](TkaNBPagesForm* f) {
    Press(f->DeleteButton);
    EXPECT_EQ(Captions(), std::vector<String>{L"B"});
    // A second Delete on the only remaining page is ignored: the dialog never removes the last
    // page.
    Press(f->DeleteButton);
    EXPECT_EQ(Captions(), std::vector<String>{L"B"});
    EXPECT_EQ(Lines(f->PageListBox), std::vector<String>{L"B"});
  });
  // With three pages a second Delete follows the first: the current page stays selected.
  SetCaptions({L"A", L"B", L"C"});
  // Only C gets a colour, so the swatch check below can tell C's colour apart from A's.
  notebook->GetPage(2)->SetColor(vcl::clRed);
  InDialog([&](TkaNBPagesForm* f) {
    ClickLine(f->PageListBox, 1);
    Press(f->DeleteButton);
    // ASSERT stops the test here so the index arithmetic below never runs on a wrong page list.
    ASSERT_EQ(Captions(), (std::vector<String>{L"A", L"C"}));
    EXPECT_EQ(Lines(f->PageListBox), Captions());
    // This guards the size_t cast below against an index of -1.
    ASSERT_GE(f->PageListBox->ItemIndex(), 0);
    EXPECT_EQ(f->PageListBox->ItemIndex(), notebook->PageIndex());
    EXPECT_EQ(f->CaptionEdit->Text(), Captions()[static_cast<size_t>(notebook->PageIndex())]);
    // Shape1 is the colour swatch, and it must show the colour of whichever page is now current.
    EXPECT_EQ(f->Shape1->Brush()->Color(), notebook->GetPage(notebook->PageIndex())->Color());
    // This brings the notebook down to its last page, which the next Delete would keep.
    Press(f->DeleteButton);
    EXPECT_EQ(Captions().size(), 1u);
    EXPECT_EQ(Lines(f->PageListBox), Captions());
  });
}

TEST_F(PagesDialog, TypingACaptionRenamesThePageAndTheLine) {
  SetCaptions({L"A", L"B"});
  InDialog([&](TkaNBPagesForm* f) {
    ClickLine(f->PageListBox, 1);
    // The typed text becomes the selected page's caption and its list line, and the selection
    // stays on that line.
    Type(f->CaptionEdit, L"Intro");
    EXPECT_EQ(Captions(), (std::vector<String>{L"A", L"Intro"}));
    EXPECT_EQ(Lines(f->PageListBox), Captions());
    EXPECT_EQ(f->PageListBox->ItemIndex(), 1);
  });
}

TEST_F(PagesDialog, SwatchRecoloursThePageWhenTheColourDialogIsConfirmed) {
  SetCaptions({L"A", L"B"});
  notebook->GetPage(1)->SetColor(vcl::clYellow);
  bool confirm = false;
  vcl::TColor offered = vcl::clNone;
  // The hook answers every common dialog. It records the colour the dialog was opened with, sets
  // lime, and returns confirm as the result, so false acts as Cancel.
  vcl::SetDialogHook([&](vcl::TCommonDialog* dialog) {
    auto* colours = dynamic_cast<vcl::TColorDialog*>(dialog);
    offered = colours->Color();
    colours->SetColor(vcl::clLime);
    return confirm;
  });
  InDialog([&](TkaNBPagesForm* f) {
    ClickLine(f->PageListBox, 1);
    EXPECT_EQ(f->Shape1->Brush()->Color(), vcl::clYellow);
    const int modified = d.designer->ModifiedCount();
    // This click is cancelled: the page keeps yellow and the designer records no change.
    ClickControl(f->Shape1);
    EXPECT_EQ(offered, vcl::clYellow);
    EXPECT_EQ(notebook->GetPage(1)->Color(), vcl::clYellow);
    EXPECT_EQ(d.designer->ModifiedCount(), modified);
    // From here the colour dialog is confirmed, so the lime it was given is applied to both the
    // page and the swatch.
    confirm = true;
    ClickControl(f->Shape1);
    EXPECT_EQ(notebook->GetPage(1)->Color(), vcl::clLime);
    EXPECT_EQ(f->Shape1->Brush()->Color(), vcl::clLime);
    EXPECT_GT(d.designer->ModifiedCount(), modified);
  });
}

TEST_F(PagesDialog, NotebookWithoutPages) {
  notebook->Pages()->Clear();
  bool asked = false;
  // Any dialog at all sets asked; returning true would also confirm it.
  vcl::SetDialogHook([&](vcl::TCommonDialog*) { return asked = true; });
  InDialog([&](TkaNBPagesForm* f) {
    EXPECT_EQ(f->PageListBox->Items()->Count(), 0);
    EXPECT_EQ(f->PageListBox->ItemIndex(), -1);
    // Nothing to recolour, delete or move.
    ClickControl(f->Shape1);
    Press(f->DeleteButton);
    Press(f->MoveDownButton);
    EXPECT_FALSE(asked);
    // Add on an empty notebook names the new page after index 0.
    Press(f->AddButton);
    EXPECT_EQ(Lines(f->PageListBox), std::vector<String>{L"Page0"});
  });
  EXPECT_EQ(Captions(), std::vector<String>{L"Page0"});
}

}  // namespace
