// TWinControl: the window and its creation, showing, children and alignment.
// Painting, focus and message handling live in controls_paint.cpp, controls_focus.cpp and
// controls_messages.cpp.
#include <windowsx.h>

#include <algorithm>

#include "vcl/controls_canvas.h"
#include "vcl/controls_detail.h"
#include "vcl/controls_form_links.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/free_watch.h"
#include "vcl/scope.h"
#include "vcl/window_created.h"

namespace vcl {

namespace detail {

// The property naming a window's control; the process id keeps it from matching another
// process's windows.
const wchar_t* ControlProp() {
  // The name is built once per process, on the first call; the static String lives until exit, so
  // the pointer returned stays valid for every caller.
  static const String name = L"KaleidraControl" + std::to_wstring(GetCurrentProcessId());
  return name.c_str();
}

}  // namespace detail

using detail::ControlProp;

namespace {

// The control whose window is being created: its first messages arrive before CreateWindowEx
// returns the handle.
TWinControl* creation_control = nullptr;

// Set through SetWindowCreatedHandler; CreateWnd calls it with each control whose window it has
// just made, and nullptr means no call.
detail::TWindowCreatedHandler window_created = nullptr;

}  // namespace

void detail::SetWindowCreatedHandler(TWindowCreatedHandler Handler) { window_created = Handler; }

// Every class CreateWnd registers has this procedure. The first message a new window sends binds
// it to creation_control: the handle is stored, the property set and the control's own procedure
// installed. That first message is then forwarded to the control, so later messages bypass this
// procedure. A message with no control pending goes to DefWindowProcW.
LRESULT CALLBACK InitWndProc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  TWinControl* control = creation_control;
  if (!control) return DefWindowProcW(wnd, msg, wparam, lparam);
  // Cleared before the message is forwarded, so a window created while it is handled does not bind
  // to this control.
  creation_control = nullptr;
  control->handle_ = wnd;
  SetPropW(wnd, ControlProp(), control);
  SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control->object_instance_));
  return CallWindowProcW(reinterpret_cast<WNDPROC>(control->object_instance_), wnd, msg, wparam, lparam);
}

// Returns nullptr for a null handle, for a window of another process and for a window that carries
// no control property.
TWinControl* FindControl(HWND Handle) {
  if (!Handle) return nullptr;
  DWORD pid = 0;
  GetWindowThreadProcessId(Handle, &pid);
  if (pid != GetCurrentProcessId()) return nullptr;
  return static_cast<TWinControl*>(GetPropW(Handle, ControlProp()));
}

// ---- Construction ---------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  // The procedure InitWndProc installs on the window; it lives until the destructor frees it after
  // the window is gone.
  object_instance_ = MakeObjectInstance([this](TMessage& m) { MainWndProc(m); });
  brush_.SetColor(Color());
}

// The control has no owner, so the caller frees it; SetParentWindow runs UpdateShowing, which may
// create its window inside ParentWindow at once.
TWinControl* TWinControl::CreateParented(HWND ParentWindow) {
  auto* control = new TWinControl(nullptr);
  control->SetParentWindow(ParentWindow);
  return control;
}

TWinControl::~TWinControl() {
  // Each docked client drops its pointer to this host before the host is freed.
  for (TControl* client : dock_clients_) client->host_dock_site_ = nullptr;
  dock_clients_.clear();
  // Leave the parent while this is still a windowed control: it keeps the two kinds apart.
  if (Parent()) Parent()->RemoveControl(this);
  // Windows go first, the children's before this one, and only then are the child objects freed;
  // the object instance is freed last, since the window procedure is needed until the window is
  // destroyed.
  DestroyHandle();
  DestroyChildren();
  FreeObjectInstance(object_instance_);
}

