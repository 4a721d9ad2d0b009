// Unit ka_controls: TkaButtonLabel, a windowless caption with an optional glyph laid out like a
// button face, that turns hot under the pointer (active colour and glyph, underline in web style,
// glow) and, in checked mode, toggles a checked state on each click. Hot and checked changes play
// as transitions of its Animation.
#pragma once

#include <cstdint>

#include "controls/ka_animated_control.h"
#include "core/ka_utils_geometry.h"
#include "vcl/controls_graphiccontrol.h"
#include "vcl/imglist.h"

namespace ka_controls {

class TkaButtonLabel : public vcl::TGraphicControl {
  VCL_CLASS(TkaButtonLabel, vcl::TGraphicControl)
 public:
  explicit TkaButtonLabel(vcl::TComponent* AOwner);
  ~TkaButtonLabel() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  void Paint() override;
  // The face for the given hot and checked state on C.
  void CreateButtonImage(vcl::TCanvas* C, bool AActive, bool AChecked);

  bool CheckedMode() const { return FCheckedMode; }
  void SetCheckedMode(bool Value) { FCheckedMode = Value; }
  // In checked mode every assignment repaints (or plays a transition from the opposite look) and
  // fires OnCheckChanged; otherwise the value is only stored.
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  TkaControlAnimation* Animation() const { return FTransition.Animation(); }
  void SetAnimation(TkaControlAnimation* Value) { FTransition.SetAnimation(Value); }
  // The settings below that have no setter of their own show at the next paint.
  vcl::TColor GlowColor() const { return FGlowColor; }
  void SetGlowColor(vcl::TColor Value) { FGlowColor = Value; }
  bool GlowEffect() const { return FGlowEffect; }
  void SetGlowEffect(bool Value) { FGlowEffect = Value; }
  // The glow's blur radius, kept within 0..MaxGlowSize.
  int32_t GlowSize() const { return FGlowSize; }
  void SetGlowSize(int32_t Value);
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value);
  vcl::TCustomImageList* ImageList() const { return FImageList; }
  void SetImageList(vcl::TCustomImageList* Value);
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value);
  int32_t ActiveImageIndex() const { return FActiveImageIndex; }
  void SetActiveImageIndex(int32_t Value) { FActiveImageIndex = Value; }
  vcl::TColor ActiveFontColor() const { return FActiveFontColor; }
  void SetActiveFontColor(vcl::TColor Value) { FActiveFontColor = Value; }
  // A link: no pressed face; at design time the hand cursor.
  bool WebStyle() const { return FWebStyle; }
  void SetWebStyle(bool Value);
  // -1 centres glyph and caption as one block; values below -1 are ignored.
  int32_t Margin() const { return FMargin; }
  void SetMargin(int32_t Value);
  int32_t Spacing() const { return FSpacing; }
  void SetSpacing(int32_t Value);
  ka_utils::TkaButtonLayout Layout() const { return FLayout; }
  void SetLayout(ka_utils::TkaButtonLayout Value);
  bool ShowCaptionUnderLine() const { return FShowCaptionUnderLine; }
  void SetShowCaptionUnderLine(bool Value) { FShowCaptionUnderLine = Value; }

  // Hot: the pointer is over the control; down: a mouse button went down on it.
  bool MouseIn() const { return FMouseIn; }
  bool Down() const { return FDown; }
  const TkaLookTransition& Transition() const { return FTransition; }

  static constexpr int32_t MaxGlowSize = 100;

  vcl::TNotifyEvent OnCheckChanged;
  vcl::TNotifyEvent OnMouseEnter;
  vcl::TNotifyEvent OnMouseLeave;

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  void CMMouseLeave(vcl::TMessage& Message) override;
  void CMMouseEnter(vcl::TMessage& Message) override;
  void CMTextChanged(vcl::TMessage& Message) override;
  void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

 private:
  // The glyph of the face: the active one when Selected and usable, else the normal one when
  // usable, else none.
  int32_t GlyphIndex(bool Selected) const;
  bool Usable(int32_t Index) const;
  // Changes the state from the look (OldActive, OldChecked) to (NewActive, NewChecked), played as
  // a transition over the parent's image when there is an animation, else repainted.
  template <class Change>
  void ChangeLook(bool OldActive, bool OldChecked, bool NewActive, bool NewChecked, Change&& ChangeState);
  // The hot state on entering or leaving, with its event.
  void SetHot(bool Value, const vcl::TNotifyEvent& Event);

  bool FChecked = false;
  bool FCheckedMode = false;
  bool FShowCaptionUnderLine = true;
  TkaLookTransition FTransition{this};
  vcl::TColor FGlowColor = 0xFFFF00;
  bool FGlowEffect = false;
  int32_t FGlowSize = 7;
  bool FDoubleBuffered = false;
  bool FWebStyle = false;
  bool FMouseIn = false;
  bool FDown = false;
  vcl::TColor FActiveFontColor = vcl::clBlue;
  int32_t FMargin = -1;
  int32_t FSpacing = 1;
  ka_utils::TkaButtonLayout FLayout = ka_utils::kablGlyphLeft;
  vcl::TCustomImageList* FImageList = nullptr;
  int32_t FImageIndex = -1;
  int32_t FActiveImageIndex = -1;
};

}  // namespace ka_controls
