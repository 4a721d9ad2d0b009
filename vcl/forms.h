// Forms, the application object with its message loop, the screen object and the hint window.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "vcl/controls_customcontrol.h"
#include "vcl/controls_form_links.h"

namespace vcl {

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
VCL_ENUM(TFormStyle, L"fsNormal", L"fsMDIChild", L"fsMDIForm", L"fsStayOnTop")
enum TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
  poMainFormCenter, poOwnerFormCenter
};
VCL_ENUM(TPosition, L"poDesigned", L"poDefault", L"poDefaultPosOnly", L"poDefaultSizeOnly", L"poScreenCenter",
         L"poDesktopCenter", L"poMainFormCenter", L"poOwnerFormCenter")
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
VCL_ENUM(TWindowState, L"wsNormal", L"wsMinimized", L"wsMaximized")
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
VCL_ENUM(TBorderIcon, L"biSystemMenu", L"biMinimize", L"biMaximize", L"biHelp")
using TBorderIcons = Set<TBorderIcon>;
// Which window owns a form: none (the application's), the active form, or PopupParent.
enum TPopupMode { pmNone, pmAuto, pmExplicit };
VCL_ENUM(TPopupMode, L"pmNone", L"pmAuto", L"pmExplicit")
// The monitor a centred form appears on.
enum TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
VCL_ENUM(TDefaultMonitor, L"dmDesktop", L"dmPrimary", L"dmMainForm", L"dmActiveForm")

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrAbort = IDABORT;
constexpr TModalResult mrRetry = IDRETRY;
constexpr TModalResult mrIgnore = IDIGNORE;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;
constexpr TModalResult mrAll = mrNo + 1;
constexpr TModalResult mrNoToAll = mrAll + 1;
constexpr TModalResult mrYesToAll = mrNoToAll + 1;
constexpr TModalResult mrClose = mrYesToAll + 1;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// What a form being designed reports its changes to (the design-time host implements it).
class IDesignerHook {
 public:
  virtual ~IDesignerHook() = default;
  virtual void Modified() = 0;
  // The designed form is being freed: a designer that outlives it must not use it again.
  virtual void FormDestroying() {}
};

// One scroll bar of a scrolling control: its range (the extent of the content) and position.
class TControlScrollBar : public TPersistent {
  VCL_CLASS(TControlScrollBar, TPersistent)
 public:
  TControlScrollBar(class TScrollingWinControl* Control, TScrollBarKind Kind) : control_(Control), kind_(Kind) {}
  static void DefinePublished(TPropertyTable& t);
  TScrollBarKind Kind() const { return kind_; }
  int Increment() const { return increment_; }
  void SetIncrement(int Value) { increment_ = Value > 0 ? Value : 1; }
  int Position() const { return position_; }
  void SetPosition(int Value);
  int Range() const { return range_; }
  void SetRange(int Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  bool Tracking() const { return tracking_; }
  void SetTracking(bool Value) { tracking_ = Value; }
  bool IsScrollBarVisible() const;
  // The largest position: the range less the client extent.
  int MaxPosition() const;
  void Assign(TPersistent* Source) override;
  // A range taken from the children is not written to form files.
  bool IsRangeStored() const { return !auto_range_; }

 private:
  friend class TScrollingWinControl;
  void Update();
  void ScrollMessage(TMessage& Message);
  int ClientExtent() const;
  TScrollingWinControl* control_;
  TScrollBarKind kind_;
  int increment_ = 8;
  int position_ = 0;
  int range_ = 0;
  bool visible_ = true;
  bool tracking_ = false;
  // Set when the range comes from the children (AutoScroll), not from code.
  bool auto_range_ = true;
};

// A windowed control whose children scroll: its scroll bars span the children's extent.
class TScrollingWinControl : public TWinControl {
  VCL_CLASS(TScrollingWinControl, TWinControl)
 public:
  explicit TScrollingWinControl(TComponent* AOwner);
  ~TScrollingWinControl() override;
  static void DefinePublished(TPropertyTable& t);
  TControlScrollBar* HorzScrollBar() { return horz_.get(); }
  void SetHorzScrollBar(TControlScrollBar* Value) { horz_->Assign(Value); }
  TControlScrollBar* VertScrollBar() { return vert_.get(); }
  void SetVertScrollBar(TControlScrollBar* Value) { vert_->Assign(Value); }
  bool AutoScroll() const { return auto_scroll_; }
  void SetAutoScroll(bool Value);
  // Moves the children by (DeltaX, DeltaY).
  void ScrollBy(int DeltaX, int DeltaY);
  // Scrolls so that the control is fully in view.
  void ScrollInView(TControl* AControl);

