/*
 * Implements TkaPanel. Its face is painted by PaintBackground from the picture list, index, draw
 * type and colour. Setters keep unowned references that Notification clears when their components
 * are removed. Colour and picture changes go through FrozenChange with BGChangeAnimation, and the
 * panel repaints when FrozenChange returns true. Mouse down, move and up drag the parent form by
 * the cursor's screen movement, with a TFreeWatch around each inherited call in case a handler
 * frees the panel.
 */
#include "controls/ka_panel.h"

#include "controls/ka_frozen_change.h"
#include "vcl/change.h"
#include "vcl/free_watch.h"

namespace ka_controls {

// Without these class styles, each width or height change would invalidate the whole client area;
// WMSize repaints instead.
void RemoveRedrawOnSize(vcl::TCreateParams& Params) {
  Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

TkaPanel::TkaPanel(vcl::TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({vcl::csAcceptsControls, vcl::csCaptureMouse, vcl::csClickEvents, vcl::csOpaque,
                   vcl::csDoubleClicks, vcl::csReplicatable});
  // Keeps the current position and gives the panel a default size of 150 x 150.
  SetBounds(Left(), Top(), 150, 150);
}

void PublishPanelPlatformProperties(vcl::TPropertyTable& t) {
  for (const wchar_t* name :
       {L"Color", L"Align", L"Anchors", L"BiDiMode", L"Caption", L"Constraints", L"Ctl3D", L"DockSite",
        L"DragCursor", L"DragKind", L"DragMode", L"Enabled", L"Font", L"ParentBiDiMode", L"ParentColor",
        L"ParentCtl3D", L"ParentFont", L"ParentShowHint", L"PopupMenu", L"ShowHint", L"TabOrder", L"TabStop",
        L"Visible", L"OnClick", L"OnContextPopup", L"OnDblClick", L"OnDragDrop", L"OnDockDrop", L"OnDockOver",
        L"OnDragOver", L"OnEndDock", L"OnEndDrag", L"OnEnter", L"OnExit", L"OnGetSiteInfo", L"OnMouseDown",
        L"OnMouseMove", L"OnMouseUp", L"OnStartDock", L"OnStartDrag", L"OnUnDock"})
    t.Publish(name);
}

void TkaPanel::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"FormDrag", &TkaPanel::FormDrag, &TkaPanel::SetFormDrag).NoDefault();
  t.Property(L"Animation", &TkaPanel::Animation, &TkaPanel::SetAnimation);
  t.Property(L"BGChangeAnimation", &TkaPanel::BGChangeAnimation, &TkaPanel::SetBGChangeAnimation);
  t.Property(L"BGDrawType", &TkaPanel::BGDrawType, &TkaPanel::SetBGDrawType).NoDefault();
  t.Property(L"BGImageList", &TkaPanel::BGImageList, &TkaPanel::SetBGImageList);
  t.Property(L"BGImageIndex", &TkaPanel::BGImageIndex, &TkaPanel::SetBGImageIndex).NoDefault();
  t.Event(L"OnPrepareAnimation", &TkaPanel::OnPrepareAnimation);
  PublishPanelPlatformProperties(t);
  t.Event(L"OnMouseEnter", &TkaPanel::OnMouseEnter);
  t.Event(L"OnMouseLeave", &TkaPanel::OnMouseLeave);
}

void TkaPanel::SetAnimation(ka_ani::TkaAnimation* Value) { SetReference(this, FAnimation, Value); }

void TkaPanel::SetBGChangeAnimation(ka_ani::TkaAnimation* Value) { SetReference(this, FBGChangeAnimation, Value); }

void TkaPanel::SetBGImageList(ka_imagelist::TkaImageList* Value) { SetReference(this, FBGImageList, Value); }

// Clearing FInDrag stops MouseMove from moving the form even in the middle of a drag.
void TkaPanel::SetFormDrag(bool Value) {
  FFormDrag = Value;
  if (!Value) FInDrag = false;
}

void TkaPanel::SetBGDrawType(TkaBGDrawType Value) {
  if (vcl::Change(FBGDrawType, Value)) Repaint();
}

