// The standard controls over the system's window classes: edit, memo, list box, combo box, scroll
// bar, push button, and the windowless label. Notifications reach them as CN_ messages reflected
// by their parent (vcl/controls_wincontrol.h).
#pragma once

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "vcl/controls_customcontrol.h"
#include "vcl/controls_graphiccontrol.h"

namespace vcl {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
VCL_ENUM(TAlignment, L"taLeftJustify", L"taRightJustify", L"taCenter")
enum TTextLayout { tlTop, tlCenter, tlBottom };
VCL_ENUM(TTextLayout, L"tlTop", L"tlCenter", L"tlBottom")
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
VCL_ENUM(TScrollStyle, L"ssNone", L"ssHorizontal", L"ssVertical", L"ssBoth")
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
VCL_ENUM(TEditCharCase, L"ecNormal", L"ecUpperCase", L"ecLowerCase")

enum TOwnerDrawStateFlag {
  odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
  odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
using TOwnerDrawState = Set<TOwnerDrawStateFlag>;
// The owner-draw state of a DRAWITEMSTRUCT's itemState (ODS_*).
TOwnerDrawState OwnerDrawStateOf(UINT ItemState);

using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

namespace detail {
struct OwnerDrawnList;
}

// ---- Edit and memo --------------------------------------------------------------------------

class TCustomEdit : public TWinControl {
  VCL_CLASS(TCustomEdit, TWinControl)
 public:
  explicit TCustomEdit(TComponent* AOwner);
  static void DefinePublished(TPropertyTable& t);

  int MaxLength() const { return max_length_; }
  void SetMaxLength(int Value);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool Value);
  TEditCharCase CharCase() const { return char_case_; }
  void SetCharCase(TEditCharCase Value);
  bool AutoSelect() const { return auto_select_; }
  void SetAutoSelect(bool Value) { auto_select_ = Value; }
  // Shown in place of every character typed; 0 shows the text.
  wchar_t PasswordChar() const { return password_char_; }
  void SetPasswordChar(wchar_t Value);
  // bsSingle: a sunken border; bsNone: none.
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle Value);
  // On (the default) with a border, the height follows the font.
  void SetAutoSize(bool Value) override;
  bool Modified();
  void SetModified(bool Value);

  int SelStart();
  void SetSelStart(int Value);
  int SelLength();
  void SetSelLength(int Value);
  String SelText();
  void SetSelText(const String& Value);
  void SelectAll();
  void Clear() { SetText(L""); }

  // Fires when the text changes, by typing or by code.
  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& Message) override;
  virtual void Change();
  void CMTextChanged(TMessage& Message) override;
  virtual void CNCommand(TMessage& Message);
  void DoEnter() override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  void CMFontChanged(TMessage& Message) override;
  void Loaded() override;

 private:
  // Fixed height while the font decides it.
  void UpdateHeight();
  TBorderStyle border_style_ = bsSingle;
  int max_length_ = 0;
  bool read_only_ = false;
  bool auto_select_ = true;
  TEditCharCase char_case_ = ecNormal;
  wchar_t password_char_ = 0;
  bool modified_ = false;
  // Set while the window is being made, whose first text is no change.
  bool creating_ = false;
};

class TEdit : public TCustomEdit {
  VCL_CLASS(TEdit, TCustomEdit)
 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
  static void DefinePublished(TPropertyTable& t);
};

class TCustomMemo : public TCustomEdit {
  VCL_CLASS(TCustomMemo, TCustomEdit)
 public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;
  static void DefinePublished(TPropertyTable& t);

  // The text as lines: reads and writes go through the control's text.
  TStrings* Lines() { return lines_.get(); }
  void SetLines(TStrings* Value) { lines_->Assign(Value); }
  TScrollStyle ScrollBars() const { return scroll_bars_; }
  void SetScrollBars(TScrollStyle Value);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool Value);
  bool WantReturns() const { return want_returns_; }
  void SetWantReturns(bool Value) { want_returns_ = Value; }
  bool WantTabs() const { return want_tabs_; }
  void SetWantTabs(bool Value) { want_tabs_ = Value; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WMKeyDown(TMessage& Message) override;

 private:
  std::unique_ptr<TStrings> lines_;
  TScrollStyle scroll_bars_ = ssNone;
  bool word_wrap_ = true;
  bool want_returns_ = true;
  bool want_tabs_ = false;
};

class TMemo : public TCustomMemo {
  VCL_CLASS(TMemo, TCustomMemo)
 public:
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
  static void DefinePublished(TPropertyTable& t);
};

// ---- List box and combo box -----------------------------------------------------------------

// The items of a list box or combo box: kept here (the window mirrors them while it exists), so
// that they outlive a recreated window and can be filled before there is one.
class TControlItems : public TStrings {
  VCL_CLASS(TControlItems, TStrings)
 public:
  // The messages of one system list: add, insert, delete, reset.
  struct Messages {
    UINT add, insert, remove, reset;
  };
  TControlItems(TWinControl* Control, Messages Msgs) : control_(Control), msgs_(Msgs) {}
  // In a sorted list, at the place of S.
  int Add(const String& S) override;
  void Insert(int Index, const String& S) override;
  void Delete(int Index) override;
  void Clear() override;
  bool Sorted() const { return sorted_; }
  // Turning it on sorts the lines there are.
  void SetSorted(bool Value);
  // Fills a new window with the items.
  void CopyToWindow(HWND Wnd) const;

