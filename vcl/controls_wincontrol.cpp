// TWinControl and TCustomControl: the window, its procedure, painting, printing, children,
// alignment and focus.
#include <windowsx.h>

#include <algorithm>

#include "vcl/controls.h"
#include "vcl/forms.h"

namespace vcl {

namespace detail {
extern TControl* capture_control;
}
void UpdateMouseControl();

namespace {

// The property naming a window's control; the process id keeps it from matching another
// process's windows.
const wchar_t* ControlProp() {
  static const String name = L"KaleidraControl" + std::to_wstring(GetCurrentProcessId());
  return name.c_str();
}

HINSTANCE ModuleInstance() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ControlProp), &module);
  return module;
}

// The control whose window is being created: its first messages arrive before CreateWindowEx
// returns the handle.
TWinControl* creation_control = nullptr;

// Runs a paint step and restores DC's saved state whatever happens.
template <class Fn>
void WithSavedDC(HDC dc, Fn&& fn) {
  const int save = SaveDC(dc);
  try {
    fn();
  } catch (...) {
    RestoreDC(dc, save);
    throw;
  }
  RestoreDC(dc, save);
}

}  // namespace

LRESULT CALLBACK InitWndProc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  TWinControl* control = creation_control;
  if (!control) return DefWindowProcW(wnd, msg, wparam, lparam);
  creation_control = nullptr;
  control->handle_ = wnd;
  SetPropW(wnd, ControlProp(), control);
  SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control->object_instance_));
  return CallWindowProcW(reinterpret_cast<WNDPROC>(control->object_instance_), wnd, msg, wparam, lparam);
}

TWinControl* FindControl(HWND Handle) {
  if (!Handle) return nullptr;
  DWORD pid = 0;
  GetWindowThreadProcessId(Handle, &pid);
  if (pid != GetCurrentProcessId()) return nullptr;
  return static_cast<TWinControl*>(GetPropW(Handle, ControlProp()));
}

// ---- Construction ---------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  object_instance_ = MakeObjectInstance([this](TMessage& m) { MainWndProc(m); });
  brush_.SetColor(Color());
}

TWinControl* TWinControl::CreateParented(HWND ParentWindow) {
  auto* control = new TWinControl(nullptr);
  control->SetParentWindow(ParentWindow);
  return control;
}

TWinControl::~TWinControl() {
  // Leave the parent while this is still a windowed control: it keeps the two kinds apart.
  if (Parent()) Parent()->RemoveControl(this);
  DestroyHandle();
  DestroyChildren();
  FreeObjectInstance(object_instance_);
}

void TWinControl::DestroyChildren() {
  while (ControlCount() > 0) {
    TControl* child = Controls(ControlCount() - 1);
    RemoveControl(child);
    delete child;
  }
}

void TWinControl::SetParentWindow(HWND Value) {
  if (parent_window_ == Value) return;
  DestroyHandle();
  parent_window_ = Value;
  UpdateShowing();
}

// ---- The window -----------------------------------------------------------------------------

HWND TWinControl::Handle() {
  HandleNeeded();
  return handle_;
}

void TWinControl::HandleNeeded() {
  if (handle_) return;
  if (Parent()) Parent()->HandleNeeded();
  CreateHandle();
}

