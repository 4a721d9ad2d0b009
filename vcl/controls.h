// Controls over real windows: TControl (windowless or windowed), TGraphicControl painted by its
// parent, TWinControl owning an HWND, TCustomControl with a canvas of its own, the control canvas
// and the size constraints.
//
// Messages reach a control through WindowProc (replaceable and chainable), then WndProc, then
// Dispatch, which calls the handler method of the message's number or DefaultHandler.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "vcl/classes.h"
#include "vcl/graphics.h"
#include "vcl/messages.h"
#include "vcl/typinfo.h"
#include "vcl/types.h"

namespace vcl {

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;
class TDragObject;
class TDragDockObject;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
VCL_ENUM(TAlign, L"alNone", L"alTop", L"alBottom", L"alLeft", L"alRight", L"alClient", L"alCustom")
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
VCL_ENUM(TAnchorKind, L"akLeft", L"akTop", L"akRight", L"akBottom")
using TAnchors = Set<TAnchorKind>;

enum TControlStyleFlag {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption,
  csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable,
  csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csNeedsBorderPaint,
  csParentBackground, csPannable, csAlignWithMargins, csGestures, csPaintBlackOpaqueOnGlass,
  csOverrideStylePaint
};
using TControlStyle = Set<TControlStyleFlag>;

enum TControlStateFlag {
  csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating,
  csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking, csDesignerHide, csPanning,
  csRecreating, csAligning, csGlassPaint, csPrintClient
};
using TControlState = Set<TControlStateFlag>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
TShiftState KeysToShiftState(WPARAM keys);

enum TDragMode { dmManual, dmAutomatic };
VCL_ENUM(TDragMode, L"dmManual", L"dmAutomatic")
enum TDragKind { dkDrag, dkDock };
VCL_ENUM(TDragKind, L"dkDrag", L"dkDock")
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TMouseActivate { maDefault, maActivate, maActivateAndEat, maNoActivate, maNoActivateAndEat };

// The frame of a form; controls with a border of their own take bsNone or bsSingle of it.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
VCL_ENUM(TFormBorderStyle, L"bsNone", L"bsSingle", L"bsSizeable", L"bsDialog", L"bsToolWindow", L"bsSizeToolWin")
using TBorderStyle = TFormBorderStyle;

// The bevel a windowed control draws around its client area (BevelKind other than bkNone).
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
VCL_ENUM(TBevelCut, L"bvNone", L"bvLowered", L"bvRaised", L"bvSpace")
enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
VCL_ENUM(TBevelKind, L"bkNone", L"bkTile", L"bkSoft", L"bkFlat")
enum TBevelEdge { beLeft, beTop, beRight, beBottom };
VCL_ENUM(TBevelEdge, L"beLeft", L"beTop", L"beRight", L"beBottom")
using TBevelEdges = Set<TBevelEdge>;

// What a custom style paints of a control: its font colour, its client area, its border.
enum TStyleElement { seFont, seClient, seBorder };
VCL_ENUM(TStyleElement, L"seFont", L"seClient", L"seBorder")
using TStyleElements = Set<TStyleElement>;

enum TScrollBarKind { sbHorizontal, sbVertical };
VCL_ENUM(TScrollBarKind, L"sbHorizontal", L"sbVertical")

enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
VCL_ENUM(TBiDiMode, L"bdLeftToRight", L"bdRightToLeft", L"bdRightToLeftNoAlign", L"bdRightToLeftReadingOnly")

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// MousePos is in client coordinates, (-1, -1) when the menu was asked for from the keyboard.
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
// Setting Key to 0 takes the key away from the control.
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, wchar_t& Key)>;
// Source is the dragged control for a drag the platform began, else the drag object.
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
// Target is nullptr when the drag was cancelled or dropped where nothing accepted it.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDockEvent = std::function<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TDockOverEvent =
    std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDockDropEvent = std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
using TUnDockEvent = std::function<void(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow)>;
using TGetSiteInfoEvent =
    std::function<void(TObject* Sender, TControl* DockClient, TRect& InfluenceRect, TPoint MousePos, bool& CanDock)>;
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
// Where a custom-aligned child goes: the handler may change the new bounds.
struct TAlignInfo {
  std::vector<TControl*>* AlignList = nullptr;
  int ControlIndex = 0;
  TAlign Align = alCustom;
};
using TAlignPositionEvent = std::function<void(TWinControl* Sender, TControl* Control, int& NewLeft, int& NewTop,
                                               int& NewWidth, int& NewHeight, TRect& AlignRect,
                                               const TAlignInfo& AlignInfo)>;
// Whether C2 goes before C1 among the custom-aligned children.
using TAlignInsertBeforeEvent = std::function<bool(TWinControl* Sender, TControl* C1, TControl* C2)>;
using TMouseActivateEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                                               int HitTest, TMouseActivate& MouseActivate)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;

