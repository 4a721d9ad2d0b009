#include "vcl/themes.h"

#include <memory>

namespace vcl {

namespace {

std::unique_ptr<TCustomStyle> active_style;

// The few visual-theme functions we draw with, bound on first use; absent on systems without
// themes.
struct TUxTheme {
  using TIsThemeActive = BOOL(WINAPI*)();
  using TOpenThemeData = HANDLE(WINAPI*)(HWND, LPCWSTR);
  using TCloseThemeData = HRESULT(WINAPI*)(HANDLE);
  using TDrawThemeBackground = HRESULT(WINAPI*)(HANDLE, HDC, int, int, const RECT*, const RECT*);
  TIsThemeActive IsAppThemed = nullptr;
  TIsThemeActive IsThemeActive = nullptr;
  TOpenThemeData OpenThemeData = nullptr;
  TCloseThemeData CloseThemeData = nullptr;
  TDrawThemeBackground DrawThemeBackground = nullptr;

  TUxTheme() {
    const HMODULE module = LoadLibraryW(L"uxtheme.dll");
    if (!module) return;
    Bind(module, "IsAppThemed", IsAppThemed);
    Bind(module, "IsThemeActive", IsThemeActive);
    Bind(module, "OpenThemeData", OpenThemeData);
    Bind(module, "CloseThemeData", CloseThemeData);
    Bind(module, "DrawThemeBackground", DrawThemeBackground);
  }
  template <typename F>
  static void Bind(HMODULE module, const char* name, F& f) {
    f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
  bool Active() const { return IsAppThemed && IsThemeActive && OpenThemeData && IsAppThemed() && IsThemeActive(); }
};

const TUxTheme& UxTheme() {
  static const TUxTheme theme;
  return theme;
}

// The edit border's part and state in the system's theme data.
constexpr int kEditBorderNoScrollPart = 6;
constexpr int kEditBorderNormalState = 1;

}  // namespace

bool TCustomStyleServices::Enabled() const { return TStyleManager::IsCustomStyleActive() || UxTheme().Active(); }

TColor TCustomStyleServices::GetSystemColor(TColor Color) const {
  if (!active_style) return Color;
  const auto found = active_style->SystemColors.find(Color);
  return found == active_style->SystemColors.end() ? Color : found->second;
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedEdit Element) const { return {Element}; }

bool TCustomStyleServices::DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R,
                                       const TRect* Clip) const {
  if (Details.Element != teEditBorderNoScrollNormal) return false;
  if (active_style) {
    const int saved = SaveDC(DC);
    if (Clip) IntersectClipRect(DC, Clip->Left, Clip->Top, Clip->Right, Clip->Bottom);
    const HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(active_style->BorderColor)));
    FrameRect(DC, AsRECT(&R), brush);
    DeleteObject(brush);
    RestoreDC(DC, saved);
    return true;
  }
  const TUxTheme& ux = UxTheme();
  if (!ux.Active() || !ux.DrawThemeBackground || !ux.CloseThemeData) return false;
  const HANDLE theme = ux.OpenThemeData(nullptr, L"EDIT");
  if (!theme) return false;
  const bool drawn = SUCCEEDED(ux.DrawThemeBackground(theme, DC, kEditBorderNoScrollPart, kEditBorderNormalState,
                                                      AsRECT(&R), Clip ? AsRECT(Clip) : nullptr));
  ux.CloseThemeData(theme);
  return drawn;
}

TCustomStyleServices* StyleServices() {
  static TCustomStyleServices services;
  return &services;
}

bool TStyleManager::IsCustomStyleActive() { return active_style != nullptr; }

void TStyleManager::SetStyle(const TCustomStyle* Style) {
  active_style = Style ? std::make_unique<TCustomStyle>(*Style) : nullptr;
}

}  // namespace vcl
