// The PNG panel: its see-through face, its blocking transitions and the hover area of the panel
// and its windowed children.
#include "controls/ka_pngpanel.h"

#include "controls/ka_animated_control.h"
#include "controls/ka_frozen_change.h"
#include "controls/ka_panel.h"
#include "controls/ka_pngdraw.h"
#include "core/ka_bitmap.h"
#include "vcl/free_watch.h"

namespace ka_controls {

TkaPngImagePanel::TkaPngImagePanel(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {
  // csOpaque: the panel covers its whole face itself, and WMEraseBkgnd clears nothing first.
  SetControlStyle({vcl::csAcceptsControls, vcl::csCaptureMouse, vcl::csClickEvents, vcl::csOpaque,
                   vcl::csDoubleClicks, vcl::csReplicatable});
  SetBounds(Left(), Top(), 150, 150);
}

void TkaPngImagePanel::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"AutoSize", &TkaPngImagePanel::AutoSize, &TkaPngImagePanel::SetAutoSize);
  t.Publish(L"AutoSize");
  t.Property(L"Animation", &TkaPngImagePanel::Animation, &TkaPngImagePanel::SetAnimation);
  t.Property(L"ChangeImageAnimation", &TkaPngImagePanel::ChangeImageAnimation,
             &TkaPngImagePanel::SetChangeImageAnimation);
  t.Property(L"PngImageList", &TkaPngImagePanel::PngImageList, &TkaPngImagePanel::SetPngImageList);
  t.Property(L"PngImageStorage", &TkaPngImagePanel::PngImageStorage, &TkaPngImagePanel::SetPngImageStorage);
  t.Property(L"ImageIndex", &TkaPngImagePanel::ImageIndex, &TkaPngImagePanel::SetImageIndex);
  t.Event(L"OnPrepareAnimation", &TkaPngImagePanel::OnPrepareAnimation);
  PublishPanelPlatformProperties(t);
  t.Event(L"OnMouseEnter", &TkaPngImagePanel::OnMouseEnter);
  t.Event(L"OnMouseLeave", &TkaPngImagePanel::OnMouseLeave);
}

void TkaPngImagePanel::SetAnimation(ka_ani::TkaAnimation* Value) { SetReference(this, FAnimation, Value); }

void TkaPngImagePanel::SetChangeImageAnimation(ka_ani::TkaAnimation* Value) {
  SetReference(this, FChangeImageAnimation, Value);
}

void TkaPngImagePanel::ExecuteAnimation() {
  // Without Animation, OnPrepareAnimation is not called at all.
  if (!FAnimation) return;
  // Inside the protected change: a handler that raises still lifts the freeze.
  FrozenChange(FAnimation, this, [&] {
    if (OnPrepareAnimation) OnPrepareAnimation(this);
  });
}

void TkaPngImagePanel::SetImageIndex(int Value) {
  const vcl::TComponentState state = ComponentState();
  // At design time and while loading the index changes with a null animation, so no transition
  // plays.
  const bool animate = !state.Contains(vcl::csDesigning) && !state.Contains(vcl::csLoading);
  if (FrozenChange(animate ? FChangeImageAnimation : nullptr, this, [&] { FImageIndex = Value; })) Repaint();
}

void TkaPngImagePanel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  if (FAutoSize) AdjustBounds();
}

void TkaPngImagePanel::AdjustBounds() {
  if (!FAutoSize) return;
  // With neither source FitSize is empty, and the bounds stay.
  if (const auto size = FSource.FitSize(FImageIndex)) SetBounds(Left(), Top(), size->X, size->Y);
}

void TkaPngImagePanel::PaintPanel(vcl::TCanvas* Canvas) {
  // The picture is drawn at (0, 0), and buffering is on (true) whatever any property says.
  PaintBuffered(this, Canvas, true, [&](vcl::TCanvas* Target) { FSource.Draw(Target, 0, 0, FImageIndex, Enabled()); });
}

void TkaPngImagePanel::Paint() {
  // A zero width or height paints nothing.
  if (Width() > 0 && Height() > 0) PaintPanel(Canvas());
}

