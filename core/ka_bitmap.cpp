#include "core/ka_bitmap.h"

namespace ka_bitmap {

namespace {
bool initialized = false;
}  // namespace

void Initialize() {
  if (initialized) return;
  initialized = true;
  SetupLowLevel();
}

// The kernels stay bound until the process ends.
void Finalize() {}

}  // namespace ka_bitmap
