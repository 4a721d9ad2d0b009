// TWinControl painting: WM_PAINT with and without a given DC, double buffering, graphic children,
// WM_PRINT and PaintTo.
#include "vcl/controls_wincontrol.h"

#include "vcl/change.h"
#include "vcl/controls_canvas.h"
#include "vcl/scope.h"

namespace vcl {

namespace {

// Runs a paint step and restores DC's saved state whatever happens.
template <class Fn>
void WithSavedDC(HDC dc, Fn&& fn) {
  // SaveDC returns the new level and RestoreDC pops back to exactly that level. The ScopeExit runs
  // even when fn throws, so any origin, clip or object that a step changes is undone, including
  // states that nested saves pushed.
  const int save = SaveDC(dc);
  ScopeExit restore([&] { RestoreDC(dc, save); });
  fn();
}

}  // namespace


// The erase flag is passed only for controls without csOpaque. An opaque control paints its whole
// client area itself, so the background is left unerased.
void TWinControl::Invalidate() {
  if (handle_) InvalidateRect(handle_, nullptr, !ControlStyle().Contains(csOpaque));
}

void TWinControl::Update() {
  if (handle_) UpdateWindow(handle_);
}

// Update paints the invalidated area at once, before returning, instead of waiting for the next
// WM_PAINT from the queue.
void TWinControl::Repaint() {
  Invalidate();
  Update();
}

// While designing, a cached DC clipped to sibling windows is used. A null DC becomes
// EOutOfResources rather than a null return. By the Win32 rule, the caller releases the DC with
// ReleaseDC on the WindowHandle set here.
HDC TWinControl::GetDeviceContext(HWND& WindowHandle) {
  WindowHandle = Handle();
  HDC dc = ComponentState().Contains(csDesigning) ? GetDCEx(WindowHandle, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS)
                                                   : GetDC(WindowHandle);
  if (!dc) throw EOutOfResources(L"Out of system resources");
  return dc;
}

void TWinControl::PaintWindow(HDC DC) {
  // A wrapped system class gets WM_PAINT with the DC in WParam, so its original procedure draws
  // into that DC and not into one of its own.
  if (def_wnd_proc_ == DefWindowProcW || !handle_) return;  // our own classes have no face of their own
  TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
  DefaultHandler(m);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  auto it = graphic_controls_.begin();
  // When First is given, painting starts at First. If First is not in the list, find returns end
  // and no child is painted. Later children in the list paint over earlier ones.
  if (First) it = std::find(graphic_controls_.begin(), graphic_controls_.end(), First);
  const bool copying = ControlState().Contains(csPaintCopy);
  const bool designing = ComponentState().Contains(csDesigning);
  for (; it != graphic_controls_.end(); ++it) {
    TControl* c = *it;
    // At design time, hidden children are still drawn unless they carry csNoDesignVisible.
    if (!(c->Visible() || (designing && !c->ControlStyle().Contains(csNoDesignVisible)))) continue;
    TRect r = c->BoundsRect();
    // Children wholly outside the DC's clip region are skipped.
    if (!RectVisible(DC, AsRECT(&r))) continue;
    if (copying) c->SetControlState(c->ControlState() + TControlState{csPaintCopy});
    // The flag is taken off after each child's paint, even when the paint throws.
    ScopeExit copied([c] { c->SetControlState(c->ControlState() - TControlState{csPaintCopy}); });
    WithSavedDC(DC, [&] {
      // The origin moves so the child draws from its own (0,0). For example, a child at Left 10,
      // Top 20 draws its (0,0) at the parent's (10,20), clipped to its Width by Height.
      MoveWindowOrg(DC, c->Left(), c->Top());
      IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
      c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC));
    });
  }
}

// WParam holds a DC when one is supplied, as from WMPaint's buffer, WMPrintClient or PaintTo.
// Otherwise BeginPaint supplies one, and EndPaint runs only in that case.
void TWinControl::PaintHandler(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  PAINTSTRUCT ps{};
  if (!dc) dc = BeginPaint(handle_, &ps);
  ScopeExit end([&] {
    if (!Message.WParam) EndPaint(handle_, &ps);
  });
  WithSavedDC(dc, [&] {
    // Opaque graphic children cover their place: the face below them is not painted.
    for (TControl* c : graphic_controls_) {
      // The exclusions are made inside the saved state, so the clip is restored before
      // PaintControls. Opaque children therefore still paint themselves afterwards.
      if (c->Visible() && c->ControlStyle().Contains(csOpaque)) {
        TRect r = c->BoundsRect();
        ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
      }
    }
    PaintWindow(dc);
  });
  // Graphic children come after the window's face, so they are drawn over it.
  PaintControls(dc, nullptr);
}

void TWinControl::WMPaint(TMessage& Message) {
  // A supplied DC, a control that is not double buffered, or a copy paint all take the direct
  // path.
  if (Message.WParam || !DoubleBuffered() || ControlState().Contains(csPaintCopy)) return PaintHandler(Message);
  // Double buffered: erase and paint into a bitmap of the client's size, then copy it at once.
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(handle_, &ps);
  RECT client;
  GetClientRect(handle_, &client);
  HDC memory = CreateCompatibleDC(dc);
  // Each side is at least 1, so a client area of zero width or height still gets a bitmap.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
  // The old object is kept so it can be selected back in before the bitmap is deleted. GDI does
  // not delete a bitmap while a DC has it selected.
  HGDIOBJ old = SelectObject(memory, bitmap);
  ScopeExit cleanup([&] {
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(handle_, &ps);
  });
  // Passing the memory DC as both WParam and LParam is the marker WMEraseBkgnd checks to know it
  // is erasing into memory. The WM_PAINT that follows carries a DC, so it takes the PaintHandler
  // path.
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), reinterpret_cast<LPARAM>(memory));
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(memory));
  // The finished frame reaches the screen in a single copy.
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  // A double-buffered control erases only into memory: on screen the buffered paint covers all.
  const bool to_memory = GetObjectType(dc) == OBJ_MEMDC || Message.WParam == static_cast<WPARAM>(Message.LParam);
  // A control that is not double buffered always fills. A buffered control fills only its memory
  // DC, since the screen is covered by the copied bitmap.
  if (!DoubleBuffered() || to_memory) {
    TRect r = ClientRect();
    FillRect(dc, AsRECT(&r), brush_.Handle());
  }
  // A non-zero result tells the system the background is erased, so it does not erase again.
  Message.Result = 1;
}

