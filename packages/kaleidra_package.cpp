// The package DLL: every unit of the static library is linked in whole, and its public interface
// is exported (the export list made at build time). Hosts call ka_package::Initialize after loading
// it and ka_package::Finalize before unloading it (start-up binds system libraries, which must not
// happen under the loader lock of DllMain).
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
