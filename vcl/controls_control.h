// The base of every control, windowless or windowed: its place, looks, mouse, drag and context
// menu, and the message chain.
//
// Messages reach a control through WindowProc (replaceable and chainable), then WndProc, then
// Dispatch, which calls the handler method of the message's number or DefaultHandler.
#pragma once

#include <windows.h>

#include <optional>

#include "vcl/classes.h"
#include "vcl/controls_constraints.h"
#include "vcl/controls_margins.h"
#include "vcl/controls_touch.h"
#include "vcl/controls_types.h"
#include "vcl/graphics.h"
#include "vcl/messages.h"
#include "vcl/types.h"

namespace vcl {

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

}  // namespace vcl
