/*
 * Implements the PNG image dialog. The constructor binds the form file's handler names to methods,
 * reads the form file (whose OnCreate makes the working copy FPngImage) and then looks up its
 * components by name. ExecutePngEditor copies the edited image into the working copy, shows the
 * dialog modally and copies back only on OK. Loading and clearing repaint the paint box and
 * refresh the size label. The destructor runs OnDestroy itself, so FormDestroy frees the working
 * copy while the object is still whole.
 */
#include "design/ka_pngimageeditor.h"

#include <memory>

#include "design/ka_formres.h"

namespace ka_pngimageeditor {

using ka_formres::FormComponent;
using ka_pngimage::TkaPngImage;
using vcl::TObject;

TkaPNGEditorForm::TkaPNGEditorForm(vcl::TComponent* AOwner) : TForm(AOwner) {
  // The handlers are registered before the form file is read, so that the event names it holds,
  // FormCreate among them, can be bound while it loads.
  ka_formres::RegisterHandlers<TkaPNGEditorForm>(this, {
      {L"FormCreate", &TkaPNGEditorForm::FormCreate},     {L"FormDestroy", &TkaPNGEditorForm::FormDestroy},
      {L"FormShow", &TkaPNGEditorForm::FormShow},         {L"Button1Click", &TkaPNGEditorForm::Button1Click},
      {L"Button2Click", &TkaPNGEditorForm::Button2Click}, {L"Button3Click", &TkaPNGEditorForm::Button3Click},
      {L"PaintBox1Paint", &TkaPNGEditorForm::PaintBox1Paint}, {L"BitBtn1Click", &TkaPNGEditorForm::BitBtn1Click},
      {L"BitBtn2Click", &TkaPNGEditorForm::BitBtn2Click},
  });
  // OnCreate runs once the form file is read, and creates the working copy.
  ka_formres::LoadFormResource(this);
  // The fields are filled only after loading; until then they stay nullptr.
  PaintBox1 = FormComponent<vcl::TPaintBox>(this, L"PaintBox1");
  Label1 = FormComponent<vcl::TLabel>(this, L"Label1");
  Button1 = FormComponent<vcl::TButton>(this, L"Button1");
  Button2 = FormComponent<vcl::TButton>(this, L"Button2");
  BitBtn1 = FormComponent<vcl::TBitBtn>(this, L"BitBtn1");
  BitBtn2 = FormComponent<vcl::TBitBtn>(this, L"BitBtn2");
  Button3 = FormComponent<vcl::TButton>(this, L"Button3");
  OD = FormComponent<vcl::TOpenDialog>(this, L"OD");
  SD = FormComponent<vcl::TSaveDialog>(this, L"SD");
}

TkaPNGEditorForm::~TkaPNGEditorForm() {
  // OnDestroy runs here, while the working copy is still a member of a whole object; the base
  // class then finds no handler left.
  if (vcl::TNotifyEvent destroy = std::move(OnDestroy)) {
    // Cleared before the call, so the base class cannot run the handler a second time.
    OnDestroy = nullptr;
    destroy(this);
  }
  // After FormDestroy has run this pointer is nullptr; it frees the copy only when no OnDestroy
  // handler was bound.
  delete FPngImage;
}

void TkaPNGEditorForm::FormCreate(TObject*) { FPngImage = new TkaPngImage(); }

void TkaPNGEditorForm::FormDestroy(TObject*) {
  delete FPngImage;
  FPngImage = nullptr;
}

void TkaPNGEditorForm::ShowSize() {
  // A missing working copy shows as "0 x 0".
  const int width = FPngImage ? FPngImage->Width() : 0;
  const int height = FPngImage ? FPngImage->Height() : 0;
  Label1->SetCaption(vcl::IntToStr(width) + L" x " + vcl::IntToStr(height));
}

void TkaPNGEditorForm::FormShow(TObject*) { ShowSize(); }

void TkaPNGEditorForm::Button1Click(TObject*) {
  // A cancelled open dialog leaves the working copy untouched.
  if (!OD->Execute()) return;
  FPngImage->LoadFromFile(OD->FileName());
  PaintBox1->Repaint();
  ShowSize();
}

void TkaPNGEditorForm::Button2Click(TObject*) {
  FPngImage->Assign(nullptr);
  PaintBox1->Repaint();
  ShowSize();
}

void TkaPNGEditorForm::Button3Click(TObject*) {
  // With an empty image the save dialog is not even shown.
  if (FPngImage->Empty() || !SD->Execute()) return;
  FPngImage->SaveToFile(SD->FileName());
}

void TkaPNGEditorForm::PaintBox1Paint(TObject*) {
  vcl::TCanvas* canvas = PaintBox1->Canvas();
  canvas->Brush()->SetStyle(vcl::bsSolid);
  canvas->Brush()->SetColor(vcl::clWhite);
  const vcl::TRect box = vcl::Rect(0, 0, PaintBox1->Width(), PaintBox1->Height());
  // The white fill erases the previous drawing, so a cleared image leaves a white box.
  canvas->FillRect(box);
  // Stretched over the whole box, with its transparency; the aspect ratio is not kept.
  if (FPngImage && !FPngImage->Empty()) canvas->StretchDraw(box, FPngImage);
}

void TkaPNGEditorForm::BitBtn1Click(TObject*) { SetModalResult(vcl::mrOk); }

void TkaPNGEditorForm::BitBtn2Click(TObject*) { SetModalResult(vcl::mrCancel); }

void ExecutePngEditor(TkaPngImage* AEditImage) {
  // The unique_ptr frees the form when this function returns, whatever the modal result.
  auto form = std::make_unique<TkaPNGEditorForm>(vcl::Application);
  form->SetPosition(vcl::poScreenCenter);
  // The working copy already exists here because FormCreate ran during construction.
  form->FPngImage->Assign(AEditImage);
  // Cancel, or closing the dialog any other way, leaves AEditImage as it was.
  if (form->ShowModal() == vcl::mrOk) AEditImage->Assign(form->FPngImage);
}

}  // namespace ka_pngimageeditor
