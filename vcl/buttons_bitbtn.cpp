// The bitmap button: an owner-drawn system button with a glyph, and its standard kinds.
#include "vcl/buttons.h"
#include "vcl/forms.h"

namespace vcl {

namespace {

// One row per button kind. kinds is indexed by the TBitBtnKind value itself, so its rows must stay
// in the enum's order, from bkCustom at index 0 to bkAll at index 10, and Kind must be one of
// those eleven values.
struct KindInfo {
  const wchar_t* caption;
  int modal_result;
};
// Modal results by kind: mrOk 1, mrCancel 2, mrAbort 3, mrRetry 4, mrIgnore 5, mrYes 6, mrNo 7,
// mrAll 8.
constexpr KindInfo kinds[] = {{L"", 0},       {L"OK", 1},      {L"Cancel", 2},  {L"&Help", 0},
                              {L"&Yes", 6},   {L"&No", 7},     {L"&Close", 0},  {L"Abort", 3},
                              {L"&Retry", 4}, {L"&Ignore", 5}, {L"&All", 8}};

// Several kinds share a mark: OK and Yes draw a check, and Cancel, No and Abort draw a cross.
enum class Mark { none, check, cross, question, door, arrow, skip, checks };

// bkCustom and any unlisted value reach the default case and get no mark.
Mark MarkOf(TBitBtnKind Kind) {
  switch (Kind) {
    case bkOK:
    case bkYes: return Mark::check;
    case bkCancel:
    case bkNo:
    case bkAbort: return Mark::cross;
    case bkHelp: return Mark::question;
    case bkClose: return Mark::door;
    case bkRetry: return Mark::arrow;
    case bkIgnore: return Mark::skip;
    case bkAll: return Mark::checks;
    default: return Mark::none;
  }
}

// Draws one 18 x 18 image of a kind's mark at X in the colour given.
void DrawMark(TCanvas* Canvas, Mark M, int X, TColor Color) {
  // The brush takes the mark's colour as well, so the filled rectangles of the question mark's dot
  // and the door's knob come out solid.
  Canvas->Pen()->SetColor(Color);
  Canvas->Pen()->SetWidth(2);
  Canvas->Brush()->SetColor(Color);
  // Each line is a polyline drawn with the two-pixel pen set above.
  auto line = [&](std::initializer_list<TPoint> points) { Canvas->Polyline(points); };
  switch (M) {
    case Mark::check: line({{X + 3, 9}, {X + 7, 13}, {X + 15, 4}}); break;
    case Mark::checks:
      line({{X + 1, 9}, {X + 4, 12}, {X + 10, 5}});
      line({{X + 7, 9}, {X + 10, 12}, {X + 16, 5}});
      break;
    case Mark::cross:
      line({{X + 4, 4}, {X + 14, 14}});
      line({{X + 14, 4}, {X + 4, 14}});
      break;
    case Mark::question:
      line({{X + 5, 6}, {X + 7, 3}, {X + 11, 3}, {X + 13, 6}, {X + 9, 10}, {X + 9, 12}});
      Canvas->Rectangle(X + 8, 14, X + 11, 17);
      break;
    case Mark::door:
      // The door's outline uses a clear brush so that only its frame shows. The brush is then set
      // back to solid for the knob, a small rectangle from X+10 to X+12 and from 9 to 11.
      Canvas->Brush()->SetStyle(bsClear);
      Canvas->Rectangle(X + 5, 2, X + 14, 17);
      Canvas->Brush()->SetStyle(bsSolid);
      Canvas->Rectangle(X + 10, 9, X + 12, 11);
      break;
    case Mark::arrow: line({{X + 14, 8}, {X + 11, 4}, {X + 5, 4}, {X + 3, 9}, {X + 5, 14}, {X + 12, 14}}); break;
    case Mark::skip:
      line({{X + 3, 4}, {X + 9, 9}, {X + 3, 14}});
      line({{X + 9, 4}, {X + 15, 9}, {X + 9, 14}});
      break;
    case Mark::none: break;
  }
  // The pen width goes back to 1 so that later drawing on this canvas is not thick.
  Canvas->Pen()->SetWidth(1);
}

// The two-image glyph of a kind: the mark in its colour, then in grey for the disabled look, on a
// transparent olive ground (the bottom-left pixel).
void MakeKindGlyph(TBitBtnKind Kind, TBitmap* Glyph) {
  const Mark m = MarkOf(Kind);
  // A kind without a mark gets an empty 0 x 0 glyph.
  if (m == Mark::none) {
    Glyph->SetSize(0, 0);
    return;
  }
  // Two 18-pixel images sit side by side: the coloured up image from x 0 and the grey disabled
  // image from x 18. With NumGlyphs 2, bsDisabled (index 1) finds its own image instead of the
  // embossed fallback.
  Glyph->SetSize(36, 18);
  TCanvas* c = Glyph->Canvas();
  // None of the marks reaches pixel (0, 17), so the bottom-left pixel stays olive and marks the
  // transparent colour.
  c->Brush()->SetColor(clOlive);
  c->FillRect(Rect(0, 0, 36, 18));
  // Checks are green, crosses maroon, and the question, door, arrow and skip marks navy.
  const TColor color = m == Mark::check || m == Mark::checks ? clGreen : m == Mark::cross ? clMaroon : clNavy;
  DrawMark(c, m, 0, color);
  DrawMark(c, m, 18, clGray);
}

}  // namespace

String BitBtnCaption(TBitBtnKind Kind) { return kinds[Kind].caption; }
int BitBtnModalResult(TBitBtnKind Kind) { return kinds[Kind].modal_result; }

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
  canvas_.SetControl(this);
  // Any glyph change while a standard kind is set counts as a modification, so a later Kind()
  // reports bkCustom.
  glyph_.OnChange = [this](TObject*) {
    if (kind_ != bkCustom) modified_glyph_ = true;
    Invalidate();
  };
}

