// The animation slots: reservation, start, stop, the shared timer's tick and one frame of a slot.
#include <windows.h>

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "core/ka_utils_platform.h"
#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_fade.h"
#include "effects/ka_effect_frames.h"
#include "effects/ka_effect_pool.h"
#include "effects/ka_effect_registry.h"
#include "effects/ka_effect_slots.h"
#include "effects/ka_effect_startup.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/scope.h"

namespace ka_effect {

namespace {

using ka_bitmap::TkaBitmap;
using detail::TkaSlotRun;

struct TkaMultiAniRec {
  std::shared_ptr<TkaSlotRun> Run;  // set exactly while the slot runs
  bool Drawing = false;             // a frame of this slot is being composed further up the stack
  bool Reserved = false;            // belongs to a control; never handed out by FindIndex
  float CurTime = 0;                // ms since the start
  int64_t FirstFrameAt = 0;         // the counter at the run's first frame
  bool Framed = false;              // the run has drawn its first frame
  bool Animating() const { return Run != nullptr; }
};

std::array<TkaMultiAniRec, MaxAni + 1> MultiAniArray;

vcl::TTimer* MultiTimer = nullptr;
// Lets the frame memory go once no slot has run for a while (ka_effect_pool.h).
vcl::TTimer* QuietTimer = nullptr;
// When the quiet interval was last counted afresh (GetTickCount64).
uint64_t QuietSince = 0;

// Blocking waits now serving messages: a slot that stops while one waits wakes the thread, so a
// wait (or an idle loop nested in a handler) sleeping for the next message re-checks at once.
int BlockingWaits = 0;
// The shared timer's first tick after a start on an idle timer has not come yet. The system may
// take half a tick for it however short its interval; a blocking wait serves it itself.
bool FirstTickDue = false;

// When the shared timer last ticked or started (GetTickCount64). The system serves posted
// messages before any timer's, so under a load of them the ticks never come: a blocking wait
// gives them itself once they are two intervals late.
uint64_t LastTick = 0;

bool TicksHeldBack() {
  return MultiTimer && MultiTimer->Enabled() && GetTickCount64() - LastTick >= 2 * TimerInterval;
}

// The shared timer's tick: the ones after it come every TimerInterval.
void MultiTimerTick() {
  FirstTickDue = false;
  LastTick = GetTickCount64();
  MultiTimer->SetInterval(TimerInterval);
  detail::DoMultiTimer(true);
}

detail::TFrameThreads FrameThreads = detail::TFrameThreads::BeforeTicks;
// How long after it is due the frames' threads look out for the next tick: a tick comes late by
// the main thread's own wake and the messages before it.
constexpr int64_t kReadyAfter = 5000;  // microseconds

// The system's own clock, which tests do not stop.
int64_t RealCounter() {
  LARGE_INTEGER value;
  QueryPerformanceCounter(&value);
  return value.QuadPart;
}

int64_t MicrosecondsSince(int64_t From) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return (RealCounter() - From) * 1000000 / frequency.QuadPart;
}

// The pixels of the largest frame of the running slots (0: none runs).
int64_t RunningCells() {
  int64_t cells = 0;
  for (const TkaMultiAniRec& r : MultiAniArray)
    if (r.Animating() && r.Run->ResultImage)
      cells = std::max(cells, int64_t(r.Run->ResultImage->Width()) * r.Run->ResultImage->Height());
  return cells;
}

// The frames' threads look out for work from FromMicroseconds to UntilMicroseconds from now,
// for the largest frame running; with none running they rest.
void KeepWorkersReady(int64_t FromMicroseconds, int64_t UntilMicroseconds) {
  if (FrameThreads == detail::TFrameThreads::Sleeping) return;
  detail::KeepFrameWorkersReady(RunningCells(), FromMicroseconds, UntilMicroseconds);
}

bool ValidIndex(int32_t AIndex) { return AIndex >= 0 && AIndex <= MaxAni; }

bool HasPixels(const TkaBitmap* Bitmap) {
  return Bitmap && int64_t(Bitmap->Width()) * Bitmap->Height() > 0;
}

int32_t FindIndex() {
  for (int32_t i = 0; i <= MaxAni; ++i)
    if (!MultiAniArray[i].Animating() && !MultiAniArray[i].Reserved) return i;
  return -1;
}

bool TimerEnabled() {
  return std::any_of(MultiAniArray.begin(), MultiAniArray.end(),
                     [](const TkaMultiAniRec& r) { return r.Animating(); });
}

void UpdateTimer() {
  if (MultiTimer) {
    const bool running = TimerEnabled();
    // A start on an idle timer gets its first frame at the first chance rather than a whole
    // interval later; the ticks after it come every TimerInterval.
    if (running && !MultiTimer->Enabled()) {
      MultiTimer->SetInterval(1);
      FirstTickDue = true;
      LastTick = GetTickCount64();
    }
    MultiTimer->SetEnabled(running);
    FirstTickDue = FirstTickDue && running;
  }
  if (!TimerEnabled()) KeepWorkersReady(0, 0);  // the frames' threads rest
  // Restarted by every stop, so the interval counts from the last run's end.
  detail::QuietAgain();
}

// The start's settings, through the setters so that no later division meets a zero.
std::unique_ptr<TkaAnimationRec> CopySettings(const TkaAnimationRec& A) {
  auto s = std::make_unique<TkaAnimationRec>(nullptr);
  s->SetEffect(A.Effect());
  s->SetEnabled(A.Enabled());
  s->SetTime(A.Time());
  s->SetResolution(A.Resolution());
  s->SetTileCount(A.TileCount());
  s->SetRotation(A.Rotation());
  return s;
}

// The cells of a run's matrix over a Width x Height image (the settings clamped).
std::pair<int32_t, int32_t> MatrixSize(int32_t Width, int32_t Height, const TkaAnimationRec& Settings) {
  const int32_t Res = Settings.Resolution(), TC = Settings.TileCount();
  return {Width / Res / TC + 1, Height / Res / TC + 1};
}

// What a run keeps its matrix in: bytes for the fade patterns and the bitmap's mask, slide cells
// for the slides; the manual effects compose without one.
enum class TMatrix { None, Bytes, Slides };
TMatrix MatrixOf(bool BitmapTransition, TkaProcKind Kind) {
  if (BitmapTransition || Kind == pkFade) return TMatrix::Bytes;
  return Kind == pkSlide ? TMatrix::Slides : TMatrix::None;
}

// The registry item the effect name plays; the random choice draws among all registered effects.
TkaProcItem* ChooseEffect(const vcl::String& Effect) {
  if (!ProcList) return nullptr;
  if (Effect == SRandomSelection) {
    vcl::Randomize();
    if (ProcList->Count() == 0) return nullptr;
    return ProcList->GetProcs(ProcList->Items(vcl::Random(ProcList->Count()))->Name());
  }
  return ProcList->GetProcs(Effect);
}

// The mask of the bitmap transition: the blue byte of Mask stretched over W x H cells (laid out
// H wide for the quarter turns).
void LoadBitmapMask(TkaSlotRun& Run, vcl::TBitmap* Mask) {
  const int32_t W = Run.MatrixWidth, H = Run.MatrixHeight;
  const bool turned = Run.Settings->Rotation() == vrRotate90 || Run.Settings->Rotation() == vrRotate270;
  vcl::TBitmap picture;
  picture.SetSize(turned ? H : W, turned ? W : H);
  picture.Canvas()->StretchDraw(vcl::Rect(0, 0, picture.Width(), picture.Height()), Mask);
  TkaBitmap pixels;
  pixels.Assign(&picture);
  const size_t cells = size_t(W) * H;
  if (size_t(pixels.Width()) * pixels.Height() < cells) throw vcl::EOutOfResources(L"Cannot read the transition bitmap");
  for (size_t k = 0; k < cells; ++k) Run.CopyMatrixFade[k] = uint8_t(pixels.Bits()[k]);
}

// A run ready to play, or nil when the start plays nothing.
std::shared_ptr<TkaSlotRun> PrepareRun(vcl::TCanvas* ACanvas, int32_t AX, int32_t AY, TkaBitmap* ASourceImage,
                                       TkaBitmap* ADestImage, TkaAnimationRec* AAnimation) {
  if (!AAnimation || !HasPixels(ASourceImage) || !HasPixels(ADestImage)) return nullptr;
  auto run = std::make_shared<TkaSlotRun>();
  run->Settings = CopySettings(*AAnimation);
  run->Caller = AAnimation;
  run->CallerWatch.emplace(AAnimation);
  run->BitmapTransition = AAnimation->Effect() == SBitmap;
  if (!run->BitmapTransition) {
    const TkaProcItem* item = ChooseEffect(AAnimation->Effect());
    if (!item || !item->Proc()) return nullptr;
    run->Kind = item->Kind();
    run->Proc = item->Proc();
    run->FillsFrame = item->FillsFrame();
  }
  run->SourceImage = ASourceImage;
  run->DestImage = ADestImage;
  run->Canvas = ACanvas;
  run->X = AX;
  run->Y = AY;
  run->ResultImage = detail::TakeFrame(ASourceImage->Width(), ASourceImage->Height());
  detail::StartFrameWorkers(ASourceImage->Width(), ASourceImage->Height());

  const auto [W, H] = MatrixSize(ASourceImage->Width(), ASourceImage->Height(), *run->Settings);
  run->MatrixWidth = W;
  run->MatrixHeight = H;
  const size_t cells = size_t(W) * H;
  // A turned pattern and a bitmap's mask are kept whole; the frame's matrix is made from them
  // a few rows at a time, in room the first frame takes.
  switch (MatrixOf(run->BitmapTransition, run->Kind)) {
    case TMatrix::Bytes:
      if (run->BitmapTransition || run->Settings->Rotation() != vrNone) run->CopyMatrixFade = detail::TakeBytes(cells);
      else run->MatrixFade = detail::TakeBytes(cells);
      break;
    case TMatrix::Slides:
      if (!detail::SlideRunsOfRun(*run)) run->MatrixSlide = detail::TakeSlides(cells);
      break;
    case TMatrix::None: break;
  }
  // What the frames keep between them is made (or waited for, when made ahead) before the first
  // frame, which the user waits for.
  if (run->BitmapTransition) LoadBitmapMask(*run, AAnimation->Bitmap());
  else if (run->Kind == pkFade) detail::MakeFadeTables(run->Proc, W, H);
  if (run->Kind == pkManual) detail::TakeManualScratch(run->Proc, run->Settings->Rotation(), *ASourceImage, *ADestImage);
  return run;
}

// Percent of the run reached at CurTime, rounded halves to even, at most 100.
uint8_t PercentAt(float CurTime, int32_t Time) {
  const double p = static_cast<double>(CurTime) / Time * 100;
  return p >= 100 ? 100 : static_cast<uint8_t>(std::max(0, vcl::Round(p)));
}

void Compose(TkaSlotRun& Run, uint8_t Percent) {
  if (Run.BitmapTransition) return detail::CalcFrameBitmap(Run, Percent);
  switch (Run.Kind) {
    case pkFade: return detail::CalcFrameFade(Run, Percent);
    case pkSlide: return detail::CalcFrameSlide(Run, Percent);
    case pkManual: return detail::CalcFrameManual(Run, Percent);
  }
}

// The run's last frame, with the new image drawn over it, handed to its end frame. A new image of
// another size than the frame, or one drawn with a key colour (which a window's blitter may match
// otherwise than the bitmap's), is left to its caller to draw.
void KeepEnd(TkaSlotRun& Run) {
  TkaBitmap& frame = *Run.ResultImage;
  TkaBitmap& dest = *Run.DestImage;
  if (dest.Width() != frame.Width() || dest.Height() != frame.Height() || (dest.Transparent() && !dest.AlphaBlend()))
    return;
  GdiFlush();  // the frame may still be on its way to the canvas
  detail::DrawInBands(dest, frame);
  Run.End->Frame = std::move(Run.ResultImage);
  Run.End->DestImage = &dest;
}

void DrawMultiAnimation(int32_t AIndex, bool OnTime) {
  TkaMultiAniRec& slot = MultiAniArray[AIndex];
  if (!slot.Animating()) return;
  slot.CurTime += float(TimerInterval);
  // Ticks come late and frames take their time: the clock catches up with the time passed.
  const int64_t now = detail::ReadCounter();
  if (!slot.Framed) {
    slot.Framed = true;
    slot.FirstFrameAt = now;
  }
  if (OnTime)
    slot.CurTime = std::max(slot.CurTime, float(TimerInterval + 0.01 + detail::CounterMs(slot.FirstFrameAt, now)));
  if (slot.Drawing) return;
  slot.Drawing = true;
  vcl::ScopeExit drawn([&drawing = slot.Drawing] { drawing = false; });

  const std::shared_ptr<TkaSlotRun> run = slot.Run;
  const uint8_t percent = PercentAt(slot.CurTime, run->Settings->Time());
  // The fade and bitmap composers draw the old image into the frame themselves, band by band, and
  // a procedure that fills the frame draws over all of it.
  const bool fills = run->BitmapTransition || run->Kind == pkFade || (run->FillsFrame && percent > 0);
  if (!fills) detail::DrawInBands(*run->SourceImage, *run->ResultImage);
  Compose(*run, percent);
  if (slot.Run != run) return;  // stopped or restarted while composing: this frame is void
  if (run->Canvas) run->ResultImage->Draw(run->Canvas, run->X, run->Y);
  if (percent == 100 && slot.Run == run) {
    if (run->End && run->Canvas) KeepEnd(*run);
    StopMultiAnimation(AIndex, false);
  }
}

void ReportFailures(const std::vector<std::exception_ptr>& Failures) {
  for (const std::exception_ptr& failure : Failures) {
    try {
      std::rethrow_exception(failure);
    } catch (...) {
      if (vcl::Application) vcl::Application->HandleException(MultiTimer);
    }
  }
}

}  // namespace

