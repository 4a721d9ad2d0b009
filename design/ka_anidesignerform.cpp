// The animation editor: layout, the two-way binding between its boxes and the animation, and the
// preview.
#include "design/ka_anidesignerform.h"

#include <memory>

#include "core/ka_utils.h"
#include "vcl/sysutils.h"

namespace ka_anidesignerform {

namespace {

// Upper ends of the number boxes; the resolution box stops where the setting clamps.
constexpr int kMaxResolution = 10;
constexpr int kMaxTileCount = 20;
constexpr int kTimeStep = 50;
constexpr int kFirstTimeStep = 3, kLastTimeStep = 100;  // 150 to 5000 ms
constexpr int kDefaultTimeIndex = 10;                   // 650 ms

// A control owned by the form of Parent (or Parent itself, the form), placed on Parent.
template <class C>
C* Place(vcl::TWinControl* Parent, int Left, int Top, int Width, int Height) {
  vcl::TComponent* form = vcl::GetParentForm(Parent);
  auto* control = new C(form ? form : Parent);
  control->SetParent(Parent);
  control->SetBounds(Left, Top, Width, Height);
  return control;
}

void AddLabel(vcl::TWinControl* Parent, int Left, int Top, int Width, int Height, const vcl::String& Caption) {
  Place<vcl::TLabel>(Parent, Left, Top, Width, Height)->SetCaption(Caption);
}

vcl::TComboBox* AddListBox(vcl::TWinControl* Parent, int Left, int Top, int Width, int Height, int TabOrder) {
  auto* box = Place<vcl::TComboBox>(Parent, Left, Top, Width, Height);
  box->SetStyle(vcl::csDropDownList);
  box->SetTabOrder(TabOrder);
  return box;
}

void FillNumbers(vcl::TComboBox* Box, int From, int To) {
  for (int i = From; i <= To; ++i) Box->Items()->Add(vcl::IntToStr(i));
}

// Selects the line showing Value; none when the box has no such line.
void SelectNumber(vcl::TComboBox* Box, int Value) { Box->SetItemIndex(Box->Items()->IndexOf(vcl::IntToStr(Value))); }

// Draws one preview picture: a framed field of Background with Letter centred in Font colour.
void DrawLetterImage(ka_bitmap::TkaBitmap* Image, int Width, int Height, vcl::TColor Background,
                     vcl::TColor LetterColor, const vcl::String& Letter) {
  Image->SetSize(Width, Height);
  auto temp = std::make_unique<vcl::TBitmap>(Width, Height);
  vcl::TCanvas* canvas = temp->Canvas();
  canvas->Brush()->SetColor(Background);
  canvas->Rectangle(0, 0, Width, Height);
  canvas->Font()->SetName(L"Arial");
  canvas->Font()->SetHeight(100);
  canvas->Font()->SetStyle({vcl::fsBold});
  canvas->Font()->SetColor(LetterColor);
  vcl::TRect letter = vcl::Rect(0, 0, canvas->TextWidth(Letter), canvas->TextHeight(Letter));
  ka_utils::RectCenter(letter, vcl::Rect(10, 10, Width - 10, Height - 10));
  canvas->TextOut(letter.Left, letter.Top, Letter);
  Image->DrawGraphic(temp.get(), vcl::Rect(0, 0, Image->Width(), Image->Height()));
  Image->SetAlpha(255);
}

}  // namespace

TkaAnimationDesignerForm::TkaAnimationDesignerForm() : vcl::TForm(vcl::Application) {
  FSourceImage = new ka_bitmap::TkaBitmap();
  FDestImage = new ka_bitmap::TkaBitmap();
  SetBorderStyle(vcl::bsDialog);
  SetPosition(vcl::poScreenCenter);
  SetBounds(Left(), Top(), 400, 360);
  CreateControls();
  CreatePreviewImages();
}

TkaAnimationDesignerForm::~TkaAnimationDesignerForm() {
  if (FAnimationItem) {
    FAnimationItem->SetSourceImage(nullptr);
    FAnimationItem->SetDestImage(nullptr);
  }
  // The image's picture must not report into a form being taken apart.
  FBitmap->Picture()->OnChange = nullptr;
  vcl::FreeAndNil(FSourceImage);
  vcl::FreeAndNil(FDestImage);
}

void TkaAnimationDesignerForm::CreateControls() {
  AddLabel(this, 8, 8, 49, 13, L"Animation:");
  FAniCombo = AddListBox(this, 8, 26, 375, 21, 0);
  FAniCombo->SetDropDownCount(14);
  FAniCombo->SetItemHeight(13);
  FAniCombo->OnChange = [this](vcl::TObject* s) { DoAniComboChange(s); };

  FPreviewBox = Place<vcl::TGroupBox>(this, 8, 58, 181, 225);
  FPreviewBox->SetCaption(L"Preview:");
  FPreviewBox->SetTabOrder(1);
  FPreviewPaint = Place<vcl::TPaintBox>(FPreviewBox, 8, 18, 165, 145);
  FPreviewPaint->OnPaint = [this](vcl::TObject* s) { DoPreviewPaint(s); };
  FPreviewButton = Place<vcl::TButton>(FPreviewBox, 53, 180, 75, 25);
  FPreviewButton->SetCaption(L"Execute");
  FPreviewButton->SetTabOrder(0);
  FPreviewButton->OnClick = [this](vcl::TObject* s) { DoExecute(s); };

  FSettingBox = Place<vcl::TGroupBox>(this, 194, 58, 189, 225);
  FSettingBox->SetCaption(L"Settings:");
  FSettingBox->SetTabOrder(2);
  AddLabel(FSettingBox, 10, 62, 45, 13, L"Rotation:");
  AddLabel(FSettingBox, 10, 106, 53, 13, L"Resolution:");
  AddLabel(FSettingBox, 10, 18, 48, 13, L"Time (ms):");
  AddLabel(FSettingBox, 106, 106, 51, 13, L"Tile Count:");
  AddLabel(FSettingBox, 10, 152, 48, 13, L"Bitmap :");

  FDirectionCombo = AddListBox(FSettingBox, 10, 78, 169, 21, 0);
  for (const wchar_t* rotation : {L"Default", L"Rotate 90", L"Rotate 180", L"Rotate 270"})
    FDirectionCombo->Items()->Add(rotation);
  FDirectionCombo->OnChange = [this](vcl::TObject* s) { DoDirectionChange(s); };

  FTimeEdit = AddListBox(FSettingBox, 10, 34, 169, 22, 1);
  for (int i = kFirstTimeStep; i <= kLastTimeStep; ++i) FTimeEdit->Items()->Add(vcl::IntToStr(kTimeStep * i));
  FTimeEdit->SetItemIndex(kDefaultTimeIndex);
  FTimeEdit->OnChange = [this](vcl::TObject* s) { DoTimeChange(s); };

  FResEdit = AddListBox(FSettingBox, 10, 122, 83, 22, 2);
  FillNumbers(FResEdit, 1, kMaxResolution);
  FResEdit->SetItemIndex(0);
  FResEdit->OnChange = [this](vcl::TObject* s) { DoTimeChange(s); };

  FTileEdit = AddListBox(FSettingBox, 106, 122, 73, 22, 3);
  FillNumbers(FTileEdit, 1, kMaxTileCount);
  FTileEdit->SetItemIndex(0);
  FTileEdit->OnChange = [this](vcl::TObject* s) { DoTimeChange(s); };

  FLoadButton = Place<vcl::TButton>(FSettingBox, 10, 174, 60, 22);
  FLoadButton->SetCaption(L"Load...");
  FLoadButton->OnClick = [this](vcl::TObject* s) { DoBitmapButtonClick(s); };

  FBitmap = Place<vcl::TImage>(FSettingBox, 76, 152, 103, 62);
  FBitmap->SetStretch(true);
  // The image keeps repainting itself on a change; the editor hears of it afterwards.
  vcl::TNotifyEvent repaint = FBitmap->Picture()->OnChange;
  FBitmap->Picture()->OnChange = [this, repaint](vcl::TObject* s) {
    if (repaint) repaint(s);
    DoBitmapChange(s);
  };

  FBitmapDialog = new vcl::TOpenDialog(this);
  FBitmapDialog->SetDefaultExt(vcl::GraphicExtension(vcl::TGraphic::StaticClass()));
  FBitmapDialog->SetFilter(L"*.bmp|*.bmp");

  FCloseButton = Place<vcl::TButton>(this, 159, 290, 75, 25);
  FCloseButton->SetCaption(L"Close");
  FCloseButton->SetModalResult(vcl::mrOk);
  FCloseButton->SetTabOrder(3);
}

void TkaAnimationDesignerForm::CreatePreviewImages() {
  const int width = FPreviewPaint->Width(), height = FPreviewPaint->Height();
  DrawLetterImage(FSourceImage, width, height, vcl::clWhite, vcl::clBlue, L"A");
  DrawLetterImage(FDestImage, width, height, vcl::clBlue, vcl::clYellow, L"B");
}

void TkaAnimationDesignerForm::BuildAniList() {
  vcl::TStrings* items = FAniCombo->Items();
  items->Clear();
  items->Add(ka_effect::SRandomSelection);
  items->Add(ka_effect::SBitmap);
  for (int i = 0; i < ka_effect::ProcList->Count(); ++i) items->Add(ka_effect::ProcList->Items(i)->Name());
}

void TkaAnimationDesignerForm::UpdateControls() {
  if (!FAnimationItem) return;
  FUpdating = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{FUpdating};
  FAniCombo->SetItemIndex(FAniCombo->Items()->IndexOf(FAnimationItem->Effect()));
  SelectNumber(FTimeEdit, FAnimationItem->Time());
  FDirectionCombo->SetItemIndex(FAnimationItem->Rotation());
  SelectNumber(FResEdit, FAnimationItem->Resolution());
  SelectNumber(FTileEdit, FAnimationItem->TileCount());
  FBitmap->Picture()->Assign(FAnimationItem->Bitmap());
}

// A box without a selection (a setting the box does not offer, such as an effect registered by
// the application or a time of 100 ms) leaves its setting as it is.
void TkaAnimationDesignerForm::UpdateAnimation() {
  if (FUpdating || !FAnimationItem) return;
  if (FAniCombo->ItemIndex() >= 0) FAnimationItem->SetEffect(FAniCombo->Text());
  if (FTimeEdit->ItemIndex() >= 0) FAnimationItem->SetTime(vcl::StrToInt(FTimeEdit->Text()));
  if (FDirectionCombo->ItemIndex() >= 0)
    FAnimationItem->SetRotation(static_cast<ka_effect::TkaRotation>(FDirectionCombo->ItemIndex()));
  if (FResEdit->ItemIndex() >= 0) FAnimationItem->SetResolution(vcl::StrToInt(FResEdit->Text()));
  if (FTileEdit->ItemIndex() >= 0) FAnimationItem->SetTileCount(vcl::StrToInt(FTileEdit->Text()));
  FAnimationItem->Bitmap()->Assign(FBitmap->Picture());
}

void TkaAnimationDesignerForm::DoAniComboChange(vcl::TObject*) {
  if (FAnimationItem && FAniCombo->ItemIndex() >= 0) FAnimationItem->SetEffect(FAniCombo->Text());
}

void TkaAnimationDesignerForm::DoTimeChange(vcl::TObject*) { UpdateAnimation(); }
void TkaAnimationDesignerForm::DoDirectionChange(vcl::TObject*) { UpdateAnimation(); }
void TkaAnimationDesignerForm::DoBitmapChange(vcl::TObject*) { UpdateAnimation(); }

void TkaAnimationDesignerForm::DoBitmapButtonClick(vcl::TObject*) {
  if (!FBitmapDialog->Execute()) return;
  FBitmap->Picture()->LoadFromFile(FBitmapDialog->FileName());
  FBitmap->Invalidate();
}

void TkaAnimationDesignerForm::DoPreviewPaint(vcl::TObject*) { FSourceImage->Draw(FPreviewPaint->Canvas(), 0, 0); }

void TkaAnimationDesignerForm::DoExecute(vcl::TObject*) {
  if (!FAnimationItem) return;
  FPreviewButton->SetEnabled(false);
  struct Reenable {
    vcl::TButton* button;
    ~Reenable() { button->SetEnabled(true); }
  } reenable{FPreviewButton};
  FAnimationItem->SetSourceImage(FSourceImage);
  FAnimationItem->SetDestImage(FDestImage);
  FAnimationItem->ExecuteImage(FPreviewPaint->Canvas(), 0, 0);
}

void ShowDesignerForm(ka_ani::TkaAnimation* AAnimationItem) {
  std::unique_ptr<TkaAnimationDesignerForm> form(new TkaAnimationDesignerForm());
  form->SetAnimationItem(AAnimationItem);
  form->SetCaption(L"Animation editor");
  form->BuildAniList();
  form->UpdateControls();
  form->ShowModal();
}

void Initialize() { ka_ani::ShowDesignerProc = ShowDesignerForm; }

void Finalize() { ka_ani::ShowDesignerProc = nullptr; }

}  // namespace ka_anidesignerform
