// Helpers of the capture and freeze tests: windowed test controls with marked corners (so that a
// misplaced or wrongly clipped picture shows), pictures of bitmaps and of the screen.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

#include "core/ka_bitmap.h"
#include "effects/ka_grab.h"
#include "tests/common/controls_fixtures.h"
#include "vcl/controls_customcontrol.h"
#include "vcl/forms.h"
#include "vcl/styleengine.h"
#include "vcl/themes.h"

namespace grab_test {

using controls_test::Picture;
using controls_test::Place;
using controls_test::Rgb;
using vcl::Rect;
using vcl::TColor;
using vcl::TRect;

// A windowed control filled with one colour, a 4 x 4 mark of another at each corner of its
// client area; optionally with a sunken client edge, optionally a container.
class Marked : public vcl::TCustomControl {
 public:
  Marked(vcl::TWinControl* parent, TColor color, TRect bounds, bool bordered = false, bool container = false)
      : vcl::TCustomControl(nullptr), fill(color), bordered_(bordered) {
    if (container) SetControlStyle(ControlStyle() + vcl::TControlStyle{vcl::csAcceptsControls});
    SetBoundsRect(bounds);
    SetParent(parent);
  }
  TColor fill;
  TColor mark = vcl::clBlack;

 protected:
  void CreateParams(vcl::TCreateParams& Params) override {
    vcl::TCustomControl::CreateParams(Params);
    if (bordered_) Params.ExStyle |= WS_EX_CLIENTEDGE;
  }
  void Paint() override {
    const int w = ClientWidth(), h = ClientHeight();
    Canvas()->Brush()->SetColor(fill);
    Canvas()->FillRect(Rect(0, 0, w, h));
    Canvas()->Brush()->SetColor(mark);
    for (TRect r : {Rect(0, 0, 4, 4), Rect(w - 4, 0, w, 4), Rect(0, h - 4, 4, h), Rect(w - 4, h - 4, w, h)})
      Canvas()->FillRect(r);
  }

 private:
  bool bordered_;
};

// Items of the system's list and tree views.
inline void AddColumn(HWND list, const wchar_t* caption, int width) {
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = const_cast<wchar_t*>(caption);
  column.cx = width;
  ListView_InsertColumn(list, 0, &column);
}

inline void AddItem(HWND list, int index, const wchar_t* caption) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<wchar_t*>(caption);
  ListView_InsertItem(list, &item);
}

inline HTREEITEM AddNode(HWND tree, HTREEITEM parent, const wchar_t* caption) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<wchar_t*>(caption);
  return TreeView_InsertItem(tree, &insert);
}

// A borderless form at a fixed place on the screen, white, shown.
inline std::unique_ptr<vcl::TForm> MakeForm(TRect bounds) {
  return controls_test::BorderlessForm(bounds, vcl::clWhite);
}

// Shows the form and waits until it and every child have painted.
inline void ShowAndPaint(vcl::TForm* form) {
  form->Show();
  SetForegroundWindow(form->Handle());
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  controls_test::Pump(50);
}

// Makes Style the active one (nullptr: the system look) and waits until the form has painted in it.
inline void PaintInStyle(vcl::TForm* form, const vcl::TCustomStyle* style) {
  vcl::TStyleManager::SetStyle(style);
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  controls_test::Pump(50);
}

inline std::unique_ptr<Picture> PictureOf(vcl::TBitmap* bitmap) {
  auto picture = std::make_unique<Picture>(bitmap->Width(), bitmap->Height());
  BitBlt(picture->dc(), 0, 0, bitmap->Width(), bitmap->Height(), bitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
  return picture;
}

// What the screen shows in R (screen coordinates), through the capture's own desktop grab.
inline std::unique_ptr<Picture> ScreenPicture(const TRect& r) {
  std::unique_ptr<vcl::TBitmap> screen(ka_grab::GrabDesktopToBitmap(r));
  return PictureOf(screen.get());
}

inline std::unique_ptr<Picture> Capture(vcl::TControl* control, const TRect& r) {
  std::unique_ptr<vcl::TBitmap> bitmap(ka_grab::GrabToBitmap(control, r));
  return PictureOf(bitmap.get());
}

// The first pixel of A's rectangle R that differs from B's at the same size, as "x,y" (empty
// when equal); B's rectangle starts at (BX, BY).
inline std::string DiffIn(const Picture& a, const TRect& r, const Picture& b, int bx, int by) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (a.at(x, y) != b.at(bx + x - r.Left, by + y - r.Top)) return std::to_string(x) + "," + std::to_string(y);
  return {};
}

}  // namespace grab_test