void TkaPanel::SetBGImageIndex(int32_t Value) {
  const auto state = ComponentState();
  // During design time and loading no animation is passed, so the index changes without a
  // transition.
  const bool animate = !state.Contains(vcl::csDesigning) && !state.Contains(vcl::csLoading);
  if (FrozenChange(animate ? FBGChangeAnimation : nullptr, this, [&] { FBGImageIndex = Value; })) Repaint();
}

void TkaPanel::ColorChange(vcl::TColor AColor) {
  if (FrozenChange(FBGChangeAnimation, this, [&] { SetColor(AColor); })) Repaint();
}

// Without Animation, OnPrepareAnimation is not called at all.
void TkaPanel::ExecuteAnimation() {
  if (!FAnimation) return;
  // The handler's changes happen inside the frozen transition, so Animation plays from the old
  // look to the new one.
  FrozenChange(FAnimation, this, [&] {
    if (OnPrepareAnimation) OnPrepareAnimation(this);
  });
}

void TkaPanel::PaintPanel(vcl::TCanvas* C) {
  PaintBackground(C, FBGImageList, FBGImageIndex, FBGDrawType, Color(), Width(), Height());
}

void TkaPanel::Paint() { PaintPanel(Canvas()); }

void TkaPanel::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != vcl::opRemove) return;
  // The checks are separate rather than chained because one component may fill more than one
  // reference, and each such reference must be cleared.
  if (AComponent == FBGImageList) FBGImageList = nullptr;
  if (AComponent == FAnimation) FAnimation = nullptr;
  if (AComponent == FBGChangeAnimation) FBGChangeAnimation = nullptr;
}

void TkaPanel::CreateParams(vcl::TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  RemoveRedrawOnSize(Params);
}

// Reporting the background as erased keeps the window from being cleared before Paint, which
// covers the whole face.
void TkaPanel::WMEraseBkgnd(vcl::TMessage& Message) { Message.Result = 1; }

void TkaPanel::WMSize(vcl::TMessage& Message) {
  // OnResize may free the panel.
  const vcl::TFreeWatch self(this);
  TCustomControl::WMSize(Message);
  // Repaint is skipped when a handler run by the inherited WMSize freed the panel.
  if (!self.Gone()) Repaint();
}

void TkaPanel::CMMouseEnter(vcl::TMessage& Message) {
  TCustomControl::CMMouseEnter(Message);
  if (Enabled() && OnMouseEnter) OnMouseEnter(this);
}

void TkaPanel::CMMouseLeave(vcl::TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  if (Enabled() && OnMouseLeave) OnMouseLeave(this);
}

void TkaPanel::MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  const vcl::TFreeWatch self(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (self.Gone() || !FFormDrag) return;
  // The form is looked up once per drag, so MouseMove moves the form found at mouse down.
  ParentForm = vcl::GetParentForm(this);
  FInDrag = true;
  POINT p{};
  // The drag uses screen coordinates, so moving the form under the cursor does not skew the
  // deltas.
  GetCursorPos(&p);
  FDragX = p.x;
  FDragY = p.y;
}

void TkaPanel::MouseMove(vcl::TShiftState Shift, int X, int Y) {
  const vcl::TFreeWatch self(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (self.Gone() || !FFormDrag || !FInDrag || !ParentForm) return;
  POINT p{};
  GetCursorPos(&p);
  // Example: the drag started at x 500 and the cursor is now at 520, so dx is -20 and a form at
  // Left 100 moves to 120.
  const int dx = FDragX - p.x, dy = FDragY - p.y;
  ParentForm->SetBounds(ParentForm->Left() - dx, ParentForm->Top() - dy, ParentForm->Width(), ParentForm->Height());
  // Each move counts from the last cursor position, not from where the drag began.
  FDragX = p.x;
  FDragY = p.y;
}

void TkaPanel::MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  const vcl::TFreeWatch self(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // When FormDrag is off, FInDrag was already cleared by SetFormDrag.
  if (!self.Gone() && FFormDrag) FInDrag = false;
}

}  // namespace ka_controls
