// The list box and the combo box over the system's LISTBOX and COMBOBOX classes, and the items
// both keep.
#include <algorithm>
#include <atomic>

#include "vcl/change.h"
#include "vcl/free_watch.h"
#include "vcl/stdctrls.h"

namespace vcl {

namespace {

// These are the add, insert, delete and reset messages in that order, so one TControlItems drives
// either a list box or a combo box.
constexpr TControlItems::Messages kListBoxMessages{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT};
constexpr TControlItems::Messages kComboBoxMessages{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT};

// Owner-drawn lists ask their parent for item heights by control identifier: each such window
// gets an identifier of its own.
HMENU NextControlId() {
  // One counter shared by every such window; it is atomic so concurrent creation never hands out
  // the same value twice in a cycle.
  static std::atomic<uint16_t> next{0x4000};
  uint16_t id = ++next;
  // After the 16-bit counter wraps to 0, that value is skipped and the next one is used.
  if (id == 0) id = ++next;
  // A child window's menu argument carries its control identifier.
  return reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
}

void CreateWithControlId(const TCreateParams& Params) {
  // Creates the window from Params, passing a fresh identifier in the menu argument.
  CreateWindowExW(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style, Params.X,
                  Params.Y, Params.Width, Params.Height, Params.WndParent, NextControlId(),
                  Params.WindowClass.hInstance, Params.Param);
}

}  // namespace

// ---- TControlItems --------------------------------------------------------------------------

HWND TControlItems::Window() const { return control_->HandleAllocated() ? control_->Handle() : nullptr; }

// Limit is exclusive: Insert passes Count + 1 so that Index == Count, an append, passes.
void TControlItems::CheckIndex(int Index, int Limit) const {
  if (Index < 0 || Index >= Limit) Error(L"List index out of bounds (%d)", Index);
}

String TControlItems::Get(int Index) const {
  CheckIndex(Index, GetCount());
  return items_[static_cast<size_t>(Index)].first;
}

TObject* TControlItems::GetObject(int Index) const {
  CheckIndex(Index, GetCount());
  return items_[static_cast<size_t>(Index)].second;
}

void TControlItems::PutObject(int Index, TObject* AObject) {
  CheckIndex(Index, GetCount());
  items_[static_cast<size_t>(Index)].second = AObject;
}

void TControlItems::Insert(int Index, const String& S) {
  // With 3 items, indices 0 to 3 are accepted.
  CheckIndex(Index, GetCount() + 1);
  // The item goes into items_ first, with no object attached.
  items_.insert(items_.begin() + Index, {S, nullptr});
  if (HWND wnd = Window()) {
    // A negative answer means the window refused the string; the local insert is undone so items_
    // and the window keep the same lines.
    if (SendMessageW(wnd, msgs_.insert, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str())) < 0) {
      items_.erase(items_.begin() + Index);
      throw EOutOfResources(L"Insufficient space for the list item");
    }
  }
}

int TControlItems::Add(const String& S) {
  // Unsorted lists take the inherited Add.
  if (!sorted_) return inherited::Add(S);
  int index = 0;
  while (index < GetCount() && CompareText(items_[static_cast<size_t>(index)].first, S) <= 0) ++index;
  Insert(index, S);
  return index;
}

void TControlItems::SetSorted(bool Value) {
  // Turning sorting off keeps the current order; only turning it on sorts.
  if (!vcl::Change(sorted_, Value) || !Value) return;
  // A stable sort keeps equal lines in their old order, as Add does; each object moves with its
  // string because they are stored as pairs.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return CompareText(a.first, b.first) < 0; });
  // The window still holds the old order, so it is refilled from items_.
  if (HWND wnd = Window()) CopyToWindow(wnd);
}

void TControlItems::Delete(int Index) {
  CheckIndex(Index, GetCount());
  items_.erase(items_.begin() + Index);
  // The window's line is removed at the same index, so both lists stay aligned.
  if (HWND wnd = Window()) SendMessageW(wnd, msgs_.remove, static_cast<WPARAM>(Index), 0);
}

