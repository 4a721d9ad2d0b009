/*
 * Edits the pages of the TkaNoteBook held in NB, through a modal dialog that Execute creates with
 * NB set before showing it. FormShow copies the notebook's page captions into PageListBox, and row
 * i of the list stays page i of NB, because every add, delete and move is applied to both.
 * SelectedPage maps the selected row to a page, and the caption, image index, draw type and colour
 * controls read from and write to that page. Changes to a page's settings are reported to the form
 * designer through TellDesigner.
 */
#include "design/ka_nbpageseditor.h"

#include <memory>

#include "design/ka_formres.h"

namespace ka_nbpageseditor {

using ka_controls::TkaPage;
using ka_formres::FormComponent;
using vcl::TNotifyEvent;
using vcl::TObject;

// Execute sets this to the form it creates.
TkaNBPagesForm* kaNBPagesForm = nullptr;

TkaNBPagesForm::TkaNBPagesForm(vcl::TComponent* AOwner) : TForm(AOwner) {
  ka_formres::RegisterHandlers<TkaNBPagesForm>(this, {
      {L"FormShow", &TkaNBPagesForm::FormShow},
      {L"AddButtonClick", &TkaNBPagesForm::AddButtonClick},
      {L"DeleteButtonClick", &TkaNBPagesForm::DeleteButtonClick},
      {L"PageListBoxClick", &TkaNBPagesForm::PageListBoxClick},
      {L"CaptionEditChange", &TkaNBPagesForm::CaptionEditChange},
      {L"MoveUpButtonClick", &TkaNBPagesForm::MoveUpButtonClick},
      {L"MoveDownButtonClick", &TkaNBPagesForm::MoveDownButtonClick},
      {L"IIndexBoxChange", &TkaNBPagesForm::IIndexBoxChange},
      {L"BGDTypeChange", &TkaNBPagesForm::BGDTypeChange},
  });
  // A mouse event does not fit the plain TNotifyEvent handlers, so it is registered on its own,
  // before loading.
  RegisterMethod<vcl::TMouseEvent>(L"Shape1MouseUp", [this](TObject* Sender, vcl::TMouseButton Button,
                                                            vcl::TShiftState Shift, int X, int Y) {
    Shape1MouseUp(Sender, Button, Shift, X, Y);
  });
  ka_formres::LoadFormResource(this);
  CaptionEdit = FormComponent<vcl::TEdit>(this, L"CaptionEdit");
  Label3 = FormComponent<vcl::TLabel>(this, L"Label3");
  Shape1 = FormComponent<vcl::TShape>(this, L"Shape1");
  Label1 = FormComponent<vcl::TLabel>(this, L"Label1");
  IIndexBox = FormComponent<vcl::TComboBox>(this, L"IIndexBox");
  Label2 = FormComponent<vcl::TLabel>(this, L"Label2");
  BGDType = FormComponent<vcl::TComboBox>(this, L"BGDType");
  PageListBox = FormComponent<vcl::TListBox>(this, L"PageListBox");
  AddButton = FormComponent<vcl::TButton>(this, L"AddButton");
  DeleteButton = FormComponent<vcl::TButton>(this, L"DeleteButton");
  MoveUpButton = FormComponent<vcl::TButton>(this, L"MoveUpButton");
  MoveDownButton = FormComponent<vcl::TButton>(this, L"MoveDownButton");
  ColorDialog1 = FormComponent<vcl::TColorDialog>(this, L"ColorDialog1");
}

TkaPage* TkaNBPagesForm::SelectedPage() {
  const int index = PageListBox->ItemIndex();
  // This returns nullptr when no row is selected or the row is past the notebook's pages.
  if (index < 0 || index >= NB->PageCount()) return nullptr;
  return NB->GetPage(index);
}

void TkaNBPagesForm::ShowPageSettings(TkaPage* Page) {
  // An index beyond the entries selects none.
  IIndexBox->SetItemIndex(Page->BGImageIndex() + 1);
  // The draw type's enum value is used directly as the entry index.
  BGDType->SetItemIndex(Page->BGDrawType());
  Shape1->Brush()->SetColor(Page->Color());
}

void TkaNBPagesForm::TellDesigner() { NB->DesignerModified(); }

void TkaNBPagesForm::FormShow(TObject*) {
  vcl::TStrings* pages = NB->Pages();
  for (int i = 0; i < pages->Count(); ++i) PageListBox->Items()->Add(pages->Strings(i));
  if (pages->Count() > 0) {
    PageListBox->SetItemIndex(0);
    CaptionEdit->SetText(PageListBox->Items()->Strings(0));
  }
  IIndexBox->Clear();
  // This adds the entries -1 through count−1; with 3 images that gives "-1", "0", "1" and "2".
  if (ka_imagelist::TkaImageList* pictures = NB->BGImageList())
    for (int index = -1; index < pictures->Images()->Count(); ++index) IIndexBox->Items()->Add(vcl::IntToStr(index));
  // A notebook without pages has no settings to show.
  if (TkaPage* page = SelectedPage()) ShowPageSettings(page);
}

void TkaNBPagesForm::AddButtonClick(TObject*) {
  vcl::TStrings* pages = NB->Pages();
  // The name uses the count before adding, so a notebook with 3 pages gets "Page3".
  pages->Add(L"Page" + vcl::IntToStr(pages->Count()));
  PageListBox->Items()->Add(pages->Strings(pages->Count() - 1));
  PageListBox->SetItemIndex(PageListBox->Items()->Count() - 1);
}

void TkaNBPagesForm::DeleteButtonClick(TObject*) {
  const int index = PageListBox->ItemIndex();
  // The last page stays; without a selected line there is nothing to delete.
  if (NB->Pages()->Count() < 2 || index < 0) return;
  NB->Pages()->Delete(index);
  PageListBox->Items()->Delete(index);
  // The page the notebook now shows becomes the selected line, so that the next action has one.
  PageListBox->SetItemIndex(NB->PageIndex());
  if (TkaPage* page = SelectedPage()) {
    CaptionEdit->SetText(PageListBox->Items()->Strings(PageListBox->ItemIndex()));
    ShowPageSettings(page);
  }
}

void TkaNBPagesForm::PageListBoxClick(TObject*) {
  const int index = PageListBox->ItemIndex();
  if (index < 0) return;
  CaptionEdit->SetText(PageListBox->Items()->Strings(index));
  NB->SetPageIndex(index);
  if (TkaPage* page = SelectedPage()) ShowPageSettings(page);
}

void TkaNBPagesForm::CaptionEditChange(TObject*) {
  const int index = PageListBox->ItemIndex();
  if (index < 0) return;
  // The caption is stored in the notebook first, and the list then shows the text the notebook
  // kept.
  NB->Pages()->SetStrings(index, CaptionEdit->Text());
  PageListBox->Items()->SetStrings(index, NB->Pages()->Strings(index));
}

void TkaNBPagesForm::MoveSelected(int Offset) {
  const int index = PageListBox->ItemIndex();
  const int target = index + Offset;
  // A move past either end is ignored, e.g. Offset −1 on row 0 gives target −1.
  if (index < 0 || target < 0 || target >= NB->Pages()->Count()) return;
  // The pages and the list rows move together, so that row i stays page i.
  NB->Pages()->Move(index, target);
  PageListBox->Items()->Move(index, target);
  PageListBox->SetItemIndex(target);
  CaptionEdit->SetText(PageListBox->Items()->Strings(target));
  NB->SetPageIndex(target);
}

void TkaNBPagesForm::MoveUpButtonClick(TObject*) { MoveSelected(-1); }

void TkaNBPagesForm::MoveDownButtonClick(TObject*) { MoveSelected(1); }

void TkaNBPagesForm::IIndexBoxChange(TObject*) {
  TkaPage* page = SelectedPage();
  if (!page) return;
  // This reverses the +1 of ShowPageSettings, so entry 0 stores −1.
  page->SetBGImageIndex(IIndexBox->ItemIndex() - 1);
  TellDesigner();
}

void TkaNBPagesForm::BGDTypeChange(TObject*) {
  TkaPage* page = SelectedPage();
  if (!page) return;
  const int type = BGDType->ItemIndex();
  // A type outside the valid range is not stored, but the designer is still told.
  if (type >= ka_controls::kaBGTile && type <= ka_controls::kaBGHorzStretch)
    page->SetBGDrawType(static_cast<ka_controls::TkaBGDrawType>(type));
  TellDesigner();
}

void TkaNBPagesForm::Shape1MouseUp(TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
  // Without a selected page there is nothing to recolour: no dialog, the swatch stays.
  TkaPage* page = SelectedPage();
  if (!page) return;
  // The dialog opens on the swatch's current colour.
  ColorDialog1->SetColor(Shape1->Brush()->Color());
  if (!ColorDialog1->Execute()) return;
  Shape1->Brush()->SetColor(ColorDialog1->Color());
  // The page takes the swatch colour, so the page and the swatch stay the same.
  page->SetColor(Shape1->Brush()->Color());
  TellDesigner();
}

void Execute(ka_controls::TkaNoteBook* ANoteBook) {
  kaNBPagesForm = new TkaNBPagesForm(vcl::Application);
  // The form is owned by the Application and also held here, so it is deleted once ShowModal
  // returns.
  std::unique_ptr<TkaNBPagesForm> form(kaNBPagesForm);
  // NB must be set before ShowModal, because FormShow reads it.
  form->NB = ANoteBook;
  form->ShowModal();
}

}  // namespace ka_nbpageseditor
