// Scrolling controls: the window's own scroll bars span the children, and scrolling moves them.
#include <algorithm>

#include "vcl/change.h"
#include "vcl/forms.h"
#include "vcl/free_watch.h"
#include "vcl/scope.h"

namespace vcl {

// ---- TControlScrollBar ----------------------------------------------------------------------

int TControlScrollBar::ClientExtent() const {
  // With no window handle the rect stays zero, so the extent is 0. GetClientRect's rect starts at
  // 0,0, so right is the client width and bottom is its height.
  RECT r{};
  if (control_->HandleAllocated()) GetClientRect(control_->Handle(), &r);
  return kind_ == sbHorizontal ? r.right : r.bottom;
}

// The furthest the content can scroll: range 1000 with a 300-pixel client gives 700, and a range
// that fits gives 0.
int TControlScrollBar::MaxPosition() const { return std::max(0, range_ - ClientExtent()); }

// Uses the same test that Update uses to decide whether the bar is hidden.
bool TControlScrollBar::IsScrollBarVisible() const {
  return visible_ && control_->HandleAllocated() && range_ > ClientExtent();
}

// Clamps into 0..MaxPosition and does nothing when the value is unchanged. The delta is old minus
// new: going from 0 to 50 gives -50, which moves every child 50 pixels left or up. Update then
// redraws the bar at the new position.
void TControlScrollBar::SetPosition(int Value) {
  Value = std::clamp(Value, 0, MaxPosition());
  if (Value == position_) return;
  const int delta = position_ - Value;
  position_ = Value;
  if (kind_ == sbHorizontal) control_->ScrollBy(delta, 0);
  else control_->ScrollBy(0, delta);
  Update();
}

// Negative ranges become 0. Clearing auto_range_ keeps CalcAutoRange from overwriting a range set
// by hand, and UpdateScrollBars re-clamps the position against it.
void TControlScrollBar::SetRange(int Value) {
  range_ = std::max(0, Value);
  auto_range_ = false;
  control_->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool Value) {
  visible_ = Value;
  control_->UpdateScrollBars();
}

// position_ is not copied. SetPosition moves to it instead, so the children shift by the
// difference and the position is clamped to the newly copied range. Sources of any other type go
// to the inherited Assign.
void TControlScrollBar::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TControlScrollBar*>(Source);
  if (!source) return inherited::Assign(Source);
  increment_ = source->increment_;
  range_ = source->range_;
  visible_ = source->visible_;
  tracking_ = source->tracking_;
  auto_range_ = source->auto_range_;
  SetPosition(source->position_);
}

// Changes only the window's bar, never position_. Example: range 1000 with client extent 300 gives
// nMin 0, nMax 999 and nPage 300.
void TControlScrollBar::Update() {
  if (!control_->HandleAllocated()) return;
  const int bar = kind_ == sbHorizontal ? SB_HORZ : SB_VERT;
  if (!visible_ || range_ <= ClientExtent()) {
    ShowScrollBar(control_->Handle(), bar, FALSE);
    return;
  }
  SCROLLINFO si{sizeof si, SIF_ALL, 0, range_ - 1, static_cast<UINT>(ClientExtent()), position_, 0};
  SetScrollInfo(control_->Handle(), bar, &si, TRUE);
  ShowScrollBar(control_->Handle(), bar, TRUE);
}

// A page is three quarters of the client extent and at least 1: a 400-pixel client pages by 300.
// Every result goes through SetPosition, which clamps it, so a line up at 0 stays at 0.
void TControlScrollBar::ScrollMessage(TMessage& Message) {
  const int page = std::max(1, ClientExtent() * 3 / 4);
  int pos = position_;
  switch (LOWORD(Message.WParam)) {
    case SB_LINEUP: pos -= increment_; break;
    case SB_LINEDOWN: pos += increment_; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    // Dragging the thumb scrolls live only when tracking_ is set; otherwise only the final
    // SB_THUMBPOSITION moves the content.
    case SB_THUMBTRACK:
      if (!tracking_) return;
      [[fallthrough]];
    case SB_THUMBPOSITION: {
      SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(control_->Handle(), kind_ == sbHorizontal ? SB_HORZ : SB_VERT, &si);
      pos = si.nTrackPos;
      break;
    }
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = MaxPosition(); break;
    // Other codes, SB_ENDSCROLL among them, leave the position alone.
    default: return;
  }
  SetPosition(pos);
}

