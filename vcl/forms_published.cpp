// The published properties of forms, as form files store them.
#include "vcl/forms.h"

namespace vcl {

void TCustomForm::DefinePublished(TPropertyTable& t) {
  t.Property(L"AutoScroll", &TCustomForm::AutoScroll, &TCustomForm::SetAutoScroll).Default(true).Protected();
  t.Property(L"BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
      .Default(bsSizeable)
      .Protected();
  t.Property(L"FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal).Protected();
  t.Property(L"Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned).Protected();
  t.Property(L"WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal).Protected();
  t.Property(L"Visible", &TCustomForm::Visible, &TCustomForm::SetVisible).Default(false).Protected();
  // Read from form files (after BorderStyle, which decides the frame around the client area);
  // written as Width and Height.
  t.Property(L"ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight).Stored(false).Protected();
  t.Property(L"ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth).Stored(false).Protected();
  t.Property(L"ParentFont", &TCustomForm::ParentFont, &TCustomForm::SetParentFont).Default(false).Protected();
  t.Property(L"OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder)
      .Stored(&TCustomForm::IsOldCreateOrderStored)
      .Protected();
  // Refused below the smallest resolution a form could have been designed at, which would scale it
  // up without bound.
  static const TTypeInfo ppi_type = TTypeInfo::Integer(L"Integer", 36, INT32_MAX);
  t.Property(L"PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
      .Type(&ppi_type)
      .Stored(&TCustomForm::IsPixelsPerInchStored)
      .Protected();
  t.Property(L"Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled).Default(true).Protected();
  t.Event(L"OnActivate", &TCustomForm::OnActivate).Protected();
  t.Event(L"OnClose", &TCustomForm::OnClose).Protected();
  t.Event(L"OnCloseQuery", &TCustomForm::OnCloseQuery).Protected();
  t.Event(L"OnCreate", &TCustomForm::OnCreate).Protected();
  t.Event(L"OnDeactivate", &TCustomForm::OnDeactivate).Protected();
  t.Event(L"OnDestroy", &TCustomForm::OnDestroy).Protected();
  t.Event(L"OnHide", &TCustomForm::OnHide).Protected();
  t.Event(L"OnPaint", &TCustomForm::OnPaint).Protected();
  t.Event(L"OnShow", &TCustomForm::OnShow).Protected();
}

void TForm::DefinePublished(TPropertyTable& t) {
  for (const wchar_t* name :
       {L"Align", L"AutoScroll", L"AutoSize", L"BiDiMode", L"BorderStyle", L"Caption", L"ClientHeight", L"ClientWidth", L"Color", L"Constraints",
        L"DoubleBuffered", L"Enabled", L"Font", L"FormStyle", L"ParentFont", L"Position", L"ShowHint", L"Visible",
        L"WindowState", L"OnActivate", L"OnClick", L"OnClose", L"OnCloseQuery", L"OnCreate", L"OnDblClick",
        L"OnDeactivate", L"OnDestroy", L"OnHide", L"OnMouseDown", L"OnMouseMove", L"OnMouseUp", L"OnPaint",
        L"OnResize", L"OnShow", L"OldCreateOrder", L"Scaled", L"PixelsPerInch"})
    t.Publish(name);
}

}  // namespace vcl
