// The published properties of controls and image lists, as form files store them.
#include "vcl/color_idents.h"
#include "vcl/controls.h"
#include "vcl/imglist.h"

namespace vcl {

void TSizeConstraints::DefinePublished(TPropertyTable& t) {
  t.Property(L"MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight).Default(0);
  t.Property(L"MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth).Default(0);
  t.Property(L"MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight).Default(0);
  t.Property(L"MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth).Default(0);
}

void TControl::DefinePublished(TPropertyTable& t) {
  t.Property(L"Left", &TControl::Left, &TControl::SetLeft);
  t.Property(L"Top", &TControl::Top, &TControl::SetTop);
  t.Property(L"Width", &TControl::Width, &TControl::SetWidth);
  t.Property(L"Height", &TControl::Height, &TControl::SetHeight);
  t.Property(L"Cursor", &TControl::Cursor, &TControl::SetCursor).Type(CursorTypeInfo()).Default(crDefault);
  t.Property(L"Hint", &TControl::Hint, &TControl::SetHint);
  t.Property(L"Align", &TControl::Align, &TControl::SetAlign).Default(alNone).Protected();
  t.Property(L"Anchors", &TControl::Anchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop}).Protected();
  t.Property(L"AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(false).Protected();
  t.Property(L"BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode).Default(bdLeftToRight).Protected();
  t.Property(L"Caption", &TControl::Caption, &TControl::SetCaption).Protected();
  t.Property(L"Color", &TControl::Color, &TControl::SetColor)
      .Type(ColorTypeInfo())
      .NoDefault()
      .Stored(&TControl::IsColorStored)
      .Protected();
  t.Property(L"Constraints", &TControl::Constraints, &TControl::SetConstraints).Protected();
  t.Property(L"Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true).Protected();
  t.Property(L"Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored).Protected();
  t.Property(L"ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true).Protected();
  t.Property(L"ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true).Protected();
  t.Property(L"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true).Protected();
  t.Property(L"ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored).Protected();
  t.Property(L"Visible", &TControl::Visible, &TControl::SetVisible).Default(true).Protected();
  t.Event(L"OnClick", &TControl::OnClick).Protected();
  t.Event(L"OnDblClick", &TControl::OnDblClick).Protected();
  t.Event(L"OnMouseDown", &TControl::OnMouseDown).Protected();
  t.Event(L"OnMouseMove", &TControl::OnMouseMove).Protected();
  t.Event(L"OnMouseUp", &TControl::OnMouseUp).Protected();
  t.Event(L"OnResize", &TControl::OnResize).Protected();
}

void TWinControl::DefinePublished(TPropertyTable& t) {
  t.Property(L"DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered)
      .Default(false)
      .Protected();
  t.Property(L"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1).Protected();
  t.Property(L"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false).Protected();
  t.Event(L"OnEnter", &TWinControl::OnEnter).Protected();
  t.Event(L"OnExit", &TWinControl::OnExit).Protected();
}

void TCustomImageList::DefinePublished(TPropertyTable& t) {
  t.Property(L"BkColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor)
      .Type(ColorTypeInfo())
      .Default(clNone)
      .Protected();
  t.Property(L"Height", &TCustomImageList::Height, &TCustomImageList::SetHeight).Default(16).Protected();
  t.Property(L"Width", &TCustomImageList::Width, &TCustomImageList::SetWidth).Default(16).Protected();
  t.Event(L"OnChange", &TCustomImageList::OnChange).Protected();
}

void TImageList::DefinePublished(TPropertyTable& t) {
  for (const wchar_t* name : {L"BkColor", L"Height", L"Width", L"OnChange"}) t.Publish(name);
}

}  // namespace vcl
