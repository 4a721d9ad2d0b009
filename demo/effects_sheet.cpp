// The contact sheet of every effect. Each effect plays in an animation slot driven tick by tick
// on a stopped clock, so a tick adds exactly the timer interval and frames land on exact
// percentages whatever the machine's speed.
#include "demo/effects_sheet.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/ka_bitmap.h"
#include "demo/screenshot.h"
#include "effects/ka_effect.h"
#include "vcl/graphics.h"

namespace {

using ka_bitmap::TkaBitmap;
using ka_effect::TkaAnimationRec;

constexpr int kFrameW = 168, kFrameH = 104;
constexpr int kLabelW = 230, kGap = 6, kRowH = kFrameH + 2 * kGap, kHeaderH = 28;
constexpr int kPercents[] = {25, 50, 75};
constexpr int kRunTime = 400;  // ms: 25 % is five ticks of 20 ms
constexpr int kColumns = 2;    // the rows are laid out in two columns to keep the sheet viewable
constexpr int kEntryW = kLabelW + 3 * (kFrameW + kGap) + 2 * kGap;
constexpr ka_bitmap::TkaColor kSheetColour = 0xFFF4F4F4, kLabelColour = 0xFF202020;

int64_t StoppedClock() { return 0; }

void MakeOpaque(TkaBitmap& Bitmap) {
  GdiFlush();  // GDI may still be writing text into the pixels
  const size_t count = size_t(Bitmap.Width()) * Bitmap.Height();
  for (size_t i = 0; i < count; ++i) Bitmap.Bits()[i] |= 0xFF000000u;
}

void DrawBigLetter(TkaBitmap& Bitmap, const wchar_t* Letter, vcl::TColor Colour, int X) {
  vcl::TCanvas* canvas = Bitmap.Canvas();
  canvas->Font()->SetName(L"Arial");
  canvas->Font()->SetHeight(-72);
  canvas->Font()->SetStyle(vcl::TFontStyles{vcl::fsBold});
  canvas->Font()->SetColor(Colour);
  HDC dc = canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, X, 10, Letter, 1);
}

// 0xFFRRGGBB between two colours, at T of 255.
ka_bitmap::TkaColor Mix(ka_bitmap::TkaColor A, ka_bitmap::TkaColor B, int T) {
  ka_bitmap::TkaColor c = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = (A >> shift) & 0xFF, b = (B >> shift) & 0xFF;
    c |= ka_bitmap::TkaColor(a + (b - a) * T / 255) << shift;
  }
  return c;
}

// A picture of the frame's size whose pixel (x, y) is Paint(x, y).
template <class F>
std::unique_ptr<TkaBitmap> Picture(F Paint) {
  auto b = std::make_unique<TkaBitmap>();
  b->SetSize(kFrameW, kFrameH);
  for (int y = 0; y < kFrameH; ++y)
    for (int x = 0; x < kFrameW; ++x) b->Bits()[y * kFrameW + x] = Paint(x, y);
  return b;
}

// The old picture: a blue sky, a sun, green ground and the letter A.
std::unique_ptr<TkaBitmap> OldPicture() {
  auto b = Picture([](int x, int y) {
    if (y >= 80) return ka_bitmap::TkaColor(0xFF2E7D32);
    if ((x - 124) * (x - 124) + (y - 36) * (y - 36) < 26 * 26) return ka_bitmap::TkaColor(0xFFFFD232);
    return Mix(0xFF1E3C8C, 0xFF78B4F0, y * 255 / 80);
  });
  DrawBigLetter(*b, L"A", RGB(255, 255, 255), 18);
  MakeOpaque(*b);
  return b;
}

// The new picture: an orange to red ramp with pale stripes and the letter B.
std::unique_ptr<TkaBitmap> NewPicture() {
  auto b = Picture([](int x, int) {
    if (x % 28 < 6) return ka_bitmap::TkaColor(0xFFFFE0B0);
    return Mix(0xFFF09030, 0xFFB02020, x * 255 / (kFrameW - 1));
  });
  DrawBigLetter(*b, L"B", RGB(40, 20, 90), 92);
  MakeOpaque(*b);
  return b;
}

