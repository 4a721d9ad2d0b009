// The glow label and the reflection label: their settings, flags, text rectangles, effects and
// sizes, and their published properties.
#include <algorithm>
#include <initializer_list>

#include "controls/ka_controls_draw.h"
#include "controls/ka_labels.h"
#include "core/ka_styles.h"
#include "vcl/change.h"
#include "vcl/color_idents.h"

namespace ka_controls {

using vcl::String;
using vcl::TColor;
using vcl::TRect;

namespace {

// The platform properties both labels publish after their own, in this order.
void PublishPlatformProperties(vcl::TPropertyTable& t) {
  // Both labels call this last in their DefinePublished, so these names follow the label's own
  // properties, in the order of this list.
  for (const wchar_t* name :
       {L"Caption", L"Align", L"Anchors", L"BiDiMode", L"Constraints", L"DragCursor", L"DragKind", L"DragMode",
        L"Enabled", L"Font", L"ParentBiDiMode", L"ParentShowHint", L"PopupMenu", L"ShowHint", L"Visible",
        L"OnClick", L"OnContextPopup", L"OnDblClick", L"OnDragDrop", L"OnDragOver", L"OnEndDock", L"OnEndDrag",
        L"OnMouseDown", L"OnMouseMove", L"OnMouseUp", L"OnStartDock", L"OnStartDrag", L"OnMouseEnter",
        L"OnMouseLeave"})
    t.Publish(name);
}

}  // namespace

// ---- TkaXLabel ----------------------------------------------------------------------------------

TkaXLabel::TkaXLabel(vcl::TComponent* AOwner) : TkaCustomEffectLabel(AOwner) {}

// Only a real change does anything. Switching on sets BlurSize straight to 8 without going through
// SetBlurSize; switching off leaves it at 8. Only a repaint follows.
void TkaXLabel::SetVistaGlowEffect(bool Value) {
  if (!vcl::Change(FVistaGlowEffect, Value)) return;
  if (Value) FBlurSize = 8;
  Repaint();
}

// WordWrap is part of MeasureFlags, so the bounds are measured again before the repaint.
void TkaXLabel::SetWordWrap(bool Value) {
  if (!vcl::Change(FWordWrap, Value)) return;
  AdjustBounds();
  Repaint();
}

void TkaXLabel::SetBlurColor(TColor Value) {
  if (vcl::Change(FBlurColor, Value)) Repaint();
}

// An out-of-range value is dropped and the old size kept: 0 or 11 change nothing.
void TkaXLabel::SetBlurSize(int32_t Value) {
  if (Value == FBlurSize || Value < 1 || Value > 10) return;
  FBlurSize = Value;
  Repaint();
}

void TkaXLabel::SetBlurOffset(int32_t Value) {
  if (Value == FBlurOffset || Value < 0 || Value > 100) return;
  FBlurOffset = Value;
  Repaint();
}

TRect TkaXLabel::TextRect(int Width, int Height) const {
  // The effect bitmap starts BlurSize before the text plus the shadow's distance: at the control's
  // corner whenever BlurSize >= BlurOffset.
  const int inset = FBlurSize - FBlurOffset;
  // Example: BlurSize 2, BlurOffset 5, a 100 x 30 target: inset is -3 and clamps to 0, so the
  // rectangle is (0, 0, 93, 23).
  return vcl::Rect(std::max(inset, 0), std::max(inset, 0), Width - FBlurSize - FBlurOffset,
                   Height - FBlurSize - FBlurOffset);
}

// FinishFlags adds DT_NOPREFIX when ShowAccelChar is off and mirrors the flags for right-to-left
// reading.
uint32_t TkaXLabel::TextFlags() const {
  return FinishFlags((FWordWrap ? DT_WORDBREAK : 0) | DT_EXPANDTABS | AlignmentFlag());
}

// The font colour goes through the style's colour mapping; the reflection label uses the raw font
// colour.
TColor TkaXLabel::TextColor() { return ka_utils::GetStyleColor(Font()->Color()); }

// Measurement uses neither the alignment nor FinishFlags, only wrapping and tab expansion.
uint32_t TkaXLabel::MeasureFlags() const { return (FWordWrap ? DT_WORDBREAK : 0) | DT_EXPANDTABS; }

// Defaults (BlurSize 2, BlurOffset 0) give grow = 0 + 4 + 8 = 12, so a measured (0, 0, 50, 13)
// becomes 62 x 25.
vcl::TPoint TkaXLabel::SizeForText(const TRect& Measured) const {
  const int grow = FBlurOffset + 2 * FBlurSize + 8;
  return {Measured.Right + grow, Measured.Bottom + grow};
}

void TkaXLabel::DrawEffect(vcl::TCanvas* Target, int Width, int Height, const String& Text) {
  const TRect r = TextRect(Width, Height);
  const uint32_t colour = static_cast<uint32_t>(ka_utils::GetStyleColor(FBlurColor));
  // The glow is drawn with distance 0 so that it surrounds the text; the shadow variant takes
  // BlurOffset as its distance.
  if (FVistaGlowEffect) DrawEffectText2(Target, r, Text, TextFlags(), 0, colour, FBlurSize);
  else DrawEffectText(Target, r, Text, TextFlags(), FBlurOffset, colour, FBlurSize);
}

void TkaXLabel::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"VistaGlowEffect", &TkaXLabel::VistaGlowEffect, &TkaXLabel::SetVistaGlowEffect);
  for (const wchar_t* name : {L"AutoSize", L"Layout", L"Alignment", L"FocusControl", L"ShowAccelChar"}) t.Publish(name);
  // The default matches the field's initial false, so an unwrapped label stores nothing for
  // WordWrap.
  t.Property(L"WordWrap", &TkaXLabel::WordWrap, &TkaXLabel::SetWordWrap).Default(false);
  t.Publish(L"DoubleBuffered");
  t.Property(L"BlurSize", &TkaXLabel::BlurSize, &TkaXLabel::SetBlurSize);
  t.Property(L"BlurOffset", &TkaXLabel::BlurOffset, &TkaXLabel::SetBlurOffset);
  t.Property(L"BlurColor", &TkaXLabel::BlurColor, &TkaXLabel::SetBlurColor).Type(vcl::ColorTypeInfo());
  t.Publish(L"Animation");
  PublishPlatformProperties(t);
}

