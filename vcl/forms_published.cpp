// The published properties of forms, as form files store them.
#include "vcl/color_idents.h"
#include "vcl/forms.h"

namespace vcl {

// Each entry pairs a getter with a setter and gives the value the table records as its default;
// Range alone also names a member predicate, IsRangeStored, which decides at write time whether it
// is stored.
void TControlScrollBar::DefinePublished(TPropertyTable& t) {
  t.Property(L"Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement).Default(8);
  t.Property(L"Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition).Default(0);
  t.Property(L"Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange)
      .Default(0)
      .Stored(&TControlScrollBar::IsRangeStored);
  t.Property(L"Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking).Default(false);
  t.Property(L"Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible).Default(true);
}

// AutoScroll is registered as protected, like almost everything TCustomForm registers;
// TForm::DefinePublished later publishes these entries by name.
void TScrollingWinControl::DefinePublished(TPropertyTable& t) {
  t.Property(L"AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll)
      .Default(true)
      .Protected();
  // Published here, ahead of the lists of the classes derived from it, where the designer writes them.
  t.Property(L"HorzScrollBar", &TScrollingWinControl::HorzScrollBar, &TScrollingWinControl::SetHorzScrollBar);
  // Neither scroll bar is marked Protected or given a default, and neither appears in TForm's name
  // list, so it needs no Publish call there.
  t.Property(L"VertScrollBar", &TScrollingWinControl::VertScrollBar, &TScrollingWinControl::SetVertScrollBar);
}

// Every property and event registered here is marked Protected, and TForm's list names each one of
// them, so all of them end up published on TForm.
void TCustomForm::DefinePublished(TPropertyTable& t) {
  t.Property(L"BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
      .Default(bsSizeable)
      .Protected();
  t.Property(L"FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal).Protected();
  t.Property(L"Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned).Protected();
  t.Property(L"WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal).Protected();
  // A form defaults to hidden, unlike TControlScrollBar::Visible, which defaults to true.
  t.Property(L"Visible", &TCustomForm::Visible, &TCustomForm::SetVisible).Default(false).Protected();
  // Read from form files (after BorderStyle, which decides the frame around the client area);
  // written as Width and Height.
  t.Property(L"ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight).Stored(false).Protected();
  t.Property(L"ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth).Stored(false).Protected();
  t.Property(L"ParentFont", &TCustomForm::ParentFont, &TCustomForm::SetParentFont).Default(false).Protected();
  // OldCreateOrder gets no default; only IsOldCreateOrderStored decides whether it is written.
  t.Property(L"OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder)
      .Stored(&TCustomForm::IsOldCreateOrderStored)
      .Protected();
  // The reader refuses what the setter would, with the reader's own message.
  static const TTypeInfo ppi_type = TTypeInfo::Integer(L"Integer", MinPixelsPerInch, INT32_MAX);
  // The range type makes the reader reject any value below MinPixelsPerInch, the same bound at
  // which SetPixelsPerInch throws. The getter falls back to the screen resolution while no value
  // has been set.
  t.Property(L"PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
      .Type(&ppi_type)
      .Stored(&TCustomForm::IsPixelsPerInchStored)
      .Protected();
  t.Property(L"Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled).Default(true).Protected();
  t.Property(L"ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl).Protected();
  t.Property(L"AlphaBlend", &TCustomForm::AlphaBlend, &TCustomForm::SetAlphaBlend).Default(false).Protected();
  t.Property(L"AlphaBlendValue", &TCustomForm::AlphaBlendValue, &TCustomForm::SetAlphaBlendValue)
      .Default(255)
      .Protected();
  // The default is a set value: these three flags together, none other.
  t.Property(L"BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
      .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize})
      .Protected();
  t.Property(L"TransparentColor", &TCustomForm::TransparentColor, &TCustomForm::SetTransparentColor)
      .Default(false)
      .Protected();
  // ColorTypeInfo gives this value the color type, so it is read and written through that type
  // rather than as a bare integer; its default is 0.
  t.Property(L"TransparentColorValue", &TCustomForm::TransparentColorValue, &TCustomForm::SetTransparentColorValue)
      .Type(ColorTypeInfo())
      .Default(0)
      .Protected();
  t.Property(L"DefaultMonitor", &TCustomForm::DefaultMonitor, &TCustomForm::SetDefaultMonitor)
      .Default(dmActiveForm)
      .Protected();
  t.Property(L"Icon", &TCustomForm::Icon, &TCustomForm::SetIcon).Protected();
  t.Property(L"KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false).Protected();
  t.Property(L"PopupMode", &TCustomForm::PopupMode, &TCustomForm::SetPopupMode).Default(pmNone).Protected();
  // Reference properties such as ActiveControl, Icon and PopupParent get no default.
  t.Property(L"PopupParent", &TCustomForm::PopupParent, &TCustomForm::SetPopupParent).Protected();
  t.Property(L"ScreenSnap", &TCustomForm::ScreenSnap, &TCustomForm::SetScreenSnap).Default(false).Protected();
  t.Property(L"SnapBuffer", &TCustomForm::SnapBuffer, &TCustomForm::SetSnapBuffer).Default(10).Protected();
  // Events are registered by member pointer alone, with no setter.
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

// Registers nothing new: each name must already be in the table from a base class, and this call
// publishes those entries. Align, Caption and Color, for example, are not registered in this
// document.
void TForm::DefinePublished(TPropertyTable& t) {
  // In the platform's order. PixelsPerInch goes last, after the events, where the designer writes
  // it (with TextHeight after it).
  for (const wchar_t* name :
       {L"ActiveControl", L"Align", L"AlphaBlend", L"AlphaBlendValue", L"Anchors", L"AutoScroll", L"AutoSize",
        L"BiDiMode", L"BorderIcons", L"BorderStyle", L"Caption", L"ClientHeight", L"ClientWidth", L"Color",
        L"TransparentColor", L"TransparentColorValue", L"Constraints", L"Ctl3D", L"UseDockManager",
        L"DefaultMonitor", L"DockSite", L"DoubleBuffered", L"DragKind", L"DragMode", L"Enabled", L"ParentFont",
        L"Font", L"FormStyle", L"Icon", L"KeyPreview", L"Padding", L"OldCreateOrder", L"ParentBiDiMode",
        L"PopupMenu", L"PopupMode", L"PopupParent", L"Position", L"Scaled", L"ScreenSnap", L"ShowHint",
        L"SnapBuffer", L"Touch", L"Visible", L"WindowState", L"OnActivate", L"OnAlignInsertBefore",
        L"OnAlignPosition", L"OnCanResize", L"OnClick", L"OnClose", L"OnCloseQuery", L"OnContextPopup",
        L"OnCreate", L"OnDblClick", L"OnDestroy", L"OnDeactivate", L"OnDockDrop", L"OnDockOver", L"OnDragDrop",
        L"OnDragOver", L"OnEndDock", L"OnGesture", L"OnGetSiteInfo", L"OnHide", L"OnKeyDown", L"OnKeyPress",
        L"OnKeyUp", L"OnMouseActivate", L"OnMouseDown", L"OnMouseMove", L"OnMouseUp", L"OnMouseWheel",
        L"OnMouseWheelDown", L"OnMouseWheelUp", L"OnPaint", L"OnResize", L"OnShow", L"OnStartDock",
        L"OnUnDock", L"PixelsPerInch"})
    t.Publish(name);
}

}  // namespace vcl
