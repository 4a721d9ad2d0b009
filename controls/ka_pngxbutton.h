// Unit ka_controls: TkaPngXButton, a windowless push button drawn from PNG pictures with per-pixel
// alpha (a normal, a hot and a pressed one) with an optional glyph and caption on top, playing
// each change of look as a transition of its Animation.
#pragma once

#include "controls/ka_animated_control.h"
#include "controls/ka_pngsource.h"
#include "core/ka_utils_geometry.h"
#include "vcl/controls_graphiccontrol.h"

namespace ka_controls {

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
