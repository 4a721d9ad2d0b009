// The timer component: a hidden window and SetTimer.
#pragma once

#include <windows.h>

#include "vcl/classes.h"
#include "vcl/messages.h"
#include "vcl/typinfo.h"

namespace vcl {

// Calls OnTimer every Interval milliseconds while Enabled, Interval is not 0 and OnTimer is
// assigned; the ticks are WM_TIMER messages, so they come while messages are served.
class TTimer : public TComponent {
  VCL_CLASS(TTimer, TComponent)
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  uint32_t Interval() const { return interval_; }
  void SetInterval(uint32_t Value);
  const TNotifyEvent& OnTimer() const { return on_timer_; }
  void SetOnTimer(TNotifyEvent Value);
  static void DefinePublished(TPropertyTable& t);

 protected:
  virtual void Timer();
  void Loaded() override;

 private:
  void UpdateTimer();
  void WndProc(TMessage& Message);

  HWND window_ = nullptr;
  bool enabled_ = true;
  uint32_t interval_ = 1000;
  TNotifyEvent on_timer_;
};

}  // namespace vcl
