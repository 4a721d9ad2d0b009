// The foundation's start-up and shut-down: the platform layer and the graphics core, which the
// rest of the package builds on (and which the checked build holds on its own).
#include "core/ka_bitmap.h"
#include "core/ka_threads.h"
#include "core/ka_utils_platform.h"
#include "core/ka_winapi.h"
#include "packages/ka_package.h"
#include "vcl/forms.h"
#include "vcl/jpeg.h"
#include "vcl/pngimage.h"
#include "vcl/stdctrls.h"

namespace ka_package {

// Order: the platform layer (application and screen, the standard controls, the picture formats in
// the order file dialogs list them), then ka_winapi, ka_bitmap, ka_utils.
void InitializeFoundation() {
  vcl::forms::Initialize();
  vcl::RegisterStandardControls();
  vcl::RegisterBitmapFormat();
  vcl::RegisterIconFormat();
  vcl::RegisterPngFormat();
  vcl::RegisterJpegFormats();
  ka_winapi::Initialize();
  ka_bitmap::Initialize();
  ka_utils::Initialize();
}

void FinalizeFoundation() {
  ka_utils::Finalize();
  ka_bitmap::Finalize();
  ka_threads::Finalize();
  ka_winapi::Finalize();
  vcl::forms::Finalize();
}

}  // namespace ka_package
