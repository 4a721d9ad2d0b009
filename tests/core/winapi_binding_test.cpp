// Binding of the optional Windows functions and the feature flags, on this system and on systems
// that lack some libraries or functions (a loader that hides them).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/ka_winapi.h"

namespace {

using namespace ka_winapi;
using ka_winapi::detail::TSystemLoader;

// What a simulated system lacks; everything else comes from the real one.
struct TSystem {
  // Library names that the simulated Load refuses.
  std::set<std::wstring> libraries;
  // Export names that the simulated Lookup refuses.
  std::set<std::string> functions;
  DWORD major = 0;     // 0: the real version
  DWORD platform = 0;  // 0: the real platform
  int monitors = 0;    // 0: the real count
};

// TearDown restarts the unit with the real loader, so a simulated system never leaks into the next
// test.
class WinApiBinding : public testing::Test {
 protected:
  void TearDown() override {
    ka_winapi::detail::ShutDown();
    ka_winapi::detail::StartUp(ka_winapi::detail::SystemLoader());
  }

  // Restarts the unit on the simulated system; loaded holds every library it asked for.
  void StartOn(const TSystem& system) {
    // The unit is shut down first so that StartUp binds every variable again from scratch.
    ka_winapi::detail::ShutDown();
    TSystemLoader loader = ka_winapi::detail::SystemLoader();
    // A copy of the untouched callbacks is kept, so the replacements call the real ones rather
    // than themselves.
    const TSystemLoader real = loader;
    // Every request is recorded before any filtering, so a check can tell whether a library was
    // asked for at all, even a hidden one.
    loader.Load = [this, system, real](const wchar_t* name) -> HMODULE {
      loaded.insert(name);
      return system.libraries.count(name) ? nullptr : real.Load(name);
    };
    loader.Lookup = [system, real](HMODULE module, const char* name) -> FARPROC {
      return system.functions.count(name) ? nullptr : real.Lookup(module, name);
    };
    // The monitor count is replaced only when the case sets one.
    if (system.monitors) loader.MonitorCount = [system] { return system.monitors; };
    // The real call fills the structure first. Then only the fields the case sets are overridden,
    // and the real success flag is passed through.
    loader.Version = [system, real](OSVERSIONINFOW& info) {
      const bool ok = real.Version(info);
      if (system.major) info.dwMajorVersion = system.major;
      if (system.platform) info.dwPlatformId = system.platform;
      return ok;
    };
    ka_winapi::detail::StartUp(loader);
  }

