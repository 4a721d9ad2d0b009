// Unit ka_anidesignerform: the animation editor, a modal dialog laid out by its form file, on
// which the user sets the effect, time, rotation, resolution, tile count and bitmap of one
// animation and plays a preview of its transition. Every change goes straight into the
// animation; there is no cancel.
#pragma once

#include "core/ka_bitmap.h"
#include "effects/ka_ani.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace ka_anidesignerform {

class TkaAnimationDesignerForm : public vcl::TForm {
  VCL_CLASS(TkaAnimationDesignerForm, vcl::TForm)
 public:
  // Reads the form (owned by the Application) from its form file and draws the two preview images.
  TkaAnimationDesignerForm();
  // Takes the preview images back from the animation, then frees them.
  ~TkaAnimationDesignerForm() override;

  ka_ani::TkaAnimation* AnimationItem() const { return FAnimationItem; }
  void SetAnimationItem(ka_ani::TkaAnimation* Value) { FAnimationItem = Value; }
  // The effect names: the two special ones, then every registered effect in registration order.
  void BuildAniList();
  // Animation to controls; a setting with no entry in its box leaves the box without selection.
  void UpdateControls();

  // The controls, for whoever drives the dialog (the tests).
  vcl::TComboBox* AniCombo() const { return FAniCombo; }
  vcl::TButton* PreviewButton() const { return FPreviewButton; }
  vcl::TPaintBox* PreviewPaint() const { return FPreviewPaint; }
  vcl::TComboBox* DirectionCombo() const { return FDirectionCombo; }
  vcl::TComboBox* TimeEdit() const { return FTimeEdit; }
  vcl::TComboBox* ResEdit() const { return FResEdit; }
  vcl::TComboBox* TileEdit() const { return FTileEdit; }
  vcl::TImage* BitmapImage() const { return FBitmap; }
  vcl::TButton* LoadButton() const { return FLoadButton; }
  vcl::TButton* CloseButton() const { return FCloseButton; }
  vcl::TOpenDialog* BitmapDialog() const { return FBitmapDialog; }
  ka_bitmap::TkaBitmap* SourceImage() const { return FSourceImage; }
  ka_bitmap::TkaBitmap* DestImage() const { return FDestImage; }

 private:
  void CreateControls();
  void CreatePreviewImages();
  // Controls to animation; nothing while the controls are being filled.
  void UpdateAnimation();

  void DoAniComboChange(vcl::TObject* Sender);
  void DoPreviewPaint(vcl::TObject* Sender);
  void DoExecute(vcl::TObject* Sender);
  void DoDirectionChange(vcl::TObject* Sender);
  void DoTimeChange(vcl::TObject* Sender);
  void DoBitmapChange(vcl::TObject* Sender);
  void DoBitmapButtonClick(vcl::TObject* Sender);

  vcl::TComboBox* FAniCombo = nullptr;
  vcl::TButton* FPreviewButton = nullptr;
  vcl::TGroupBox* FPreviewBox = nullptr;
  vcl::TPaintBox* FPreviewPaint = nullptr;
  vcl::TGroupBox* FSettingBox = nullptr;
  vcl::TComboBox* FDirectionCombo = nullptr;
  vcl::TComboBox* FTimeEdit = nullptr;
  vcl::TComboBox* FResEdit = nullptr;
  vcl::TComboBox* FTileEdit = nullptr;
  vcl::TImage* FBitmap = nullptr;
  vcl::TButton* FLoadButton = nullptr;
  vcl::TButton* FCloseButton = nullptr;
  vcl::TOpenDialog* FBitmapDialog = nullptr;
  bool FUpdating = false;
  ka_ani::TkaAnimation* FAnimationItem = nullptr;
  ka_bitmap::TkaBitmap* FSourceImage = nullptr;
  ka_bitmap::TkaBitmap* FDestImage = nullptr;
};

// Shows the editor modally for AAnimationItem and frees it afterwards.
void ShowDesignerForm(ka_ani::TkaAnimation* AAnimationItem);

// Installs the editor as TkaAnimation::ShowDesigner's; Finalize removes it.
void Initialize();
void Finalize();

}  // namespace ka_anidesignerform
