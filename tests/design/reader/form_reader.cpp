// Loads a designed form file in a process of its own, as an application would after the IDE
// saved it:  design_form_reader <form file> <picture.bmp> <form file written back>
// Exit code 0 when the form was read, shown and written; 1 with the error on stderr otherwise.
#include <objbase.h>

#include <cstdio>

#include "design/ka_reg.h"
#include "packages/ka_package.h"
#include "tests/design/form_snapshot.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fputs("usage: design_form_reader <form file> <picture.bmp> <written form file>\n", stderr);
    return 1;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ka_package::Initialize();
  int rc = 0;
  try {
    // Registered as the IDE's package would have done, so that every class of the file is known.
    ka_reg::Register();
    design_snapshot::Snapshot(argv[1], argv[2], argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  ka_package::Finalize();
  CoUninitialize();
  return rc;
}
