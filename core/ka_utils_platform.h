// Part of unit ka_utils: processor and screen probes, the keyboard's repeat timing, mouse capture
// and window queries, and 8-bit text as UTF-16. The unit's Initialize and Finalize are here;
// nothing in the unit raises to its caller.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "vcl/graphics.h"
#include "vcl/sysutils.h"

namespace ka_utils {

using vcl::String;

// CPUID exists, the family is at least 5 and the MMX feature bit is set.
bool HasMMX();
// Clears the MMX state when start-up found MMX; call after the blend kernels.
void EMMS();

// The screen's pixel format as start-up found it.
extern vcl::TPixelFormat CPixelFormat;
// The screen's pixel format now (pfCustom when unknown); also stored in CPixelFormat.
vcl::TPixelFormat GetPixelFormat();

// Keyboard repeat delay (200..800) and interval, in milliseconds.
int32_t GetKeyBoardDelayInterval();
int32_t GetKeyBoardSpeedInterval();

// Window that took the capture through CaptureMouse.
extern HWND CaptureHandle;
// Starts or nests a capture; only the outermost call captures.
void CaptureMouse(HWND Wnd);
// Ends one level; the last releases the capture if CaptureHandle still holds it. An unmatched
// call does nothing.
void EndCapture();

// At most 999 characters; empty when the query fails.
String GetWndClassName(HWND AHandle);
String GetWndText(HWND AHandle);
// s, 8-bit text in CodePage, as UTF-16; a code page the system lacks falls back to the ANSI one.
std::wstring StringToWideString(uint32_t CodePage, const std::string& s);

void Initialize();
void Finalize();

namespace detail {
// The MMX decision from what CPUID reports (leaf 1's EAX and EDX).
bool MmxFromCpuid(bool cpuid_available, int32_t signature, int32_t features);
}  // namespace detail

}  // namespace ka_utils
