// The panel: bevels, a border that keeps the children inside, and a centred caption.
#include "vcl/extctrls.h"

namespace vcl {

// Draws Width nested one-pixel rings, with the top and left sides in TopColor and the bottom and
// right sides in BottomColor. Each ring shrinks Rect by one pixel on every side, and on return
// Rect is the area inside the frame. Example: Rect 0,0,10,10 with Width 1 draws at columns 0 and 9
// and returns 1,1,9,9. A Width of 0 draws nothing and leaves Rect unchanged.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetStyle(psSolid);
  // Right and Bottom are exclusive, so they step in to the last pixel row and column before the
  // lines are drawn.
  --Rect.Bottom;
  --Rect.Right;
  for (int i = 0; i < Width; ++i) {
    Canvas->Pen()->SetColor(TopColor);
    Canvas->Polyline({{Rect.Left, Rect.Bottom}, {Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}});
    Canvas->Pen()->SetColor(BottomColor);
    // A GDI polyline leaves out its final point, so the bottom edge runs to Left - 1 in order to
    // reach the Left column.
    Canvas->Polyline({{Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom}, {Rect.Left - 1, Rect.Bottom}});
    Rect = {Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1};
  }
  // Puts back the exclusive right and bottom edges for the caller.
  ++Rect.Bottom;
  ++Rect.Right;
}

// The panel accepts child controls and is opaque, so nothing is painted behind it.
TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks,
                   csReplicatable});
  SetBounds(0, 0, 185, 41);
  SetParentColor(false);
  SetColor(clBtnFace);
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // A single border is a window extended style, which is why SetBorderStyle has to recreate the
  // window.
  if (border_style_ == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  // Without these class styles a resize does not repaint the whole panel. Resize invalidates it
  // instead, and only when full_repaint_ is set.
  Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

// This is the total thickness that Paint draws on each side. Example: border 2, outer raised,
// inner none and bevel width 1 give 3.
int TCustomPanel::FrameWidth() const {
  return border_width_ + (bevel_outer_ != bvNone ? bevel_width_ : 0) + (bevel_inner_ != bvNone ? bevel_width_ : 0);
}

// The frame width decides where aligned children go, so a bevel or border change realigns them as
// well as repainting.
void TCustomPanel::Changed() {
  Realign();
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  alignment_ = Value;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
  bevel_inner_ = Value;
  Changed();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
  bevel_outer_ = Value;
  Changed();
}

void TCustomPanel::SetBevelWidth(int Value) {
  // The bevel width is kept at 1 or more and the border width at 0 or more, so FrameWidth never
  // becomes negative.
  bevel_width_ = Value < 1 ? 1 : Value;
  Changed();
}

void TCustomPanel::SetBorderWidth(int Value) {
  border_width_ = Value < 0 ? 0 : Value;
  Changed();
}

void TCustomPanel::SetBorderStyle(TFormBorderStyle Value) {
  if (border_style_ == Value) return;
  // Any style other than bsSingle is stored as bsNone, the only two that CreateParams tells apart.
  border_style_ = Value == bsSingle ? bsSingle : bsNone;
  RecreateWnd();
}

void TCustomPanel::AlignControls(TControl* AControl, TRect& Rect) {
  const int w = FrameWidth();
  // Children are aligned inside the frame, FrameWidth pixels in from each edge.
  Rect = {Rect.Left + w, Rect.Top + w, Rect.Right - w, Rect.Bottom - w};
  inherited::AlignControls(AControl, Rect);
}

void TCustomPanel::SetShowCaption(bool Value) {
  show_caption_ = Value;
  Invalidate();
}

void TCustomPanel::Resize() {
  if (full_repaint_) Invalidate();
  inherited::Resize();
}

void TCustomPanel::CMTextChanged(TMessage& Message) {
  inherited::CMTextChanged(Message);
  Invalidate();
}

// Paints in the same order that FrameWidth adds up: outer bevel, then the border in the panel
// colour, then the inner bevel, then the fill, then the caption.
void TCustomPanel::Paint() {
  auto bevel_colors = [](TBevelCut cut, TColor& top, TColor& bottom) {
    top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
  };
  TRect r = ClientRect();
  TColor top, bottom;
  if (bevel_outer_ != bvNone) {
    bevel_colors(bevel_outer_, top, bottom);
    Frame3D(Canvas(), r, top, bottom, bevel_width_);
  }
  Frame3D(Canvas(), r, Color(), Color(), border_width_);
  if (bevel_inner_ != bvNone) {
    bevel_colors(bevel_inner_, top, bottom);
    Frame3D(Canvas(), r, top, bottom, bevel_width_);
  }
  // With ParentBackground the parent's colour shows through inside the frame.
  Canvas()->Brush()->SetColor(ParentBackground() && Parent() ? Parent()->Color() : Color());
  Canvas()->Brush()->SetStyle(bsSolid);
  Canvas()->FillRect(r);
  const String caption = Caption();
  if (caption.empty() || !show_caption_) return;
  // This table is indexed by alignment_, so its order has to follow the values of TAlignment.
  static constexpr UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  Canvas()->SetFont(Font());
  Canvas()->Brush()->SetStyle(bsClear);
  RECT text{r.Left, r.Top, r.Right, r.Bottom};
  // The caption is a single line, centred vertically, with the flags adjusted by
  // DrawTextBiDiModeFlags for the bidi mode.
  const UINT flags = static_cast<UINT>(
      DrawTextBiDiModeFlags(static_cast<int>(DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER | alignments[alignment_])));
  HDC dc = Canvas()->Handle();
  // A transparent background mode lets the text draw over the fill without a box behind it.
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, flags);
}

}  // namespace vcl
