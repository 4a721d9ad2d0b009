// Unit ka_effect (included by effects/ka_effect.h): the 201 animation slots that one shared 20 ms
// timer advances, the blocking transition, the alpha stretcher and the tick's stopwatch.
//
// A slot is free, reserved (a control keeps it for its life), running, or running and drawing a
// frame. The caller keeps the source and destination images, the settings and the canvas alive
// until the slot stops; the slot owns the frame it composes and its matrices. The destination
// image is changed by the frames (its alpha, its AlphaBlend flag): callers render it afresh before
// every start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/ka_bitmap.h"
#include "effects/ka_effect_registry.h"
#include "vcl/graphics.h"

namespace vcl {
class TTimer;
}  // namespace vcl

namespace ka_effect {

inline constexpr int32_t MaxAni = 200;         // slots 0..MaxAni; -1 stands for no slot
inline constexpr uint32_t TimerInterval = 20;  // ms between ticks, and the time a tick adds
inline constexpr uint32_t AlphaMask = 0xFF000000;

// The first slot that is neither running nor reserved, now reserved; -1 when there is none.
int32_t ReserveIndex();
// Gives a reserved slot back; a running slot keeps running. Indexes outside 0..MaxAni are ignored.
void ReleaseReserved(int32_t AIndex);

// Starts a transition in slot AIndex, or in a free slot when AIndex is -1, and returns the slot
// (-1 when AIndex is -1 and none is free, or AIndex is out of range). A slot still running is
// stopped first. Nothing runs (the slot is returned all the same) for a missing or empty image,
// a missing animation, or an effect name that is not registered. The settings are read once
// here and kept for the whole run. The first frame is painted at the next tick; ACanvas may be
// nil (frames are composed but not painted).
int32_t StartMultiAnimation(vcl::TCanvas* ACanvas, int32_t AX, int32_t AY, ka_bitmap::TkaBitmap* ASourceImage,
                            ka_bitmap::TkaBitmap* ADestImage, TkaAnimationRec* AAnimation, int32_t AIndex);
// Ends the slot's run, painting the new image blended over the last frame first when
// DrawLastFrame is set and the canvas has a device context. Reserved stays as it was.
void StopMultiAnimation(int32_t AIndex, bool DrawLastFrame);
bool IsAnimating(int32_t AIndex);
// Plays a transition in a free slot and serves the message queue, sleeping between messages,
// until it ends. Returns at once when nothing started.
void ExecuteAnimation(vcl::TCanvas* ACanvas, int32_t AX, int32_t AY, ka_bitmap::TkaBitmap* ASourceImage,
                      ka_bitmap::TkaBitmap* ADestImage, TkaAnimationRec* AAnimation);

// Writes the alpha bytes of the destination rectangle (XDst, YDst, WDst, HDst) of Width x Height
// 32-bit pixels at X (rows top-down) from the rectangle (XSrc, YSrc, WSrc, HSrc) of a byte matrix
// of AlphaWidth x AlphaHeight cells, nearest neighbour, so that each cell covers WDst / WSrc
// columns exactly. Colour bytes are kept; the destination is clipped to the pixels; a source
// rectangle that is empty or not inside the matrix changes nothing.
void StretchAlphaRect(void* X, int32_t Width, int32_t Height, int32_t XDst, int32_t YDst, int32_t WDst,
                      int32_t HDst, int32_t XSrc, int32_t YSrc, int32_t WSrc, int32_t HSrc, const void* Alpha,
                      int32_t AlphaWidth, int32_t AlphaHeight);
// The same for a matrix that ends at the source rectangle's right and bottom edges
// (XSrc + WSrc cells wide, YSrc + HSrc high).
void StretchAlphaRect(void* X, int32_t Width, int32_t Height, int32_t XDst, int32_t YDst, int32_t WDst,
                      int32_t HDst, int32_t XSrc, int32_t YSrc, int32_t WSrc, int32_t HSrc, const void* Alpha);

// A stopwatch on the performance counter, less the cost of one reading.
class TkaTimer : public vcl::TObject {
  VCL_CLASS(TkaTimer, vcl::TObject)
 public:
  TkaTimer();
  int64_t GetFrequency();
  void Start();
  void Stop();
  // Seconds between Start and Stop.
  double Elapsed() const;

 private:
  void CalibrateWindows();

