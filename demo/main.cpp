// The Kaleidra demo application. Run without arguments it shows its window until closed;
// "--screenshot FILE" shows it, saves a PNG of it and quits (for machines without a screen);
// "--effects FILE" saves the contact sheet of every effect as a PNG and quits.
#include <windows.h>
#include <shellapi.h>

#include "demo/effects_sheet.h"
#include "demo/screenshot.h"
#include "packages/ka_package.h"

namespace {

const wchar_t kCaption[] = L"Kaleidra demo";

LRESULT CALLBACK DemoWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(wnd, &ps);
      RECT r;
      GetClientRect(wnd, &r);
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      SetBkMode(dc, TRANSPARENT);
      DrawTextW(dc, kCaption, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(wnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const bool withFile = argc >= 3;
  const wchar_t* screenshot = (withFile && lstrcmpW(argv[1], L"--screenshot") == 0) ? argv[2] : nullptr;
  const wchar_t* effects = (withFile && lstrcmpW(argv[1], L"--effects") == 0) ? argv[2] : nullptr;

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (effects) {
    ka_package::Initialize();
    const bool saved = SaveEffectsSheet(effects);
    ka_package::Finalize();
    CoUninitialize();
    LocalFree(argv);
    return saved ? 0 : 1;
  }
  WNDCLASSW wc{};
  wc.lpfnWndProc = DemoWndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = L"KaleidraDemo";
  RegisterClassW(&wc);
  HWND wnd = CreateWindowExW(0, wc.lpszClassName, kCaption, WS_OVERLAPPEDWINDOW, 40, 40, 640, 480,
                             nullptr, nullptr, instance, nullptr);
  ShowWindow(wnd, screenshot ? SW_SHOWNORMAL : show);
  UpdateWindow(wnd);

  int rc = 0;
  if (screenshot) {
    // Let the window manager and the window finish painting before the picture is taken.
    const DWORD until = GetTickCount() + 1500;
    MSG msg;
    while (GetTickCount() < until) {
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      Sleep(20);
    }
    rc = SaveWindowScreenshot(wnd, screenshot) ? 0 : 1;
    DestroyWindow(wnd);
  } else {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  CoUninitialize();
  LocalFree(argv);
  return rc;
}