void TControlItems::Clear() {
  items_.clear();
  if (HWND wnd = Window()) SendMessageW(wnd, msgs_.reset, 0, 0);
}

void TControlItems::Put(int Index, const String& S) {
  CheckIndex(Index, GetCount());
  TObject* object = items_[static_cast<size_t>(Index)].second;
  HWND wnd = Window();
  // Delete and insert would drop the window's selection, so it is read first; the list box or
  // combo box message is chosen by which message set this list was built with.
  const LRESULT selected = wnd ? control_->Perform(msgs_.add == LB_ADDSTRING ? LB_GETCURSEL : CB_GETCURSEL) : -1;
  Delete(Index);
  InsertObject(Index, S, object);
  // The selection is put back only if the replaced line was the selected one.
  if (wnd && selected == Index)
    control_->Perform(msgs_.add == LB_ADDSTRING ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(Index));
}

void TControlItems::CopyToWindow(HWND Wnd) const {
  // The window is emptied and refilled in items_ order, so window indices equal items_ indices;
  // objects stay only in items_.
  SendMessageW(Wnd, msgs_.reset, 0, 0);
  for (const auto& item : items_) SendMessageW(Wnd, msgs_.add, 0, reinterpret_cast<LPARAM>(item.first.c_str()));
}

// ---- Owner drawing --------------------------------------------------------------------------

namespace detail {

// What the list box and the combo box answer alike: the reflected colour messages, CN_DRAWITEM
// through the control's DrawItem and CN_MEASUREITEM through its MeasureItem.
struct OwnerDrawnList {
  // Returns true when the message was handled, so the caller goes no further.
  template <class List>
  static bool Dispatch(List& Control, TMessage& Message, bool VariableHeight) {
    if (AnswerCtlColor(&Control, Message)) return true;
    switch (Message.Msg) {
      case CN_DRAWITEM: DrawItemMessage(Control, Message); return true;
      case CN_MEASUREITEM: MeasureItemMessage(Control, Message, VariableHeight); return true;
      default: return false;
    }
  }

  // OnDrawItem when assigned, else the item's text on a filled line.
  template <class List>
  static void DefaultDrawItem(List& Control, int Index, const TRect& Rect, TOwnerDrawState State) {
    // An assigned OnDrawItem replaces the default drawing entirely.
    if (Control.OnDrawItem) return Control.OnDrawItem(&Control, Index, Rect, State);
    TCanvas& canvas = Control.canvas_;
    // The fill uses the canvas brush as DrawItemMessage set it, in highlight colour when the line
    // is selected.
    canvas.FillRect(Rect);
    // For an index outside the items, such as -1 for an empty list, only the background is filled.
    if (Index >= 0 && Index < Control.items_->Count())
      canvas.TextOut(Rect.Left + 2, Rect.Top, Control.items_->Strings(Index));
  }

  template <class List>
  static void DefaultMeasureItem(List& Control, int Index, int& Height) {
    // Height arrives as the fixed item height and stays unchanged without a handler.
    if (Control.OnMeasureItem) Control.OnMeasureItem(&Control, Index, Height);
  }