// Controls lists graphic children before windowed ones, so the windowed children are freed first,
// then the graphic ones, each from the last. RemoveControl comes before delete, so the child's
// destructor finds no parent and removes nothing again.
void TWinControl::DestroyChildren() {
  while (ControlCount() > 0) {
    TControl* child = Controls(ControlCount() - 1);
    RemoveControl(child);
    delete child;
  }
}

// A window cannot stay under a different host, so it is destroyed; UpdateShowing makes a new one
// under the new host if the control is to show.
void TWinControl::SetParentWindow(HWND Value) {
  if (parent_window_ == Value) return;
  DestroyHandle();
  parent_window_ = Value;
  UpdateShowing();
}

// ---- The window -----------------------------------------------------------------------------

HWND TWinControl::Handle() {
  // May create this window, and those of its parents, on demand.
  HandleNeeded();
  return handle_;
}

void TWinControl::HandleNeeded() {
  if (handle_) return;
  // Parents get their windows first, since this window is created inside the parent's.
  if (Parent()) Parent()->HandleNeeded();
  CreateHandle();
}

void TWinControl::CreateHandle() {
  if (handle_) return;
  CreateWnd();
  if (Parent()) {
    // Z order: below the next windowed sibling that has a window.
    auto& siblings = Parent()->win_controls_;
    // New windows are placed just below the nearest later windowed sibling that has a window,
    // later siblings being higher, as SetZOrder keeps them. With siblings [A, B, C], B goes below
    // C when C has a window and on top when C has none.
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
  // The children's anchor rules are recomputed now that ClientRect comes from the window.
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->UpdateAnchorRules();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  // Params is reset first, so nothing of a previous window's parameters is carried over. The
  // caption is text_, the text saved when the last window was destroyed.
  Params = TCreateParams{};
  Params.Caption = text_;
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (ControlStyle().Contains(csAcceptsControls)) {
    Params.Style |= WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  // A disabled control's window is only disabled outside design mode, as CMEnabledChanged also
  // does.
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
  Params.WindowClass.hInstance = HInstance();
  // Each C++ class gets a window class of its own name.
  Params.WinClassName = ClassName();
}

// Copies a class registered by the system or, failing that, by this module, so the window behaves
// as that class. Its procedure becomes def_wnd_proc_ in CreateWnd. The copy is made local to this
// module and loses CS_GLOBALCLASS. Throws EOSError when neither has the class.
void TWinControl::CreateSubClass(TCreateParams& Params, const wchar_t* ControlClassName) {
  WNDCLASSW system_class{};
  if (!GetClassInfoW(nullptr, ControlClassName, &system_class) &&
      !GetClassInfoW(HInstance(), ControlClassName, &system_class))
    throw EOSError(L"Window class '" + String(ControlClassName) + L"' does not exist");
  Params.WindowClass = system_class;
  Params.WindowClass.hInstance = HInstance();
  Params.WindowClass.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // Without Ctl3D a bordered control has a flat line for its sunken edge.
  if (!ctl3d_ && (params.ExStyle & WS_EX_CLIENTEDGE)) {
    params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    params.Style |= WS_BORDER;
  }
  if (UseRightToLeftReading()) params.ExStyle |= WS_EX_RTLREADING;
  if (UseRightToLeftScrollBar()) params.ExStyle |= WS_EX_LEFTSCROLLBAR;
  if (UseRightToLeftAlignment()) params.ExStyle |= WS_EX_RIGHT;
  // Thrown before any class is registered or window made.
  if (params.Style & WS_CHILD && !params.WndParent)
    throw EInvalidOperation(L"Control '" + Name() + L"' has no parent window");
  // The class's own procedure is kept here, because the class is registered with InitWndProc in
  // its place.
  def_wnd_proc_ = params.WindowClass.lpfnWndProc;
  WNDCLASSW registered{};
  // A class is registered only once per module, so WindowClass fields changed by later
  // CreateParams calls do not reach an already registered class.
  if (!GetClassInfoW(params.WindowClass.hInstance, params.WinClassName.c_str(), &registered)) {
    WNDCLASSW wc = params.WindowClass;
    wc.lpfnWndProc = InitWndProc;
    wc.lpszClassName = params.WinClassName.c_str();
    if (!RegisterClassW(&wc)) throw EOSError(L"Cannot register window class " + params.WinClassName);
  }
  // Set just before CreateWindowEx so InitWndProc can bind the first message; the ScopeExit clears
  // it even when creation throws or the window sends no message.
  creation_control = this;
  {
    ScopeExit created([] { creation_control = nullptr; });
    CreateWindowHandle(params);
  }
  // handle_ is set only by InitWndProc, so a failed CreateWindowEx leaves it null here.
  if (!handle_) throw EOSError(L"Error creating window " + params.WinClassName);
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
  // Reads back the bounds the system actually gave the window, which can differ from the ones
  // asked for.
  UpdateBounds();
  if (window_created) window_created(this);
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  CreateWindowExW(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style, Params.X,
                  Params.Y, Params.Width, Params.Height, Params.WndParent, nullptr, Params.WindowClass.hInstance,
                  Params.Param);
}

// A control without a window returns at once and leaves its children as they are; otherwise each
// windowed child is destroyed first, depth first, so each saves its text while its window still
// exists.
void TWinControl::DestroyHandle() {
  if (!handle_) return;
  for (TControl* c : win_controls_) static_cast<TWinControl*>(c)->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  // The caption is saved from the window so the next CreateParams gives it to the new window.
  text_ = Text();
  FreeDeviceContexts();
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  auto state = ControlState();
  // csDestroyingHandle is set only while DestroyWindow runs, so messages sent during the
  // destruction can see it; a mouse capture held by this control is dropped first.
  SetControlState(state + TControlState{csDestroyingHandle});
  if (detail::capture_control == this) detail::capture_control = nullptr;
  DestroyWindow(handle_);
  handle_ = nullptr;
  // showing_ goes false, so the next UpdateShowing sees a change and sends CM_SHOWINGCHANGED to
  // the new window.
  showing_ = false;
  SetControlState(ControlState() - TControlState{csDestroyingHandle});
}

// Does nothing without a window; otherwise the new window is made only if UpdateShowing finds the
// control should show.
void TWinControl::RecreateWnd() {
  if (!handle_) return;
  DestroyHandle();
  UpdateShowing();
}

String TWinControl::Text() const {
  if (!handle_) return text_;
  const int n = GetWindowTextLengthW(handle_);
  // One more character for the terminator; the string is then cut to the count GetWindowTextW
  // copied, which can be below the length reported. Example: "Hello" gives n = 5, a buffer of 6
  // and a result of size 5.
  String s(static_cast<size_t>(n) + 1, L'\0');
  s.resize(static_cast<size_t>(GetWindowTextW(handle_, s.data(), n + 1)));
  return s;
}

// ---- Showing --------------------------------------------------------------------------------

void TWinControl::UpdateShowing() {
  const bool designing = ComponentState().Contains(csDesigning);
  const bool top_level = !Parent();
  // A top-level control being updated keeps its current showing_; otherwise it shows when visible
  // or designed, its parent shows, and it is not being destroyed.
  const bool show = top_level && ComponentState().Contains(csUpdating)
                        ? showing_
                        : (Visible() || designing) && (top_level || Parent()->showing_) &&
                              !ComponentState().Contains(csDestroying);
  if (show && !handle_) {
    // A top-level control with no host window that is not a form gets no window; it returns before
    // showing_ changes or the children are visited.
    if (!Parent() && !parent_window_ && !dynamic_cast<IFormFocus*>(this)) return;
    CreateHandle();
  }
  if (show != showing_) {
    showing_ = show;
    // If a CM_SHOWINGCHANGED handler throws, showing_ goes back, so the next call sees the change
    // again.
    ScopeFail undo([&] { showing_ = !show; });
    Perform(CM_SHOWINGCHANGED);
  }
  // Children follow this control, since their own show depends on Parent()->showing_.
  for (TControl* c : win_controls_) static_cast<TWinControl*>(c)->UpdateShowing();
}

void TWinControl::Updated() {
  inherited::Updated();
  UpdateShowing();
  // The controls read into it invalidated nothing while they were read.
  if (handle_) RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TWinControl::CMShowingChanged(TMessage&) {
  if (!handle_) return;
  // The window is shown or hidden without moving, resizing, reordering or activating it.
  SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
               (showing_ ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                   SWP_NOACTIVATE);
}

void TWinControl::CMVisibleChanged(TMessage&) {
  if (!Visible()) {
    // A control being hidden gives up the form's focus, unless it is the form's own control.
    if (IFormFocus* form = ParentFormFocus(this); form && form->FormControl() != this) form->DefocusControl(this, false);
  }
  UpdateShowing();
}

void TWinControl::CMEnabledChanged(TMessage&) {
  if (!Enabled()) {
    if (IFormFocus* form = ParentFormFocus(this); form && form->FormControl() != this) form->DefocusControl(this, false);
  }
  // The window is left enabled in design mode, as CreateParams also leaves it.
  if (handle_ && !ComponentState().Contains(csDesigning)) EnableWindow(handle_, Enabled());
  Invalidate();
}

void TWinControl::CMColorChanged(TMessage& Message) {
  brush_.SetColor(Color());
  // Children are told after the brush is updated, so the colour they take from the parent is
  // already the new one.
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
  // Indices run over the graphic children first, then the windowed ones: with 2 graphic and 3
  // windowed children, index 3 is win_controls_[1]. Any index outside 0..ControlCount()-1 throws
  // EListError.
  const int graphic = static_cast<int>(graphic_controls_.size());
  if (Index < 0 || Index >= ControlCount()) throw EListError(L"List index out of bounds (" + std::to_wstring(Index) + L")");
  return Index < graphic ? graphic_controls_[Index] : win_controls_[Index - graphic];
}

void TWinControl::InsertControl(TControl* AControl) {
  // A null control or one already a child changes nothing; a windowed control that contains this
  // one is refused, so the parent chain stays free of cycles.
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
  // The parent-property messages come before anchoring, showing and alignment, so the child takes
  // this control's colour, font, hint and reading-order settings before it is shown and aligned.
  AControl->Perform(CM_PARENTCOLORCHANGED);
  AControl->Perform(CM_PARENTFONTCHANGED);
  AControl->Perform(CM_PARENTSHOWHINTCHANGED);
  AControl->Perform(CM_PARENTBIDIMODECHANGED);
  if (dynamic_cast<TWinControl*>(AControl)) AControl->Perform(CM_PARENTCTL3DCHANGED);
  AControl->UpdateAnchorRules();
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    w->UpdateShowing();
  } else {
    AControl->Invalidate();
  }
  // Passing the new child makes it go first among children of its alignment that share its
  // position.
  AlignControl(AControl);
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), TRUE);
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (!AControl || AControl->parent_ != this) return;
  // Sent while the control is still a child, so handlers can still see it here.
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), FALSE);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    // A windowed child leaves the form's focus and loses its window, and those of its children,
    // since that window is inside this control's. A graphic child is invalidated before it leaves,
    // so the area it covered repaints.
    if (IFormFocus* form = ParentFormFocus(this)) form->DefocusControl(w, true);
    w->DestroyHandle();
    win_controls_.erase(std::remove(win_controls_.begin(), win_controls_.end(), AControl), win_controls_.end());
    tab_list_.erase(std::remove(tab_list_.begin(), tab_list_.end(), w), tab_list_.end());
  } else {
    AControl->Invalidate();
    graphic_controls_.erase(std::remove(graphic_controls_.begin(), graphic_controls_.end(), AControl),
                            graphic_controls_.end());
  }
  AControl->parent_ = nullptr;
  // The remaining children are realigned to fill the space the removed control left.
  Realign();
}

