// The picture button: its pictures, its look and the pointer's state machine.
#include "controls/ka_xbutton.h"

#include "core/ka_parent_image.h"
#include "vcl/change.h"
#include "vcl/free_watch.h"

namespace ka_controls {

using ka_bitmap::TkaBitmap;
using vcl::TCanvas;
using vcl::TGraphic;

// Clearing csOpaque tells the platform that the control may leave parts of its rectangle
// unpainted, so the parent shows around a picture smaller than the control. The starting size is
// 70 by 70.
TkaXButton::TkaXButton(vcl::TComponent* AOwner) : vcl::TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() - vcl::TControlStyle{vcl::csOpaque} + vcl::TControlStyle{vcl::csReplicatable});
  SetBounds(Left(), Top(), 70, 70);
}

TkaXButton::~TkaXButton() = default;

void TkaXButton::ButtonClick() {
  const vcl::TComponentState state = ComponentState();
  if (state.Contains(vcl::csDesigning) || state.Contains(vcl::csLoading)) return;
  if (OnClick) OnClick(this);
}

TGraphic* TkaXButton::CurGraphic() const {
  // The pressed picture needs both flags. With a button held and the pointer dragged outside,
  // FMouseInControl is false, so the normal picture shows. Pressed and inside without a pressed
  // picture falls back to hot, then to normal.
  if (FPressed && FMouseInControl && FImagePressed->Graphic()) return FImagePressed->Graphic();
  if (FMouseInControl && FImageHot->Graphic()) return FImageHot->Graphic();
  return FImageNormal->Graphic();
}

vcl::TRect TkaXButton::CalcDestRect() const {
  // Example: a 70x70 control with a 40x30 picture gives L=15, T=20 and the rectangle
  // (15,20,55,50). A picture larger than the control gives negative offsets.
  if (!FImageNormal->Graphic()) return vcl::Rect(0, 0, Width(), Height());
  const int NW = FImageNormal->Width(), NH = FImageNormal->Height();
  const int L = (Width() - NW) / 2, T = (Height() - NH) / 2;
  return vcl::Rect(L, T, L + NW, T + NH);
}

void TkaXButton::AdjustSize() {
  // Without a normal picture the size stays as it is.
  if (!FImageNormal->Graphic()) return;
  SetWidth(FImageNormal->Width());
  SetHeight(FImageNormal->Height());
}

void TkaXButton::SetDoubleBuffered(bool Value) {
  if (vcl::Change(FDoubleBuffered, Value)) SetOpaque(this, Value);
}

void TkaXButton::SetAutoSize(bool Value) {
  FAutoSize = Value;
  // Turning AutoSize off keeps the current size.
  if (FAutoSize) AdjustSize();
}

void TkaXButton::SetImageNormal(vcl::TPicture* Value) {
  // Only the normal picture resizes the control. The hot and pressed setters below leave the size
  // alone.
  FImageNormal->Assign(Value);
  if (FAutoSize) AdjustSize();
}

void TkaXButton::SetImageHot(vcl::TPicture* Value) { FImageHot->Assign(Value); }
void TkaXButton::SetImagePressed(vcl::TPicture* Value) { FImagePressed->Assign(Value); }

void TkaXButton::SetTransparent(bool Value) {
  // Invalidate runs only when vcl::Change reports a change.
  if (vcl::Change(FTransparent, Value)) Invalidate();
}

void TkaXButton::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  FTransition.Notification(AComponent, Operation);
}

void TkaXButton::Paint() {
  // A control of no area paints nothing.
  if (Width() <= 0 || Height() <= 0) return;
  PaintBuffered(this, Canvas(), FDoubleBuffered, [&](TCanvas* target) {
    // The dashed outline appears only at design time with no normal picture, so an empty button
    // stays visible in the designer.
    if (ComponentState().Contains(vcl::csDesigning) && !FImageNormal->Graphic()) {
      target->Pen()->SetStyle(vcl::psDash);
      target->Brush()->SetStyle(vcl::bsClear);
      target->Rectangle(0, 0, Width(), Height());
    }
    if (TGraphic* graphic = CurGraphic()) {
      // The flag is set on whichever graphic is about to be drawn, so the hot and pressed pictures
      // follow the control's Transparent too.
      graphic->SetTransparent(FTransparent);
      // Every picture stands where the normal one does, at its own size.
      target->Draw((Width() - FImageNormal->Width()) / 2, (Height() - FImageNormal->Height()) / 2, graphic);
    }
  });
}

