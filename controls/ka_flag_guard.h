// A flag set for the length of a scope and put back as it was when the scope ends, also by a throw.
#pragma once

namespace ka_controls {

class TFlagGuard {
 public:
  explicit TFlagGuard(bool& Flag) : FFlag(Flag), FWas(Flag) { FFlag = true; }
  ~TFlagGuard() { FFlag = FWas; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;
  // The value the flag had before.
  bool Was() const { return FWas; }

 private:
  bool& FFlag;
  bool FWas;
};

}  // namespace ka_controls
