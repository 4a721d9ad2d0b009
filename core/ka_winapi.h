// Optional Windows functions, bound by name at start-up so that the library runs on systems that
// lack them; the feature flags derived from what was found; monitor and scroll-bar queries with
// fallbacks; and redirection of an imported function in every loaded module.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vcl/sysutils.h"

namespace ka_winapi {

// Windows structures and enumerations used by the signatures below, under their Windows names.
struct _BLENDFUNCTION {
  uint8_t BlendOp;
  uint8_t BlendFlags;
  uint8_t SourceConstantAlpha;
  uint8_t AlphaFormat;
};
using PBlendFunction = _BLENDFUNCTION*;

enum THEMESIZE { TS_MIN, TS_TRUE, TS_DRAW };

struct _MARGINS {
  int32_t cxLeftWidth;
  int32_t cxRightWidth;
  int32_t cyTopHeight;
  int32_t cyBottomHeight;
};
using PMARGINS = _MARGINS*;

struct _INTLIST {
  int32_t iValueCount;
  int32_t iValues[10];
};
using PINTLIST = _INTLIST*;

enum PROPERTYORIGIN { PO_STATE, PO_PART, PO_CLASS, PO_GLOBAL, PO_NOTFOUND };

struct TMonitorInfo {
  uint32_t cbSize;
  RECT rcMonitor;
  RECT rcWork;
  uint32_t dwFlags;
};
using PMonitorInfo = TMonitorInfo*;
static_assert(sizeof(TMonitorInfo) == 40);

struct tagSCROLLBARINFO {
  uint32_t cbSize;
  RECT rcScrollBar;
  int32_t dxyLineButton;
  int32_t xyThumbTop;
  int32_t xyThumbBottom;
  int32_t bogus;
  uint32_t rgstate[6];
};
using PScrollBarInfo = tagSCROLLBARINFO*;
static_assert(sizeof(tagSCROLLBARINFO) == 60);

enum DWMWINDOWATTRIBUTE {
  DWMWA_NULL,
  DWMWA_NCRENDERING_ENABLED,
  DWMWA_NCRENDERING_POLICY,
  DWMWA_TRANSITIONS_FORCEDISABLED,
  DWMWA_ALLOW_NCPAINT,
  DWMWA_CAPTION_BUTTON_BOUNDS,
  DWMWA_NONCLIENT_RTL_LAYOUT,
  DWMWA_FORCE_ICONIC_REPRESENTATION,
  DWMWA_FLIP3D_POLICY,
  DWMWA_LAST
};

using HTHEME = HANDLE;

// The procedure variables: nil until bound and nil when the function is missing. Callers test the
// variable (or the feature flag that stands for it) before calling.
using TSetLayeredWindowAttributes = BOOL(WINAPI*)(HWND, COLORREF crKey, BYTE bAlpha, DWORD dwFlags);
using TUpdateLayeredWindow = BOOL(WINAPI*)(HWND, HDC hdcDst, POINT* pptDst, SIZE* psize,
                                           HDC hdcSrc, POINT* pptSrc, COLORREF crKey,
                                           _BLENDFUNCTION* pblend, DWORD dwFlags);
using TPrintWindow = BOOL(WINAPI*)(HWND, HDC hdcBlt, UINT nFlags);
using TTransparentBlt = BOOL(WINAPI*)(HDC hdcDest, int xDest, int yDest, int wDest, int hDest,
                                      HDC hdcSrc, int xSrc, int ySrc, int wSrc, int hSrc,
                                      UINT crTransparent);
using TDwmIsCompositionEnabled = HRESULT(WINAPI*)(BOOL* pfEnabled);
using TDwmSetWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD dwAttribute, const void* pvAttribute,
                                                DWORD cbAttribute);

extern TSetLayeredWindowAttributes SetLayeredWindowAttributes;
extern TUpdateLayeredWindow UpdateLayeredWindow;
extern TPrintWindow PrintWindow;
extern TTransparentBlt TransparentBltFunc;
extern TDwmIsCompositionEnabled DwmIsCompositionEnabled;
extern TDwmSetWindowAttribute DwmSetWindowAttribute;

