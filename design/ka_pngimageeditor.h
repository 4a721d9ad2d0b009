// Unit ka_PngImageEditor: the modal dialog in which the designer loads, clears, saves and looks at
// one PNG image. It works on a copy, given back to the edited image only on OK.
#pragma once

#include "controls/ka_pngimage.h"
#include "vcl/buttons.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace ka_pngimageeditor {

// Built from its form file, the resource TKAPNGEDITORFORM.
class TkaPNGEditorForm : public vcl::TForm {
  VCL_CLASS(TkaPNGEditorForm, vcl::TForm)
 public:
  explicit TkaPNGEditorForm(vcl::TComponent* AOwner);
  ~TkaPNGEditorForm() override;

  vcl::TPaintBox* PaintBox1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TButton* Button1 = nullptr;
  vcl::TButton* Button2 = nullptr;
  vcl::TBitBtn* BitBtn1 = nullptr;
  vcl::TBitBtn* BitBtn2 = nullptr;
  vcl::TButton* Button3 = nullptr;
  vcl::TOpenDialog* OD = nullptr;
  vcl::TSaveDialog* SD = nullptr;

  // The working copy: lives exactly as long as the form.
  ka_pngimage::TkaPngImage* FPngImage = nullptr;

  void FormCreate(vcl::TObject* Sender);
  void FormDestroy(vcl::TObject* Sender);
  void FormShow(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
  void Button2Click(vcl::TObject* Sender);
  void Button3Click(vcl::TObject* Sender);
  void PaintBox1Paint(vcl::TObject* Sender);
  void BitBtn1Click(vcl::TObject* Sender);
  void BitBtn2Click(vcl::TObject* Sender);

 private:
  // Label1 shows the working copy's size: "<width> x <height>".
  void ShowSize();
};

// Edits AEditImage in the dialog; it receives the working copy only when the dialog ends with OK.
void ExecutePngEditor(ka_pngimage::TkaPngImage* AEditImage);

}  // namespace ka_pngimageeditor
