// TControl, TGraphicControl, the control canvas, size constraints and pointer tracking.
#include "vcl/controls.h"

#include <algorithm>

namespace vcl {

IScreenCursors* ScreenCursors = nullptr;

namespace detail {
// The control under the pointer (it was sent CM_MOUSEENTER last) and the one holding the mouse.
TControl* mouse_control = nullptr;
TControl* capture_control = nullptr;
}  // namespace detail

using detail::capture_control;
using detail::mouse_control;

TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(ssShift);
  if (keys & MK_CONTROL) s.Include(ssCtrl);
  if (keys & MK_LBUTTON) s.Include(ssLeft);
  if (keys & MK_RBUTTON) s.Include(ssRight);
  if (keys & MK_MBUTTON) s.Include(ssMiddle);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

void MoveWindowOrg(HDC DC, int DX, int DY) {
  POINT p;
  GetWindowOrgEx(DC, &p);
  SetWindowOrgEx(DC, p.x - DX, p.y - DY, nullptr);
}

// ---- Pointer tracking -----------------------------------------------------------------------

// Sends CM_MOUSELEAVE to the control the pointer left and CM_MOUSEENTER to the one it is over now,
// in that order. While a control holds the mouse, only it hears of its own leaving and entering.
void UpdateMouseControl() {
  POINT p;
  if (!GetCursorPos(&p)) return;
  TControl* now = FindDragTarget({p.x, p.y}, true);
  if (now && now->ComponentState().Contains(csDesigning)) now = nullptr;
  if (now == mouse_control) return;
  TControl* before = mouse_control;
  mouse_control = now;
  if (before && (!capture_control || before == capture_control)) before->Perform(CM_MOUSELEAVE);
  if (now && mouse_control == now && (!capture_control || now == capture_control)) now->Perform(CM_MOUSEENTER);
}

// ---- Size constraints -----------------------------------------------------------------------

void TSizeConstraints::SetMinWidth(int Value) {
  if (Value == min_width_) return;
  min_width_ = std::max(0, Value);
  if (max_width_ > 0 && max_width_ < min_width_) max_width_ = min_width_;
  Changed();
}
void TSizeConstraints::SetMaxWidth(int Value) {
  if (Value == max_width_) return;
  max_width_ = std::max(0, Value);
  if (max_width_ > 0 && max_width_ < min_width_) min_width_ = max_width_;
  Changed();
}
void TSizeConstraints::SetMinHeight(int Value) {
  if (Value == min_height_) return;
  min_height_ = std::max(0, Value);
  if (max_height_ > 0 && max_height_ < min_height_) max_height_ = min_height_;
  Changed();
}
void TSizeConstraints::SetMaxHeight(int Value) {
  if (Value == max_height_) return;
  max_height_ = std::max(0, Value);
  if (max_height_ > 0 && max_height_ < min_height_) min_height_ = max_height_;
  Changed();
}

void TSizeConstraints::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TSizeConstraints*>(Source);
  if (!s) return inherited::Assign(Source);
  min_width_ = s->min_width_;
  max_width_ = s->max_width_;
  min_height_ = s->min_height_;
  max_height_ = s->max_height_;
  Changed();
}

void TSizeConstraints::Apply(int& Width, int& Height) const {
  if (max_width_ > 0 && Width > max_width_) Width = max_width_;
  if (Width < min_width_) Width = min_width_;
  if (max_height_ > 0 && Height > max_height_) Height = max_height_;
  if (Height < min_height_) Height = min_height_;
}

void TSizeConstraints::Changed() {
  if (control_) control_->SetBounds(control_->Left(), control_->Top(), control_->Width(), control_->Height());
  if (OnChange) OnChange(this);
}

// ---- Control canvas -------------------------------------------------------------------------

namespace {
// Canvases holding a context they took; the oldest gives it back when a fifth one needs one.
std::vector<TControlCanvas*>& CanvasList() {
  static std::vector<TControlCanvas*> list;
  return list;
}
constexpr size_t kCanvasCacheSize = 4;
}  // namespace

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* AControl) {
  if (control_ == AControl) return;
  FreeHandle();
  control_ = AControl;
}

void TControlCanvas::CreateHandle() {
  if (!control_) return;
  if (!device_context_) {
    auto& list = CanvasList();
    if (list.size() >= kCanvasCacheSize) list.front()->FreeHandle();
    device_context_ = control_->GetDeviceContext(window_handle_);
    list.push_back(this);
  }
  SetHandle(device_context_);
}

