/*
 * Draws every demo picture in code. Scenes are painted pixel by pixel into a TkaBitmap through
 * Picture and a paint function, then get a GDI letter and full alpha; masks, markers and faces are
 * drawn into 32-bit platform bitmaps; the splash and the orb get per-pixel alpha written into
 * their scan lines after GDI drawing and are handed back as PNG images. Sizes in the scenes scale
 * from the 168 by 104 design size, and GdiFlush comes before any pixel GDI wrote is read.
 */
#include "demo/pictures.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using ka_bitmap::TkaBitmap;
using ka_bitmap::TkaColor;

// The scenes are designed at this size and scaled to the one asked for.
constexpr int kDesignW = 168, kDesignH = 104;

void DrawBigLetter(TkaBitmap& Bitmap, const wchar_t* Letter, vcl::TColor Colour, int X) {
  vcl::TCanvas* canvas = Bitmap.Canvas();
  canvas->Font()->SetName(L"Arial");
  // A negative height asks GDI for character height; 104 pixels high gives 72, 92 gives 72*92/104
  // = 63.
  canvas->Font()->SetHeight(-72 * Bitmap.Height() / kDesignH);
  canvas->Font()->SetStyle(vcl::TFontStyles{vcl::fsBold});
  canvas->Font()->SetColor(Colour);
  HDC dc = canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, X, 10 * Bitmap.Height() / kDesignH, Letter, 1);
}

// 0xFFRRGGBB between two colours, at T of 255.
TkaColor Mix(TkaColor A, TkaColor B, int T) {
  // Alpha stays FF; each channel moves linearly with integer division, e.g. 30 towards 120 at T
  // 128 gives 30 + 90*128/255 = 75.
  TkaColor c = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = (A >> shift) & 0xFF, b = (B >> shift) & 0xFF;
    c |= TkaColor(a + (b - a) * T / 255) << shift;
  }
  return c;
}

// A picture whose pixel (x, y) is Paint(x, y).
template <class F>
std::unique_ptr<TkaBitmap> Picture(int Width, int Height, F Paint) {
  auto b = std::make_unique<TkaBitmap>();
  b->SetSize(Width, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) b->Bits()[y * Width + x] = Paint(x, y);
  return b;
}

// A 32-bit platform bitmap of that size, cleared to Colour.
std::unique_ptr<vcl::TBitmap> Bitmap32(int Width, int Height, vcl::TColor Colour) {
  auto b = std::make_unique<vcl::TBitmap>();
  // 32 bits per pixel lets callers write whole uint32 pixels through ScanLine.
  b->SetPixelFormat(vcl::pf32bit);
  b->SetSize(Width, Height);
  b->Canvas()->Brush()->SetColor(Colour);
  b->Canvas()->FillRect(vcl::Rect(0, 0, Width, Height));
  return b;
}

