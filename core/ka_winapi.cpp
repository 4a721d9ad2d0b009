#include "core/ka_winapi.h"

#include <mutex>

namespace ka_winapi {

TSetLayeredWindowAttributes SetLayeredWindowAttributes = nullptr;
TUpdateLayeredWindow UpdateLayeredWindow = nullptr;
TPrintWindow PrintWindow = nullptr;
TTransparentBlt TransparentBltFunc = nullptr;
TDwmIsCompositionEnabled DwmIsCompositionEnabled = nullptr;
TDwmSetWindowAttribute DwmSetWindowAttribute = nullptr;

#define KA_DEFINE_THEME_FUNCTION(name, result, params) T##name name = nullptr;
KA_THEME_FUNCTIONS(KA_DEFINE_THEME_FUNCTION)
#undef KA_DEFINE_THEME_FUNCTION

bool UseThemeVar = false;

namespace {

using TMonitorFromRect = HMONITOR(WINAPI*)(const RECT*, DWORD);
using TMonitorFromPoint = HMONITOR(WINAPI*)(POINT, DWORD);
using TMonitorFromWindow = HMONITOR(WINAPI*)(HWND, DWORD);
using TGetMonitorInfo = BOOL(WINAPI*)(HMONITOR, TMonitorInfo*);
using TGetScrollBarInfo = BOOL(WINAPI*)(HWND, LONG, tagSCROLLBARINFO*);

TMonitorFromRect MonitorFromRectFunc = nullptr;
TMonitorFromPoint MonitorFromPointFunc = nullptr;
TMonitorFromWindow MonitorFromWindowFunc = nullptr;
TGetMonitorInfo GetMonitorInfoFunc = nullptr;
TGetScrollBarInfo GetScrollBarInfoFunc = nullptr;

HMODULE User32Lib = nullptr;
HMODULE User32Handle = nullptr;
HMODULE ScrollUser32Handle = nullptr;
HMODULE MsImg32Lib = nullptr;
HMODULE hDWMDLL = nullptr;
HMODULE ThemeLibrary = nullptr;

bool RunOnWinNT = false;
bool RunOnWinNT4 = false;
bool RunOnWin2K = false;
bool RunOnWinXP = false;
bool RunOnWinVista = false;
bool MsImg32Available = false;

std::mutex Lock;
int32_t ReferenceCount = 0;

detail::TSystemLoader Loader;

constexpr DWORD kMonitorDefaultToNearest = 2;
constexpr uint32_t kStateSystemInvisible = 0x8000;

template <typename F>
void Bind(F& variable, HMODULE module, const char* name) {
  variable = reinterpret_cast<F>(reinterpret_cast<void*>(Loader.Lookup(module, name)));
}

void ReleaseModule(HMODULE& module) {
  if (module) Loader.Free(module);
  module = nullptr;
}

void BindThemeFunctions() {
#define KA_BIND_THEME_FUNCTION(name, result, params) Bind(name, ThemeLibrary, #name);
  KA_THEME_FUNCTIONS(KA_BIND_THEME_FUNCTION)
#undef KA_BIND_THEME_FUNCTION
}

void ClearThemeFunctions() {
#define KA_CLEAR_THEME_FUNCTION(name, result, params) name = nullptr;
  KA_THEME_FUNCTIONS(KA_CLEAR_THEME_FUNCTION)
#undef KA_CLEAR_THEME_FUNCTION
}

RECT MonitorRect(HMONITOR monitor, bool workArea) {
  TMonitorInfo info{};
  info.cbSize = sizeof(TMonitorInfo);
  if (!GetMonitorInfoFunc(monitor, &info)) return GetRectOfPrimaryMonitor(workArea);
  return workArea ? info.rcWork : info.rcMonitor;
}

}  // namespace

bool IsWinNT() { return RunOnWinNT; }
bool IsWinNT4() { return RunOnWinNT4; }
bool IsWin2k() { return RunOnWin2K; }
bool IsWinXP() { return RunOnWinXP; }
bool IsWinVista() { return RunOnWinVista; }
bool IsMsImg() { return MsImg32Available; }

bool IsWindowsAero() {
  if (!hDWMDLL || !DwmIsCompositionEnabled) return false;
  BOOL enabled = FALSE;
  DwmIsCompositionEnabled(&enabled);
  return enabled != FALSE;
}

bool UseThemesSlow() {
  UseThemeVar = ThemeLibrary && IsAppThemed && IsAppThemed() && IsThemeActive && IsThemeActive();
  return UseThemeVar;
}

bool UseThemes() { return UseThemeVar; }

RECT GetRectOfPrimaryMonitor(bool WorkArea) {
  RECT r{};
  if (WorkArea && SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return r;
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

RECT GetRectOfMonitorContainingRect(const RECT& R, bool WorkArea) {
  if (!detail::IsMultiMonitors()) return GetRectOfPrimaryMonitor(WorkArea);
  return MonitorRect(MonitorFromRectFunc(&R, kMonitorDefaultToNearest), WorkArea);
}

RECT GetRectOfMonitorContainingPoint(const POINT& P, bool WorkArea) {
  if (!detail::IsMultiMonitors()) return GetRectOfPrimaryMonitor(WorkArea);
  return MonitorRect(MonitorFromPointFunc(P, kMonitorDefaultToNearest), WorkArea);
}

RECT GetRectOfMonitorContainingWindow(HWND W, bool WorkArea) {
  // MonitorFromWindow is bound on its own and may be missing where the other three exist.
  if (!detail::IsMultiMonitors() || !MonitorFromWindowFunc) return GetRectOfPrimaryMonitor(WorkArea);
  return MonitorRect(MonitorFromWindowFunc(W, kMonitorDefaultToNearest), WorkArea);
}

BOOL MyGetScrollBarInfo(HWND hwnd, int32_t idObject, tagSCROLLBARINFO& psbi) {
  if (GetScrollBarInfoFunc) return GetScrollBarInfoFunc(hwnd, idObject, &psbi);
  psbi.rgstate[0] = kStateSystemInvisible;
  return FALSE;
}

void Initialize() { detail::StartUp(detail::SystemLoader()); }

void Finalize() { detail::ShutDown(); }

namespace detail {

TSystemLoader SystemLoader() {
  TSystemLoader loader;
  loader.Load = [](const wchar_t* name) { return LoadLibraryW(name); };
  loader.Find = [](const wchar_t* name) { return GetModuleHandleW(name); };
  loader.Lookup = [](HMODULE module, const char* name) { return GetProcAddress(module, name); };
  loader.Free = [](HMODULE module) { FreeLibrary(module); };
  loader.Version = [](OSVERSIONINFOW& info) { return GetVersionExW(&info) != FALSE; };
  loader.MonitorCount = [] { return GetSystemMetrics(SM_CMONITORS); };
  return loader;
}

void StartUp(const TSystemLoader& loader) {
  Loader = loader;
  RunOnWinNT = RunOnWinNT4 = RunOnWin2K = RunOnWinXP = RunOnWinVista = MsImg32Available = false;
  UseThemeVar = false;

  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
  if (Loader.Version(version)) {
    RunOnWinNT = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    RunOnWinNT4 = version.dwMajorVersion == 4;
  }

  User32Lib = Loader.Load(L"user32.dll");
  if (User32Lib) {
    Bind(SetLayeredWindowAttributes, User32Lib, "SetLayeredWindowAttributes");
    Bind(UpdateLayeredWindow, User32Lib, "UpdateLayeredWindow");
    Bind(PrintWindow, User32Lib, "PrintWindow");
    RunOnWin2K = SetLayeredWindowAttributes != nullptr;
  }

  InitThemeLibrary();

  User32Handle = Loader.Find(L"user32.dll");
  if (User32Handle) {
    Bind(MonitorFromRectFunc, User32Handle, "MonitorFromRect");
    Bind(MonitorFromPointFunc, User32Handle, "MonitorFromPoint");
    Bind(MonitorFromWindowFunc, User32Handle, "MonitorFromWindow");
    Bind(GetMonitorInfoFunc, User32Handle, "GetMonitorInfoA");
  }

  if (!IsWinNT4() && (IsWinNT() || IsWin2k() || IsWinXP())) {
    MsImg32Lib = Loader.Load(L"msimg32.dll");
    if (MsImg32Lib) {
      Bind(TransparentBltFunc, MsImg32Lib, "TransparentBlt");
      MsImg32Available = true;
    }
  }

  ScrollUser32Handle = Loader.Find(L"user32.dll");
  if (ScrollUser32Handle) Bind(GetScrollBarInfoFunc, ScrollUser32Handle, "GetScrollBarInfo");

  hDWMDLL = Loader.Load(L"dwmapi.dll");
  if (hDWMDLL) {
    Bind(DwmIsCompositionEnabled, hDWMDLL, "DwmIsCompositionEnabled");
    Bind(DwmSetWindowAttribute, hDWMDLL, "DwmSetWindowAttribute");
    RunOnWinVista = true;
  }
}

void ShutDown() {
  MonitorFromRectFunc = nullptr;
  MonitorFromPointFunc = nullptr;
  MonitorFromWindowFunc = nullptr;
  GetMonitorInfoFunc = nullptr;
  // Every variable that points into a library is cleared with it, so that nothing can call into
  // a module that is gone.
  ReleaseModule(MsImg32Lib);
  TransparentBltFunc = nullptr;
  GetScrollBarInfoFunc = nullptr;
  ReleaseModule(hDWMDLL);
  DwmIsCompositionEnabled = nullptr;
  DwmSetWindowAttribute = nullptr;
  ReleaseModule(User32Lib);
  SetLayeredWindowAttributes = nullptr;
  UpdateLayeredWindow = nullptr;
  PrintWindow = nullptr;
  User32Handle = ScrollUser32Handle = nullptr;
  while (ThemeReferenceCount() > 0) FreeThemeLibrary();
}

bool InitThemeLibrary() {
  bool loaded;
  {
    std::lock_guard<std::mutex> guard(Lock);
    ++ReferenceCount;
    if (!ThemeLibrary) {
      ThemeLibrary = Loader.Load(L"uxtheme.dll");
      if (ThemeLibrary) {
        BindThemeFunctions();
        RunOnWinXP = true;
      }
    }
    loaded = ThemeLibrary != nullptr;
    UseThemesSlow();
  }
  return loaded;
}

void FreeThemeLibrary() {
  std::lock_guard<std::mutex> guard(Lock);
  if (ReferenceCount > 0) --ReferenceCount;
  if (ThemeLibrary && ReferenceCount == 0) {
    ReleaseModule(ThemeLibrary);
    ClearThemeFunctions();
  }
}

int32_t ThemeReferenceCount() {
  std::lock_guard<std::mutex> guard(Lock);
  return ReferenceCount;
}

bool ThemeLibraryLoaded() {
  std::lock_guard<std::mutex> guard(Lock);
  return ThemeLibrary != nullptr;
}

std::vector<void*> ThemeFunctions() {
  std::vector<void*> functions;
#define KA_LIST_THEME_FUNCTION(name, result, params) \
  functions.push_back(reinterpret_cast<void*>(name));
  KA_THEME_FUNCTIONS(KA_LIST_THEME_FUNCTION)
#undef KA_LIST_THEME_FUNCTION
  return functions;
}

bool IsMultiMonitors() {
  const int count = Loader.MonitorCount ? Loader.MonitorCount() : 0;
  return count != 0 && count != 1 && MonitorFromRectFunc && MonitorFromPointFunc &&
         GetMonitorInfoFunc;
}

}  // namespace detail

}  // namespace ka_winapi
