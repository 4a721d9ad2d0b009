// The glyph and caption of the glyph buttons, and the speed button.
#include <algorithm>

#include "vcl/buttons.h"
#include "vcl/change.h"

namespace vcl {

// ---- TButtonGlyph ---------------------------------------------------------------------------

TButtonGlyph::TButtonGlyph() : glyph_(std::make_unique<TBitmap>()) {
  // The bitmap's own change events are passed on as the glyph's OnChange, so edits made through
  // Glyph() also reach the button.
  glyph_->OnChange = [this](TObject*) {
    if (OnChange) OnChange(nullptr);
  };
}

TButtonGlyph::~TButtonGlyph() = default;

void TButtonGlyph::SetGlyph(TBitmap* Value) {
  if (Value) glyph_->Assign(Value);
  else glyph_->SetSize(0, 0);
  // A glyph of equal square images gives their count.
  if (glyph_->Height() > 0 && glyph_->Width() % glyph_->Height() == 0) {
    // For example, 72 x 18 gives 4 and 36 x 18 gives 2. A width of 40 is not a multiple of 18, and
    // 90 x 18 would give 5; both leave NumGlyphs as it was. An empty glyph leaves it unchanged as
    // well.
    const int count = glyph_->Width() / glyph_->Height();
    if (count >= 1 && count <= 4) num_glyphs_ = count;
  }
}

void TButtonGlyph::SetNumGlyphs(TNumGlyphs Value) {
  // Values outside 1 to 4 are clamped, so 0 becomes 1 and 7 becomes 4.
  num_glyphs_ = std::clamp(Value, 1, 4);
  Changed();
}

void TButtonGlyph::Changed() {
  if (OnChange) OnChange(nullptr);
}

void TButtonGlyph::SetImages(TCustomImageList* Value, TComponent* Holder) {
  // Returning early on the same list avoids removing and registering the same free notification
  // twice.
  if (images_ == Value) return;
  // The holder is registered with the new list so that its Notification can call Forget when the
  // list is freed.
  if (images_) images_->RemoveFreeNotification(Holder);
  images_ = Value;
  if (images_) images_->FreeNotification(Holder);
  Changed();
}

void TButtonGlyph::Forget(TComponent* Freed) {
  if (Freed && Freed == images_) {
    images_ = nullptr;
    Changed();
  }
}

void TButtonGlyph::SetImageIndex(int Value) {
  if (vcl::Change(image_index_, Value)) Changed();
}

bool TButtonGlyph::UsesImageList() const {
  // The list is used only when ImageIndex is within 0 to Count-1. Otherwise, including the default
  // -1, the glyph bitmap is drawn.
  return images_ && image_index_ >= 0 && image_index_ < images_->Count();
}

void TButtonGlyph::DrawImage(TCanvas* Canvas, int X, int Y, TButtonState State) {
  // The image list draws its own disabled look from the enabled flag it is given.
  if (UsesImageList()) return images_->Draw(Canvas, X, Y, image_index_, State != bsDisabled);
  // num_glyphs_ is never below 1, so w is the width of one image.
  const int w = glyph_->Width() / num_glyphs_, h = glyph_->Height();
  // The state's value picks the image: bsUp 0, bsDisabled 1, bsDown 2, bsExclusive 3. For example,
  // with NumGlyphs 2, bsDown finds no third image and draws the first one.
  int index = static_cast<int>(State);
  const bool have_image = index < num_glyphs_;
  if (!have_image) index = 0;
  TBitmap image(w, h);
  image.Canvas()->CopyRect(Rect(0, 0, w, h), glyph_->Canvas(), Rect(index * w, 0, index * w + w, h));
  if (State == bsDisabled && !have_image) {
    // No disabled image of its own: the system's embossed look of the first one, its
    // transparent colour turned to the face colour first.
    TBitmap face(w, h);
    face.Canvas()->Brush()->SetColor(clBtnFace);
    face.Canvas()->FillRect(Rect(0, 0, w, h));
    image.SetTransparent(true);
    face.Canvas()->Draw(0, 0, &image);
    // DSS_DISABLED draws the face-coloured copy embossed at the glyph's place.
    DrawStateW(Canvas->Handle(), nullptr, nullptr, reinterpret_cast<LPARAM>(face.Handle()), 0, X, Y, w, h,
               DST_BITMAP | DSS_DISABLED);
    return;
  }
  // Images the glyph holds itself are drawn with the bottom-left colour left out.
  image.SetTransparent(true);
  Canvas->Draw(X, Y, &image);
}

void TButtonGlyph::Draw(TCanvas* Canvas, const TRect& Client, const TPoint& Offset, const String& Caption,
                        TButtonLayout Layout, int Margin, int Spacing, TButtonState State, bool ShowAccel) {
  const bool listed = UsesImageList();
  const bool has_glyph = listed || !glyph_->Empty();
  const TPoint glyph_size = listed      ? TPoint{images_->Width(), images_->Height()}
                            : has_glyph ? TPoint{glyph_->Width() / num_glyphs_, glyph_->Height()}
                                        : TPoint{0, 0};
  // DT_CALCRECT measures the caption on one line and leaves its size in right and bottom. An empty
  // caption stays 0 x 0.
  RECT text{0, 0, Client.Right - Client.Left, 0};
  // With ShowAccel an & underlines the next character; without it the & is drawn as it stands.
  const UINT prefix = ShowAccel ? 0 : DT_NOPREFIX;
  if (!Caption.empty()) DrawTextW(Canvas->Handle(), Caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE | prefix);
  const TPoint text_size{text.right, text.bottom};
  const bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
  const int client_extent = horizontal ? Client.Right - Client.Left : Client.Bottom - Client.Top;
  const int glyph_extent = horizontal ? glyph_size.X : glyph_size.Y;
  const int text_extent = horizontal ? text_size.X : text_size.Y;
  // Spacing counts only when both a glyph and a caption are drawn.
  const int spacing = has_glyph && !Caption.empty() ? Spacing : 0;
  const int total = glyph_extent + spacing + text_extent;
  // A Margin of -1 centres the whole block. Example: client 75, glyph 18, spacing 4 and text 30
  // give a total of 52 and a margin of (75-52)/2 = 11, so the glyph sits at 11 and the text at 33.
  const int margin = Margin < 0 ? (client_extent - total) / 2 : Margin;
  // Positions along the layout axis, measured from the client's start.
  int glyph_at, text_at;
  if (Layout == blGlyphLeft || Layout == blGlyphTop) {
    glyph_at = margin;
    text_at = margin + glyph_extent + spacing;
  } else {
    // Right and bottom layouts measure from the far end. With the same numbers, the glyph sits at
    // 75-11-18 = 46 and the text at 46-4-30 = 12.
    glyph_at = client_extent - margin - glyph_extent;
    text_at = glyph_at - spacing - text_extent;
  }
  TPoint glyph_pos, text_pos;
  if (horizontal) {
    // On the other axis the glyph and the text are each centred.
    glyph_pos = {glyph_at, (Client.Bottom - Client.Top - glyph_size.Y) / 2};
    text_pos = {text_at, (Client.Bottom - Client.Top - text_size.Y) / 2};
  } else {
    glyph_pos = {(Client.Right - Client.Left - glyph_size.X) / 2, glyph_at};
    text_pos = {(Client.Right - Client.Left - text_size.X) / 2, text_at};
  }
  // Positions become canvas coordinates, shifted by Offset while pressed.
  const int dx = Client.Left + Offset.X, dy = Client.Top + Offset.Y;
  if (has_glyph) DrawImage(Canvas, glyph_pos.X + dx, glyph_pos.Y + dy, State);
  if (Caption.empty()) return;
  HDC dc = Canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  RECT r{text_pos.X + dx, text_pos.Y + dy, text_pos.X + dx + text_size.X, text_pos.Y + dy + text_size.Y};
  // r is exactly the measured text size, so centring inside it does not move the text.
  const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | prefix;
  // A disabled caption is drawn in the highlight colour one pixel down and right, then in the
  // shadow colour at its place, for an etched look.
  if (State == bsDisabled) {
    OffsetRect(&r, 1, 1);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
    DrawTextW(dc, Caption.c_str(), -1, &r, flags);
    OffsetRect(&r, -1, -1);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
  }
  DrawTextW(dc, Caption.c_str(), -1, &r, flags);
}

// ---- TSpeedButton ---------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // The button reports its own click on release inside (Down and groups decide first).
  SetControlStyle({csCaptureMouse, csDoubleClicks});
  // The default size is 23 x 22.
  SetBounds(0, 0, 23, 22);
  SetParentFont(true);
  glyph_.OnChange = [this](TObject*) { Invalidate(); };
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove) glyph_.Forget(AComponent);
}

