// The published properties of controls, as form files store them.
#include "vcl/color_idents.h"
#include "vcl/controls_constraints.h"
#include "vcl/controls_control.h"
#include "vcl/controls_margins.h"
#include "vcl/controls_touch.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/imglist.h"
#include "vcl/menus.h"

namespace vcl {

void TSizeConstraints::DefinePublished(TPropertyTable& t) {
  // All four constraints have a default of 0.
  t.Property(L"MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight).Default(0);
  t.Property(L"MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth).Default(0);
  t.Property(L"MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight).Default(0);
  t.Property(L"MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth).Default(0);
}

void TMargins::DefinePublished(TPropertyTable& t) {
  // Each margin defaults to 3 and is read and written through its own getter and setter.
  t.Property(L"Left", &TMargins::Left, &TMargins::SetLeft).Default(3);
  t.Property(L"Top", &TMargins::Top, &TMargins::SetTop).Default(3);
  t.Property(L"Right", &TMargins::Right, &TMargins::SetRight).Default(3);
  t.Property(L"Bottom", &TMargins::Bottom, &TMargins::SetBottom).Default(3);
}

void TPadding::DefinePublished(TPropertyTable& t) {
  // Padding publishes the four names with Publish, which takes no getter or setter here. Its
  // default is 0, unlike the 3 of margins.
  for (const wchar_t* name : {L"Left", L"Top", L"Right", L"Bottom"}) t.Publish(name).Default(0);
}

void TTouchManager::DefinePublished(TPropertyTable& t) {
  // The defaults are the named constants kDefaultGestures and kDefaultGestureOptions.
  t.Property(L"InteractiveGestures", &TTouchManager::InteractiveGestures, &TTouchManager::SetInteractiveGestures)
      .Default(kDefaultGestures);
  t.Property(L"InteractiveGestureOptions", &TTouchManager::InteractiveGestureOptions,
             &TTouchManager::SetInteractiveGestureOptions)
      .Default(kDefaultGestureOptions);
  t.Property(L"ParentTabletOptions", &TTouchManager::ParentTabletOptions, &TTouchManager::SetParentTabletOptions)
      .Default(true);
  // TabletOptions has both a default and a Stored predicate, IsTabletOptionsStored, which also
  // governs whether it is written.
  t.Property(L"TabletOptions", &TTouchManager::TabletOptions, &TTouchManager::SetTabletOptions)
      .Default(kDefaultTabletOptions)
      .Stored(&TTouchManager::IsTabletOptionsStored);
}

void TControl::DefinePublished(TPropertyTable& t) {
  // The first nine entries, AlignWithMargins through Margins, have no Protected(). Every later
  // entry has it.
  t.Property(L"AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins).Default(false);
  // Left, Top, Width and Height declare no default.
  t.Property(L"Left", &TControl::Left, &TControl::SetLeft);
  t.Property(L"Top", &TControl::Top, &TControl::SetTop);
  t.Property(L"Width", &TControl::Width, &TControl::SetWidth);
  t.Property(L"Height", &TControl::Height, &TControl::SetHeight);
  // Type(CursorTypeInfo()) ties the value to cursor identifiers, and it defaults to crDefault.
  t.Property(L"Cursor", &TControl::Cursor, &TControl::SetCursor).Type(CursorTypeInfo()).Default(crDefault);
  t.Property(L"Hint", &TControl::Hint, &TControl::SetHint);
  t.Property(L"HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0);
  t.Property(L"Margins", &TControl::Margins, &TControl::SetMargins);
  // Align, Anchors and AutoSize default to alNone, left and top anchors, and false.
  t.Property(L"Align", &TControl::Align, &TControl::SetAlign).Default(alNone).Protected();
  t.Property(L"Anchors", &TControl::Anchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop}).Protected();
  t.Property(L"AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(false).Protected();
  // BiDiMode has a default and also the IsBiDiModeStored predicate. Setting BiDiMode clears
  // ParentBiDiMode, as SetBiDiMode shows.
  t.Property(L"BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode)
      .Default(bdLeftToRight)
      .Stored(&TControl::IsBiDiModeStored)
      .Protected();
  t.Property(L"Caption", &TControl::Caption, &TControl::SetCaption).Protected();
  // Color declares NoDefault, so IsColorStored alone decides whether it is written. Its type info
  // ties it to color identifiers.
  t.Property(L"Color", &TControl::Color, &TControl::SetColor)
      .Type(ColorTypeInfo())
      .NoDefault()
      .Stored(&TControl::IsColorStored)
      .Protected();
  t.Property(L"Constraints", &TControl::Constraints, &TControl::SetConstraints).Protected();
  t.Property(L"DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
      .Type(CursorTypeInfo())
      .Default(crDrag)
      .Protected();
  t.Property(L"DragKind", &TControl::DragKind, &TControl::SetDragKind).Default(dkDrag).Protected();
  t.Property(L"DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual).Protected();
  t.Property(L"Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true).Protected();
  // Font has no default, and IsFontStored decides whether it is written.
  t.Property(L"Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored).Protected();
  // These four Parent flags default to true. Turning ParentBiDiMode on takes the parent's mode at
  // once.
  t.Property(L"ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).Default(true).Protected();
  t.Property(L"ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true).Protected();
  t.Property(L"ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true).Protected();
  t.Property(L"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true).Protected();
  t.Property(L"PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu).Protected();
  // ShowHint has no default, and IsShowHintStored decides whether it is written.
  t.Property(L"ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored).Protected();
  t.Property(L"Touch", &TControl::Touch, &TControl::SetTouch).Protected();
  t.Property(L"Visible", &TControl::Visible, &TControl::SetVisible).Default(true).Protected();
  // StyleElements defaults to font, client and border together.
  t.Property(L"StyleElements", &TControl::StyleElements, &TControl::SetStyleElements)
      .Default(TStyleElements{seFont, seClient, seBorder})
      .Protected();
  // Events declare neither a default nor a Stored predicate.
  t.Event(L"OnClick", &TControl::OnClick).Protected();
  t.Event(L"OnContextPopup", &TControl::OnContextPopup).Protected();
  t.Event(L"OnDblClick", &TControl::OnDblClick).Protected();
  t.Event(L"OnDragDrop", &TControl::OnDragDrop).Protected();
  t.Event(L"OnDragOver", &TControl::OnDragOver).Protected();
  t.Event(L"OnEndDock", &TControl::OnEndDock).Protected();
  t.Event(L"OnEndDrag", &TControl::OnEndDrag).Protected();
  t.Event(L"OnStartDock", &TControl::OnStartDock).Protected();
  t.Event(L"OnStartDrag", &TControl::OnStartDrag).Protected();
  t.Event(L"OnGesture", &TControl::OnGesture).Protected();
  t.Event(L"OnCanResize", &TControl::OnCanResize).Protected();
  t.Event(L"OnMouseActivate", &TControl::OnMouseActivate).Protected();
  t.Event(L"OnMouseWheel", &TControl::OnMouseWheel).Protected();
  t.Event(L"OnMouseWheelDown", &TControl::OnMouseWheelDown).Protected();
  t.Event(L"OnMouseWheelUp", &TControl::OnMouseWheelUp).Protected();
  t.Event(L"OnMouseDown", &TControl::OnMouseDown).Protected();
  t.Event(L"OnMouseMove", &TControl::OnMouseMove).Protected();
  t.Event(L"OnMouseUp", &TControl::OnMouseUp).Protected();
  t.Event(L"OnResize", &TControl::OnResize).Protected();
}

void TWinControl::DefinePublished(TPropertyTable& t) {
  // Ctl3D has no default, and IsCtl3DStored decides whether it is written. Setting Ctl3D clears
  // ParentCtl3D, as SetCtl3D shows.
  t.Property(L"Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D).Stored(&TWinControl::IsCtl3DStored).Protected();
  t.Property(L"ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D).Default(true).Protected();
  t.Property(L"DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite).Default(false).Protected();
  t.Property(L"UseDockManager", &TWinControl::UseDockManager, &TWinControl::SetUseDockManager)
      .Default(false)
      .Protected();
  t.Property(L"Padding", &TWinControl::Padding, &TWinControl::SetPadding).Protected();
  // BevelEdges defaults to all four edges.
  t.Property(L"BevelEdges", &TWinControl::BevelEdges, &TWinControl::SetBevelEdges)
      .Default(TBevelEdges{beLeft, beTop, beRight, beBottom})
      .Protected();
  // The bevel defaults are a raised inner bevel, a lowered outer bevel, no kind and a width of 1.
  t.Property(L"BevelInner", &TWinControl::BevelInner, &TWinControl::SetBevelInner).Default(bvRaised).Protected();
  t.Property(L"BevelOuter", &TWinControl::BevelOuter, &TWinControl::SetBevelOuter).Default(bvLowered).Protected();
  t.Property(L"BevelKind", &TWinControl::BevelKind, &TWinControl::SetBevelKind).Default(bkNone).Protected();
  t.Property(L"BevelWidth", &TWinControl::BevelWidth, &TWinControl::SetBevelWidth).Default(1).Protected();
  // Written whenever it was set, as its default depends on the class.
  t.Property(L"ParentBackground", &TWinControl::ParentBackground, &TWinControl::SetParentBackground)
      .NoDefault()
      .Stored(&TWinControl::IsParentBackgroundStored)
      .Protected();
  // ParentDoubleBuffered defaults to true, but setting DoubleBuffered clears it, as
  // SetDoubleBuffered shows.
  t.Property(L"ParentDoubleBuffered", &TWinControl::ParentDoubleBuffered, &TWinControl::SetParentDoubleBuffered)
      .Default(true)
      .Protected();
  t.Event(L"OnKeyDown", &TWinControl::OnKeyDown).Protected();
  t.Event(L"OnKeyPress", &TWinControl::OnKeyPress).Protected();
  t.Event(L"OnKeyUp", &TWinControl::OnKeyUp).Protected();
  t.Event(L"OnDockDrop", &TWinControl::OnDockDrop).Protected();
  t.Event(L"OnDockOver", &TWinControl::OnDockOver).Protected();
  t.Event(L"OnGetSiteInfo", &TWinControl::OnGetSiteInfo).Protected();
  t.Event(L"OnUnDock", &TWinControl::OnUnDock).Protected();
  t.Event(L"OnAlignPosition", &TWinControl::OnAlignPosition).Protected();
  t.Event(L"OnAlignInsertBefore", &TWinControl::OnAlignInsertBefore).Protected();
  // DoubleBuffered defaults to false and also has the IsDoubleBufferedStored predicate.
  t.Property(L"DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered)
      .Default(false)
      .Stored(&TWinControl::IsDoubleBufferedStored)
      .Protected();
  // TabOrder defaults to -1 and TabStop to false.
  t.Property(L"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1).Protected();
  t.Property(L"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false).Protected();
  t.Event(L"OnEnter", &TWinControl::OnEnter).Protected();
  t.Event(L"OnExit", &TWinControl::OnExit).Protected();
}

}  // namespace vcl
