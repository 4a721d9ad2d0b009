// TCustomForm, TApplication, TScreen and THintWindow.
#include "vcl/forms.h"

#include <commctrl.h>

#include <algorithm>

namespace vcl {

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

TCustomForm* GetParentForm(TControl* Control) {
  if (!Control) return nullptr;
  while (Control->Parent()) Control = Control->Parent();
  return dynamic_cast<TCustomForm*>(Control);
}

void UpdateMouseControl();

// ---- TCustomForm ----------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  canvas_.SetControl(this);
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  SetVisible(false);
  SetParentColor(false);
  SetParentFont(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
  if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  if (OnDestroy) OnDestroy(this);
  if (designer_) designer_->FormDestroying();
  if (Screen) Screen->RemoveForm(this);
  // Children and owned components go while this is still a form: their destructors may ask.
  DestroyHandle();
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
  DestroyComponents();
  canvas_.FreeHandle();
}

void TCustomForm::GetChildren(TGetChildProc Proc, TComponent* Root) {
  inherited::GetChildren(Proc, Root);
  if (Root != this) return;
  for (int i = 0; i < ComponentCount(); ++i)
    if (!Components(i)->HasParent()) Proc(Components(i));
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CONTROLPARENT);
  Params.WndParent = ParentWindow();
  switch (border_style_) {
    case bsNone: Params.Style |= WS_POPUP; break;
    case bsSingle: Params.Style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX; break;
    case bsSizeable: Params.Style |= WS_OVERLAPPEDWINDOW; break;
    case bsDialog:
      Params.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
      Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
    case bsToolWindow:
      Params.Style |= WS_CAPTION | WS_SYSMENU;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      Params.Style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  if (form_style_ == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  if (position_ == poDefault || position_ == poDefaultPosOnly) Params.X = Params.Y = CW_USEDEFAULT;
  Params.WindowClass.style = CS_DBLCLKS;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (border_style_ == Value) return;
  border_style_ = Value;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (form_style_ == Value) return;
  form_style_ = Value;
  if (HandleAllocated())
    SetWindowPos(Handle(), Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState Value) {
  if (window_state_ == Value) return;
  window_state_ = Value;
  if (HandleAllocated() && Showing()) {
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
  if (modal_ && !Value && Showing()) modal_result_ = modal_result_ ? modal_result_ : mrCancel;
  inherited::SetVisible(Value);
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::PlaceOnFirstShow() {
  if (placed_) return;
  placed_ = true;
  TCustomForm* over = nullptr;
  if (position_ == poMainFormCenter && Application) over = Application->MainForm();
  if (position_ == poOwnerFormCenter) over = dynamic_cast<TCustomForm*>(Owner());
  if (over == this || (over && !over->HandleAllocated())) over = nullptr;
  if (position_ == poScreenCenter || position_ == poDesktopCenter || over) {
    TRect area = over ? over->BoundsRect() : Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    SetBounds(area.Left + (area.Right - area.Left - Width()) / 2, area.Top + (area.Bottom - area.Top - Height()) / 2,
              Width(), Height());
  }
}

void TCustomForm::CMShowingChanged(TMessage&) {
  if (Showing()) {
    DoShow();
    PlaceOnFirstShow();
    static const int commands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
    ShowWindow(Handle(), commands[window_state_]);
  } else {
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
    DoHide();
  }
}

void TCustomForm::Close() {
  if (modal_) {
    modal_result_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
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

void TCustomForm::Release() { PostMessageW(Handle(), CM_RELEASE, 0, 0); }

void TCustomForm::CloseModal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  if (action == caNone) modal_result_ = mrNone;
  else if (action == caFree) Release();
}

TModalResult TCustomForm::ShowModal() {
  if (Visible() || !Enabled() || modal_ || form_style_ == fsMDIChild)
    throw EInvalidOperation(L"Cannot make a visible window modal");
  if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  HWND previously_active = GetActiveWindow();
  // Every other window of the application is disabled while the form is up.
  std::vector<HWND> disabled;
  for (int i = 0; Screen && i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    if (f != this && f->HandleAllocated() && IsWindowEnabled(f->Handle())) {
      EnableWindow(f->Handle(), FALSE);
      disabled.push_back(f->Handle());
    }
  }
  modal_ = true;
  modal_result_ = mrNone;
  auto restore = [&] {
    modal_ = false;
    for (HWND w : disabled)
      if (IsWindow(w)) EnableWindow(w, TRUE);
    if (previously_active && IsWindow(previously_active)) SetActiveWindow(previously_active);
  };
  try {
    Show();
    while (modal_result_ == mrNone) {
      Application->HandleMessage();
      if (Application->Terminated()) modal_result_ = mrCancel;
      else if (modal_result_ != mrNone) CloseModal();
    }
    Hide();
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return modal_result_;
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (active_control_ == Control) return;
  if (Control && (!Control->CanFocus() || !ContainsControl(Control)))
    throw EInvalidOperation(L"Cannot focus a disabled or invisible window");
  active_control_ = Control;
  if (Control && active_ && HandleAllocated()) ::SetFocus(Control->Handle());
}

void TCustomForm::FocusControl(TWinControl* Control) {
  SetActiveControl(Control);
  if (Control && Control->HandleAllocated() && GetFocus() != Control->Handle()) ::SetFocus(Control->Handle());
}

void TCustomForm::DefocusControl(TWinControl* Control, bool) {
  if (Control->ContainsControl(focused_control_)) focused_control_ = nullptr;
  if (Control->ContainsControl(active_control_)) active_control_ = nullptr;
}

void TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (focused_control_ == Control) return;
  TWinControl* old = focused_control_;
  focused_control_ = Control;
  if (Control != this) active_control_ = Control;
  if (old && old != this) old->Perform(CM_EXIT);
  if (Control && Control != this) Control->Perform(CM_ENTER);
}

void TCustomForm::PaintWindow(HDC DC) {
  canvas_.PaintOn(DC, [this] { Paint(); });
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomForm::Loaded() {
  inherited::Loaded();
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
  DefaultHandler(Message);
  const bool now_active = LOWORD(Message.WParam) != WA_INACTIVE;
  if (now_active == active_) return;
  active_ = now_active;
  if (active_) {
    if (Screen) Screen->active_form_ = this;
    if (active_control_ && active_control_->HandleAllocated()) ::SetFocus(active_control_->Handle());
    Activate();
  } else {
    Deactivate();
  }
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLOSE: Close(); return;
    case WM_ACTIVATE: return WMActivate(Message);
    case CM_RELEASE: delete this; return;
    default: return inherited::Dispatch(Message);
  }
}

// ---- TApplication ---------------------------------------------------------------------------

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  handle_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
}

TApplication::~TApplication() {
  DestroyComponents();
  DeallocateHWnd(handle_);
}

void TApplication::WndProc(TMessage& Message) {
  Message.Result = DefWindowProcW(handle_, Message.Msg, Message.WParam, Message.LParam);
}

void TApplication::SetTitle(const String& Value) {
  title_ = Value;
  SetWindowTextW(handle_, Value.c_str());
}

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  TranslateMessage(&Msg);
  DispatchMessageW(&Msg);
  return true;
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
  }
}

void TApplication::Idle() {
  UpdateMouseControl();
  bool done = true;
  if (OnIdle) OnIdle(this, done);
  FreeDeviceContexts();
  // Sleeps until input arrives, also input that a peek has already seen but left in the queue
  // (WaitMessage would sleep through that).
  if (done) MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void TApplication::HandleMessage() {
  MSG msg;
  if (!ProcessMessage(msg)) Idle();
}

void TApplication::Run() {
  if (main_form_) main_form_->Show();
  while (!terminated_) HandleMessage();
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::HandleException(TObject* Sender) {
  try {
    throw;
  } catch (const std::exception& e) {
    if (OnException) OnException(Sender, e);
    else ShowException(e);
  } catch (...) {
    Exception e(L"Unknown exception");
    if (OnException) OnException(Sender, e);
    else ShowException(e);
  }
}

void TApplication::ShowException(const std::exception& E) {
  String text;
  if (auto* e = dynamic_cast<const Exception*>(&E)) text = e->Message();
  else text = FromUtf8(E.what());
  MessageBoxW(main_form_ && main_form_->HandleAllocated() ? main_form_->Handle() : nullptr, text.c_str(),
              title_.c_str(), MB_OK | MB_ICONSTOP);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == main_form_) main_form_ = nullptr;
}

// ---- TScreen --------------------------------------------------------------------------------

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
  HDC dc = GetDC(nullptr);
  pixels_per_inch_ = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    HFONT status_font = CreateFontIndirectW(&metrics.lfStatusFont);
    hint_font_.SetHandle(status_font);
    DeleteObject(status_font);
  }
  hint_font_.SetColor(clInfoText);
  static const std::pair<TCursor, const wchar_t*> stock[] = {
      {crArrow, IDC_ARROW},   {crCross, IDC_CROSS},         {crIBeam, IDC_IBEAM},       {crSizeNESW, IDC_SIZENESW},
      {crSizeNS, IDC_SIZENS}, {crSizeNWSE, IDC_SIZENWSE},   {crSizeWE, IDC_SIZEWE},     {crUpArrow, IDC_UPARROW},
      {crHourGlass, IDC_WAIT}, {crNo, IDC_NO},              {crAppStart, IDC_APPSTARTING}, {crHelp, IDC_HELP},
      {crHandPoint, IDC_HAND}, {crSizeAll, IDC_SIZEALL}};
  for (auto& [index, name] : stock) cursors_[index] = LoadCursorW(nullptr, name);
  cursors_[crDefault] = LoadCursorW(nullptr, IDC_ARROW);
  cursors_[crNone] = nullptr;
}

TScreen::~TScreen() = default;

TCustomForm* TScreen::Forms(int Index) const {
  if (Index < 0 || Index >= FormCount()) throw EListError(L"List index out of bounds (" + std::to_wstring(Index) + L")");
  return forms_[Index];
}

TWinControl* TScreen::ActiveControl() const { return active_form_ ? active_form_->ActiveControl() : nullptr; }

void TScreen::RemoveForm(TCustomForm* Form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), Form), forms_.end());
  if (active_form_ == Form) active_form_ = nullptr;
}

