// The button label: its face, its hot, pressed and checked states and their transitions.
#include "controls/ka_buttonlabel.h"

#include <algorithm>
#include <memory>

#include "controls/ka_controls_draw.h"
#include "core/ka_parent_image.h"
#include "core/ka_utils_geometry.h"
#include "vcl/change.h"
#include "vcl/color_idents.h"
#include "vcl/free_watch.h"

namespace ka_controls {

using ka_bitmap::TkaBitmap;
using vcl::TCanvas;

TkaButtonLabel::TkaButtonLabel(vcl::TComponent* AOwner) : vcl::TGraphicControl(AOwner) {
  // Without csOpaque the parent shows through wherever the face draws nothing; SetDoubleBuffered
  // later passes its value to SetOpaque.
  SetControlStyle(ControlStyle() + vcl::TControlStyle{vcl::csSetCaption} - vcl::TControlStyle{vcl::csOpaque});
  // Keeps the position and gives a new label a 100 x 50 size.
  SetBounds(Left(), Top(), 100, 50);
}

TkaButtonLabel::~TkaButtonLabel() = default;

// An index is usable only with a list and only within 0..Count-1; with no list every index fails,
// so the face shows the caption alone.
bool TkaButtonLabel::Usable(int32_t Index) const {
  return FImageList && Index >= 0 && Index < FImageList->Count();
}

// Example: Selected, with FActiveImageIndex -1 and FImageIndex 2, gives 2, since the unusable
// active glyph falls back; with both at -1 the result is -1 and no glyph is drawn.
int32_t TkaButtonLabel::GlyphIndex(bool Selected) const {
  if (Selected && Usable(FActiveImageIndex)) return FActiveImageIndex;
  if (Usable(FImageIndex)) return FImageIndex;
  return -1;
}

void TkaButtonLabel::CreateButtonImage(TCanvas* C, bool AActive, bool AChecked) {
  vcl::TFont* font = C->Font();
  // The control's font is copied in on every call, so the active colour or underline set for one
  // state never carries over into the next face drawn on the same canvas.
  font->Assign(Font());
  if (AActive) font->SetColor(FActiveFontColor);
  // The underline follows the hot state only in web style with ShowCaptionUnderLine; otherwise the
  // font's own style is left as it is.
  if (FWebStyle && FShowCaptionUnderLine) {
    vcl::TFontStyles styles = font->Style();
    if (AActive) styles.Include(vcl::fsUnderline);
    else styles.Exclude(vcl::fsUnderline);
    font->SetStyle(styles);
  }
  // In checked mode the glyph follows the checked state, not the pointer: a hot but unchecked
  // label shows the normal glyph with the active font colour.
  const int32_t glyph = GlyphIndex(FCheckedMode ? AChecked : AActive);
  // This is set after the active colour, so a disabled label's caption is gray even when hot.
  if (!Enabled()) font->SetColor(vcl::clGray);
  // Web style never shows the one-pixel pressed offset.
  const bool down = FDown && !FWebStyle;
  const vcl::TRect client = ClientRect();
  // The glow is drawn only for a hot, enabled label; every other state gets the plain face.
  if (FGlowEffect && AActive && Enabled())
    DrawImageAndTextGlow(C, client, FMargin, FSpacing, FLayout, Caption(), glyph, FImageList, down, Enabled(), false,
                         0, FGlowColor, FGlowSize);
  else
    DrawImageAndText(C, client, FMargin, FSpacing, FLayout, Caption(), glyph, FImageList, down, Enabled(), false, 0);
}

void TkaButtonLabel::Paint() {
  // Without double buffering the face goes straight onto the canvas; with it, a label of no area
  // paints nothing, and the face is drawn onto the Target that PaintBuffered hands the lambda.
  if (!FDoubleBuffered) return CreateButtonImage(Canvas(), FMouseIn, FChecked);
  if (Width() <= 0 || Height() <= 0) return;
  PaintBuffered(this, Canvas(), true, [&](vcl::TCanvas* Target) { CreateButtonImage(Target, FMouseIn, FChecked); });
}

template <class Change>
void TkaButtonLabel::ChangeLook(bool OldActive, bool OldChecked, bool NewActive, bool NewChecked,
                                Change&& ChangeState) {
  // Each painter captures its state by value, so the old and new looks stay distinct when
  // FTransition calls them later; each starts from the parent's image so the see-through parts
  // match what is behind the label.
  auto look = [this](bool Active, bool Checked) {
    return [this, Active, Checked](TkaBitmap* Image) {
      ka_utils::GetParentImage(this, Image->Canvas());
      CreateButtonImage(Image->Canvas(), Active, Checked);
    };
  };
  // Play gets the old painter, the state change and the new painter; when it returns false the
  // label is simply repainted.
  if (!FTransition.Play(Canvas(), 0, 0, Width(), Height(), look(OldActive, OldChecked), ChangeState,
                        look(NewActive, NewChecked)))
    Repaint();
}

void TkaButtonLabel::SetChecked(bool Value) {
  // Outside checked mode the value is only stored: there is no repaint and no OnCheckChanged.
  if (!FCheckedMode) {
    FChecked = Value;
    return;
  }
  const vcl::TComponentState state = ComponentState();
  auto change = [&] { FChecked = Value; };
  // At run time the change plays from the opposite look (!Value, not FChecked), so assigning the
  // value the label already has still animates; while designing or loading, the value is set and
  // the label repainted at once.
  if (!state.Contains(vcl::csDesigning) && !state.Contains(vcl::csLoading)) {
    ChangeLook(FMouseIn, !Value, FMouseIn, Value, change);
  } else {
    change();
    Repaint();
  }
  // This fires on every checked-mode assignment, changed or not.
  if (OnCheckChanged) OnCheckChanged(this);
}

void TkaButtonLabel::SetHot(bool Value, const vcl::TNotifyEvent& Event) {
  // A disabled or designing label never turns hot: FMouseIn stays as it is and the enter or leave
  // event does not fire.
  if (ComponentState().Contains(vcl::csDesigning) || !Enabled()) return;
  // Only the hot half of the look changes; the checked half stays FChecked on both sides.
  ChangeLook(!Value, FChecked, Value, FChecked, [&] { FMouseIn = Value; });
  if (Event) Event(this);
}

void TkaButtonLabel::CMMouseLeave(vcl::TMessage& Message) {
  // The inherited handler runs before the hot state changes, here and on entering.
  inherited::CMMouseLeave(Message);
  SetHot(false, OnMouseLeave);
}

void TkaButtonLabel::CMMouseEnter(vcl::TMessage& Message) {
  inherited::CMMouseEnter(Message);
  SetHot(true, OnMouseEnter);
}

void TkaButtonLabel::CMTextChanged(vcl::TMessage& Message) {
  inherited::CMTextChanged(Message);
  Repaint();
}

void TkaButtonLabel::MouseMove(vcl::TShiftState Shift, int X, int Y) {
  // TrackPressedPointer runs only if self.Gone() is false after the inherited call, which can run
  // an OnMouseMove handler.
  const vcl::TFreeWatch self(this);
  inherited::MouseMove(Shift, X, Y);
  if (!self.Gone()) TrackPressedPointer(this, X, Y, FMouseIn, FDown);
}

void TkaButtonLabel::MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  // This is set before the inherited call, so OnMouseDown handlers already see Down() true. In web
  // style or checked mode nothing repaints here; in checked mode the pressed offset shows at the
  // next paint.
  FDown = true;
  if (!FWebStyle && !FCheckedMode) {
    // The pressed face shows at once, without a transition.
    FTransition.Stop();
    Repaint();
  }
  inherited::MouseDown(Button, Shift, X, Y);
}

