// Unit ka_controls: two windowless controls drawn from PNG pictures with per-pixel alpha, each
// playing its changes of look as a transition of its Animation:
// - TkaPngImageView shows one picture, optionally centred and with a fading mirror image below;
// - TkaPngXButton is a push button of a normal, a hot and a pressed picture with an optional
//   glyph and caption on top.
#pragma once

#include <memory>

#include "controls/ka_animated_control.h"
#include "controls/ka_pngsource.h"
#include "core/ka_utils.h"
#include "vcl/controls.h"

namespace ka_controls {

class TkaPngImageView : public vcl::TGraphicControl {
  VCL_CLASS(TkaPngImageView, vcl::TGraphicControl)
 public:
  explicit TkaPngImageView(vcl::TComponent* AOwner);
  ~TkaPngImageView() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  // The control's own switch (it hides the platform's): fits the picture's size.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) override;
  TkaControlAnimation* Animation() const { return FTransition.Animation(); }
  void SetAnimation(TkaControlAnimation* Value) { FTransition.SetAnimation(Value); }
  // Paints through a bitmap that first takes the parent's image; opaque while on.
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value);
  bool ReflectionEffect() const { return FReflectionEffect; }
  void SetReflectionEffect(bool Value);
  ka_pngimagelist::TkaPngImageList* PngImageList() const { return FSource.List; }
  void SetPngImageList(ka_pngimagelist::TkaPngImageList* Value) { SetReference(this, FSource.List, Value); }
  ka_pngimagelist::TkaPngImageStorage* PngImageStorage() const { return FSource.Storage; }
  void SetPngImageStorage(ka_pngimagelist::TkaPngImageStorage* Value) { SetReference(this, FSource.Storage, Value); }
  int ImageIndex() const { return FImageIndex; }
  // Values below -1 keep the index; every assignment (the same index too) redraws, as a
  // transition when there is an Animation.
  void SetImageIndex(int Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);

  // The mirror image of the shown picture, nil without one.
  ka_bitmap::TkaBitmap* ReflectionImage() const { return FReflectionImage.get(); }
  const TkaLookTransition& Transition() const { return FTransition; }

  vcl::TNotifyEvent OnMouseEnter;
  vcl::TNotifyEvent OnMouseLeave;

 protected:
  void Loaded() override;
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  void Paint() override;
  void CMEnabledChanged(vcl::TMessage& Message) override;
  void CMMouseEnter(vcl::TMessage& Message) override;
  void CMMouseLeave(vcl::TMessage& Message) override;

 private:
  // Picture AImageIndex (and Reflection below it, when given) where the view places it.
  void DrawImage(vcl::TCanvas* Canvas, int AImageIndex, ka_bitmap::TkaBitmap* Reflection);
  // One transition image: the parent's image, then the picture with its own mirror image.
  void PrepareImage(int AImageIndex, ka_bitmap::TkaBitmap* ABitmap);
  // AReflectionImage becomes the mirror image of picture AImageIndex (empty when none).
  void CreateReflectionBitmap(ka_bitmap::TkaBitmap* AReflectionImage, int AImageIndex);
  void CreateReflection();
  void DestroyReflection() { FReflectionImage.reset(); }
  void AdjustBounds();

  TkaLookTransition FTransition{this};
  TkaPngSource FSource;
  std::unique_ptr<ka_bitmap::TkaBitmap> FReflectionImage;
  bool FDoubleBuffered = false;
  bool FReflectionEffect = false;
  bool FAutoSize = true;
  int FImageIndex = -1;
  bool FCenter = false;
};

class TkaPngXButton : public vcl::TGraphicControl {
  VCL_CLASS(TkaPngXButton, vcl::TGraphicControl)
 public:
  explicit TkaPngXButton(vcl::TComponent* AOwner);
  ~TkaPngXButton() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  // Fires OnClick, except while designed or loading.
  virtual void ButtonClick();
  // True where the shown picture is fully transparent, and outside it.
  bool IsTransparentPixel(int X, int Y) const;