HCURSOR TScreen::Cursors(TCursor Index) {
  auto it = cursors_.find(Index);
  return it == cursors_.end() ? cursors_[crDefault] : it->second;
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle) { cursors_[Index] = Handle ? Handle : cursors_[crDefault]; }

void TScreen::SetCursor(TCursor Value) {
  if (cursor_ == Value) return;
  cursor_ = Value;
  if (Value != crDefault) {
    ::SetCursor(Cursors(Value));
    return;
  }
  // Back to the controls' own cursors: ask the window under the pointer to set it again.
  POINT p;
  GetCursorPos(&p);
  HWND wnd = WindowFromPoint(p);
  if (wnd && FindControl(wnd)) {
    LRESULT hit = SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    SendMessageW(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(hit, WM_MOUSEMOVE));
  }
}

// ---- THintWindow ----------------------------------------------------------------------------

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clInfoBk);
  if (Screen) Canvas()->SetFont(Screen->HintFont());
  Canvas()->Brush()->SetStyle(bsClear);
}

void THintWindow::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  Params.WndParent = nullptr;
  Params.WindowClass.style |= CS_SAVEBITS;
}

void THintWindow::Paint() {
  TRect r = ClientRect();
  r.Left += 2;
  r.Top += 2;
  if (Screen) Canvas()->Font()->SetColor(Screen->HintFont()->Color());
  String text = Caption();
  DrawTextW(Canvas()->Handle(), text.c_str(), -1, AsRECT(&r),
            DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | DrawTextBiDiModeFlagsReadingOnly());
}