void TSpeedButton::SetFlat(bool Value) {
  if (!vcl::Change(flat_, Value)) return;
  // A flat button is not opaque, so whatever is behind it shows through. A button that is not flat
  // is opaque, and Paint fills its face.
  if (Value) SetControlStyle(ControlStyle() - TControlStyle{csOpaque});
  else SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
  Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
  // Only a button in a group can stay down; group 0 forces Value to false.
  if (group_index_ == 0) Value = false;
  if (Value == down_) return;
  // A down button whose group does not allow all up cannot be raised through SetDown. It comes up
  // only when another button of its group goes down, because Dispatch clears down_ directly.
  if (down_ && !allow_all_up_) return;
  down_ = Value;
  if (Value) {
    // bsExclusive draws the button pressed. The broadcast then raises the other buttons of the
    // group.
    state_ = bsExclusive;
    Invalidate();
    UpdateExclusive();
  } else {
    state_ = bsUp;
    Repaint();
  }
}

void TSpeedButton::SetGroupIndex(int Value) {
  // Broadcasting again makes the new group's buttons react: a down button there comes up if this
  // one is down.
  if (vcl::Change(group_index_, Value)) UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  // The broadcast hands this AllowAllUp to every other button of the group.
  if (vcl::Change(allow_all_up_, Value)) UpdateExclusive();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
  layout_ = Value;
  Invalidate();
}

