// Counts of the process's GDI and USER objects, for tests that check nothing is left behind.
#pragma once

#include <windows.h>
#include <winternl.h>

#include <cstdint>

// The process's GDI objects. Wine answers GetGuiResources with 0; there the live entries of the
// process's GDI handle table (PEB GdiSharedHandleTable: 65536 entries of 24 bytes on 64-bit, the
// object type in byte 14) are counted instead.
inline DWORD GdiObjects() {
  const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (count != 0 || sizeof(void*) != 8) return count;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"  // the TEB read through gs looks out of bounds to GCC
  const auto* peb = reinterpret_cast<const uint8_t*>(NtCurrentTeb()->ProcessEnvironmentBlock);
#pragma GCC diagnostic pop
  const auto* table = *reinterpret_cast<const uint8_t* const*>(peb + 0xF8);
  if (!table) return 0;
  DWORD live = 0;
  for (size_t i = 0; i < 0x10000; ++i) live += table[24 * i + 14] != 0;
  return live;
}

namespace gui_resources_detail {
inline BOOL CALLBACK CountWindow(HWND, LPARAM counter) {
  ++*reinterpret_cast<DWORD*>(counter);
  return TRUE;
}
inline BOOL CALLBACK CountWindowAndChildren(HWND wnd, LPARAM counter) {
  CountWindow(wnd, counter);
  EnumChildWindows(wnd, CountWindow, counter);
  return TRUE;
}
}  // namespace gui_resources_detail

// The process's USER objects. Where the system does not count them (Wine), the windows of this
// thread are counted, top-level and children: the USER objects that controls make.
inline DWORD UserObjects() {
  if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)) return count;
  DWORD windows = 0;
  EnumThreadWindows(GetCurrentThreadId(), gui_resources_detail::CountWindowAndChildren,
                    reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// The system hands out window DCs from a cache that never shrinks: each entry is a DC with two
// more GDI objects (its visible region among them). A window takes a free entry no other window
// holds and the cache grows when none is left, so how many a run of windows and paints adds
// depends on how many it held at once, which varies with when the paints come. Holding Count
// DCs of a window that then goes leaves Count free entries: take it before a count is taken.
inline void ReserveWindowDCs(int Count = 8) {
  HWND spare = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HDC held[32];
  Count = Count < 32 ? Count : 32;
  for (int i = 0; i < Count; ++i) held[i] = GetDC(spare);
  for (int i = 0; i < Count; ++i) ReleaseDC(spare, held[i]);
  DestroyWindow(spare);
}
