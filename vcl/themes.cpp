/*
 * Draws controls in the active look. When a custom style is active, a private copy of it is held,
 * and every element picture is painted by code with GDI brushes: flat fills, one-pixel frames and
 * arrow glyphs. Without one, only the edit border is drawn, through visual-theme functions bound
 * from uxtheme.dll on first use; every other element reports that nothing was drawn. StyleServices
 * hands out one shared services object, and all its methods read the style copy that
 * detail::SetActiveCustomStyle replaces.
 */
#include "vcl/themes.h"

#include <algorithm>
#include <memory>

namespace vcl {

namespace {

// Owned copy of the active custom style; null means the system look. Replacing it destroys the old
// copy, so a pointer taken from ActiveCustomStyle is invalid after the next SetActiveCustomStyle.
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
    // The module is never freed, so the bound pointers stay usable for the process's life. If
    // loading fails, every pointer stays null and Active returns false.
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
    // GetProcAddress gives null for a missing export, which leaves that member null. The cast
    // through void* turns the generic FARPROC into the typed pointer.
    f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
  // Each pointer is tested before it is called. OpenThemeData is checked here so that callers may
  // use it after Active; DrawElement checks the other two itself.
  bool Active() const { return IsAppThemed && IsThemeActive && OpenThemeData && IsAppThemed() && IsThemeActive(); }
};

const TUxTheme& UxTheme() {
  // A function-local static, so the library is loaded once, on the first call, with initialisation
  // the language makes thread-safe.
  static const TUxTheme theme;
  return theme;
}

// The edit border's part and state in the system's theme data.
constexpr int kEditBorderNoScrollPart = 6;
constexpr int kEditBorderNormalState = 1;

COLORREF Rgb(TColor Color) { return static_cast<COLORREF>(ColorToRGB(Color)); }

void Fill(HDC DC, const TRect& R, TColor Color) {
  // The brush is created and deleted within the call, so no GDI object outlives the draw.
  const HBRUSH brush = CreateSolidBrush(Rgb(Color));
  FillRect(DC, AsRECT(&R), brush);
  DeleteObject(brush);
}

void Frame(HDC DC, const TRect& R, TColor Color) {
  const HBRUSH brush = CreateSolidBrush(Rgb(Color));
  FrameRect(DC, AsRECT(&R), brush);
  DeleteObject(brush);
}

enum class Direction { Up, Down, Left, Right };

// A solid triangle pointing in Dir, centred in R, drawn line by line (no smoothing, so the same
// pixels on every system).
void Arrow(HDC DC, const TRect& R, Direction Dir, TColor Color) {
  const int w = R.Right - R.Left, h = R.Bottom - R.Top;
  // For a 16x16 rectangle, size is 4, and the Up glyph's lines run from cy-2 (1 pixel wide) to
  // cy+1 (7 pixels, cx-3 to cx+3). Below 8 pixels the max keeps one line, a single pixel.
  const int size = std::max(1, std::min(w, h) / 4);  // the glyph's depth in lines
  const int cx = R.Left + w / 2, cy = R.Top + h / 2;
  const HBRUSH brush = CreateSolidBrush(Rgb(Color));
  for (int i = 0; i < size; ++i) {
    // Line i from the tip: 2i + 1 pixels long.
    RECT line{};
    switch (Dir) {
      case Direction::Up: line = {cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1}; break;
      case Direction::Down: line = {cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1}; break;
      case Direction::Left: line = {cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1}; break;
      case Direction::Right: line = {cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1}; break;
    }
    FillRect(DC, &line, brush);
  }
  DeleteObject(brush);
}

TColor Substitute(const TCustomStyle& Style, TColor Color) {
  const auto found = Style.SystemColors.find(Color);
  // A colour absent from the table comes back unchanged.
  return found == Style.SystemColors.end() ? Color : found->second;
}

void DrawScrollElement(HDC DC, const TCustomStyle& S, TThemedScrollBar Part, const TRect& R) {
  switch (Part) {
    case tsUpperTrackHorzNormal:
    case tsUpperTrackVertNormal: Fill(DC, R, S.TrackColor); return;
    case tsThumbBtnVertNormal:
    case tsThumbBtnHorzNormal: {
      Fill(DC, R, S.TrackColor);
      const bool vertical = Part == tsThumbBtnVertNormal;
      // The thumb is inset by 2 pixels across the bar and 1 along it. A vertical 17x40 thumb
      // therefore leaves a 13x38 face, with track colour showing around it.
      const TRect inner{R.Left + (vertical ? 2 : 1), R.Top + (vertical ? 1 : 2), R.Right - (vertical ? 2 : 1),
                        R.Bottom - (vertical ? 1 : 2)};
      Fill(DC, inner, S.ThumbColor);
      return;
    }
    default: break;
  }
  Fill(DC, R, S.ButtonColor);
  // Indexed by the Part ordinal. This holds only for the eight arrow parts, ordinals 0 to 7,
  // because the track and thumb parts returned above.
  static constexpr Direction kDirections[] = {Direction::Up, Direction::Up, Direction::Down, Direction::Down,
                                              Direction::Left, Direction::Left, Direction::Right, Direction::Right};
  // Each arrow direction lists Normal before Disabled, so the odd ordinals are the disabled ones:
  // tsArrowBtnUpDisabled is 1 and tsArrowBtnRightDisabled is 7.
  const bool disabled = Part % 2 == 1;
  Arrow(DC, R, kDirections[Part], disabled ? S.DisabledGlyphColor : S.GlyphColor);
}

void DrawHeaderElement(HDC DC, const TCustomStyle& S, TThemedHeader Part, const TRect& R) {
  Fill(DC, R, Part == thHeaderItemPressed ? S.PressedColor : S.HeaderColor);
  // A line under every part, and one closing each section on its right.
  Fill(DC, TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom}, S.BorderColor);
  // The rightmost item gets no closing line, so adjacent sections share a single separator.
  if (Part != thHeaderItemRightNormal) Fill(DC, TRect{R.Right - 1, R.Top, R.Right, R.Bottom}, S.BorderColor);
}

