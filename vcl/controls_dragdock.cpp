// Drag and drop and docking with the real mouse: a hidden window holds the capture while a control
// is dragged, finds the control (or dock site) under the pointer, asks it with OnDragOver
// (OnDockOver) and shows the answer as the cursor; the release drops, Esc, the right button or a
// lost capture cancel.
#include <algorithm>
#include <cstdlib>

#include "vcl/controls_control.h"
#include "vcl/controls_detail.h"
#include "vcl/controls_dragdock.h"
#include "vcl/controls_form_links.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/free_watch.h"

namespace vcl {

// Until the forms unit sets this, Floating() is false for every control and ManualFloat throws.
TClass FloatingDockSiteClass = nullptr;

// ---- Drag objects ---------------------------------------------------------------------------

TCursor TDragObject::GetDragCursor(bool Accepted, int, int) { return Accepted ? crDrag : crNoDrop; }

// An accepted drop shows the dragged control's own DragCursor; with no control, or no acceptance,
// the base choice of crDrag or crNoDrop applies.
TCursor TDragControlObject::GetDragCursor(bool Accepted, int X, int Y) {
  if (Accepted && control_) return control_->DragCursor();
  return inherited::GetDragCursor(Accepted, X, Y);
}

TDragDockObject::TDragDockObject(TControl* AControl) : TDragControlObject(AControl) {}

// A docking drag may end anywhere: off a site the control floats.
TCursor TDragDockObject::GetDragCursor(bool, int, int) { return crDefault; }

// ---- The drag in progress -------------------------------------------------------------------

struct DragState {
  // Set to nullptr by ForgetDragControl when the dragged control is freed; Move and Done check it
  // after each handler call.
  TControl* control = nullptr;
  // Non-null exactly while a drag is under way: BeginDrag refuses to start a second drag, and Done
  // returns at once without one.
  TDragObject* object = nullptr;
  bool active = false;   // the pointer moved past the threshold
  bool docking = false;
  bool ending = false;   // releasing the capture must not cancel again
  // The screen point where BeginDrag found the pointer. The drag becomes active once the pointer
  // moves more than threshold pixels along either axis: with threshold 4 and start (100,100), the
  // point (103,105) activates it because 5 > 4.
  TPoint start{};
  int threshold = 0;
  TControl* target = nullptr;  // what the pointer is over (a dock site when docking)
  bool accepted = false;
  // Made by the first BeginDrag and kept for later drags; FinalizeDragDock frees it.
  HWND window = nullptr;
  // While the drag's last handlers run: its source and target, cleared when they are freed.
  TControl* ending_source = nullptr;
  TControl* ending_target = nullptr;

  // Source as the events see it: the dragged control for a drag the platform began.
  TObject* Source() const {
    // A drag object made automatically for a plain drag is hidden: the events see the control
    // itself. A handler's object, or any dock object, is passed as is.
    if (object->AutoCreated() && !docking) return control;
    return object;
  }
  // Valid only while docking, since BeginDrag then always stores a TDragDockObject.
  TDragDockObject* Dock() const { return static_cast<TDragDockObject*>(object); }