void TWinControl::CreateHandle() {
  if (handle_) return;
  CreateWnd();
  if (Parent()) {
    // Z order: below the next windowed sibling that has a window.
    auto& siblings = Parent()->win_controls_;
    HWND after = HWND_TOP;
    for (auto it = std::find(siblings.begin(), siblings.end(), this); it != siblings.end(); ++it) {
      auto* next = static_cast<TWinControl*>(*it);
      if (next != this && next->handle_) {
        after = next->handle_;
        break;
      }
    }
    SetWindowPos(handle_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->UpdateAnchorRules();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params = TCreateParams{};
  Params.Caption = text_;
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (ControlStyle().Contains(csAcceptsControls)) {
    Params.Style |= WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  if (!Enabled() && !ComponentState().Contains(csDesigning)) Params.Style |= WS_DISABLED;
  if (tab_stop_) Params.Style |= WS_TABSTOP;
  Params.X = Left();
  Params.Y = Top();
  Params.Width = Width();
  Params.Height = Height();
  Params.WndParent = Parent() ? Parent()->Handle() : parent_window_;
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  Params.WindowClass.lpfnWndProc = DefWindowProcW;
  Params.WindowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  Params.WindowClass.hInstance = ModuleInstance();
  Params.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& Params, const wchar_t* ControlClassName) {
  WNDCLASSW system_class{};
  if (!GetClassInfoW(nullptr, ControlClassName, &system_class) &&
      !GetClassInfoW(ModuleInstance(), ControlClassName, &system_class))
    throw EOSError(L"Window class '" + String(ControlClassName) + L"' does not exist");
  Params.WindowClass = system_class;
  Params.WindowClass.hInstance = ModuleInstance();
  Params.WindowClass.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if (params.Style & WS_CHILD && !params.WndParent)
    throw EInvalidOperation(L"Control '" + Name() + L"' has no parent window");
  def_wnd_proc_ = params.WindowClass.lpfnWndProc;
  WNDCLASSW registered{};
  if (!GetClassInfoW(params.WindowClass.hInstance, params.WinClassName.c_str(), &registered)) {
    WNDCLASSW wc = params.WindowClass;
    wc.lpfnWndProc = InitWndProc;
    wc.lpszClassName = params.WinClassName.c_str();
    if (!RegisterClassW(&wc)) throw EOSError(L"Cannot register window class " + params.WinClassName);
  }
  creation_control = this;
  try {
    CreateWindowHandle(params);
  } catch (...) {
    creation_control = nullptr;
    throw;
  }
  creation_control = nullptr;
  if (!handle_) throw EOSError(L"Error creating window " + params.WinClassName);
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
  UpdateBounds();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  CreateWindowExW(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style, Params.X,
                  Params.Y, Params.Width, Params.Height, Params.WndParent, nullptr, Params.WindowClass.hInstance,
                  Params.Param);
}

void TWinControl::DestroyHandle() {
  if (!handle_) return;
  for (TControl* c : win_controls_) static_cast<TWinControl*>(c)->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  text_ = Text();
  FreeDeviceContexts();
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  auto state = ControlState();
  SetControlState(state + TControlState{csDestroyingHandle});
  if (detail::capture_control == this) detail::capture_control = nullptr;
  DestroyWindow(handle_);
  handle_ = nullptr;
  showing_ = false;
  SetControlState(ControlState() - TControlState{csDestroyingHandle});
}

void TWinControl::RecreateWnd() {
  if (!handle_) return;
  DestroyHandle();
  UpdateShowing();
}

String TWinControl::Text() const {
  if (!handle_) return text_;
  const int n = GetWindowTextLengthW(handle_);
  String s(static_cast<size_t>(n) + 1, L'\0');
  s.resize(static_cast<size_t>(GetWindowTextW(handle_, s.data(), n + 1)));
  return s;
}

// ---- Showing --------------------------------------------------------------------------------

void TWinControl::UpdateShowing() {
  const bool designing = ComponentState().Contains(csDesigning);
  const bool show = (Visible() || designing) && (Parent() ? Parent()->showing_ : true) &&
                    !ComponentState().Contains(csDestroying);
  if (show && !handle_) {
    if (!Parent() && !parent_window_ && !dynamic_cast<TCustomForm*>(this)) return;
    CreateHandle();
  }
  if (show != showing_) {
    showing_ = show;
    try {
      Perform(CM_SHOWINGCHANGED);
    } catch (...) {
      showing_ = !show;
      throw;
    }
  }
  for (TControl* c : win_controls_) static_cast<TWinControl*>(c)->UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&) {
  if (!handle_) return;
  SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
               (showing_ ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                   SWP_NOACTIVATE);
}

void TWinControl::CMVisibleChanged(TMessage&) {
  if (!Visible()) {
    if (TCustomForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this, false);
  }
  UpdateShowing();
}

void TWinControl::CMEnabledChanged(TMessage&) {
  if (!Enabled()) {
    if (TCustomForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this, false);
  }
  if (handle_ && !ComponentState().Contains(csDesigning)) EnableWindow(handle_, Enabled());
  Invalidate();
}

void TWinControl::CMColorChanged(TMessage& Message) {
  brush_.SetColor(Color());
  NotifyControls(CM_PARENTCOLORCHANGED);
  inherited::CMColorChanged(Message);
}

void TWinControl::CMFontChanged(TMessage& Message) {
  if (handle_) SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
  NotifyControls(CM_PARENTFONTCHANGED);
  inherited::CMFontChanged(Message);
}

// ---- Children -------------------------------------------------------------------------------

TControl* TWinControl::Controls(int Index) const {
  const int graphic = static_cast<int>(graphic_controls_.size());
  if (Index < 0 || Index >= ControlCount()) throw EListError(L"List index out of bounds (" + std::to_wstring(Index) + L")");
  return Index < graphic ? graphic_controls_[Index] : win_controls_[Index - graphic];
}

void TWinControl::InsertControl(TControl* AControl) {
  if (!AControl || AControl->parent_ == this) return;
  if (auto* w = dynamic_cast<TWinControl*>(AControl); w && w->ContainsControl(this))
    throw EInvalidOperation(L"A control cannot be its own parent's parent");
  AControl->parent_ = this;
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    win_controls_.push_back(w);
    tab_list_.push_back(w);
  } else {
    graphic_controls_.push_back(AControl);
  }
  AControl->Perform(CM_PARENTCOLORCHANGED);
  AControl->Perform(CM_PARENTFONTCHANGED);
  AControl->Perform(CM_PARENTSHOWHINTCHANGED);
  AControl->UpdateAnchorRules();
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    w->UpdateShowing();
  } else {
    AControl->Invalidate();
  }
  AlignControl(AControl);
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), TRUE);
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (!AControl || AControl->parent_ != this) return;
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), FALSE);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(w, true);
    w->DestroyHandle();
    win_controls_.erase(std::remove(win_controls_.begin(), win_controls_.end(), AControl), win_controls_.end());
    tab_list_.erase(std::remove(tab_list_.begin(), tab_list_.end(), w), tab_list_.end());
  } else {
    AControl->Invalidate();
    graphic_controls_.erase(std::remove(graphic_controls_.begin(), graphic_controls_.end(), AControl),
                            graphic_controls_.end());
  }
  AControl->parent_ = nullptr;
  Realign();
}