 private:
  // The item drawn on the control's canvas with the control's font and brush, the selected item
  // in the highlight colours, the focus rectangle after DrawItem.
  template <class List>
  static void DrawItemMessage(List& Control, TMessage& Message) {
    // For this message, LParam points to the DRAWITEMSTRUCT the system sent.
    const auto& item = *reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    const TOwnerDrawState state = OwnerDrawStateOf(item.itemState);
    const TRect r{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    TControlCanvas& canvas = Control.canvas_;
    // The DC's state is saved and restored around drawing, so the font and brush the canvas
    // selects into it do not stay in the system's DC.
    const int saved = SaveDC(item.hDC);
    // Font and brush are reassigned for each item, so highlight colours from a selected item do
    // not carry into the next one.
    canvas.Font()->Assign(Control.Font());
    canvas.Brush()->Assign(Control.Brush());
    // PaintOn binds the canvas to the item's DC for the duration of the lambda.
    canvas.PaintOn(item.hDC, [&] {
      if (state.Contains(odSelected)) {
        canvas.Brush()->SetColor(clHighlight);
        canvas.Font()->SetColor(clHighlightText);
      }
      // DrawItem is the overridable step; its default goes to DefaultDrawItem.
      Control.DrawItem(static_cast<int>(item.itemID), r, state);
      // The focus rectangle is drawn after the item so it lies on top, unless the state asks for
      // none.
      if (state.Contains(odFocused) && !state.Contains(odNoFocusRect)) canvas.DrawFocusRect(r);
    });
    RestoreDC(item.hDC, saved);
    // TRUE tells the system the item was drawn.
    Message.Result = TRUE;
  }

  // The fixed height, or for variable heights what MeasureItem makes of it (not for the
  // selection field of a combo box, item -1).
  template <class List>
  static void MeasureItemMessage(List& Control, TMessage& Message, bool VariableHeight) {
    auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    // Every item starts at the fixed height; fixed styles keep it.
    int height = Control.item_height_;
    // Item -1 is a combo box's selection field, which always gets the fixed height without
    // MeasureItem.
    if (VariableHeight && item.itemID != static_cast<UINT>(-1))
      Control.MeasureItem(static_cast<int>(item.itemID), height);
    // The measured height goes back to the system in the same MEASUREITEMSTRUCT.
    item.itemHeight = static_cast<UINT>(height);
    Message.Result = TRUE;
  }
};

}  // namespace detail

// ---- TCustomListBox -------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TControlItems>(this, kListBoxMessages)) {
  // A new list box starts 121 by 97 pixels, in the window colour rather than its parent's.
  SetControlStyle({csSetCaption, csDoubleClicks});
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  // The canvas is bound to this control; owner drawing paints through it.
  canvas_.SetControl(this);
}

// The canvas's handle is released while the control still exists.
TCustomListBox::~TCustomListBox() { canvas_.FreeHandle(); }

void TCustomListBox::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, L"LISTBOX");
  // LBS_HASSTRINGS keeps the strings in the window even when owner-drawn, and LBS_NOTIFY makes it
  // send the LBN_SELCHANGE and LBN_DBLCLK codes CNCommand handles.
  Params.Style |= WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS;
  // Without integral height, the window is not shrunk to show only whole lines.
  if (!integral_height_) Params.Style |= LBS_NOINTEGRALHEIGHT;
  if (style_ == lbOwnerDrawFixed) Params.Style |= LBS_OWNERDRAWFIXED;
  if (style_ == lbOwnerDrawVariable) Params.Style |= LBS_OWNERDRAWVARIABLE;
  // A sunken client edge frames the list.
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

bool TCustomListBox::Sorted() const { return items_->Sorted(); }

void TCustomListBox::SetSorted(bool Value) {
  // Sorting changes indices, so the selected line is remembered by its text and looked up again
  // afterwards.
  const int selected = ItemIndex();
  const String line = selected >= 0 ? items_->Strings(selected) : String();
  items_->SetSorted(Value);
  if (selected >= 0) SetItemIndex(items_->IndexOf(line));
}

void TCustomListBox::SetIntegralHeight(bool Value) {
  // The integral-height bit is fixed at creation, so a change needs a new window.
  if (vcl::Change(integral_height_, Value)) RecreateWnd();
}

void TCustomListBox::CreateWnd() {
  inherited::CreateWnd();
  // The new window starts empty; the lines kept in items_ through recreation are copied in, then
  // the selection saved by DestroyWnd is restored.
  items_->CopyToWindow(Handle());
  if (style_ == lbStandard) {
    // Owner-drawn styles get their heights through CN_MEASUREITEM, so only the standard style sets
    // a height here.
    if (item_height_ > 0) SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, item_height_);
  }
  // An item_index_ of -1 clears the selection.
  SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(item_index_), 0);
}

