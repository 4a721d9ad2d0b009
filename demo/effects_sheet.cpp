// The contact sheet of every effect. Each effect plays in an animation slot driven tick by tick
// on a stopped clock, so a tick adds exactly the timer interval and frames land on exact
// percentages whatever the machine's speed.
#include "demo/effects_sheet.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/ka_bitmap.h"
#include "demo/pictures.h"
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
  auto source = demo::SkyPicture(kFrameW, kFrameH), dest = demo::StripesPicture(kFrameW, kFrameH);  // frames rewrite the new picture's alpha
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
  auto mask = demo::TransitionMask(demo::msRings);
  for (int row = 0; row < rows; ++row) {
    const bool bitmapRow = row == rows - 1;
    const vcl::String name = bitmapRow ? ka_effect::SBitmap : list->Items(row)->Name();
    animation.SetEffect(name);
    if (bitmapRow) animation.SetBitmap(mask.get());
    const int x = (row / rowsPerColumn) * kEntryW + kGap, y = kHeaderH + (row % rowsPerColumn) * kRowH;
    RenderRow(sheet, x, y, animation, name);
  }
  ka_effect::detail::SetCounterReader(nullptr);
  demo::MakeOpaque(sheet);
  return SavePixelsAsPng(sheet.Bits(), sheet.Width(), sheet.Height(), path);
}