// A touch gesture as WM_GESTURE reports it; GestureID is the system's GID_ number.
struct TGestureEventInfo {
  int GestureID = 0;
  TPoint Location{};
  uint32_t Flags = 0;
  uint64_t Arguments = 0;
};
using TGestureEvent = std::function<void(TObject* Sender, const TGestureEventInfo& EventInfo, bool& Handled)>;

// Cursors: negative numbers are the stock cursors of TScreen::Cursors.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crSize = crSizeAll;
// Cursor names in form files (Cursor = crHandPoint); other numbers stay numbers.
bool CursorToIdent(int32_t Cursor, String& Ident);
bool IdentToCursor(const String& Ident, int32_t& Cursor);
PTypeInfo CursorTypeInfo();

// Minimum and maximum sizes of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
  VCL_CLASS(TSizeConstraints, TPersistent)
 public:
  explicit TSizeConstraints(TControl* Control = nullptr) : control_(Control) {}
  int MinWidth() const { return min_width_; }
  int MaxWidth() const { return max_width_; }
  int MinHeight() const { return min_height_; }
  int MaxHeight() const { return max_height_; }
  void SetMinWidth(int Value);
  void SetMaxWidth(int Value);
  void SetMinHeight(int Value);
  void SetMaxHeight(int Value);
  void Assign(TPersistent* Source) override;
  // The width and height brought into the limits.
  void Apply(int& Width, int& Height) const;
  TNotifyEvent OnChange;
  static void DefinePublished(TPropertyTable& t);

 private:
  void Changed();
  TControl* control_;
  int min_width_ = 0, max_width_ = 0, min_height_ = 0, max_height_ = 0;
};

// Space around a control that its parent keeps free when it aligns the control with
// AlignWithMargins.
class TMargins : public TPersistent {
  VCL_CLASS(TMargins, TPersistent)
 public:
  explicit TMargins(TControl* Control = nullptr) : TMargins(Control, 3) {}
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Right() const { return right_; }
  int Bottom() const { return bottom_; }
  void SetLeft(int Value) { SetBounds(Value, top_, right_, bottom_); }
  void SetTop(int Value) { SetBounds(left_, Value, right_, bottom_); }
  void SetRight(int Value) { SetBounds(left_, top_, Value, bottom_); }
  void SetBottom(int Value) { SetBounds(left_, top_, right_, Value); }
  void SetBounds(int ALeft, int ATop, int ARight, int ABottom);
  void Assign(TPersistent* Source) override;
  TNotifyEvent OnChange;
  static void DefinePublished(TPropertyTable& t);

 protected:
  TMargins(TControl* Control, int Initial)
      : control_(Control), left_(Initial), top_(Initial), right_(Initial), bottom_(Initial) {}
  TControl* Control() const { return control_; }
  // The control's parent aligns it again.
  virtual void Changed();

 private:
  TControl* control_;
  int left_, top_, right_, bottom_;
};

// Space kept free inside a container's edges when its children are aligned.
class TPadding : public TMargins {
  VCL_CLASS(TPadding, TMargins)
 public:
  explicit TPadding(TControl* Control = nullptr) : TMargins(Control, 0) {}
  static void DefinePublished(TPropertyTable& t);

 protected:
  // The container aligns its children again.
  void Changed() override;
};

enum TInteractiveGesture { igZoom, igPan, igRotate, igTwoFingerTap, igPressAndTap };
VCL_ENUM(TInteractiveGesture, L"igZoom", L"igPan", L"igRotate", L"igTwoFingerTap", L"igPressAndTap")
using TInteractiveGestures = Set<TInteractiveGesture>;
enum TInteractiveGestureOption {
  igoPanSingleFingerHorizontal, igoPanSingleFingerVertical, igoPanInertia, igoPanGutter, igoParentPassthrough
};
VCL_ENUM(TInteractiveGestureOption, L"igoPanSingleFingerHorizontal", L"igoPanSingleFingerVertical", L"igoPanInertia",
         L"igoPanGutter", L"igoParentPassthrough")
using TInteractiveGestureOptions = Set<TInteractiveGestureOption>;
enum TTabletOption { toPressAndHold, toPenTapFeedback, toPenBarrelFeedback, toFlicks, toSmoothScrolling };
VCL_ENUM(TTabletOption, L"toPressAndHold", L"toPenTapFeedback", L"toPenBarrelFeedback", L"toFlicks",
         L"toSmoothScrolling")
using TTabletOptions = Set<TTabletOption>;