void TkaPngImagePanel::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != vcl::opRemove) return;
  // Either picture source is dropped if it is the removed component.
  FSource.Forget(AComponent);
  if (AComponent == FAnimation) FAnimation = nullptr;
  if (AComponent == FChangeImageAnimation) FChangeImageAnimation = nullptr;
}

void TkaPngImagePanel::CreateParams(vcl::TCreateParams& Params) {
  inherited::CreateParams(Params);
  RemoveRedrawOnSize(Params);
}

void TkaPngImagePanel::WndProc(vcl::TMessage& Message) {
  // Every WM_TIMER is taken as the hover tick: it checks whether the pointer has left the area,
  // and the message goes no further.
  if (Message.Msg == WM_TIMER) return LeaveWhenOutside();
  inherited::WndProc(Message);
}

// Result 1 reports the background as erased, so nothing is cleared before Paint covers the face.
void TkaPngImagePanel::WMEraseBkgnd(vcl::TMessage& Message) { Message.Result = 1; }

// The see-through face follows what lies under the panel.
void TkaPngImagePanel::WMSize(vcl::TMessage& Message) {
  // OnResize may free the panel.
  const vcl::TFreeWatch self(this);
  inherited::WMSize(Message);
  if (!self.Gone()) Repaint();
}

void TkaPngImagePanel::WMMove(vcl::TMessage& Message) {
  inherited::WMMove(Message);
  Repaint();
}

bool TkaPngImagePanel::CheckControls() {
  // The system is asked which window lies under the cursor, in screen coordinates. Only direct
  // children are compared, so the window of a grandchild counts as outside.
  POINT p{};
  GetCursorPos(&p);
  const HWND under = WindowFromPoint(p);
  if (!HandleAllocated()) return false;
  if (under == Handle()) return true;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* child = dynamic_cast<vcl::TWinControl*>(Controls(i));
    if (child && child->Visible() && child->HandleAllocated() && child->Handle() == under) return true;
  }
  return false;
}

void TkaPngImagePanel::StartTimer() {
  // The timer is killed and set again with the same id, so the one-second period starts afresh.
  KillTimer(Handle(), kHoverTimer);
  SetTimer(Handle(), kHoverTimer, kHoverTimerMs, nullptr);
}

void TkaPngImagePanel::StopTimer() {
  if (HandleAllocated()) KillTimer(Handle(), kHoverTimer);
}

void TkaPngImagePanel::LeaveWhenOutside() {
  // Nothing is done while the pointer is still on the panel or a child. For example, when it moves
  // from the panel onto a child button, CMMouseLeave arrives but FMouseIn stays true and the timer
  // keeps polling.
  if (!FMouseIn || CheckControls()) return;
  StopTimer();
  FMouseIn = false;
  // FMouseIn is cleared even when the panel is disabled; only the event is withheld.
  if (Enabled() && OnMouseLeave) OnMouseLeave(this);
}

void TkaPngImagePanel::CMMouseEnter(vcl::TMessage& Message) {
  inherited::CMMouseEnter(Message);
  // A repeated enter, e.g. coming back from a child, does not fire OnMouseEnter a second time.
  if (FMouseIn || !CheckControls()) return;
  FMouseIn = true;
  StartTimer();
  if (Enabled() && OnMouseEnter) OnMouseEnter(this);
}

void TkaPngImagePanel::CMMouseLeave(vcl::TMessage& Message) {
  inherited::CMMouseLeave(Message);
  LeaveWhenOutside();
}

void TkaPngImagePanel::MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  FDown = true;
  inherited::MouseDown(Button, Shift, X, Y);
}

void TkaPngImagePanel::MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  FDown = false;
  inherited::MouseUp(Button, Shift, X, Y);
}

void TkaPngImagePanel::MouseMove(vcl::TShiftState Shift, int X, int Y) {
  const vcl::TFreeWatch self(this);
  inherited::MouseMove(Shift, X, Y);
  // The pressed state and the hover flag go to TrackPressedPointer after the handler, unless the
  // handler freed the panel.
  if (!self.Gone()) TrackPressedPointer(this, X, Y, FMouseIn, FDown);
}

}  // namespace ka_controls