// ---- TkaReflectLabel ----------------------------------------------------------------------------

TkaReflectLabel::TkaReflectLabel(vcl::TComponent* AOwner) : TkaCustomEffectLabel(AOwner) {}

void TkaReflectLabel::SetReflectionOffset(int32_t Value) {
  if (vcl::Change(FReflectionOffset, Value)) Repaint();
}

void TkaReflectLabel::SetReflectionColor(TColor Value) {
  if (vcl::Change(FReflectionColor, Value)) Repaint();
}

uint32_t TkaReflectLabel::TextFlags() const { return FinishFlags(AlignmentFlag() | DT_EXPANDTABS); }

TColor TkaReflectLabel::TextColor() { return Font()->Color(); }

uint32_t TkaReflectLabel::MeasureFlags() const { return DT_EXPANDTABS; }

vcl::TPoint TkaReflectLabel::SizeForText(const TRect& Measured) const {
  // The caption and its mirror image below it, ReflectionOffset apart.
  return {Measured.Right, Measured.Bottom + (Measured.Bottom - Measured.Top) + FReflectionOffset};
}

void TkaReflectLabel::DrawEffect(vcl::TCanvas* Target, int Width, int Height, const String& Text) {
  // The reflection uses the whole target and the raw ReflectionColor, with no style mapping.
  DrawReflectionText(Target, vcl::Rect(0, 0, Width, Height), Text, TextFlags(), FReflectionOffset,
                     static_cast<uint32_t>(FReflectionColor));
}

void TkaReflectLabel::DefinePublished(vcl::TPropertyTable& t) {
  // The two reflection settings come first, then the shared label properties, then the platform
  // ones.
  t.Property(L"ReflectionOffset", &TkaReflectLabel::ReflectionOffset, &TkaReflectLabel::SetReflectionOffset);
  t.Property(L"ReflectionColor", &TkaReflectLabel::ReflectionColor, &TkaReflectLabel::SetReflectionColor)
      .Type(vcl::ColorTypeInfo());
  for (const wchar_t* name :
       {L"AutoSize", L"Layout", L"Alignment", L"FocusControl", L"ShowAccelChar", L"DoubleBuffered", L"Animation"})
    t.Publish(name);
  PublishPlatformProperties(t);
}

}  // namespace ka_controls
