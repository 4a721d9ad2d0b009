// The values controls take and give: alignments and anchors, control styles and states, drag,
// bevel, border and reading-order kinds, the event signatures and the cursors.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "vcl/classes.h"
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

}  // namespace vcl
