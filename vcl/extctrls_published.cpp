// The published properties of the timer, the panel, the scroll box and the graphic controls, and
// the registration of the standard control classes for form files.
#include "vcl/buttons.h"
#include "vcl/color_idents.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/imglist.h"
#include "vcl/menus.h"

namespace vcl {

// Each Property entry binds a name to its getter and setter, and Default records the value listed
// for that property in the table.
void TTimer::DefinePublished(TPropertyTable& t) {
  t.Property(L"Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
  t.Property(L"Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
  // The event is bound directly to the handler field.
  t.Event(L"OnTimer", &TTimer::on_timer_);
}

// The panel's own properties are entered as Protected here. TPanel then makes them visible by name
// in its list. The defaults for BevelWidth (1) and BorderWidth (0) are the lowest values that
// their setters accept.
void TCustomPanel::DefinePublished(TPropertyTable& t) {
  t.Property(L"Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment).Default(taCenter).Protected();
  t.Property(L"BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(bvNone).Protected();
  t.Property(L"BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(bvRaised).Protected();
  t.Property(L"BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1).Protected();
  t.Property(L"BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(0).Protected();
  t.Property(L"BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle).Default(bsNone).Protected();
  t.Property(L"FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint).Default(true).Protected();
  t.Property(L"ShowCaption", &TCustomPanel::ShowCaption, &TCustomPanel::SetShowCaption).Default(true).Protected();
}

void TPanel::DefinePublished(TPropertyTable& t) {
  // The names are published one by one, covering both inherited properties and the protected ones
  // that TCustomPanel declared. A name that is added to the table without being listed here stays
  // unpublished on TPanel.
  for (const wchar_t* name :
       {L"Align", L"Alignment", L"Anchors", L"AutoSize", L"BevelEdges", L"BevelInner", L"BevelKind", L"BevelOuter",
        L"BevelWidth", L"BiDiMode", L"BorderWidth", L"BorderStyle", L"Caption", L"Color", L"Constraints", L"Ctl3D",
        L"UseDockManager", L"DockSite", L"DoubleBuffered", L"DragCursor", L"DragKind", L"DragMode", L"Enabled",
        L"FullRepaint", L"Font", L"Padding", L"ParentBiDiMode", L"ParentBackground", L"ParentColor",
        L"ParentCtl3D", L"ParentDoubleBuffered", L"ParentFont", L"ParentShowHint", L"PopupMenu", L"ShowCaption",
        L"ShowHint", L"TabOrder", L"TabStop", L"Touch", L"Visible", L"StyleElements", L"OnAlignInsertBefore",
        L"OnAlignPosition", L"OnCanResize", L"OnClick", L"OnContextPopup", L"OnDockDrop", L"OnDockOver",
        L"OnDblClick", L"OnDragDrop", L"OnDragOver", L"OnEndDock", L"OnEndDrag", L"OnEnter", L"OnExit",
        L"OnGesture", L"OnGetSiteInfo", L"OnMouseActivate", L"OnMouseDown", L"OnMouseMove", L"OnMouseUp",
        L"OnResize", L"OnStartDock", L"OnStartDrag", L"OnUnDock"})
    t.Publish(name);
}

void TScrollBox::DefinePublished(TPropertyTable& t) {
  // The scroll box declares BorderStyle with its own default of bsSingle, unlike the panel's
  // bsNone, and then publishes it through the list below.
  t.Property(L"BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle).Default(bsSingle).Protected();
  for (const wchar_t* name :
       {L"Align", L"Anchors", L"AutoScroll", L"AutoSize", L"BevelEdges", L"BevelInner", L"BevelOuter", L"BevelKind",
        L"BevelWidth", L"BiDiMode", L"BorderStyle", L"Constraints", L"DockSite", L"DragCursor", L"DragKind",
        L"DragMode", L"Enabled", L"Color", L"Ctl3D", L"Font", L"Padding", L"ParentBiDiMode", L"ParentBackground",
        L"ParentColor", L"ParentCtl3D", L"ParentDoubleBuffered", L"ParentFont", L"ParentShowHint", L"PopupMenu",
        L"ShowHint", L"TabOrder", L"TabStop", L"Touch", L"Visible", L"StyleElements", L"OnAlignInsertBefore",
        L"OnAlignPosition", L"OnCanResize", L"OnClick", L"OnContextPopup", L"OnDblClick", L"OnDockDrop",
        L"OnDockOver", L"OnDragDrop", L"OnDragOver", L"OnEndDock", L"OnEndDrag", L"OnEnter", L"OnExit",
        L"OnGesture", L"OnGetSiteInfo", L"OnMouseActivate", L"OnMouseDown", L"OnMouseMove", L"OnMouseUp",
        L"OnMouseWheel", L"OnMouseWheelDown", L"OnMouseWheelUp", L"OnResize", L"OnStartDock", L"OnStartDrag",
        L"OnUnDock"})
    t.Publish(name);
}

void TPaintBox::DefinePublished(TPropertyTable& t) {
  // The three paint-box events are declared Protected first and then published by name in the list
  // that follows.
  t.Event(L"OnMouseEnter", &TPaintBox::OnMouseEnter).Protected();
  t.Event(L"OnMouseLeave", &TPaintBox::OnMouseLeave).Protected();
  t.Event(L"OnPaint", &TPaintBox::OnPaint).Protected();
  // Color and Font are published because Paint hands both to the canvas before calling OnPaint.
  for (const wchar_t* name :
       {L"Align", L"Anchors", L"Color", L"Constraints", L"DragCursor", L"DragKind", L"DragMode", L"Enabled", L"Font",
        L"ParentColor", L"ParentFont", L"ParentShowHint", L"PopupMenu", L"ShowHint", L"Touch", L"Visible",
        L"OnClick", L"OnContextPopup", L"OnDblClick", L"OnDragDrop", L"OnDragOver", L"OnEndDock", L"OnEndDrag",
        L"OnGesture", L"OnMouseActivate", L"OnMouseDown", L"OnMouseEnter", L"OnMouseLeave", L"OnMouseMove",
        L"OnMouseUp", L"OnPaint", L"OnStartDock", L"OnStartDrag"})
    t.Publish(name);
}

void TShape::DefinePublished(TPropertyTable& t) {
  // The shape publishes only a few inherited properties; there is no drag, popup or click support
  // in its list.
  for (const wchar_t* name : {L"Align", L"Anchors", L"Constraints", L"ParentShowHint", L"ShowHint", L"Visible",
                              L"OnMouseDown", L"OnMouseMove", L"OnMouseUp"})
    t.Publish(name);
  // Brush and Pen are object properties with setters, so a form file can supply their values.
  t.Property(L"Brush", &TShape::Brush, &TShape::SetBrush);
  t.Property(L"Pen", &TShape::Pen, &TShape::SetPen);
  t.Property(L"Shape", &TShape::Shape, &TShape::SetShape).Default(stRectangle);
}

// The image's own properties are declared directly and are not marked Protected, so they need no
// entry in the publish list.
void TImage::DefinePublished(TPropertyTable& t) {
  for (const wchar_t* name :
       {L"Align", L"Anchors", L"AutoSize", L"Constraints", L"DragCursor", L"DragKind", L"DragMode", L"Enabled",
        L"ParentShowHint", L"PopupMenu", L"ShowHint", L"Visible", L"OnClick", L"OnContextPopup", L"OnDblClick",
        L"OnDragDrop", L"OnDragOver", L"OnEndDock", L"OnEndDrag", L"OnMouseActivate", L"OnMouseDown", L"OnMouseMove",
        L"OnMouseUp", L"OnStartDock", L"OnStartDrag"})
    t.Publish(name);
  t.Property(L"Center", &TImage::Center, &TImage::SetCenter).Default(false);
  // Picture has no Default, so no fixed value is recorded for it in the table.
  t.Property(L"Picture", &TImage::Picture, &TImage::SetPicture);
  t.Property(L"Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false);
  t.Property(L"Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
  t.Property(L"Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
}

void RegisterStandardControls() {
  // Registers the classes by name so that form files can create them when they are read. A class
  // left out of this list cannot be created from a form file.
  RegisterClasses({TEdit::StaticClass(), TMemo::StaticClass(), TListBox::StaticClass(), TComboBox::StaticClass(),
                   TScrollBar::StaticClass(), TButton::StaticClass(), TLabel::StaticClass(), TPanel::StaticClass(),
                   TScrollBox::StaticClass(), TGroupBox::StaticClass(), TBitBtn::StaticClass(),
                   TSpeedButton::StaticClass(), TPaintBox::StaticClass(), TShape::StaticClass(),
                   TImage::StaticClass(), TOpenDialog::StaticClass(), TSaveDialog::StaticClass(),
                   TColorDialog::StaticClass(), TTimer::StaticClass(), TPopupMenu::StaticClass(),
                   TMenuItem::StaticClass(), TImageList::StaticClass()});
}

}  // namespace vcl
