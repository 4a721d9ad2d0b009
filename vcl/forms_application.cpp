// TApplication and its message loop, TScreen with its forms and cursors, and the start-up and
// shut-down of both.
#include "vcl/forms.h"

#include <commctrl.h>

#include "vcl/change.h"

#include <algorithm>

#include "vcl/controls_canvas.h"
#include "vcl/controls_dragdock.h"

namespace vcl {

// Both globals stay null until forms::Initialize creates them, and code that may run before that
// checks them first, as THintWindow does.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {
// The drag cursor: the arrow with a small sheet below it, drawn into 32 x 32 masks.
HCURSOR MakeDragCursor() {
  // Each row of a 32-pixel-wide monochrome mask takes 4 bytes. An AND bit of 1 with an XOR bit of
  // 0 leaves the screen pixel unchanged, so both fills start fully transparent.
  uint8_t and_mask[32 * 4], xor_mask[32 * 4];
  std::fill(std::begin(and_mask), std::end(and_mask), 0xFF);
  std::fill(std::begin(xor_mask), std::end(xor_mask), 0x00);
  // Clearing the AND bit makes the pixel opaque, and the XOR bit then chooses white (1) or black
  // (0). For example, x = 9 and y = 2 give byte 9 and bit 0x40.
  auto put = [&](int x, int y, bool white) {
    const int byte = y * 4 + x / 8;
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    and_mask[byte] &= static_cast<uint8_t>(~bit);
    if (white) xor_mask[byte] |= bit;
    else xor_mask[byte] &= static_cast<uint8_t>(~bit);
  };
  // The arrow: a black outline around white, 12 rows tall.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x <= y && x < 8; ++x) put(x, y, x != 0 && x != y && y != 11 && x != 7);
  // The sheet: a black frame around white, below and right of the arrow's tip.
  for (int y = 14; y < 24; ++y)
    for (int x = 8; x < 16; ++x) put(x, y, x != 8 && x != 15 && y != 14 && y != 23);
  // The hot spot (0, 0) is the arrow's tip.
  return CreateCursor(GetModuleHandleW(nullptr), 0, 0, 32, 32, and_mask, xor_mask);
}
}  // namespace

// ---- TApplication ---------------------------------------------------------------------------

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  // Every message sent to the hidden window reaches WndProc through this lambda.
  handle_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
}

TApplication::~TApplication() {
  // Owned components, including the forms made by CreateForm, are freed before the hidden window
  // goes.
  DestroyComponents();
  DeallocateHWnd(handle_);
}

void TApplication::WndProc(TMessage& Message) {
  // The application's window is top-level, so it hears of a new display mode once for all.
  if (Message.Msg == WM_DISPLAYCHANGE) ScreenDepthChanged();
  // Apart from the display-mode notice, every message gets the default processing.
  Message.Result = DefWindowProcW(handle_, Message.Msg, Message.WParam, Message.LParam);
}

void TApplication::SetTitle(const String& Value) {
  title_ = Value;
  // The title also becomes the hidden window's text.
  SetWindowTextW(handle_, Value.c_str());
}

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  // WM_QUIT is not dispatched; it only ends Run's loop. It still counts as a handled message, so
  // ProcessMessages goes on draining the queue.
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
  // A handler that sets Done to false skips the wait, so Idle and OnIdle run again on the next
  // HandleMessage if the queue is still empty.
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

// Terminated becomes true only once the loop reads the quit message, not on return from this call.
void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::HandleException(TObject* Sender) {
  try {
    // This rethrows the exception now being caught, so it must be called from inside a catch
    // block. With no active exception, the rethrow calls std::terminate.
    throw;
  } catch (const std::exception& e) {
    if (OnException) OnException(Sender, e);
    else ShowException(e);
  } catch (...) {
    // Anything that is not a std::exception is reported as a library Exception with a fixed text.
    Exception e(L"Unknown exception");
    if (OnException) OnException(Sender, e);
    else ShowException(e);
  }
}

