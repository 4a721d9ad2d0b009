#include "packages/ka_package.h"

namespace ka_package {

namespace {
bool initialized = false;
}  // namespace

// Order: ka_winapi, ka_bitmap, ka_utils, ka_effect, ka_grabclass, ka_freeze, ka_ani.
void Initialize() {
  if (initialized) return;
  initialized = true;
}

void Finalize() {
  if (!initialized) return;
  initialized = false;
}

}  // namespace ka_package