TBitBtn::~TBitBtn() { canvas_.FreeHandle(); }

void TBitBtn::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Forget clears the image list only when it is the component being removed, and ignores every
  // other component.
  if (Operation == opRemove) glyph_.Forget(AComponent);
}

void TBitBtn::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // Replacing the button-type bits with BS_OWNERDRAW makes the system ask for drawing; that
  // request arrives as CN_DRAWITEM in Dispatch.
  Params.Style = (Params.Style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
}

void TBitBtn::SetGlyph(TBitmap* Value) {
  glyph_.SetGlyph(Value);
  // A glyph set from outside always counts as modified, even under bkCustom. This lets SetKind
  // with the current kind rebuild the standard glyph.
  modified_glyph_ = true;
  Invalidate();
}

void TBitBtn::SetNumGlyphs(TNumGlyphs Value) { glyph_.SetNumGlyphs(Value); }

TBitBtnKind TBitBtn::Kind() {
  // A standard kind whose modal result, Default, Cancel or glyph was changed is custom now.
  if (kind_ != bkCustom) {
    // OK and Yes are the default kinds, and Cancel and No the cancel kinds. For example, bkOK with
    // Default turned off no longer matches. Kind() overwrites kind_ here, so once a kind is found
    // changed it stays bkCustom.
    const bool default_kind = kind_ == bkOK || kind_ == bkYes;
    const bool cancel_kind = kind_ == bkCancel || kind_ == bkNo;
    if (default_kind != Default() || cancel_kind != Cancel() || ModalResult() != BitBtnModalResult(kind_) ||
        modified_glyph_)
      kind_ = bkCustom;
  }
  return kind_;
}

