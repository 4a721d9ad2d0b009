// A control's bounds: size constraints, client coordinates, alignment, anchors and auto-sizing.
#include "vcl/controls_control.h"

#include <algorithm>

#include "vcl/change.h"
#include "vcl/controls_constraints.h"
#include "vcl/controls_wincontrol.h"

namespace vcl {

// ---- Size constraints -----------------------------------------------------------------------

namespace {

// Sets the minimum or (Maximum) the maximum of a pair of limits to Value, at least 0; a maximum
// (0 is none) left below the minimum moves the other limit to the one set. False when Value is
// that limit already.
bool SetLimit(int& Min, int& Max, bool Maximum, int Value) {
  // Works on one pair: with Min 10 and no maximum, a maximum of 5 gives Max 5, and since 5 < 10
  // Min also becomes 5; a minimum of 20 against Max 15 gives Min 20 and pulls Max up to 20. A
  // negative Value is stored as 0.
  int& limit = Maximum ? Max : Min;
  if (Value == limit) return false;
  limit = std::max(0, Value);
  if (Max > 0 && Max < Min) (Maximum ? Min : Max) = limit;
  return true;
}

}  // namespace

// Changed runs only when SetLimit reports a change, so setting the same limit again does not
// re-set the control's bounds.
void TSizeConstraints::SetMinWidth(int Value) {
  if (SetLimit(min_width_, max_width_, false, Value)) Changed();
}
void TSizeConstraints::SetMaxWidth(int Value) {
  if (SetLimit(min_width_, max_width_, true, Value)) Changed();
}
void TSizeConstraints::SetMinHeight(int Value) {
  if (SetLimit(min_height_, max_height_, false, Value)) Changed();
}
void TSizeConstraints::SetMaxHeight(int Value) {
  if (SetLimit(min_height_, max_height_, true, Value)) Changed();
}

// Copies the four limits as they stand, without SetLimit's min/max adjustment, and calls Changed
// once for all four rather than once per limit.
void TSizeConstraints::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TSizeConstraints*>(Source);
  if (!s) return inherited::Assign(Source);
  min_width_ = s->min_width_;
  max_width_ = s->max_width_;
  min_height_ = s->min_height_;
  max_height_ = s->max_height_;
  Changed();
}

// Clamps to the maximum first and then to the minimum, so if the minimum is above the maximum the
// minimum wins: with min 50 and max 40, a width of 100 becomes 40 and then 50. A maximum of 0
// leaves that side unclamped.
void TSizeConstraints::Apply(int& Width, int& Height) const {
  if (max_width_ > 0 && Width > max_width_) Width = max_width_;
  if (Width < min_width_) Width = min_width_;
  if (max_height_ > 0 && Height > max_height_) Height = max_height_;
  if (Height < min_height_) Height = min_height_;
}

// Passing the control's current bounds back to SetBounds makes it run Apply with the new limits.
void TSizeConstraints::Changed() {
  if (control_) control_->SetBounds(control_->Left(), control_->Top(), control_->Width(), control_->Height());
  if (OnChange) OnChange(this);
}

// CanResize is asked only when the size differs. A refusal keeps the old size but still moves the
// control, and the constraints are applied afterwards, so they override the handler. Invalidating
// before and after the change repaints both the old and the new area.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if ((AWidth != width_ || AHeight != height_) && !CanResize(AWidth, AHeight)) {
    AWidth = width_;
    AHeight = height_;
  }
  constraints_.Apply(AWidth, AHeight);
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  const bool resized = AWidth != width_ || AHeight != height_;
  Invalidate();
  SetBoundsFields(ALeft, ATop, AWidth, AHeight);
  UpdateAnchorRules();
  Invalidate();
  RequestAlign();
  if (resized && !ComponentState().Contains(csLoading)) Resize();
}

void TControl::SetBoundsFields(int ALeft, int ATop, int AWidth, int AHeight) {
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
}

TRect TControl::ClientRect() { return Rect(0, 0, width_, height_); }

