// The edit and memo controls over the system's EDIT class.
#include "vcl/stdctrls.h"

#include <cwctype>

#include "vcl/change.h"
#include "vcl/scope.h"

namespace vcl {

// Each ODS_ bit set in ItemState adds its flag from the table. Bits with no entry are ignored, so
// this function never yields odReserved1 or odReserved2.
TOwnerDrawState OwnerDrawStateOf(UINT ItemState) {
  static constexpr std::pair<UINT, TOwnerDrawStateFlag> flags[] = {
      {ODS_SELECTED, odSelected}, {ODS_GRAYED, odGrayed},       {ODS_DISABLED, odDisabled},
      {ODS_CHECKED, odChecked},   {ODS_FOCUS, odFocused},       {ODS_DEFAULT, odDefault},
      {ODS_HOTLIGHT, odHotLight}, {ODS_INACTIVE, odInactive},   {ODS_NOACCEL, odNoAccel},
      {ODS_NOFOCUSRECT, odNoFocusRect}, {ODS_COMBOBOXEDIT, odComboBoxEdit}};
  TOwnerDrawState state;
  for (const auto& [bit, flag] : flags)
    if (ItemState & bit) state.Include(flag);
  return state;
}

bool AnswerCtlColor(TWinControl* Control, TMessage& Message) {
  if (Message.Msg < CN_CTLCOLORMSGBOX || Message.Msg > CN_CTLCOLORSTATIC) return false;
  // The WParam of a colour message carries the device context the control is about to draw with;
  // text and background colours are set on it.
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Control->Font()->Color())));
  SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Control->Brush()->Color())));
  // The system paints the control's background with the brush handle returned in Result.
  Message.Result = reinterpret_cast<LRESULT>(Control->Brush()->Handle());
  return true;
}

// ---- TCustomEdit ----------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  // The csFixedHeight set here is only a starting point. SetAutoSize below runs UpdateHeight,
  // which keeps or drops it.
  SetControlStyle({csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight});
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  // Inside this constructor the virtual call resolves to TCustomEdit::SetAutoSize, so UpdateHeight
  // runs and the height follows the font.
  SetAutoSize(true);
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, L"EDIT");
  // ES_AUTOHSCROLL lets the text scroll past the right edge; TCustomMemo::CreateParams clears it
  // and adds it back only in some cases.
  Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  // These style bits are read only when the window is made, which is why the setters for border
  // style and char case recreate the window.
  if (border_style_ == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  if (read_only_) Params.Style |= ES_READONLY;
  if (char_case_ == ecUpperCase) Params.Style |= ES_UPPERCASE;
  if (char_case_ == ecLowerCase) Params.Style |= ES_LOWERCASE;
}

void TCustomEdit::CreateWnd() {
  {
    // The flag is up while the base creates the window, so CNCommand drops the EN_CHANGE of the
    // first text. ScopeExit lowers it even if creation throws, and the inner block lowers it
    // before the sends below.
    creating_ = true;
    ScopeExit created([this] { creating_ = false; });
    inherited::CreateWnd();
  }
  // Settings kept in fields are pushed to every new window. A max_length_ of 0 leaves the system's
  // own largest limit.
  SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(max_length_), 0);
  if (password_char_) SendMessageW(Handle(), EM_SETPASSWORDCHAR, password_char_, 0);
  SendMessageW(Handle(), EM_SETMODIFY, modified_, 0);
}

void TCustomEdit::DestroyWnd() {
  modified_ = Modified();
  inherited::DestroyWnd();
}

void TCustomEdit::SetMaxLength(int Value) {
  // Negative lengths are clamped, for example -5 becomes 0.
  max_length_ = Value < 0 ? 0 : Value;
  if (HandleAllocated()) SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(max_length_), 0);
}

void TCustomEdit::SetReadOnly(bool Value) {
  read_only_ = Value;
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETREADONLY, Value, 0);
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
  if (vcl::Change(char_case_, Value)) RecreateWnd();
}

void TCustomEdit::SetPasswordChar(wchar_t Value) {
  if (!vcl::Change(password_char_, Value)) return;
  if (HandleAllocated()) {
    SendMessageW(Handle(), EM_SETPASSWORDCHAR, Value, 0);
    Invalidate();
  }
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  // Any value other than bsNone is stored as bsSingle.
  if (!vcl::Change(border_style_, Value == bsNone ? bsNone : bsSingle)) return;
  // UpdateHeight runs before the window is remade so the fixed-height style matches the new
  // border.
  UpdateHeight();
  RecreateWnd();
}

