// TControl: its parent, visibility, text, colours, font and hints, repainting, z-order and the
// messages it handles. Bounds, mouse and canvas live in controls_bounds.cpp, controls_mouse.cpp
// and controls_canvas.cpp.
#include "vcl/controls_control.h"

#include <algorithm>

#include "vcl/change.h"
#include "vcl/controls_canvas.h"
#include "vcl/controls_form_links.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/scope.h"

namespace vcl {

// Starts as null, so code that uses it has to check it first.
IScreenCursors* ScreenCursors = nullptr;

namespace detail {
// The control under the pointer (it was sent CM_MOUSEENTER last) and the one holding the mouse.
TControl* mouse_control = nullptr;
TControl* capture_control = nullptr;
// Declared with the rest in controls_detail.h, which includes this unit's header.
void ForgetDragControl(TControl* Control);
}  // namespace detail

using detail::capture_control;
using detail::mouse_control;

// Subtracting moves the origin the opposite way. From origin (0,0), MoveWindowOrg(dc, 10, 5) sets
// the origin to (-10,-5), so later drawing at (0,0) lands at device point (10,5).
void MoveWindowOrg(HDC DC, int DX, int DY) {
  POINT p;
  GetWindowOrgEx(DC, &p);
  SetWindowOrgEx(DC, p.x - DX, p.y - DY, nullptr);
}

// ---- TControl -------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  // The lambda calls the virtual WndProc, so overrides in descendants receive the messages.
  WindowProc = [this](TMessage& m) { WndProc(m); };
  // Any change to the font runs FontChanged, which drops ParentFont.
  font_.OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
  // Clears every global and parent link to this control before it goes, so no drag, dock site,
  // pointer-tracking or capture pointer is left pointing at it.
  detail::ForgetDragControl(this);
  if (host_dock_site_) host_dock_site_->RemoveDockClient(this);
  if (mouse_control == this) mouse_control = nullptr;
  if (capture_control == this) {
    capture_control = nullptr;
    ReleaseCapture();
  }
  if (parent_) parent_->RemoveControl(this);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The result starts at 0, so a message that no handler answers returns 0.
  TMessage m{Msg, WParam, LParam, 0};
  WindowProc.Call(m);
  return m.Result;
}

void TControl::SetParent(TWinControl* AParent) {
  // Setting the same parent does nothing. Only a control made its own parent directly is refused
  // here.
  if (parent_ == AParent) return;
  if (AParent == this) throw EInvalidOperation(L"A control cannot have itself as its parent");
  if (parent_) parent_->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* Value) {
  // A component that is not a windowed control is ignored, and the parent stays as it was.
  if (auto* p = dynamic_cast<TWinControl*>(Value)) SetParent(p);
}

void TControl::SetVisible(bool Value) {
  if (!vcl::Change(visible_, Value)) return;
  // The message is sent after the field changes, so handlers see the new value. The parent is then
  // asked to realign.
  Perform(CM_VISIBLECHANGED, Value);
  RequestAlign();
}

void TControl::Show() {
  if (parent_) parent_->ShowControl(this);
  SetVisible(true);
}

// Recursive, so a control with no parent never counts as showing.
bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

void TControl::SetEnabled(bool Value) {
  if (vcl::Change(enabled_, Value)) Perform(CM_ENABLEDCHANGED);
}

void TControl::SetText(const String& Value) {
  // Compares through the virtual Text(), so a descendant's own text is what gets compared.
  if (Text() == Value) return;
  text_ = Value;
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
  Perform(CM_TEXTCHANGED);
}

