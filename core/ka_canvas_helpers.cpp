// Drawing helpers on a canvas: shapes in one colour, gradients, halftone fills, translucent
// rectangles, icons, glyph shadows, frame-control glyphs and arrow marks. They set the canvas's
// pen and brush and leave them so.
#include <vector>

#include "core/ka_bitmap.h"
#include "core/ka_canvas_helpers.h"
#include "core/ka_regions.h"
#include "core/ka_utils_geometry.h"
#include "core/ka_utils_platform.h"
#include "vcl/scope.h"
#include "vcl/sysutils.h"

namespace ka_utils {

using ka_bitmap::TkaBitmap;
using ka_bitmap::TkaColor;
using vcl::TCanvas;
using vcl::TColor;

namespace {

void SolidPen(TCanvas* Canvas, TColor Color) {
  Canvas->Pen()->SetStyle(vcl::psSolid);
  Canvas->Pen()->SetColor(Color);
}

void SolidBrush(TCanvas* Canvas, TColor Color) {
  Canvas->Brush()->SetStyle(vcl::bsSolid);
  Canvas->Brush()->SetColor(Color);
}

void ClearBrush(TCanvas* Canvas) { Canvas->Brush()->SetStyle(vcl::bsClear); }

// Channel Begin + I / Steps of the way to End, rounded half to even.
int32_t Blend(int32_t Begin, int32_t End, int32_t I, int32_t Steps) {
  return vcl::Round((static_cast<double>(I) * (End - Begin) * 255 / Steps + Begin * 255.0) / 255);
}

TColor BlendRGB(TColor Begin, TColor End, int32_t I, int32_t Steps) {
  // Takes the red, green and blue bytes of a $00BBGGRR colour at shifts 0, 8 and 16. The high byte
  // is dropped, so a system colour has to be resolved before it gets here.
  auto channel = [&](int shift) { return Blend((Begin >> shift) & 0xFF, (End >> shift) & 0xFF, I, Steps); };
  return static_cast<TColor>(RGB(channel(0), channel(8), channel(16)));
}

// A TkaBitmap drawn on the canvas's context; the blend kernels leave the MMX state to us.
void DrawOnCanvas(TkaBitmap& Bitmap, TCanvas* Canvas, int32_t X, int32_t Y) {
  // The canvas takes no part beyond lending its context; its pen and brush are not touched.
  Bitmap.Draw(Canvas->Handle(), X, Y);
  EMMS();
}

// Canvas::Polygon takes a vector here, so the span's points are copied into one.
std::vector<TPoint> PointList(std::span<const TPoint> Points) { return {Points.begin(), Points.end()}; }

// The canvas's brush takes the checkerboard as its pattern while Draw runs, then a plain solid
// brush of Color, so that it never keeps a pattern whose bitmap is gone.
template <typename TDraw>
void WithHalftoneBrush(TCanvas* Canvas, TColor Color, TColor HalfColor, TDraw Draw) {
  // pattern and solid are declared before plain, so plain's restore runs before either is
  // destroyed. The brush gives up the pattern bitmap before that bitmap goes away, even if Draw
  // throws.
  vcl::TBitmap pattern;
  detail::PaintHalftone(pattern, Color, HalfColor);
  Canvas->Brush()->SetBitmap(&pattern);
  vcl::TBrush solid;
  solid.SetColor(Color);
  vcl::ScopeExit plain([&] { Canvas->Brush()->Assign(&solid); });
  Draw();
}

}  // namespace

void MoveTo(TCanvas* Canvas, int32_t X, int32_t Y) { Canvas->MoveTo(X, Y); }

void LineTo(TCanvas* Canvas, int32_t X, int32_t Y, TColor Color) {
  SolidPen(Canvas, Color);
  Canvas->LineTo(X, Y);
}

void DrawRect(TCanvas* Canvas, const TRect& Rect, TColor Color) {
  ClearBrush(Canvas);
  SolidPen(Canvas, Color);
  Canvas->Rectangle(Rect);
}

void DrawRect(TCanvas* Canvas, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, TColor Color) {
  DrawRect(Canvas, vcl::Rect(ALeft, ATop, ARight, ABottom), Color);
}

void DrawFocusRect(TCanvas* Canvas, const TRect& Rect, TColor Color) {
  SolidBrush(Canvas, Color);
  Canvas->DrawFocusRect(Rect);
}

void FillRect(TCanvas* Canvas, const TRect& Rect, TColor Color) {
  SolidBrush(Canvas, Color);
  Canvas->FillRect(Rect);
}

void FillRect(TCanvas* Canvas, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, TColor Color) {
  FillRect(Canvas, vcl::Rect(ALeft, ATop, ARight, ABottom), Color);
}

void FillRect(HDC DC, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, TColor Color) {
  // The context gets its own objects, colours and modes back.
  const int saved = SaveDC(DC);
  {
    TCanvas canvas;
    canvas.SetHandle(DC);
    FillRect(&canvas, ALeft, ATop, ARight, ABottom, Color);
    // The canvas is detached from DC before its scope ends, so it no longer holds the caller's
    // context when destroyed.
    canvas.SetHandle(nullptr);
  }
  RestoreDC(DC, saved);
}

void FillEllipse(TCanvas* Canvas, const TRect& Rect, TColor Color) {
  SolidBrush(Canvas, Color);
  // The pen is left clear for the caller's later drawing, so a following outline call must set its
  // own pen style.
  Canvas->Pen()->SetStyle(vcl::psClear);
  Canvas->Ellipse(Rect);
}

void FillEllipse(TCanvas* Canvas, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, TColor Color) {
  FillEllipse(Canvas, vcl::Rect(ALeft, ATop, ARight, ABottom), Color);
}

void DrawRoundRect(TCanvas* Canvas, const TRect& ARect, int32_t Radius, TColor Color) {
  ClearBrush(Canvas);
  SolidPen(Canvas, Color);
  Canvas->RoundRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, Radius, Radius);
}