  std::set<std::wstring> loaded;
};

TEST_F(WinApiBinding, BindsWhatThisSystemExports) {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  ASSERT_TRUE(GetVersionExW(&version));
  EXPECT_EQ(IsWinNT(), version.dwPlatformId == VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(IsWinNT4(), version.dwMajorVersion == 4);
  // These checks expect a system that exports every optional function the unit binds.
  EXPECT_TRUE(IsWin2k());
  EXPECT_NE(ka_winapi::SetLayeredWindowAttributes, nullptr);
  EXPECT_NE(ka_winapi::UpdateLayeredWindow, nullptr);
  EXPECT_NE(ka_winapi::PrintWindow, nullptr);
  EXPECT_TRUE(IsMsImg());
  EXPECT_NE(TransparentBltFunc, nullptr);
  EXPECT_TRUE(IsWinVista());
  ASSERT_NE(DwmIsCompositionEnabled, nullptr);
  EXPECT_NE(DwmSetWindowAttribute, nullptr);
  BOOL composition = FALSE;
  DwmIsCompositionEnabled(&composition);
  EXPECT_EQ(IsWindowsAero(), composition != FALSE);

  // Each visual-style variable holds exactly what uxtheme exports under its name.
  EXPECT_TRUE(IsWinXP());
  const HMODULE uxtheme = GetModuleHandleW(L"uxtheme.dll");
  ASSERT_NE(uxtheme, nullptr);
  // The X-macro lists the theme functions in the same order as ThemeFunctions returns them, so
  // index i pairs a name with its variable.
  const char* names[] = {
#define KA_THEME_NAME(name, result, params) #name,
      KA_THEME_FUNCTIONS(KA_THEME_NAME)
#undef KA_THEME_NAME
  };
  const std::vector<void*> bound = ka_winapi::detail::ThemeFunctions();
  // A fixed count guards the pairing: an entry added to only one of the two lists shows up here.
  ASSERT_EQ(bound.size(), 47u);
  for (size_t i = 0; i < bound.size(); ++i)
    EXPECT_EQ(bound[i], reinterpret_cast<void*>(GetProcAddress(uxtheme, names[i]))) << names[i];
  // UseThemes must match the conjunction of the two uxtheme queries.
  EXPECT_EQ(UseThemes(), IsAppThemed() && IsThemeActive());
}

TEST_F(WinApiBinding, MissingLibrariesAndFunctionsLeaveNilAndFalse) {
  struct Case {
    const char* name;
    TSystem system;
    std::function<void(const std::set<std::wstring>& loaded)> check;
  };
  const Case cases[] = {
      {"user32 without layered windows",
       {{}, {"SetLayeredWindowAttributes"}},
       [](const auto&) {
         // Hiding SetLayeredWindowAttributes alone turns IsWin2k off, while UpdateLayeredWindow is
         // still bound.
         EXPECT_FALSE(IsWin2k());
         EXPECT_EQ(ka_winapi::SetLayeredWindowAttributes, nullptr);
         EXPECT_NE(ka_winapi::UpdateLayeredWindow, nullptr);
       }},
      {"version 4: msimg32 is not even loaded",
       {{}, {}, 4},
       [](const auto& loaded) {
         EXPECT_TRUE(IsWinNT4());
         EXPECT_FALSE(IsMsImg());
         EXPECT_EQ(TransparentBltFunc, nullptr);
         // With the major version forced to 4, msimg32 is never even requested, as the record of
         // loads shows.
         EXPECT_EQ(loaded.count(L"msimg32.dll"), 0u);
       }},
      {"neither NT, nor layered windows, nor uxtheme: no msimg32",
       {{L"uxtheme.dll"}, {"SetLayeredWindowAttributes"}, 0, VER_PLATFORM_WIN32_WINDOWS},
       [](const auto& loaded) {
         // The platform is forced to the non-NT value here.
         EXPECT_FALSE(IsWinNT());
         EXPECT_FALSE(IsMsImg());
         EXPECT_EQ(loaded.count(L"msimg32.dll"), 0u);
       }},
      {"msimg32 without TransparentBlt",
       {{}, {"TransparentBlt"}},
       [](const auto&) {
         EXPECT_TRUE(IsMsImg());
         EXPECT_EQ(TransparentBltFunc, nullptr);
       }},
      {"no uxtheme",
       {{L"uxtheme.dll"}, {}},
       [](const auto&) {
         // The reference count still reaches 1 when uxtheme is missing, but nothing is loaded and
         // every theme variable stays null.
         EXPECT_EQ(ka_winapi::detail::ThemeReferenceCount(), 1);
         EXPECT_FALSE(ka_winapi::detail::ThemeLibraryLoaded());
         EXPECT_FALSE(IsWinXP());
         EXPECT_FALSE(UseThemesSlow());
         for (void* f : ka_winapi::detail::ThemeFunctions()) EXPECT_EQ(f, nullptr);
       }},
      {"uxtheme without IsAppThemed",
       {{}, {"IsAppThemed"}},
       [](const auto&) {
         EXPECT_TRUE(IsWinXP());
         // uxtheme is present, so IsWinXP holds, but without IsAppThemed the slow theme check
         // answers false.
         EXPECT_FALSE(UseThemesSlow());
       }},
      {"no dwmapi",
       {{L"dwmapi.dll"}, {}},
       [](const auto&) {
         EXPECT_FALSE(IsWinVista());
         EXPECT_FALSE(IsWindowsAero());
         EXPECT_EQ(DwmIsCompositionEnabled, nullptr);
       }},
      {"dwmapi without DwmIsCompositionEnabled",
       {{}, {"DwmIsCompositionEnabled"}},
       [](const auto&) {
         // dwmapi loads, so IsWinVista holds, but without the composition query Aero is reported
         // off.
         EXPECT_TRUE(IsWinVista());
         EXPECT_FALSE(IsWindowsAero());
       }},
      {"no GetScrollBarInfo: an invisible bar",
       {{}, {"GetScrollBarInfo"}},
       [](const auto&) {
         ka_winapi::tagSCROLLBARINFO info{};
         info.cbSize = 123;
         // Without the function, the wrapper returns false and fills in only the state this case's
         // name calls an invisible bar, leaving cbSize as the caller set it.
         EXPECT_FALSE(MyGetScrollBarInfo(GetDesktopWindow(), OBJID_VSCROLL, info));
         EXPECT_EQ(info.rgstate[0], 0x8000u);
         EXPECT_EQ(info.cbSize, 123u);
       }},
      {"no monitor functions: the primary screen",
       {{}, {"MonitorFromRect", "MonitorFromPoint", "MonitorFromWindow", "GetMonitorInfoA"}},
       [](const auto&) {
         // With no monitor functions, the unit is not multi-monitor and a window's monitor falls
         // back to the primary screen.
         EXPECT_FALSE(ka_winapi::detail::IsMultiMonitors());
         const RECT primary = GetRectOfPrimaryMonitor(false);
         const RECT r = GetRectOfMonitorContainingWindow(GetDesktopWindow(), false);
         EXPECT_TRUE(EqualRect(&r, &primary));
       }},
      {"two monitors: each found through the monitor functions",
       {{}, {}, 0, 0, 2},
       [](const auto&) {
         // A faked count of two switches on the real monitor functions. On this single screen, the
         // window's work area and the point's whole-monitor rectangle both come from the desktop's
         // monitor.
         EXPECT_TRUE(ka_winapi::detail::IsMultiMonitors());
         const HWND desktop = GetDesktopWindow();
         MONITORINFO info{};
         info.cbSize = sizeof info;
         ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(desktop, MONITOR_DEFAULTTONEAREST), &info));
         const RECT byWindow = GetRectOfMonitorContainingWindow(desktop, true);
         const RECT byPoint = GetRectOfMonitorContainingPoint(POINT{-5000, 0}, false);
         EXPECT_TRUE(EqualRect(&byWindow, &info.rcWork));
         EXPECT_TRUE(EqualRect(&byPoint, &info.rcMonitor));
       }},
      {"two monitors without MonitorFromWindow: the primary screen for a window",
       {{}, {"MonitorFromWindow"}, 0, 0, 2},
       [](const auto&) {
         // With MonitorFromWindow hidden, a window query falls back to the primary screen even
         // when several monitors are reported.
         EXPECT_TRUE(ka_winapi::detail::IsMultiMonitors());
         const RECT primary = GetRectOfPrimaryMonitor(true);
         const RECT r = GetRectOfMonitorContainingWindow(GetDesktopWindow(), true);
         EXPECT_TRUE(EqualRect(&r, &primary));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before each case so that a check sees only the loads from its own start-up.
    loaded.clear();
    StartOn(c.system);
    c.check(loaded);
  }
}

// After StartUp the count is 1. Init raises it to 2, and one Free drops it back to 1 with the
// library still loaded. The next Free reaches 0, unloads the library and nulls the theme variables
// but leaves IsWinXP set. A further Free keeps the count at 0.
TEST_F(WinApiBinding, ThemeLibraryIsReferenceCounted) {
  ASSERT_EQ(ka_winapi::detail::ThemeReferenceCount(), 1);
  EXPECT_TRUE(ka_winapi::detail::InitThemeLibrary());
  ka_winapi::detail::FreeThemeLibrary();
  EXPECT_TRUE(ka_winapi::detail::ThemeLibraryLoaded());
  EXPECT_NE(IsAppThemed, nullptr);

  ka_winapi::detail::FreeThemeLibrary();
  EXPECT_FALSE(ka_winapi::detail::ThemeLibraryLoaded());
  for (void* f : ka_winapi::detail::ThemeFunctions()) EXPECT_EQ(f, nullptr);
  EXPECT_TRUE(IsWinXP());  // never cleared

  ka_winapi::detail::FreeThemeLibrary();
  EXPECT_EQ(ka_winapi::detail::ThemeReferenceCount(), 0);
  EXPECT_FALSE(ka_winapi::detail::ThemeLibraryLoaded());
}

// After ShutDown, every bound variable is null and the queries answer false, so nothing can call
// into a library that was freed. TearDown then starts the unit again.
TEST_F(WinApiBinding, ShutDownLeavesNothingPointingIntoFreedLibraries) {
  ka_winapi::detail::ShutDown();
  const void* variables[] = {
      reinterpret_cast<void*>(ka_winapi::SetLayeredWindowAttributes), reinterpret_cast<void*>(ka_winapi::UpdateLayeredWindow),
      reinterpret_cast<void*>(ka_winapi::PrintWindow), reinterpret_cast<void*>(TransparentBltFunc),
      reinterpret_cast<void*>(DwmIsCompositionEnabled), reinterpret_cast<void*>(DwmSetWindowAttribute)};
  for (const void* v : variables) EXPECT_EQ(v, nullptr);
  for (void* f : ka_winapi::detail::ThemeFunctions()) EXPECT_EQ(f, nullptr);
  EXPECT_EQ(ka_winapi::detail::ThemeReferenceCount(), 0);
  EXPECT_FALSE(IsWindowsAero());
  ka_winapi::tagSCROLLBARINFO info{};
  EXPECT_FALSE(MyGetScrollBarInfo(GetDesktopWindow(), OBJID_VSCROLL, info));
}

TEST_F(WinApiBinding, SingleMonitorGivesThePrimaryScreenForAnyPlace) {
  // This test needs a single-monitor system. Any point, even far off-screen, and a rectangle off
  // the screen all resolve to that one screen's work area or full rectangle.
  ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  RECT workArea{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0));
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  for (const POINT p : {POINT{0, 0}, POINT{-5000, 7000}, POINT{100000, 3}}) {
    const RECT work = GetRectOfMonitorContainingPoint(p, true);
    const RECT whole = GetRectOfMonitorContainingPoint(p, false);
    EXPECT_TRUE(EqualRect(&work, &workArea));
    EXPECT_TRUE(EqualRect(&whole, &screen));
  }
  const RECT away{-900, -900, -800, -800};
  const RECT byRect = GetRectOfMonitorContainingRect(away, true);
  EXPECT_TRUE(EqualRect(&byRect, &workArea));
}

}  // namespace