void TSpeedButton::SetMargin(int Value) {
  margin_ = std::max(-1, Value);
  Invalidate();
}

void TSpeedButton::SetSpacing(int Value) {
  spacing_ = Value;
  Invalidate();
}

void TSpeedButton::UpdateExclusive() {
  // Buttons without a group or without a parent send nothing.
  if (group_index_ == 0 || !Parent()) return;
  TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(group_index_), reinterpret_cast<LPARAM>(this), 0};
  Parent()->Broadcast(m);
}

void TSpeedButton::Click() { inherited::Click(); }

void TSpeedButton::Paint() {
  TRect r = ClientRect();
  HDC dc = Canvas()->Handle();
  // bsDown and bsExclusive both draw the button pressed.
  const bool pressed = state_ == bsDown || state_ == bsExclusive;
  if (!flat_) {
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->FillRect(r);
    RECT edge{r.Left, r.Top, r.Right, r.Bottom};
    DrawEdge(dc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  } else if (pressed || (mouse_in_ && Enabled())) {
    RECT edge{r.Left, r.Top, r.Right, r.Bottom};
    DrawEdge(dc, &edge, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  }
  Canvas()->SetFont(Font());
  // A disabled button draws its disabled look whatever its state.
  const TButtonState state = Enabled() ? state_ : bsDisabled;
  const TPoint offset = pressed ? TPoint{1, 1} : TPoint{0, 0};
  glyph_.Draw(Canvas(), Rect(2, 2, r.Right - 2, r.Bottom - 2), offset, Caption(), layout_, margin_, spacing_, state,
              true);
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  // A button that is already down keeps its bsExclusive look while pressed.
  if (!down_) {
    state_ = bsDown;
    Invalidate();
  }
  // dragging_ ties the following MouseMove and MouseUp calls to this press.
  dragging_ = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  inherited::MouseMove(Shift, X, Y);
  if (!dragging_) return;
  const bool inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
  // For example, a button that is up and pressed shows bsUp when dragged out and bsDown when
  // dragged back in. A down button shows bsExclusive either way.
  const TButtonState wanted = inside ? (down_ ? bsExclusive : bsDown) : (down_ ? bsExclusive : bsUp);
  if (wanted != state_) {
    state_ = wanted;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (!dragging_ || Button != mbLeft) return;
  dragging_ = false;
  // Only a release inside the button counts as a click.
  const bool do_click = X >= 0 && X < Width() && Y >= 0 && Y < Height();
  if (group_index_ == 0) {
    state_ = bsUp;
    Invalidate();
  } else if (do_click) {
    // SetDown may refuse to raise the button; then down_ stays true and the bsExclusive look
    // remains.
    SetDown(!down_);
    // A button that came up loses its pressed look; one that went down already holds bsExclusive
    // from SetDown.
    if (!down_) state_ = bsUp;
    Invalidate();
  } else {
    state_ = down_ ? bsExclusive : bsUp;
    Invalidate();
  }
  // Click comes after the state has settled, so its handlers see the new Down.
  if (do_click) Click();
}

void TSpeedButton::CMMouseEnter(TMessage& Message) {
  inherited::CMMouseEnter(Message);
  mouse_in_ = true;
  // Only flat buttons look different with the pointer over them.
  if (flat_ && Enabled()) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage& Message) {
  inherited::CMMouseLeave(Message);
  mouse_in_ = false;
  if (flat_ && Enabled()) Invalidate();
}

void TSpeedButton::CMTextChanged(TMessage&) { Invalidate(); }

void TSpeedButton::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_BUTTONPRESSED) {
    auto* sender = reinterpret_cast<TSpeedButton*>(Message.LParam);
    // The message is handled only by the other buttons of the same group.
    if (static_cast<int>(Message.WParam) == group_index_ && sender != this) {
      // This button comes up only when the sender is down. It skips SetDown, whose AllowAllUp
      // check would keep it down.
      if (sender->down_ && down_) {
        down_ = false;
        state_ = bsUp;
        Invalidate();
      }
      allow_all_up_ = sender->allow_all_up_;
    }
    // Group messages stop here and never reach the inherited handler.
    return;
  }
  if (Message.Msg == CM_DIALOGCHAR) {
    // An accelerator character from the caption clicks the button when it is enabled, visible and
    // on a showing parent. Result 1 marks the character as used.
    if (IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && Enabled() && Visible() && Parent() &&
        Parent()->Showing()) {
      Click();
      Message.Result = 1;
    }
    return;
  }
  inherited::Dispatch(Message);
}

}  // namespace vcl
