/*
 * Drives TTimer through a hidden window made by AllocateHWnd. Each change of Enabled, Interval or
 * OnTimer re-arms timer id 1 on that window. Each WM_TIMER the window receives goes to Timer,
 * which runs the handler.
 */
#include "vcl/extctrls.h"

#include "vcl/change.h"

namespace vcl {

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  window_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
}

// Clearing enabled_ first makes UpdateTimer only kill the timer before the window is freed.
TTimer::~TTimer() {
  enabled_ = false;
  UpdateTimer();
  DeallocateHWnd(window_);
}

void TTimer::SetEnabled(bool Value) {
  if (vcl::Change(enabled_, Value)) UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value) {
  if (vcl::Change(interval_, Value)) UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  on_timer_ = std::move(Value);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // The old timer is killed first, so a new interval replaces it; if SetTimer fails,
  // EOutOfResources is raised.
  KillTimer(window_, 1);
  if (interval_ != 0 && enabled_ && on_timer_ && !SetTimer(window_, 1, interval_, nullptr))
    throw EOutOfResources(L"Not enough timers available");
}

void TTimer::Loaded() {
  inherited::Loaded();
  UpdateTimer();  // a form file sets the handler straight into its field
}

void TTimer::Timer() {
  if (!enabled_ || !on_timer_) return;
  TNotifyEvent handler = on_timer_;  // the handler may replace OnTimer or free the timer
  handler(this);
}

void TTimer::WndProc(TMessage& Message) {
  if (Message.Msg == WM_TIMER) {
    Timer();
    return;
  }
  Message.Result = DefWindowProcW(window_, Message.Msg, Message.WParam, Message.LParam);
}

}  // namespace vcl
