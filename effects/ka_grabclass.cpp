#include "effects/ka_grabclass.h"

#include <commctrl.h>

#include "core/ka_canvas_helpers.h"
#include "core/ka_utils_controls.h"
#include "effects/ka_grabclass_frame.h"
#include "effects/ka_grabclass_styled.h"
#include "vcl/comctrls.h"
#include "vcl/controls_customcontrol.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/scope.h"
#include "vcl/stdctrls.h"
#include "vcl/styleengine.h"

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
      Print(PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
      InnerWindows();
      if (Styled()) {
        if (Is<vcl::TCustomComboBoxEx>(control_)) detail::DrawStyledComboBoxEx(control_, dc_);
        else if (Is<vcl::TCustomComboBox>(control_)) detail::DrawStyledComboBox(control_, dc_);
      }
    } else {
      // A container is painted at its client's place unclipped in the end (see Finish): painted
      // so at once, as it is painted once on screen.
      const bool once = container_ && !(Styled() && Is<vcl::TScrollBar>(control_));
      Print(PRF_NONCLIENT);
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
    vcl::Restorer at_client(at_client_);
    const int saved = SaveDC(dc_);
    vcl::ScopeExit restore([&] { RestoreDC(dc_, saved); });
    Step();
  }

  void ToClient() {
    vcl::MoveWindowOrg(dc_, origin_.X, origin_.Y);
    at_client_ = true;
  }
  void ClipToClient() { IntersectClipRect(dc_, 0, 0, control_->ClientWidth(), control_->ClientHeight()); }
  void MarkPaintCopy() { control_->SetControlState(control_->ControlState() + vcl::TControlState{vcl::csPaintCopy}); }

  void BorderedFrame() {
    // A list view's whole rectangle takes its colour first.
    if (Is<vcl::TCustomListView>(control_)) {
      ka_utils::FillRect(dc_, 0, 0, control_->Width(), control_->Height(), vcl::ColorToRGB(control_->Brush()->Color()));
    }
    Print(PRF_NONCLIENT);
  }

  // The window's printing over its frame and scroll bars painted as the screen shows them: where
  // printing paints them (not so under Wine) its picture is the one kept. Then what the style
  // paints over them.
  void Print(LPARAM Flags) {
    detail::DrawSystemFrame(window_, dc_);
    detail::DrawSystemScrollBars(window_, dc_);
    Send(WM_PRINT, Flags);
    if (Styled()) detail::DrawStyledFrame(control_, dc_);
  }

  // The system's own windows inside the control (a simple combo box's list) with their frames and
  // bars: printing may have left these out and put the client at the window's outer corner.
  void InnerWindows() {
    RECT outer{};
    GetWindowRect(window_, &outer);
    for (HWND inner = GetWindow(window_, GW_CHILD); inner; inner = GetWindow(inner, GW_HWNDNEXT)) {
      if (!Shown(inner) || vcl::FindControl(inner)) continue;
      RECT r{}, area{};
      GetWindowRect(inner, &r);
      GetClientRect(inner, &area);
      POINT client{0, 0};
      ClientToScreen(inner, &client);
      // Without a non-client area printing painted it whole.
      if (area.right == r.right - r.left && area.bottom == r.bottom - r.top) continue;
      Saved([&] {
        vcl::MoveWindowOrg(dc_, r.left - outer.left, r.top - outer.top);
        detail::DrawSystemFrame(inner, dc_);
        detail::DrawSystemScrollBars(inner, dc_);
        vcl::MoveWindowOrg(dc_, client.x - r.left, client.y - r.top);
        IntersectClipRect(dc_, 0, 0, area.right, area.bottom);
        Send(inner, WM_ERASEBKGND);
        Send(inner, WM_PRINTCLIENT, PRF_CLIENT);
      });
    }
  }

  // Whether there was a header to paint.
  bool ListViewHeader() {
    if (!Is<vcl::TCustomListView>(control_)) return false;
    HWND header = ListView_GetHeader(window_);
    if (!header || !Shown(header)) return false;
    Saved([&] {
      ToClient();
      ClipToClient();  // the header window may reach under the scroll bar, where it does not show
      // A list view that paints itself under the style gets its header's own painting.
      if (!Styled() || !detail::DrawStyledListViewHeader(control_, dc_)) Send(header, WM_PAINT);
    });
    return true;
  }

  static bool Styled() { return vcl::TStyleManager::IsCustomStyleActive(); }
  // Shown in its parent, whether or not the form is (a hidden form is captured too).
  static bool Shown(HWND Window) { return (GetWindowLongPtrW(Window, GWL_STYLE) & WS_VISIBLE) != 0; }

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
  vcl::ScopeExit finish([&] {
    RestoreDC(dc, s1);
    AControl->SetControlState(AControl->ControlState() - vcl::TControlState{vcl::csPaintCopy});
    canvas->Unlock();
  });
  vcl::MoveWindowOrg(dc, X, Y);
  if (auto* windowed = dynamic_cast<TWinControl*>(AControl)) {
    Painter painter(windowed, dc);
    if (Is<vcl::TCustomForm>(windowed))
      painter.Form();
    else
      painter.Control();
    painter.Finish();
  }
}

ka_grab::TkaGrabberControlClass TkaWControlGrabber::GetGrabberClassType() const { return TWinControl::StaticClass(); }

ka_grab::String TkaWControlGrabber::GetGrabberClassName() const {
  return vcl::LowerCase(L"TWinControl;TCustomControl");
}

void Initialize() { ka_grab::RegisterGrabber(TkaWControlGrabber::StaticClass()); }

}  // namespace ka_grabclass