bool TWinControl::ContainsControl(TControl* Control) const {
  while (Control && Control != this) Control = Control->Parent();
  return Control == this;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) {
  const bool designing = ComponentState().Contains(csDesigning);
  auto hit = [&](TControl* c) {
    if (!(c->Visible() || (designing && !c->ControlStyle().Contains(csNoDesignVisible)))) return false;
    if (!(c->Enabled() || AllowDisabled)) return false;
    TRect r = c->BoundsRect();
    POINT p{Pos.X, Pos.Y};
    if (!PtInRect(AsRECT(&r), p)) return false;
    return c->Perform(CM_HITTEST, 0, PointToLParam({Pos.X - c->Left(), Pos.Y - c->Top()})) != 0;
  };
  if (AllowWinControls)
    for (auto it = win_controls_.rbegin(); it != win_controls_.rend(); ++it)
      if (hit(*it)) return *it;
  for (auto it = graphic_controls_.rbegin(); it != graphic_controls_.rend(); ++it)
    if (hit(*it)) return *it;
  return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
  for (int i = 0; i < ControlCount(); ++i) {
    Controls(i)->WindowProc(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(UINT Msg) {
  TMessage m{Msg, 0, 0, 0};
  Broadcast(m);
}

void TWinControl::GetChildren(TGetChildProc Proc, TComponent* Root) {
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i)->Owner() == Root) Proc(Controls(i));
}

void TWinControl::ShowControl(TControl*) {
  if (Parent()) Parent()->ShowControl(this);
}

void TWinControl::SetZOrder(bool TopMost) {
  if (!Parent()) {
    if (handle_) SetWindowPos(handle_, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return;
  }
  auto& list = Parent()->win_controls_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (TopMost) list.push_back(this);
  else list.insert(list.begin(), this);
  if (handle_)
    SetWindowPos(handle_, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---- Bounds and alignment -------------------------------------------------------------------

TRect TWinControl::ClientRect() {
  if (!handle_) return inherited::ClientRect();
  RECT r;
  GetClientRect(handle_, &r);
  return Rect(r.left, r.top, r.right, r.bottom);
}

TPoint TWinControl::ClientOrigin() {
  POINT p{0, 0};
  ::ClientToScreen(Handle(), &p);
  return {p.x, p.y};
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  Constraints()->Apply(AWidth, AHeight);
  if (ALeft == Left() && ATop == Top() && AWidth == Width() && AHeight == Height()) return;
  const bool resized = AWidth != Width() || AHeight != Height();
  if (handle_ && !IsIconic(handle_)) {
    SetWindowPos(handle_, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateBounds();
  } else {
    SetBoundsFields(ALeft, ATop, AWidth, AHeight);
    if (resized) Realign();
  }
  UpdateAnchorRules();
  RequestAlign();
  if (resized && !handle_ && !ComponentState().Contains(csLoading)) Resize();
}

void TWinControl::UpdateBounds() {
  if (!handle_ || IsIconic(handle_)) return;
  RECT r;
  GetWindowRect(handle_, &r);
  if (GetWindowLongW(handle_, GWL_STYLE) & WS_CHILD) {
    HWND parent = GetParent(handle_);
    if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  SetBoundsFields(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TWinControl::AlignControl(TControl* AControl) {
  if (ComponentState().Contains(csDestroying)) return;
  if (AlignDisabled()) {
    SetControlState(ControlState() + TControlState{csAlignmentNeeded});
    return;
  }
  DisableAlign();
  try {
    TRect r = ClientRect();
    AlignControls(AControl, r);
  } catch (...) {
    SetControlState(ControlState() - TControlState{csAlignmentNeeded});
    EnableAlign();
    throw;
  }
  SetControlState(ControlState() - TControlState{csAlignmentNeeded});
  EnableAlign();
}

void TWinControl::DisableAlign() { ++align_level_; }

void TWinControl::EnableAlign() {
  if (align_level_ > 0) --align_level_;
  if (align_level_ == 0 && ControlState().Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  SetControlState(ControlState() + TControlState{csAligning});
  try {
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
      // The controls of one alignment in the order of their place; the control that just moved
      // goes first among equals.
      std::vector<TControl*> list;
      for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->Align() == a && (c->Visible() || ComponentState().Contains(csDesigning))) list.push_back(c);
      }
      auto key = [a](TControl* c) {
        switch (a) {
          case alTop: return c->Top();
          case alBottom: return -(c->Top() + c->Height());
          case alLeft: return c->Left();
          case alRight: return -(c->Left() + c->Width());
          default: return 0;
        }
      };
      std::stable_sort(list.begin(), list.end(), [&](TControl* x, TControl* y) {
        if (key(x) != key(y)) return key(x) < key(y);
        return x == AControl && y != AControl;
      });
      for (TControl* c : list) {
        const int w = Rect.Right - Rect.Left, h = Rect.Bottom - Rect.Top;
        switch (a) {
          case alTop:
            c->SetBounds(Rect.Left, Rect.Top, w, c->Height());
            Rect.Top += c->Height();
            break;
          case alBottom:
            c->SetBounds(Rect.Left, Rect.Bottom - c->Height(), w, c->Height());
            Rect.Bottom -= c->Height();
            break;
          case alLeft:
            c->SetBounds(Rect.Left, Rect.Top, c->Width(), h);
            Rect.Left += c->Width();
            break;
          case alRight:
            c->SetBounds(Rect.Right - c->Width(), Rect.Top, c->Width(), h);
            Rect.Right -= c->Width();
            break;
          case alClient: c->SetBounds(Rect.Left, Rect.Top, w, h); break;
          default: break;
        }
      }
    }
    TRect client = ClientRect();
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      if (c->Align() != alNone || c->Anchors() == TAnchors{akLeft, akTop}) continue;
      c->SetBoundsRect(c->AnchoredBounds({client.Right, client.Bottom}));
    }
  } catch (...) {
    SetControlState(ControlState() - TControlState{csAligning});
    throw;
  }
  SetControlState(ControlState() - TControlState{csAligning});
  if (AutoSize()) AdjustSize();
}

// ---- Painting -------------------------------------------------------------------------------

void TWinControl::Invalidate() {
  if (handle_) InvalidateRect(handle_, nullptr, !ControlStyle().Contains(csOpaque));
}

void TWinControl::Update() {
  if (handle_) UpdateWindow(handle_);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

HDC TWinControl::GetDeviceContext(HWND& WindowHandle) {
  WindowHandle = Handle();
  HDC dc = ComponentState().Contains(csDesigning) ? GetDCEx(WindowHandle, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS)
                                                   : GetDC(WindowHandle);
  if (!dc) throw EOutOfResources(L"Out of system resources");
  return dc;
}

void TWinControl::PaintWindow(HDC DC) {
  if (def_wnd_proc_ == DefWindowProcW || !handle_) return;  // our own classes have no face of their own
  TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
  DefaultHandler(m);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  auto it = graphic_controls_.begin();
  if (First) it = std::find(graphic_controls_.begin(), graphic_controls_.end(), First);
  const bool copying = ControlState().Contains(csPaintCopy);
  const bool designing = ComponentState().Contains(csDesigning);
  for (; it != graphic_controls_.end(); ++it) {
    TControl* c = *it;
    if (!(c->Visible() || (designing && !c->ControlStyle().Contains(csNoDesignVisible)))) continue;
    TRect r = c->BoundsRect();
    if (!RectVisible(DC, AsRECT(&r))) continue;
    if (copying) c->SetControlState(c->ControlState() + TControlState{csPaintCopy});
    try {
      WithSavedDC(DC, [&] {
        MoveWindowOrg(DC, c->Left(), c->Top());
        IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC));
      });
    } catch (...) {
      c->SetControlState(c->ControlState() - TControlState{csPaintCopy});
      throw;
    }
    c->SetControlState(c->ControlState() - TControlState{csPaintCopy});
  }
}

void TWinControl::PaintHandler(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  PAINTSTRUCT ps{};
  if (!dc) dc = BeginPaint(handle_, &ps);
  try {
    WithSavedDC(dc, [&] {
      // Opaque graphic children cover their place: the face below them is not painted.
      for (TControl* c : graphic_controls_) {
        if (c->Visible() && c->ControlStyle().Contains(csOpaque)) {
          TRect r = c->BoundsRect();
          ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
        }
      }
      PaintWindow(dc);
    });
    PaintControls(dc, nullptr);
  } catch (...) {
    if (!Message.WParam) EndPaint(handle_, &ps);
    throw;
  }
  if (!Message.WParam) EndPaint(handle_, &ps);
}

void TWinControl::WMPaint(TMessage& Message) {
  if (Message.WParam || !double_buffered_ || ControlState().Contains(csPaintCopy)) return PaintHandler(Message);
  // Double buffered: erase and paint into a bitmap of the client's size, then copy it at once.
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(handle_, &ps);
  RECT client;
  GetClientRect(handle_, &client);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
  HGDIOBJ old = SelectObject(memory, bitmap);
  auto cleanup = [&] {
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(handle_, &ps);
  };
  try {
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), reinterpret_cast<LPARAM>(memory));
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(memory));
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  } catch (...) {
    cleanup();
    throw;
  }
  cleanup();
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  // A double-buffered control erases only into memory: on screen the buffered paint covers all.
  const bool to_memory = GetObjectType(dc) == OBJ_MEMDC || Message.WParam == static_cast<WPARAM>(Message.LParam);
  if (!double_buffered_ || to_memory) {
    TRect r = ClientRect();
    FillRect(dc, AsRECT(&r), brush_.Handle());
  }
  Message.Result = 1;
}

void TWinControl::WMPrintClient(TMessage& Message) {
  SetControlState(ControlState() + TControlState{csPrintClient});
  try {
    Perform(WM_PAINT, Message.WParam);
  } catch (...) {
    SetControlState(ControlState() - TControlState{csPrintClient});
    throw;
  }
  SetControlState(ControlState() - TControlState{csPrintClient});
}

void TWinControl::WMPrint(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  const auto flags = static_cast<DWORD>(Message.LParam);
  if (!handle_ || ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(handle_))) return;
  WithSavedDC(dc, [&] {
    if (flags & PRF_NONCLIENT) {
      WithSavedDC(dc, [&] { CallWindowProcW(def_wnd_proc_, handle_, WM_PRINT, Message.WParam, PRF_NONCLIENT); });
    }
    RECT window;
    GetWindowRect(handle_, &window);
    POINT origin{0, 0};
    ::ClientToScreen(handle_, &origin);
    MoveWindowOrg(dc, origin.x - window.left, origin.y - window.top);
    TRect client = ClientRect();
    IntersectClipRect(dc, 0, 0, client.Right, client.Bottom);
    if (flags & PRF_ERASEBKGND) Perform(WM_ERASEBKGND, Message.WParam);
    if (flags & PRF_CLIENT) Perform(WM_PRINTCLIENT, Message.WParam, static_cast<LPARAM>(flags));
    if (flags & PRF_CHILDREN) {
      // From the bottom of the Z order up, each visible child at its place.
      for (HWND child = GetWindow(GetWindow(handle_, GW_CHILD), GW_HWNDLAST); child;
           child = GetWindow(child, GW_HWNDPREV)) {
        if (!IsWindowVisible(child)) continue;
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, handle_, reinterpret_cast<POINT*>(&r), 2);
        WithSavedDC(dc, [&] {
          MoveWindowOrg(dc, r.left, r.top);
          SendMessageW(child, WM_PRINT, Message.WParam, static_cast<LPARAM>(flags & ~PRF_CHECKVISIBLE));
        });
      }
    }
  });
}

