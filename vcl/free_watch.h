// Whether a component was freed while the caller waited or passed a message on: a wait that
// serves messages, and the handlers a message runs, may free anything, so code after them asks
// before it touches what it held.
#pragma once

#include "vcl/classes.h"

namespace vcl {

class TFreeWatch : private TComponent {
 public:
  // Watched may be nil (then Gone is true at once).
  explicit TFreeWatch(TComponent* Watched) : TComponent(nullptr), FWatched(Watched) {
    if (Watched) Watched->FreeNotification(this);
  }
  ~TFreeWatch() override {
    if (FWatched) FWatched->RemoveFreeNotification(this);
  }
  TFreeWatch(const TFreeWatch&) = delete;
  TFreeWatch& operator=(const TFreeWatch&) = delete;

  bool Gone() const { return !FWatched; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FWatched) FWatched = nullptr;
  }

 private:
  TComponent* FWatched;
};

}  // namespace vcl