// The touch settings of a control: which gestures its window asks the system for. They are kept
// and stored; the gestures themselves reach the control as OnGesture.
class TTouchManager : public TPersistent {
  VCL_CLASS(TTouchManager, TPersistent)
 public:
  static constexpr TInteractiveGestures kDefaultGestures{igPan, igPressAndTap};
  static constexpr TInteractiveGestureOptions kDefaultGestureOptions{
      igoPanSingleFingerHorizontal, igoPanSingleFingerVertical, igoPanInertia, igoPanGutter, igoParentPassthrough};
  static constexpr TTabletOptions kDefaultTabletOptions{toPressAndHold, toPenTapFeedback, toPenBarrelFeedback,
                                                        toFlicks};
  TInteractiveGestures InteractiveGestures() const { return gestures_; }
  void SetInteractiveGestures(TInteractiveGestures Value) { gestures_ = Value; }
  TInteractiveGestureOptions InteractiveGestureOptions() const { return gesture_options_; }
  void SetInteractiveGestureOptions(TInteractiveGestureOptions Value) { gesture_options_ = Value; }
  bool ParentTabletOptions() const { return parent_tablet_options_; }
  void SetParentTabletOptions(bool Value) { parent_tablet_options_ = Value; }
  TTabletOptions TabletOptions() const { return tablet_options_; }
  void SetTabletOptions(TTabletOptions Value) {
    tablet_options_ = Value;
    parent_tablet_options_ = false;
  }
  bool IsTabletOptionsStored() const { return !parent_tablet_options_; }
  void Assign(TPersistent* Source) override;
  static void DefinePublished(TPropertyTable& t);

 private:
  TInteractiveGestures gestures_ = kDefaultGestures;
  TInteractiveGestureOptions gesture_options_ = kDefaultGestureOptions;
  bool parent_tablet_options_ = true;
  TTabletOptions tablet_options_ = kDefaultTabletOptions;
};

// What CreateParams fills in and CreateWindowHandle turns into a window.
struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASSW WindowClass{};
  String WinClassName;
};

// A canvas on the device context of a control: for a graphic control the parent's context, moved
// to the control's place and clipped to it. The context is made on first use, also outside paint,
// and given back after the message that used it (or at the next FreeDeviceContexts).
class TControlCanvas : public TCanvas {
  VCL_CLASS(TControlCanvas, TCanvas)
 public:
  TControlCanvas() = default;
  ~TControlCanvas() override;
  TControl* Control() const { return control_; }
  void SetControl(TControl* AControl);
  // Gives back the context this canvas took (not one it was handed with SetHandle).
  void FreeHandle();
  // Runs Paint with the canvas locked and drawing on DC; takes DC off again, also when Paint
  // raises.
  template <typename F>
  void PaintOn(HDC DC, F Paint) {
    Lock();
    FreeHandle();
    SetHandle(DC);
    try {
      Paint();
    } catch (...) {
      SetHandle(nullptr);
      Unlock();
      throw;
    }
    SetHandle(nullptr);
    Unlock();
  }

 protected:
  void CreateHandle() override;

 private:
  TControl* control_ = nullptr;
  HDC device_context_ = nullptr;
  HWND window_handle_ = nullptr;
};

// Gives back every context the control canvases hold.
void FreeDeviceContexts();
// Sends CM_MOUSELEAVE and CM_MOUSEENTER as the pointer moved from one control to another; the
// application calls it when idle, as a pointer may leave without a message to the control.
void UpdateMouseControl();

class TControl : public TComponent {
  VCL_CLASS(TControl, TComponent)
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  // AlignWithMargins, Left, Top, Width, Height, Cursor, Hint, HelpContext and Margins are
  // published; the rest is declared for descendants to publish by name.
  static void DefinePublished(TPropertyTable& t);
  bool IsColorStored() const { return !parent_color_; }
  bool IsFontStored() const { return !parent_font_; }
  // What the designer writes besides the published values (ExplicitLeft, ExplicitTop,
  // ExplicitWidth, ExplicitHeight, IsControl, DesignSize): kept as read and written back; they
  // mean nothing at run time.
  void DefineProperties(TFiler* Filer) override;
  bool IsShowHintStored() const { return !parent_show_hint_; }