// The mask of the bitmap transition: rings from the centre outwards, in the blue byte.
std::unique_ptr<vcl::TBitmap> RingMask() {
  auto mask = std::make_unique<vcl::TBitmap>();
  mask->SetSize(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int d2 = (x - 32) * (x - 32) + (y - 32) * (y - 32);
      const int blue = 255 - std::min(255, d2 * 255 / (32 * 32 * 2));
      mask->Canvas()->SetPixel(x, y, RGB(blue, blue, blue));
    }
  return mask;
}

void DrawText(TkaBitmap& Sheet, const vcl::String& Text, const RECT& Box, int Height, UINT Format) {
  vcl::TCanvas* canvas = Sheet.Canvas();
  canvas->Font()->SetName(L"Arial");
  canvas->Font()->SetHeight(-Height);
  canvas->Font()->SetStyle(vcl::TFontStyles{});
  canvas->Font()->SetColor(RGB(32, 32, 32));
  HDC dc = canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  RECT r = Box;
  DrawTextW(dc, Text.c_str(), int(Text.size()), &r, Format);
}

// Plays Animation in a slot on the stopped clock and copies the frames at 25, 50 and 75 % into
// the sheet's row at (X, Y).
void RenderRow(TkaBitmap& Sheet, int X, int Y, TkaAnimationRec& Animation, const vcl::String& Label) {
  Sheet.FillRect(vcl::Rect(X, Y + 1, X + kEntryW - kGap, Y + kRowH - 1), 0xFFFFFFFF);
  DrawText(Sheet, Label, RECT{X + kGap, Y + kGap, X + kLabelW, Y + kRowH - kGap}, 15,
           DT_LEFT | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
  auto source = OldPicture(), dest = NewPicture();  // frames rewrite the new picture's alpha
  TkaBitmap frame;
  frame.SetSize(kFrameW, kFrameH);
  frame.Clear(0xFF000000);
  const int32_t slot =
      ka_effect::StartMultiAnimation(frame.Canvas(), 0, 0, source.get(), dest.get(), &Animation, -1);
  int ticks = 0;
  for (int column = 0; column < 3 && ka_effect::IsAnimating(slot); ++column) {
    const int wantedTicks = kPercents[column] * kRunTime / 100 / int(ka_effect::TimerInterval);
    while (ticks < wantedTicks && ka_effect::IsAnimating(slot)) {
      ka_effect::detail::DoMultiTimer();
      ++ticks;
    }
    GdiFlush();
    frame.Draw(&Sheet, X + kLabelW + kGap + column * (kFrameW + kGap), Y + kGap);
  }
  ka_effect::StopMultiAnimation(slot, false);
}

}  // namespace

bool SaveEffectsSheet(const wchar_t* path) {
  ka_effect::TkaProcList* list = ka_effect::ProcList;
  if (!list) return false;
  const int rows = list->Count() + 1;
  const int rowsPerColumn = (rows + kColumns - 1) / kColumns;
  TkaBitmap sheet;
  sheet.SetSize(kColumns * kEntryW + kGap, kHeaderH + rowsPerColumn * kRowH + kGap);
  sheet.Clear(kSheetColour);
  for (int c = 0; c < kColumns; ++c)
    for (int p = 0; p < 3; ++p) {
      const int x = c * kEntryW + kGap + kLabelW + kGap + p * (kFrameW + kGap);
      DrawText(sheet, vcl::IntToStr(kPercents[p]) + L" %", RECT{x, 4, x + kFrameW, kHeaderH}, 15,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

  ka_effect::detail::SetCounterReader(StoppedClock);
  TkaAnimationRec animation(nullptr);
  animation.SetTime(kRunTime);
  auto mask = RingMask();
  for (int row = 0; row < rows; ++row) {
    const bool bitmapRow = row == rows - 1;
    const vcl::String name = bitmapRow ? ka_effect::SBitmap : list->Items(row)->Name();
    animation.SetEffect(name);
    if (bitmapRow) animation.SetBitmap(mask.get());
    const int x = (row / rowsPerColumn) * kEntryW + kGap, y = kHeaderH + (row % rowsPerColumn) * kRowH;
    RenderRow(sheet, x, y, animation, name);
  }
  ka_effect::detail::SetCounterReader(nullptr);
  MakeOpaque(sheet);
  return SavePixelsAsPng(sheet.Bits(), sheet.Width(), sheet.Height(), path);
}
