// The animation editor: its number boxes, the two-way binding between its boxes and the
// animation, and the preview.
#include "design/ka_anidesignerform.h"

#include <memory>
#include <utility>

#include "core/ka_utils_geometry.h"
#include "design/ka_formres.h"
#include "vcl/scope.h"
#include "vcl/sysutils.h"

namespace ka_anidesignerform {

using ka_formres::FormComponent;

namespace {

// Upper ends of the number boxes; the resolution box stops where the setting clamps.
constexpr int kMaxResolution = 10;
// The tile box offers 1 to kMaxTileCount, just as the resolution box offers 1 to kMaxResolution.
constexpr int kMaxTileCount = 20;
// Each time entry is kTimeStep times its step number, so step 3 reads "150" and step 100 reads
// "5000".
constexpr int kTimeStep = 50;
constexpr int kFirstTimeStep = 3, kLastTimeStep = 100;  // 150 to 5000 ms
// This is an item index, not a step: entry 10 is step 3 + 10 = 13, so 13 × 50 = 650.
constexpr int kDefaultTimeIndex = 10;                   // 650 ms

void FillNumbers(vcl::TComboBox* Box, int From, int To) {
  // Entries are plain decimal text, the same form SelectNumber searches for with IndexOf, so the
  // two always match.
  for (int i = From; i <= To; ++i) Box->Items()->Add(vcl::IntToStr(i));
}

// Selects the line showing Value; none when the box has no such line.
void SelectNumber(vcl::TComboBox* Box, int Value) { Box->SetItemIndex(Box->Items()->IndexOf(vcl::IntToStr(Value))); }

// Draws one preview picture: a framed field of Background with Letter centred in Font colour.
void DrawLetterImage(ka_bitmap::TkaBitmap* Image, int Width, int Height, vcl::TColor Background,
                     vcl::TColor LetterColor, const vcl::String& Letter) {
  // The picture is drawn on a plain TBitmap first and then copied into Image, which is resized to
  // the same size beforehand.
  Image->SetSize(Width, Height);
  auto temp = std::make_unique<vcl::TBitmap>(Width, Height);
  vcl::TCanvas* canvas = temp->Canvas();
  canvas->Brush()->SetColor(Background);
  // Rectangle fills with the brush colour and outlines with the pen, which gives the frame.
  canvas->Rectangle(0, 0, Width, Height);
  canvas->Font()->SetName(L"Arial");
  canvas->Font()->SetHeight(100);
  canvas->Font()->SetStyle({vcl::fsBold});
  canvas->Font()->SetColor(LetterColor);
  // The letter's box is measured at the 100-pixel bold font set above, so the font must be set
  // before this line.
  vcl::TRect letter = vcl::Rect(0, 0, canvas->TextWidth(Letter), canvas->TextHeight(Letter));
  // The letter is centred in the field inset by 10 pixels on each side, e.g. 10..190 for a width
  // of 200.
  ka_utils::RectCenter(letter, vcl::Rect(10, 10, Width - 10, Height - 10));
  canvas->TextOut(letter.Left, letter.Top, Letter);
  Image->DrawGraphic(temp.get(), vcl::Rect(0, 0, Image->Width(), Image->Height()));
  // Full alpha makes the whole picture opaque after the copy.
  Image->SetAlpha(255);
}

}  // namespace

// The bitmaps are allocated before CreateControls, and CreatePreviewImages must come after it
// because it reads the paint box's size.
TkaAnimationDesignerForm::TkaAnimationDesignerForm() : vcl::TForm(vcl::Application) {
  FSourceImage = new ka_bitmap::TkaBitmap();
  FDestImage = new ka_bitmap::TkaBitmap();
  CreateControls();
  CreatePreviewImages();
}

// DoExecute hands both preview images to the animation, so they are taken back here before they
// are freed below.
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

// The layout is the form file's; the number boxes are filled here.
void TkaAnimationDesignerForm::CreateControls() {
  // Handlers are registered before the form file is read, so that its event names can be bound
  // while loading.
  ka_formres::RegisterHandlers<TkaAnimationDesignerForm>(this, {
      {L"AniComboChange", &TkaAnimationDesignerForm::DoAniComboChange},
      {L"PreviewPaintPaint", &TkaAnimationDesignerForm::DoPreviewPaint},
      {L"PreviewButtonClick", &TkaAnimationDesignerForm::DoExecute},
      {L"DirectionComboChange", &TkaAnimationDesignerForm::DoDirectionChange},
      {L"TimeEditChange", &TkaAnimationDesignerForm::DoTimeChange},
      {L"LoadButtonClick", &TkaAnimationDesignerForm::DoBitmapButtonClick},
  });
  ka_formres::LoadFormResource(this);
  // A missing or mistyped control throws EComponentError, and the constructor fails.
  FAniCombo = FormComponent<vcl::TComboBox>(this, L"AniCombo");
  FPreviewBox = FormComponent<vcl::TGroupBox>(this, L"PreviewBox");
  FPreviewPaint = FormComponent<vcl::TPaintBox>(this, L"PreviewPaint");
  FPreviewButton = FormComponent<vcl::TButton>(this, L"PreviewButton");
  FSettingBox = FormComponent<vcl::TGroupBox>(this, L"SettingBox");
  FDirectionCombo = FormComponent<vcl::TComboBox>(this, L"DirectionCombo");
  FTimeEdit = FormComponent<vcl::TComboBox>(this, L"TimeEdit");
  FResEdit = FormComponent<vcl::TComboBox>(this, L"ResEdit");
  FTileEdit = FormComponent<vcl::TComboBox>(this, L"TileEdit");
  FLoadButton = FormComponent<vcl::TButton>(this, L"LoadButton");
  FBitmap = FormComponent<vcl::TImage>(this, L"BitmapImage");
  FBitmapDialog = FormComponent<vcl::TOpenDialog>(this, L"BitmapDialog");
  FCloseButton = FormComponent<vcl::TButton>(this, L"CloseButton");

  // This fills 98 entries, step 3 to step 100.
  for (int i = kFirstTimeStep; i <= kLastTimeStep; ++i) FTimeEdit->Items()->Add(vcl::IntToStr(kTimeStep * i));
  FTimeEdit->SetItemIndex(kDefaultTimeIndex);
  FillNumbers(FResEdit, 1, kMaxResolution);
  // Entry 0 reads "1"; the same holds for the tile box.
  FResEdit->SetItemIndex(0);
  FillNumbers(FTileEdit, 1, kMaxTileCount);
  FTileEdit->SetItemIndex(0);

  // The image keeps repainting itself on a change; the editor hears of it afterwards.
  vcl::TNotifyEvent repaint = FBitmap->Picture()->OnChange;
  // The previous handler runs first, so the image repaints before the animation copies the new
  // picture.
  FBitmap->Picture()->OnChange = [this, repaint](vcl::TObject* s) {
    if (repaint) repaint(s);
    DoBitmapChange(s);
  };
  FBitmapDialog->SetDefaultExt(vcl::GraphicExtension(vcl::TGraphic::StaticClass()));
}

void TkaAnimationDesignerForm::CreatePreviewImages() {
  // The previews match the paint box, so ExecuteImage covers the whole box when it draws at 0,0.
  const int width = FPreviewPaint->Width(), height = FPreviewPaint->Height();
  DrawLetterImage(FSourceImage, width, height, vcl::clWhite, vcl::clBlue, L"A");
  DrawLetterImage(FDestImage, width, height, vcl::clBlue, vcl::clYellow, L"B");
}

void TkaAnimationDesignerForm::BuildAniList() {
  vcl::TStrings* items = FAniCombo->Items();
  // The list is cleared first, so calling this again does not add the names twice.
  items->Clear();
  items->Add(ka_effect::SRandomSelection);
  items->Add(ka_effect::SBitmap);
  for (int i = 0; i < ka_effect::ProcList->Count(); ++i) items->Add(ka_effect::ProcList->Items(i)->Name());
}

void TkaAnimationDesignerForm::UpdateControls() {
  if (!FAnimationItem) return;
  FUpdating = true;
  // The flag is cleared even if filling the controls throws, so the editor does not stay deaf to
  // later edits.
  vcl::ScopeExit done([this] { FUpdating = false; });
  // The effect must already be in the list, so BuildAniList has to run first; an unknown name
  // gives -1, which means no selection.
  FAniCombo->SetItemIndex(FAniCombo->Items()->IndexOf(FAnimationItem->Effect()));
  SelectNumber(FTimeEdit, FAnimationItem->Time());
  // Here the rotation's enum value is used directly as the entry index.
  FDirectionCombo->SetItemIndex(FAnimationItem->Rotation());
  SelectNumber(FResEdit, FAnimationItem->Resolution());
  SelectNumber(FTileEdit, FAnimationItem->TileCount());
  // Assign raises the picture's OnChange, which reaches UpdateAnimation; FUpdating keeps it from
  // writing half-filled controls back.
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
  // Unlike the number boxes, the bitmap is always copied back.
  FAnimationItem->Bitmap()->Assign(FBitmap->Picture());
}

void TkaAnimationDesignerForm::DoAniComboChange(vcl::TObject*) {
  // This writes only the effect and does not go through UpdateAnimation.
  if (FAnimationItem && FAniCombo->ItemIndex() >= 0) FAnimationItem->SetEffect(FAniCombo->Text());
}

void TkaAnimationDesignerForm::DoTimeChange(vcl::TObject*) { UpdateAnimation(); }
void TkaAnimationDesignerForm::DoDirectionChange(vcl::TObject*) { UpdateAnimation(); }
void TkaAnimationDesignerForm::DoBitmapChange(vcl::TObject*) { UpdateAnimation(); }

void TkaAnimationDesignerForm::DoBitmapButtonClick(vcl::TObject*) {
  if (!FBitmapDialog->Execute()) return;
  // Loading the file raises the picture's OnChange, and that handler copies the new bitmap into
  // the animation.
  FBitmap->Picture()->LoadFromFile(FBitmapDialog->FileName());
  FBitmap->Invalidate();
}

// Until a preview runs, the box shows the source picture, the blue "A".
void TkaAnimationDesignerForm::DoPreviewPaint(vcl::TObject*) { FSourceImage->Draw(FPreviewPaint->Canvas(), 0, 0); }

void TkaAnimationDesignerForm::DoExecute(vcl::TObject*) {
  if (!FAnimationItem) return;
  // The button stays disabled while the transition plays, so it cannot be started again during a
  // run.
  FPreviewButton->SetEnabled(false);
  // The button is captured by value and re-enabled even if ExecuteImage throws.
  vcl::ScopeExit reenable([button = FPreviewButton] { button->SetEnabled(true); });
  // The images are set again on each run, and the destructor clears them from the animation.
  FAnimationItem->SetSourceImage(FSourceImage);
  FAnimationItem->SetDestImage(FDestImage);
  FAnimationItem->ExecuteImage(FPreviewPaint->Canvas(), 0, 0);
}

void ShowDesignerForm(ka_ani::TkaAnimation* AAnimationItem) {
  std::unique_ptr<TkaAnimationDesignerForm> form(new TkaAnimationDesignerForm());
  // The item must be set before UpdateControls, which does nothing without one.
  form->SetAnimationItem(AAnimationItem);
  form->SetCaption(L"Animation editor");
  form->BuildAniList();
  form->UpdateControls();
  // The unique_ptr frees the form once the modal loop returns.
  form->ShowModal();
}

void Initialize() { ka_ani::ShowDesignerProc = ShowDesignerForm; }

void Finalize() { ka_ani::ShowDesignerProc = nullptr; }

}  // namespace ka_anidesignerform