int32_t ReserveIndex() {
  const int32_t i = FindIndex();
  if (i >= 0) MultiAniArray[i].Reserved = true;
  return i;
}

void ReleaseReserved(int32_t AIndex) {
  if (ValidIndex(AIndex)) MultiAniArray[AIndex].Reserved = false;
}

int32_t StartMultiAnimation(vcl::TCanvas* ACanvas, int32_t AX, int32_t AY, TkaBitmap* ASourceImage,
                            TkaBitmap* ADestImage, TkaAnimationRec* AAnimation, int32_t AIndex) {
  if (AIndex != -1 && !ValidIndex(AIndex)) return -1;
  const int32_t i = AIndex == -1 ? FindIndex() : AIndex;
  if (i == -1) return -1;
  StopMultiAnimation(i, false);
  std::shared_ptr<TkaSlotRun> run = PrepareRun(ACanvas, AX, AY, ASourceImage, ADestImage, AAnimation);
  if (!run) return i;
  TkaMultiAniRec& slot = MultiAniArray[i];
  slot.Run = std::move(run);
  slot.CurTime = 0.01f;
  slot.Framed = false;
  UpdateTimer();
  KeepWorkersReady(0, int64_t(TimerInterval) * 1000 + kReadyAfter);  // the first tick comes at once
  return i;
}

