// Windowed controls: the window, the children and their alignment, focus and keys, dock sites,
// and the controls found from a window or a screen point.
#pragma once

#include <windows.h>

#include <vector>

#include "vcl/classes.h"
#include "vcl/controls_control.h"
#include "vcl/controls_margins.h"
#include "vcl/controls_types.h"
#include "vcl/graphics.h"
#include "vcl/messages.h"
#include "vcl/types.h"

namespace vcl {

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

// The control of a window of this process (nullptr for another window).
TWinControl* FindControl(HWND Handle);
// The control at a screen point: the deepest windowed control, or the graphic control there.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);
TWinControl* FindVCLWindow(const TPoint& Pos);

}  // namespace vcl
