// How a windowed control looks around and behind its client area: the bevel of its non-client
// area, the parent's background, double buffering taken from the parent, and the elements a
// custom style paints.
#include "vcl/change.h"
#include "vcl/controls_control.h"
#include "vcl/controls_wincontrol.h"

namespace vcl {

// ---- Bevel ------------------------------------------------------------------------------------

int TWinControl::BevelEdgeSize() const {
  if (bevel_kind_ == bkNone) return 0;
  return (bevel_inner_ != bvNone ? bevel_width_ : 0) + (bevel_outer_ != bvNone ? bevel_width_ : 0);
}

void TWinControl::BevelChanged() {
  if (HandleAllocated())
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::SetBevelEdges(TBevelEdges Value) {
  if (vcl::Change(bevel_edges_, Value)) BevelChanged();
}
void TWinControl::SetBevelInner(TBevelCut Value) {
  if (vcl::Change(bevel_inner_, Value)) BevelChanged();
}
void TWinControl::SetBevelOuter(TBevelCut Value) {
  if (vcl::Change(bevel_outer_, Value)) BevelChanged();
}
void TWinControl::SetBevelKind(TBevelKind Value) {
  if (vcl::Change(bevel_kind_, Value)) BevelChanged();
}
void TWinControl::SetBevelWidth(int Value) {
  if (vcl::Change(bevel_width_, Value < 1 ? 1 : Value)) BevelChanged();
}

void TWinControl::WMNCCalcSize(TMessage& Message) {
  DefaultHandler(Message);
  const int size = BevelEdgeSize();
  if (size == 0) return;
  // The proposed client rectangle comes first in both forms of the message.
  RECT& r = *reinterpret_cast<RECT*>(Message.LParam);
  if (bevel_edges_.Contains(beLeft)) r.left += size;
  if (bevel_edges_.Contains(beTop)) r.top += size;
  if (bevel_edges_.Contains(beRight)) r.right -= size;
  if (bevel_edges_.Contains(beBottom)) r.bottom -= size;
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
}

void TWinControl::WMNCPaint(TMessage& Message) {
  DefaultHandler(Message);
  const int size = BevelEdgeSize();
  if (size == 0) return;
  // The bevel lies just outside the client area, in window coordinates.
  RECT window, client;
  GetWindowRect(handle_, &window);
  GetClientRect(handle_, &client);
  MapWindowPoints(handle_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
  RECT r = client;
  UINT sides = 0;
  if (bevel_edges_.Contains(beLeft)) r.left -= size, sides |= BF_LEFT;
  if (bevel_edges_.Contains(beTop)) r.top -= size, sides |= BF_TOP;
  if (bevel_edges_.Contains(beRight)) r.right += size, sides |= BF_RIGHT;
  if (bevel_edges_.Contains(beBottom)) r.bottom += size, sides |= BF_BOTTOM;
  static const UINT inner[] = {0, BDR_SUNKENINNER, BDR_RAISEDINNER, 0};
  static const UINT outer[] = {0, BDR_SUNKENOUTER, BDR_RAISEDOUTER, 0};
  static const UINT kind[] = {0, 0, BF_SOFT, BF_FLAT};
  HDC dc = GetWindowDC(handle_);
  DrawEdge(dc, &r, inner[bevel_inner_] | outer[bevel_outer_], sides | kind[bevel_kind_] | (Ctl3D() ? 0 : BF_MONO));
  ReleaseDC(handle_, dc);
}

// ---- Parent background, double buffering, style elements ------------------------------------

void TWinControl::SetParentBackground(bool Value) {
  parent_background_set_ = true;
  if (ParentBackground() == Value) return;
  SetControlStyle(Value ? ControlStyle() + TControlStyle{csParentBackground} - TControlStyle{csOpaque}
                        : ControlStyle() - TControlStyle{csParentBackground} + TControlStyle{csOpaque});
  Invalidate();
}

void TWinControl::SetParentDoubleBuffered(bool Value) {
  if (!vcl::Change(parent_double_buffered_, Value)) return;
  if (!Value && Parent()) double_buffered_ = Parent()->DoubleBuffered();  // keeps what it had from the parent
  Invalidate();
}

void TControl::SetStyleElements(TStyleElements Value) {
  if (vcl::Change(style_elements_, Value)) Invalidate();
}

}  // namespace vcl