void TControlCanvas::FreeHandle() {
  if (!device_context_) return;
  if (HandleAllocated()) SetHandle(nullptr);
  ReleaseDC(window_handle_, device_context_);
  device_context_ = nullptr;
  window_handle_ = nullptr;
  auto& list = CanvasList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void FreeDeviceContexts() {
  auto& list = CanvasList();
  while (!list.empty()) list.back()->FreeHandle();
}

// ---- TControl -------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  WindowProc = [this](TMessage& m) { WndProc(m); };
  font_.OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
  if (mouse_control == this) mouse_control = nullptr;
  if (capture_control == this) {
    capture_control = nullptr;
    ReleaseCapture();
  }
  if (parent_) parent_->RemoveControl(this);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  WindowProc(m);
  return m.Result;
}

void TControl::SetParent(TWinControl* AParent) {
  if (parent_ == AParent) return;
  if (AParent == this) throw EInvalidOperation(L"A control cannot have itself as its parent");
  if (parent_) parent_->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* Value) {
  if (auto* p = dynamic_cast<TWinControl*>(Value)) SetParent(p);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  constraints_.Apply(AWidth, AHeight);
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  const bool resized = AWidth != width_ || AHeight != height_;
  Invalidate();
  SetBoundsFields(ALeft, ATop, AWidth, AHeight);
  UpdateAnchorRules();
  Invalidate();
  RequestAlign();
  if (resized && !ComponentState().Contains(csLoading)) Resize();
}

void TControl::SetBoundsFields(int ALeft, int ATop, int AWidth, int AHeight) {
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
}

TRect TControl::ClientRect() { return Rect(0, 0, width_, height_); }

void TControl::SetClientSize(int AWidth, int AHeight) {
  TRect client = ClientRect();
  SetBounds(left_, top_, width_ - client.Right + AWidth, height_ - client.Bottom + AHeight);
}

TPoint TControl::ClientOrigin() {
  if (!parent_) throw EInvalidOperation(L"Control '" + Name() + L"' has no parent window");
  TPoint p = parent_->ClientOrigin();
  return {p.X + left_, p.Y + top_};
}

