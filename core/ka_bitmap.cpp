#include "core/ka_bitmap.h"
#include "core/ka_kernel_forms.h"

namespace ka_bitmap {

namespace {
bool initialized = false;
}  // namespace

void Initialize() {
  if (initialized) return;
  initialized = true;
  SetupLowLevel();
  SetupFunctions();
}

// The kernels and blitters stay bound until the process ends; bitmaps that still exist are not
// freed with the registry.
void Finalize() {
  detail::FreeBitmapList();
  detail::ReleaseBlurStorage();
}

}  // namespace ka_bitmap