// Owner-drawn heights are asked of the parent by control identifier, so each list box gets its
// own.
void TCustomListBox::CreateWindowHandle(const TCreateParams& Params) { CreateWithControlId(Params); }

void TCustomListBox::DestroyWnd() {
  // The selection is read from the window before it goes, so a recreated window keeps it.
  item_index_ = ItemIndex();
  inherited::DestroyWnd();
}

int TCustomListBox::ItemIndex() {
  // With a window, the window is the authority; without one, the cached index is.
  return HandleAllocated() ? static_cast<int>(SendMessageW(Handle(), LB_GETCURSEL, 0, 0)) : item_index_;
}

void TCustomListBox::SetItemIndex(int Value) {
  // Out-of-range values mean no selection: with 5 lines, SetItemIndex(5) gives -1.
  if (Value < -1 || Value >= Count()) Value = -1;
  item_index_ = Value;
  if (HandleAllocated()) SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

int TCustomListBox::ItemHeight() {
  if (HandleAllocated() && style_ == lbStandard)
    return static_cast<int>(SendMessageW(Handle(), LB_GETITEMHEIGHT, 0, 0));
  return item_height_;
}

void TCustomListBox::SetItemHeight(int Value) {
  // Zero, negative and unchanged heights are ignored.
  if (Value <= 0 || item_height_ == Value) return;
  item_height_ = Value;
  if (!HandleAllocated()) return;
  // A standard list changes its height live; owner-drawn heights are asked only at creation, so
  // the window is recreated.
  if (style_ == lbStandard) SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, Value);
  else RecreateWnd();
  Invalidate();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
  if (vcl::Change(style_, Value)) RecreateWnd();
}

int TCustomListBox::TopIndex() { return static_cast<int>(SendMessageW(Handle(), LB_GETTOPINDEX, 0, 0)); }

void TCustomListBox::SetTopIndex(int Value) { SendMessageW(Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0); }

int TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) {
  // LB_ITEMFROMPOINT answers with the nearest index in the low word and a nonzero high word when
  // the point is outside the client area.
  const LRESULT r = SendMessageW(Handle(), LB_ITEMFROMPOINT, 0, PointToLParam({Pos.X, Pos.Y}));
  const int index = LOWORD(r);
  if (HIWORD(r) == 0) return index;  // inside a line
  // With Existing, a point outside gives -1; otherwise it gives the nearest line.
  if (Existing) return -1;
  return index;
}

TRect TCustomListBox::ItemRect(int Index) {
  RECT r{};
  if (Index == 0 || Index < Count()) SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
  else if (Index == Count()) {
    // One past the last line gives the rectangle just below it: a last line spanning 80 to 96
    // gives 96 to 112.
    SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(Index - 1), reinterpret_cast<LPARAM>(&r));
    OffsetRect(&r, 0, r.bottom - r.top);
  }
  return {r.left, r.top, r.right, r.bottom};
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  detail::OwnerDrawnList::DefaultDrawItem(*this, Index, Rect, State);
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
  detail::OwnerDrawnList::DefaultMeasureItem(*this, Index, Height);
}

void TCustomListBox::CNCommand(TMessage& Message) {
  switch (HIWORD(Message.WParam)) {
    // A selection change is reported as Click, and a double-click as DblClick.
    case LBN_SELCHANGE: return Click();
    case LBN_DBLCLK: return DblClick();
    default: break;
  }
}

void TCustomListBox::Dispatch(TMessage& Message) {
  // Only lbOwnerDrawVariable measures each line; the other styles get the fixed height.
  if (detail::OwnerDrawnList::Dispatch(*this, Message, style_ == lbOwnerDrawVariable)) return;
  // CN_COMMAND never reaches the inherited handler.
  if (Message.Msg == CN_COMMAND) return CNCommand(Message);
  inherited::Dispatch(Message);
}