void THintWindow::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_NCHITTEST) {
    Message.Result = HTTRANSPARENT;
    return;
  }
  inherited::Dispatch(Message);
}

TRect THintWindow::CalcHintRect(int MaxWidth, const String& AHint, void*) {
  TRect r = Rect(0, 0, MaxWidth, 0);
  DrawTextW(Canvas()->Handle(), AHint.c_str(), -1, AsRECT(&r),
            DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DrawTextBiDiModeFlagsReadingOnly());
  r.Right += 6;
  r.Bottom += 2;
  return r;
}

void THintWindow::ActivateHint(TRect Rect, const String& AHint) {
  SetCaption(AHint);
  Rect.Bottom += 4;
  SetBoundsRect(Rect);
  const int screen_right = Screen ? Screen->DesktopLeft() + Screen->DesktopWidth() : GetSystemMetrics(SM_CXSCREEN);
  const int screen_bottom = Screen ? Screen->DesktopTop() + Screen->DesktopHeight() : GetSystemMetrics(SM_CYSCREEN);
  const int screen_left = Screen ? Screen->DesktopLeft() : 0, screen_top = Screen ? Screen->DesktopTop() : 0;
  if (Rect.Top + Height() > screen_bottom) Rect.Top = screen_bottom - Height();
  if (Rect.Left + Width() > screen_right) Rect.Left = screen_right - Width();
  Rect.Left = std::max(Rect.Left, screen_left);
  Rect.Top = std::max(Rect.Top, screen_top);
  SetWindowPos(Handle(), HWND_TOPMOST, Rect.Left, Rect.Top, Width(), Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  UpdateBounds();
  Invalidate();
}

// ---- Start-up -------------------------------------------------------------------------------

namespace forms {

void Initialize() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  if (!Application) Application = new TApplication(nullptr);
  if (!Screen) Screen = new TScreen(nullptr);
  ScreenCursors = Screen;
  WndProcExceptionHandler = [] {
    if (Application) Application->HandleException(nullptr);
  };
}

void Finalize() {
  WndProcExceptionHandler = nullptr;
  delete Application;
  Application = nullptr;
  ScreenCursors = nullptr;
  delete Screen;
  Screen = nullptr;
}

}  // namespace forms

}  // namespace vcl