void TkaButtonLabel::MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  // This is cleared before the inherited call. In checked mode a release toggles only while
  // FMouseIn is true, so releasing after the pointer has left changes nothing; in plain mode the
  // raised face is repainted.
  FDown = false;
  if (FCheckedMode) {
    if (FMouseIn) SetChecked(!FChecked);
  } else if (!FWebStyle) {
    Repaint();
  }
  inherited::MouseUp(Button, Shift, X, Y);
}

// Example: 150 becomes 100 and -5 becomes 0; nothing repaints until the next paint.
void TkaButtonLabel::SetGlowSize(int32_t Value) { FGlowSize = std::clamp(Value, 0, MaxGlowSize); }

void TkaButtonLabel::SetDoubleBuffered(bool Value) {
  FDoubleBuffered = Value;
  SetOpaque(this, Value);
}

void TkaButtonLabel::SetImageList(vcl::TCustomImageList* Value) {
  FImageList = Value;
  // FreeNotification makes Notification clear FImageList when the list is freed; nothing repaints
  // here.
  if (Value) FreeNotification(Value);
}

void TkaButtonLabel::SetImageIndex(int32_t Value) {
  if (vcl::Change(FImageIndex, Value)) Repaint();
}

void TkaButtonLabel::SetWebStyle(bool Value) {
  FWebStyle = Value;
  // The hand cursor is set only while designing; at run time Cursor is left as it is.
  if (ComponentState().Contains(vcl::csDesigning)) SetCursor(Value ? vcl::crHandPoint : vcl::crDefault);
}