  int Margin() const { return FMargin; }
  // Values below -1 are ignored.
  void SetMargin(int Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  ka_utils::TkaButtonLayout Layout() const { return FLayout; }
  void SetLayout(ka_utils::TkaButtonLayout Value);
  vcl::TCustomImageList* GlyphList() const { return FGlyphList; }
  void SetGlyphList(vcl::TCustomImageList* Value);
  int GlyphIndex() const { return FGlyphIndex; }
  void SetGlyphIndex(int Value);
  int ImageNormalIndex() const { return FImageNormalIndex; }
  // Shows the index at once (every assignment).
  void SetImageNormalIndex(int Value);
  int ImageHotIndex() const { return FImageHotIndex; }
  void SetImageHotIndex(int Value) { FImageHotIndex = Value; }
  int ImageDownIndex() const { return FImageDownIndex; }
  void SetImageDownIndex(int Value) { FImageDownIndex = Value; }
  TkaControlAnimation* Animation() const { return FTransition.Animation(); }
  void SetAnimation(TkaControlAnimation* Value) { FTransition.SetAnimation(Value); }
  ka_pngimagelist::TkaPngImageList* PngImageList() const { return FSource.List; }
  void SetPngImageList(ka_pngimagelist::TkaPngImageList* Value) { SetReference(this, FSource.List, Value); }
  ka_pngimagelist::TkaPngImageStorage* PngImageStorage() const { return FSource.Storage; }
  void SetPngImageStorage(ka_pngimagelist::TkaPngImageStorage* Value) { SetReference(this, FSource.Storage, Value); }
  vcl::TColor ActiveFontColor() const { return FActiveFontColor; }
  void SetActiveFontColor(vcl::TColor Value) { FActiveFontColor = Value; }
  vcl::TColor DownFontColor() const { return FDownFontColor; }
  void SetDownFontColor(vcl::TColor Value) { FDownFontColor = Value; }
  // Not published; both on from creation.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) override;
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value);

  // The picture shown now, and the look's state.
  int ImageIndex() const { return FImageIndex; }
  bool MouseIn() const { return FMouseIn; }
  bool Down() const { return FDown; }
  const TkaLookTransition& Transition() const { return FTransition; }

  // The button's own click event (the platform's stays unassigned).
  vcl::TNotifyEvent OnClick;
  vcl::TNotifyEvent OnMouseEnter;
  vcl::TNotifyEvent OnMouseLeave;

 protected:
  void Loaded() override;
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  void Paint() override;
  void CMMouseEnter(vcl::TMessage& Message) override;
  void CMMouseLeave(vcl::TMessage& Message) override;
  void CMTextChanged(vcl::TMessage& Message) override;
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
  void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

 private:
  // The pictures of the pressed and hot states, falling back as far as the normal one.
  int DownImage() const;
  int HotImage() const;
  // Shows picture Value: a transition between the old and new look when there is an Animation.
  void SetImageIndex(int Value);
  void PrepareImage(int AImageIndex, ka_bitmap::TkaBitmap* ABitmap, bool AActive, bool ADown);
  void DrawButtonGlyphAndText(vcl::TCanvas* Canvas, bool AActive, bool ADown);
  void AdjustBounds();
  bool Designing() const { return ComponentState().Contains(vcl::csDesigning); }

  TkaLookTransition FTransition{this};
  TkaPngSource FSource;
  int FMargin = -1;
  int FSpacing = 1;
  ka_utils::TkaButtonLayout FLayout = ka_utils::kablGlyphLeft;
  // Set only while a hover or a press change is applied: which look the old picture had.
  bool FChangeActive = false;
  bool FChangeDown = false;
  vcl::TColor FActiveFontColor = vcl::clBtnText;
  vcl::TColor FDownFontColor = vcl::clBtnText;
  bool FMouseIn = false;
  bool FDown = false;
  bool FDoubleBuffered = true;
  bool FAutoSize = true;
  int FImageIndex = -1;
  int FImageNormalIndex = -1;
  int FImageHotIndex = -1;
  int FImageDownIndex = -1;
  vcl::TCustomImageList* FGlyphList = nullptr;
  int FGlyphIndex = -1;
};

}  // namespace ka_controls