  // The message chain: WindowProc starts as WndProc; replace it to see (and pass on) every
  // message, and put the old value back to unhook.
  TWndMethodHolder WindowProc;
  // Sends a message straight through WindowProc and returns its result.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* AParent);
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int Value) { SetBounds(Value, top_, width_, height_); }
  void SetTop(int Value) { SetBounds(left_, Value, width_, height_); }
  void SetWidth(int Value) { SetBounds(left_, top_, Value, height_); }
  void SetHeight(int Value) { SetBounds(left_, top_, width_, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }
  virtual TRect ClientRect();
  int ClientWidth() { return ClientRect().Right; }
  int ClientHeight() { return ClientRect().Bottom; }
  void SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
  void SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }
  // Screen position of the client area's top-left point. EInvalidOperation without a parent.
  virtual TPoint ClientOrigin();
  TPoint ClientToScreen(const TPoint& P);
  TPoint ScreenToClient(const TPoint& P);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool Value);
  void Show();
  void Hide() { SetVisible(false); }
  // Visible, and every parent up to a top-level window showing.
  virtual bool Showing() const;
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool Value);

  virtual String Text() const { return text_; }
  void SetText(const String& Value);
  String Caption() const { return Text(); }
  void SetCaption(const String& Value) { SetText(Value); }

  TColor Color() const { return color_; }
  void SetColor(TColor Value);
  bool ParentColor() const { return parent_color_; }
  void SetParentColor(bool Value);
  TFont* Font() { return &font_; }
  void SetFont(TFont* Value) { font_.Assign(Value); }
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool Value);
  const String& Hint() const { return hint_; }
  void SetHint(const String& Value) { hint_ = Value; }
  // The help topic of the control; kept for the application's help system.
  int32_t HelpContext() const { return help_context_; }
  void SetHelpContext(int32_t Value) { help_context_ = Value; }
  bool ShowHint() const { return show_hint_; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return parent_show_hint_; }
  void SetParentShowHint(bool Value);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Value);
  // The reading order and alignment; with ParentBiDiMode the parent's.
  TBiDiMode BiDiMode() const { return bidi_mode_; }
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return parent_bidi_mode_; }
  void SetParentBiDiMode(bool Value);
  bool IsBiDiModeStored() const { return !parent_bidi_mode_; }
  bool UseRightToLeftAlignment() const { return bidi_mode_ == bdRightToLeft; }
  bool UseRightToLeftReading() const { return bidi_mode_ != bdLeftToRight; }
  bool UseRightToLeftScrollBar() const { return bidi_mode_ == bdRightToLeft || bidi_mode_ == bdRightToLeftNoAlign; }
  // DrawText flags adjusted for the reading order (and alignment) of the control.
  int DrawTextBiDiModeFlags(int Flags) const;
  int DrawTextBiDiModeFlagsReadingOnly() const;

  TAlign Align() const { return align_; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors Value);
  TSizeConstraints* Constraints() { return &constraints_; }
  void SetConstraints(TSizeConstraints* Value) { constraints_.Assign(Value); }
  // With AlignWithMargins, an aligned control keeps its Margins free around it.
  TMargins* Margins() { return &margins_; }
  void SetMargins(TMargins* Value) { margins_.Assign(Value); }
  bool AlignWithMargins() const { return align_with_margins_; }
  void SetAlignWithMargins(bool Value);
  // What a custom style paints of the control; kept and stored for the style in use.
  TStyleElements StyleElements() const { return style_elements_; }
  void SetStyleElements(TStyleElements Value);
  bool AutoSize() const { return auto_size_; }
  virtual void SetAutoSize(bool Value);

  // The context menu: shown on a right click or the menu key when AutoPopup is set. A control
  // without one passes the request to its parent.
  TPopupMenu* PopupMenu() const { return popup_menu_; }
  void SetPopupMenu(TPopupMenu* Value);
  TContextPopupEvent OnContextPopup;

  // Drag and drop, and docking (DragKind dkDock).
  TDragMode DragMode() const { return drag_mode_; }
  void SetDragMode(TDragMode Value) { drag_mode_ = Value; }
  TDragKind DragKind() const { return drag_kind_; }
  void SetDragKind(TDragKind Value) { drag_kind_ = Value; }
  TCursor DragCursor() const { return drag_cursor_; }
  void SetDragCursor(TCursor Value) { drag_cursor_ = Value; }
  // Starts dragging this control with the mouse: at once, or once the pointer has moved
  // Threshold pixels (-1: the system's drag distance) with the button held.
  void BeginDrag(bool Immediate, int Threshold = -1);
  // Ends this control's drag: dropped where the pointer is when Drop, else cancelled.
  void EndDrag(bool Drop);
  bool Dragging() const;
  // The dock site holding this control, nullptr when it is not docked.
  TWinControl* HostDockSite() const { return host_dock_site_; }
  // Docked in a floating window of its own.
  bool Floating() const;
  // Makes the control a child of NewDockSite (nullptr: floating), placed by ControlSide. False
  // when the old site's OnUnDock refused, or freed this control or the new site.
  bool ManualDock(TWinControl* NewDockSite, TControl* DropControl = nullptr, TAlign ControlSide = alNone);
  // Puts the control in a floating window of its own at the screen rectangle; false as
  // ManualDock.
  bool ManualFloat(const TRect& ScreenPos);
  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;
  TStartDockEvent OnStartDock;
  TEndDragEvent OnEndDock;

  TTouchManager* Touch() { return &touch_; }
  void SetTouch(TTouchManager* Value) { touch_.Assign(Value); }
  TGestureEvent OnGesture;
  TCanResizeEvent OnCanResize;
  TMouseActivateEvent OnMouseActivate;
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;

  TControlStyle ControlStyle() const { return control_style_; }
  void SetControlStyle(TControlStyle Value) { control_style_ = Value; }
  TControlState ControlState() const { return control_state_; }
  void SetControlState(TControlState Value) { control_state_ = Value; }

  bool MouseCapture() const;
  void SetMouseCapture(bool Value);

  virtual void Invalidate();
  virtual void Repaint();
  virtual void Update();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  virtual void Click();
  virtual void DblClick();

 protected:
  virtual void WndProc(TMessage& Message);
  // Calls the handler of Message.Msg; DefaultHandler for a number without one.
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);

  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void Resize();
  virtual void AdjustSize();
  virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
  // The bounds are stored; a windowed control moves its window as well.
  void SetBoundsFields(int ALeft, int ATop, int AWidth, int AHeight);
  void SetClientSize(int AWidth, int AHeight);
  virtual void SetZOrder(bool TopMost);
  void InvalidateControl(bool IsVisible, bool IsOpaque);
  // Whether it is being read, or its owner is: then it invalidates nothing (see Loaded).
  bool ReadUnderway() const;
  // The parent's (or the window's) context moved to this control; the caller releases it.
  virtual HDC GetDeviceContext(HWND& WindowHandle);
  void RequestAlign();
  void UpdateAnchorRules();
  // The bounds the anchors give this control for the parent's present client size.
  TRect AnchoredBounds(const TPoint& ParentSize) const;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual TPopupMenu* GetPopupMenu() { return popup_menu_; }
  virtual void DoContextPopup(const TPoint& MousePos, bool& Handled);
  virtual void DoStartDrag(TDragObject*& DragObject);
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DoEndDrag(TObject* Target, int X, int Y);
  virtual void DoStartDock(TDragDockObject*& DragObject);
  virtual void DoEndDock(TObject* Target, int X, int Y);
  virtual bool CanResize(int& NewWidth, int& NewHeight);
  virtual TMouseActivate MouseActivate(TMouseButton Button, TShiftState Shift, int X, int Y, int HitTest);
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos);
  virtual bool DoGesture(const TGestureEventInfo& EventInfo);

  // Handlers of the messages every control answers.
  virtual void CMMouseEnter(TMessage& Message);
  virtual void CMMouseLeave(TMessage& Message);
  virtual void CMEnabledChanged(TMessage& Message);
  virtual void CMVisibleChanged(TMessage& Message);
  virtual void CMTextChanged(TMessage& Message);
  virtual void CMFontChanged(TMessage& Message);
  virtual void CMColorChanged(TMessage& Message);
  virtual void CMParentColorChanged(TMessage& Message);
  virtual void CMParentFontChanged(TMessage& Message);
  virtual void CMParentShowHintChanged(TMessage& Message);
  virtual void CMHitTest(TMessage& Message);
  virtual void CMDialogChar(TMessage& Message);
  virtual void WMMouse(TMessage& Message);
  virtual void WMCancelMode(TMessage& Message);
  virtual void WMContextMenu(TMessage& Message);
  virtual void CMBiDiModeChanged(TMessage& Message);
  virtual void CMParentBiDiModeChanged(TMessage& Message);
  virtual void WMMouseWheel(TMessage& Message);
  virtual void WMGesture(TMessage& Message);

 public:
  // Drop on this control: OnDragDrop.
  virtual void DragDrop(TObject* Source, int X, int Y);

 private:
  friend class TWinControl;
  friend class TDragObject;
  friend struct DragState;
  friend class TControlCanvas;
  void FontChanged();
  void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
  void DoMouseUp(TMessage& Message, TMouseButton Button);
  // Asks OldSite (OnUnDock) to let this control go to NewSite: false when it refuses or its
  // handler freed this control or NewSite.
  bool UnDockFrom(TWinControl* OldSite, TWinControl* NewSite);

  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true, enabled_ = true;
  String text_;
  TColor color_ = clWindow;
  bool parent_color_ = true;
  TFont font_;
  bool parent_font_ = true;
  String hint_;
  bool show_hint_ = false, parent_show_hint_ = true;
  TCursor cursor_ = crDefault;
  struct DesignerValues {
    std::optional<int32_t> explicit_bounds[4];
    std::optional<bool> is_control;
    std::optional<TPoint> design_size;
  };
  DesignerValues designer_;
  TBiDiMode bidi_mode_ = bdLeftToRight;
  TAlign align_ = alNone;
  TAnchors anchors_{akLeft, akTop};
  TSizeConstraints constraints_{this};
  TMargins margins_{this};
  bool align_with_margins_ = false;
  int32_t help_context_ = 0;
  TStyleElements style_elements_{seFont, seClient, seBorder};
  bool auto_size_ = false;
  TControlStyle control_style_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState control_state_;
  TPopupMenu* popup_menu_ = nullptr;
  bool parent_bidi_mode_ = true;
  TDragMode drag_mode_ = dmManual;
  TDragKind drag_kind_ = dkDrag;
  TCursor drag_cursor_ = crDrag;
  TWinControl* host_dock_site_ = nullptr;
  TTouchManager touch_;
  // Bounds and parent client size when the anchors were last taken.
  TRect anchor_bounds_{};
  TPoint anchor_parent_size_{};
};

