// What the glow label and the reflection label share: sizing, painting, the accelerator, the
// enter and leave events and the animated caption change.
#include "controls/ka_labels.h"

#include <algorithm>

#include "core/ka_canvas_text.h"
#include "core/ka_parent_image.h"
#include "vcl/change.h"
#include "vcl/scope.h"

namespace ka_controls {

using ka_bitmap::TkaBitmap;
using vcl::String;
using vcl::TRect;

// Without csOpaque the parent shows through the label. The default size is 65 by 17.
TkaCustomEffectLabel::TkaCustomEffectLabel(vcl::TComponent* AOwner) : vcl::TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() - vcl::TControlStyle{vcl::csOpaque} + vcl::TControlStyle{vcl::csReplicatable});
  SetBounds(Left(), Top(), 65, 17);
}

TkaCustomEffectLabel::~TkaCustomEffectLabel() = default;

// vcl::Change reports true only for a new value, so setting the same value adjusts nothing.
void TkaCustomEffectLabel::SetAutoSize(bool Value) {
  if (vcl::Change(FAutoSize, Value)) AdjustBounds();
}

void TkaCustomEffectLabel::SetLayout(vcl::TTextLayout Value) {
  if (vcl::Change(FLayout, Value)) Repaint();
}

void TkaCustomEffectLabel::SetAlignment(vcl::TAlignment Value) {
  if (vcl::Change(FAlignment, Value)) Repaint();
}

// The free notification lets Notification clear FFocusControl when that control is freed.
void TkaCustomEffectLabel::SetFocusControl(vcl::TWinControl* Value) {
  FFocusControl = Value;
  if (Value) FreeNotification(Value);
}

void TkaCustomEffectLabel::SetShowAccelChar(bool Value) {
  if (vcl::Change(FShowAccelChar, Value)) Repaint();
}

void TkaCustomEffectLabel::SetDoubleBuffered(bool Value) {
  if (vcl::Change(FDoubleBuffered, Value)) SetOpaque(this, Value);
}

// AdjustBounds does nothing while reading, so it runs here once all properties are read.
void TkaCustomEffectLabel::Loaded() {
  inherited::Loaded();
  AdjustBounds();
}

void TkaCustomEffectLabel::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == vcl::opRemove && AComponent && AComponent == FFocusControl) FFocusControl = nullptr;
  // The transition gets the same notice so it can drop its own references.
  FTransition.Notification(AComponent, Operation);
}

// taRightJustify maps to DT_RIGHT and taCenter to DT_CENTER. Every other value gives DT_LEFT.
uint32_t TkaCustomEffectLabel::AlignmentFlag() const {
  switch (FAlignment) {
    case vcl::taRightJustify: return DT_RIGHT;
    case vcl::taCenter: return DT_CENTER;
    default: return DT_LEFT;
  }
}

// With the accelerator off, '&' is drawn literally. The reading-order flags are added last.
uint32_t TkaCustomEffectLabel::FinishFlags(uint32_t Flags) const {
  if (!FShowAccelChar) Flags |= DT_NOPREFIX;
  return static_cast<uint32_t>(DrawTextBiDiModeFlags(static_cast<int>(Flags)));
}

void TkaCustomEffectLabel::Paint() {
  // FStopRePaint is set by ChangeText while the caption changes under a transition.
  if (FStopRePaint || Width() <= 0 || Height() <= 0) return;
  Canvas()->SetFont(Font());
  Canvas()->Font()->SetColor(TextColor());
  const String text = GetLabelText();
  PaintBuffered(this, Canvas(), FDoubleBuffered, [&](vcl::TCanvas* Target) {
    // The buffered path draws in the font's own colour.
    if (Target != Canvas()) Target->SetFont(Font());
    DrawEffect(Target, Width(), Height(), text);
  });
}

// The parent's image goes under the effect first, so the bitmap looks as the label does on screen.
void TkaCustomEffectLabel::DrawLabelToBitMap(TkaBitmap* ABitMap, const String& AText) {
  vcl::TCanvas* canvas = ABitMap->Canvas();
  canvas->SetFont(Font());
  canvas->Font()->SetColor(TextColor());
  ka_utils::GetParentImage(this, canvas);
  DrawEffect(canvas, ABitMap->Width(), ABitMap->Height(), AText);
}

void TkaCustomEffectLabel::DoDrawText(vcl::TCanvas* Cnvs, TRect& Rect, int Flags) {
  String text = GetLabelText();
  // An empty caption, or a lone "&" that draws as nothing, is measured as one space so the
  // rectangle keeps a line's height.
  if ((Flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == L"&"))) text += L" ";
  ka_utils::DrawText(Cnvs, text, Rect, FinishFlags(static_cast<uint32_t>(Flags)));
}