void TApplication::ShowException(const std::exception& E) {
  String text;
  if (auto* e = dynamic_cast<const Exception*>(&E)) text = e->Message();
  else text = FromUtf8(E.what());
  // The message box is owned by the main form when its window exists, and otherwise has no owner.
  MessageBoxW(main_form_ && main_form_->HandleAllocated() ? main_form_->Handle() : nullptr, text.c_str(),
              title_.c_str(), MB_OK | MB_ICONSTOP);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The main form is forgotten when it is freed, so Run and ShowException never use a freed form.
  if (Operation == opRemove && AComponent == main_form_) main_form_ = nullptr;
}

// ---- TScreen --------------------------------------------------------------------------------

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
  HDC dc = GetDC(nullptr);
  // The screen's vertical logical pixels per inch, for example 96 at 100 % scaling.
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
  // crNone maps to a null cursor, which hides the pointer.
  cursors_[crNone] = nullptr;
  cursors_[crNoDrop] = LoadCursorW(nullptr, IDC_NO);
  drag_cursor_ = MakeDragCursor();
  // If the drag cursor cannot be made, crDrag falls back to the default arrow.
  cursors_[crDrag] = drag_cursor_ ? drag_cursor_ : cursors_[crDefault];
}

TScreen::~TScreen() {
  // Only the cursor made here is destroyed, because the loaded stock cursors are shared by the
  // system.
  if (drag_cursor_) DestroyCursor(drag_cursor_);
}

TCustomForm* TScreen::Forms(int Index) const {
  if (Index < 0 || Index >= FormCount()) throw EListError(L"List index out of bounds (" + std::to_wstring(Index) + L")");
  return forms_[Index];
}

TWinControl* TScreen::ActiveControl() const { return active_form_ ? active_form_->ActiveControl() : nullptr; }

void TScreen::RemoveForm(TCustomForm* Form) {
  // Every occurrence of Form is removed, and the active form is cleared if it was Form.
  forms_.erase(std::remove(forms_.begin(), forms_.end(), Form), forms_.end());
  if (active_form_ == Form) active_form_ = nullptr;
}

HCURSOR TScreen::Cursors(TCursor Index) {
  auto it = cursors_.find(Index);
  // An index that was never set yields the default arrow.
  return it == cursors_.end() ? cursors_[crDefault] : it->second;
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle) { cursors_[Index] = Handle ? Handle : cursors_[crDefault]; }

void TScreen::SetCursor(TCursor Value) {
  // Nothing happens unless Change reports that the value is new.
  if (!vcl::Change(cursor_, Value)) return;
  if (Value != crDefault) {
    ::SetCursor(Cursors(Value));
    return;
  }
  // Back to the controls' own cursors: ask the window under the pointer to set it again.
  POINT p;
  GetCursorPos(&p);
  HWND wnd = WindowFromPoint(p);
  // Only windows that belong to this library's controls are asked. The hit test, then
  // WM_SETCURSOR, repeats what the system sends when the mouse moves.
  if (wnd && FindControl(wnd)) {
    LRESULT hit = SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    SendMessageW(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(hit, WM_MOUSEMOVE));
  }
}

// ---- Start-up -------------------------------------------------------------------------------

namespace forms {

void Initialize() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  // Calling Initialize again keeps the existing Application and Screen.
  if (!Application) Application = new TApplication(nullptr);
  if (!Screen) Screen = new TScreen(nullptr);
  ScreenCursors = Screen;
  FloatingDockSiteClass = TCustomDockForm::StaticClass();
  // Exceptions that escape a window procedure are reported through Application, if it still
  // exists.
  WndProcExceptionHandler = [] {
    if (Application) Application->HandleException(nullptr);
  };
}

void Finalize() {
  FinalizeDragDock();
  FloatingDockSiteClass = nullptr;
  WndProcExceptionHandler = nullptr;
  // Application and its forms are freed before Screen, and ScreenCursors is cleared before Screen
  // is deleted.
  delete Application;
  Application = nullptr;
  ScreenCursors = nullptr;
  delete Screen;
  Screen = nullptr;
}

}  // namespace forms

}  // namespace vcl