  static void WndProc(TMessage& Message);
  void Move(const TPoint& Pos);
  void Leave();
  TControl* FindTarget(const TPoint& Pos);
  void Done(bool Drop);
};

namespace {
// The single drag of the process; DragState::WndProc reaches it through this global because
// AllocateHWnd takes a plain function.
DragState drag;

TPoint CursorPos() {
  POINT p;
  GetCursorPos(&p);
  return {p.x, p.y};
}

void ShowDragCursor(TCursor Cursor) {
  // Without a screen, the cursor is left as it is.
  if (ScreenCursors) ::SetCursor(ScreenCursors->Cursors(Cursor));
}

// The side of Site's client area that a point (client coordinates) is nearest to, alClient in
// the middle third.
TAlign DropAlignAt(TWinControl* Site, const TPoint& P) {
  const TRect r = Site->ClientRect();
  // The max(1, …) keeps an empty client area from dividing by zero.
  const int w = std::max(1, r.Right), h = std::max(1, r.Bottom);
  struct Side {
    TAlign align;
    double distance;
  } sides[] = {{alLeft, double(P.X) / w}, {alRight, double(w - P.X) / w}, {alTop, double(P.Y) / h},
               {alBottom, double(h - P.Y) / h}};
  // Each distance is the fraction of the width or height from that side. In a 300x150 client, the
  // point (30,100) gives left 0.1, right 0.9, top 0.67 and bottom 0.33, so alLeft wins. The centre
  // (150,75) gives 0.5 for all four sides, which is alClient. On a tie, min_element keeps the
  // first side in the list.
  const Side* nearest = std::min_element(std::begin(sides), std::end(sides),
                                         [](const Side& a, const Side& b) { return a.distance < b.distance; });
  return nearest->distance < 1.0 / 3 ? nearest->align : alClient;
}
}  // namespace

namespace detail {
// The saved pointers are cleared first, so neither Done nor a handler still running reaches the
// freed control. When the dragged control itself goes, the drag is cancelled; because control is
// already nullptr, Done passes no source and sends no end event.
void ForgetDragControl(TControl* Control) {
  if (drag.target == Control) drag.target = nullptr;
  if (drag.ending_source == Control) drag.ending_source = nullptr;
  if (drag.ending_target == Control) drag.ending_target = nullptr;
  if (drag.control == Control) {
    drag.control = nullptr;
    drag.Done(false);
  }
}
}  // namespace detail

void DragState::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE: {
      // Screen coordinates are read from the system, because the LParam of this message is
      // relative to the hidden window.
      const TPoint p = CursorPos();
      if (!drag.active && (std::abs(p.X - drag.start.X) > drag.threshold || std::abs(p.Y - drag.start.Y) > drag.threshold))
        drag.active = true;
      if (drag.active) drag.Move(p);
      return;
    }
    // A release before the threshold was passed ends the drag without a drop.
    case WM_LBUTTONUP: return drag.Done(drag.active);
    case WM_RBUTTONDOWN: return drag.Done(false);
    case WM_KEYDOWN:
      if (Message.WParam == VK_ESCAPE) drag.Done(false);
      return;
    case WM_CAPTURECHANGED:
      // LParam names the window taking the capture. Losing the capture to any other window cancels
      // the drag. The ending flag stops the ReleaseCapture inside Done from cancelling again.
      if (!drag.ending && reinterpret_cast<HWND>(Message.LParam) != drag.window) drag.Done(false);
      return;
    // Messages the drag does not use go to the default procedure of the hidden window.
    default: Message.Result = DefWindowProcW(drag.window, Message.Msg, Message.WParam, Message.LParam);
  }
}

TControl* DragState::FindTarget(const TPoint& Pos) {
  if (!docking) return FindDragTarget(Pos, false);
  // The innermost dock site under the pointer that takes this control.
  for (TWinControl* site = FindVCLWindow(Pos); site; site = site->Parent()) {
    if (!site->DockSite() || site == control) continue;
    // A windowed control cannot dock into one of its own children.
    if (auto* w = dynamic_cast<TWinControl*>(control); w && w->ContainsControl(site)) continue;
    // The floating window the control is in now is not a place to dock.
    if (site == control->HostDockSite() && control->Floating()) continue;
    // The influence area starts as the site's screen rectangle, or as an empty one without a
    // handle. GetSiteInfo widens it by 10 pixels on each side, and a handler may change both the
    // area and can_dock. A window at (100,100)-(200,200) then takes the pointer at (95,150).
    TRect influence{};
    if (site->HandleAllocated()) {
      RECT r;
      GetWindowRect(site->Handle(), &r);
      influence = {r.left, r.top, r.right, r.bottom};
    }
    bool can_dock = true;
    site->GetSiteInfo(control, influence, Pos, can_dock);
    // Right and bottom are exclusive.
    if (can_dock && Pos.X >= influence.Left && Pos.X < influence.Right && Pos.Y >= influence.Top &&
        Pos.Y < influence.Bottom)
      return site;
  }
  return nullptr;
}

// The target and acceptance are cleared before the handler runs, so the handler sees no target.
// Accept is ignored on leave.
void DragState::Leave() {
  if (!target) return;
  TControl* was = target;
  target = nullptr;
  accepted = false;
  const TPoint p = was->ScreenToClient(object->drag_pos_);
  bool accept = false;
  if (docking) static_cast<TWinControl*>(was)->DockOver(Dock(), p.X, p.Y, dsDragLeave, accept);
  else was->DragOver(Source(), p.X, p.Y, dsDragLeave, accept);
}