void TkaCustomEffectLabel::AdjustBounds() {
  if (ComponentState().Contains(vcl::csReading) || !FAutoSize) return;
  Canvas()->SetFont(Font());
  TRect rect = ClientRect();
  // A wrapped caption is measured at the width the effect leaves it: at the whole width, every
  // adjustment would add the effect's margin once more.
  rect.Right = std::max(rect.Left, rect.Right - SizeForText(vcl::Rect(0, 0, 0, 0)).X);
  {
    // The caption is measured on the screen's DC. The scope exit releases it even if drawing
    // throws.
    HDC screen = GetDC(nullptr);
    vcl::ScopeExit release([screen] { ReleaseDC(nullptr, screen); });
    static_cast<vcl::TControlCanvas*>(Canvas())->PaintOn(
        screen, [&] { DoDrawText(Canvas(), rect, static_cast<int>(MeasureFlags() | DT_CALCRECT)); });
  }
  // SizeForText adds back the effect's margin to the measured text.
  const vcl::TPoint size = SizeForText(rect);
  vcl::TAlignment alignment = FAlignment;
  // Mirrored for right-to-left reading: the edge that stays is the reading start.
  if (UseRightToLeftAlignment() && alignment != vcl::taCenter)
    alignment = alignment == vcl::taLeftJustify ? vcl::taRightJustify : vcl::taLeftJustify;
  int x = Left();
  // Right alignment keeps the right edge fixed: with Left 10, Width 100 and a new width 80, x
  // becomes 30.
  if (alignment == vcl::taRightJustify) x = Left() + Width() - size.X;
  SetBounds(x, Top(), size.X, size.Y);
}

void TkaCustomEffectLabel::ChangeText(const String& ANewText) {
  if (!Animation()) {
    SetCaption(ANewText);
    return;
  }
  // AutoSize stays off from here on, so the bounds do not change during or after the transition.
  FAutoSize = false;
  // Double buffering is switched on before the transition plays.
  if (!FDoubleBuffered) SetDoubleBuffered(true);
  const String old_text = Caption();
  const bool started = FTransition.Play(
      Canvas(), 0, 0, Width(), Height(), [&](TkaBitmap* Old) { DrawLabelToBitMap(Old, old_text); },
      [&] {
        // Its repaint would show the new caption before the transition does.
        vcl::Restorer quiet(FStopRePaint);
        FStopRePaint = true;
        SetCaption(ANewText);
      },
      [&](TkaBitmap* New) { DrawLabelToBitMap(New, ANewText); });
  // When Play reports that it did not start, a repaint shows the label as it now stands.
  if (!started) Repaint();
}

void TkaCustomEffectLabel::Dispatch(vcl::TMessage& Message) {
  // WM_MOVE goes to WMMove before the inherited dispatch sees it.
  if (Message.Msg == WM_MOVE) return WMMove(Message);
  inherited::Dispatch(Message);
}

void TkaCustomEffectLabel::WMMove(vcl::TMessage& Message) {
  DefaultHandler(Message);
  // SetDoubleBuffered makes a double-buffered label opaque, so after a move it must redraw what
  // lies under it at the new place.
  if (FDoubleBuffered) Repaint();
}

// A new caption may change the size, so bounds are adjusted before the repaint.
void TkaCustomEffectLabel::CMTextChanged(vcl::TMessage&) {
  AdjustBounds();
  Repaint();
}

void TkaCustomEffectLabel::CMFontChanged(vcl::TMessage&) {
  AdjustBounds();
  Repaint();
}

void TkaCustomEffectLabel::CMDialogChar(vcl::TMessage& Message) {
  // The accelerator works only with a focus control, an enabled label and accelerators shown.
  if (!FFocusControl || !Enabled() || !FShowAccelChar) return;
  if (!vcl::IsAccel(static_cast<wchar_t>(Message.WParam), Caption())) return;
  if (FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    // A nonzero Result marks the key as handled.
    Message.Result = 1;
  }
}

void TkaCustomEffectLabel::CMMouseEnter(vcl::TMessage& Message) {
  inherited::CMMouseEnter(Message);
  // A disabled label still runs the inherited handling but fires no user event.
  if (Enabled() && OnMouseEnter) OnMouseEnter(this);
}

void TkaCustomEffectLabel::CMMouseLeave(vcl::TMessage& Message) {
  inherited::CMMouseLeave(Message);
  if (Enabled() && OnMouseLeave) OnMouseLeave(this);
}

void TkaCustomEffectLabel::DefinePublished(vcl::TPropertyTable& t) {
  using L = TkaCustomEffectLabel;
  // Every property is registered as protected, so descendants choose which to publish.
  t.Property(L"AutoSize", &L::AutoSize, &L::SetAutoSize).NoDefault().Protected();
  t.Property(L"Layout", &L::Layout, &L::SetLayout).Default(vcl::tlTop).Protected();
  t.Property(L"Alignment", &L::Alignment, &L::SetAlignment).Default(vcl::taLeftJustify).Protected();
  t.Property(L"FocusControl", &L::FocusControl, &L::SetFocusControl).Protected();
  t.Property(L"ShowAccelChar", &L::ShowAccelChar, &L::SetShowAccelChar).Default(true).Protected();
  t.Property(L"DoubleBuffered", &L::DoubleBuffered, &L::SetDoubleBuffered).Protected();
  t.Property(L"Animation", &L::Animation, &L::SetAnimation).Protected();
  t.Event(L"OnMouseEnter", &L::OnMouseEnter).Protected();
  t.Event(L"OnMouseLeave", &L::OnMouseLeave).Protected();
}

}  // namespace ka_controls