// The visual-style functions of uxtheme, in the order they are bound: X(name, result, parameters).
#define KA_THEME_FUNCTIONS(X)                                                                      \
  X(OpenThemeData, HTHEME, (HWND, LPCWSTR pszClassList))                                           \
  X(CloseThemeData, HRESULT, (HTHEME))                                                             \
  X(DrawThemeBackground, HRESULT, (HTHEME, HDC, int iPartId, int iStateId, const RECT*, const RECT*)) \
  X(DrawThemeText, HRESULT,                                                                        \
    (HTHEME, HDC, int iPartId, int iStateId, LPCWSTR, int cchText, DWORD dwTextFlags,             \
     DWORD dwTextFlags2, const RECT*))                                                             \
  X(GetThemeBackgroundContentRect, HRESULT,                                                        \
    (HTHEME, HDC, int iPartId, int iStateId, const RECT* pBoundingRect, RECT* pContentRect))       \
  X(GetThemeBackgroundExtent, HRESULT,                                                             \
    (HTHEME, HDC, int iPartId, int iStateId, const RECT* pContentRect, RECT* pExtentRect))         \
  X(GetThemePartSize, HRESULT,                                                                     \
    (HTHEME, HDC, int iPartId, int iStateId, const RECT*, THEMESIZE, SIZE*))                       \
  X(GetThemeTextExtent, HRESULT,                                                                   \
    (HTHEME, HDC, int iPartId, int iStateId, LPCWSTR, int cchCharCount, DWORD dwTextFlags,        \
     const RECT* pBoundingRect, RECT* pExtentRect))                                                \
  X(GetThemeTextMetrics, HRESULT, (HTHEME, HDC, int iPartId, int iStateId, TEXTMETRICW*))          \
  X(GetThemeBackgroundRegion, HRESULT, (HTHEME, HDC, int iPartId, int iStateId, const RECT*, HRGN*)) \
  X(HitTestThemeBackground, HRESULT,                                                               \
    (HTHEME, HDC, int iPartId, int iStateId, DWORD dwOptions, const RECT*, HRGN, POINT ptTest,    \
     WORD* pwHitTestCode))                                                                         \
  X(DrawThemeEdge, HRESULT,                                                                        \
    (HTHEME, HDC, int iPartId, int iStateId, const RECT* pDestRect, UINT uEdge, UINT uFlags,      \
     RECT* pContentRect))                                                                          \
  X(DrawThemeIcon, HRESULT,                                                                        \
    (HTHEME, HDC, int iPartId, int iStateId, const RECT*, HIMAGELIST, int iImageIndex))           \
  X(IsThemePartDefined, BOOL, (HTHEME, int iPartId, int iStateId))                                 \
  X(IsThemeBackgroundPartiallyTransparent, BOOL, (HTHEME, int iPartId, int iStateId))              \
  X(GetThemeColor, HRESULT, (HTHEME, int iPartId, int iStateId, int iPropId, COLORREF*))           \
  X(GetThemeMetric, HRESULT, (HTHEME, HDC, int iPartId, int iStateId, int iPropId, int*))          \
  X(GetThemeString, HRESULT, (HTHEME, int iPartId, int iStateId, int iPropId, LPWSTR, int cchMax)) \
  X(GetThemeBool, HRESULT, (HTHEME, int iPartId, int iStateId, int iPropId, BOOL*))                \
  X(GetThemeInt, HRESULT, (HTHEME, int iPartId, int iStateId, int iPropId, int*))                  \
  X(GetThemeEnumValue, HRESULT, (HTHEME, int iPartId, int iStateId, int iPropId, int*))            \
  X(GetThemePosition, HRESULT, (HTHEME, int iPartId, int iStateId, int iPropId, POINT*))           \
  X(GetThemeFont, HRESULT, (HTHEME, HDC, int iPartId, int iStateId, int iPropId, LOGFONTW*))       \
  X(GetThemeRect, HRESULT, (HTHEME, int iPartId, int iStateId, int iPropId, RECT*))                \
  X(GetThemeMargins, HRESULT,                                                                      \
    (HTHEME, HDC, int iPartId, int iStateId, int iPropId, RECT* prc, _MARGINS*))                   \
  X(GetThemeIntList, HRESULT, (HTHEME, int iPartId, int iStateId, int iPropId, _INTLIST*))         \
  X(GetThemePropertyOrigin, HRESULT,                                                               \
    (HTHEME, int iPartId, int iStateId, int iPropId, PROPERTYORIGIN*))                             \
  X(SetWindowTheme, HRESULT, (HWND, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList))                  \
  X(GetThemeFilename, HRESULT, (HTHEME, int iPartId, int iStateId, int iPropId, LPWSTR, int cchMax)) \
  X(GetThemeSysColor, COLORREF, (HTHEME, int iColorId))                                            \
  X(GetThemeSysColorBrush, HBRUSH, (HTHEME, int iColorId))                                         \
  X(GetThemeSysBool, BOOL, (HTHEME, int iBoolId))                                                  \
  X(GetThemeSysSize, int, (HTHEME, int iSizeId))                                                   \
  X(GetThemeSysFont, HRESULT, (HTHEME, int iFontId, LOGFONTW*))                                    \
  X(GetThemeSysString, HRESULT, (HTHEME, int iStringId, LPWSTR, int cchMax))                       \
  X(GetThemeSysInt, HRESULT, (HTHEME, int iIntId, int*))                                           \
  X(IsThemeActive, BOOL, ())                                                                       \
  X(IsAppThemed, BOOL, ())                                                                         \
  X(GetWindowTheme, HTHEME, (HWND))                                                                \
  X(EnableThemeDialogTexture, HRESULT, (HWND, DWORD dwFlags))                                      \
  X(IsThemeDialogTextureEnabled, BOOL, (HWND))                                                     \
  X(GetThemeAppProperties, DWORD, ())                                                              \
  X(SetThemeAppProperties, void, (DWORD dwFlags))                                                  \
  X(GetCurrentThemeName, HRESULT,                                                                  \
    (LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff, int cchMaxColorChars,     \
     LPWSTR pszSizeBuff, int cchMaxSizeChars))                                                     \
  X(GetThemeDocumentationProperty, HRESULT,                                                        \
    (LPCWSTR pszThemeName, LPCWSTR pszPropertyName, LPWSTR pszValueBuff, int cchMaxValChars))     \
  X(DrawThemeParentBackground, HRESULT, (HWND, HDC, const RECT*))                                  \
  X(EnableTheming, HRESULT, (BOOL fEnable))