void TWinControl::PaintTo(HDC DC, int X, int Y) {
  HandleNeeded();
  SetControlState(ControlState() + TControlState{csPaintCopy});
  try {
    WithSavedDC(DC, [&] {
      MoveWindowOrg(DC, X, Y);
      IntersectClipRect(DC, 0, 0, Width(), Height());
      RECT r{0, 0, Width(), Height()};
      if (GetWindowLongW(handle_, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) DrawEdge(DC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
      if (GetWindowLongW(handle_, GWL_STYLE) & WS_BORDER)
        DrawEdge(DC, &r, BDR_OUTER, BF_RECT | BF_ADJUST | BF_MONO | BF_FLAT);
      MoveWindowOrg(DC, r.left, r.top);
      TRect client = ClientRect();
      IntersectClipRect(DC, 0, 0, client.Right, client.Bottom);
      Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC));
      Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC));
      for (TControl* c : win_controls_)
        if (c->Visible()) static_cast<TWinControl*>(c)->PaintTo(DC, c->Left(), c->Top());
    });
  } catch (...) {
    SetControlState(ControlState() - TControlState{csPaintCopy});
    throw;
  }
  SetControlState(ControlState() - TControlState{csPaintCopy});
}

void TWinControl::SetDoubleBuffered(bool Value) {
  if (double_buffered_ == Value) return;
  double_buffered_ = Value;
  Invalidate();
}

