#include "packages/ka_package.h"

#include "core/ka_bitmap.h"
#include "core/ka_utils.h"
#include "core/ka_winapi.h"

namespace ka_package {

namespace {
bool initialized = false;
}  // namespace

// Order: ka_winapi, ka_bitmap, ka_utils, ka_effect, ka_grabclass, ka_freeze, ka_ani.
void Initialize() {
  if (initialized) return;
  initialized = true;
  ka_winapi::Initialize();
  ka_bitmap::Initialize();
  ka_utils::Initialize();
}

void Finalize() {
  if (!initialized) return;
  initialized = false;
  ka_utils::Finalize();
  ka_bitmap::Finalize();
  ka_winapi::Finalize();
}

}  // namespace ka_package