void CentredText(vcl::TCanvas* Canvas, const vcl::String& Text, const RECT& Box, int Height, vcl::TColor Colour) {
  Canvas->Font()->SetName(L"Arial");
  Canvas->Font()->SetHeight(-Height);
  Canvas->Font()->SetStyle(vcl::TFontStyles{vcl::fsBold});
  Canvas->Font()->SetColor(Colour);
  HDC dc = Canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  RECT r = Box;
  // DT_VCENTER takes effect only with DT_SINGLELINE; DT_NOPREFIX keeps an ampersand from becoming
  // an underline.
  DrawTextW(dc, Text.c_str(), int(Text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Distance of (X, Y) outside a rounded rectangle inset by Inset with corner Radius (negative inside).
double RoundRectDistance(double X, double Y, double W, double H, double Inset, double Radius) {
  // The point is clamped to the rectangle of corner centres; the distance to it minus Radius is
  // the distance to the rounded edge. With W = H = 100, Inset 10, Radius 20, point (5, 50) clamps
  // to (30, 50) and gives 25 - 20 = 5. Points deeper inside than Radius all give -Radius.
  const double cx = std::clamp(X, Inset + Radius, W - Inset - Radius);
  const double cy = std::clamp(Y, Inset + Radius, H - Inset - Radius);
  return std::hypot(X - cx, Y - cy) - Radius;
}

}  // namespace

void MakeOpaque(TkaBitmap& Bitmap) {
  GdiFlush();  // GDI may still be writing text into the pixels
  const size_t count = size_t(Bitmap.Width()) * Bitmap.Height();
  // Forces alpha to FF on every pixel, whatever painting or GDI text left there.
  for (size_t i = 0; i < count; ++i) Bitmap.Bits()[i] |= 0xFF000000u;
}

// Index i names TMaskShape(i), the order the Transitions page relies on.
const wchar_t* const kMaskShapeNames[kMaskShapeCount] = {L"Rings", L"Diagonal", L"Blinds", L"Spiral"};

std::unique_ptr<TkaBitmap> SkyPicture(int W, int H) {
  // At 220 by 140: ground 107, sun centre (162, 48), radius 35.
  const int ground = 80 * H / kDesignH, sunX = 124 * W / kDesignW, sunY = 36 * H / kDesignH;
  const int sunR = 26 * H / kDesignH;
  auto b = Picture(W, H, [&](int x, int y) {
    if (y >= ground) return TkaColor(0xFF2E7D32);
    if ((x - sunX) * (x - sunX) + (y - sunY) * (y - sunY) < sunR * sunR) return TkaColor(0xFFFFD232);
    // Only rows above ground reach here, so T runs from 0 at the top to just under 255.
    return Mix(0xFF1E3C8C, 0xFF78B4F0, y * 255 / ground);
  });
  DrawBigLetter(*b, L"A", RGB(255, 255, 255), 18 * W / kDesignW);
  MakeOpaque(*b);
  return b;
}

std::unique_ptr<TkaBitmap> StripesPicture(int W, int H) {
  // The floors of 1 keep the modulo and stripe from reaching zero on tiny widths; at 150 wide the
  // period is 25 and the stripe 5.
  const int period = std::max(1, 28 * W / kDesignW), stripe = std::max(1, 6 * W / kDesignW);
  auto b = Picture(W, H, [&](int x, int) {
    if (x % period < stripe) return TkaColor(0xFFFFE0B0);
    // The floor keeps a one-pixel-wide picture from dividing by zero.
    return Mix(0xFFF09030, 0xFFB02020, x * 255 / std::max(1, W - 1));
  });
  DrawBigLetter(*b, L"B", RGB(40, 20, 90), 92 * W / kDesignW);
  MakeOpaque(*b);
  return b;
}

std::unique_ptr<vcl::TBitmap> ToBitmap(TkaBitmap& Picture) {
  auto b = std::make_unique<vcl::TBitmap>();
  b->Assign(&Picture);
  return b;
}

std::unique_ptr<vcl::TBitmap> TransitionMask(TMaskShape Shape, int Size) {
  auto mask = Bitmap32(Size, Size, vcl::clBlack);
  const double half = Size / 2.0, pi = 3.14159265358979;
  for (int y = 0; y < Size; ++y) {
    auto* row = static_cast<uint32_t*>(mask->ScanLine(y));
    for (int x = 0; x < Size; ++x) {
      // r is scaled so a corner is 1, half the diagonal being half times root two.
      const double dx = x - half, dy = y - half, r = std::hypot(dx, dy) / (half * std::sqrt(2.0));
      double level = 0;  // 0..1: the pixel's turn
      switch (Shape) {
        case msRings: {
          const int h = Size / 2, d2 = (x - h) * (x - h) + (y - h) * (y - h);
          // Level 1 at the centre, 0 at a corner (d2 = 2h squared); for Size 64, pixel (32, 0)
          // gives d2 1024 and level 128/255, about one half.
          level = (255 - std::min(255, d2 * 255 / (h * h * 2))) / 255.0;
          break;
        }
        // 0 at the top left rising to 1 at the bottom right.
        case msDiagonal: level = double(x + y) / (2 * (Size - 1)); break;
        // For Size 64 each 16-row band ramps from 0 to 0.8 downwards, plus up to 0.2 from left to
        // right.
        case msBlinds: level = double(y % (Size / 4)) / (Size / 4 - 1) * 0.8 + double(x) / Size * 0.2; break;
        // The angle from 0 to 1 around the centre plus r, wrapped to below 1, makes the level
        // climb both around and outwards, so equal greys lie on spiral arms.
        case msSpiral: level = std::fmod((std::atan2(dy, dx) + pi) / (2 * pi) + r, 1.0); break;
      }
      // The clamp bounds the level and the added half rounds it to the nearest grey.
      const uint32_t grey = uint32_t(std::clamp(level, 0.0, 1.0) * 255 + 0.5);
      // Equal red, green and blue with opaque alpha.
      row[x] = 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
  }
  return mask;
}

std::unique_ptr<vcl::TBitmap> BadgeMask(int W, int H) {
  auto mask = Bitmap32(W, H, vcl::clBlack);
  vcl::TCanvas* c = mask->Canvas();
  c->Brush()->SetColor(vcl::clWhite);
  c->Pen()->SetColor(vcl::clWhite);
  // The rounded body starts a sixth of the height down, so the round tab above it sticks out.
  c->RoundRect(0, H / 6, W, H, H / 3, H / 3);
  c->Ellipse(W / 2 - H / 4, 0, W / 2 + H / 4, H / 2);  // the round tab on top
  return mask;
}

std::unique_ptr<vcl::TPngImage> SplashPicture(int W, int H) {
  auto card = Bitmap32(W, H, RGB(20, 40, 90));
  vcl::TCanvas* c = card->Canvas();
  for (int y = 0; y < H; ++y) {  // a deep blue to teal wash
    // One line per row: green 40 to 120 and blue 90 to 150 down the card.
    c->Pen()->SetColor(RGB(20, 40 + 80 * y / H, 90 + 60 * y / H));
    c->MoveTo(0, y);
    c->LineTo(W, y);
  }
  // The title fills the top two thirds; the subtitle's band overlaps it, from half to five sixths
  // down.
  CentredText(c, L"Kaleidra", RECT{0, 0, W, H * 2 / 3}, H / 4, RGB(255, 255, 255));
  CentredText(c, L"layered splash, fading in and out", RECT{0, H / 2, W, H * 5 / 6}, H / 14, RGB(190, 225, 255));
  GdiFlush();
  const double edge = H / 8.0;  // the soft rim over which the card fades to nothing
  for (int y = 0; y < H; ++y) {
    auto* row = static_cast<uint32_t*>(card->ScanLine(y));
    for (int x = 0; x < W; ++x) {
      const double d = RoundRectDistance(x + 0.5, y + 0.5, W, H, edge, H / 6.0);
      // 0.92 inside the inset rounded rectangle, fading linearly to 0 over the rim: halfway across
      // the rim gives 0.46.
      const double alpha = d <= 0 ? 0.92 : std::max(0.0, 0.92 * (1 - d / edge));
      // The colour bytes are kept and only alpha is replaced; afDefined then marks the alpha as
      // meaningful.
      row[x] = (row[x] & 0xFFFFFFu) | uint32_t(alpha * 255) << 24;
    }
  }
  card->SetAlphaFormat(vcl::afDefined);
  auto png = std::make_unique<vcl::TPngImage>();
  png->Assign(card.get());
  return png;
}

std::unique_ptr<vcl::TBitmap> PillPicture(int W, int H, vcl::TColor Colour, const vcl::String& Caption) {
  auto face = Bitmap32(W, H, vcl::clWhite);
  vcl::TCanvas* c = face->Canvas();
  c->Brush()->SetColor(Colour);
  c->Pen()->SetColor(RGB(40, 40, 40));
  // Corner size equal to the height makes the ends fully round.
  c->RoundRect(0, 0, W, H, H, H);
  CentredText(c, Caption, RECT{0, 0, W, H}, H * 2 / 5, vcl::clWhite);
  return face;
}


std::unique_ptr<vcl::TBitmap> MarkerPicture(int Size, bool Lit) {
  // clFuchsia is the colour the image list masks out; an unlit marker's brush is also fuchsia, so
  // only its ring remains.
  auto marker = Bitmap32(Size, Size, vcl::clFuchsia);
  vcl::TCanvas* c = marker->Canvas();
  c->Pen()->SetColor(Lit ? RGB(255, 200, 90) : RGB(130, 150, 180));
  c->Brush()->SetColor(Lit ? RGB(255, 200, 90) : vcl::clFuchsia);
  const int inset = Size / 4;
  c->Ellipse(inset, inset, Size - inset, Size - inset);
  return marker;
}


std::unique_ptr<vcl::TPngImage> OrbPicture(int Size, vcl::TColor Colour, wchar_t Letter) {
  auto orb = Bitmap32(Size, Size, Colour);
  const int r = GetRValue(Colour), g = GetGValue(Colour), b = GetBValue(Colour);
  // Drawn in pure white before shading so the loop can tell letter pixels from the orb's colour.
  CentredText(orb->Canvas(), vcl::String(1, Letter), RECT{0, 0, Size, Size}, Size / 2, vcl::clWhite);
  GdiFlush();
  const double radius = Size / 2.0 - 1;
  for (int y = 0; y < Size; ++y) {
    auto* row = static_cast<uint32_t*>(orb->ScanLine(y));
    for (int x = 0; x < Size; ++x) {
      const double dx = x + 0.5 - Size / 2.0, dy = y + 0.5 - Size / 2.0, d = std::hypot(dx, dy);
      // Antialiased rim: alpha 1 up to radius - 0.5, 0 beyond radius + 0.5; for Size 32 the radius
      // is 15 and a pixel centred at 15 gets 0.5.
      const double alpha = std::clamp(radius - d + 0.5, 0.0, 1.0);
      // A light from the upper left: brighter towards it, darker at the rim.
      const double light = std::clamp(1.15 - (std::hypot(dx + Size / 5.0, dy + Size / 5.0) / Size), 0.4, 1.0);
      const bool text = (row[x] & 0xFFFFFFu) == 0xFFFFFFu;
      // Letter pixels stay white; the rest are the colour scaled by the light, between 0.4 and 1.
      const int cr = text ? 255 : int(r * light), cg = text ? 255 : int(g * light), cb = text ? 255 : int(b * light);
      row[x] = uint32_t(alpha * 255) << 24 | uint32_t(cr) << 16 | uint32_t(cg) << 8 | uint32_t(cb);
    }
  }
  orb->SetAlphaFormat(vcl::afDefined);
  auto png = std::make_unique<vcl::TPngImage>();
  png->Assign(orb.get());
  return png;
}

}  // namespace demo