// ---- TScrollingWinControl -------------------------------------------------------------------

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner),
      horz_(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      vert_(std::make_unique<TControlScrollBar>(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

// Returns early when Change reports no change. Switching off scrolls back to 0 first, so the
// children return to their unscrolled places, then zeroes both ranges directly; unlike SetRange,
// this leaves auto_range_ as it was.
void TScrollingWinControl::SetAutoScroll(bool Value) {
  if (!vcl::Change(auto_scroll_, Value)) return;
  if (!Value) {
    horz_->SetPosition(0);
    vert_->SetPosition(0);
    horz_->range_ = vert_->range_ = 0;
  }
  UpdateScrollBars();
}

// Moves only the direct children, by the same delta. Alignment is held back during the moves and
// resumed by ScopeExit, even if a SetBounds throws; a zero delta does nothing.
void TScrollingWinControl::ScrollBy(int DeltaX, int DeltaY) {
  if (DeltaX == 0 && DeltaY == 0) return;
  {
    DisableAlign();
    ScopeExit enable([this] { EnableAlign(); });
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
    }
  }
  Invalidate();
}

// Takes the child's edges against the client rect. Example: client.Right 300, Left 250 and Width
// 100 overshoot by 50, so the position grows by 50 and the child ends at 200..300. A negative Left
// scrolls back by that amount.
void TScrollingWinControl::ScrollInView(TControl* AControl) {
  if (!AControl || !ContainsControl(AControl)) return;
  const TRect client = ClientRect();
  if (AControl->Left() < 0) horz_->SetPosition(horz_->position_ + AControl->Left());
  else if (AControl->Left() + AControl->Width() > client.Right)
    horz_->SetPosition(horz_->position_ + AControl->Left() + AControl->Width() - client.Right);
  if (AControl->Top() < 0) vert_->SetPosition(vert_->position_ + AControl->Top());
  else if (AControl->Top() + AControl->Height() > client.Bottom)
    vert_->SetPosition(vert_->position_ + AControl->Top() + AControl->Height() - client.Bottom);
}

// Adding position_ undoes the current scroll: a child at Left -100 with width 50 and position 100
// reaches 50 in content terms. Hidden and aligned children do not count, and only a bar with
// auto_range_ takes the result.
void TScrollingWinControl::CalcAutoRange() {
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible() || c->Align() != alNone) continue;
    right = std::max(right, c->Left() + c->Width() + horz_->position_);
    bottom = std::max(bottom, c->Top() + c->Height() + vert_->position_);
  }
  if (horz_->auto_range_) horz_->range_ = right;
  if (vert_->auto_range_) vert_->range_ = bottom;
}

// updating_ blocks re-entry: SetPosition scrolls children, which can realign this control and call
// back here. Restorer puts the flag back on every exit. The final SetPosition calls re-clamp
// positions against ranges that may have shrunk.
void TScrollingWinControl::UpdateScrollBars() {
  if (updating_ || !HandleAllocated()) return;
  Restorer restore(updating_);
  updating_ = true;
  if (auto_scroll_) CalcAutoRange();
  // Showing one bar narrows the client area, which may call for the other: twice settles it.
  for (int pass = 0; pass < 2; ++pass) {
    horz_->Update();
    vert_->Update();
  }
  horz_->SetPosition(horz_->position_);
  vert_->SetPosition(vert_->position_);
}

// Before the window exists UpdateScrollBars returns at once, so the bars are first set up here.
void TScrollingWinControl::CreateWnd() {
  inherited::CreateWnd();
  UpdateScrollBars();
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  // A child's handler may free this control while it is aligned.
  const TFreeWatch self(this);
  inherited::AlignControls(AControl, Rect);
  // The children may have moved or resized, so the ranges are recomputed.
  if (!self.Gone()) UpdateScrollBars();
}

void TScrollingWinControl::Dispatch(TMessage& Message) {
  // The window's own scroll bars report with no control window in LParam.
  if ((Message.Msg == WM_HSCROLL || Message.Msg == WM_VSCROLL) && Message.LParam == 0) {
    (Message.Msg == WM_HSCROLL ? horz_ : vert_)->ScrollMessage(Message);
    return;
  }
  inherited::Dispatch(Message);
}

}  // namespace vcl