void TCustomEdit::SetAutoSize(bool Value) {
  inherited::SetAutoSize(Value);
  UpdateHeight();
}

void TCustomEdit::UpdateHeight() {
  // The height is fixed only with AutoSize on and a single border. With bsNone, CanAutoSize
  // returns false and the height stays as given.
  const bool fixed = AutoSize() && border_style_ == bsSingle;
  SetControlStyle(fixed ? ControlStyle() + TControlStyle{csFixedHeight} : ControlStyle() - TControlStyle{csFixedHeight});
  if (fixed) AdjustSize();
}

// The height of a line of the font and the sunken border around it.
bool TCustomEdit::CanAutoSize(int&, int& NewHeight) {
  if (border_style_ != bsSingle) return false;
  HDC dc = GetDC(nullptr);
  // The font is measured on the screen's DC, and the old object is selected back before the DC is
  // released.
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // For example, tmHeight 16 with SM_CYBORDER 1 and Ctl3D on gives 16 + 8 = 24.
  NewHeight = metrics.tmHeight + GetSystemMetrics(SM_CYBORDER) * (Ctl3D() ? 8 : 6);
  return true;
}

void TCustomEdit::CMFontChanged(TMessage& Message) {
  inherited::CMFontChanged(Message);
  if (AutoSize()) AdjustSize();
}

void TCustomEdit::Loaded() {
  inherited::Loaded();
  if (AutoSize()) AdjustSize();
}

bool TCustomEdit::Modified() {
  // With no window, the stored flag answers instead.
  return HandleAllocated() ? SendMessageW(Handle(), EM_GETMODIFY, 0, 0) != 0 : modified_;
}

void TCustomEdit::SetModified(bool Value) {
  modified_ = Value;
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETMODIFY, Value, 0);
}

int TCustomEdit::SelStart() {
  DWORD start = 0;
  // EM_GETSEL writes the start into the DWORD that WParam points to; the end is not asked for
  // here.
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int Value) { SendMessageW(Handle(), EM_SETSEL, Value, Value); }

int TCustomEdit::SelLength() {
  DWORD start = 0, end = 0;
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // For example, a start of 3 and an end of 7 give a length of 4.
  return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int Value) {
  const int start = SelStart();
  // The length is counted from the current start, and the end is start + Value.
  SendMessageW(Handle(), EM_SETSEL, start, start + Value);
}

String TCustomEdit::SelText() {
  const int start = SelStart();
  return Text().substr(static_cast<size_t>(start), static_cast<size_t>(SelLength()));
}