TPoint TControl::ClientToScreen(const TPoint& P) {
  TPoint o = ClientOrigin();
  return {P.X + o.X, P.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& P) {
  TPoint o = ClientOrigin();
  return {P.X - o.X, P.Y - o.Y};
}

void TControl::SetVisible(bool Value) {
  if (visible_ == Value) return;
  visible_ = Value;
  Perform(CM_VISIBLECHANGED, Value);
  RequestAlign();
}

void TControl::Show() {
  if (parent_) parent_->ShowControl(this);
  SetVisible(true);
}

bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

void TControl::SetEnabled(bool Value) {
  if (enabled_ == Value) return;
  enabled_ = Value;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetText(const String& Value) {
  if (Text() == Value) return;
  text_ = Value;
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
  Perform(CM_TEXTCHANGED);
}

void TControl::SetColor(TColor Value) {
  if (color_ == Value) {
    parent_color_ = false;
    return;
  }
  color_ = Value;
  parent_color_ = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
  if (parent_color_ == Value) return;
  parent_color_ = Value;
  if (parent_ && Value) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::FontChanged() {
  parent_font_ = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool Value) {
  if (parent_font_ == Value) return;
  parent_font_ = Value;
  if (parent_ && Value) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetShowHint(bool Value) {
  parent_show_hint_ = false;
  if (show_hint_ == Value) return;
  show_hint_ = Value;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value) {
  if (parent_show_hint_ == Value) return;
  parent_show_hint_ = Value;
  if (parent_ && Value) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor Value) {
  if (cursor_ == Value) return;
  cursor_ = Value;
  Perform(CM_CURSORCHANGED);
}

int TControl::DrawTextBiDiModeFlags(int Flags) const {
  if (UseRightToLeftAlignment()) {
    if (Flags & DT_RIGHT) Flags &= ~DT_RIGHT;
    else if (!(Flags & DT_CENTER)) Flags |= DT_RIGHT;
  }
  return Flags | DrawTextBiDiModeFlagsReadingOnly();
}

int TControl::DrawTextBiDiModeFlagsReadingOnly() const { return UseRightToLeftReading() ? DT_RTLREADING : 0; }

void TControl::SetAlign(TAlign Value) {
  if (align_ == Value) return;
  align_ = Value;
  switch (Value) {
    case alTop: anchors_ = {akLeft, akTop, akRight}; break;
    case alBottom: anchors_ = {akLeft, akRight, akBottom}; break;
    case alLeft: anchors_ = {akLeft, akTop, akBottom}; break;
    case alRight: anchors_ = {akRight, akTop, akBottom}; break;
    case alClient: anchors_ = {akLeft, akTop, akRight, akBottom}; break;
    default: break;
  }
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (anchors_ == Value) return;
  anchors_ = Value;
  UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
  if (!parent_ || parent_->ControlState().Contains(csAligning)) return;
  anchor_bounds_ = BoundsRect();
  TRect client = parent_->ClientRect();
  anchor_parent_size_ = {client.Right, client.Bottom};
}

TRect TControl::AnchoredBounds(const TPoint& ParentSize) const {
  TRect r = anchor_bounds_;
  const int dx = ParentSize.X - anchor_parent_size_.X, dy = ParentSize.Y - anchor_parent_size_.Y;
  auto move = [](int32_t& lo, int32_t& hi, bool near_edge, bool far_edge, int delta) {
    if (near_edge && far_edge) hi += delta;
    else if (far_edge) lo += delta, hi += delta;
    else if (!near_edge) lo += delta / 2, hi += delta / 2;
  };
  move(r.Left, r.Right, anchors_.Contains(akLeft), anchors_.Contains(akRight), dx);
  move(r.Top, r.Bottom, anchors_.Contains(akTop), anchors_.Contains(akBottom), dy);
  return r;
}

void TControl::SetAutoSize(bool Value) {
  if (auto_size_ == Value) return;
  auto_size_ = Value;
  if (Value) AdjustSize();
}

void TControl::AdjustSize() {
  if (ComponentState().Contains(csLoading) || !auto_size_) return;
  int w = width_, h = height_;
  if (CanAutoSize(w, h)) SetBounds(left_, top_, w, h);
}

bool TControl::CanAutoSize(int&, int&) { return true; }

void TControl::RequestAlign() {
  if (parent_ && !ComponentState().Contains(csDestroying)) parent_->AlignControl(this);
}

void TControl::Loaded() {
  inherited::Loaded();
  UpdateAnchorRules();
  if (auto_size_) AdjustSize();
}

bool TControl::MouseCapture() const { return capture_control == this; }

void TControl::SetMouseCapture(bool Value) {
  if (MouseCapture() == Value) return;
  if (Value) {
    HWND wnd = nullptr;
    if (auto* w = dynamic_cast<TWinControl*>(this)) wnd = w->Handle();
    else if (parent_) wnd = parent_->Handle();
    if (!wnd) return;
    capture_control = this;
    SetCapture(wnd);
  } else {
    capture_control = nullptr;
    ReleaseCapture();
  }
}

void TControl::Invalidate() { InvalidateControl(visible_, control_style_.Contains(csOpaque)); }

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  if (!IsVisible || !parent_ || !parent_->HandleAllocated()) return;
  TRect r = BoundsRect();
  InvalidateRect(parent_->Handle(), AsRECT(&r), !IsOpaque);
}

void TControl::Repaint() {
  if (!visible_ || !parent_ || !parent_->HandleAllocated()) return;
  if (control_style_.Contains(csOpaque)) {
    HDC dc = GetDC(parent_->Handle());
    int save = SaveDC(dc);
    try {
      MoveWindowOrg(dc, left_, top_);
      IntersectClipRect(dc, 0, 0, width_, height_);
      parent_->PaintControls(dc, this);
    } catch (...) {
      RestoreDC(dc, save);
      ReleaseDC(parent_->Handle(), dc);
      throw;
    }
    RestoreDC(dc, save);
    ReleaseDC(parent_->Handle(), dc);
  } else {
    Invalidate();
    Update();
  }
}

void TControl::Update() {
  if (parent_) parent_->Update();
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

void TControl::SetZOrder(bool TopMost) {
  if (!parent_) return;
  auto& list = parent_->graphic_controls_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (TopMost) list.push_back(this);
  else list.insert(list.begin(), this);
  Invalidate();
}

HDC TControl::GetDeviceContext(HWND& WindowHandle) {
  if (!parent_) throw EInvalidOperation(L"Control '" + Name() + L"' has no parent window");
  HDC dc = parent_->GetDeviceContext(WindowHandle);
  SetViewportOrgEx(dc, left_, top_, nullptr);
  IntersectClipRect(dc, 0, 0, width_, height_);
  return dc;
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// ---- Messages -------------------------------------------------------------------------------

void TControl::WndProc(TMessage& Message) {
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && !ComponentState().Contains(csDesigning)) {
    switch (Message.Msg) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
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
    default:
      if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
          Message.Msg != WM_MOUSEHWHEEL)
        return WMMouse(Message);
      return DefaultHandler(Message);
  }
}

void TControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(text_.size()); break;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<wchar_t*>(Message.LParam);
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
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, visible_ && control_style_.Contains(csOpaque)); }
void TControl::CMTextChanged(TMessage&) {}
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMDialogChar(TMessage&) {}
void TControl::CMHitTest(TMessage& Message) { Message.Result = HTCLIENT; }

void TControl::CMParentColorChanged(TMessage&) {
  if (!parent_color_ || !parent_) return;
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
  SetShowHint(parent_->ShowHint());
  parent_show_hint_ = true;
}

void TControl::WMCancelMode(TMessage&) {
  if (MouseCapture()) SetMouseCapture(false);
  control_state_.Exclude(csClicked);
}

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
  TWMMouse m{Message};
  MouseDown(Button, KeysToShiftState(m.Keys()) + Shift, m.XPos(), m.YPos());
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
  TWMMouse m{Message};
  MouseUp(Button, KeysToShiftState(m.Keys()), m.XPos(), m.YPos());
}

