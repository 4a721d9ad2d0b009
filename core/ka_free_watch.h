// Whether a component was freed while the caller waited: a wait that serves messages runs handlers
// that may free anything, so code after it asks before it touches what it held.
#pragma once

#include "vcl/classes.h"

namespace ka_utils {

class TFreeWatch : private vcl::TComponent {
 public:
  // Watched may be nil (then Gone is true at once).
  explicit TFreeWatch(vcl::TComponent* Watched) : vcl::TComponent(nullptr), FWatched(Watched) {
    if (Watched) Watched->FreeNotification(this);
  }
  ~TFreeWatch() override {
    if (FWatched) FWatched->RemoveFreeNotification(this);
  }
  TFreeWatch(const TFreeWatch&) = delete;
  TFreeWatch& operator=(const TFreeWatch&) = delete;

  bool Gone() const { return !FWatched; }

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override {
    vcl::TComponent::Notification(AComponent, Operation);
    if (Operation == vcl::opRemove && AComponent == FWatched) FWatched = nullptr;
  }

 private:
  vcl::TComponent* FWatched;
};

}  // namespace ka_utils