void DragState::Move(const TPoint& Pos) {
  object->drag_pos_ = Pos;
  TControl* now = FindTarget(Pos);
  // On a change of target, the old target gets dsDragLeave before the new one gets dsDragEnter.
  if (now != target) Leave();
  if (!control) return;  // a handler freed the dragged control
  // After Leave, target is nullptr, so a new control always sees dsDragEnter.
  const TDragState state = now == target ? dsDragMove : dsDragEnter;
  target = now;
  object->drag_target_ = now;
  accepted = false;
  if (now) {
    const TPoint p = now->ScreenToClient(Pos);
    if (docking) {
      auto* site = static_cast<TWinControl*>(now);
      // The suggested side is set before OnDockOver, which may change it.
      Dock()->drop_align_ = DropAlignAt(site, p);
      Dock()->floating_ = false;
      // A dock site accepts unless its handler refuses. A plain drag starts refused, and
      // TControl::DragOver accepts only when OnDragOver is assigned.
      bool accept = true;
      site->DockOver(Dock(), p.X, p.Y, state, accept);
      // If the handler changed the target, for example by freeing it, the drop is not accepted.
      accepted = accept && target == now;
    } else {
      bool accept = false;
      now->DragOver(Source(), p.X, p.Y, state, accept);
      accepted = accept && target == now;
    }
  }
  // A handler may have freed the dragged control.
  if (!control) return;
  if (docking) {
    // Off an accepting site the control would float; dock_rect_ is the control's size placed at
    // the pointer, and ManualFloat uses it on the drop.
    Dock()->floating_ = !accepted;
    if (!accepted) Dock()->drop_align_ = alNone;
    Dock()->dock_rect_ = Bounds(Pos.X, Pos.Y, control->Width(), control->Height());
  }
  const TPoint local = target ? target->ScreenToClient(Pos) : Pos;
  ShowDragCursor(object->GetDragCursor(accepted, local.X, local.Y));
}

void DragState::Done(bool Drop) {
  // Returns at once without a drag, so CancelDrag, ForgetDragControl and a lost capture may each
  // call it again.
  if (!object) return;
  ending = true;
  if (GetCapture() == window) ReleaseCapture();
  ending = false;
  TDragObject* dragged = object;
  const bool was_docking = docking;
  // These copies outlive the reset below; ForgetDragControl clears them if a handler frees their
  // controls.
  ending_source = control;
  ending_target = target;
  const bool was_active = active;
  // A drop takes place only on a release past the threshold, over a target that accepted.
  const bool take = Drop && active && accepted && target;
  const TPoint pos = object->drag_pos_;
  // Computed before the reset, because Source reads control and docking.
  TObject* source_arg = control ? Source() : nullptr;
  // The drag is over before any handler runs: a handler may start another.
  object = nullptr;
  control = nullptr;
  target = nullptr;
  active = accepted = false;
  // The end handlers can read these through Cancelling and Dropped.
  dragged->cancelling_ = !Drop;
  dragged->dropped_ = take;
  ShowDragCursor(crDefault);
  // A target that was entered gets its dsDragLeave unless it receives the drop.
  if (ending_target && !take) {
    const TPoint p = ending_target->ScreenToClient(pos);
    bool accept = false;
    if (was_docking)
      static_cast<TWinControl*>(ending_target)
          ->DockOver(static_cast<TDragDockObject*>(dragged), p.X, p.Y, dsDragLeave, accept);
    else ending_target->DragOver(source_arg, p.X, p.Y, dsDragLeave, accept);
  }
  TObject* end_target = nullptr;
  // A docking drag moves the control only when the button was released past the threshold; a
  // cancel simply ends.
  if (ending_source && was_docking && Drop && was_active) {
    auto* dock = static_cast<TDragDockObject*>(dragged);
    if (take && ending_target) {
      auto* site = static_cast<TWinControl*>(ending_target);
      const TPoint p = site->ScreenToClient(pos);
      // ending_target is checked again because the OnUnDock handlers inside ManualDock may free
      // the site.
      if (ending_source->ManualDock(site, nullptr, dock->DropAlign()) && ending_target) {
        dock->dropped_ = true;
        site->DockDrop(dock, p.X, p.Y);
        // OnDockDrop may free the site: the drag then ends on none.
        end_target = ending_target;
      }
    } else if (!take && ending_source->ManualFloat(dock->DockRect())) {
      dock->dropped_ = true;
      // The floating handlers may free the source; otherwise the drag ends on its new floating
      // site.
      if (ending_source) end_target = ending_source->HostDockSite();
    }
  } else if (take && ending_target) {
    const TPoint p = ending_target->ScreenToClient(pos);
    ending_target->DragDrop(source_arg, p.X, p.Y);
    end_target = ending_target;
  }
  // OnEndDrag (OnEndDock) of the dragged control, unless a handler freed it; the point is in the
  // target's client coordinates.
  if (ending_source) {
    auto* target_control = dynamic_cast<TControl*>(end_target);
    // The point is given in client coordinates when the drag ends on the target control itself, in
    // screen coordinates when it ends on another object such as a floating site, and as (0,0) with
    // no target. A site whose client origin is at (100,100) receives a drop at (130,140) as
    // (30,40).
    const TPoint p = target_control && ending_target == target_control ? target_control->ScreenToClient(pos)
                     : end_target                                     ? pos
                                                                      : TPoint{0, 0};
    if (was_docking) ending_source->DoEndDock(end_target, p.X, p.Y);
    else ending_source->DoEndDrag(end_target, p.X, p.Y);
  }
  ending_source = ending_target = nullptr;
  // An object made automatically is freed here; an object from a start handler stays with that
  // handler.
  if (dragged->AutoCreated()) delete dragged;
}

