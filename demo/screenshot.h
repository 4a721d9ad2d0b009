#pragma once
#include <windows.h>

// Writes 32-bit pixels (blue, green, red, unused; rows top-down) into a PNG file (through WIC).
// True on success.
bool SavePixelsAsPng(const void* pixels, int width, int height, const wchar_t* path);
// Copies what the screen shows of a window into a PNG file. True on success.
bool SaveWindowScreenshot(HWND window, const wchar_t* path);