// The border is the window size minus the client size: for width 100 and a client right edge of 96
// the border is 4, so a client width of 200 gives a width of 204. The base ClientRect is the whole
// control, so the border is 0 there.
void TControl::SetClientSize(int AWidth, int AHeight) {
  TRect client = ClientRect();
  SetBounds(left_, top_, width_ - client.Right + AWidth, height_ - client.Bottom + AHeight);
}

// Adds this control's left and top to the parent's client origin, so the result sums the offsets
// up the parent chain.
TPoint TControl::ClientOrigin() {
  if (!parent_) throw EInvalidOperation(L"Control '" + Name() + L"' has no parent window");
  TPoint p = parent_->ClientOrigin();
  return {p.X + left_, p.Y + top_};
}

TPoint TControl::ClientToScreen(const TPoint& P) {
  TPoint o = ClientOrigin();
  return {P.X + o.X, P.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& P) {
  TPoint o = ClientOrigin();
  return {P.X - o.X, P.Y - o.Y};
}

// The four sided alignments and alClient pin the anchors to the edges they follow. Every other
// value keeps the current anchors.
void TControl::SetAlign(TAlign Value) {
  if (!vcl::Change(align_, Value)) return;
  switch (Value) {
    case alTop: anchors_ = {akLeft, akTop, akRight}; break;
    case alBottom: anchors_ = {akLeft, akRight, akBottom}; break;
    case alLeft: anchors_ = {akLeft, akTop, akBottom}; break;
    case alRight: anchors_ = {akRight, akTop, akBottom}; break;
    case alClient: anchors_ = {akLeft, akTop, akRight, akBottom}; break;
    default: break;
  }
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (vcl::Change(anchors_, Value)) UpdateAnchorRules();
}

// Records the reference bounds and parent size that AnchoredBounds measures from. It is skipped
// while the parent is aligning, so moves made by alignment do not replace that reference.
void TControl::UpdateAnchorRules() {
  // A control being read takes its rules once, when it is loaded: each bound read would ask its
  // parent's client size of the system again.
  if (!parent_ || parent_->ControlState().Contains(csAligning) || ComponentState().Contains(csLoading)) return;
  anchor_bounds_ = BoundsRect();
  TRect client = parent_->ClientRect();
  anchor_parent_size_ = {client.Right, client.Bottom};
}

// When the parent has grown by dx = 20: anchored left and right, only Right moves (+20), so the
// control stretches. Anchored right only, both edges move +20. Anchored on neither side, both
// edges move 10 (dx / 2, truncated, so dx = 5 gives 2), which keeps the control centred. Anchored
// left only, nothing moves.
TRect TControl::AnchoredBounds(const TPoint& ParentSize) const {
  TRect r = anchor_bounds_;
  const int dx = ParentSize.X - anchor_parent_size_.X, dy = ParentSize.Y - anchor_parent_size_.Y;
  auto move = [](int32_t& lo, int32_t& hi, bool near_edge, bool far_edge, int delta) {
    if (near_edge && far_edge) hi += delta;
    else if (far_edge) lo += delta, hi += delta;
    else if (!near_edge) lo += delta / 2, hi += delta / 2;
  };
  move(r.Left, r.Right, anchors_.Contains(akLeft), anchors_.Contains(akRight), dx);
  move(r.Top, r.Bottom, anchors_.Contains(akTop), anchors_.Contains(akBottom), dy);
  return r;
}

// Switching AutoSize on resizes at once; switching it off keeps the current size.
void TControl::SetAutoSize(bool Value) {
  if (!vcl::Change(auto_size_, Value)) return;
  if (Value) AdjustSize();
}

// w and h start at the current size, and CanAutoSize may change them. The base version leaves them
// as they are, and then SetBounds changes only what the constraints require.
void TControl::AdjustSize() {
  if (ComponentState().Contains(csLoading) || !auto_size_) return;
  int w = width_, h = height_;
  if (CanAutoSize(w, h)) SetBounds(left_, top_, w, h);
}

bool TControl::CanAutoSize(int&, int&) { return true; }

// Alignment is not requested while the control is being destroyed.
void TControl::RequestAlign() {
  if (parent_ && !ComponentState().Contains(csDestroying)) parent_->AlignControl(this);
}

}  // namespace vcl
