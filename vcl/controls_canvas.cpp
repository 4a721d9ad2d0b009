// The control canvas and the device contexts it takes.
#include "vcl/controls_canvas.h"

#include <algorithm>

#include "vcl/controls_control.h"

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

}  // namespace vcl