bool TWinControl::ContainsControl(TControl* Control) const {
  while (Control && Control != this) Control = Control->Parent();
  return Control == this;
}

// Pos is in this control's client coordinates. Windowed children are tried before graphic ones,
// each from the last in its list to the first. A child must be visible, or shown in design mode,
// and enabled unless AllowDisabled. It must also hold the point and answer CM_HITTEST, given the
// point relative to its own top-left, with a nonzero result.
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
    Controls(i)->WindowProc.Call(Message);
    // The first child to set a nonzero Result stops the broadcast; children are visited graphic
    // ones first, as Controls orders them.
    if (Message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(UINT Msg) {
  TMessage m{Msg, 0, 0, 0};
  Broadcast(m);
}

void TWinControl::GetChildren(TGetChildProc Proc, TComponent* Root) {
  // Only children owned by Root are passed on.
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i)->Owner() == Root) Proc(Controls(i));
}

void TWinControl::ShowControl(TControl*) {
  // The request climbs the parent chain.
  if (Parent()) Parent()->ShowControl(this);
}

void TWinControl::SetZOrder(bool TopMost) {
  // A top-level control only reorders its window.
  if (!Parent()) {
    if (handle_) SetWindowPos(handle_, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return;
  }
  auto& list = Parent()->win_controls_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The end of the parent's win_controls_ is the top, as CreateHandle reads it; a control not
  // found in the list changes nothing.
  if (TopMost) list.push_back(this);
  else list.insert(list.begin(), this);
  if (handle_)
    SetWindowPos(handle_, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---- Bounds and alignment -------------------------------------------------------------------

TRect TWinControl::ClientRect() {
  // Without a window the area comes from the control's own bounds; with one, from the system,
  // whose client origin is always 0, 0.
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
  // A size change CanResize refuses keeps the old size, though the position may still change; the
  // constraints are then applied to whatever size remains.
  if ((AWidth != Width() || AHeight != Height()) && !CanResize(AWidth, AHeight)) {
    AWidth = Width();
    AHeight = Height();
  }
  Constraints()->Apply(AWidth, AHeight);
  if (ALeft == Left() && ATop == Top() && AWidth == Width() && AHeight == Height()) return;
  const bool resized = AWidth != Width() || AHeight != Height();
  // A minimised window is not moved; its fields are set directly instead, as for a control without
  // a window.
  if (handle_ && !IsIconic(handle_)) {
    // The window's size messages run OnResize, which may free this control.
    const TFreeWatch self(this);
    SetWindowPos(handle_, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // If a handler freed this control, nothing here may touch it again.
    if (self.Gone()) return;
    // The fields are read back from the window so they hold the bounds the system gave.
    UpdateBounds();
  } else {
    SetBoundsFields(ALeft, ATop, AWidth, AHeight);
    if (resized) Realign();
  }
  UpdateAnchorRules();
  RequestAlign();
  // OnResize is run here only for a control without a window and not being loaded.
  if (resized && !handle_ && !ComponentState().Contains(csLoading)) Resize();
}

void TWinControl::UpdateBounds() {
  // A minimised window is skipped so its minimised place does not overwrite the fields.
  if (!handle_ || IsIconic(handle_)) return;
  RECT r;
  GetWindowRect(handle_, &r);
  if (GetWindowLongW(handle_, GWL_STYLE) & WS_CHILD) {
    HWND parent = GetParent(handle_);
    // A child's rectangle is mapped from screen coordinates into its parent's client coordinates;
    // the RECT is passed as its two corner points.
    if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  SetBoundsFields(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TWinControl::AlignControl(TControl* AControl) {
  if (ComponentState().Contains(csDestroying)) return;
  // While alignment is disabled the request is only recorded, and EnableAlign carries it out when
  // the count returns to zero.
  if (AlignDisabled()) {
    SetControlState(ControlState() + TControlState{csAlignmentNeeded});
    return;
  }
  DisableAlign();
  // The children's handlers (OnResize, OnAlignPosition) may free this control while it aligns them.
  const TFreeWatch self(this);
  ScopeExit enable([&] {
    if (self.Gone()) return;
    // csAlignmentNeeded is cleared before EnableAlign, so requests the children made during this
    // pass, which were only recorded, do not start a second one. A freed control is left alone.
    SetControlState(ControlState() - TControlState{csAlignmentNeeded});
    EnableAlign();
  });
  TRect r = ClientRect();
  // Children align inside the client area less the padding: a client area of 0, 0, 200, 100 with
  // padding 5 on every side gives 5, 5, 195, 95.
  r.Left += padding_.Left();
  r.Top += padding_.Top();
  r.Right -= padding_.Right();
  r.Bottom -= padding_.Bottom();
  AlignControls(AControl, r);
}

void TWinControl::ReadState(TReader* Reader) {
  DisableAlign();
  // Reading runs with alignment disabled, so at most one realignment follows it, and only if one
  // was requested.
  ScopeExit enable([this] { EnableAlign(); });
  inherited::ReadState(Reader);
}

void TWinControl::DisableAlign() { ++align_level_; }

void TWinControl::EnableAlign() {
  // The count never goes below zero; alignment runs only when it reaches zero.
  if (align_level_ > 0) --align_level_;
  if (align_level_ == 0 && ControlState().Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

namespace {

// The space a control keeps free around itself when aligned: its margins with AlignWithMargins.
TRect AlignMargins(TControl* c) {
  // Without AlignWithMargins a control keeps no space, whatever its margins.
  if (!c->AlignWithMargins()) return {};
  const TMargins* m = c->Margins();
  return Rect(m->Left(), m->Top(), m->Right(), m->Bottom());
}

// Where c goes at the edge of Rect its alignment names (or over all of it), inside its margins M.
TRect AlignedBounds(TControl* c, TAlign a, const TRect& Rect, const TRect& M) {
  // Example: Rect 0, 0, 200, 100, margins 2 on every side and an alTop control 20 high give
  // Bounds(2, 2, 196, 20); alBottom gives a top of 100 - 2 - 20 = 78.
  const int w = Rect.Right - Rect.Left - M.Left - M.Right, h = Rect.Bottom - Rect.Top - M.Top - M.Bottom;
  switch (a) {
    case alTop: return Bounds(Rect.Left + M.Left, Rect.Top + M.Top, w, c->Height());
    case alBottom: return Bounds(Rect.Left + M.Left, Rect.Bottom - M.Bottom - c->Height(), w, c->Height());
    case alLeft: return Bounds(Rect.Left + M.Left, Rect.Top + M.Top, c->Width(), h);
    case alRight: return Bounds(Rect.Right - M.Right - c->Width(), Rect.Top + M.Top, c->Width(), h);
    default: return Bounds(Rect.Left + M.Left, Rect.Top + M.Top, w, h);
  }
}

// Takes from Rect the space a control placed at Placed uses, its margins M included.
void TakeRoom(TAlign a, TRect& Rect, const TRect& Placed, const TRect& M) {
  // Continuing the example, the alTop control moves Rect.Top down by 20 + 2 + 2 to 24. alClient
  // and alCustom children take no room, so several client-aligned children overlap.
  switch (a) {
    case alTop: Rect.Top += Placed.Bottom - Placed.Top + M.Top + M.Bottom; break;
    case alBottom: Rect.Bottom -= Placed.Bottom - Placed.Top + M.Top + M.Bottom; break;
    case alLeft: Rect.Left += Placed.Right - Placed.Left + M.Left + M.Right; break;
    case alRight: Rect.Right -= Placed.Right - Placed.Left + M.Left + M.Right; break;
    default: break;
  }
}

}  // namespace

bool TWinControl::HasChild(const TControl* Control) const {
  // Checked after each handler has run, since a handler may have removed a child.
  const auto in = [Control](const TControlList& List) {
    return std::find(List.begin(), List.end(), Control) != List.end();
  };
  return in(win_controls_) || in(graphic_controls_);
}

std::vector<TControl*> TWinControl::AlignedControls(TAlign Align, TControl* AControl) {
  // The controls of one alignment in the order of their place; the control that just moved goes
  // first among equals.
  std::vector<TControl*> list;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Align() == Align && (c->Visible() || ComponentState().Contains(csDesigning))) list.push_back(c);
  }
  // alTop children sort by top and alLeft by left; alBottom and alRight sort by their far edge,
  // negated, so the one nearest that edge is placed first. Example: alBottom children with bottoms
  // 90 and 100 have keys -90 and -100, and the one at 100 goes to the very bottom.
  auto key = [Align](TControl* c) {
    switch (Align) {
      case alTop: return c->Top();
      case alBottom: return -(c->Top() + c->Height());
      case alLeft: return c->Left();
      case alRight: return -(c->Left() + c->Width());
      default: return 0;
    }
  };
  if (Align == alCustom) {
    // x goes before y when the handler says so for the pair (y, x); the sort is stable, so the
    // Controls order stays otherwise.
    std::stable_sort(list.begin(), list.end(), [&](TControl* x, TControl* y) { return CustomAlignInsertBefore(y, x); });
  } else {
    std::stable_sort(list.begin(), list.end(), [&](TControl* x, TControl* y) {
      if (key(x) != key(y)) return key(x) < key(y);
      // Equal keys put AControl first; the rest keep the Controls order.
      return x == AControl && y != AControl;
    });
  }
  return list;
}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  SetControlState(ControlState() + TControlState{csAligning});
  // Each move runs the child's handlers, which may free it, another child or this control: a
  // child no longer here is passed over, and a control freed stops.
  const TFreeWatch self(this);
  {
    ScopeExit aligned([&] {
      if (!self.Gone()) SetControlState(ControlState() - TControlState{csAligning});
    });
    // The alignments are placed in this order, each taking room from Rect: top and bottom children
    // span the full width, left and right ones only the height left between them, and client
    // children fill what remains.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient, alCustom}) {
      std::vector<TControl*> list = AlignedControls(a, AControl);
      for (size_t index = 0; index < list.size(); ++index) {
        TControl* c = list[index];
        // A child an earlier handler removed is passed over.
        if (!HasChild(c)) continue;
        const TRect m = a == alCustom ? TRect{} : AlignMargins(c);
        TRect bounds = a == alCustom ? TRect{} : AlignedBounds(c, a, Rect, m);
        if (a == alCustom) {
          int left = c->Left(), top = c->Top(), width = c->Width(), height = c->Height();
          // The handler gets the child's current bounds and may change them.
          CustomAlignPosition(c, left, top, width, height, Rect, {&list, static_cast<int>(index), alCustom});
          if (self.Gone()) return;
          if (!HasChild(c)) continue;
          bounds = Bounds(left, top, width, height);
        }
        c->SetBounds(bounds.Left, bounds.Top, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
        if (self.Gone()) return;
        // The room taken is the child's actual bounds, which CanResize or the constraints may have
        // changed; if SetBounds removed it, the bounds asked for are used.
        TakeRoom(a, Rect, HasChild(c) ? c->BoundsRect() : bounds, m);
      }
    }
    TRect client = ClientRect();
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      // A control being read takes its anchor rules when it is loaded.
      if (c->Align() != alNone || c->Anchors() == TAnchors{akLeft, akTop} || c->ComponentState().Contains(csLoading))
        continue;
      c->SetBoundsRect(c->AnchoredBounds({client.Right, client.Bottom}));
      if (self.Gone()) return;
    }
  }
  // Runs after csAligning has been cleared, and only if this control was not freed.
  if (AutoSize()) AdjustSize();
}

}  // namespace vcl