// ---- Focus and tab order ----------------------------------------------------------------------

bool TWinControl::CanFocus() {
  TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  for (TWinControl* c = this; c; c = c->Parent()) {
    if (!c->Visible() || !c->Enabled()) return false;
    if (c == form) return true;
  }
  return false;
}

bool TWinControl::Focused() { return handle_ && GetFocus() == handle_; }

void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this)) {
    form->FocusControl(this);
  } else if (parent_window_) {
    ::SetFocus(Handle());
  } else {
    throw EInvalidOperation(L"Control '" + Name() + L"' has no parent window");
  }
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  auto& list = Parent()->tab_list_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (!Parent()) return;
  auto& list = Parent()->tab_list_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  Value = std::clamp(Value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + Value, this);
}

void TWinControl::SetTabStop(bool Value) {
  if (tab_stop_ == Value) return;
  tab_stop_ = Value;
  if (handle_) {
    LONG style = GetWindowLongW(handle_, GWL_STYLE);
    SetWindowLongW(handle_, GWL_STYLE, Value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
  Perform(CM_TABSTOPCHANGED);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  for (TWinControl* c : tab_list_) {
    List.push_back(c);
    c->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const int count = static_cast<int>(list.size());
  auto found = std::find(list.begin(), list.end(), CurControl);
  int start = found == list.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(found - list.begin());
  int i = start;
  do {
    i = GoForward ? (i + 1) % count : (i + count - 1) % count;
    TWinControl* c = list[i];
    if (c->CanFocus() && (!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this)) return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) c->SetFocus();
}

void TWinControl::SelectFirst() {
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  TWinControl* c = FindNextControl(nullptr, true, true, false);
  if (!c) c = FindNextControl(nullptr, true, false, false);
  if (c) form->SetActiveControl(c);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::WMSetFocus(TMessage& Message) {
  DefaultHandler(Message);
  if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMKeyDown(TMessage& Message) {
  if (Message.WParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
    if (TCustomForm* form = GetParentForm(this)) {
      form->SelectNext(form->ActiveControl() ? form->ActiveControl() : this, GetKeyState(VK_SHIFT) >= 0, true);
      return;
    }
  }
  // Enter and Esc go to the form's default and cancel buttons.
  if (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) {
    TCustomForm* form = GetParentForm(this);
    if (form && form->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0) return;
  }
  DefaultHandler(Message);
}

void TWinControl::WMSysChar(TMessage& Message) {
  if (TCustomForm* form = GetParentForm(this)) {
    if (form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0) return;
  }
  DefaultHandler(Message);
}

void TWinControl::CMDialogChar(TMessage& Message) { Broadcast(Message); }

// ---- Messages -------------------------------------------------------------------------------

void TWinControl::MainWndProc(TMessage& Message) {
  ++message_depth_;
  try {
    WindowProc(Message);
  } catch (...) {
    --message_depth_;
    if (message_depth_ == 0) FreeDeviceContexts();
    throw;
  }
  --message_depth_;
  if (message_depth_ == 0) FreeDeviceContexts();
}

void TWinControl::WndProc(TMessage& Message) {
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
      Message.Msg != WM_MOUSEHWHEEL) {
    if (Message.Msg == WM_MOUSEMOVE && handle_ && !tracking_leave_) {
      TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, handle_, 0};
      tracking_leave_ = TrackMouseEvent(&tme) != FALSE;
    }
    if (Message.Msg == WM_MOUSEMOVE) UpdateMouseControl();
    // A graphic child under the pointer (or holding the mouse) takes the message.
    TControl* target = nullptr;
    if (detail::capture_control && detail::capture_control->Parent() == this) target = detail::capture_control;
    else if (!ComponentState().Contains(csDesigning)) {
      TWMMouse m{Message};
      target = ControlAtPos({m.XPos(), m.YPos()}, false);
    }
    if (target) {
      TWMMouse m{Message};
      TMessage forwarded = Message;
      forwarded.LParam = PointToLParam({m.XPos() - target->Left(), m.YPos() - target->Top()});
      target->WindowProc(forwarded);
      Message.Result = forwarded.Result;
      return;
    }
  }
  if (Message.Msg == WM_NCDESTROY) {
    inherited::WndProc(Message);
    RemovePropW(handle_, ControlProp());
    handle_ = nullptr;
    showing_ = false;
    tracking_leave_ = false;
    return;
  }
  inherited::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: return WMPaint(Message);
    case WM_ERASEBKGND: return WMEraseBkgnd(Message);
    case WM_PRINT: return WMPrint(Message);
    case WM_PRINTCLIENT: return WMPrintClient(Message);
    case WM_SIZE: return WMSize(Message);
    case WM_MOVE: return WMMove(Message);
    case WM_SETCURSOR: return WMSetCursor(Message);
    case WM_SETFOCUS: return WMSetFocus(Message);
    case WM_KILLFOCUS: return WMKillFocus(Message);
    case WM_KEYDOWN: return WMKeyDown(Message);
    case WM_SYSCHAR: return WMSysChar(Message);
    case WM_MOUSELEAVE: return WMMouseLeave(Message);
    case WM_DESTROY: return WMDestroy(Message);
    case CM_SHOWINGCHANGED: return CMShowingChanged(Message);
    case CM_ENTER: return DoEnter();
    case CM_EXIT: return DoExit();
    case CM_DIALOGKEY: return Broadcast(Message);
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL: return ReflectToChild(Message);
    default: return inherited::Dispatch(Message);
  }
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (!handle_) return inherited::DefaultHandler(Message);
  Message.Result = CallWindowProcW(def_wnd_proc_, handle_, Message.Msg, Message.WParam, Message.LParam);
}

// Notifications of a child window go back to the child's control as CN_ messages.
void TWinControl::ReflectToChild(TMessage& Message) {
  HWND child = nullptr;
  switch (Message.Msg) {
    case WM_NOTIFY: child = reinterpret_cast<NMHDR*>(Message.LParam)->hwndFrom; break;
    case WM_DRAWITEM: child = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->hwndItem; break;
    case WM_MEASUREITEM: child = GetDlgItem(handle_, static_cast<int>(Message.WParam)); break;
    default: child = reinterpret_cast<HWND>(Message.LParam); break;
  }
  TWinControl* control = child != handle_ ? FindControl(child) : nullptr;
  if (control) {
    Message.Result = control->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  DefaultHandler(Message);
}

void TWinControl::WMSize(TMessage& Message) {
  UpdateBounds();
  DefaultHandler(Message);
  Realign();
  if (!ComponentState().Contains(csLoading)) Resize();
}

void TWinControl::WMMove(TMessage& Message) {
  UpdateBounds();
  DefaultHandler(Message);
}

void TWinControl::WMSetCursor(TMessage& Message) {
  if (LOWORD(Message.LParam) == HTCLIENT && reinterpret_cast<HWND>(Message.WParam) == handle_) {
    TCursor cursor = Screen ? Screen->Cursor() : crDefault;
    if (cursor == crDefault) {
      POINT p;
      GetCursorPos(&p);
      TControl* c = ControlAtPos(ScreenToClient({p.x, p.y}), false);
      cursor = (c ? c : this)->Cursor();
    }
    if (cursor != crDefault && Screen) {
      ::SetCursor(Screen->Cursors(cursor));
      Message.Result = 1;
      return;
    }
  }
  DefaultHandler(Message);
}

void TWinControl::WMMouseLeave(TMessage& Message) {
  tracking_leave_ = false;
  UpdateMouseControl();
  DefaultHandler(Message);
}

void TWinControl::WMDestroy(TMessage& Message) { DefaultHandler(Message); }

// ---- TCustomControl -------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) { canvas_.SetControl(this); }

TCustomControl::~TCustomControl() { canvas_.FreeHandle(); }

void TCustomControl::PaintWindow(HDC DC) {
  canvas_.PaintOn(DC, [this] { Paint(); });
}

}  // namespace vcl