void TkaButtonLabel::SetMargin(int32_t Value) {
  // Example: -1 is stored and centres glyph and caption; -2 is ignored; 3 puts the glyph 3 pixels
  // in from its edge.
  if (Value >= -1 && vcl::Change(FMargin, Value)) Repaint();
}

void TkaButtonLabel::SetSpacing(int32_t Value) {
  if (vcl::Change(FSpacing, Value)) Repaint();
}

void TkaButtonLabel::SetLayout(ka_utils::TkaButtonLayout Value) {
  if (vcl::Change(FLayout, Value)) Repaint();
}

void TkaButtonLabel::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == vcl::opRemove && AComponent && AComponent == FImageList) FImageList = nullptr;
  // FTransition is handed every notification as well, after the image list has been checked.
  FTransition.Notification(AComponent, Operation);
}

void TkaButtonLabel::DefinePublished(vcl::TPropertyTable& t) {
  using B = TkaButtonLabel;
  t.Property(L"CheckedMode", &B::CheckedMode, &B::SetCheckedMode);
  t.Property(L"Checked", &B::Checked, &B::SetChecked);
  t.Property(L"Animation", &B::Animation, &B::SetAnimation);
  t.Property(L"GlowColor", &B::GlowColor, &B::SetGlowColor).Type(vcl::ColorTypeInfo());
  t.Property(L"GlowEffect", &B::GlowEffect, &B::SetGlowEffect);
  t.Property(L"GlowSize", &B::GlowSize, &B::SetGlowSize);
  t.Property(L"DoubleBuffered", &B::DoubleBuffered, &B::SetDoubleBuffered);
  t.Property(L"ImageList", &B::ImageList, &B::SetImageList);
  t.Property(L"ImageIndex", &B::ImageIndex, &B::SetImageIndex);
  t.Property(L"ActiveImageIndex", &B::ActiveImageIndex, &B::SetActiveImageIndex);
  t.Property(L"ActiveFontColor", &B::ActiveFontColor, &B::SetActiveFontColor).Type(vcl::ColorTypeInfo());
  t.Property(L"WebStyle", &B::WebStyle, &B::SetWebStyle);
  t.Property(L"Margin", &B::Margin, &B::SetMargin).Default(-1);
  // The default is what the constructor sets, so that a Spacing of 4 is written and read back.
  t.Property(L"Spacing", &B::Spacing, &B::SetSpacing).Default(1);
  t.Property(L"Layout", &B::Layout, &B::SetLayout).Default(ka_utils::kablGlyphLeft);
  t.Property(L"ShowCaptionUnderLine", &B::ShowCaptionUnderLine, &B::SetShowCaptionUnderLine);
  // Inherited properties and events are published by name alongside the label's own.
  for (const wchar_t* name :
       {L"Font", L"Align", L"Anchors", L"AutoSize", L"BiDiMode", L"Caption", L"Constraints", L"DragCursor",
        L"DragKind", L"DragMode", L"Enabled", L"ParentBiDiMode", L"ParentColor", L"ParentFont",
        L"ParentShowHint", L"PopupMenu", L"ShowHint", L"Visible", L"OnClick", L"OnDblClick", L"OnDragDrop",
        L"OnDragOver", L"OnEndDock", L"OnEndDrag", L"OnMouseDown", L"OnMouseMove", L"OnMouseUp",
        L"OnStartDock", L"OnStartDrag"})
    t.Publish(name);
  t.Event(L"OnCheckChanged", &B::OnCheckChanged);
  t.Event(L"OnMouseEnter", &B::OnMouseEnter);
  t.Event(L"OnMouseLeave", &B::OnMouseLeave);
}

}  // namespace ka_controls