void StopMultiAnimation(int32_t AIndex, bool DrawLastFrame) {
  if (!ValidIndex(AIndex) || !MultiAniArray[AIndex].Animating()) return;
  const std::shared_ptr<TkaSlotRun> run = std::move(MultiAniArray[AIndex].Run);
  vcl::ScopeExit update([] { UpdateTimer(); });
  if (BlockingWaits > 0) PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
  if (DrawLastFrame && run->Canvas && run->Canvas->HandleAllocated()) {
    run->DestImage->SetAlphaBlend(true);
    run->DestImage->Draw(run->ResultImage.get(), 0, 0);
    run->ResultImage->Draw(run->Canvas, run->X, run->Y);
  }
}

bool IsAnimating(int32_t AIndex) { return ValidIndex(AIndex) && MultiAniArray[AIndex].Animating(); }

void ExecuteAnimation(vcl::TCanvas* ACanvas, int32_t AX, int32_t AY, TkaBitmap* ASourceImage,
                      TkaBitmap* ADestImage, TkaAnimationRec* AAnimation) {
  const int32_t i = StartMultiAnimation(ACanvas, AX, AY, ASourceImage, ADestImage, AAnimation, -1);
  if (IsAnimating(i) && !vcl::Application) return StopMultiAnimation(i, true);
  detail::WaitWhile([i] { return IsAnimating(i); });
}