void TBitBtn::SetKind(TBitBtnKind Value) {
  // Setting the same kind again does nothing unless its glyph was modified.
  if (Value == kind_ && !modified_glyph_) return;
  if (Value != bkCustom) {
    SetDefault(Value == bkOK || Value == bkYes);
    SetCancel(Value == bkCancel || Value == bkNo);
    // While the form is loading, the stored caption is kept; only an empty caption takes the
    // kind's caption.
    if (!ComponentState().Contains(csLoading) || Caption().empty()) SetCaption(BitBtnCaption(Value));
    SetModalResult(BitBtnModalResult(Value));
    // A local bitmap receives the mark and is handed to SetGlyph, which assigns it to the button's
    // own glyph.
    TBitmap glyph;
    MakeKindGlyph(Value, &glyph);
    glyph_.SetGlyph(&glyph);
    glyph_.SetNumGlyphs(2);
    // This must follow SetGlyph and SetNumGlyphs, because their change events set the flag again
    // when the previous kind was standard.
    modified_glyph_ = false;
  }
  // bkCustom leaves the caption, glyph, Default, Cancel and modal result as they are.
  kind_ = Value;
  Invalidate();
}

bool TBitBtn::IsCustomCaption() const { return kind_ == bkCustom || Caption() != BitBtnCaption(kind_); }

bool TBitBtn::IsModalResultStored() const {
  // For example, bkOK with modal result 1 stores nothing, while bkOK with 2, or bkCustom with any
  // nonzero result, stores it.
  return kind_ == bkCustom ? ModalResult() != 0 : ModalResult() != BitBtnModalResult(kind_);
}

void TBitBtn::SetLayout(TButtonLayout Value) {
  layout_ = Value;
  Invalidate();
}

void TBitBtn::SetMargin(int Value) {
  // Any value below -1 becomes -1, which centres the glyph and caption.
  margin_ = Value < -1 ? -1 : Value;
  Invalidate();
}

void TBitBtn::SetSpacing(int Value) {
  spacing_ = Value;
  Invalidate();
}

void TBitBtn::Click() {
  // The Close kind closes its form (unless a modal result does that).
  if (kind_ == bkClose && ModalResult() == 0) {
    if (TCustomForm* form = GetParentForm(this)) {
      form->Close();
      return inherited::Click();
    }
  }
  inherited::Click();
}

void TBitBtn::DrawItem(const DRAWITEMSTRUCT& Item) {
  const bool pressed = Item.itemState & ODS_SELECTED;
  const bool focused = Item.itemState & ODS_FOCUS;
  // A focused button gets the same black frame as the default button.
  const bool is_default = Default() || focused;
  RECT r = Item.rcItem;
  canvas_.PaintOn(Item.hDC, [&] {
    HDC dc = Item.hDC;
    canvas_.Brush()->SetColor(clBtnFace);
    canvas_.FillRect(Rect(r.left, r.top, r.right, r.bottom));
    // The frame takes one pixel, so r shrinks by one and the push-button face is drawn inside it.
    if (is_default) {
      FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      InflateRect(&r, -1, -1);
    }
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED | DFCS_FLAT : 0));
    canvas_.SetFont(Font());
    const TButtonState state = !Enabled() ? bsDisabled : pressed ? bsDown : bsUp;
    // Content sits two pixels inside the face and moves by (1, 1) while the button is pressed.
    const TRect client = Rect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
    glyph_.Draw(&canvas_, client, pressed ? TPoint{1, 1} : TPoint{0, 0}, Caption(), layout_, margin_, spacing_, state,
                true);
    // The focus rectangle lies three pixels inside the frame and is drawn last, over the caption.
    if (focused) {
      RECT f{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
      DrawFocusRect(dc, &f);
    }
  });
}

void TBitBtn::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_DRAWITEM:
      DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam));
      Message.Result = TRUE;
      return;
    case WM_LBUTTONDBLCLK:
      // An owner-drawn button reports a double click instead of a second click.
      Message.Msg = WM_LBUTTONDOWN;
      return inherited::Dispatch(Message);
    default: return inherited::Dispatch(Message);
  }
}

}  // namespace vcl