 protected:
  String Get(int Index) const override;
  int GetCount() const override { return static_cast<int>(items_.size()); }
  TObject* GetObject(int Index) const override;
  void Put(int Index, const String& S) override;
  void PutObject(int Index, TObject* AObject) override;

 private:
  void CheckIndex(int Index, int Limit) const;
  HWND Window() const;
  TWinControl* control_;
  Messages msgs_;
  std::vector<std::pair<String, TObject*>> items_;
  bool sorted_ = false;
};

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
VCL_ENUM(TListBoxStyle, L"lbStandard", L"lbOwnerDrawFixed", L"lbOwnerDrawVariable")

class TCustomListBox : public TWinControl {
  VCL_CLASS(TCustomListBox, TWinControl)
 public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;
  static void DefinePublished(TPropertyTable& t);

  TStrings* Items() { return items_.get(); }
  void SetItems(TStrings* Value) { items_->Assign(Value); }
  int Count() const { return items_->Count(); }
  // Keeps the lines in alphabetical order (ignoring case); lines added go to their place.
  bool Sorted() const;
  void SetSorted(bool Value);
  // On: the height is cut to a whole number of lines.
  bool IntegralHeight() const { return integral_height_; }
  void SetIntegralHeight(bool Value);
  // -1: no line selected.
  int ItemIndex();
  void SetItemIndex(int Value);
  int ItemHeight();
  void SetItemHeight(int Value);
  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle Value);
  int TopIndex();
  void SetTopIndex(int Value);
  // The line at a client point (-1 when none, or the nearest line when Existing is false).
  int ItemAtPos(const TPoint& Pos, bool Existing);
  TRect ItemRect(int Index);
  void Clear() { items_->Clear(); }
  TCanvas* Canvas() { return &canvas_; }

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  void DestroyWnd() override;
  void Dispatch(TMessage& Message) override;
  virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
  virtual void MeasureItem(int Index, int& Height);

 private:
  friend struct detail::OwnerDrawnList;
  void CNCommand(TMessage& Message);
  std::unique_ptr<TControlItems> items_;
  TControlCanvas canvas_;
  TListBoxStyle style_ = lbStandard;
  int item_index_ = -1;
  int item_height_ = 16;
  bool integral_height_ = false;
};

class TListBox : public TCustomListBox {
  VCL_CLASS(TListBox, TCustomListBox)
 public:
  explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
  static void DefinePublished(TPropertyTable& t);
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
VCL_ENUM(TComboBoxStyle, L"csDropDown", L"csSimple", L"csDropDownList", L"csOwnerDrawFixed", L"csOwnerDrawVariable")

class TCustomComboBox : public TWinControl {
  VCL_CLASS(TCustomComboBox, TWinControl)
 public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;
  static void DefinePublished(TPropertyTable& t);

  TStrings* Items() { return items_.get(); }
  void SetItems(TStrings* Value) { items_->Assign(Value); }
  int ItemIndex();
  void SetItemIndex(int Value);
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle Value);
  // The height given is kept for the simple style, whose window takes it; the other styles' windows
  // are as high as the system makes their field.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  int DropDownCount() const { return drop_down_count_; }
  void SetDropDownCount(int Value);
  // Height of a line of the list (owner-drawn styles: what the system is told).
  int ItemHeight();
  void SetItemHeight(int Value);
  bool DroppedDown();
  void SetDroppedDown(bool Value);
  // The edit text, or in the list styles the selected line; setting it in a list style selects the
  // line of that text (none when there is no such line).
  String Text() const override;
  void SetText(const String& Value);
  void Clear();
  // csOwnerDrawFixed or csOwnerDrawVariable: the lines are ItemHeight high (or measured).
  bool IsOwnerDrawn() const { return style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable; }
  TCanvas* Canvas() { return &canvas_; }

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  void DestroyWnd() override;
  void Dispatch(TMessage& Message) override;
  virtual void Change();
  virtual void Select();
  virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
  virtual void MeasureItem(int Index, int& Height);
  bool IsListStyle() const { return style_ != csDropDown && style_ != csSimple; }

 private:
  friend struct detail::OwnerDrawnList;
  void CNCommand(TMessage& Message);
  void ApplyItemHeight();
  std::unique_ptr<TControlItems> items_;
  TControlCanvas canvas_;
  TComboBoxStyle style_ = csDropDown;
  int item_index_ = -1;
  int item_height_ = 16;
  int drop_down_count_ = 8;
  int given_height_ = 0;
};

class TComboBox : public TCustomComboBox {
  VCL_CLASS(TComboBox, TCustomComboBox)
 public:
  explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
  static void DefinePublished(TPropertyTable& t);
};

// ---- Scroll bar -----------------------------------------------------------------------------

enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class TScrollBar : public TWinControl {
  VCL_CLASS(TScrollBar, TWinControl)
 public:
  explicit TScrollBar(TComponent* AOwner);
  static void DefinePublished(TPropertyTable& t);

  TScrollBarKind Kind() const { return kind_; }
  void SetKind(TScrollBarKind Value);
  int Min() const { return min_; }
  void SetMin(int Value) { SetParams(position_, Value, max_); }
  int Max() const { return max_; }
  void SetMax(int Value) { SetParams(position_, min_, Value); }
  int Position() const { return position_; }
  void SetPosition(int Value) { SetParams(Value, min_, max_); }
  int PageSize() const { return page_size_; }
  void SetPageSize(int Value);
  int SmallChange() const { return small_change_; }
  void SetSmallChange(int Value) { small_change_ = Value; }
  int LargeChange() const { return large_change_; }
  void SetLargeChange(int Value) { large_change_ = Value; }
  // EInvalidOperation when Min > Max; the position is kept within [Min, Max - PageSize + 1].
  void SetParams(int APosition, int AMin, int AMax);

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& Message) override;
  virtual void Change();
  virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);

 private:
  void CNScroll(TMessage& Message);
  void UpdateScrollInfo();
  int MaxPosition() const;
  TScrollBarKind kind_ = sbHorizontal;
  int min_ = 0, max_ = 100, position_ = 0, page_size_ = 0;
  int small_change_ = 1, large_change_ = 1;
};

// ---- Buttons --------------------------------------------------------------------------------

class TButtonControl : public TWinControl {
  VCL_CLASS(TButtonControl, TWinControl)
 public:
  explicit TButtonControl(TComponent* AOwner);
};

class TCustomButton : public TButtonControl {
  VCL_CLASS(TCustomButton, TButtonControl)
 public:
  explicit TCustomButton(TComponent* AOwner);
  static void DefinePublished(TPropertyTable& t);

  // Sets the form's ModalResult (ending a modal form) before OnClick.
  void Click() override;
  int ModalResult() const { return modal_result_; }
  void SetModalResult(int Value) { modal_result_ = Value; }
  // Enter presses the default button, Esc the cancel button of a form.
  bool Default() const { return default_; }
  void SetDefault(bool Value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool Value) { cancel_ = Value; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Dispatch(TMessage& Message) override;
  virtual void CMDialogKey(TMessage& Message);

 private:
  int modal_result_ = 0;
  bool default_ = false, cancel_ = false;
};

class TButton : public TCustomButton {
  VCL_CLASS(TButton, TCustomButton)
 public:
  explicit TButton(TComponent* AOwner) : TCustomButton(AOwner) {}
  static void DefinePublished(TPropertyTable& t);
};

// ---- Label ----------------------------------------------------------------------------------

class TCustomLabel : public TGraphicControl {
  VCL_CLASS(TCustomLabel, TGraphicControl)
 public:
  explicit TCustomLabel(TComponent* AOwner);
  ~TCustomLabel() override;
  static void DefinePublished(TPropertyTable& t);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool Value);
  bool ShowAccelChar() const { return show_accel_char_; }
  void SetShowAccelChar(bool Value);
  // Without a background of its own: what lies below shows through.
  bool Transparent() const { return !ControlStyle().Contains(csOpaque); }
  void SetTransparent(bool Value);
  // The control that the label's accelerator focuses.
  TWinControl* FocusControl() const { return focus_control_; }
  void SetFocusControl(TWinControl* Value);
  // Off: the label keeps the size it is given.
  void SetAutoSize(bool Value) override;

 protected:
  void Paint() override;
  void AdjustBounds();
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  // Draws the caption with DrawText flags (DT_CALCRECT measures it into Rect).
  void DoDrawText(TRect& Rect, UINT Flags);

 private:
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool word_wrap_ = false;
  bool show_accel_char_ = true;
  TWinControl* focus_control_ = nullptr;
};

class TLabel : public TCustomLabel {
  VCL_CLASS(TLabel, TCustomLabel)
 public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
  static void DefinePublished(TPropertyTable& t);
};

// ---- Group box ------------------------------------------------------------------------------

// A frame with a caption in its top edge; its children stand inside the frame.
class TCustomGroupBox : public TCustomControl {
  VCL_CLASS(TCustomGroupBox, TCustomControl)
 public:
  explicit TCustomGroupBox(TComponent* AOwner);

 protected:
  void Paint() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void CMTextChanged(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
};

class TGroupBox : public TCustomGroupBox {
  VCL_CLASS(TGroupBox, TCustomGroupBox)
 public:
  explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
  static void DefinePublished(TPropertyTable& t);
};

// Answers a reflected CN_CTLCOLOR* message with the control's font colour and brush; false for
// any other message.
bool AnswerCtlColor(TWinControl* Control, TMessage& Message);

// Whether Caption has Key as its accelerator (the character after a single '&').
bool IsAccel(wchar_t Key, const String& Caption);

// Registers the standard controls, the glyph buttons, the extra controls and the common dialogs
// for form files.
void RegisterStandardControls();

}  // namespace vcl
