// Text on a canvas: drawing with format flags, turned by a quarter turn, and measuring. All of it
// goes through the wide forms of the platform's text calls.
#include "core/ka_bitmap.h"
#include "core/ka_canvas_text.h"
#include "core/ka_utils_geometry.h"
#include "core/ka_winapi.h"

namespace ka_utils {

using ka_bitmap::TkaBitmap;
using vcl::TCanvas;

namespace {

// Systems without wide text calls end the text at its first NUL.
std::wstring PlatformText(const std::wstring& AText) {
  if (ka_winapi::IsWinNT()) return AText;
  return AText.substr(0, AText.find(L'\0'));
}

SIZE TextExtent(TCanvas* Canvas, const std::wstring& AText) {
  SIZE size{};
  GetTextExtentPoint32W(Canvas->Handle(), AText.c_str(), static_cast<int>(AText.size()), &size);
  return size;
}

}  // namespace

int32_t DrawText(TCanvas* ACanvas, const std::wstring& AText, TRect& Bounds, uint32_t Flag) {
  const HDC dc = ACanvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  const std::wstring text = PlatformText(AText);
  return ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), reinterpret_cast<RECT*>(&Bounds), Flag);
}

int32_t DrawText(TCanvas* ACanvas, const std::wstring& AText, int32_t X, int32_t Y) {
  TRect bounds = vcl::Rect(X, Y, X + TextWidth(ACanvas, AText, 0), Y + TextHeight(ACanvas, AText));
  return DrawText(ACanvas, AText, bounds, 0);
}

int32_t DrawVerticalText(TCanvas* Canvas, const std::wstring& AText, const TRect& Bounds, uint32_t Flag,
                         bool FromTop) {
  const int32_t W = RectWidth(Bounds), H = RectHeight(Bounds);
  if (W <= 0 || H <= 0) return 0;
  // The text is drawn level into a buffer of the turned size, then each inked pixel is moved to
  // its place in the upright buffer.
  TkaBitmap horz, vert;
  horz.SetSize(H, W);
  horz.Clear(ka_bitmap::kaTransparentVar);
  vert.SetSize(W, H);
  vert.Clear(ka_bitmap::kaTransparentVar);
  int32_t result;
  {
    TCanvas level;
    level.Font()->Assign(Canvas->Font());
    level.SetHandle(horz.DC());
    TRect r = vcl::Rect(0, 0, H, W);
    result = DrawText(&level, AText, r, Flag);
    level.SetHandle(nullptr);
  }
  GdiFlush();
  for (int32_t y = 0; y < W; ++y) {
    const ka_bitmap::TkaColor* row = horz.GetScanLine(y);
    for (int32_t x = 0; x < H; ++x) {
      if (row[x] == ka_bitmap::kaTransparentVar) continue;
      if (FromTop)
        vert.SetPixel(W - 1 - y, x, row[x]);
      else
        vert.SetPixel(y, H - 1 - x, row[x]);
    }
  }
  vert.SetTransparent(true);
  vert.Draw(Canvas->Handle(), Bounds.Left, Bounds.Top);
  return result;
}

int32_t TextWidth(TCanvas* Canvas, const std::wstring& AText, int32_t Flags) {
  if (Flags == 0) return TextExtent(Canvas, AText).cx;
  // Measured as drawn: the wide text itself, with the caller's flags.
  RECT r{0, 0, 0, 0};
  ::DrawTextW(Canvas->Handle(), AText.c_str(), static_cast<int>(AText.size()), &r,
              static_cast<UINT>(Flags) | DT_CALCRECT);
  return r.right;
}

int32_t TextHeight(TCanvas* Canvas, const std::wstring& AText) { return TextExtent(Canvas, AText).cy; }

}  // namespace ka_utils