void FillRoundRect(TCanvas* Canvas, const TRect& ARect, int32_t Radius, TColor Color) {
  SolidBrush(Canvas, Color);
  Canvas->Pen()->SetColor(Canvas->Brush()->Color());
  Canvas->RoundRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, Radius, Radius);
}

void DrawPolygon(TCanvas* Canvas, std::span<const TPoint> Points, TColor Color) {
  ClearBrush(Canvas);
  SolidPen(Canvas, Color);
  Canvas->Polygon(PointList(Points));
}

void FillPolygon(TCanvas* Canvas, std::span<const TPoint> Points, TColor Color) {
  SolidBrush(Canvas, Color);
  SolidPen(Canvas, Color);
  Canvas->Polygon(PointList(Points));
}

void DrawEdge(TCanvas* Canvas, const TRect& Rect, TColor RaisedColor, TColor SunkenColor) {
  ClearBrush(Canvas);
  SolidPen(Canvas, RaisedColor);
  // For (0,0,10,10), the raised pen draws column 0 from y 8 up to y 1, then row 0 from x 0 to 8.
  // LineTo leaves out the end point.
  Canvas->MoveTo(Rect.Left, Rect.Bottom - 2);
  Canvas->LineTo(Rect.Left, Rect.Top);
  Canvas->LineTo(Rect.Right - 1, Rect.Top);
  SolidPen(Canvas, SunkenColor);
  // The sunken pen draws column 9 from y 0 to 8, then row 9 from x 9 down to 0. The corner pixel
  // (0,9) therefore goes to SunkenColor.
  Canvas->MoveTo(Rect.Right - 1, Rect.Top);
  Canvas->LineTo(Rect.Right - 1, Rect.Bottom - 1);
  Canvas->LineTo(Rect.Left - 1, Rect.Bottom - 1);
}

void DrawEdge(TCanvas* Canvas, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, TColor RaisedColor,
              TColor SunkenColor) {
  DrawEdge(Canvas, vcl::Rect(ALeft, ATop, ARight, ABottom), RaisedColor, SunkenColor);
}

void FillGradientRect(TCanvas* Canvas, const TRect& ARect, TColor BeginColor, TColor EndColor, bool Vertical) {
  if (IsRectEmpty(ARect)) return;
  const int32_t extent = Vertical ? RectHeight(ARect) : RectWidth(ARect);
  const int32_t start = Vertical ? ARect.Top : ARect.Left;
  // One band per pixel up to 255 bands. For example, extent 510 gives 255 bands, each 2 pixels
  // wide, since MulDiv(i, 510, 255) is 2i.
  const int32_t colors = std::min(255, extent);
  // Resolved here so that BlendRGB sees plain RGB bytes rather than system-colour codes.
  const TColor begin = vcl::ColorToRGB(BeginColor), end = vcl::ColorToRGB(EndColor);
  Canvas->Brush()->SetStyle(vcl::bsSolid);
  // i reaches colors, but that band starts at start + extent. After the intersection it is empty
  // and skipped, which is why EndColor itself is never painted.
  for (int32_t i = 0; i <= colors; ++i) {
    const int32_t from = start + MulDiv(i, extent, colors), to = start + MulDiv(i + 1, extent, colors);
    TRect band = Vertical ? vcl::Rect(ARect.Left, from, ARect.Right, to) : vcl::Rect(from, ARect.Top, to, ARect.Bottom);
    if (i == 0 || i == colors) band = ka_bitmap::detail::IntersectRects(band, ARect);
    if (IsRectEmpty(band)) continue;
    Canvas->Brush()->SetColor(BlendRGB(begin, end, i, colors));
    Canvas->FillRect(band);
  }
}