// A windowless control: its parent paints it (in Z order) during its own paint, through Paint on
// Canvas, which then draws on the parent's context.
class TGraphicControl : public TControl {
  VCL_CLASS(TGraphicControl, TControl)
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() { return &canvas_; }

 protected:
  virtual void Paint() {}
  void Dispatch(TMessage& Message) override;
  virtual void WMPaint(TMessage& Message);

 private:
  TControlCanvas canvas_;
};

using TControlList = std::vector<TControl*>;

class TWinControl : public TControl {
  VCL_CLASS(TWinControl, TControl)
 public:
  explicit TWinControl(TComponent* AOwner);
  static void DefinePublished(TPropertyTable& t);
  // For form files: the children of this control that Root owns.
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  // A control whose window lives inside a window the library does not own.
  static TWinControl* CreateParented(HWND ParentWindow);
  ~TWinControl() override;

  // The window, created (with the parents' windows) when it does not exist yet.
  HWND Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  void HandleNeeded();
  void DestroyHandle();
  void RecreateWnd();
  HWND ParentWindow() const { return parent_window_; }
  void SetParentWindow(HWND Value);

  // Children: the graphic controls first, in Z order, then the windowed ones.
  int ControlCount() const { return static_cast<int>(graphic_controls_.size() + win_controls_.size()); }
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(TControl* Control) const;
  TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false);
  void Broadcast(TMessage& Message);
  void NotifyControls(UINT Msg);
  virtual void ShowControl(TControl* AControl);

  // Paints the control and its windowed children at (X, Y) of DC, as they look on screen.
  void PaintTo(HDC DC, int X, int Y);
  void PaintTo(TCanvas* Canvas, int X, int Y) { PaintTo(Canvas->Handle(), X, Y); }
  // The border PaintTo draws around the client area, its outer corner at (0, 0) of DC; the
  // rectangle inside it.
  RECT PaintBorderTo(HDC DC);
  // The control's own face onto DC (for a custom control, its Paint).
  virtual void PaintWindow(HDC DC);
  // The visible graphic children from First (nullptr: all) onto DC, in Z order.
  void PaintControls(HDC DC, TControl* First);

  // Painted into a bitmap first; with ParentDoubleBuffered as the parent is.
  bool DoubleBuffered() const {
    return parent_double_buffered_ && Parent() ? Parent()->DoubleBuffered() : double_buffered_;
  }
  virtual void SetDoubleBuffered(bool Value);
  TBrush* Brush() { return &brush_; }

  // Focus and tab order.
  virtual bool CanFocus();
  bool Focused();
  virtual void SetFocus();
  int TabOrder() const;
  void SetTabOrder(int Value);
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool Value);
  void GetTabOrderList(std::vector<TWinControl*>& List);
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  void SelectFirst();
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

  // The sunken client edge of a windowed control; with ParentCtl3D the parent's setting.
  bool Ctl3D() const { return ctl3d_; }
  void SetCtl3D(bool Value);
  bool ParentCtl3D() const { return parent_ctl3d_; }
  void SetParentCtl3D(bool Value);
  bool IsCtl3DStored() const { return !parent_ctl3d_; }
  TPadding* Padding() { return &padding_; }
  void SetPadding(TPadding* Value) { padding_.Assign(Value); }
  // The bevel drawn in the non-client area, on the BevelEdges sides, when BevelKind is not bkNone.
  TBevelEdges BevelEdges() const { return bevel_edges_; }
  void SetBevelEdges(TBevelEdges Value);
  TBevelCut BevelInner() const { return bevel_inner_; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(TBevelCut Value);
  TBevelKind BevelKind() const { return bevel_kind_; }
  void SetBevelKind(TBevelKind Value);
  int BevelWidth() const { return bevel_width_; }
  void SetBevelWidth(int Value);
  // With ParentBackground the control shows its parent's background instead of painting Color.
  bool ParentBackground() const { return ControlStyle().Contains(csParentBackground); }
  void SetParentBackground(bool Value);
  bool IsParentBackgroundStored() const { return parent_background_set_; }
  // With ParentDoubleBuffered the control takes DoubleBuffered from its parent.
  bool ParentDoubleBuffered() const { return parent_double_buffered_; }
  void SetParentDoubleBuffered(bool Value);
  bool IsDoubleBufferedStored() const { return !parent_double_buffered_; }

  // Docking: a dock site takes controls dropped on it as children.
  bool DockSite() const { return dock_site_; }
  void SetDockSite(bool Value) { dock_site_ = Value; }
  bool UseDockManager() const { return use_dock_manager_; }
  void SetUseDockManager(bool Value) { use_dock_manager_ = Value; }
  int DockClientCount() const { return static_cast<int>(dock_clients_.size()); }
  TControl* DockClients(int Index) const;
  // The part of the screen where a dock client dragged over this site may dock.
  virtual void GetSiteInfo(TControl* Client, TRect& InfluenceRect, const TPoint& MousePos, bool& CanDock);
  virtual void DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DockDrop(TDragDockObject* Source, int X, int Y);
  // Asks the site whether Client may leave it for NewTarget (OnUnDock).
  virtual bool DoUnDock(TWinControl* NewTarget, TControl* Client);
  TDockDropEvent OnDockDrop;
  TDockOverEvent OnDockOver;
  TGetSiteInfoEvent OnGetSiteInfo;
  TUnDockEvent OnUnDock;
  TAlignPositionEvent OnAlignPosition;
  TAlignInsertBeforeEvent OnAlignInsertBefore;

  // Alignment of the children.
  void DisableAlign();
  void EnableAlign();
  bool AlignDisabled() const { return align_level_ != 0; }
  void Realign();

  TRect ClientRect() override;
  TPoint ClientOrigin() override;
  bool Showing() const override { return showing_; }
  String Text() const override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Invalidate() override;
  void Repaint() override;
  void Update() override;
  // Aligns its controls once they are all read, not once for each bound of each control read.
  void ReadState(TReader* Reader) override;

 protected:
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  void CreateHandle();
  // Makes the window of a system class (e.g. L"BUTTON") a subclass handled by this control.
  void CreateSubClass(TCreateParams& Params, const wchar_t* ControlClassName);
  // The procedure of the window's class (DefWindowProc, or the system class's own).
  WNDPROC DefWndProc() const { return def_wnd_proc_; }

  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  void SetZOrder(bool TopMost) override;
  HDC GetDeviceContext(HWND& WindowHandle) override;
  // A window without a parent control keeps showing or hiding as it did while a form file is read
  // into it (Updating), and follows its Visible once the read is over (Updated): a read that
  // fails never shows it.
  void UpdateShowing();
  void Updated() override;
  virtual void PaintHandler(TMessage& Message);
  virtual void DoEnter();
  virtual void DoExit();
  // Takes the window's place and size into Left, Top, Width and Height.
  void UpdateBounds();

  virtual void WMPaint(TMessage& Message);
  virtual void WMEraseBkgnd(TMessage& Message);
  virtual void WMPrint(TMessage& Message);
  virtual void WMPrintClient(TMessage& Message);
  virtual void WMSize(TMessage& Message);
  virtual void WMMove(TMessage& Message);
  virtual void WMSetCursor(TMessage& Message);
  virtual void WMSetFocus(TMessage& Message);
  virtual void WMKillFocus(TMessage& Message);
  virtual void WMKeyDown(TMessage& Message);
  virtual void WMSysChar(TMessage& Message);
  virtual void WMMouseLeave(TMessage& Message);
  void WMContextMenu(TMessage& Message) override;
  virtual void WMDestroy(TMessage& Message);
  virtual void WMNCCalcSize(TMessage& Message);
  virtual void WMNCPaint(TMessage& Message);
  void CMEnabledChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  virtual void CMShowingChanged(TMessage& Message);
  void CMBiDiModeChanged(TMessage& Message) override;
  virtual void CMCtl3DChanged(TMessage& Message);
  virtual void CMParentCtl3DChanged(TMessage& Message);
  virtual void WMKeyUp(TMessage& Message);
  virtual void WMChar(TMessage& Message);
  virtual void WMMouseActivate(TMessage& Message);
  // Key events, the form's first when it has KeyPreview: false when a handler took the key (set
  // it to 0) or freed the control.
  virtual bool DoKeyDown(TMessage& Message);
  virtual bool DoKeyPress(TMessage& Message);
  virtual bool DoKeyUp(TMessage& Message);
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(wchar_t& Key);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  // A custom-aligned child's place (OnAlignPosition) and order (OnAlignInsertBefore).
  virtual void CustomAlignPosition(TControl* Control, int& NewLeft, int& NewTop, int& NewWidth, int& NewHeight,
                                   TRect& AlignRect, const TAlignInfo& AlignInfo);
  virtual bool CustomAlignInsertBefore(TControl* C1, TControl* C2);

 private:
  friend class TControl;
  friend class TApplication;
  friend LRESULT CALLBACK InitWndProc(HWND, UINT, WPARAM, LPARAM);
  void MainWndProc(TMessage& Message);
  void ReflectToChild(TMessage& Message);
  // The form that sees this control's keys first (KeyPreview); nullptr when none.
  TWinControl* PreviewingForm();
  // The width of the bevel on each of its edges; 0 without a bevel.
  int BevelEdgeSize() const;
  void BevelChanged();
  static bool IsContextMenuKey(const TMessage& Message);
  friend class TControl;
  void AddDockClient(TControl* Client);
  void RemoveDockClient(TControl* Client);
  void AlignControl(TControl* AControl);
  // Whether Control (which may be gone) is a child of this control now.
  bool HasChild(const TControl* Control) const;
  // The visible children of one alignment, in the order they are placed.
  std::vector<TControl*> AlignedControls(TAlign Align, TControl* AControl);
  void DestroyChildren();

  HWND handle_ = nullptr;
  HWND parent_window_ = nullptr;
  void* object_instance_ = nullptr;
  WNDPROC def_wnd_proc_ = nullptr;
  TControlList graphic_controls_;
  TControlList win_controls_;
  std::vector<TWinControl*> tab_list_;
  TBrush brush_;
  bool double_buffered_ = false;
  bool tab_stop_ = false;
  bool showing_ = false;
  int align_level_ = 0;
  bool tracking_leave_ = false;
  bool ctl3d_ = true, parent_ctl3d_ = true;
  TPadding padding_{this};
  TBevelEdges bevel_edges_{beLeft, beTop, beRight, beBottom};
  TBevelCut bevel_inner_ = bvRaised, bevel_outer_ = bvLowered;
  TBevelKind bevel_kind_ = bkNone;
  int bevel_width_ = 1;
  bool parent_background_set_ = false;
  bool parent_double_buffered_ = true;
  bool dock_site_ = false, use_dock_manager_ = false;
  std::vector<TControl*> dock_clients_;
};

