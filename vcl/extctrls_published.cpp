// The published properties of the panel and the scroll box, and the registration of the standard
// control classes for form files.
#include "vcl/extctrls.h"

namespace vcl {

void TCustomPanel::DefinePublished(TPropertyTable& t) {
  t.Property(L"Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment).Default(taCenter).Protected();
  t.Property(L"BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(bvNone).Protected();
  t.Property(L"BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(bvRaised).Protected();
  t.Property(L"BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1).Protected();
  t.Property(L"BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(0).Protected();
  t.Property(L"BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle).Default(bsNone).Protected();
}

void TPanel::DefinePublished(TPropertyTable& t) {
  for (const wchar_t* name :
       {L"Align", L"Alignment", L"Anchors", L"AutoSize", L"BevelInner", L"BevelOuter", L"BevelWidth", L"BiDiMode",
        L"BorderWidth", L"BorderStyle", L"Caption", L"Color", L"Constraints", L"DoubleBuffered", L"Enabled",
        L"Font", L"ParentColor", L"ParentFont", L"ParentShowHint", L"ShowHint", L"TabOrder", L"TabStop",
        L"Visible", L"OnClick", L"OnDblClick", L"OnEnter", L"OnExit", L"OnMouseDown", L"OnMouseMove",
        L"OnMouseUp", L"OnResize"})
    t.Publish(name);
}

void TControlScrollBar::DefinePublished(TPropertyTable& t) {
  t.Property(L"Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement).Default(8);
  t.Property(L"Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition).Default(0);
  t.Property(L"Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange)
      .Default(0)
      .Stored(&TControlScrollBar::IsRangeStored);
  t.Property(L"Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking).Default(false);
  t.Property(L"Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible).Default(true);
}

void TScrollingWinControl::DefinePublished(TPropertyTable& t) {
  t.Property(L"AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll)
      .Default(true)
      .Protected();
  t.Property(L"HorzScrollBar", &TScrollingWinControl::HorzScrollBar, &TScrollingWinControl::SetHorzScrollBar)
      .Protected();
  t.Property(L"VertScrollBar", &TScrollingWinControl::VertScrollBar, &TScrollingWinControl::SetVertScrollBar)
      .Protected();
}

void TScrollBox::DefinePublished(TPropertyTable& t) {
  for (const wchar_t* name :
       {L"Align", L"Anchors", L"AutoScroll", L"BiDiMode", L"Color", L"Constraints", L"DoubleBuffered", L"Enabled",
        L"Font", L"HorzScrollBar", L"ParentColor", L"ParentFont", L"ParentShowHint", L"ShowHint", L"TabOrder",
        L"TabStop", L"VertScrollBar", L"Visible", L"OnClick", L"OnDblClick", L"OnEnter", L"OnExit",
        L"OnMouseDown", L"OnMouseMove", L"OnMouseUp", L"OnResize"})
    t.Publish(name);
  t.Property(L"BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle).Default(bsSingle);
}

void RegisterStandardControls() {
  RegisterClasses({TEdit::StaticClass(), TMemo::StaticClass(), TListBox::StaticClass(), TComboBox::StaticClass(),
                   TScrollBar::StaticClass(), TButton::StaticClass(), TLabel::StaticClass(), TPanel::StaticClass(),
                   TScrollBox::StaticClass()});
}

}  // namespace vcl