#define KA_DECLARE_THEME_FUNCTION(name, result, params) \
  using T##name = result(WINAPI*) params;               \
  extern T##name name;
KA_THEME_FUNCTIONS(KA_DECLARE_THEME_FUNCTION)
#undef KA_DECLARE_THEME_FUNCTION

// Feature tests.
bool IsWinNT();
bool IsWinNT4();
bool IsWin2k();
bool IsWinXP();        // uxtheme was loaded at least once
bool IsWinVista();     // dwmapi was loaded
bool IsMsImg();        // msimg32 was loaded, whether or not it exports TransparentBlt
bool IsWindowsAero();  // desktop composition is on

// Visual styles: UseThemesSlow asks the system again, UseThemes returns the last answer.
extern bool UseThemeVar;
bool UseThemesSlow();
bool UseThemes();

// Monitors: the rectangle (or work area) of the monitor holding a rectangle, point or window,
// falling back to the primary screen when there is one monitor or the monitor calls are missing.
RECT GetRectOfPrimaryMonitor(bool WorkArea);
RECT GetRectOfMonitorContainingRect(const RECT& R, bool WorkArea);
RECT GetRectOfMonitorContainingPoint(const POINT& P, bool WorkArea);
RECT GetRectOfMonitorContainingWindow(HWND W, bool WorkArea);

// GetScrollBarInfo, or an invisible bar and False on systems without it.
BOOL MyGetScrollBarInfo(HWND hwnd, int32_t idObject, tagSCROLLBARINFO& psbi);

// Redirects every import of Name from Dll in every loaded module (and the jump through which
// OrgAPICall reaches it) to NewAPICall; SaveAPICall receives the original and marks the hook.
void HookAPICall(const vcl::String& Dll, const vcl::String& Name, void* OrgAPICall,
                 void* NewAPICall, void*& SaveAPICall);
// Undoes HookAPICall and clears SaveAPICall; nothing when SaveAPICall is nil.
void UnhookAPICall(void* OrgAPICall, void* NewAPICall, void*& SaveAPICall);

void Initialize();
void Finalize();

// The unit's internals, reachable for tests.
namespace detail {

// How the unit reaches the system's libraries; start-up can be given another one to see how the
// unit behaves on a system that lacks some of them.
struct TSystemLoader {
  std::function<HMODULE(const wchar_t* name)> Load;           // LoadLibrary
  std::function<HMODULE(const wchar_t* name)> Find;           // GetModuleHandle
  std::function<FARPROC(HMODULE, const char* name)> Lookup;   // GetProcAddress
  std::function<void(HMODULE)> Free;                          // FreeLibrary
  std::function<bool(OSVERSIONINFOW& info)> Version;          // GetVersionEx
  std::function<int()> MonitorCount;                          // GetSystemMetrics(SM_CMONITORS)
};
TSystemLoader SystemLoader();

void StartUp(const TSystemLoader& loader);
void ShutDown();

bool InitThemeLibrary();
void FreeThemeLibrary();
int32_t ThemeReferenceCount();
bool ThemeLibraryLoaded();
// The theme variables in binding order, for checks over all of them.
std::vector<void*> ThemeFunctions();

bool IsMultiMonitors();

struct TModule {
  uintptr_t handle;       // the module's base address
  vcl::String fileName;   // without its folder
};
using TDAModule = std::vector<TModule>;

IMAGE_NT_HEADERS* GetImageNtHeaders(uintptr_t module);
TDAModule GetModuleList();
void PatchImportTable(uintptr_t module, void* old, void* New);
void PatchImportTables(const TDAModule& modules, void* old, void* New);
bool PatchAPI(const vcl::String& dll, const vcl::String& api, void* org, void*& next,
              void* callback);
void UnpatchAPI(void* org, void* next, void* callback);

}  // namespace detail

}  // namespace ka_winapi
