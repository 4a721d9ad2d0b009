/*
 * Sets up the list view, tree view and extended combo box over their system window classes. Each
 * constructor applies the shared defaults with its own size. Each CreateParams adds its class name
 * and style bits on top of the inherited parameters. A style change reaches a live window in one
 * of two ways: the list view rewrites its view bits in place, while the combo box recreates its
 * window.
 */
#include "vcl/comctrls.h"

#include <commctrl.h>

#include "vcl/change.h"

namespace vcl {

namespace {

// The common controls' look: a sunken edge, the system's window colour, a tab stop.
void SetListLikeDefaults(TWinControl* Control, int Width, int Height) {
  // Replaces the whole control style with these flags, so TControl's default csSetCaption is
  // dropped.
  Control->SetControlStyle({csCaptureMouse, csClickEvents, csDoubleClicks});
  Control->SetBounds(0, 0, Width, Height);
  Control->SetTabStop(true);
  Control->SetParentColor(false);
  Control->SetColor(clWindow);
}

DWORD ListViewStyleBits(TViewStyle Style) {
  switch (Style) {
    case vsSmallIcon: return LVS_SMALLICON;
    case vsList: return LVS_LIST;
    case vsReport: return LVS_REPORT;
    // vsIcon, and any value outside the enumeration, maps to LVS_ICON.
    default: return LVS_ICON;
  }
}

}  // namespace

TCustomListView::TCustomListView(TComponent* AOwner) : TWinControl(AOwner) { SetListLikeDefaults(this, 250, 150); }

void TCustomListView::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, WC_LISTVIEWW);
  Params.Style |= ListViewStyleBits(view_style_) | LVS_SHAREIMAGELISTS;
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListView::SetViewStyle(TViewStyle Value) {
  if (!vcl::Change(view_style_, Value)) return;
  if (!HandleAllocated()) return;
  const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  // Only the bits inside LVS_TYPEMASK are replaced, so the other style bits from CreateParams are
  // kept. Without a handle, the new view reaches the window through CreateParams when the window
  // is created.
  SetWindowLongPtrW(Handle(), GWL_STYLE, (style & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | ListViewStyleBits(Value));
}

TCustomTreeView::TCustomTreeView(TComponent* AOwner) : TWinControl(AOwner) { SetListLikeDefaults(this, 121, 97); }

void TCustomTreeView::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, WC_TREEVIEWW);
  Params.Style |= TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS;
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

TCustomComboBoxEx::TCustomComboBoxEx(TComponent* AOwner) : TWinControl(AOwner) {
  SetListLikeDefaults(this, 145, 24);
}

void TCustomComboBoxEx::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, WC_COMBOBOXEXW);
  static constexpr DWORD kStyleBits[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST};
  // The table is indexed by the enumeration value, so its order must match TComboBoxExStyle.
  Params.Style |= kStyleBits[style_];
}

void TCustomComboBoxEx::SetStyle(TComboBoxExStyle Value) {
  // The new style only reaches the window when the window is created again.
  if (vcl::Change(style_, Value)) RecreateWnd();
}

}  // namespace vcl