 protected:
  void CreateWnd() override;
  void Dispatch(TMessage& Message) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  // Takes the ranges from the children's extent (with AutoScroll) and shows the scroll bars.
  void UpdateScrollBars();

 private:
  friend class TControlScrollBar;
  void CalcAutoRange();
  std::unique_ptr<TControlScrollBar> horz_;
  std::unique_ptr<TControlScrollBar> vert_;
  bool auto_scroll_ = true;
  bool updating_ = false;
};

// A form's scroll bars are those of a scrolling control: with AutoScroll they span the controls
// that lie beyond its client area.
class TCustomForm : public TScrollingWinControl, public IFormFocus {
  VCL_CLASS(TCustomForm, TScrollingWinControl)
 public:
  // A form without a form file (the platform's CreateNew).
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  static void DefinePublished(TPropertyTable& t);
  // The form's controls, then (when it is the root) the components it owns that no parent holds:
  // those that take none, and those that take one and have none (a menu item outside any menu).
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;

  TCanvas* Canvas() { return &canvas_; }

  TFormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle Value);
  TFormStyle FormStyle() const { return form_style_; }
  void SetFormStyle(TFormStyle Value);
  // The buttons of the caption: without biSystemMenu there is no window menu and no button at all.
  TBorderIcons BorderIcons() const { return border_icons_; }
  void SetBorderIcons(TBorderIcons Value);
  // The form's key events fire before those of the focused control, which a handler that sets the
  // key to 0 keeps it from.
  bool KeyPreview() const override { return key_preview_; }
  void SetKeyPreview(bool Value) { key_preview_ = Value; }
  // A layered window: the whole form AlphaBlendValue opaque (AlphaBlend), and the pixels of
  // TransparentColorValue not drawn at all (TransparentColor).
  bool AlphaBlend() const { return alpha_blend_; }
  void SetAlphaBlend(bool Value);
  uint8_t AlphaBlendValue() const { return alpha_blend_value_; }
  void SetAlphaBlendValue(uint8_t Value);
  bool TransparentColor() const { return transparent_color_; }
  void SetTransparentColor(bool Value);
  TColor TransparentColorValue() const { return transparent_color_value_; }
  void SetTransparentColorValue(TColor Value);
  // The icon of the caption and the task bar.
  TIcon* Icon() { return &icon_; }
  void SetIcon(TIcon* Value) { icon_.Assign(Value); }
  // A form moved or sized within SnapBuffer pixels of its monitor's work area edge sticks to it.
  bool ScreenSnap() const { return screen_snap_; }
  void SetScreenSnap(bool Value) { screen_snap_ = Value; }
  int SnapBuffer() const { return snap_buffer_; }
  void SetSnapBuffer(int Value) { snap_buffer_ = Value; }
  TPopupMode PopupMode() const { return popup_mode_; }
  void SetPopupMode(TPopupMode Value);
  TCustomForm* PopupParent() const { return popup_parent_; }
  void SetPopupParent(TCustomForm* Value);
  TDefaultMonitor DefaultMonitor() const { return default_monitor_; }
  void SetDefaultMonitor(TDefaultMonitor Value) { default_monitor_ = Value; }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition Value) { position_ = Value; }
  TWindowState WindowState() const { return window_state_; }
  void SetWindowState(TWindowState Value);
  // The screen resolution the form was designed at. With Scaled, a form read from a form file at
  // another resolution than the screen's is scaled to the screen's (its client size, the
  // positions and sizes of its controls and the font heights) and takes the screen's. A value
  // below MinPixelsPerInch, from a form file or from code, raises an exception: it would scale the
  // form up without bound (or mirror it, or divide by zero).
  static constexpr int32_t MinPixelsPerInch = 36;
  int32_t PixelsPerInch() const;
  void SetPixelsPerInch(int32_t Value);
  bool IsPixelsPerInchStored() const { return pixels_per_inch_.has_value(); }
  bool Scaled() const { return scaled_; }
  void SetScaled(bool Value) { scaled_ = Value; }
  // Kept as read and written back; no meaning at run time here.
  bool OldCreateOrder() const { return old_create_order_.value_or(false); }
  void SetOldCreateOrder(bool Value) { old_create_order_ = Value; }
  bool IsOldCreateOrderStored() const { return old_create_order_.has_value(); }
  // TextHeight, which the designer writes into every form file: kept as read (scaled with the form).
  void DefineProperties(TFiler* Filer) override;
  void ReadState(TReader* Reader) override;
  // The MDI client window; this library makes none, so it is 0.
  HWND ClientHandle() const { return nullptr; }

  void Show();
  void Hide() { SetVisible(false); }
  // Asks CloseQuery and OnClose, then hides, minimises or frees the form as the action says; a
  // modal form only gets ModalResult mrCancel. Closing the main form ends the application.
  void Close();
  // Frees the form once the messages now queued for it have been handled.
  void Release();
  // Shows the form and serves messages until ModalResult is set; returns it. EInvalidOperation
  // for a form that is visible or disabled.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult Value) { modal_result_ = Value; }
  bool Modal() const { return modal_; }
  virtual bool CloseQuery();

  TWinControl* FormControl() override { return this; }
  TWinControl* ActiveControl() const override { return active_control_; }
  // EInvalidOperation "Cannot focus a disabled or invisible window" for a control that cannot
  // take the focus.
  void SetActiveControl(TWinControl* Control) override;
  bool Active() const { return active_; }
  void FocusControl(TWinControl* Control) override;
  // Forgets Control (and what it contains) as the active or focused control.
  void DefocusControl(TWinControl* Control, bool Removing) override;
  // Called when a control of the form receives the focus.
  void SetFocusedControl(TWinControl* Control) override;

  IDesignerHook* Designer() const { return designer_; }
  void SetDesigner(IDesignerHook* Value) { designer_ = Value; }

  TRect ClientRect() override;
  void SetVisible(bool Value) override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void PaintWindow(HDC DC) override;
  virtual void Paint();
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;
  void CMShowingChanged(TMessage& Message) override;
  virtual void DoCreate();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Activate();
  virtual void Deactivate();

 private:
  void CloseModal();
  void PlaceOnFirstShow();
  void WMActivate(TMessage& Message);
  // The caption buttons BorderIcons asks for that the border style allows, as window styles.
  void AddBorderIcons(TCreateParams& Params) const;
  // The window that owns the form as PopupMode says.
  HWND PopupOwner();
  // The layered attributes of AlphaBlend and TransparentColor; Was: whether they were on before.
  void SetLayeredAttribs(bool Was);
  void IconChanged();
  void SnapToWorkArea(WINDOWPOS& Pos);
  // The area a centred form is centred in, as DefaultMonitor says.
  TRect CentringArea();

  TControlCanvas canvas_;
  TFormBorderStyle border_style_ = bsSizeable;
  TFormStyle form_style_ = fsNormal;
  TPosition position_ = poDesigned;
  TWindowState window_state_ = wsNormal;
  TModalResult modal_result_ = mrNone;
  bool modal_ = false;
  bool active_ = false;
  bool placed_ = false;
  TWinControl* active_control_ = nullptr;
  TWinControl* focused_control_ = nullptr;
  IDesignerHook* designer_ = nullptr;
  std::optional<int32_t> pixels_per_inch_;
  bool scaled_ = true;
  std::optional<bool> old_create_order_;
  std::optional<int32_t> text_height_;
  TBorderIcons border_icons_{biSystemMenu, biMinimize, biMaximize};
  bool key_preview_ = false;
  bool alpha_blend_ = false, transparent_color_ = false;
  uint8_t alpha_blend_value_ = 255;
  TColor transparent_color_value_ = clBlack;
  TIcon icon_;
  bool screen_snap_ = false;
  int snap_buffer_ = 10;
  TPopupMode popup_mode_ = pmNone;
  TCustomForm* popup_parent_ = nullptr;
  TDefaultMonitor default_monitor_ = dmActiveForm;
};

