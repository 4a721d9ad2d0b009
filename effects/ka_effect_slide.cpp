// The slide effects, which fill a displacement matrix, and the manual effects, which compose the
// frame themselves (registry rows 55 to 60).
#include <windows.h>

#include <algorithm>
#include <memory>

#include "core/ka_bitmap.h"
#include "effects/ka_effect.h"
#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_frames.h"
#include "effects/ka_effect_internal.h"

namespace ka_effect::detail {

namespace {

using ka_bitmap::TkaBitmap;

// "Push" and "SlideBack" work through a picture-sized copy in every frame; one copy serves all
// frames while transitions run.
TkaBitmap* scratch = nullptr;
TkaBitmap& Scratch() {
  if (!scratch) scratch = new TkaBitmap();
  return *scratch;
}

// Count cells from Row on show the cells (X, Y), (X + 1, Y), ... of the new image.
void ShowRow(PkaMatrixSlide Row, int32_t Count, int32_t X, int32_t Y) {
  ka_bitmap::FillRecordsFunc(reinterpret_cast<uint8_t*>(Row), Count, 255, uint16_t(X), uint16_t(Y));
}

// Even rows slide in from the left edge, odd rows from the right.
void ProcSlideInterlace(PkaMatrixSlide Matrix, int32_t Width, int32_t Height, uint8_t Percent) {
  if (Percent == 0) return;
  const int32_t offset = MulDiv(100 - Percent, Width, 100);
  ForEachRowBand(Width, Height, [&](int32_t Top, int32_t Bottom) {
    for (int32_t j = Top; j < Bottom; ++j) ShowRow(Matrix + ptrdiff_t(j) * Width, Width, j % 2 == 0 ? offset : -offset, j);
  });
}

// The bottom-right corner of the new image grows out of the top-left corner.
void ProcSlideCorner(PkaMatrixSlide Matrix, int32_t Width, int32_t Height, uint8_t Percent) {
  if (Percent == 0) return;
  const int32_t dx = MulDiv(Width - 1, Percent, 100), dy = MulDiv(Height - 1, Percent, 100);
  // Cell (i, j) shows cell (Width - 1 - dx + i, Height - 1 - dy + j) where both lie inside.
  const int32_t i1 = std::max(0, dx - (Width - 1)), i2 = std::min(dx, Width - 1);
  const int32_t j1 = std::max(0, dy - (Height - 1)), j2 = std::min(dy, Height - 1);
  ForEachRowBand(Width, j2 - j1 + 1, [&](int32_t Top, int32_t Bottom) {
    for (int32_t j = j1 + Top; j < j1 + Bottom; ++j)
      ShowRow(Matrix + ptrdiff_t(j) * Width + i1, i2 - i1 + 1, Width - 1 - dx + i1, Height - 1 - dy + j);
  });
}

// How far a manual effect has moved: across for the horizontal directions, down for the others.
int32_t Travel(const TkaBitmap* Frame, TkaRotation Rotation, uint8_t Percent) {
  const bool vertical = Rotation == vrRotate90 || Rotation == vrRotate270;
  return MulDiv(vertical ? Frame->Height() : Frame->Width(), Percent, 100);
}

// The new image drawn over the frame where it has travelled to, with its alpha.
void DrawTravelled(TkaBitmap* Frame, TkaBitmap* NewImage, TkaRotation Rotation, int32_t Pos) {
  const int32_t W = Frame->Width(), H = Frame->Height();
  NewImage->SetAlphaBlend(true);
  switch (Rotation) {
    case vrNone: return DrawInBands(*NewImage, *Frame, Pos - W, 0);
    case vrRotate90: return DrawInBands(*NewImage, *Frame, 0, H - Pos);
    case vrRotate180: return DrawInBands(*NewImage, *Frame, W - Pos, 0);
    case vrRotate270: return DrawInBands(*NewImage, *Frame, 0, Pos - H);
  }
}

// The new image slides in over the still old image.
void ProcManualSlide(TkaBitmap* SourceImage, TkaBitmap* DestImage, TkaAnimationRec* Animation, uint8_t Percent) {
  DrawTravelled(SourceImage, DestImage, Animation->Rotation(), Travel(SourceImage, Animation->Rotation(), Percent));
}

// The new image pushes the old one out. Moves up and left read each row ahead of the write within
// the frame itself; moves down and right go through a copy.
void ProcManualPush(TkaBitmap* SourceImage, TkaBitmap* DestImage, TkaAnimationRec* Animation, uint8_t Percent) {
  const TkaRotation rotation = Animation->Rotation();
  const int32_t Pos = Travel(SourceImage, rotation, Percent);
  if (rotation == vrNone || rotation == vrRotate270) {
    TkaBitmap& temp = Scratch();
    temp.Assign(SourceImage);
    if (rotation == vrNone) DrawInBands(temp, *SourceImage, Pos, 0);
    else DrawInBands(temp, *SourceImage, 0, Pos);
  } else if (rotation == vrRotate90) {
    SourceImage->Draw(SourceImage, 0, -Pos);
  } else {
    SourceImage->Draw(SourceImage, -Pos, 0);
  }
  DrawTravelled(SourceImage, DestImage, rotation, Pos);
}

// The new image, blurred with a radius that shrinks from 9 to 0 as the transition runs.
void ProcManualBlur(TkaBitmap* SourceImage, TkaBitmap* DestImage, TkaAnimationRec*, uint8_t Percent) {
  if (Percent == 0) return;
  SourceImage->Assign(DestImage);
  ka_bitmap::Blur(SourceImage, (100 - Percent) / 10);
}

// The old image slides away and uncovers the still new image. The new image's flags are set
// before it is copied, so key-colour areas are transparent from the first frame on.
void ProcManualSlideBack(TkaBitmap* SourceImage, TkaBitmap* DestImage, TkaAnimationRec* Animation,
                         uint8_t Percent) {
  const int32_t Pos = Travel(SourceImage, Animation->Rotation(), Percent);
  DestImage->SetAlphaBlend(true);
  TkaBitmap& buffer = Scratch();
  buffer.Assign(DestImage);
  switch (Animation->Rotation()) {
    case vrNone: SourceImage->Draw(&buffer, -Pos, 0); break;
    case vrRotate90: SourceImage->Draw(&buffer, 0, -Pos); break;
    case vrRotate180: SourceImage->Draw(&buffer, Pos, 0); break;
    case vrRotate270: SourceImage->Draw(&buffer, 0, Pos); break;
  }
  buffer.Draw(SourceImage, 0, 0);
}

}  // namespace

void FreeManualScratch() { vcl::FreeAndNil(scratch); }

void RegisterSlideAndManualEffects() {
  RegisterProc(L"Interlace", pkSlide, ToProc(ProcSlideInterlace));
  RegisterProc(L"Corner", pkSlide, ToProc(ProcSlideCorner));
  RegisterProc(L"Slide", pkManual, ToProc(ProcManualSlide));
  RegisterProc(L"Push", pkManual, ToProc(ProcManualPush));
  RegisterProc(L"Blur", pkManual, ToProc(ProcManualBlur));
  RegisterProc(L"SlideBack", pkManual, ToProc(ProcManualSlideBack));
}

}  // namespace ka_effect::detail
