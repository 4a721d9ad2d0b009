// The published properties of the standard controls, as form files store them.
#include "vcl/color_idents.h"
#include "vcl/stdctrls.h"

namespace vcl {

namespace {
// The properties every visible standard control publishes from TControl and TWinControl.
void PublishCommon(TPropertyTable& t, std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* name : names) t.Publish(name);
}
}  // namespace

void TCustomEdit::DefinePublished(TPropertyTable& t) {
  t.Property(L"AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true).Protected();
  t.Property(L"CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(ecNormal).Protected();
  t.Property(L"MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0).Protected();
  t.Property(L"PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar).Default(0).Protected();
  t.Property(L"ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false).Protected();
  t.Property(L"Text", &TControl::Text, &TControl::SetText).Protected();
  t.Event(L"OnChange", &TCustomEdit::OnChange).Protected();
}

void TEdit::DefinePublished(TPropertyTable& t) {
  PublishCommon(t, {L"Align", L"Anchors", L"AutoSelect", L"BiDiMode", L"CharCase", L"Color", L"Constraints",
                    L"Enabled", L"Font", L"MaxLength", L"ParentColor", L"ParentFont", L"ParentShowHint",
                    L"PasswordChar", L"ReadOnly", L"ShowHint", L"TabOrder", L"TabStop", L"Text", L"Visible",
                    L"OnChange", L"OnClick", L"OnDblClick", L"OnEnter", L"OnExit", L"OnMouseDown", L"OnMouseMove",
                    L"OnMouseUp"});
}

void TCustomMemo::DefinePublished(TPropertyTable& t) {
  t.Property(L"Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines).Protected();
  t.Property(L"ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone).Protected();
  t.Property(L"WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true).Protected();
  t.Property(L"WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false).Protected();
  t.Property(L"WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true).Protected();
}

void TMemo::DefinePublished(TPropertyTable& t) {
  PublishCommon(t, {L"Align", L"Anchors", L"BiDiMode", L"CharCase", L"Color", L"Constraints", L"Enabled", L"Font",
                    L"Lines", L"MaxLength", L"ParentColor", L"ParentFont", L"ParentShowHint", L"ReadOnly",
                    L"ScrollBars", L"ShowHint", L"TabOrder", L"TabStop", L"Visible", L"WantReturns", L"WantTabs",
                    L"WordWrap", L"OnChange", L"OnClick", L"OnDblClick", L"OnEnter", L"OnExit", L"OnMouseDown",
                    L"OnMouseMove", L"OnMouseUp"});
}

void TCustomListBox::DefinePublished(TPropertyTable& t) {
  t.Property(L"Style", &TCustomListBox::Style, &TCustomListBox::SetStyle).Default(lbStandard).Protected();
  t.Property(L"ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight).Default(16).Protected();
  t.Property(L"Items", &TCustomListBox::Items, &TCustomListBox::SetItems).Protected();
  t.Event(L"OnDrawItem", &TCustomListBox::OnDrawItem).Protected();
  t.Event(L"OnMeasureItem", &TCustomListBox::OnMeasureItem).Protected();
}

void TListBox::DefinePublished(TPropertyTable& t) {
  PublishCommon(t, {L"Style", L"Align", L"Anchors", L"BiDiMode", L"Color", L"Constraints", L"Enabled", L"Font",
                    L"ItemHeight", L"Items", L"ParentColor", L"ParentFont", L"ParentShowHint", L"ShowHint",
                    L"TabOrder", L"TabStop", L"Visible", L"OnClick", L"OnDblClick", L"OnDrawItem", L"OnEnter",
                    L"OnExit", L"OnMeasureItem", L"OnMouseDown", L"OnMouseMove", L"OnMouseUp"});
}

void TCustomComboBox::DefinePublished(TPropertyTable& t) {
  t.Property(L"Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle).Default(csDropDown).Protected();
  t.Property(L"DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount)
      .Default(8)
      .Protected();
  // The system sizes the lines of the other styles from the font: not a setting to store.
  t.Property(L"ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight)
      .Default(16)
      .Stored(&TCustomComboBox::IsOwnerDrawn)
      .Protected();
  t.Property(L"Text", &TCustomComboBox::Text, &TCustomComboBox::SetText).Protected();
  // Items before ItemIndex: a form file selects a line among the lines it has read.
  t.Property(L"Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems).Protected();
  t.Property(L"ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex).Default(-1).Protected();
  t.Event(L"OnChange", &TCustomComboBox::OnChange).Protected();
  t.Event(L"OnCloseUp", &TCustomComboBox::OnCloseUp).Protected();
  t.Event(L"OnDrawItem", &TCustomComboBox::OnDrawItem).Protected();
  t.Event(L"OnDropDown", &TCustomComboBox::OnDropDown).Protected();
  t.Event(L"OnMeasureItem", &TCustomComboBox::OnMeasureItem).Protected();
  t.Event(L"OnSelect", &TCustomComboBox::OnSelect).Protected();
}

void TComboBox::DefinePublished(TPropertyTable& t) {
  PublishCommon(t, {L"Style", L"Align", L"Anchors", L"BiDiMode", L"Color", L"Constraints", L"DropDownCount",
                    L"Enabled", L"Font", L"ItemHeight", L"ParentColor", L"ParentFont", L"ParentShowHint",
                    L"ShowHint", L"TabOrder", L"TabStop", L"Text", L"Visible", L"Items", L"ItemIndex", L"OnChange",
                    L"OnClick", L"OnCloseUp", L"OnDblClick", L"OnDrawItem", L"OnDropDown", L"OnEnter", L"OnExit",
                    L"OnMeasureItem", L"OnSelect"});
}

void TScrollBar::DefinePublished(TPropertyTable& t) {
  PublishCommon(t, {L"Align", L"Anchors", L"BiDiMode", L"Constraints", L"Enabled", L"ParentShowHint", L"ShowHint",
                    L"TabOrder", L"TabStop", L"Visible"});
  t.Property(L"Kind", &TScrollBar::Kind, &TScrollBar::SetKind).Default(sbHorizontal);
  t.Property(L"LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
  t.Property(L"Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
  t.Property(L"Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
  t.Property(L"PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize).Default(0);
  t.Property(L"Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
  t.Property(L"SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
  t.Event(L"OnChange", &TScrollBar::OnChange);
  t.Event(L"OnScroll", &TScrollBar::OnScroll);
}

void TCustomButton::DefinePublished(TPropertyTable& t) {
  t.Property(L"Cancel", &TCustomButton::Cancel, &TCustomButton::SetCancel).Default(false).Protected();
  t.Property(L"Default", &TCustomButton::Default, &TCustomButton::SetDefault).Default(false).Protected();
  t.Property(L"ModalResult", &TCustomButton::ModalResult, &TCustomButton::SetModalResult).Default(0).Protected();
}

void TButton::DefinePublished(TPropertyTable& t) {
  PublishCommon(t, {L"Align", L"Anchors", L"BiDiMode", L"Cancel", L"Caption", L"Constraints", L"Default",
                    L"Enabled", L"Font", L"ModalResult", L"ParentFont", L"ParentShowHint", L"ShowHint",
                    L"TabOrder", L"TabStop", L"Visible", L"OnClick", L"OnEnter", L"OnExit", L"OnMouseDown",
                    L"OnMouseMove", L"OnMouseUp"});
}

void TCustomLabel::DefinePublished(TPropertyTable& t) {
  t.Property(L"Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment).Default(taLeftJustify).Protected();
  t.Property(L"AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(true).Protected();
  t.Property(L"FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl).Protected();
  t.Property(L"Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout).Default(tlTop).Protected();
  t.Property(L"ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar)
      .Default(true)
      .Protected();
  t.Property(L"Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent).Default(false).Protected();
  t.Property(L"WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).Default(false).Protected();
}

void TLabel::DefinePublished(TPropertyTable& t) {
  PublishCommon(t, {L"Align", L"Alignment", L"Anchors", L"AutoSize", L"BiDiMode", L"Caption", L"Color",
                    L"Constraints", L"Enabled", L"FocusControl", L"Font", L"Layout", L"ParentColor",
                    L"ParentFont", L"ParentShowHint", L"ShowAccelChar", L"ShowHint", L"Transparent", L"Visible",
                    L"WordWrap", L"OnClick", L"OnDblClick", L"OnMouseDown", L"OnMouseMove", L"OnMouseUp"});
}

}  // namespace vcl
