// The library's view of the look in force: colours of a custom style, the themed border of
// edit-like controls, and whether themed drawing is on.
#include "core/ka_styles.h"
#include "vcl/styleengine.h"
#include "vcl/themes.h"

namespace ka_utils {

namespace {

bool IsWindos8Plus() { return detail::IsWindos8Plus(GetVersion()); }

}  // namespace

vcl::TColor GetStyleColor(vcl::TColor AColor) {
  if (!vcl::TStyleManager::IsCustomStyleActive()) return AColor;
  return vcl::StyleServices()->GetSystemColor(AColor);
}

void DrawThemeBorder(HDC DC, const TRect& R) {
  vcl::TCustomStyleServices* services = vcl::StyleServices();
  services->DrawElement(DC, services->GetElementDetails(vcl::teEditBorderNoScrollNormal), R);
}

bool IsThemeEnabled() { return vcl::StyleServices()->Enabled(); }

bool CanDrawThemeBorder() {
  return vcl::TStyleManager::IsCustomStyleActive() || (vcl::StyleServices()->Enabled() && IsWindos8Plus());
}

namespace detail {

bool IsWindos8Plus(DWORD Version) {
  const DWORD major = LOBYTE(LOWORD(Version)), minor = HIBYTE(LOWORD(Version));
  return major > 6 || (major == 6 && minor == 2);
}

}  // namespace detail

}  // namespace ka_utils