// ---- TControl -------------------------------------------------------------------------------

TControl* DragControl() { return drag.control; }

void CancelDrag() { drag.Done(false); }

// True from BeginDrag on, even before the threshold is passed.
bool TControl::Dragging() const { return drag.control == this; }

void TControl::BeginDrag(bool Immediate, int Threshold) {
  // Only one drag at a time, and none while designing.
  if (drag.object || ComponentState().Contains(csDesigning)) return;
  // A negative threshold takes the system drag distance, the larger of its two axes.
  if (Threshold < 0) Threshold = std::max(GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG));
  if (MouseCapture()) SetMouseCapture(false);
  control_state_.Exclude(csClicked);
  const bool docking = drag_kind_ == dkDock;
  TDragObject* object = nullptr;
  // Watches for the start handler freeing this control.
  const TFreeWatch self(this);
  if (docking) {
    TDragDockObject* dock = nullptr;
    DoStartDock(dock);
    object = dock;
  } else {
    DoStartDrag(object);
  }
  // A control freed by its start handler drags nothing; the object it made is its handler's.
  if (self.Gone()) return;
  if (!object) {
    object = docking ? static_cast<TDragObject*>(new TDragDockObject(this)) : new TDragControlObject(this);
    object->auto_created_ = true;
  }
  // The hidden window is allocated once and then reused.
  if (!drag.window) drag.window = AllocateHWnd(&DragState::WndProc);
  drag.control = this;
  drag.object = object;
  drag.docking = docking;
  drag.start = CursorPos();
  drag.threshold = Threshold;
  // An immediate drag is active at once, and the Move call below sends the first dsDragEnter.
  drag.active = Immediate;
  drag.target = nullptr;
  drag.accepted = false;
  object->drag_pos_ = drag.start;
  // From here on, the hidden window receives the mouse and key messages that DragState::WndProc
  // handles.
  SetCapture(drag.window);
  if (Immediate) drag.Move(drag.start);
}