// A windowed control that paints itself with Paint on its own Canvas.
class TCustomControl : public TWinControl {
  VCL_CLASS(TCustomControl, TWinControl)
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() { return &canvas_; }
  void PaintWindow(HDC DC) override;

 protected:
  virtual void Paint() {}

 private:
  TControlCanvas canvas_;
};

// What a drag carries: the control dragged, where the pointer is, and what it is over.
class TDragObject : public TObject {
  VCL_CLASS(TDragObject, TObject)
 public:
  TDragObject() = default;
  // The cursor shown over a target that does (or does not) accept the drop.
  virtual TCursor GetDragCursor(bool Accepted, int X, int Y);
  TPoint DragPos() const { return drag_pos_; }
  // The control under the pointer, nullptr when none.
  TControl* DragTarget() const { return drag_target_; }
  bool Cancelling() const { return cancelling_; }
  bool Dropped() const { return dropped_; }
  // Made by the platform (and freed by it), not by an OnStartDrag handler.
  bool AutoCreated() const { return auto_created_; }

 private:
  friend class TControl;
  friend struct DragState;
  TPoint drag_pos_{};
  TControl* drag_target_ = nullptr;
  bool cancelling_ = false, dropped_ = false, auto_created_ = false;
};

class TDragControlObject : public TDragObject {
  VCL_CLASS(TDragControlObject, TDragObject)
 public:
  explicit TDragControlObject(TControl* AControl = nullptr) : control_(AControl) {}
  TControl* Control() const { return control_; }
  void SetControl(TControl* Value) { control_ = Value; }
  TCursor GetDragCursor(bool Accepted, int X, int Y) override;