void TCustomEdit::SetSelText(const String& Value) {
  // TRUE makes the replacement undoable.
  SendMessageW(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TCustomEdit::SelectAll() {
  // A start of 0 and an end of -1 select the whole text.
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::DoEnter() {
  // GetKeyState is negative while the left button is down. A click that gives focus therefore
  // keeps the caret where it landed instead of selecting everything.
  if (auto_select_ && !(GetKeyState(VK_LBUTTON) < 0)) SelectAll();
  inherited::DoEnter();
}

// A text set by code is reported here once; the system's own notification of it is dropped.
void TCustomEdit::CMTextChanged(TMessage& Message) {
  inherited::CMTextChanged(Message);
  Change();
}

void TCustomEdit::CNCommand(TMessage& Message) {
  // HIWORD of WParam is the notification code. EN_CHANGE is dropped while creating_ is up, which
  // covers window creation and WM_SETTEXT.
  if (HIWORD(Message.WParam) == EN_CHANGE && !creating_) Change();
}

void TCustomEdit::Dispatch(TMessage& Message) {
  // Colour messages are answered before any other handling.
  if (AnswerCtlColor(this, Message)) return;
  switch (Message.Msg) {
    case CN_COMMAND: return CNCommand(Message);
    case WM_SETTEXT: {
      // EN_CHANGE of a text set by code comes while the flag is up; CMTextChanged reports it.
      Restorer restore(creating_);
      // The Restorer saved the earlier value, so the flag returns to it even if Dispatch throws. A
      // WM_SETTEXT sent during creation therefore leaves creating_ still up.
      creating_ = true;
      inherited::Dispatch(Message);
      return;
    }
    default: return inherited::Dispatch(Message);
  }
}

// ---- TCustomMemo ----------------------------------------------------------------------------

namespace {

// The memo's lines, read from and written back to its text.
class TMemoStrings : public TStrings {
 public:
  // No lines are stored. Every call splits the memo's text anew, and every write replaces the
  // whole text.
  explicit TMemoStrings(TCustomMemo* Memo) : memo_(Memo) {}
  void Insert(int Index, const String& S) override {
    auto lines = Split();
    // An Index equal to the count appends, for example Index 3 with 3 lines.
    if (Index < 0 || Index > static_cast<int>(lines.size())) Error(L"List index out of bounds (%d)", Index);
    lines.insert(lines.begin() + Index, S);
    Join(lines);
  }
  void Delete(int Index) override {
    auto lines = Split();
    CheckIndex(Index, lines);
    lines.erase(lines.begin() + Index);
    Join(lines);
  }
  // After an empty text, Split yields no lines, so the count is 0.
  void Clear() override { memo_->SetText(L""); }
  String Text() const override { return memo_->Text(); }
  void SetText(const String& Value) override { memo_->SetText(Value); }

 protected:
  String Get(int Index) const override {
    auto lines = Split();
    CheckIndex(Index, lines);
    return lines[static_cast<size_t>(Index)];
  }
  int GetCount() const override { return static_cast<int>(Split().size()); }
  void Put(int Index, const String& S) override {
    auto lines = Split();
    CheckIndex(Index, lines);
    lines[static_cast<size_t>(Index)] = S;
    Join(lines);
  }

 private:
  void CheckIndex(int Index, const std::vector<String>& lines) const {
    if (Index < 0 || Index >= static_cast<int>(lines.size())) Error(L"List index out of bounds (%d)", Index);
  }
  // Lines end at CR LF, CR or LF; a text that ends with a line break has no empty last line.
  std::vector<String> Split() const {
    std::vector<String> lines;
    const String text = memo_->Text();
    size_t start = 0;
    while (start < text.size()) {
      // For example, "a\r\nb\rc\n" gives "a", "b" and "c", and "\n\n" gives two empty lines.
      size_t end = text.find_first_of(L"\r\n", start);
      if (end == String::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      if (end < text.size() && text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ++end;
      start = end + 1;
    }
    return lines;
  }
  void Join(const std::vector<String>& lines) {
    String text;
    // Each line, the last included, ends with CR LF, and Split drops the final break again, so the
    // count survives the round trip. An empty list writes an empty text.
    for (const String& line : lines) text += line + L"\r\n";
    memo_->SetText(text);
  }
  TCustomMemo* memo_;
};

}  // namespace

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), lines_(std::make_unique<TMemoStrings>(this)) {
  // This runs TCustomEdit::SetAutoSize, whose UpdateHeight drops the csFixedHeight set by
  // TCustomEdit.
  SetAutoSize(false);  // a memo is as high as it is made
  SetBounds(Left(), Top(), 185, 89);
  SetAutoSelect(false);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // ES_AUTOHSCROLL comes back only when lines must not wrap or a horizontal bar is asked for. For
  // example, word wrap with ssVertical leaves it off and shows only a vertical bar.
  Params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  Params.Style |= ES_MULTILINE | ES_WANTRETURN;
  if (!word_wrap_ || scroll_bars_ == ssHorizontal || scroll_bars_ == ssBoth) Params.Style |= ES_AUTOHSCROLL;
  if (scroll_bars_ == ssVertical || scroll_bars_ == ssBoth) Params.Style |= WS_VSCROLL;
  if (scroll_bars_ == ssHorizontal || scroll_bars_ == ssBoth) Params.Style |= WS_HSCROLL;
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  // Scroll-bar styles are read only at creation, so a change remakes the window.
  if (vcl::Change(scroll_bars_, Value)) RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool Value) {
  if (vcl::Change(word_wrap_, Value)) RecreateWnd();
}

void TCustomMemo::WMKeyDown(TMessage& Message) {
  // When wanted, Tab and Enter go straight to the default handler, skipping the inherited key
  // handling.
  if (Message.WParam == VK_TAB && want_tabs_) return DefaultHandler(Message);
  if (Message.WParam == VK_RETURN && want_returns_) return DefaultHandler(Message);
  inherited::WMKeyDown(Message);
}

}  // namespace vcl
