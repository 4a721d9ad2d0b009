// What a failed read of a form file puts back in the root component it was given.
#pragma once

#include <any>
#include <vector>

#include "vcl/typinfo.h"

namespace vcl::detail {

// The root's published values as they were before the read: every stored value of the root and of
// the objects its properties hold (Font.Height), its handlers with the names the form file gives
// them, and its references to components. Values not stored (ClientWidth) follow the stored ones.
// Restore puts back what differs, latest declared first; a reference goes back only to a
// component still alive.
class RootSnapshot : public TComponent {
  VCL_CLASS(RootSnapshot, TComponent)
 public:
  explicit RootSnapshot(TComponent* Root);
  ~RootSnapshot() override;
  void Restore();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  struct Saved {
    std::vector<const TPropInfo*> path;  // from the root to the property, through the objects it holds
    int64_t ord = 0;
    double number = 0;
    String text;  // a string value, or the name of a handler
    std::any handler;
    TComponent* reference = nullptr;
  };
  void Save(TPersistent* Instance, const std::vector<const TPropInfo*>& Path);
  // The object that holds the saved property now; nullptr when one on the way is gone.
  TObject* Holder(const Saved& Value) const;
  void RestoreValue(TObject* Holder, const Saved& Value);

  TComponent* root_;
  std::vector<Saved> saved_;
  std::vector<TComponent*> watched_;  // the referenced components still alive
};

}  // namespace vcl::detail