namespace detail {

void DoMultiTimer(bool OnTime) {
  // The frames' threads look out for work through the tick's frames, and from a little before
  // the next tick is due, when the shared timer serves them.
  const int64_t tickStart = RealCounter();
  KeepWorkersReady(0, int64_t(TimerInterval) * 1000);
  vcl::ScopeExit ready([&] {
    const int64_t next = int64_t(TimerInterval) * 1000 - MicrosecondsSince(tickStart);
    if (OnTime) KeepWorkersReady(FrameThreads == TFrameThreads::Spinning ? 0 : next, next + kReadyAfter);
    else KeepWorkersReady(0, 0);
  });
  TkaTimer* stopwatch = nullptr;
  StartTimer(stopwatch);
  std::unique_ptr<TkaTimer> owner(stopwatch);
  std::vector<std::exception_ptr> failures;
  for (int32_t i = 0; i <= MaxAni; ++i) {
    try {
      DrawMultiAnimation(i, OnTime);
    } catch (...) {
      failures.push_back(std::current_exception());
      StopMultiAnimation(i, false);
    }
  }
  ka_utils::EMMS();
  const float elapsed = StopTimer(stopwatch);
  for (TkaMultiAniRec& slot : MultiAniArray) slot.CurTime += elapsed;
  ReportFailures(failures);
}

vcl::TTimer* GetMultiTimer() { return MultiTimer; }

void SetFrameThreads(TFrameThreads Choice) { FrameThreads = Choice; }

void WaitWhile(const std::function<bool()>& Waiting) {
  ++BlockingWaits;
  struct Leave {
    ~Leave() { --BlockingWaits; }
  } leave;
  // Messages only: the application's idle handling would sleep until the next input even when a
  // handler ended the transition, and OnIdle does not run between the ticks of a transition.
  // One message at a time: under a steady load the queue never runs dry, and the wait ends with
  // its run all the same.
  MSG message;
  while (Waiting() && vcl::Application) {
    if (vcl::Application->ProcessMessage(message)) {
      if (TicksHeldBack()) MultiTimerTick();
      continue;
    }
    if (FirstTickDue && MultiTimer) {
      MultiTimerTick();
      continue;
    }
    // Until the next message (a tick, input, or the wake of a stopped slot), a tick at most.
    MsgWaitForMultipleObjectsEx(0, nullptr, TimerInterval, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

void ServeQueuedMessages() {
  const ULONGLONG until = GetTickCount64() + TimerInterval;
  MSG message;
  while (vcl::Application && vcl::Application->ProcessMessage(message) && GetTickCount64() < until) {
  }
}

float SlotCurTime(int32_t AIndex) { return ValidIndex(AIndex) ? MultiAniArray[AIndex].CurTime : 0; }
bool SlotReserved(int32_t AIndex) { return ValidIndex(AIndex) && MultiAniArray[AIndex].Reserved; }
bool SlotDrawing(int32_t AIndex) { return ValidIndex(AIndex) && MultiAniArray[AIndex].Drawing; }

void InitializeSlots() {
  MultiAniArray = {};
  MultiTimer = new vcl::TTimer(nullptr);
  MultiTimer->SetEnabled(false);
  MultiTimer->SetInterval(TimerInterval);
  MultiTimer->SetOnTimer([](vcl::TObject*) { MultiTimerTick(); });
  QuietTimer = new vcl::TTimer(nullptr);
  QuietTimer->SetEnabled(false);
  QuietTimer->SetInterval(kQuietRelease);
  QuietTimer->SetOnTimer([](vcl::TObject*) {
    QuietTimer->SetEnabled(false);
    ReleaseFrameMemory();
  });
  OpenFramePool(true);
}

// Running slots are not stopped (their images may be gone by now); their runs are let go with
// the timer, so nothing draws again.
void FinalizeSlots() {
  vcl::FreeAndNil(MultiTimer);
  vcl::FreeAndNil(QuietTimer);
  for (TkaMultiAniRec& slot : MultiAniArray) slot.Run.reset();
  OpenFramePool(false);
}

vcl::TTimer* GetQuietTimer() { return QuietTimer; }

void PrepareRunMemory(int32_t Width, int32_t Height, int32_t Frames, const TkaAnimationRec& Animation) {
  if (Width <= 0 || Height <= 0) return;
  // A random choice is drawn only at the start: only its frames can be made ready.
  const bool bitmap = Animation.Effect() == SBitmap;
  const TkaProcItem* item = ProcList && !bitmap ? ProcList->GetProcs(Animation.Effect()) : nullptr;
  if (!bitmap && (!item || !item->Proc())) return PrepareFrames(Width, Height, Frames);
  const std::unique_ptr<TkaAnimationRec> settings = CopySettings(Animation);
  const bool copy = item && item->Kind() == pkManual && UsesManualScratch(item->Proc(), settings->Rotation()) &&
                    !HasManualScratch(Width, Height);
  PrepareFrames(Width, Height, Frames + (copy ? 1 : 0));
  const auto [W, H] = MatrixSize(Width, Height, *settings);
  const size_t cells = size_t(W) * H;
  switch (MatrixOf(bitmap, item ? item->Kind() : pkFade)) {
    case TMatrix::Bytes: PrepareBytes(cells); break;
    case TMatrix::Slides: PrepareSlides(cells); break;
    case TMatrix::None: break;
  }
  if (item && item->Kind() == pkFade) PrepareFadeTables(item->Proc(), W, H);
}

TkaEndFrame::~TkaEndFrame() { GiveBack(std::move(Frame)); }

void KeepEndFrame(int32_t AIndex, const std::shared_ptr<TkaEndFrame>& End) {
  if (IsAnimating(AIndex)) MultiAniArray[AIndex].Run->End = End;
}

void QuietAgain() {
  if (!QuietTimer) return;
  if (TimerEnabled()) {
    QuietTimer->SetEnabled(false);
    return;
  }
  // Restarting the timer takes round trips to the system, and a freeze or a transition gives
  // memory back several times within milliseconds: restarts that close together count as one,
  // so the memory may go up to kQuietSlack early.
  const uint64_t now = GetTickCount64();
  if (QuietTimer->Enabled() && now - QuietSince < kQuietSlack) return;
  QuietSince = now;
  QuietTimer->SetEnabled(false);
  QuietTimer->SetEnabled(true);
}

}  // namespace detail

}  // namespace ka_effect
