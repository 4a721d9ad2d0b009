// Style hooks: while a custom style is active, a hook subclasses its control's window (and
// windows of its own that the control holds, such as a list view's header), sees their messages
// before them and paints the control's parts in the style: scroll bars, header sections, the
// frame, button and item of combo boxes.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "vcl/controls_wincontrol.h"
#include "vcl/scope.h"
#include "vcl/stdctrls.h"
#include "vcl/themes.h"

namespace vcl {

class TStyleHook : public TObject {
  VCL_CLASS(TStyleHook, TObject)
 public:
  TStyleHook() = default;
  // A hook for painting on its own (not installed).
  explicit TStyleHook(TWinControl* AControl) : control_(AControl) {}
  ~TStyleHook() override;

  TWinControl* Control() const { return control_; }
  // The control's window; nullptr when there is no control or it has none.
  HWND Handle() const;
  // Subclasses AControl's window, which must exist. The style engine calls it.
  void Install(TWinControl* AControl);
  // Takes the hook off every window it subclassed.
  void Uninstall();
  // Uninstalls and frees the hook: at once, or, while one of its window's messages is under way,
  // when that ends.
  void Release();
  bool Installed() const { return !windows_.empty(); }
  // Whether a style hook subclasses Window.
  static bool IsHooked(HWND Window);

  // Told when the control's window is destroyed, just before the hook frees itself: whoever put
  // the hook on forgets it there.
  std::function<void(TStyleHook* Hook)> OnWindowDestroyed;

 protected:
  // After Install subclassed the control's window.
  virtual void Attached() {}
  // A message of a subclassed window, before the window's own procedure; true when handled here
  // (Message.Result set).
  virtual bool HandleMessage(HWND Window, TMessage& Message);
  // After the window's own procedure handled Message.
  virtual void AfterMessage(HWND Window, const TMessage& Message);
  // Subclasses one more window (e.g. a child of the control's window); false when it cannot.
  bool SubclassWindow(HWND Window);
  bool IsSubclassed(HWND Window) const;
  // The window's own procedure for Message.
  static LRESULT CallDefault(HWND Window, const TMessage& Message);
  // Answers WM_PAINT by Paint(DC): on wParam's DC when given, else between BeginPaint and EndPaint.
  template <class F>
  static void AnswerPaint(HWND Window, TMessage& Message, F Paint) {
    if (Message.WParam) {
      Paint(reinterpret_cast<HDC>(Message.WParam));
    } else {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(Window, &ps);
      ScopeExit end([&] { EndPaint(Window, &ps); });
      Paint(dc);
    }
    Message.Result = 0;
  }
  // The control paints itself under the style (csOverrideStylePaint).
  bool OverridesStylePaint() const;
  // The style's colour for a system colour, as RGB.
  static COLORREF StyleRGB(TColor Color);

 private:
  static LRESULT CALLBACK SubclassProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam, UINT_PTR Id,
                                       DWORD_PTR RefData);
  void Unsubclass(HWND Window);

  TWinControl* control_ = nullptr;
  HWND main_ = nullptr;        // the control's window while installed
  std::vector<HWND> windows_;  // every window subclassed, the control's first
  int depth_ = 0;       // calls of SubclassProc under way
  bool dying_ = false;  // the engine let go of the hook while it was in use: freed by the last call
};

// The frame of a bordered window and its standard scroll bars (memo, list box, tree view, list
// view, scroll box).
class TScrollingStyleHook : public TStyleHook {
  VCL_CLASS(TScrollingStyleHook, TStyleHook)
 public:
  using TStyleHook::TStyleHook;

 protected:
  // What the style paints of the window's frame, onto DC (origin at the window's outer top-left
  // corner): the outer line of the border (not a scroll box's), the scroll bars and the corner
  // between them.
  void PaintNonClient(HDC DC);
  // The scroll bars' rectangles in the window's coordinates ((0, 0) its outer top-left corner);
  // empty when the bar is not shown.
  TRect VertScrollRect() const;
  TRect HorzScrollRect() const;
  // Paints the bar into DC (origin at the window's outer top-left corner).
  virtual void DrawHorzScroll(HDC DC);
  virtual void DrawVertScroll(HDC DC);
  bool HandleMessage(HWND Window, TMessage& Message) override;
  void AfterMessage(HWND Window, const TMessage& Message) override;

 private:
  void PaintFrameScrollBars();
  std::vector<int32_t> drawn_state_;  // the bars' state when last painted
};

