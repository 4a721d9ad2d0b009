// The group box: a framed caption over the controls it holds, which it aligns below the caption.
#include "vcl/stdctrls.h"

namespace vcl {

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable});
  SetBounds(0, 0, 185, 105);
}

namespace {
// The height of a line of text in Font, measured on the screen (the box may have no window yet).
int TextLineHeight(TFont* Font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font->Handle());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return metrics.tmHeight;
}
}  // namespace

void TCustomGroupBox::AlignControls(TControl* AControl, TRect& Rect) {
  const int text_height = TextLineHeight(Font());
  Rect = {Rect.Left + 1, Rect.Top + text_height, Rect.Right - 1, Rect.Bottom - 1};
  inherited::AlignControls(AControl, Rect);
}

void TCustomGroupBox::Paint() {
  TCanvas* c = Canvas();
  c->SetFont(Font());
  c->Brush()->SetColor(Color());
  c->Brush()->SetStyle(bsSolid);
  c->FillRect(ClientRect());
  const int text_height = TextLineHeight(Font());
  RECT frame{0, text_height / 2 - 1, Width(), Height()};
  DrawEdge(c->Handle(), &frame, EDGE_ETCHED, BF_RECT);
  const String caption = Caption();
  if (caption.empty()) return;
  RECT text{0, 0, 0, 0};
  DrawTextW(c->Handle(), caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE);
  const int left = UseRightToLeftAlignment() ? Width() - 8 - text.right : 8;
  OffsetRect(&text, left, 0);
  c->Brush()->SetColor(Color());
  HDC dc = c->Handle();
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
  DrawTextW(dc, caption.c_str(), -1, &text, static_cast<UINT>(DrawTextBiDiModeFlags(DT_SINGLELINE)));
}

void TCustomGroupBox::CMTextChanged(TMessage& Message) {
  inherited::CMTextChanged(Message);
  Invalidate();
  Realign();
}

void TCustomGroupBox::CMDialogChar(TMessage& Message) {
  if (IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && CanFocus()) {
    SelectFirst();
    Message.Result = 1;
    return;
  }
  inherited::CMDialogChar(Message);
}

}  // namespace vcl
