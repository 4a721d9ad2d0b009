// The label: a windowless control that draws its caption, sizes itself to it and hands its
// accelerator key to the control it names.
#include <cwctype>

#include "vcl/change.h"
#include "vcl/stdctrls.h"

namespace vcl {

// Finds the first single ampersand that has a character after it and compares that character
// without regard to case. "&&" is skipped as text and a trailing "&" is never read, so "Save &&
// E&xit" matches 'x' or 'X', and a caption with no marker matches nothing.
bool IsAccel(wchar_t Key, const String& Caption) {
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != L'&') continue;
    if (Caption[i + 1] == L'&') {
      ++i;  // "&&" is a plain ampersand
      continue;
    }
    return std::towupper(Caption[i + 1]) == std::towupper(Key);
  }
  return false;
}

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  // csOpaque says the label paints its whole area; SetTransparent removes it.
  SetControlStyle(ControlStyle() + TControlStyle{csOpaque, csReplicatable});
  SetBounds(0, 0, 65, 17);
  // TControl's setter is used, which bypasses this class's SetAutoSize and its AdjustBounds while
  // the label is still being built.
  TControl::SetAutoSize(true);
}

// Clearing the focus control removes the free notification the label registered with it.
TCustomLabel::~TCustomLabel() { SetFocusControl(nullptr); }

void TCustomLabel::DoDrawText(TRect& Rect, UINT Flags) {
  String text = Caption();
  const bool measuring = Flags & DT_CALCRECT;
  // An empty caption, or a lone "&" that draws nothing, is measured as a space, so an auto-sized
  // label keeps one line's height.
  if (measuring && (text.empty() || (show_accel_char_ && text == L"&"))) text += L" ";
  // Without ShowAccelChar, ampersands are drawn as they stand.
  if (!show_accel_char_) Flags |= DT_NOPREFIX;
  Flags = static_cast<UINT>(DrawTextBiDiModeFlags(static_cast<int>(Flags)));
  Canvas()->SetFont(Font());
  HDC dc = Canvas()->Handle();
  RECT r{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
  // Disabled text is drawn twice: in highlight shifted one pixel down and right, then in shadow at
  // its true place, which gives an etched look. Measuring takes one plain pass.
  if (!Enabled() && !measuring) {
    SetBkMode(dc, TRANSPARENT);
    OffsetRect(&r, 1, 1);
    Canvas()->Font()->SetColor(clBtnHighlight);
    DrawTextW(Canvas()->Handle(), text.c_str(), static_cast<int>(text.size()), &r, Flags);
    OffsetRect(&r, -1, -1);
    Canvas()->Font()->SetColor(clBtnShadow);
    DrawTextW(Canvas()->Handle(), text.c_str(), static_cast<int>(text.size()), &r, Flags);
  } else {
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, Flags);
  }
  // With DT_CALCRECT, the rectangle handed back is the measured size.
  Rect = {r.left, r.top, r.right, r.bottom};
}

void TCustomLabel::Paint() {
  // Indexed by alignment_, in the order left, right, centre.
  static constexpr UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  TRect r = ClientRect();
  if (!Transparent()) {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->FillRect(r);
  }
  Canvas()->Brush()->SetStyle(bsClear);
  UINT flags = DT_EXPANDTABS | (word_wrap_ ? DT_WORDBREAK : 0) | alignments[alignment_];
  if (layout_ != tlTop) {
    TRect measured = r;
    DoDrawText(measured, flags | DT_CALCRECT);
    const int h = measured.Bottom - measured.Top;
    // Bottom puts the text's top at the client bottom minus its height; centre puts it at half the
    // spare height, e.g. 40 high with 16 of text gives 12.
    r.Top = layout_ == tlBottom ? r.Bottom - h : (r.Bottom - r.Top - h) / 2;
  }
  DoDrawText(r, flags);
}

void TCustomLabel::AdjustBounds() {
  // While loading, sizing waits for Loaded, which calls this again.
  if (ComponentState().Contains(csLoading) || !AutoSize()) return;
  HDC dc = GetDC(nullptr);
  TRect r = ClientRect();
  // Measured through the label's canvas on a screen DC, so no window of the label's own is needed.
  static_cast<TControlCanvas*>(Canvas())->PaintOn(dc, [&] {
    DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (word_wrap_ ? DT_WORDBREAK : 0));
  });
  ReleaseDC(nullptr, dc);
  int x = Left();
  const int w = r.Right - r.Left;
  // The aligned edge stays put: a right-justified label at left 10, 100 wide, that now needs only
  // 60 moves to 50.
  if (alignment_ == taRightJustify) x += Width() - w;
  else if (alignment_ == taCenter) x += (Width() - w) / 2;
  SetBounds(x, Top(), w, r.Bottom - r.Top);
}

void TCustomLabel::SetAutoSize(bool Value) {
  if (AutoSize() == Value) return;
  inherited::SetAutoSize(Value);
  AdjustBounds();
}

void TCustomLabel::Loaded() {
  inherited::Loaded();
  AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (vcl::Change(alignment_, Value)) Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (vcl::Change(layout_, Value)) Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (!vcl::Change(word_wrap_, Value)) return;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (!vcl::Change(show_accel_char_, Value)) return;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (Transparent() == Value) return;
  if (Value) SetControlStyle(ControlStyle() - TControlStyle{csOpaque});
  else SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
  if (focus_control_ == Value) return;
  if (focus_control_) focus_control_->RemoveFreeNotification(this);
  focus_control_ = Value;
  // The focus control reports its freeing through Notification, so the pointer is cleared before
  // it could dangle.
  if (Value) Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Cleared when the focus control goes.
  if (Operation == opRemove && AComponent == focus_control_) focus_control_ = nullptr;
}

void TCustomLabel::CMTextChanged(TMessage&) {
  Invalidate();
  AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
  inherited::CMFontChanged(Message);
  AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage& Message) {
  // The accelerator moves focus to FocusControl only when the label is enabled, shows its
  // accelerator and the target can take focus; otherwise Result is left as it came.
  if (focus_control_ && Enabled() && show_accel_char_ && IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) &&
      focus_control_->CanFocus()) {
    focus_control_->SetFocus();
    Message.Result = 1;
  }
}

}  // namespace vcl
