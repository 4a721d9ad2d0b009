// The slide effects, which fill a displacement matrix, and the manual effects, which compose the
// frame themselves (registry rows 55 to 60).
#include <windows.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "core/ka_bitmap.h"
#include "core/ka_ui_thread.h"
#include "effects/ka_effect.h"
#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_frames.h"
#include "effects/ka_effect_pool.h"
#include "effects/ka_effect_startup.h"

namespace ka_effect::detail {

namespace {

using ka_bitmap::TkaBitmap;

// "Push" and "SlideBack" work through a picture-sized copy in every frame; one copy serves all
// frames while transitions run. A run takes it from the frame pool before its first frame
// (TakeManualScratch), so that its pages are not first touched by a frame. It belongs to the UI
// thread (core/ka_ui_thread.h).
TkaBitmap* scratch = nullptr;
const ka_ui_thread::TUiThreadMark scratchThread;
TkaBitmap& Scratch() {
  scratchThread.Touched();
  if (!scratch) scratch = new TkaBitmap();
  return *scratch;
}

// Even rows slide in from the left edge, odd rows from the right.
void InterlaceRuns(int32_t Width, int32_t, uint8_t Percent, int32_t Row, std::vector<TSlideRun>& Runs) {
  if (Percent == 0) return Runs.push_back({0, Width, 0, 0, 0});
  const int32_t offset = MulDiv(100 - Percent, Width, 100);
  Runs.push_back({0, Width, Row % 2 == 0 ? offset : -offset, Row, 255});
}

// The bottom-right corner of the new image grows out of the top-left corner.
void CornerRuns(int32_t Width, int32_t Height, uint8_t Percent, int32_t Row, std::vector<TSlideRun>& Runs) {
  const int32_t dx = MulDiv(Width - 1, Percent, 100), dy = MulDiv(Height - 1, Percent, 100);
  // Cell (i, j) shows cell (Width - 1 - dx + i, Height - 1 - dy + j) where both lie inside.
  const int32_t i1 = std::max(0, dx - (Width - 1)), i2 = std::min(dx, Width - 1);
  const int32_t j1 = std::max(0, dy - (Height - 1)), j2 = std::min(dy, Height - 1);
  if (Percent == 0 || Row < j1 || Row > j2) return Runs.push_back({0, Width, 0, 0, 0});
  if (i1 > 0) Runs.push_back({0, i1, 0, 0, 0});
  Runs.push_back({i1, i2 + 1, Width - 1 - dx + i1, Height - 1 - dy + Row, 255});
  if (i2 + 1 < Width) Runs.push_back({i2 + 1, Width, 0, 0, 0});
}

// The registered form: the whole matrix, by bands of rows.
template <TSlideRunsProc Runs>
void WholeMatrix(PkaMatrixSlide Matrix, int32_t Width, int32_t Height, uint8_t Percent) {
  if (Percent == 0) return;
  ForEachRowBand(Width, Height, [&](int32_t Top, int32_t Bottom) {
    MakeSlideRows(Runs, Matrix + ptrdiff_t(Top) * Width, Width, Height, Percent, Top, Bottom);
  });
}
constexpr TkaProcSlide ProcSlideInterlace = WholeMatrix<InterlaceRuns>;
constexpr TkaProcSlide ProcSlideCorner = WholeMatrix<CornerRuns>;

// How far a manual effect has moved: across for the horizontal directions, down for the others.
int32_t Travel(const TkaBitmap* Frame, TkaRotation Rotation, uint8_t Percent) {
  const bool vertical = Rotation == vrRotate90 || Rotation == vrRotate270;
  return MulDiv(vertical ? Frame->Height() : Frame->Width(), Percent, 100);
}

// Where the new image lies over the frame once it has travelled Pos.
vcl::TPoint NewImagePlace(const TkaBitmap* Frame, TkaRotation Rotation, int32_t Pos) {
  const int32_t W = Frame->Width(), H = Frame->Height();
  switch (Rotation) {
    case vrRotate90: return vcl::Point(0, H - Pos);
    case vrRotate180: return vcl::Point(W - Pos, 0);
    case vrRotate270: return vcl::Point(0, Pos - H);
    case vrNone: break;
  }
  return vcl::Point(Pos - W, 0);
}

// The new image slides in over the still old image.
void ProcManualSlide(TkaBitmap* SourceImage, TkaBitmap* DestImage, TkaAnimationRec* Animation, uint8_t Percent) {
  const vcl::TPoint at =
      NewImagePlace(SourceImage, Animation->Rotation(), Travel(SourceImage, Animation->Rotation(), Percent));
  DestImage->SetAlphaBlend(true);
  DrawInBands(*DestImage, *SourceImage, at.X, at.Y);
}

// Copy gets the size, the modes and (when Rows) the pixels of Image; false when it cannot take
// that size (an empty image).
bool CopyImage(const TkaBitmap& Image, TkaBitmap& Copy, bool Rows) {
  Copy.SetSize(Image.Width(), Image.Height());
  if (Copy.Width() != Image.Width() || Copy.Height() != Image.Height()) return false;
  Copy.SetTransparent(Image.Transparent());
  Copy.SetAlphaBlend(Image.AlphaBlend());
  if (Rows) std::copy(Image.Bits(), Image.Bits() + ptrdiff_t(Image.Width()) * Image.Height(), Copy.Bits());
  return true;
}

// Rows Top..Bottom - 1 of Image copied into Copy, which has its size.
void CopyRows(const TkaBitmap& Image, TkaBitmap& Copy, int32_t Top, int32_t Bottom) {
  std::copy(Image.Bits() + ptrdiff_t(Top) * Image.Width(), Image.Bits() + ptrdiff_t(Bottom) * Image.Width(),
            Copy.Bits() + ptrdiff_t(Top) * Image.Width());
}

// The new image pushes the old one out. Moves up and left read each row ahead of the write within
// the frame itself; moves down and right go through a copy. Moves across stay within rows, so a
// band of rows moves the old image and draws the new one on its own.
void ProcManualPush(TkaBitmap* SourceImage, TkaBitmap* DestImage, TkaAnimationRec* Animation, uint8_t Percent) {
  const TkaRotation rotation = Animation->Rotation();
  const int32_t Pos = Travel(SourceImage, rotation, Percent);
  const int32_t X = rotation == vrNone ? Pos : rotation == vrRotate180 ? -Pos : 0;
  const int32_t Y = rotation == vrRotate270 ? Pos : rotation == vrRotate90 ? -Pos : 0;
  TkaBitmap& temp = Scratch();
  GdiFlush();  // GDI may still be drawing into the frame
  const bool throughCopy = X > 0 || Y > 0;
  if (throughCopy && !CopyImage(*SourceImage, temp, Y != 0)) return;
  const vcl::TPoint at = NewImagePlace(SourceImage, rotation, Pos);
  DestImage->SetAlphaBlend(true);
  if (Y == 0) {
    ForEachRowBand(SourceImage->Width(), SourceImage->Height(), [&](int32_t Top, int32_t Bottom) {
      if (throughCopy) {
        CopyRows(*SourceImage, temp, Top, Bottom);
        DrawRows(temp, *SourceImage, X, 0, Top, Bottom);
      } else {
        DrawRows(*SourceImage, *SourceImage, X, 0, Top, Bottom);
      }
      DrawRows(*DestImage, *SourceImage, at.X, at.Y, Top, Bottom);
    });
    return;
  }
  if (throughCopy) temp.Draw(SourceImage, X, Y);
  else SourceImage->Draw(SourceImage, X, Y);
  DrawInBands(*DestImage, *SourceImage, at.X, at.Y);
}

// The new image, blurred with a radius that shrinks from 9 to 0 as the transition runs.
void ProcManualBlur(TkaBitmap* SourceImage, TkaBitmap* DestImage, TkaAnimationRec*, uint8_t Percent) {
  if (Percent == 0) return;
  ka_bitmap::Blur(DestImage, SourceImage, (100 - Percent) / 10);
}

// The old image slides away and uncovers the still new image. The new image's flags are set
// before it is copied, so key-colour areas are transparent from the first frame on. A band of
// rows copies the new image into the buffer, draws the old image moved onto it and draws it back
// onto the frame; moves up and down read the old image's rows of other bands, so there every band
// fills the buffer before any draws back.
void ProcManualSlideBack(TkaBitmap* SourceImage, TkaBitmap* DestImage, TkaAnimationRec* Animation,
                         uint8_t Percent) {
  const TkaRotation rotation = Animation->Rotation();
  const int32_t Pos = Travel(SourceImage, rotation, Percent);
  DestImage->SetAlphaBlend(true);
  TkaBitmap& buffer = Scratch();
  if (!CopyImage(*DestImage, buffer, false)) return;
  const int32_t X = rotation == vrNone ? -Pos : rotation == vrRotate180 ? Pos : 0;
  const int32_t Y = rotation == vrRotate90 ? -Pos : rotation == vrRotate270 ? Pos : 0;
  const int32_t W = buffer.Width();
  GdiFlush();  // GDI may still be drawing into the new image
  const auto fill = [&](int32_t Top, int32_t Bottom) {
    CopyRows(*DestImage, buffer, Top, Bottom);
    DrawRows(*SourceImage, buffer, X, Y, Top, Bottom);
  };
  const auto drawBack = [&](int32_t Top, int32_t Bottom) { DrawRows(buffer, *SourceImage, 0, 0, Top, Bottom); };
  if (Y == 0) {
    ForEachRowBand(W, buffer.Height(), [&](int32_t Top, int32_t Bottom) {
      fill(Top, Bottom);
      drawBack(Top, Bottom);
    });
  } else {
    ForEachRowBand(W, buffer.Height(), fill);
    ForEachRowBand(W, buffer.Height(), drawBack);
  }
}

}  // namespace

void MakeSlideRows(TSlideRunsProc Runs, PkaMatrixSlide Rows, int32_t Width, int32_t Height, uint8_t Percent,
                   int32_t Top, int32_t Bottom) {
  std::vector<TSlideRun> runs;
  for (int32_t j = Top; j < Bottom; ++j) {
    runs.clear();
    Runs(Width, Height, Percent, j, runs);
    for (const TSlideRun& r : runs)
      if (r.Alpha != 0)
        ka_bitmap::FillRecordsFunc(reinterpret_cast<uint8_t*>(Rows + ptrdiff_t(j - Top) * Width + r.First),
                                   r.Last - r.First, r.Alpha, uint16_t(r.X), uint16_t(r.Y));
  }
}

TSlideRunsProc SlideRunsProc(TkaProc Proc) {
  if (Proc == ToProc(ProcSlideInterlace)) return InterlaceRuns;
  if (Proc == ToProc(ProcSlideCorner)) return CornerRuns;
  return nullptr;
}

void FreeManualScratch() {
  scratchThread.Touched();
  vcl::FreeAndNil(scratch);
}

bool UsesManualScratch(TkaProc Proc, TkaRotation Rotation) {
  // Push moves up and left within the frame itself.
  if (Proc == ToProc(ProcManualPush)) return Rotation == vrNone || Rotation == vrRotate270;
  return Proc == ToProc(ProcManualSlideBack);
}

bool HasManualScratch(int32_t Width, int32_t Height) {
  scratchThread.Touched();
  return scratch && scratch->Width() == Width && scratch->Height() == Height;
}

void TakeManualScratch(TkaProc Proc, TkaRotation Rotation, const TkaBitmap& Source, const TkaBitmap& Dest) {
  if (!UsesManualScratch(Proc, Rotation)) return;
  // Push copies the old image, SlideBack the new one.
  const TkaBitmap& copied = Proc == ToProc(ProcManualPush) ? Source : Dest;
  if (HasManualScratch(copied.Width(), copied.Height())) return;
  std::unique_ptr<TkaBitmap> taken = TakeWorkFrame(copied.Width(), copied.Height());
  delete std::exchange(scratch, taken.release());
}

void RegisterSlideAndManualEffects() {
  RegisterProc(L"Interlace", pkSlide, ToProc(ProcSlideInterlace));
  RegisterProc(L"Corner", pkSlide, ToProc(ProcSlideCorner));
  RegisterProc(L"Slide", pkManual, ToProc(ProcManualSlide));
  RegisterProc(L"Push", pkManual, ToProc(ProcManualPush));
  RegisterProc(L"Blur", pkManual, ToProc(ProcManualBlur));
  ProcList->GetProcs(L"Blur")->SetFillsFrame(true);
  RegisterProc(L"SlideBack", pkManual, ToProc(ProcManualSlideBack));
}

}  // namespace ka_effect::detail
