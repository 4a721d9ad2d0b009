// The published properties of the standard controls, as form files store them.
#include "vcl/color_idents.h"
#include "vcl/stdctrls.h"

namespace vcl {

namespace {
// The properties every visible standard control publishes from TControl and TWinControl.
void PublishCommon(TPropertyTable& t, std::initializer_list<const wchar_t*> names) {
  // Names are published in list order, which the comments in this file treat as the order
  // properties are stored and read.
  for (const wchar_t* name : names) t.Publish(name);
}
}  // namespace

void TCustomEdit::DefinePublished(TPropertyTable& t) {
  // The custom class declares its properties as Protected; TEdit then publishes them by name.
  t.Property(L"AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true).Protected();
  t.Property(L"CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(ecNormal).Protected();
  t.Property(L"MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0).Protected();
  t.Property(L"PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar).Default(0).Protected();
  // AutoSize reads through TControl but sets through the edit's own setter.
  t.Property(L"AutoSize", &TControl::AutoSize, &TCustomEdit::SetAutoSize).Default(true).Protected();
  t.Property(L"BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(bsSingle).Protected();
  t.Property(L"ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false).Protected();
  // Text has no default value.
  t.Property(L"Text", &TControl::Text, &TControl::SetText).Protected();
  t.Event(L"OnChange", &TCustomEdit::OnChange).Protected();
}

void TEdit::DefinePublished(TPropertyTable& t) {
  // TEdit's list draws on what TCustomEdit declares here as well as on TControl and TWinControl.
  PublishCommon(t, {L"Align", L"Anchors", L"AutoSelect", L"AutoSize", L"BevelEdges", L"BevelInner", L"BevelKind",
                    L"BevelOuter", L"BevelWidth", L"BiDiMode", L"BorderStyle", L"CharCase", L"Color", L"Constraints",
                    L"Ctl3D", L"DoubleBuffered", L"DragCursor", L"DragKind", L"DragMode", L"Enabled", L"Font",
                    L"MaxLength", L"ParentBiDiMode", L"ParentColor", L"ParentCtl3D", L"ParentDoubleBuffered",
                    L"ParentFont", L"ParentShowHint", L"PasswordChar", L"PopupMenu", L"ReadOnly", L"ShowHint",
                    L"TabOrder", L"TabStop", L"Text", L"Touch", L"Visible", L"StyleElements", L"OnChange",
                    L"OnClick", L"OnContextPopup", L"OnDblClick", L"OnDragDrop", L"OnDragOver", L"OnEndDock",
                    L"OnEndDrag", L"OnEnter", L"OnExit", L"OnGesture", L"OnKeyDown", L"OnKeyPress", L"OnKeyUp",
                    L"OnMouseActivate", L"OnMouseDown", L"OnMouseMove", L"OnMouseUp", L"OnStartDock",
                    L"OnStartDrag"});
}

void TCustomMemo::DefinePublished(TPropertyTable& t) {
  // Lines has no default value.
  t.Property(L"Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines).Protected();
  t.Property(L"ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone).Protected();
  t.Property(L"WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true).Protected();
  t.Property(L"WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false).Protected();
  t.Property(L"WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true).Protected();
}

void TMemo::DefinePublished(TPropertyTable& t) {
  // TMemo publishes Lines and the Want and WordWrap settings, and leaves out the edit's Text,
  // AutoSelect, AutoSize and PasswordChar.
  PublishCommon(t, {L"Align", L"Anchors", L"BevelEdges", L"BevelInner", L"BevelKind", L"BevelOuter", L"BiDiMode",
                    L"BorderStyle", L"CharCase", L"Color", L"Constraints", L"Ctl3D", L"DoubleBuffered",
                    L"DragCursor", L"DragKind", L"DragMode", L"Enabled", L"Font", L"Lines", L"MaxLength",
                    L"ParentBiDiMode", L"ParentColor", L"ParentCtl3D", L"ParentDoubleBuffered", L"ParentFont",
                    L"ParentShowHint", L"PopupMenu", L"ReadOnly", L"ScrollBars", L"ShowHint", L"TabOrder",
                    L"TabStop", L"Touch", L"Visible", L"WantReturns", L"WantTabs", L"WordWrap", L"StyleElements",
                    L"OnChange", L"OnClick", L"OnContextPopup", L"OnDblClick", L"OnDragDrop", L"OnDragOver",
                    L"OnEndDock", L"OnEndDrag", L"OnEnter", L"OnExit", L"OnGesture", L"OnKeyDown", L"OnKeyPress",
                    L"OnKeyUp", L"OnMouseActivate", L"OnMouseDown", L"OnMouseMove", L"OnMouseUp", L"OnStartDock",
                    L"OnStartDrag"});
}

void TCustomListBox::DefinePublished(TPropertyTable& t) {
  t.Property(L"Style", &TCustomListBox::Style, &TCustomListBox::SetStyle).Default(lbStandard).Protected();
  // A height of 16 counts as the default.
  t.Property(L"ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight).Default(16).Protected();
  t.Property(L"Items", &TCustomListBox::Items, &TCustomListBox::SetItems).Protected();
  t.Property(L"IntegralHeight", &TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight)
      .Default(false)
      .Protected();
  // Sorted reads and writes the items' own flag, through the list box's wrappers.
  t.Property(L"Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted).Default(false).Protected();
  t.Event(L"OnDrawItem", &TCustomListBox::OnDrawItem).Protected();
  t.Event(L"OnMeasureItem", &TCustomListBox::OnMeasureItem).Protected();
}

void TListBox::DefinePublished(TPropertyTable& t) {
  // Style heads the list, so it comes before ItemHeight and Items.
  PublishCommon(t, {L"Style", L"Align", L"Anchors", L"BevelEdges", L"BevelInner", L"BevelKind", L"BevelOuter",
                    L"BevelWidth", L"BiDiMode", L"Color", L"Constraints", L"Ctl3D", L"DoubleBuffered",
                    L"DragCursor", L"DragKind", L"DragMode", L"Enabled", L"Font", L"IntegralHeight", L"ItemHeight",
                    L"Items", L"ParentBiDiMode", L"ParentColor", L"ParentCtl3D", L"ParentDoubleBuffered",
                    L"ParentFont", L"ParentShowHint", L"PopupMenu", L"ShowHint", L"Sorted", L"TabOrder", L"TabStop",
                    L"Touch", L"Visible", L"StyleElements", L"OnClick", L"OnContextPopup", L"OnDblClick",
                    L"OnDragDrop", L"OnDragOver", L"OnDrawItem", L"OnEndDock", L"OnEndDrag", L"OnEnter", L"OnExit",
                    L"OnGesture", L"OnKeyDown", L"OnKeyPress", L"OnKeyUp", L"OnMeasureItem", L"OnMouseActivate",
                    L"OnMouseDown", L"OnMouseMove", L"OnMouseUp", L"OnStartDock", L"OnStartDrag"});
}

void TCustomComboBox::DefinePublished(TPropertyTable& t) {
  // csDropDown is the default style.
  t.Property(L"Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle).Default(csDropDown).Protected();
  // DropDownCount 8 is the default; SetDropDownCount raises anything below 1 to 1.
  t.Property(L"DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount)
      .Default(8)
      .Protected();
  // The system sizes the lines of the other styles from the font: not a setting to store.
  t.Property(L"ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight)
      .Default(16)
      .Stored(&TCustomComboBox::IsOwnerDrawn)
      .Protected();
  // Text goes through the combo box's own accessors; in the list styles, SetText selects the line
  // equal to the text.
  t.Property(L"Text", &TCustomComboBox::Text, &TCustomComboBox::SetText).Protected();
  // Items before ItemIndex: a form file selects a line among the lines it has read.
  t.Property(L"Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems).Protected();
  // -1, no selection, is the default.
  t.Property(L"ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex).Default(-1).Protected();
  t.Event(L"OnChange", &TCustomComboBox::OnChange).Protected();
  t.Event(L"OnCloseUp", &TCustomComboBox::OnCloseUp).Protected();
  t.Event(L"OnDrawItem", &TCustomComboBox::OnDrawItem).Protected();
  t.Event(L"OnDropDown", &TCustomComboBox::OnDropDown).Protected();
  t.Event(L"OnMeasureItem", &TCustomComboBox::OnMeasureItem).Protected();
  // OnSelect, when assigned, takes over from OnChange on a selection.
  t.Event(L"OnSelect", &TCustomComboBox::OnSelect).Protected();
}

// Items and ItemIndex come in this order, so SetItemIndex finds the lines already read and does
// not drop the index to -1.
void TComboBox::DefinePublished(TPropertyTable& t) {
  // Items before ItemIndex (the platform has it last): a form file selects a line among those read.
  PublishCommon(t, {L"Style", L"Align", L"Anchors", L"BevelEdges", L"BevelInner", L"BevelKind", L"BevelOuter",
                    L"BiDiMode", L"Color", L"Constraints", L"Ctl3D", L"DoubleBuffered", L"DragCursor",
                    L"DragKind", L"DragMode", L"DropDownCount", L"Enabled", L"Font", L"ItemHeight", L"Items",
                    L"ItemIndex", L"ParentBiDiMode", L"ParentColor", L"ParentCtl3D",
                    L"ParentDoubleBuffered", L"ParentFont", L"ParentShowHint", L"PopupMenu", L"ShowHint",
                    L"TabOrder", L"TabStop", L"Text", L"Touch", L"Visible", L"StyleElements", L"OnChange",
                    L"OnClick", L"OnCloseUp", L"OnContextPopup", L"OnDblClick", L"OnDragDrop", L"OnDragOver",
                    L"OnDrawItem", L"OnDropDown", L"OnEndDock", L"OnEndDrag", L"OnEnter", L"OnExit", L"OnGesture",
                    L"OnKeyDown", L"OnKeyPress", L"OnKeyUp", L"OnMeasureItem", L"OnSelect", L"OnStartDock",
                    L"OnStartDrag"});
}

// The scroll bar declares its properties directly, without Protected, after the inherited names.
void TScrollBar::DefinePublished(TPropertyTable& t) {
  PublishCommon(t, {L"Align", L"Anchors", L"BiDiMode", L"Constraints", L"Enabled", L"ParentShowHint", L"ShowHint",
                    L"TabOrder", L"TabStop", L"Visible"});
  // sbHorizontal is the default kind.
  t.Property(L"Kind", &TScrollBar::Kind, &TScrollBar::SetKind).Default(sbHorizontal);
  t.Property(L"LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
  // Max defaults to 100 and Min to 0.
  t.Property(L"Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
  t.Property(L"Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
  // PageSize 0 means no page, so MaxPosition is Max; SetPageSize checks the value against the
  // range already read.
  t.Property(L"PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize).Default(0);
  // Position is read after PageSize, so SetPosition works against the page already read.
  t.Property(L"Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
  // Line and page steps default to 1.
  t.Property(L"SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
  t.Event(L"OnChange", &TScrollBar::OnChange);
  // OnScroll may change the position that CNScroll applies.
  t.Event(L"OnScroll", &TScrollBar::OnScroll);
}

void TCustomButton::DefinePublished(TPropertyTable& t) {
  // Cancel lets Escape press the button, and Default lets Enter press it.
  t.Property(L"Cancel", &TCustomButton::Cancel, &TCustomButton::SetCancel).Default(false).Protected();
  t.Property(L"Default", &TCustomButton::Default, &TCustomButton::SetDefault).Default(false).Protected();
  // A ModalResult of 0 means Click hands nothing to the form.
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
  // The default true matches the constructor, which turns AutoSize on.
  t.Property(L"AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(true).Protected();
  // FocusControl has no default; its setter registers for the target's free notification.
  t.Property(L"FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl).Protected();
  t.Property(L"Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout).Default(tlTop).Protected();
  t.Property(L"ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar)
      .Default(true)
      .Protected();
  // The default false matches the csOpaque style the constructor sets.
  t.Property(L"Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent).Default(false).Protected();
  // WordWrap defaults to false, so a label's text stays on one line.
  t.Property(L"WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).Default(false).Protected();
}

void TLabel::DefinePublished(TPropertyTable& t) {
  // Unlike the edit controls, a label publishes no TabOrder, TabStop or key events.
  PublishCommon(t, {L"Align", L"Alignment", L"Anchors", L"AutoSize", L"BiDiMode", L"Caption", L"Color",
                    L"Constraints", L"DragCursor", L"DragKind", L"DragMode", L"Enabled", L"FocusControl", L"Font",
                    L"ParentBiDiMode", L"ParentColor", L"ParentFont", L"ParentShowHint", L"PopupMenu",
                    L"ShowAccelChar", L"ShowHint", L"Touch", L"Transparent", L"Layout", L"Visible", L"WordWrap",
                    L"StyleElements", L"OnClick", L"OnContextPopup", L"OnDblClick", L"OnDragDrop", L"OnDragOver",
                    L"OnEndDock", L"OnEndDrag", L"OnGesture", L"OnMouseActivate", L"OnMouseDown", L"OnMouseMove",
                    L"OnMouseUp", L"OnStartDock", L"OnStartDrag"});
}

// The group box publishes by name in its own loop, in the same way as PublishCommon.
void TGroupBox::DefinePublished(TPropertyTable& t) {
  for (const wchar_t* name :
       {L"Align", L"Anchors", L"BiDiMode", L"Caption", L"Color", L"Constraints", L"DoubleBuffered", L"Enabled",
        L"Font", L"ParentColor", L"ParentFont", L"ParentShowHint", L"ShowHint", L"TabOrder", L"TabStop",
        L"Visible", L"OnClick", L"OnDblClick", L"OnEnter", L"OnExit", L"OnMouseDown", L"OnMouseMove",
        L"OnMouseUp"})
    t.Publish(name);
}

}  // namespace vcl