void FillRadialGradientRect(TCanvas* Canvas, const TRect& Rect, TColor BeginColor, TColor EndColor, TPoint Pos) {
  const int32_t W = RectWidth(Rect), H = RectHeight(Rect);
  if (W <= 0 || H <= 0) return;
  constexpr int32_t kBands = 50;
  const HDC dc = Canvas->Handle();
  // Clipped to Rect within whatever clip the caller had, which is given back afterwards.
  const HRGN saved = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 only when the context has a clip region. With 0 or -1, the restore below
  // selects no region, which removes the clip entirely.
  const bool hadClip = GetClipRgn(dc, saved) == 1;
  IntersectClipRect(dc, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  vcl::ScopeExit unclip([&] {
    SelectClipRgn(dc, hadClip ? saved : nullptr);
    DeleteObject(saved);
  });
  const int32_t len = W > H ? W : H;
  // Pos is in percent of the rectangle. Pos (50,50) on a 200x100 rectangle gives dx 100 and dy 50,
  // so the ellipses centre on the rectangle's middle.
  const int32_t dx = vcl::Round(W * static_cast<double>(Pos.X) / 100);
  const int32_t dy = vcl::Round(H * static_cast<double>(Pos.Y) / 100);
  // Drawn from the largest ellipse down, each smaller one covering the last. For len 200, i 50
  // gives size 2 * MulDiv(51, 200, 50) = 408, and i 0 gives 8.
  for (int32_t i = kBands; i >= 0; --i) {
    const int32_t size = 2 * MulDiv(i + 1, len, kBands);
    const int32_t left = Rect.Left - size / 2 + dx, top = Rect.Top - size / 2 + dy;
    FillEllipse(Canvas, vcl::Rect(left, top, left + size, top + size), BlendRGB(BeginColor, EndColor, i, kBands));
  }
}

void FillHalftoneRect(TCanvas* Canvas, TRect ARect, TColor Color, TColor HalfColor) {
  // Only Left and Top are raised. The emptiness test comes after, so a rectangle lying wholly at
  // negative coordinates ends up empty and draws nothing.
  ARect.Left = std::max(ARect.Left, 0);
  ARect.Top = std::max(ARect.Top, 0);
  if (IsRectEmpty(ARect)) return;
  WithHalftoneBrush(Canvas, Color, HalfColor, [&] { Canvas->FillRect(ARect); });
}

void FillHalftonePolygon(TCanvas* Canvas, std::span<const TPoint> Points, TColor Color, TColor HalfColor) {
  WithHalftoneBrush(Canvas, Color, HalfColor, [&] {
    Canvas->Pen()->SetStyle(vcl::psClear);
    Canvas->Polygon(PointList(Points));
  });
}

void FillAlphaRect(TCanvas* Canvas, const TRect& ARect, TColor Color, int32_t Alpha) {
  if (IsRectEmpty(ARect)) return;
  TkaBitmap layer;
  layer.SetSize(RectWidth(ARect), RectHeight(ARect));
  // The cast keeps only Alpha's low byte, so 256 acts as 0.
  layer.Clear(ka_bitmap::kaColor(Color, static_cast<uint8_t>(Alpha)));
  layer.SetAlphaBlend(true);
  DrawOnCanvas(layer, Canvas, ARect.Left, ARect.Top);
}

void DrawIcon(HDC DC, const TRect& ARect, HICON AIcon) {
  if (AIcon == nullptr) return;
  TRect r = vcl::Rect(0, 0, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  // The cell is the size of a small icon, centred on ARect. DrawIconEx with widths 0 and no
  // DI_DEFAULTSIZE then draws the icon at its own size from the cell's top-left.
  RectCenter(r, ARect);
  DrawIconEx(DC, r.Left, r.Top, AIcon, 0, 0, 0, nullptr, DI_NORMAL);
}

void DrawIcon(HDC DC, const TRect& ARect, vcl::TIcon* AIcon) {
  if (AIcon != nullptr) DrawIcon(DC, ARect, AIcon->Handle());
}

void DrawIcon(TCanvas* Canvas, const TRect& ARect, HICON AIcon) {
  if (AIcon != nullptr) DrawIcon(Canvas->Handle(), ARect, AIcon);
}

void DrawIcon(TCanvas* Canvas, const TRect& ARect, vcl::TIcon* AIcon) {
  if (AIcon != nullptr && AIcon->Handle() != nullptr) DrawIcon(Canvas->Handle(), ARect, AIcon->Handle());
}

void DrawGlyphShadow(TCanvas* Canvas, int32_t X, int32_t Y, TkaBitmap* Glyph, TColor Color) {
  if (Glyph == nullptr || Glyph->Empty()) return;
  TkaBitmap shadow;
  shadow.Assign(Glyph);
  shadow.SetAlphaBlend(true);
  shadow.CheckingTransparent(ka_bitmap::kaTransparentVar);
  const TkaColor tint = ka_bitmap::kaColor(Color, 100);
  TkaColor* p = shadow.Bits();
  // The pixel count is formed in 64 bits so that Width * Height cannot overflow int32_t. A pixel
  // whose alpha byte is 0 stays as it is; each other pixel is replaced whole by tint.
  for (int64_t i = 0, n = static_cast<int64_t>(shadow.Width()) * shadow.Height(); i < n; ++i)
    if ((p[i] >> 24) != 0) p[i] = tint;
  DrawOnCanvas(shadow, Canvas, X, Y);
}

void DrawFrameControlGlyph(TCanvas* Canvas, const TRect& ARect, uint32_t AType, uint32_t AStyle, TColor Color) {
  if (IsRectEmpty(ARect)) return;
  TkaBitmap glyph;
  glyph.SetSize(RectWidth(ARect), RectHeight(ARect));
  RECT whole{0, 0, glyph.Width(), glyph.Height()};
  ::DrawFrameControl(glyph.DC(), &whole, AType, AStyle);
  // The platform may batch its drawing. The flush makes the frame control's pixels present in Bits
  // before they are read directly below.
  GdiFlush();
  const TkaColor ink = ka_bitmap::kaColor(Color, 255);
  TkaColor* p = glyph.Bits();
  for (int64_t i = 0, n = static_cast<int64_t>(glyph.Width()) * glyph.Height(); i < n; ++i)
    p[i] = p[i] == 0 ? ink : ka_bitmap::kaTransparentVar;
  glyph.SetTransparent(true);
  DrawOnCanvas(glyph, Canvas, ARect.Left, ARect.Top);
}

void DrawArrowImage(TCanvas* Cnvs, const TRect& R, TColor Color, int32_t Code) {
  // Only the pen's colour is set; its style and width stay as earlier calls left them.
  Cnvs->Pen()->SetColor(Color);
  // Integer halves, so for an R 10 wide starting at 0, cx is 5.
  const int32_t cx = RectWidth(R) / 2 + R.Left, cy = RectHeight(R) / 2 + R.Top;
  auto line = [Cnvs](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Cnvs->MoveTo(x1, y1);
    Cnvs->LineTo(x2, y2);
  };
  switch (Code) {
    case 1:
      // Vertical strokes widen to the right. i 0 is the single pixel (cx-2, cy), and i 3 runs from
      // cy-3 to cy+3 at x cx+1, giving a point facing left.
      for (int32_t i = 0; i <= 3; ++i) line(cx - 2 + i, cy - i, cx - 2 + i, cy + i + 1);
      break;
    case 2:
      // Mirror of the left arrow: the one-pixel tip is at cx+2 and the 7-pixel base at cx-1.
      for (int32_t i = 3; i >= 0; --i) line(cx + 2 - i, cy + i, cx + 2 - i, cy - i - 1);
      break;
    case 3:
      // Horizontal strokes that widen downwards, from the tip at row cy-2 to the 7-pixel base at
      // row cy+1.
      for (int32_t i = 0; i <= 3; ++i) line(cx - i, cy - 2 + i, cx + i + 1, cy - 2 + i);
      break;
    case 4:
      // Widening upwards, from the tip at row cy+2 to the base at row cy-1.
      for (int32_t i = 3; i >= 0; --i) line(cx - i, cy + 2 - i, cx + i + 1, cy + 2 - i);
      break;
    default:
      break;
  }
}

}  // namespace ka_utils