 private:
  TControl* control_;
};

// A control dragged to be docked: where it would go (DockRect, DropAlign) or float.
class TDragDockObject : public TDragControlObject {
  VCL_CLASS(TDragDockObject, TDragControlObject)
 public:
  explicit TDragDockObject(TControl* AControl = nullptr);
  TRect DockRect() const { return dock_rect_; }
  void SetDockRect(const TRect& Value) { dock_rect_ = Value; }
  TAlign DropAlign() const { return drop_align_; }
  void SetDropAlign(TAlign Value) { drop_align_ = Value; }
  TControl* DropOnControl() const { return drop_on_control_; }
  bool Floating() const { return floating_; }
  void SetFloating(bool Value) { floating_ = Value; }
  TCursor GetDragCursor(bool Accepted, int X, int Y) override;

 private:
  friend struct DragState;
  TRect dock_rect_{};
  TAlign drop_align_ = alNone;
  TControl* drop_on_control_ = nullptr;
  bool floating_ = true;
};

// The control being dragged, nullptr when none.
TControl* DragControl();
// Ends any drag in progress without a drop.
void CancelDrag();
// Frees the hidden window that holds the mouse while dragging (at shut-down).
void FinalizeDragDock();
// The class of the small tool window a floating control lives in; the forms unit sets it.
extern TClass FloatingDockSiteClass;

