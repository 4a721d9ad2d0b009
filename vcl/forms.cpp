// TCustomForm: the top-level window, its showing and closing, modal runs and activation.
// TApplication and TScreen live in forms_application.cpp, THintWindow in forms_hint.cpp.
#include "vcl/forms.h"

#include "vcl/change.h"
#include "vcl/free_watch.h"
#include "vcl/scope.h"

namespace vcl {

TCustomForm* GetParentForm(TControl* Control) {
  // A null control yields null.
  if (!Control) return nullptr;
  while (Control->Parent()) Control = Control->Parent();
  // Walks to the topmost parent. The result is null if that parent is not a form, for example a
  // control that is not placed on any form.
  return dynamic_cast<TCustomForm*>(Control);
}

// ---- TCustomForm ----------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  // The form starts hidden at 320 by 240 and adds itself to Screen's form list. The destructor
  // removes it again.
  canvas_.SetControl(this);
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  SetVisible(false);
  SetParentColor(false);
  SetParentFont(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
  // A new icon is passed straight to IconChanged.
  icon_.OnChange = [this](TObject*) { IconChanged(); };
  if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  // OnDestroy runs first, while the form and all of its children still exist.
  if (OnDestroy) OnDestroy(this);
  if (designer_) designer_->FormDestroying();
  if (Screen) Screen->RemoveForm(this);
  // Children and owned components go while this is still a form: their destructors may ask.
  DestroyHandle();
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
  // The while loop relies on each deleted control leaving this form's control list, or it would
  // never end. The children go last first, and the owned components are freed after them.
  DestroyComponents();
  canvas_.FreeHandle();
}

// When this form is the root being streamed, it also reports owned components that have no parent
// component, such as timers or dialogs, so they are written too.
void TCustomForm::GetChildren(TGetChildProc Proc, TComponent* Root) {
  inherited::GetChildren(Proc, Root);
  if (Root != this) return;
  for (int i = 0; i < ComponentCount(); ++i)
    if (!Components(i)->GetParentComponent()) Proc(Components(i));
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // The style is assigned rather than combined, which drops any inherited style bits; the border
  // switch below then adds its own.
  Params.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CONTROLPARENT);
  Params.WndParent = ParentWindow();
  switch (border_style_) {
    case bsNone: Params.Style |= WS_POPUP; break;
    case bsSingle: Params.Style |= WS_CAPTION; break;
    case bsSizeable: Params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      Params.Style |= WS_POPUP | WS_CAPTION | DS_MODALFRAME;
      Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
    case bsToolWindow:
      Params.Style |= WS_CAPTION;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      Params.Style |= WS_CAPTION | WS_THICKFRAME;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  AddBorderIcons(Params);
  // A popup mode other than pmNone replaces the parent window chosen above with PopupOwner.
  if (popup_mode_ != pmNone) Params.WndParent = PopupOwner();
  if (form_style_ == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  // CW_USEDEFAULT lets the system pick the window position.
  if (position_ == poDefault || position_ == poDefaultPosOnly) Params.X = Params.Y = CW_USEDEFAULT;
  Params.WindowClass.style = CS_DBLCLKS;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (vcl::Change(border_style_, Value)) RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  // Without a window handle the new style only takes effect through CreateParams. An existing
  // window is moved in or out of the topmost band in place, without moving, sizing or activating
  // it.
  if (!vcl::Change(form_style_, Value)) return;
  if (HandleAllocated())
    SetWindowPos(Handle(), Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState Value) {
  if (!vcl::Change(window_state_, Value)) return;
  if (HandleAllocated() && Showing()) {
    // These commands are indexed by TWindowState, in the order normal, minimised, maximised.
    static const int commands[] = {SW_SHOWNORMAL, SW_MINIMIZE, SW_SHOWMAXIMIZED};
    ShowWindow(Handle(), commands[Value]);
  }
}

TRect TCustomForm::ClientRect() {
  RECT r;
  GetClientRect(Handle(), &r);
  return Rect(r.left, r.top, r.right, r.bottom);
}

void TCustomForm::SetVisible(bool Value) {
  // Hiding a showing modal form sets the result to mrCancel unless one is already set, which ends
  // the loop in ShowModal.
  if (modal_ && !Value && Showing()) modal_result_ = modal_result_ ? modal_result_ : mrCancel;
  inherited::SetVisible(Value);
  // The form was activated before its controls had windows: the active one takes the focus now.
  if (Value && active_ && active_control_ && active_control_->HandleAllocated() &&
      GetFocus() != active_control_->Handle())
    ::SetFocus(active_control_->Handle());
}

void TCustomForm::Show() {
  SetVisible(true);
  // The form is brought to the front after it has been made visible.
  BringToFront();
}

void TCustomForm::PlaceOnFirstShow() {
  // Placement happens once, on the first show only; later shows keep whatever position the form
  // has then.
  if (placed_) return;
  placed_ = true;
  TCustomForm* over = nullptr;
  if (position_ == poMainFormCenter && Application) over = Application->MainForm();
  if (position_ == poOwnerFormCenter) over = dynamic_cast<TCustomForm*>(Owner());
  // A reference form is ignored when it is this form or has no window yet. Screen and desktop
  // centring then fall back to CentringArea; the other positions are left alone.
  if (over == this || (over && !over->HandleAllocated())) over = nullptr;
  if (position_ == poScreenCenter || position_ == poDesktopCenter || over) {
    TRect area = over ? over->BoundsRect() : CentringArea();
    // Example: an area of 0,0,1000,800 and a 320x240 form give a left of 340 and a top of 280.
    SetBounds(area.Left + (area.Right - area.Left - Width()) / 2, area.Top + (area.Bottom - area.Top - Height()) / 2,
              Width(), Height());
  }
}

void TCustomForm::CMShowingChanged(TMessage&) {
  if (Showing()) {
    // OnShow runs before placement and before the window appears, so a handler can still change
    // the size that gets centred.
    DoShow();
    PlaceOnFirstShow();
    static const int commands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
    ShowWindow(Handle(), commands[window_state_]);
  } else {
    // On hiding, the window is hidden first and OnHide runs after it.
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
    DoHide();
  }
}

void TCustomForm::Close() {
  // A modal form only records mrCancel here. The ShowModal loop then sees the result and runs
  // CloseModal.
  if (modal_) {
    modal_result_ = mrCancel;
    return;
  }
  // A handler may free the form rather than ask for caFree: then nothing is left to do.
  const TFreeWatch self(this);
  if (!CloseQuery() || self.Gone()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone || self.Gone()) return;
  // The main form ends the application for any action except caNone. caFree, and any other action,
  // goes through Release.
  if (Application && Application->MainForm() == this) Application->Terminate();
  else if (action == caHide) Hide();
  else if (action == caMinimize) SetWindowState(wsMinimized);
  else Release();
}

bool TCustomForm::CloseQuery() {
  bool can_close = true;
  if (OnCloseQuery) OnCloseQuery(this, can_close);
  return can_close;
}

// The form is not deleted here. Dispatch deletes it when CM_RELEASE arrives, after the current
// message handlers have returned.
void TCustomForm::Release() { PostMessageW(Handle(), CM_RELEASE, 0, 0); }

// Called by the ShowModal loop once a result is set. caNone puts the result back to mrNone so the
// loop carries on, and caFree releases the form. For caHide the loop ends and ShowModal hides the
// form.
void TCustomForm::CloseModal() {
  TCloseAction action = caNone;
  const TFreeWatch self(this);
  if (CloseQuery() && !self.Gone()) {
    action = caHide;
    DoClose(action);
  }
  if (self.Gone()) return;
  if (action == caNone) modal_result_ = mrNone;
  else if (action == caFree) Release();
}

TModalResult TCustomForm::ShowModal() {
  // Refuses a form that is visible, disabled, already modal or an MDI child.
  if (Visible() || !Enabled() || modal_ || form_style_ == fsMDIChild)
    throw EInvalidOperation(L"Cannot make a visible window modal");
  // Any mouse capture is cancelled so that no other window keeps receiving mouse input while the
  // form is modal.
  if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  HWND previously_active = GetActiveWindow();
  // Every other window of the application is disabled while the form is up.
  std::vector<HWND> disabled;
  for (int i = 0; Screen && i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    // Only windows that were enabled are disabled and recorded, so windows that were already
    // disabled stay that way afterwards.
    if (f != this && f->HandleAllocated() && IsWindowEnabled(f->Handle())) {
      EnableWindow(f->Handle(), FALSE);
      disabled.push_back(f->Handle());
    }
  }
  modal_ = true;
  modal_result_ = mrNone;
  // The loop serves messages whose handlers may free the form: then it ends as cancelled.
  const TFreeWatch self(this);
  {
    // This runs when the block is left, also when a message handler throws. IsWindow checks are
    // needed because the disabled windows and the one that was active may have been destroyed
    // while the loop ran.
    ScopeExit restore([&] {
      if (!self.Gone()) modal_ = false;
      for (HWND w : disabled)
        if (IsWindow(w)) EnableWindow(w, TRUE);
      if (previously_active && IsWindow(previously_active)) SetActiveWindow(previously_active);
    });
    Show();
    // The loop serves one message at a time until a result is set, the form is freed or the
    // application terminates.
    while (!self.Gone() && modal_result_ == mrNone) {
      Application->HandleMessage();
      if (self.Gone()) break;
      if (Application->Terminated()) modal_result_ = mrCancel;
      else if (modal_result_ != mrNone) CloseModal();
    }
    // The form is hidden before the other windows are enabled again and the previously active
    // window is restored.
    if (!self.Gone()) Hide();
  }
  return self.Gone() ? mrCancel : modal_result_;
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (active_control_ == Control) return;
  // A form file names its active control before the form can show it: it takes the focus then.
  const bool loading = ComponentState().Contains(csLoading);
  // Outside loading, the control must be able to take the focus. In every case it must lie inside
  // this form.
  if (Control && (!(loading || Control->CanFocus()) || !ContainsControl(Control)))
    throw EInvalidOperation(L"Cannot focus a disabled or invisible window");
  active_control_ = Control;
  // When the form is inactive or has no window yet, the control is only recorded; SetVisible and
  // WMActivate focus it later.
  if (Control && active_ && HandleAllocated()) ::SetFocus(Control->Handle());
}

void TCustomForm::FocusControl(TWinControl* Control) {
  SetActiveControl(Control);
  // Unlike SetActiveControl alone, this focuses the control even when the form is not active.
  if (Control && Control->HandleAllocated() && GetFocus() != Control->Handle()) ::SetFocus(Control->Handle());
}

void TCustomForm::DefocusControl(TWinControl* Control, bool) {
  // A control being removed takes the focused and active controls with it if either lies inside
  // it.
  if (Control->ContainsControl(focused_control_)) focused_control_ = nullptr;
  if (Control->ContainsControl(active_control_)) active_control_ = nullptr;
}

void TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (focused_control_ == Control) return;
  TWinControl* old = focused_control_;
  focused_control_ = Control;
  // The form itself is never recorded as its own active control.
  if (Control != this) active_control_ = Control;
  // The old control gets CM_EXIT before the new one gets CM_ENTER.
  if (old && old != this) old->Perform(CM_EXIT);
  if (Control && Control != this) Control->Perform(CM_ENTER);
}

void TCustomForm::PaintWindow(HDC DC) {
  // Paint draws on the form's canvas attached to the device context that the window supplies.
  canvas_.PaintOn(DC, [this] { Paint(); });
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomForm::Loaded() {
  inherited::Loaded();
  // OnCreate runs only after the form file has been read, so the streamed components already
  // exist.
  DoCreate();
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}
void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}
void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}
void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}
void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}
void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::WMActivate(TMessage& Message) {
  // The default handling runs first. After that, only a real change in activation fires the form's
  // events.
  DefaultHandler(Message);
  const bool now_active = LOWORD(Message.WParam) != WA_INACTIVE;
  if (!vcl::Change(active_, now_active)) return;
  if (active_) {
    // The form becomes Screen's active form before the focus moves, so focus handlers already see
    // it.
    if (Screen) Screen->active_form_ = this;
    // The focus's exit and enter handlers may free the form.
    const TFreeWatch self(this);
    if (active_control_ && active_control_->HandleAllocated()) ::SetFocus(active_control_->Handle());
    if (self.Gone()) return;
    Activate();
  } else {
    Deactivate();
  }
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // WM_CLOSE goes through Close, so the close query and the close action decide what happens
    // instead of the window being destroyed directly.
    case WM_CLOSE: Close(); return;
    case WM_ACTIVATE: return WMActivate(Message);
    case WM_WINDOWPOSCHANGING:
      if (screen_snap_) SnapToWorkArea(*reinterpret_cast<WINDOWPOS*>(Message.LParam));
      return inherited::Dispatch(Message);
    // The return comes straight after the delete, so no member of the freed form is touched.
    case CM_RELEASE: delete this; return;
    default: return inherited::Dispatch(Message);
  }
}

}  // namespace vcl