void TControl::WMMouse(TMessage& Message) {
  TWMMouse m{Message};
  // The window's own class sees the message first: a system control tracks and clicks itself.
  DefaultHandler(Message);
  switch (Message.Msg) {
    case WM_MOUSEMOVE: MouseMove(KeysToShiftState(m.Keys()), m.XPos(), m.YPos()); break;
    case WM_LBUTTONDOWN:
      if (control_style_.Contains(csClickEvents)) control_state_.Include(csClicked);
      DoMouseDown(Message, mbLeft, {});
      break;
    case WM_LBUTTONDBLCLK:
      // Controls without click events (list and combo boxes) report their double click through
      // their own notification instead.
      if (control_style_.Contains(csClickEvents)) DblClick();
      DoMouseDown(Message, mbLeft, {ssDouble});
      break;
    case WM_RBUTTONDOWN: DoMouseDown(Message, mbRight, {}); break;
    case WM_RBUTTONDBLCLK: DoMouseDown(Message, mbRight, {ssDouble}); break;
    case WM_MBUTTONDOWN: DoMouseDown(Message, mbMiddle, {}); break;
    case WM_MBUTTONDBLCLK: DoMouseDown(Message, mbMiddle, {ssDouble}); break;
    case WM_LBUTTONUP:
      if (control_style_.Contains(csCaptureMouse)) SetMouseCapture(false);
      if (control_state_.Contains(csClicked)) {
        control_state_.Exclude(csClicked);
        TRect r = ClientRect();
        POINT p = m.Pos();
        if (PtInRect(AsRECT(&r), p)) Click();
      }
      DoMouseUp(Message, mbLeft);
      break;
    case WM_RBUTTONUP: DoMouseUp(Message, mbRight); break;
    case WM_MBUTTONUP: DoMouseUp(Message, mbMiddle); break;
    default: break;
  }
}

// ---- TGraphicControl ------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) { canvas_.SetControl(this); }

TGraphicControl::~TGraphicControl() { canvas_.FreeHandle(); }

void TGraphicControl::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_PAINT) return WMPaint(Message);
  inherited::Dispatch(Message);
}

void TGraphicControl::WMPaint(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (!dc) return;
  canvas_.PaintOn(dc, [this] { Paint(); });
}

// ---- Finding controls -----------------------------------------------------------------------

TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled) {
  POINT p{Pos.X, Pos.Y};
  HWND wnd = WindowFromPoint(p);
  if (!wnd) return nullptr;
  // WindowFromPoint passes over disabled children; go down to the deepest window there.
  for (;;) {
    POINT local = p;
    ScreenToClient(wnd, &local);
    HWND child = ChildWindowFromPointEx(wnd, local, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == wnd) break;
    wnd = child;
  }
  TWinControl* win = FindControl(wnd);
  if (!win) return nullptr;
  if (!AllowDisabled && !win->Enabled()) return nullptr;
  TControl* graphic = win->ControlAtPos(win->ScreenToClient(Pos), AllowDisabled);
  return graphic ? graphic : win;
}

TWinControl* FindVCLWindow(const TPoint& Pos) {
  HWND wnd = WindowFromPoint({Pos.X, Pos.Y});
  while (wnd) {
    if (TWinControl* c = FindControl(wnd)) return c;
    wnd = GetParent(wnd);
  }
  return nullptr;
}

}  // namespace vcl
