// main of every test program: COM for WIC, the package's start-up, then the tests.
#include <gtest/gtest.h>
#include <objbase.h>

#include "packages/ka_package.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#ifdef KA_CHECKED  // the checked build holds the foundation only
  ka_package::InitializeFoundation();
  const int rc = RUN_ALL_TESTS();
  ka_package::FinalizeFoundation();
#else
  ka_package::Initialize();
  const int rc = RUN_ALL_TESTS();
  ka_package::Finalize();
#endif
  CoUninitialize();
  return rc;
}