void TControl::EndDrag(bool Drop) {
  if (Dragging()) drag.Done(Drop);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoStartDock(TDragDockObject*& DragObject) {
  if (OnStartDock) OnStartDock(this, DragObject);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  // Accept starts as whether a handler is assigned; the handler may change it.
  Accept = static_cast<bool>(OnDragOver);
  if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::DoEndDock(TObject* Target, int X, int Y) {
  if (OnEndDock) OnEndDock(this, Target, X, Y);
}

// ---- Docking --------------------------------------------------------------------------------

bool TControl::Floating() const {
  // A control floats when its host site is an instance of FloatingDockSiteClass or of a class
  // derived from it.
  return host_dock_site_ && FloatingDockSiteClass && host_dock_site_->ClassType()->InheritsFrom(FloatingDockSiteClass);
}

bool TControl::ManualDock(TWinControl* NewDockSite, TControl* DropControl, TAlign ControlSide) {
  // Docking to nothing floats the control at its current screen bounds: its position plus the
  // parent's client origin.
  if (!NewDockSite) {
    const TPoint origin = Parent() ? Parent()->ClientOrigin() : TPoint{0, 0};
    return ManualFloat(Bounds(Left() + origin.X, Top() + origin.Y, Width(), Height()));
  }
  if (auto* w = dynamic_cast<TWinControl*>(this); w && (w == NewDockSite || w->ContainsControl(NewDockSite)))
    throw EInvalidOperation(L"A control cannot be docked into itself");
  TWinControl* old = host_dock_site_;
  // The old site's OnUnDock may veto the move, which ends it with false.
  if (old && old != NewDockSite && !UnDockFrom(old, NewDockSite)) return false;
  // The old site may have gone in its OnUnDock (and let this control go with it).
  old = host_dock_site_;
  const bool was_floating = Floating();
  if (old) old->RemoveDockClient(this);
  host_dock_site_ = NewDockSite;
  NewDockSite->AddDockClient(this);
  // An explicit side sets the alignment; a control leaving a floating site loses its alClient
  // alignment.
  if (ControlSide != alNone) SetAlign(ControlSide);
  else if (was_floating) SetAlign(alNone);
  SetParent(NewDockSite);
  (void)DropControl;
  return true;
}

bool TControl::ManualFloat(const TRect& ScreenPos) {
  if (!FloatingDockSiteClass) throw EInvalidOperation(L"No floating dock site class");
  TWinControl* old = host_dock_site_;
  // An already floating control moves its window, which keeps its size.
  if (Floating()) {
    old->SetBounds(ScreenPos.Left, ScreenPos.Top, old->Width(), old->Height());
    return true;
  }
  auto* site = dynamic_cast<TWinControl*>(FloatingDockSiteClass->Create(nullptr));
  if (!site) throw EInvalidOperation(L"The floating dock site class is not a windowed control");
  if (old) {
    const TFreeWatch new_site(site);
    // On a veto, the new window is freed unless a handler already freed it.
    if (!UnDockFrom(old, site)) {
      if (!new_site.Gone()) delete site;
      return false;
    }
    old = host_dock_site_;
  }
  if (old) old->RemoveDockClient(this);
  // The window's client area takes the control's size.
  site->SetBounds(ScreenPos.Left, ScreenPos.Top, Width(), Height());
  const TRect client = site->ClientRect();
  site->SetBounds(ScreenPos.Left, ScreenPos.Top, 2 * Width() - client.Right, 2 * Height() - client.Bottom);
  host_dock_site_ = site;
  site->AddDockClient(this);
  SetAlign(alClient);
  SetParent(site);
  site->Show();
  return true;
}

bool TControl::UnDockFrom(TWinControl* OldSite, TWinControl* NewSite) {
  // Returns false when the site vetoes, or when its handler frees this control or the new site.
  const TFreeWatch self(this), new_site(NewSite);
  const bool allowed = OldSite->DoUnDock(NewSite, this);
  return allowed && !self.Gone() && !new_site.Gone();
}

TControl* TWinControl::DockClients(int Index) const {
  // A bad index throws instead of reading out of range.
  if (Index < 0 || Index >= DockClientCount())
    throw EListError(Format(L"List index out of bounds (%d)", Index));
  return dock_clients_[Index];
}

void TWinControl::AddDockClient(TControl* Client) {
  // A client is listed at most once.
  if (std::find(dock_clients_.begin(), dock_clients_.end(), Client) == dock_clients_.end())
    dock_clients_.push_back(Client);
}

void TWinControl::RemoveDockClient(TControl* Client) {
  dock_clients_.erase(std::remove(dock_clients_.begin(), dock_clients_.end(), Client), dock_clients_.end());
  // The host site is cleared only if it is this site.
  if (Client->host_dock_site_ == this) Client->host_dock_site_ = nullptr;
}

void TWinControl::GetSiteInfo(TControl* Client, TRect& InfluenceRect, const TPoint& MousePos, bool& CanDock) {
  // A little around the site counts too.
  InfluenceRect.Left -= 10;
  InfluenceRect.Top -= 10;
  InfluenceRect.Right += 10;
  InfluenceRect.Bottom += 10;
  if (OnGetSiteInfo) OnGetSiteInfo(this, Client, InfluenceRect, MousePos, CanDock);
}

void TWinControl::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
  if (OnDockOver) OnDockOver(this, Source, X, Y, State, Accept);
}

void TWinControl::DockDrop(TDragDockObject* Source, int X, int Y) {
  if (OnDockDrop) OnDockDrop(this, Source, X, Y);
}

bool TWinControl::DoUnDock(TWinControl* NewTarget, TControl* Client) {
  // Undocking is allowed unless OnUnDock refuses.
  bool allow = true;
  if (OnUnDock) OnUnDock(this, Client, NewTarget, allow);
  return allow;
}

}  // namespace vcl

namespace vcl {

void FinalizeDragDock() {
  // The drag is cancelled first, so Done releases the capture while the window still exists.
  CancelDrag();
  if (drag.window) DeallocateHWnd(drag.window);
  drag.window = nullptr;
}

}  // namespace vcl