// ---- TCustomComboBox ------------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TControlItems>(this, kComboBoxMessages)) {
  // A new combo box starts 145 by 21 pixels, with a fixed height, in the window colour.
  SetControlStyle({csSetCaption, csDoubleClicks, csFixedHeight});
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  canvas_.SetControl(this);
}

TCustomComboBox::~TCustomComboBox() { canvas_.FreeHandle(); }

void TCustomComboBox::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, L"COMBOBOX");
  Params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL | CBS_HASSTRINGS;
  switch (style_) {
    case csDropDown: Params.Style |= CBS_DROPDOWN; break;
    case csSimple: Params.Style |= CBS_SIMPLE; break;
    case csDropDownList: Params.Style |= CBS_DROPDOWNLIST; break;
    // The owner-drawn styles are drop-down lists with no edit field.
    case csOwnerDrawFixed: Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED; break;
    case csOwnerDrawVariable: Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE; break;
  }
  // The system sizes a combo box's window to include its drop-down list.
  if (style_ != csSimple) Params.Height = Height() + ItemHeight() * drop_down_count_ + 2;
  else Params.Height = given_height_;
}

void TCustomComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // given_height_ keeps the height csSimple is created with; a drop-down style's window keeps its
  // field's height.
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  // A drop-down style's window took the field's height rather than the one given.
  given_height_ = style_ == csSimple || !HandleAllocated() ? Height() : AHeight;
}

void TCustomComboBox::CreateWnd() {
  // The text is read before the window exists, so that it can be written back into the new
  // window's edit field.
  const String text = TControl::Text();
  inherited::CreateWnd();
  items_->CopyToWindow(Handle());
  SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(item_index_), 0);
  // The text is put back only in the edit styles and only without a selection, since a selected
  // line already fills the field.
  if (!IsListStyle() && item_index_ < 0) SetWindowTextW(Handle(), text.c_str());
}

void TCustomComboBox::CreateWindowHandle(const TCreateParams& Params) { CreateWithControlId(Params); }

void TCustomComboBox::DestroyWnd() {
  // The selection is saved so a recreated window restores it in CreateWnd.
  item_index_ = ItemIndex();
  inherited::DestroyWnd();
}

int TCustomComboBox::ItemIndex() {
  return HandleAllocated() ? static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0)) : item_index_;
}

void TCustomComboBox::SetItemIndex(int Value) {
  // Out-of-range values mean no selection.
  if (Value < -1 || Value >= items_->Count()) Value = -1;
  item_index_ = Value;
  if (HandleAllocated()) SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (vcl::Change(style_, Value)) RecreateWnd();
}