void TControl::SetColor(TColor Value) {
  // Setting the current colour still clears ParentColor, so an explicit assignment counts as
  // stored (IsColorStored) even when nothing changed.
  if (color_ == Value) {
    parent_color_ = false;
    return;
  }
  color_ = Value;
  parent_color_ = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
  if (!vcl::Change(parent_color_, Value)) return;
  // Turning ParentColor on takes the parent's colour now. Turning it off keeps the current colour.
  if (parent_ && Value) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::FontChanged() {
  // Every font change clears ParentFont, including the Assign made in CMParentFontChanged; that
  // handler sets the flag back afterwards.
  parent_font_ = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool Value) {
  if (!vcl::Change(parent_font_, Value)) return;
  if (parent_ && Value) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetShowHint(bool Value) {
  // Cleared before the comparison, so even an unchanged value marks ShowHint as set by hand.
  parent_show_hint_ = false;
  if (vcl::Change(show_hint_, Value)) Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value) {
  if (!vcl::Change(parent_show_hint_, Value)) return;
  if (parent_ && Value) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor Value) {
  if (vcl::Change(cursor_, Value)) Perform(CM_CURSORCHANGED);
}

int TControl::DrawTextBiDiModeFlags(int Flags) const {
  if (UseRightToLeftAlignment()) {
    // Right-to-left alignment swaps the sides. DT_RIGHT is removed, leaving left, because DT_LEFT
    // is 0. Flags with neither DT_RIGHT nor DT_CENTER gain DT_RIGHT. A centred text stays centred.
    if (Flags & DT_RIGHT) Flags &= ~DT_RIGHT;
    else if (!(Flags & DT_CENTER)) Flags |= DT_RIGHT;
  }
  // Reading order is added for every mode except bdLeftToRight.
  return Flags | DrawTextBiDiModeFlagsReadingOnly();
}

int TControl::DrawTextBiDiModeFlagsReadingOnly() const { return UseRightToLeftReading() ? DT_RTLREADING : 0; }

void TControl::Loaded() {
  inherited::Loaded();
  // Anchor rules are taken only once every property is read, then AutoSize runs. The repaint that
  // ReadUnderway held back during the read is done once here.
  UpdateAnchorRules();
  if (auto_size_) AdjustSize();
  Invalidate();
}

// A control read from a form file is drawn once its owner's read is over, which invalidates the
// owner's window whole: one call in place of one for each property read of each control, each a
// round trip to the window system.
bool TControl::ReadUnderway() const {
  const TComponent* owner = Owner();
  // csLoading covers this control while it is being read. The owner's csUpdating covers controls
  // read into a form that is being updated.
  return ComponentState().Contains(csLoading) || (owner && owner->ComponentState().Contains(csUpdating));
}

void TControl::Invalidate() { InvalidateControl(visible_, control_style_.Contains(csOpaque)); }

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  // Nothing is invalidated without a parent window. The erase flag is the inverse of IsOpaque, so
  // an opaque control's background is not erased first.
  if (!IsVisible || !parent_ || !parent_->HandleAllocated() || ReadUnderway()) return;
  TRect r = BoundsRect();
  InvalidateRect(parent_->Handle(), AsRECT(&r), !IsOpaque);
}

void TControl::Repaint() {
  if (!visible_ || !parent_ || !parent_->HandleAllocated()) return;
  // An opaque control is painted at once on the parent's DC: this control and those above it in Z
  // order. Any other control is invalidated and the parent is then made to paint.
  if (control_style_.Contains(csOpaque)) {
    HDC dc = GetDC(parent_->Handle());
    int save = SaveDC(dc);
    // The DC is restored and released even when painting throws.
    ScopeExit release([&] {
      RestoreDC(dc, save);
      ReleaseDC(parent_->Handle(), dc);
    });
    // PaintControls moves the origin to each control itself: only the clip is set here.
    IntersectClipRect(dc, left_, top_, left_ + width_, top_ + height_);
    parent_->PaintControls(dc, this);
  } else {
    Invalidate();
    Update();
  }
}

void TControl::Update() {
  // A windowless control has no window of its own, so the parent's window is updated, which paints
  // it.
  if (parent_) parent_->Update();
}

HDC TControl::GetDeviceContext(HWND& WindowHandle) {
  if (!parent_) throw EInvalidOperation(L"Control '" + Name() + L"' has no parent window");
  HDC dc = parent_->GetDeviceContext(WindowHandle);
  // The viewport origin moves to the control's top-left corner, so the clip that follows is in the
  // control's own coordinates.
  SetViewportOrgEx(dc, left_, top_, nullptr);
  IntersectClipRect(dc, 0, 0, width_, height_);
  return dc;
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

void TControl::SetZOrder(bool TopMost) {
  if (!parent_) return;
  // Only graphic children are reordered here; a control not in graphic_controls_ returns
  // unchanged. The end of the list is the top, since the parent paints graphic controls in list
  // order.
  auto& list = parent_->graphic_controls_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (TopMost) list.push_back(this);
  else list.insert(list.begin(), this);
  Invalidate();
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// ---- Messages -------------------------------------------------------------------------------

void TControl::WndProc(TMessage& Message) {
  // Button presses are handled before dispatch, except in the designer.
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && !ComponentState().Contains(csDesigning)) {
    switch (Message.Msg) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        // An automatic drag takes the press: no capture, no click.
        if (drag_mode_ == dmAutomatic) {
          BeginDrag(true);
          return;
        }
        // While captured, the control keeps receiving mouse messages even when the pointer leaves
        // it.
        if (control_style_.Contains(csCaptureMouse)) SetMouseCapture(true);
        break;
      default: break;
    }
  }
  Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER: return CMMouseEnter(Message);
    case CM_MOUSELEAVE: return CMMouseLeave(Message);
    case CM_ENABLEDCHANGED: return CMEnabledChanged(Message);
    case CM_VISIBLECHANGED: return CMVisibleChanged(Message);
    case CM_TEXTCHANGED: return CMTextChanged(Message);
    case CM_FONTCHANGED: return CMFontChanged(Message);
    case CM_COLORCHANGED: return CMColorChanged(Message);
    case CM_PARENTCOLORCHANGED: return CMParentColorChanged(Message);
    case CM_PARENTFONTCHANGED: return CMParentFontChanged(Message);
    case CM_PARENTSHOWHINTCHANGED: return CMParentShowHintChanged(Message);
    case CM_HITTEST: return CMHitTest(Message);
    case CM_DIALOGCHAR: return CMDialogChar(Message);
    case WM_CANCELMODE: return WMCancelMode(Message);
    case WM_CONTEXTMENU: return WMContextMenu(Message);
    case WM_MOUSEWHEEL: return WMMouseWheel(Message);
    case WM_GESTURE: return WMGesture(Message);
    case CM_BIDIMODECHANGED: return CMBiDiModeChanged(Message);
    case CM_PARENTBIDIMODECHANGED: return CMParentBiDiModeChanged(Message);
    default:
      // The other mouse messages go to WMMouse. WM_MOUSEWHEEL has its own case above, and
      // WM_MOUSEHWHEEL falls through to DefaultHandler.
      if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
          Message.Msg != WM_MOUSEHWHEEL)
        return WMMouse(Message);
      return DefaultHandler(Message);
  }
}

void TControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    // The length does not count a terminating null.
    case WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(text_.size()); break;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<wchar_t*>(Message.LParam);
      // WParam is the buffer size in characters, including the null. For a 5-character text with
      // WParam 4, 3 characters and a null are copied and 3 is returned. WParam 0 copies nothing
      // and returns 0.
      const size_t n = std::min<size_t>(text_.size(), Message.WParam ? Message.WParam - 1 : 0);
      if (buffer && Message.WParam) {
        text_.copy(buffer, n);
        buffer[n] = 0;
      }
      Message.Result = static_cast<LRESULT>(n);
      break;
    }
    default: break;
  }
}

void TControl::CMMouseEnter(TMessage&) {}
void TControl::CMMouseLeave(TMessage&) {}
void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
// Invalidates both when showing and when hiding. Erasing is skipped only for a control that is now
// visible and opaque, so the area of a hidden control is cleared.
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, visible_ && control_style_.Contains(csOpaque)); }
void TControl::CMTextChanged(TMessage&) {}
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMDialogChar(TMessage&) {}
// Every point of the control counts as client area.
void TControl::CMHitTest(TMessage& Message) { Message.Result = HTCLIENT; }

void TControl::CMParentColorChanged(TMessage&) {
  if (!parent_color_ || !parent_) return;
  // SetColor clears parent_color_, so the flag is set back afterwards to keep following the
  // parent.
  SetColor(parent_->Color());
  parent_color_ = true;
}

void TControl::CMParentFontChanged(TMessage&) {
  if (!parent_font_ || !parent_) return;
  font_.Assign(parent_->Font());
  parent_font_ = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (!parent_show_hint_ || !parent_) return;
  // SetShowHint clears parent_show_hint_ first, so the flag is restored after the call.
  SetShowHint(parent_->ShowHint());
  parent_show_hint_ = true;
}

}  // namespace vcl
