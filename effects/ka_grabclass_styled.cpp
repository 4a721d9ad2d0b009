/*
 * Paints into a caller's DC what a custom style's hooks paint on screen for a control, by building
 * a hook of the matching style hook class on the stack for one call and calling its painting
 * routines directly; the hook is freed when the routine returns. The small subclasses only widen
 * access to protected painting members or forward overrides to their bases. Most drawing routines
 * first return when the control's style says it paints itself under a style
 * (csOverrideStylePaint). DrawStyledFrame instead asks the style engine which hook class the
 * control's class would get.
 */
#include "effects/ka_grabclass_styled.h"

#include "vcl/comctrls.h"
#include "vcl/styleengine.h"
#include "vcl/stylehooks.h"

namespace ka_grabclass::detail {

namespace {

// True when the control's ControlStyle holds csOverrideStylePaint; the routines then leave the
// part as the control's printing drew it.
bool OverridesStylePaint(vcl::TWinControl* AControl) {
  return AControl->ControlStyle().Contains(vcl::csOverrideStylePaint);
}

// Hooks made on a control for one painting and freed at once; never installed on its window.
class TGrabScrollBarStyleHook : public vcl::TScrollBarStyleHook {
 public:
  using vcl::TScrollBarStyleHook::TScrollBarStyleHook;
  void GrabVertDrawScroll(HDC DC) { VertDrawScroll(DC); }
  void GrabHorzDrawScroll(HDC DC) { HorzDrawScroll(DC); }
};

class TGrabScrollingStyleHook : public vcl::TScrollingStyleHook {
 public:
  using vcl::TScrollingStyleHook::PaintNonClient;
  using vcl::TScrollingStyleHook::TScrollingStyleHook;
};

class TGrabListViewStyleHook : public vcl::TListViewStyleHook {
 public:
  using vcl::TListViewStyleHook::TListViewStyleHook;
  using vcl::TListViewStyleHook::Header;
  using vcl::TListViewStyleHook::PaintHeader;

 protected:
  void DrawHeaderSection(vcl::TCanvas* Canvas, vcl::TRect R, int Index, const vcl::String& Text, bool IsPressed,
                         bool IsBackground) override {
    vcl::TListViewStyleHook::DrawHeaderSection(Canvas, R, Index, Text, IsPressed, IsBackground);
  }
};

class TGrabComboBoxExStyleHook : public vcl::TComboBoxExStyleHook {
 public:
  using vcl::TComboBoxExStyleHook::EditRect;
  using vcl::TComboBoxExStyleHook::TComboBoxExStyleHook;
  void DrawComboBox(HDC DC) override { vcl::TComboBoxExStyleHook::DrawComboBox(DC); }
};

class TGrabComboBoxStyleHook : public vcl::TComboBoxStyleHook {
 public:
  using vcl::TComboBoxStyleHook::ButtonRect;
  using vcl::TComboBoxStyleHook::PaintFace;
  using vcl::TComboBoxStyleHook::TComboBoxStyleHook;
  // Uses the combo box's own Style when the control is a TCustomComboBox, else reads the style
  // bits of its window, and takes csDropDown when there is no handle yet.
  vcl::TComboBoxStyle Style() override {
    if (auto* combo = dynamic_cast<vcl::TCustomComboBox*>(Control())) return combo->Style();
    if (!Handle()) return vcl::csDropDown;
    return ComboBoxStyleOfWindowStyle(static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)));
  }

 protected:
  void DrawItem(vcl::TCanvas* Canvas, int Index, const vcl::TRect& R, bool Selected) override {
    vcl::TComboBoxStyleHook::DrawItem(Canvas, Index, R, Selected);
  }
  void PaintBorder(vcl::TCanvas* Canvas) override { vcl::TComboBoxStyleHook::PaintBorder(Canvas); }
};

}  // namespace

vcl::TComboBoxStyle ComboBoxStyleOfWindowStyle(DWORD Style) {
  vcl::TComboBoxStyle result = vcl::csDropDown;
  // Every style is tried in order and the last whose bits are all present wins: window style 3
  // matches the codes 2, 1 and 3 but not 19 (3 & 19 is 3), so the result is the style at index 2.
  for (int s = vcl::csDropDown; s <= vcl::csOwnerDrawVariable; ++s)
    if ((Style & ComboBoxStyles[s]) == ComboBoxStyles[s]) result = static_cast<vcl::TComboBoxStyle>(s);
  return result;
}

void DrawStyledScrollBar(vcl::TWinControl* AControl, HDC DC) {
  if (OverridesStylePaint(AControl)) return;
  TGrabScrollBarStyleHook hook(AControl);
  // Only the SBS_VERT bit picks the vertical routine; any other style is painted as a horizontal
  // bar.
  if (GetWindowLongPtrW(AControl->Handle(), GWL_STYLE) & SBS_VERT) hook.GrabVertDrawScroll(DC);
  else hook.GrabHorzDrawScroll(DC);
}

// Also for a control that paints itself under a style: its hook paints the frame all the same.
void DrawStyledFrame(vcl::TWinControl* AControl, HDC DC) {
  const vcl::TClass hook_class = vcl::TStyleManager::Engine()->HookClassFor(AControl->ClassType());
  // A control whose class has no hook, or a hook outside the scrolling family, gets no frame from
  // here.
  if (!hook_class || !hook_class->InheritsFrom(vcl::TScrollingStyleHook::StaticClass())) return;
  TGrabScrollingStyleHook hook(AControl);
  hook.PaintNonClient(DC);
}

bool DrawStyledListViewHeader(vcl::TWinControl* AControl, HDC DC) {
  if (OverridesStylePaint(AControl)) return false;
  TGrabListViewStyleHook hook(AControl);
  const HWND header = hook.Header();
  // A list view without a header window has nothing to paint, yet the style still counts as having
  // handled it, so true.
  if (!header) return true;
  // Only over the header, as on screen: its free part reaches beyond the header window.
  RECT area{};
  GetClientRect(header, &area);
  // The two corners of the header's client rectangle are mapped into the list view's coordinates,
  // the space the DC's origin is in.
  MapWindowPoints(header, AControl->Handle(), reinterpret_cast<POINT*>(&area), 2);
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, area.left, area.top, area.right, area.bottom);
  hook.PaintHeader(DC);
  RestoreDC(DC, saved);
  return true;
}

void DrawStyledComboBoxEx(vcl::TWinControl* AControl, HDC DC) {
  if (OverridesStylePaint(AControl)) return;
  auto* extended = dynamic_cast<vcl::TCustomComboBoxEx*>(AControl);
  // A csExSimple box draws nothing here.
  if (extended && extended->Style() == vcl::csExSimple) return;
  TGrabComboBoxExStyleHook hook(AControl);
  // A box that is not a TCustomComboBoxEx, or has a style other than csExDropDown, gets its whole
  // face painted without clipping.
  if (!extended || extended->Style() != vcl::csExDropDown) return hook.DrawComboBox(DC);
  const int saved = SaveDC(DC);
  const vcl::TRect edit = hook.EditRect();
  // An empty or inverted edit rectangle excludes nothing, so the face is then painted whole.
  if (edit.Right > edit.Left) ExcludeClipRect(DC, edit.Left, edit.Top, edit.Right, edit.Bottom);
  hook.DrawComboBox(DC);
  RestoreDC(DC, saved);
}

void DrawStyledComboBox(vcl::TWinControl* AControl, HDC DC) {
  if (OverridesStylePaint(AControl)) return;
  TGrabComboBoxStyleHook hook(AControl);
  hook.PaintFace(DC, false);
}

}  // namespace ka_grabclass::detail