void TkaXButton::DrawLook(TkaBitmap* Image) {
  // The parent's image goes in first, so pixels the picture leaves uncovered show the parent in
  // transition frames. Unlike Paint, which draws at the picture's own size, this stretches every
  // picture into the normal picture's rectangle.
  if (FTransparent) ka_utils::GetParentImage(this, Image->Canvas());
  if (TGraphic* graphic = CurGraphic()) Image->DrawGraphic(graphic, CalcDestRect());
}

void TkaXButton::ChangeLook(bool& Field, bool Value) {
  auto draw = [this](TkaBitmap* Image) { DrawLook(Image); };
  // Play receives the old look, a step that sets the field, and the new look. When it returns
  // false the control is repainted at once.
  if (!FTransition.Play(Canvas(), 0, 0, Width(), Height(), draw, [&] { Field = Value; }, draw)) Repaint();
}

void TkaXButton::CMMouseEnter(vcl::TMessage& Message) {
  inherited::CMMouseEnter(Message);
  if (!Enabled()) return;
  ChangeLook(FMouseInControl, true);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TkaXButton::CMMouseLeave(vcl::TMessage& Message) {
  inherited::CMMouseLeave(Message);
  if (!Enabled()) return;
  ChangeLook(FMouseInControl, false);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TkaXButton::MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  // The inherited call can run user events. The watch is checked after it, so that no field is
  // touched once Gone reports the control freed.
  const vcl::TFreeWatch self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self.Gone() && Enabled()) ChangeLook(FPressed, true);
}

void TkaXButton::MouseMove(vcl::TShiftState Shift, int X, int Y) {
  const vcl::TFreeWatch self(this);
  inherited::MouseMove(Shift, X, Y);
  if (!self.Gone()) TrackPressedPointer(this, X, Y, FMouseInControl, FPressed);
}

void TkaXButton::MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  const vcl::TFreeWatch self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  if (self.Gone() || !Enabled()) return;
  // Pressed is cleared first. The click then fires only when the pointer is still inside, so
  // releasing outside the control cancels it.
  ChangeLook(FPressed, false);
  if (FMouseInControl) ButtonClick();
}


void TkaXButton::DefinePublished(vcl::TPropertyTable& t) {
  // No declared defaults: every property is written. The control's own AutoSize and OnClick
  // take the place of the platform's, then move to their place in the order.
  t.Publish(L"Anchors");
  t.Property(L"DoubleBuffered", &TkaXButton::DoubleBuffered, &TkaXButton::SetDoubleBuffered);
  t.Property(L"AutoSize", &TkaXButton::AutoSize, &TkaXButton::SetAutoSize);
  t.Publish(L"AutoSize");
  t.Property(L"ImageNormal", &TkaXButton::ImageNormal, &TkaXButton::SetImageNormal);
  t.Property(L"ImageHot", &TkaXButton::ImageHot, &TkaXButton::SetImageHot);
  t.Property(L"ImagePressed", &TkaXButton::ImagePressed, &TkaXButton::SetImagePressed);
  t.Property(L"Animation", &TkaXButton::Animation, &TkaXButton::SetAnimation);
  t.Property(L"Transparent", &TkaXButton::Transparent, &TkaXButton::SetTransparent);
  t.Event(L"OnClick", &TkaXButton::OnClick);
  t.Publish(L"OnClick");
  t.Event(L"OnMouseEnter", &TkaXButton::OnMouseEnter);
  t.Event(L"OnMouseLeave", &TkaXButton::OnMouseLeave);
}

}  // namespace ka_controls