void TCustomComboBox::SetDropDownCount(int Value) {
  // Counts below 1 become 1; with a 21-high field, items 16 high and 8 lines, the window is 21 +
  // 16 * 8 + 2 = 151 high.
  drop_down_count_ = Value < 1 ? 1 : Value;
  // The height a drop-down combo box's window is given is that of its dropped list.
  if (HandleAllocated() && style_ != csSimple)
    SetWindowPos(Handle(), nullptr, 0, 0, Width(), Height() + ItemHeight() * drop_down_count_ + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TCustomComboBox::ItemHeight() {
  // Owner-drawn styles keep their own height; the others ask the window, which measures from the
  // font.
  if (HandleAllocated() && !IsOwnerDrawn()) return static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
  return item_height_;
}

void TCustomComboBox::SetItemHeight(int Value) {
  if (Value <= 0 || item_height_ == Value) return;
  item_height_ = Value;
  // The height takes effect only in a new window, for every style.
  if (HandleAllocated()) RecreateWnd();
}

bool TCustomComboBox::DroppedDown() {
  // Without a window, the box is never dropped down.
  return HandleAllocated() && SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value) { SendMessageW(Handle(), CB_SHOWDROPDOWN, Value, 0); }

String TCustomComboBox::Text() const {
  if (IsListStyle() || !HandleAllocated()) {
    // The list styles show the selected line; before the window exists ItemIndex says which.
    auto* self = const_cast<TCustomComboBox*>(this);
    const int index = self->ItemIndex();
    // A list style with no valid selection shows no text.
    if (IsListStyle()) return index >= 0 && index < items_->Count() ? items_->Strings(index) : String();
    // Before the window exists, an edit style shows the selected line if there is one, else its
    // stored text.
    return index >= 0 && index < items_->Count() ? items_->Strings(index) : TControl::Text();
  }
  return inherited::Text();
}

void TCustomComboBox::SetText(const String& Value) {
  // In the list styles, setting the text selects the line equal to it; no match selects nothing.
  if (IsListStyle()) {
    int found = -1;
    for (int i = 0; i < items_->Count() && found < 0; ++i)
      if (items_->Strings(i) == Value) found = i;
    if (found < 0) found = items_->IndexOf(Value);
    SetItemIndex(found);
    return;
  }
  // Typing text in the edit styles drops the cached selection.
  item_index_ = -1;
  TControl::SetText(Value);
}

void TCustomComboBox::Clear() {
  items_->Clear();
  item_index_ = -1;
  // Only the edit styles hold text apart from the lines.
  if (!IsListStyle()) TControl::SetText(L"");
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
  // A selection fires OnSelect if assigned, else OnChange, never both.
  if (OnSelect) OnSelect(this);
  else Change();
}

void TCustomComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  detail::OwnerDrawnList::DefaultDrawItem(*this, Index, Rect, State);
}

void TCustomComboBox::MeasureItem(int Index, int& Height) {
  detail::OwnerDrawnList::DefaultMeasureItem(*this, Index, Height);
}

void TCustomComboBox::CNCommand(TMessage& Message) {
  switch (HIWORD(Message.WParam)) {
    // Typing in the edit field fires OnChange.
    case CBN_EDITCHANGE: return Change();
    case CBN_SELCHANGE:
      // The edit of a drop-down style shows the new line only after this notification.
      if (!IsListStyle() && ItemIndex() >= 0) SetWindowTextW(Handle(), items_->Strings(ItemIndex()).c_str());
      return Select();
    case CBN_DROPDOWN:
      if (OnDropDown) OnDropDown(this);
      return;
    case CBN_CLOSEUP:
      if (OnCloseUp) OnCloseUp(this);
      return;
    default: break;
  }
}

void TCustomComboBox::Dispatch(TMessage& Message) {
  if (detail::OwnerDrawnList::Dispatch(*this, Message, style_ == csOwnerDrawVariable)) return;
  switch (Message.Msg) {
    case CN_COMMAND: return CNCommand(Message);
    case WM_SETFONT: {
      // The system measures an owner-drawn box's items again, through OnMeasureItem.
      const TFreeWatch self(this);
      // A handler run by the inherited font handling may free the box, so it is touched afterwards
      // only if it still exists.
      inherited::Dispatch(Message);
      if (!self.Gone()) ApplyItemHeight();
      return;
    }
    default: return inherited::Dispatch(Message);
  }
}

// The system sizes the selection field from the font each time a font is set, over what the
// field measured: an owner-drawn combo box is ItemHeight high (plus its frame) in every font.
void TCustomComboBox::ApplyItemHeight() {
  // Standard styles keep the heights the system measured from the font.
  if (!IsOwnerDrawn()) return;
  // Index -1 sets the selection field's height; for the fixed style, index 0 then sets the height
  // of every list line.
  SendMessageW(Handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item_height_);
  if (style_ == csOwnerDrawFixed) SendMessageW(Handle(), CB_SETITEMHEIGHT, 0, item_height_);
}

}  // namespace vcl