  int64_t StartValue = 0;
  int64_t StopValue = 0;
  int64_t FFrequency = 1;
  int64_t FCalibrate = 0;
};

// Creates the stopwatch when Timer is nil, then starts it.
void StartTimer(TkaTimer*& Timer);
// Stops it and answers the seconds elapsed; 0 when Timer is nil.
float StopTimer(TkaTimer*& Timer);

namespace detail {
// One tick of the shared timer: a frame of every running slot, then the tick's measured drawing
// time added to every slot's clock. A frame that raises stops its slot; each such exception is
// reported once through the application's handler after the tick. OnTime (the shared timer's own
// ticks): a slot's clock never runs behind the time passed since its first frame (which is at
// 20 ms), so late ticks and slow frames skip ahead and a run ends on time; without it every tick
// is one step of 20 ms, as a caller stepping the frames by hand expects. The threads the frames
// are shared among look out for work through the tick and, after one of the shared timer's own
// (OnTime), are ready again when the next is due (SetFrameThreads).
void DoMultiTimer(bool OnTime = false);
// The shared timer (runs exactly while some slot runs). Its first tick after a start on an idle
// timer comes at once, the others every TimerInterval.
vcl::TTimer* GetMultiTimer();
// How the threads a run's frames are shared among wait between the shared timer's ticks: asleep
// until a frame's work wakes them; woken just before each tick is due (the default); or looking
// out for work from one tick to the next. Through a tick's frames they look out for work, unless
// asleep. For benchmarks, which weigh what each costs.
enum class TFrameThreads { Sleeping, BeforeTicks, Spinning };
void SetFrameThreads(TFrameThreads Choice);
// The blocking wait of a transition: serves the message queue, without the application's idle
// handling, until Waiting answers false, which it asks between messages, so that no load keeps it.
// A slot stopped meanwhile, whatever stopped it, ends the sleep between messages at once. The
// first tick after a start on an idle timer is served by the wait itself, as soon as the messages
// waiting are, and so are ticks held back by a load of posted messages.
void WaitWhile(const std::function<bool()>& Waiting);
// Serves the messages queued now, without waiting: until the queue runs dry or, under a steady
// load that never lets it, for a tick at most.
void ServeQueuedMessages();
// What drawing the new image on the canvas right after a run leaves there, made in memory: the
// run's last frame with the new image drawn over it by the new image's own mode. A run that was
// handed one (KeepEndFrame) fills it when it reaches 100 % on a canvas, for a caller that ends by
// drawing the new image: painting Frame costs a plain copy, where drawing a blended image on a
// window reads the window back first. Its frame goes back to the frame pool with it.
struct TkaEndFrame {
  TkaEndFrame() = default;
  TkaEndFrame(const TkaEndFrame&) = delete;
  TkaEndFrame& operator=(const TkaEndFrame&) = delete;
  ~TkaEndFrame();
  std::unique_ptr<ka_bitmap::TkaBitmap> Frame;  // nil until the run has reached 100 %
  ka_bitmap::TkaBitmap* DestImage = nullptr;    // the new image drawn into it
};
// Has Frames frames of Width x Height, and the working copy and the storage of the matrix that a
// run of Animation over an image of that size takes, made ready in the frame pool, their pages
// faulted in on a helper thread (ka_effect_pool.h).
void PrepareRunMemory(int32_t Width, int32_t Height, int32_t Frames, const TkaAnimationRec& Animation);
// Hands End to the run of slot AIndex (nothing when the slot does not run).
void KeepEndFrame(int32_t AIndex, const std::shared_ptr<TkaEndFrame>& End);
// The timer that frees the frame memory kept between runs (runs while no slot runs, until it has
// fired once).
vcl::TTimer* GetQuietTimer();
// The reading of the performance counter that TkaTimer uses; tests put a clock of their own here
// (nullptr restores the real one).
using TkaCounterReader = int64_t (*)();
void SetCounterReader(TkaCounterReader Reader);
// The counter as TkaTimer reads it, and the milliseconds between two readings.
int64_t ReadCounter();
double CounterMs(int64_t From, int64_t To);
// A slot's state, for tests: its clock in ms and its two flags.
float SlotCurTime(int32_t AIndex);
bool SlotReserved(int32_t AIndex);
bool SlotDrawing(int32_t AIndex);
}  // namespace detail

}  // namespace ka_effect
