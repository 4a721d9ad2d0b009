// The smallest application of the installed library: starts and ends the package and composes a
// bitmap. (The animated page change follows with the animation object.)
#include <windows.h>

#include "core/ka_bitmap.h"
#include "packages/ka_package.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  ka_package::Initialize();
  {
    ka_bitmap::TkaBitmap bitmap;
    bitmap.SetSize(10, 10);
  }
  ka_package::Finalize();
  return 0;
}
