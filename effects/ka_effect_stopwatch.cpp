// TkaTimer: the stopwatch that measures each tick of the animation slots.
#include <windows.h>

#include "effects/ka_effect.h"

namespace ka_effect {

namespace {

int64_t ReadPerformanceCounter() {
  LARGE_INTEGER value;
  QueryPerformanceCounter(&value);
  return value.QuadPart;
}

detail::TkaCounterReader CounterReader = ReadPerformanceCounter;

}  // namespace

TkaTimer::TkaTimer() {
  CalibrateWindows();
  GetFrequency();
}

// Two back-to-back reads give the cost of one read, which Elapsed subtracts from every
// measurement.
void TkaTimer::CalibrateWindows() {
  StartValue = CounterReader();
  StopValue = CounterReader();
  FCalibrate = StopValue - StartValue;
}

int64_t TkaTimer::GetFrequency() {
  LARGE_INTEGER value;
  // Falls back to 1 when the query fails or reports no frequency, so Elapsed never divides by
  // zero.
  FFrequency = QueryPerformanceFrequency(&value) && value.QuadPart > 0 ? value.QuadPart : 1;
  return FFrequency;
}

void TkaTimer::Start() { StartValue = CounterReader(); }
void TkaTimer::Stop() { StopValue = CounterReader(); }

double TkaTimer::Elapsed() const {
  // Seconds between Start and Stop, less one read's cost: counts 1000 to 31000 with calibrate 10
  // at 10,000,000 per second give 0.0029990.
  return static_cast<double>(StopValue - StartValue - FCalibrate) / static_cast<double>(FFrequency);
}

// Creates the timer on first use; the caller holds the pointer afterwards.
void StartTimer(TkaTimer*& Timer) {
  if (!Timer) Timer = new TkaTimer();
  Timer->Start();
}

float StopTimer(TkaTimer*& Timer) {
  if (!Timer) return 0;
  Timer->Stop();
  return static_cast<float>(Timer->Elapsed());
}

// Returns 0 when the frequency is unavailable; counts 0 to 20,000 at 10,000,000 per second give 2
// ms.
double detail::CounterMs(int64_t From, int64_t To) {
  LARGE_INTEGER frequency;
  if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) return 0;
  return static_cast<double>(To - From) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

int64_t detail::ReadCounter() { return CounterReader(); }

// A null reader puts the performance-counter reader back.
void detail::SetCounterReader(TkaCounterReader Reader) {
  CounterReader = Reader ? Reader : ReadPerformanceCounter;
}

}  // namespace ka_effect
