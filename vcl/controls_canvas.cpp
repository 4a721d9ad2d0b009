// The control canvas and the device contexts it takes, and TGraphicControl that paints on it.
#include "vcl/controls.h"

#include <algorithm>

namespace vcl {

// ---- Control canvas -------------------------------------------------------------------------

namespace {
// Canvases holding a context they took; the oldest gives it back when a fifth one needs one.
std::vector<TControlCanvas*>& CanvasList() {
  static std::vector<TControlCanvas*> list;
  return list;
}
constexpr size_t kCanvasCacheSize = 4;
}  // namespace

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* AControl) {
  if (control_ == AControl) return;
  FreeHandle();
  control_ = AControl;
}

void TControlCanvas::CreateHandle() {
  if (!control_) return;
  if (!device_context_) {
    auto& list = CanvasList();
    if (list.size() >= kCanvasCacheSize) list.front()->FreeHandle();
    device_context_ = control_->GetDeviceContext(window_handle_);
    list.push_back(this);
  }
  SetHandle(device_context_);
}

void TControlCanvas::FreeHandle() {
  if (!device_context_) return;
  if (HandleAllocated()) SetHandle(nullptr);
  ReleaseDC(window_handle_, device_context_);
  device_context_ = nullptr;
  window_handle_ = nullptr;
  auto& list = CanvasList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void FreeDeviceContexts() {
  auto& list = CanvasList();
  while (!list.empty()) list.back()->FreeHandle();
}

HDC TControl::GetDeviceContext(HWND& WindowHandle) {
  if (!parent_) throw EInvalidOperation(L"Control '" + Name() + L"' has no parent window");
  HDC dc = parent_->GetDeviceContext(WindowHandle);
  SetViewportOrgEx(dc, left_, top_, nullptr);
  IntersectClipRect(dc, 0, 0, width_, height_);
  return dc;
}

// ---- TGraphicControl ------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) { canvas_.SetControl(this); }

TGraphicControl::~TGraphicControl() { canvas_.FreeHandle(); }

void TGraphicControl::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_PAINT) return WMPaint(Message);
  inherited::Dispatch(Message);
}

void TGraphicControl::WMPaint(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (!dc) return;
  canvas_.PaintOn(dc, [this] { Paint(); });
}

}  // namespace vcl