// A bordered edit: the style's frame line, as round lists and memos.
class TEditStyleHook : public TScrollingStyleHook {
  VCL_CLASS(TEditStyleHook, TScrollingStyleHook)
 public:
  using TScrollingStyleHook::TScrollingStyleHook;
};

// The scroll bar control: its whole window is the bar.
class TScrollBarStyleHook : public TStyleHook {
  VCL_CLASS(TScrollBarStyleHook, TStyleHook)
 public:
  using TStyleHook::TStyleHook;

 protected:
  // Paint the bar into DC (origin at the window's top-left), vertical or horizontal.
  void VertDrawScroll(HDC DC);
  void HorzDrawScroll(HDC DC);
  bool HandleMessage(HWND Window, TMessage& Message) override;
  void AfterMessage(HWND Window, const TMessage& Message) override;

 private:
  void Paint(HDC DC);
  std::vector<int32_t> drawn_state_;
};

// A list view's frame scroll bars and its header's sections.
class TListViewStyleHook : public TScrollingStyleHook {
  VCL_CLASS(TListViewStyleHook, TScrollingStyleHook)
 public:
  using TScrollingStyleHook::TScrollingStyleHook;

 protected:
  // One header section; Index -1 with IsBackground: the header's free part right of the sections.
  virtual void DrawHeaderSection(TCanvas* Canvas, TRect R, int Index, const String& Text, bool IsPressed,
                                 bool IsBackground);
  // Every section of the header window in display order, then the free part, onto DC (origin at
  // the header's top-left).
  void PaintHeader(HDC DC);
  bool HandleMessage(HWND Window, TMessage& Message) override;
  void Attached() override;
  // The header window, nullptr when the list view has none (yet).
  HWND Header() const;
};

// Combo boxes of every style but csSimple: frame, drop-down button and the selected item.
class TComboBoxStyleHook : public TStyleHook {
  VCL_CLASS(TComboBoxStyleHook, TStyleHook)
 public:
  using TStyleHook::TStyleHook;
  ~TComboBoxStyleHook() override;

 protected:
  // The drop-down button in client coordinates (empty for csSimple).
  TRect ButtonRect();
  // Where the item (or the edit box) lies: the client area inset by 3, short of the button.
  TRect ItemRect();
  virtual TComboBoxStyle Style();
  virtual void DrawItem(TCanvas* Canvas, int Index, const TRect& R, bool Selected);
  // The frame, the face and the drop-down button, over the whole client area.
  virtual void PaintBorder(TCanvas* Canvas);
  // The face onto DC (origin at the client's top-left): PaintBorder, and for the list styles
  // the selected line by DrawItem (Selected: drawn as selected). Nothing for csSimple.
  void PaintFace(HDC DC, bool Selected);
  bool HandleMessage(HWND Window, TMessage& Message) override;
  void AfterMessage(HWND Window, const TMessage& Message) override;

 private:
  void PaintOnScreen(HDC DC);
  int ItemIndex() const;
  HBRUSH field_brush_ = nullptr;  // the edit box's and list's background under the style
};

// The extended combo box: its inner combo box window painted as one.
class TComboBoxExStyleHook : public TStyleHook {
  VCL_CLASS(TComboBoxExStyleHook, TStyleHook)
 public:
  using TStyleHook::TStyleHook;
  ~TComboBoxExStyleHook() override;

 protected:
  // The whole face onto DC (origin at the control's top-left): frame, button, selected text.
  virtual void DrawComboBox(HDC DC);
  bool HandleMessage(HWND Window, TMessage& Message) override;
  void AfterMessage(HWND Window, const TMessage& Message) override;
  void Attached() override;
  // The inner combo box window.
  HWND Combo() const;
  // The edit box's window rectangle relative to the control's (empty without an edit box).
  TRect EditRect() const;

 private:
  void Paint(HDC DC);
  HBRUSH field_brush_ = nullptr;
};

namespace detail {
// A scroll bar's picture in the style: R in DC's coordinates, Bar SB_VERT, SB_HORZ or SB_CTL
// of Window, drawn through an off-screen bitmap.
void DrawScrollBarPicture(HDC DC, const TRect& R, HWND Window, int Bar, bool Vertical);
// The face of a combo box in the style: frame, field and button over Client, ButtonR.
void DrawComboFace(HDC DC, const TRect& Client, const TRect& ButtonR, bool Enabled);
// Runs Paint with a canvas on DC that writes in Control's font.
void PaintOnCanvas(HDC DC, TWinControl* Control, const std::function<void(TCanvas*)>& Paint);
}  // namespace detail

}  // namespace vcl
