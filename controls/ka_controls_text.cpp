// Text with a blurred shadow or glow, and text with a fading reflection.
#include <algorithm>
#include <initializer_list>

#include "controls/ka_controls_draw.h"
#include "core/ka_canvas_text.h"
#include "core/ka_utils_geometry.h"

namespace ka_controls {

using ka_bitmap::TkaColor;
using vcl::TPoint;

namespace {

// A working bitmap whose canvas draws in Canvas's font, in red, on a clear brush.
void PrepareSilhouette(TkaBitmap& B, TCanvas* Canvas) {
  TCanvas* canvas = B.Canvas();
  canvas->Font()->Assign(Canvas->Font());
  canvas->Font()->SetColor(vcl::clRed);
  canvas->Brush()->SetStyle(vcl::bsClear);
}

// The part of R that lies in Canvas's clip box grown by Margin; all of R where there is no clip box.
TRect VisiblePart(TCanvas* Canvas, const TRect& R, int32_t Margin) {
  RECT clip{};
  if (GetClipBox(Canvas->Handle(), &clip) == ERROR) return R;
  InflateRect(&clip, Margin, Margin);
  return vcl::Rect(std::max<int32_t>(R.Left, clip.left), std::max<int32_t>(R.Top, clip.top),
                   std::min<int32_t>(R.Right, clip.right), std::min<int32_t>(R.Bottom, clip.bottom));
}

// The text drawn in red at each offset from its place in the working bitmap, blurred, coloured
// and drawn under the text itself.
void DrawBlurredText(TCanvas* Canvas, const TRect& ARect, const String& Text, uint32_t Flags,
                     int32_t ShadowDistance, uint32_t ShadowColor, int32_t BlurRadius,
                     std::initializer_list<TPoint> Stamps) {
  const int32_t radius = std::max(BlurRadius, 0);
  // The blurred text in Canvas's coordinates, and the part of it that can show: what lies in the
  // clip box or within the blur's reach of it (a huge label paints a small part at a time).
  const TRect whole = vcl::Bounds(ARect.Left + ShadowDistance - radius, ARect.Top + ShadowDistance - radius,
                                  detail::GrownBy(ka_utils::RectWidth(ARect), radius),
                                  detail::GrownBy(ka_utils::RectHeight(ARect), radius));
  const TRect part = VisiblePart(Canvas, whole, radius);
  TkaBitmap B;
  B.SetSize(std::max(ka_utils::RectWidth(part), 0), std::max(ka_utils::RectHeight(part), 0));
  if (!B.Empty()) {
    PrepareSilhouette(B, Canvas);
    const int32_t dx = whole.Left - part.Left, dy = whole.Top - part.Top;
    const int32_t w = ka_utils::RectWidth(whole), h = ka_utils::RectHeight(whole);
    for (TPoint stamp : Stamps) {
      TRect r = vcl::Rect(dx + radius + stamp.X, dy + radius + stamp.Y, dx + w - radius + stamp.X, dy + h - radius + stamp.Y);
      ka_utils::DrawText(B.Canvas(), Text, r, Flags);
    }
    GdiFlush();
    ka_bitmap::Blur(&B, radius);
    detail::ColourByRed(&B, ShadowColor);
    B.Draw(Canvas, part.Left, part.Top);
  }
  Canvas->Brush()->SetStyle(vcl::bsClear);
  TRect r = ARect;
  ka_utils::DrawText(Canvas, Text, r, Flags);
}

}  // namespace

void DrawEffectText(TCanvas* Canvas, const TRect& ARect, const String& Text, uint32_t Flags,
                    int32_t ShadowDistance, uint32_t ShadowColor, int32_t BlurRadius) {
  DrawBlurredText(Canvas, ARect, Text, Flags, ShadowDistance, ShadowColor, BlurRadius, {{0, 0}});
}

void DrawEffectText2(TCanvas* Canvas, const TRect& ARect, const String& Text, uint32_t Flags,
                     int32_t ShadowDistance, uint32_t ShadowColor, int32_t BlurRadius) {
  DrawBlurredText(Canvas, ARect, Text, Flags, ShadowDistance, ShadowColor, BlurRadius,
                  {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}});
}

void DrawReflectionText(TCanvas* Canvas, const TRect& ARect, const String& Text, uint32_t Flags,
                        int32_t ReflectionOffset, uint32_t ReflectionColor) {
  // Columns do not mix here, so only those in the clip box are made (a huge label paints a small
  // part at a time); every row is, since where the mirror image lies depends on the text's height.
  const TRect visible = VisiblePart(Canvas, ARect, 0);
  const int32_t left = visible.Left, right = visible.Right;
  TkaBitmap B;
  B.SetSize(std::max(right - left, 0), std::max(ka_utils::RectHeight(ARect), 0));
  if (!B.Empty()) {
    PrepareSilhouette(B, Canvas);
    // The text laid out across the whole width, as on the canvas; the bitmap holds its visible part.
    TRect R = vcl::Bounds(ARect.Left - left, 0, ka_utils::RectWidth(ARect), B.Height());
    ka_utils::DrawText(B.Canvas(), Text, R, Flags);
    ka_utils::DrawText(B.Canvas(), Text, R, Flags | DT_CALCRECT);
    TRect R1 = ARect;
    ka_utils::DrawText(Canvas, Text, R1, Flags | DT_CALCRECT);
    GdiFlush();
    const int32_t text_height = R.Bottom - R.Top;
    if (text_height > 0) {
      const TkaColor colour = ka_bitmap::FromRGB(ReflectionColor) & 0x00FFFFFF;
      for (int32_t j = 0; j < B.Height(); ++j) {
        TkaColor* row = B.GetScanLine(j);
        if (j < R.Top || j > R.Bottom) {
          std::fill_n(row, B.Width(), TkaColor{0});
          continue;
        }
        // Nothing above 30 % of the text's height, then rising to 0.7 at its bottom edge.
        const float fade = std::max(static_cast<float>(0.7 - double(R.Bottom - j + R.Top) / text_height), 0.0f);
        for (int32_t x = 0; x < B.Width(); ++x) {
          const float red = static_cast<float>((row[x] >> 16) & 0xFF);
          row[x] = static_cast<TkaColor>(static_cast<int32_t>(red * fade)) << 24 | colour;
        }
      }
    }
    B.FlipVert();
    B.SetAlphaBlend(true);
    B.Draw(Canvas, left, R1.Bottom - (B.Height() - R.Bottom) + ReflectionOffset);
  }
  Canvas->Brush()->SetStyle(vcl::bsClear);
  TRect r = ARect;
  ka_utils::DrawText(Canvas, Text, r, Flags);
}

}  // namespace ka_controls