// csPrintClient is set only for the duration of the paint, and the ScopeExit clears it even if the
// paint throws.
void TWinControl::WMPrintClient(TMessage& Message) {
  SetControlState(ControlState() + TControlState{csPrintClient});
  ScopeExit printed([this] { SetControlState(ControlState() - TControlState{csPrintClient}); });
  Perform(WM_PAINT, Message.WParam);
}

void TWinControl::WMPrint(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  const auto flags = static_cast<DWORD>(Message.LParam);
  // With no handle, or with PRF_CHECKVISIBLE set for a hidden window, nothing is drawn.
  if (!handle_ || ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(handle_))) return;
  WithSavedDC(dc, [&] {
    if (flags & PRF_NONCLIENT) {
      // The non-client part is drawn by the default procedure in a state of its own, so its
      // changes to the DC do not reach the client drawing.
      WithSavedDC(dc, [&] { CallWindowProcW(def_wnd_proc_, handle_, WM_PRINT, Message.WParam, PRF_NONCLIENT); });
    }
    RECT window;
    GetWindowRect(handle_, &window);
    POINT origin{0, 0};
    ::ClientToScreen(handle_, &origin);
    // This shifts the origin by the client area's offset inside the window rectangle. For example,
    // a window at left 100 whose client origin is at screen x 102 is shifted by 2, the width of
    // its border.
    MoveWindowOrg(dc, origin.x - window.left, origin.y - window.top);
    TRect client = ClientRect();
    IntersectClipRect(dc, 0, 0, client.Right, client.Bottom);
    if (flags & PRF_ERASEBKGND) Perform(WM_ERASEBKGND, Message.WParam);
    if (flags & PRF_CLIENT) Perform(WM_PRINTCLIENT, Message.WParam, static_cast<LPARAM>(flags));
    if (flags & PRF_CHILDREN) {
      // From the bottom of the Z order up, each visible child at its place.
      for (HWND child = GetWindow(GetWindow(handle_, GW_CHILD), GW_HWNDLAST); child;
           child = GetWindow(child, GW_HWNDPREV)) {
        if (!IsWindowVisible(child)) continue;
        RECT r;
        GetWindowRect(child, &r);
        // Two points are mapped, turning the child's screen rectangle into this window's client
        // coordinates.
        MapWindowPoints(nullptr, handle_, reinterpret_cast<POINT*>(&r), 2);
        WithSavedDC(dc, [&] {
          MoveWindowOrg(dc, r.left, r.top);
          // PRF_CHECKVISIBLE is dropped because visibility was already checked.
          SendMessageW(child, WM_PRINT, Message.WParam, static_cast<LPARAM>(flags & ~PRF_CHECKVISIBLE));
        });
      }
    }
  });
}

// csPaintCopy stays set for the whole copy, and the ScopeExit clears it even if a paint throws.
// Because of it, WMPaint takes the direct path.
void TWinControl::PaintTo(HDC DC, int X, int Y) {
  HandleNeeded();
  SetControlState(ControlState() + TControlState{csPaintCopy});
  ScopeExit copied([this] { SetControlState(ControlState() - TControlState{csPaintCopy}); });
  WithSavedDC(DC, [&] {
    MoveWindowOrg(DC, X, Y);
    IntersectClipRect(DC, 0, 0, Width(), Height());
    const RECT r = PaintBorderTo(DC);
    // The border sits at the outside, and the client area is drawn inside the rectangle
    // PaintBorderTo leaves.
    MoveWindowOrg(DC, r.left, r.top);
    TRect client = ClientRect();
    IntersectClipRect(DC, 0, 0, client.Right, client.Bottom);
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC));
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC));
    // Windowed children are copied recursively, each at its Left and Top. Graphic children are
    // drawn by WM_PAINT through PaintControls.
    for (TControl* c : win_controls_)
      if (c->Visible()) static_cast<TWinControl*>(c)->PaintTo(DC, c->Left(), c->Top());
  });
}

RECT TWinControl::PaintBorderTo(HDC DC) {
  HandleNeeded();
  RECT r{0, 0, Width(), Height()};
  // BF_ADJUST shrinks r by each edge it draws. For example, 100 by 50 with a client edge becomes
  // {2,2,98,48}, and a WS_BORDER takes one more pixel off each side.
  if (GetWindowLongW(handle_, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) DrawEdge(DC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (GetWindowLongW(handle_, GWL_STYLE) & WS_BORDER)
    DrawEdge(DC, &r, BDR_OUTER, BF_RECT | BF_ADJUST | BF_MONO | BF_FLAT);
  return r;
}

void TWinControl::SetDoubleBuffered(bool Value) {
  // Any explicit set stops following the parent, even when the value is unchanged. Invalidate runs
  // only when Change reports a new value.
  parent_double_buffered_ = false;
  if (vcl::Change(double_buffered_, Value)) Invalidate();
}

}  // namespace vcl
