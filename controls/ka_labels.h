// Unit ka_controls: the glow label TkaXLabel (caption over a blurred shadow or inside a glow) and
// the reflection label TkaReflectLabel (caption above a fading mirror image). Both behave like a
// platform label (auto size, alignment, accelerator with a focus control) and can turn one
// caption into another as a transition of their Animation (ChangeText).
#pragma once

#include <cstdint>

#include "controls/ka_animated_control.h"
#include "vcl/controls_graphiccontrol.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/stdctrls.h"

namespace ka_controls {

// What the two labels share; each tells its own flags, text rectangle, effect and size.
class TkaCustomEffectLabel : public vcl::TGraphicControl {
  VCL_CLASS(TkaCustomEffectLabel, vcl::TGraphicControl)
 public:
  explicit TkaCustomEffectLabel(vcl::TComponent* AOwner);
  ~TkaCustomEffectLabel() override;
  // The declarations both labels publish, in their own orders.
  static void DefinePublished(vcl::TPropertyTable& t);

  // Without an animation a plain Caption assignment. With one, the label keeps its present size
  // from now on (AutoSize off), paints double-buffered, and the old caption turns into the new
  // one over the parent's image.
  void ChangeText(const vcl::String& ANewText);
  virtual vcl::String GetLabelText() const { return Caption(); }

  // The label's own switch (it hides the platform's).
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) override;
  // Stored and published; the caption is always drawn from the top.
  vcl::TTextLayout Layout() const { return FLayout; }
  void SetLayout(vcl::TTextLayout Value);
  vcl::TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(vcl::TAlignment Value);
  vcl::TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(vcl::TWinControl* Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value);
  TkaControlAnimation* Animation() const { return FTransition.Animation(); }
  void SetAnimation(TkaControlAnimation* Value) { FTransition.SetAnimation(Value); }
  const TkaLookTransition& Transition() const { return FTransition; }

  vcl::TNotifyEvent OnMouseEnter;
  vcl::TNotifyEvent OnMouseLeave;

 protected:
  void Loaded() override;
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  void Paint() override;
  void Dispatch(vcl::TMessage& Message) override;
  // Sizes the label to its caption (when AutoSize and not reading); a right-justified label keeps
  // its right edge.
  virtual void AdjustBounds();
  // DrawText with the label's text; a measurement of an empty caption measures one space.
  virtual void DoDrawText(vcl::TCanvas* Cnvs, vcl::TRect& Rect, int Flags);

  // The alignment flag (DT_LEFT, DT_RIGHT, DT_CENTER) of Alignment.
  uint32_t AlignmentFlag() const;
  // Flags | DT_NOPREFIX without the accelerator, then mirrored for right-to-left reading.
  uint32_t FinishFlags(uint32_t Flags) const;

  // The differences of the two labels.
  // The caption's colour on the control and in transition images.
  virtual vcl::TColor TextColor() = 0;
  // Flags of DoDrawText's measurement (without DT_CALCRECT).
  virtual uint32_t MeasureFlags() const = 0;
  // The size for the measured caption.
  virtual vcl::TPoint SizeForText(const vcl::TRect& Measured) const = 0;
  // The caption with its effect on a target of Width x Height whose font is set.
  virtual void DrawEffect(vcl::TCanvas* Target, int Width, int Height, const vcl::String& Text) = 0;

  void CMTextChanged(vcl::TMessage& Message) override;
  void CMFontChanged(vcl::TMessage& Message) override;
  void CMDialogChar(vcl::TMessage& Message) override;
  void CMMouseEnter(vcl::TMessage& Message) override;
  void CMMouseLeave(vcl::TMessage& Message) override;
  // Windows sends no WM_MOVE to a windowless control, nor does the platform: a label that moves
  // is repainted where it lands by the move itself. The handler serves callers that send it.
  virtual void WMMove(vcl::TMessage& Message);

 private:
  // One caption's look for a transition: the parent's image, then the caption with its effect.
  void DrawLabelToBitMap(ka_bitmap::TkaBitmap* ABitMap, const vcl::String& AText);

  TkaLookTransition FTransition{this};
  bool FStopRePaint = false;
  bool FDoubleBuffered = false;
  vcl::TWinControl* FFocusControl = nullptr;
  vcl::TAlignment FAlignment = vcl::taLeftJustify;
  bool FAutoSize = true;
  vcl::TTextLayout FLayout = vcl::tlTop;
  bool FShowAccelChar = true;
};

class TkaXLabel : public TkaCustomEffectLabel {
  VCL_CLASS(TkaXLabel, TkaCustomEffectLabel)
 public:
  explicit TkaXLabel(vcl::TComponent* AOwner);
  static void DefinePublished(vcl::TPropertyTable& t);

  // A glow centred on the text in place of the shadow; switching it on sets BlurSize to 8.
  bool VistaGlowEffect() const { return FVistaGlowEffect; }
  void SetVistaGlowEffect(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  vcl::TColor BlurColor() const { return FBlurColor; }
  void SetBlurColor(vcl::TColor Value);
  // 1..10; other values are ignored.
  int32_t BlurSize() const { return FBlurSize; }
  void SetBlurSize(int32_t Value);
  // The shadow's distance, 0..100; other values are ignored.
  int32_t BlurOffset() const { return FBlurOffset; }
  void SetBlurOffset(int32_t Value);

 protected:
  // Where the caption is drawn in a target of Width x Height.
  vcl::TRect TextRect(int Width, int Height) const;
  // DrawText flags of the caption.
  uint32_t TextFlags() const;
  vcl::TColor TextColor() override;
  uint32_t MeasureFlags() const override;
  vcl::TPoint SizeForText(const vcl::TRect& Measured) const override;
  void DrawEffect(vcl::TCanvas* Target, int Width, int Height, const vcl::String& Text) override;

 private:
  bool FVistaGlowEffect = false;
  bool FWordWrap = false;
  vcl::TColor FBlurColor = vcl::clBlack;
  int32_t FBlurSize = 2;
  int32_t FBlurOffset = 0;
};

class TkaReflectLabel : public TkaCustomEffectLabel {
  VCL_CLASS(TkaReflectLabel, TkaCustomEffectLabel)
 public:
  explicit TkaReflectLabel(vcl::TComponent* AOwner);
  static void DefinePublished(vcl::TPropertyTable& t);

  // No range check; the size is not adjusted to a new value.
  int32_t ReflectionOffset() const { return FReflectionOffset; }
  void SetReflectionOffset(int32_t Value);
  vcl::TColor ReflectionColor() const { return FReflectionColor; }
  void SetReflectionColor(vcl::TColor Value);

 protected:
  // DrawText flags of the caption (never word-wrapped).
  uint32_t TextFlags() const;
  vcl::TColor TextColor() override;
  uint32_t MeasureFlags() const override;
  vcl::TPoint SizeForText(const vcl::TRect& Measured) const override;
  void DrawEffect(vcl::TCanvas* Target, int Width, int Height, const vcl::String& Text) override;

 private:
  int32_t FReflectionOffset = 0;
  vcl::TColor FReflectionColor = vcl::clBlack;
};

}  // namespace ka_controls