class TForm : public TCustomForm {
  VCL_CLASS(TForm, TCustomForm)
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
  static void DefinePublished(TPropertyTable& t);
};

// The small tool window a control floats in when it is dragged off every dock site. It holds
// one control, frees itself when the control leaves, and dragging its caption drags the control
// (to dock it again).
class TCustomDockForm : public TCustomForm {
  VCL_CLASS(TCustomDockForm, TCustomForm)
 public:
  explicit TCustomDockForm(TComponent* AOwner);

 protected:
  void WndProc(TMessage& Message) override;
};

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;

// The application: its hidden window, the message loop and the main form. It owns the forms
// made with CreateForm (and any component given it as owner).
class TApplication : public TComponent {
  VCL_CLASS(TApplication, TComponent)
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  HWND Handle() const { return handle_; }
  // Handles every message now queued, without waiting. Under a steady load (a timer whose
  // handler takes longer than its interval) the queue never runs dry and this never returns.
  void ProcessMessages();
  // Handles one queued message, without waiting; false when there was none. A wait that must
  // end under any load checks what it waits for between messages.
  bool ProcessMessage(MSG& Msg);
  // Handles one message; when there is none, runs the idle work and waits for the next.
  void HandleMessage();
  // Shows the main form and serves messages until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  TCustomForm* MainForm() const { return main_form_; }
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = new T(this);
    if (!main_form_) main_form_ = Reference;
  }
  const String& Title() const { return title_; }
  void SetTitle(const String& Value);

  // Reports the exception being handled: OnException when assigned, else a message box.
  void HandleException(TObject* Sender);
  void ShowException(const std::exception& E);

  TExceptionEvent OnException;
  TIdleEvent OnIdle;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void Idle();
  void WndProc(TMessage& Message);

  HWND handle_ = nullptr;
  bool terminated_ = false;
  TCustomForm* main_form_ = nullptr;
  String title_;
};

