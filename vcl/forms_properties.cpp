// The settings of a form's window that the designer writes: caption buttons, layered
// transparency, icon, snapping to the work area, the owner window and the monitor it is centred
// on.
#include "vcl/forms.h"

#include <cstdlib>

#include "vcl/change.h"

namespace vcl {

namespace {

TRect ToRect(const RECT& r) { return Rect(r.left, r.top, r.right, r.bottom); }

// The work area and bounds of the monitor nearest to Window (the primary one for none).
MONITORINFO MonitorOf(HWND Window) {
  MONITORINFO info{sizeof info, {}, {}, 0};
  HMONITOR monitor = Window ? MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST)
                            : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  GetMonitorInfoW(monitor, &info);
  return info;
}

// Moves Pos (its edge from Low to Low + Extent) onto Edge when it is within Buffer of it.
void Snap(int& Pos, int Extent, int Low, int High, int Buffer) {
  if (std::abs(Pos - Low) < Buffer) Pos = Low;
  else if (std::abs(Pos + Extent - High) < Buffer) Pos = High - Extent;
}

}  // namespace

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (vcl::Change(border_icons_, Value)) RecreateWnd();
}

void TCustomForm::AddBorderIcons(TCreateParams& Params) const {
  TBorderIcons icons = border_icons_;
  switch (border_style_) {
    case bsNone: return;
    case bsDialog: icons = icons * TBorderIcons{biSystemMenu, biHelp}; break;
    case bsToolWindow:
    case bsSizeToolWin: icons = icons * TBorderIcons{biSystemMenu}; break;
    default: break;
  }
  if (!icons.Contains(biSystemMenu)) return;
  Params.Style |= WS_SYSMENU;
  if (icons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
  if (icons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
  // The system shows the help button only on a caption without minimise and maximise buttons.
  if (icons.Contains(biHelp) && !(Params.Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
    Params.ExStyle |= WS_EX_CONTEXTHELP;
}

void TCustomForm::CreateWnd() {
  inherited::CreateWnd();
  if (alpha_blend_ || transparent_color_) SetLayeredAttribs(false);
  IconChanged();
}

// ---- Layered transparency -------------------------------------------------------------------

void TCustomForm::SetAlphaBlend(bool Value) {
  const bool was = alpha_blend_ || transparent_color_;
  if (vcl::Change(alpha_blend_, Value)) SetLayeredAttribs(was);
}

void TCustomForm::SetAlphaBlendValue(uint8_t Value) {
  if (vcl::Change(alpha_blend_value_, Value) && alpha_blend_) SetLayeredAttribs(true);
}

void TCustomForm::SetTransparentColor(bool Value) {
  const bool was = alpha_blend_ || transparent_color_;
  if (vcl::Change(transparent_color_, Value)) SetLayeredAttribs(was);
}

void TCustomForm::SetTransparentColorValue(TColor Value) {
  if (vcl::Change(transparent_color_value_, Value) && transparent_color_) SetLayeredAttribs(true);
}

void TCustomForm::SetLayeredAttribs(bool Was) {
  if (!HandleAllocated() || ComponentState().Contains(csDesigning)) return;
  HWND window = Handle();
  const LONG_PTR ex_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  if (alpha_blend_ || transparent_color_) {
    if (!(ex_style & WS_EX_LAYERED)) SetWindowLongPtrW(window, GWL_EXSTYLE, ex_style | WS_EX_LAYERED);
    const DWORD flags = (alpha_blend_ ? LWA_ALPHA : 0) | (transparent_color_ ? LWA_COLORKEY : 0);
    SetLayeredWindowAttributes(window, ColorToRGB(transparent_color_value_), alpha_blend_value_, flags);
  } else if (Was) {
    // Only a layered style these settings gave is taken away: a form may be layered for other
    // reasons (an animated form draws itself through UpdateLayeredWindow).
    SetWindowLongPtrW(window, GWL_EXSTYLE, ex_style & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    RedrawWindow(window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

// ---- Icon -----------------------------------------------------------------------------------

void TCustomForm::IconChanged() {
  if (!HandleAllocated()) return;
  const LPARAM icon = reinterpret_cast<LPARAM>(icon_.Handle());
  SendMessageW(Handle(), WM_SETICON, ICON_BIG, icon);
  SendMessageW(Handle(), WM_SETICON, ICON_SMALL, icon);
}

// ---- Screen snap ----------------------------------------------------------------------------

void TCustomForm::SnapToWorkArea(WINDOWPOS& Pos) {
  if (Pos.flags & SWP_NOMOVE) return;
  const TRect work = ToRect(MonitorOf(Pos.hwnd).rcWork);
  Snap(Pos.x, Pos.cx, work.Left, work.Right, snap_buffer_);
  Snap(Pos.y, Pos.cy, work.Top, work.Bottom, snap_buffer_);
}

// ---- Owner window and monitor ---------------------------------------------------------------

void TCustomForm::SetPopupMode(TPopupMode Value) {
  if (vcl::Change(popup_mode_, Value) && HandleAllocated() && !ComponentState().Contains(csDesigning)) RecreateWnd();
}

void TCustomForm::SetPopupParent(TCustomForm* Value) {
  if (Value == this) Value = nullptr;
  if (popup_parent_) popup_parent_->RemoveFreeNotification(this);
  popup_parent_ = Value;
  if (Value) {
    Value->FreeNotification(this);
    popup_mode_ = pmExplicit;
  }
  if (HandleAllocated() && !ComponentState().Contains(csDesigning)) RecreateWnd();
}

HWND TCustomForm::PopupOwner() {
  TCustomForm* owner = nullptr;
  if (popup_mode_ == pmAuto && Screen) owner = Screen->ActiveForm();
  if (popup_mode_ == pmExplicit) owner = popup_parent_ ? popup_parent_ : (Application ? Application->MainForm() : nullptr);
  if (owner == this || !owner || !owner->HandleAllocated()) return ParentWindow();
  return owner->Handle();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == popup_parent_) popup_parent_ = nullptr;
}

TRect TCustomForm::CentringArea() {
  const TRect screen = Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  if (position_ == poDesktopCenter || default_monitor_ == dmDesktop) return screen;
  TCustomForm* over = nullptr;
  if (default_monitor_ == dmMainForm && Application) over = Application->MainForm();
  if (default_monitor_ == dmActiveForm && Screen) over = Screen->ActiveForm();
  if (over == this || (over && !over->HandleAllocated())) over = nullptr;
  return ToRect(MonitorOf(over ? over->Handle() : nullptr).rcMonitor);
}

}  // namespace vcl
