// The package DLL: every unit of the static library is linked in whole and exported.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
