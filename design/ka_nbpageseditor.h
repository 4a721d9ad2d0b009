// Unit ka_NBPagesEditor: the modal dialog in which the designer edits the pages of a notebook:
// adds, deletes, reorders and renames them and sets each page's background picture index, draw
// type and colour. Every change goes to the notebook at once; there is no undo.
#pragma once

#include "controls/ka_notebook.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace ka_nbpageseditor {

// Built from its form file, the resource TKANBPAGESFORM.
class TkaNBPagesForm : public vcl::TForm {
  VCL_CLASS(TkaNBPagesForm, vcl::TForm)
 public:
  explicit TkaNBPagesForm(vcl::TComponent* AOwner);

  vcl::TEdit* CaptionEdit = nullptr;
  vcl::TLabel* Label3 = nullptr;
  vcl::TShape* Shape1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TComboBox* IIndexBox = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TComboBox* BGDType = nullptr;
  vcl::TListBox* PageListBox = nullptr;
  vcl::TButton* AddButton = nullptr;
  vcl::TButton* DeleteButton = nullptr;
  vcl::TButton* MoveUpButton = nullptr;
  vcl::TButton* MoveDownButton = nullptr;
  vcl::TColorDialog* ColorDialog1 = nullptr;

  // The notebook being edited (not owned).
  ka_controls::TkaNoteBook* NB = nullptr;

  void FormShow(vcl::TObject* Sender);
  void AddButtonClick(vcl::TObject* Sender);
  void DeleteButtonClick(vcl::TObject* Sender);
  void PageListBoxClick(vcl::TObject* Sender);
  void CaptionEditChange(vcl::TObject* Sender);
  void MoveUpButtonClick(vcl::TObject* Sender);
  void MoveDownButtonClick(vcl::TObject* Sender);
  void IIndexBoxChange(vcl::TObject* Sender);
  void BGDTypeChange(vcl::TObject* Sender);
  void Shape1MouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);

 private:
  // The page of the selected line; nullptr when no line (or no such page) is selected.
  ka_controls::TkaPage* SelectedPage();
  // The index box, draw type box and swatch show Page.
  void ShowPageSettings(ka_controls::TkaPage* Page);
  // Exchanges the selected line with the one Offset away, on the notebook too.
  void MoveSelected(int Offset);
  // The notebook's form designer hears of a change made at design time.
  void TellDesigner();
};

// The dialog while Execute runs; afterwards the freed reference, not read again.
extern TkaNBPagesForm* kaNBPagesForm;

// Shows the dialog modally on ANoteBook and frees it when it closes.
void Execute(ka_controls::TkaNoteBook* ANoteBook);

}  // namespace ka_nbpageseditor