// The control of a window of this process (nullptr for another window).
TWinControl* FindControl(HWND Handle);
// The control at a screen point: the deepest windowed control, or the graphic control there.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);
TWinControl* FindVCLWindow(const TPoint& Pos);
// The form a control stands on (its top-most parent, when that is a form). Defined by the forms
// unit.
TCustomForm* GetParentForm(TControl* Control);

// What a control asks of the form that holds it. TCustomForm implements it, so that controls reach
// their form without depending on the forms unit above them.
class IFormFocus {
 public:
  virtual TWinControl* FormControl() = 0;
  virtual TWinControl* ActiveControl() const = 0;
  virtual void SetActiveControl(TWinControl* Control) = 0;
  virtual void FocusControl(TWinControl* Control) = 0;
  // Forgets Control (and what it contains) as the active or focused control.
  virtual void DefocusControl(TWinControl* Control, bool Removing) = 0;
  // Called when a control of the form receives the focus.
  virtual void SetFocusedControl(TWinControl* Control) = 0;
  // Whether the form sees its controls' keys before them.
  virtual bool KeyPreview() const = 0;

 protected:
  ~IFormFocus() = default;
};
// The focus side of the form Control stands on, nullptr when it stands on none.
IFormFocus* ParentFormFocus(TControl* Control);

// The application-wide cursor and the cursor handles, as the screen keeps them. The forms unit
// sets ScreenCursors while its screen exists.
class IScreenCursors {
 public:
  // crDefault lets each control show its own.
  virtual TCursor Cursor() const = 0;
  virtual HCURSOR Cursors(TCursor Index) = 0;

 protected:
  ~IScreenCursors() = default;
};
extern IScreenCursors* ScreenCursors;
// Moves the point (0, 0) of later drawing on DC to (DX, DY) of its current coordinates.
void MoveWindowOrg(HDC DC, int DX, int DY);

}  // namespace vcl
