#include "effects/ka_grabclass.h"

#include <commctrl.h>

#include "core/ka_utils.h"
#include "effects/ka_grab_styled.h"
#include "vcl/comctrls.h"
#include "vcl/controls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"
#include "vcl/themes.h"

namespace ka_grabclass {

using vcl::TControl;
using vcl::TWinControl;

namespace {

template <class T>
bool Is(TControl* AControl) {
  return dynamic_cast<T*>(AControl) != nullptr;
}

bool HasBorder(HWND Handle) {
  return (GetWindowLongPtrW(Handle, GWL_STYLE) & WS_BORDER) || (GetWindowLongPtrW(Handle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

// Controls whose frame the system draws apart from their client area.
bool IsListLike(TControl* AControl) {
  return Is<vcl::TCustomListBox>(AControl) || Is<vcl::TCustomComboBox>(AControl) || Is<vcl::TCustomEdit>(AControl) ||
         Is<vcl::TCustomListView>(AControl) || Is<vcl::TCustomTreeView>(AControl) ||
         Is<vcl::TCustomComboBoxEx>(AControl);
}

// Controls that take the look's own border when one can be drawn.
bool TakesThemeBorder(TControl* AControl) {
  return Is<vcl::TCustomListBox>(AControl) || Is<vcl::TCustomEdit>(AControl) || Is<vcl::TCustomTreeView>(AControl) ||
         Is<vcl::TCustomListView>(AControl);
}

// The painting of one control into one device context; every step leaves the DC's saved
// states balanced, also when a control's paint raises.
class Painter {
 public:
  Painter(TWinControl* Control, HDC DC) : control_(Control), window_(Control->Handle()), dc_(DC) {
    origin_ = ka_utils::GetClientOrigin(Control);
    container_ = Control->ControlStyle().Contains(vcl::csAcceptsControls);
  }

  void Form() {
    if (PaintsItsOwnCopy()) {
      ToClient();
      Saved([&] {
        ClipToClient();
        Send(WM_ERASEBKGND);
      });
      Send(WM_PAINT);
    } else {
      // The client is painted once, at its place below: a client paint of WM_PRINT's would be
      // painted over by it, and graphic children that blend into what lies below them would come
      // out blended twice, unlike on screen.
      Send(WM_PRINT, PRF_NONCLIENT | PRF_ERASEBKGND);
      ToClient();
      Send(WM_PAINT);
    }
    client_painted_last_ = true;
  }

  void Control() {
    if (PaintsItsOwnCopy()) {
      ToClient();
      Saved([&] {
        ClipToClient();
        Send(WM_ERASEBKGND);
        Send(WM_PAINT);
        Send(KM_PAINTCOPYDONE);
      });
    } else if (HasBorder(window_)) {
      BorderedFrame();
      if (Styled()) detail::DrawStyledScrollBars(control_, dc_);
      Saved([&] {
        ToClient();
        ClipToClient();
        Send(WM_ERASEBKGND);
        MarkPaintCopy();
        Send(WM_PAINT);
      });
      // A list view's header is painted over its client; the client is not painted over that.
      const bool header = ListViewHeader();
      client_painted_last_ = !header;
    } else if (IsListLike(control_)) {
      Send(WM_PRINT, PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
      if (Styled()) {
        detail::DrawStyledScrollBars(control_, dc_);
        if (Is<vcl::TCustomComboBoxEx>(control_)) detail::DrawStyledComboBoxEx(control_, dc_);
        else if (Is<vcl::TCustomComboBox>(control_)) detail::DrawStyledComboBox(control_, dc_);
      }
    } else {
      // A container is painted at its client's place unclipped in the end (see Finish): painted
      // so at once, as it is painted once on screen.
      const bool once = container_ && !(Styled() && Is<vcl::TScrollBar>(control_));
      Send(WM_PRINT, PRF_NONCLIENT);
      ToClient();
      Saved([&] {
        ClipToClient();
        Send(WM_ERASEBKGND);
        if (!once) Send(WM_PAINT);
      });
      if (once) Send(WM_PAINT);
      client_painted_last_ = once;
      if (Styled() && Is<vcl::TScrollBar>(control_)) detail::DrawStyledScrollBar(control_, dc_);
    }
  }

  LRESULT Send(UINT Msg, LPARAM LParam = 0) { return Send(window_, Msg, LParam); }

  // A container paints once more, over its client area, unless its client paint is the last thing
  // drawn already, in the same place and clip. The bordered
  // path leaves the DC at the outer corner, where the client's picture would be misplaced and
  // cover the frame.
  void Finish() {
    if (!container_ || client_painted_last_) return;
    if (at_client_) {
      Send(WM_PAINT);
      return;
    }
    Saved([&] {
      ToClient();
      ClipToClient();
      Send(WM_PAINT);
    });
  }

 private:
  LRESULT Send(HWND Window, UINT Msg, LPARAM LParam = 0) {
    return SendMessageW(Window, Msg, reinterpret_cast<WPARAM>(dc_), LParam);
  }

  // Asks the window to paint itself with its frame; whatever it does to the DC's state is undone.
  bool PaintsItsOwnCopy() {
    const int saved = SaveDC(dc_);
    const LRESULT answer = Send(KM_PAINTCOPY);
    RestoreDC(dc_, saved);
    return answer == KM_PAINTCOPY_HANDLED;
  }

  template <class F>
  void Saved(F Step) {
    const int saved = SaveDC(dc_);
    const bool was_at_client = at_client_;
    try {
      Step();
    } catch (...) {
      RestoreDC(dc_, saved);
      at_client_ = was_at_client;
      throw;
    }
    RestoreDC(dc_, saved);
    at_client_ = was_at_client;
  }

  void ToClient() {
    vcl::MoveWindowOrg(dc_, origin_.X, origin_.Y);
    at_client_ = true;
  }
  void ClipToClient() { IntersectClipRect(dc_, 0, 0, control_->ClientWidth(), control_->ClientHeight()); }
  void MarkPaintCopy() { control_->SetControlState(control_->ControlState() + vcl::TControlState{vcl::csPaintCopy}); }

  // The two-pixel frame of a bordered control: the look's border where it has one for this kind
  // of control, else the frame the control paints itself.
  void BorderedFrame() {
    const int width = control_->Width(), height = control_->Height();
    if (Is<vcl::TCustomListView>(control_)) {
      ka_utils::FillRect(dc_, 0, 0, width, height, vcl::ColorToRGB(control_->Brush()->Color()));
    }
    Send(WM_PRINT, PRF_NONCLIENT);
    Saved([&] {
      ExcludeClipRect(dc_, 2, 2, width - 2, height - 2);
      const bool themed = ka_utils::CanDrawThemeBorder() || (Is<vcl::TCustomEdit>(control_) && ka_utils::IsThemeEnabled());
      if (themed && TakesThemeBorder(control_))
        ka_utils::DrawThemeBorder(dc_, vcl::Rect(0, 0, width, height));
      else if (!Is<vcl::TScrollBox>(control_))
        // The border of PaintTo alone: what it paints inside the border is the client and its
        // children, painted over below.
        control_->PaintBorderTo(dc_);
    });
  }

  // Whether there was a header to paint.
  bool ListViewHeader() {
    if (!Is<vcl::TCustomListView>(control_)) return false;
    HWND header = ListView_GetHeader(window_);
    if (!header) return false;
    Saved([&] {
      ToClient();
      // A list view that paints itself under the style gets its header's own painting.
      if (!Styled() || !detail::DrawStyledListViewHeader(control_, dc_)) Send(header, WM_PAINT);
    });
    return true;
  }

  static bool Styled() { return vcl::TStyleManager::IsCustomStyleActive(); }

  TWinControl* control_;
  HWND window_;
  HDC dc_;
  vcl::TPoint origin_;
  bool container_;
  bool at_client_ = false;  // the DC's origin is the client area's top-left
  // The control's client paint is the last thing drawn, in the clip and place of Finish's
  bool client_painted_last_ = false;
};

}  // namespace

void TkaWControlGrabber::GrabToBitmap(vcl::TBitmap* ABitmap, int X, int Y, TControl* AControl, const ka_grab::TRect&) {
  vcl::TCanvas* canvas = ABitmap->Canvas();
  canvas->Lock();
  AControl->SetControlState(AControl->ControlState() + vcl::TControlState{vcl::csPaintCopy});
  HDC dc = canvas->Handle();
  const int s1 = SaveDC(dc);
  auto finish = [&] {
    RestoreDC(dc, s1);
    AControl->SetControlState(AControl->ControlState() - vcl::TControlState{vcl::csPaintCopy});
    canvas->Unlock();
  };
  try {
    vcl::MoveWindowOrg(dc, X, Y);
    if (auto* windowed = dynamic_cast<TWinControl*>(AControl)) {
      Painter painter(windowed, dc);
      if (Is<vcl::TCustomForm>(windowed))
        painter.Form();
      else
        painter.Control();
      painter.Finish();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

ka_grab::TkaGrabberControlClass TkaWControlGrabber::GetGrabberClassType() const { return TWinControl::StaticClass(); }

ka_grab::String TkaWControlGrabber::GetGrabberClassName() const {
  return vcl::LowerCase(L"TWinControl;TCustomControl");
}

void Initialize() { ka_grab::RegisterGrabber(TkaWControlGrabber::StaticClass()); }

}  // namespace ka_grabclass
