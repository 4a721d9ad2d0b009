#pragma once
#include <windows.h>

// Copies what the screen shows of a window into a PNG file (through WIC). True on success.
bool SaveWindowScreenshot(HWND window, const wchar_t* path);