// The screen: its size, the open forms, the active form and the cursors.
class TScreen : public TComponent, public IScreenCursors {
  VCL_CLASS(TScreen, TComponent)
 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  int Width() const { return GetSystemMetrics(SM_CXSCREEN); }
  int Height() const { return GetSystemMetrics(SM_CYSCREEN); }
  int DesktopLeft() const { return GetSystemMetrics(SM_XVIRTUALSCREEN); }
  int DesktopTop() const { return GetSystemMetrics(SM_YVIRTUALSCREEN); }
  int DesktopWidth() const { return GetSystemMetrics(SM_CXVIRTUALSCREEN); }
  int DesktopHeight() const { return GetSystemMetrics(SM_CYVIRTUALSCREEN); }
  int PixelsPerInch() const { return pixels_per_inch_; }

  int FormCount() const { return static_cast<int>(forms_.size()); }
  TCustomForm* Forms(int Index) const;
  TCustomForm* ActiveForm() const { return active_form_; }
  TWinControl* ActiveControl() const;

  // The application-wide cursor; crDefault lets each control show its own.
  TCursor Cursor() const override { return cursor_; }
  void SetCursor(TCursor Value);
  HCURSOR Cursors(TCursor Index) override;
  void SetCursors(TCursor Index, HCURSOR Handle);

  TFont* HintFont() { return &hint_font_; }

 private:
  friend class TCustomForm;
  void AddForm(TCustomForm* Form) { forms_.push_back(Form); }
  void RemoveForm(TCustomForm* Form);

  std::vector<TCustomForm*> forms_;
  TCustomForm* active_form_ = nullptr;
  TCursor cursor_ = crDefault;
  std::map<TCursor, HCURSOR> cursors_;
  HCURSOR drag_cursor_ = nullptr;  // made here, destroyed with the screen
  TFont hint_font_;
  int pixels_per_inch_ = 96;
};

// The small window that shows a hint: a top-most popup with a border and the hint's text.
class THintWindow : public TCustomControl {
  VCL_CLASS(THintWindow, TCustomControl)
 public:
  explicit THintWindow(TComponent* AOwner);
  // Shows AHint in Rect (screen coordinates), kept on the desktop, without taking the focus.
  virtual void ActivateHint(TRect Rect, const String& AHint);
  // The size AHint needs when wrapped at MaxWidth, at (0, 0).
  virtual TRect CalcHintRect(int MaxWidth, const String& AHint, void* AData);
  void ReleaseHandle() { DestroyHandle(); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;
};

extern TApplication* Application;
extern TScreen* Screen;

namespace forms {
// Creates Application and Screen (and sets up the common controls); Finalize frees them.
void Initialize();
void Finalize();
}  // namespace forms

}  // namespace vcl