void DrawComboElement(HDC DC, const TCustomStyle& S, TThemedComboBox Part, const TRect& R) {
  switch (Part) {
    case tcBorderNormal:
    // A disabled border is framed in the disabled glyph colour; the style has no separate disabled
    // border colour.
    case tcBorderDisabled: Frame(DC, R, Part == tcBorderNormal ? S.BorderColor : S.DisabledGlyphColor); return;
    case tcDropDownButtonNormal:
    case tcDropDownButtonDisabled:
      Fill(DC, R, S.ButtonColor);
      Arrow(DC, R, Direction::Down, Part == tcDropDownButtonNormal ? S.GlyphColor : S.DisabledGlyphColor);
      return;
  }
}

}  // namespace

// ---- Built-in style --------------------------------------------------------------------------

const TCustomStyle& NightStyle() {
  // Built once. Fields not set here keep the TCustomStyle defaults.
  static const TCustomStyle style = [] {
    TCustomStyle s;
    s.Name = L"Kaleidra Night";
    s.SystemColors = {
        {clWindow, static_cast<TColor>(0x2B2B2B)},    {clWindowText, static_cast<TColor>(0xE6E6E6)},
        {clBtnFace, static_cast<TColor>(0x3A3A3A)},   {clBtnText, static_cast<TColor>(0xF0F0F0)},
        {clHighlight, static_cast<TColor>(0x9C5A1E)}, {clHighlightText, static_cast<TColor>(0xFFFFFF)},
    };
    s.BorderColor = static_cast<TColor>(0x5C5C5C);
    return s;
  }();
  return style;
}

// ---- Style services --------------------------------------------------------------------------

String TCustomStyleServices::Name() const { return active_style ? active_style->Name : detail::kSystemStyleName; }

// A custom style counts as enabled even when the system themes are off.
bool TCustomStyleServices::Enabled() const { return active_style || UxTheme().Active(); }

TColor TCustomStyleServices::GetSystemColor(TColor Color) const {
  return active_style ? Substitute(*active_style, Color) : Color;
}

bool TCustomStyleServices::DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R,
                                       const TRect* Clip) const {
  if (active_style) {
    // SaveDC and RestoreDC bracket the drawing, so the clip intersection does not stay on the
    // caller's DC.
    const int saved = SaveDC(DC);
    if (Clip) IntersectClipRect(DC, Clip->Left, Clip->Top, Clip->Right, Clip->Bottom);
    // Element families drawn by code report true; the only refusal here is an edit part other than
    // the border.
    bool drawn = true;
    switch (Details.Element) {
      case teEdit:
        if (Details.Part == teEditBorderNoScrollNormal) Frame(DC, R, active_style->BorderColor);
        else drawn = false;
        break;
      case teScrollBar: DrawScrollElement(DC, *active_style, static_cast<TThemedScrollBar>(Details.Part), R); break;
      case teHeader: DrawHeaderElement(DC, *active_style, static_cast<TThemedHeader>(Details.Part), R); break;
      case teComboBox: DrawComboElement(DC, *active_style, static_cast<TThemedComboBox>(Details.Part), R); break;
    }
    RestoreDC(DC, saved);
    return drawn;
  }
  // In the system look, only the edit border is drawn.
  if (Details.Element != teEdit || Details.Part != teEditBorderNoScrollNormal) return false;
  const TUxTheme& ux = UxTheme();
  if (!ux.Active() || !ux.DrawThemeBackground || !ux.CloseThemeData) return false;
  // A null window opens the "EDIT" class data without tying it to any control.
  const HANDLE theme = ux.OpenThemeData(nullptr, L"EDIT");
  if (!theme) return false;
  const bool drawn = SUCCEEDED(ux.DrawThemeBackground(theme, DC, kEditBorderNoScrollPart, kEditBorderNormalState,
                                                      AsRECT(&R), Clip ? AsRECT(Clip) : nullptr));
  // The theme handle is opened and closed on each call; none is cached.
  ux.CloseThemeData(theme);
  return drawn;
}

TCustomStyleServices* StyleServices() {
  // One instance shared by all callers; it holds no state of its own.
  static TCustomStyleServices services;
  return &services;
}

namespace detail {

const TCustomStyle* ActiveCustomStyle() { return active_style.get(); }

void SetActiveCustomStyle(const TCustomStyle* Style) {
  // Copying means the caller's style object need not outlive this call.
  active_style = Style ? std::make_unique<TCustomStyle>(*Style) : nullptr;
}

}  // namespace detail

}  // namespace vcl
