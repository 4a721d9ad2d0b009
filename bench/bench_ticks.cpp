// Frames at the engine's own 20 ms tick, as a user's transition draws them, next to the same frames
// drawn back to back, for every effect at 1920x1080, with the process on one processor, on two and
// on all of its own (in turn for each effect):
// - back to back: the shared timer's frame step called in a loop (the helper threads never sleep),
//   the mean frame after the first, in memcpys of one frame;
// - at the tick: the shared timer itself drawing the run in a message loop that sleeps between
//   ticks, each tick timed around the engine's own handler. Unturned at Resolution 1, the median
//   of three runs, each started after a quiet spell in which the helpers fall asleep: the mean
//   frame after the first, in memcpys; the first frame, in steady frames at the tick; and the
//   processors busy during the run (the process's processor time over the run's wall time, at
//   one frame a tick). Then the dearest steady frame of the unturned one, of the run turned each
//   way at Resolution 1 and of the unturned one at Resolution 4, each the median of three runs:
//   the verdicts compare every effect and rotation on two processors with one, and a single run
//   would let one stray tick decide.
// - for a few of the dearest effects turned a quarter, on two processors and on all: the steady
//   frame at the tick and the processors busy for each way the helpers may wait between ticks
//   (asleep until a frame wakes them, woken just before each tick, spinning from tick to tick),
//   the ways in turn run by run, medians of five; and how long before a tick the helpers are woken.
// Then the processors busy over a quiet second right after the last run (near zero: no helper
// spins), and one verdict line per target. Each memcpy is measured right after the run it prices.
//   bench_ticks [--two-only|--all-only] [EFFECT]   (an effect name or part of one)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/harness.h"
#include "core/ka_bitmap.h"
#include "core/ka_threads.h"
#include "effects/ka_effect.h"
#include "effects/ka_effect_slots.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/sysutils.h"

namespace {

using namespace ka_effect;
using ka_bitmap::TkaBitmap;

constexpr int kTime = 400;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFirstSamples = 3;
constexpr DWORD kQuietSpell = 100;  // ms before each run at the tick: the helpers fall asleep
constexpr int kCopyCalls = 16;

using bench::Seconds;

// The processor time the process has used, in seconds, all its threads.
double ProcessorSeconds() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  const auto seconds = [](const FILETIME& t) {
    return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
  };
  return seconds(kernel) + seconds(user);
}

std::string Name(const vcl::String& Effect) { return vcl::ToUtf8(Effect.substr(Effect.find(L'-') + 2)); }

// ---- The process on one processor, two, or all of its own ----

struct TProcessors {
  const char* name;
  int count;  // 0: all
};
constexpr TProcessors kSets[] = {{"one", 1}, {"two", 2}, {"all", 0}};

DWORD_PTR ownMask = 0;

void UseProcessors(int Count) {
  DWORD_PTR mask = ownMask, kept = 0;
  for (int n = 0; mask != 0 && (Count == 0 || n < Count); mask &= mask - 1, ++n) kept |= mask & (~mask + 1);
  SetProcessAffinityMask(GetCurrentProcess(), kept);
  ka_threads::detail::UseProcessors(Count);
}

// ---- Runs ----

TkaBitmap *source = nullptr, *dest = nullptr;

// The mean frame after the first of a run stepped back to back, in seconds.
double BackToBack(TkaAnimationRec& Animation) {
  const int slot = StartMultiAnimation(nullptr, 0, 0, source, dest, &Animation, -1);
  double t = Seconds(), rest = 0;
  int frames = 0;
  for (; IsAnimating(slot); ++frames) {
    detail::DoMultiTimer();
    const double now = Seconds();
    if (frames > 0) rest += now - t;
    t = now;
  }
  return rest / std::max(1, frames - 1);
}

// A run drawn by the shared timer, as the application's message loop serves it.
struct TTickRun {
  std::vector<double> ticks;  // seconds each
  double busy = 0;            // processors: processor time over wall time
  double Steady() const {
    double sum = 0;
    for (size_t i = 1; i < ticks.size(); ++i) sum += ticks[i];
    return ticks.size() > 1 ? sum / double(ticks.size() - 1) : 0;
  }
};

std::vector<double>* tickTimes = nullptr;

TTickRun AtTheTick(TkaAnimationRec& Animation) {
  const DWORD quietUntil = GetTickCount() + kQuietSpell;
  while (GetTickCount() < quietUntil) {
    vcl::Application->ProcessMessages();
    Sleep(5);
  }
  TTickRun run;
  tickTimes = &run.ticks;
  const double cpu0 = ProcessorSeconds(), t0 = Seconds();
  const int slot = StartMultiAnimation(nullptr, 0, 0, source, dest, &Animation, -1);
  MSG message;
  while (IsAnimating(slot) && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  run.busy = (ProcessorSeconds() - cpu0) / (Seconds() - t0);
  tickTimes = nullptr;
  return run;
}

// ---- One effect ----

// Resolution 1 unturned, then turned each way, then Resolution 4 unturned.
constexpr int kConfigs = 5;
constexpr std::pair<int, TkaRotation> kConfig[kConfigs] = {
    {1, vrNone}, {1, vrRotate90}, {1, vrRotate180}, {1, vrRotate270}, {4, vrNone}};

struct TFigures {
  double backToBack = 0, first = 0, busy = 0;  // memcpys, steady frames, processors
  double steady[kConfigs] = {};                // memcpys, at the tick
  double Dearest() const { return *std::max_element(steady, steady + kConfigs); }
};

struct TRow {
  std::string name;
  TFigures sets[3];
};

std::function<double()> copyTime;

double Median(std::vector<double> v) { return v.empty() ? 0 : bench::Summarize(std::move(v)).median; }

TFigures Measure(TkaAnimationRec& Animation) {
  TFigures f;
  Animation.SetResolution(1);
  Animation.SetRotation(vrNone);
  BackToBack(Animation);  // sizes the frames
  const double b2b = BackToBack(Animation);
  f.backToBack = b2b / copyTime();
  std::vector<double> steady, first, busy;
  for (int sample = 0; sample < kFirstSamples; ++sample) {
    const TTickRun run = AtTheTick(Animation);
    steady.push_back(run.Steady() / copyTime());
    first.push_back(run.ticks.empty() ? 0 : run.ticks[0] / run.Steady());
    busy.push_back(run.busy);
  }
  f.steady[0] = Median(steady);
  f.first = Median(first);
  f.busy = Median(busy);
  for (int c = 1; c < kConfigs; ++c) {
    Animation.SetResolution(kConfig[c].first);
    Animation.SetRotation(kConfig[c].second);
    BackToBack(Animation);  // sizes the frames
    std::vector<double> samples;
    for (int sample = 0; sample < kFirstSamples; ++sample) samples.push_back(AtTheTick(Animation).Steady() / copyTime());
    f.steady[c] = Median(samples);
  }
  return f;
}

}  // namespace

// ---- What each way of waiting between ticks costs ----

struct TChoice {
  const char* name;
  detail::TFrameThreads threads;
};
constexpr TChoice kChoices[] = {{"sleeping", detail::TFrameThreads::Sleeping},
                                {"before ticks", detail::TFrameThreads::BeforeTicks},
                                {"spinning", detail::TFrameThreads::Spinning}};
constexpr int kChoiceRuns = 5;
// The dearest frames at the tick on two processors, of each kind of frame.
const char* const kChoiceEffects[] = {"SmoothCrossIn", "CircleSmooth", "Interlace", "SmoothDiagonal"};

// Each way in turn, run by run: the steady frame at the tick and the processors busy, medians.
void CompareChoices(TkaAnimationRec& Animation, int Set) {
  UseProcessors(kSets[Set].count);
  BackToBack(Animation);  // sizes the frames
  constexpr int kCount = int(std::size(kChoices));
  std::vector<double> steady[kCount], busy[kCount];
  for (int r = 0; r < kChoiceRuns; ++r)
    for (int c = 0; c < kCount; ++c) {
      detail::SetFrameThreads(kChoices[c].threads);
      const TTickRun run = AtTheTick(Animation);
      steady[c].push_back(run.Steady() / copyTime());
      busy[c].push_back(run.busy);
    }
  detail::SetFrameThreads(detail::TFrameThreads::BeforeTicks);
  std::printf("  %-3s", kSets[Set].name);
  for (int c = 0; c < kCount; ++c) std::printf(" | %-12s %6.2f %5.2f", kChoices[c].name, Median(steady[c]), Median(busy[c]));
  std::printf(" | woken %.1f ms ahead\n", double(ka_threads::detail::WakeLeadMicroseconds()) / 1000);
}

int main(int argc, char** argv) {
  std::string only;
  int firstSet = 0, lastSet = 2;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--two-only") == 0) firstSet = lastSet = 1;
    else if (std::strcmp(argv[i], "--all-only") == 0) firstSet = lastSet = 2;
    else only = argv[i];
  }
  DWORD_PTR system = 0;
  GetProcessAffinityMask(GetCurrentProcess(), &ownMask, &system);
  bench::Start();

  const size_t bytes = size_t(kWidth) * kHeight * 4;
  std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
  const auto copyFrame = [&] {
    std::memcpy(to.data(), from.data(), bytes);
    bench::DoNotOptimize(to.data());
  };
  copyTime = [&] {
    copyFrame();
    const double t0 = Seconds();
    for (int i = 0; i < kCopyCalls; ++i) copyFrame();
    return (Seconds() - t0) / kCopyCalls;
  };
  auto sourcePicture = bench::RandomPicture(kWidth, kHeight, 1), destPicture = bench::RandomPicture(kWidth, kHeight, 2);
  source = sourcePicture.get();
  dest = destPicture.get();

  // Each tick of the shared timer timed around the engine's own handler.
  vcl::TTimer* timer = detail::GetMultiTimer();
  const vcl::TNotifyEvent engine = timer->OnTimer();
  timer->SetOnTimer([&engine](vcl::TObject* Sender) {
    const double t0 = Seconds();
    engine(Sender);
    if (tickTimes) tickTimes->push_back(Seconds() - t0);
  });

  std::printf("frames at the tick, %dx%d, %d processors of the process's own\n", kWidth, kHeight,
              ka_threads::ProcessorCount());
  std::printf("%-22s", "effect");
  for (int s = firstSet; s <= lastSet; ++s)
    std::printf(" | %-3s %6s %6s %6s %5s %6s", kSets[s].name, "b2b", "tick", "1st", "busy", "turned");
  std::printf("\n%-22s", "");
  for (int s = firstSet; s <= lastSet; ++s)
    std::printf(" | %-3s %6s %6s %6s %5s %6s", "", "memcpy", "memcpy", "steady", "procs", "memcpy");
  std::printf("\n");

  TkaAnimationRec animation(nullptr);
  animation.SetTime(kTime);
  std::vector<TRow> rows;
  for (int i = 0; i < ProcList->Count(); ++i) {
    TkaProcItem* item = ProcList->Items(i);
    TRow row;
    row.name = Name(item->Name());
    if (row.name.find(only) == std::string::npos) continue;
    animation.SetEffect(item->Name());
    // The sets in turn for each effect: the machine's speed drifts within a run.
    for (int s = firstSet; s <= lastSet; ++s) {
      UseProcessors(kSets[s].count);
      row.sets[s] = Measure(animation);
    }
    UseProcessors(0);
    std::printf("%-22s", row.name.c_str());
    for (int s = firstSet; s <= lastSet; ++s) {
      const TFigures& f = row.sets[s];
      std::printf(" | %-3s %6.2f %6.2f %6.2f %5.2f %6.2f", "", f.backToBack, f.steady[0], f.first, f.busy, f.Dearest());
    }
    std::printf("\n");
    std::fflush(stdout);
    rows.push_back(row);
  }
  // The ways of waiting between ticks, on two processors and on all.
  std::printf("steady frame at the tick (memcpys) and processors busy, by how the helpers wait between ticks\n");
  for (const char* effect : kChoiceEffects)
    for (int i = 0; i < ProcList->Count(); ++i) {
      TkaProcItem* item = ProcList->Items(i);
      if (Name(item->Name()) != effect || Name(item->Name()).find(only) == std::string::npos) continue;
      std::printf("%s\n", effect);
      animation.SetEffect(item->Name());
      animation.SetResolution(1);
      animation.SetRotation(vrRotate90);
      for (int s = std::max(firstSet, 1); s <= lastSet; ++s) CompareChoices(animation, s);
    }
  UseProcessors(0);
  timer->SetOnTimer(engine);

  // A quiet second right after the last run: nothing runs, and no helper may spin.
  const double cpu0 = ProcessorSeconds(), t0 = Seconds();
  const DWORD quietUntil = GetTickCount() + 1000;
  while (GetTickCount() < quietUntil) {
    vcl::Application->ProcessMessages();
    MsgWaitForMultipleObjectsEx(0, nullptr, quietUntil - std::min(quietUntil, GetTickCount()), QS_ALLINPUT, 0);
  }
  const double quiet = (ProcessorSeconds() - cpu0) / (Seconds() - t0);
  std::printf("quiet second after the runs: %.3f processors busy\n", quiet);

  if (rows.empty()) return 0;
  const auto say = [](const char* target, bool met, const std::string& detail) {
    std::printf("verdict %-50s %-4s %s\n", target, met ? "MET" : "NOT", detail.c_str());
  };
  char text[200];
  if (firstSet <= 1 && lastSet >= 1) {
    const TRow* dearest = &rows[0];
    for (const TRow& r : rows)
      if (r.sets[1].Dearest() > dearest->sets[1].Dearest()) dearest = &r;
    std::snprintf(text, sizeof text, "dearest %.2f memcpys (%s)", dearest->sets[1].Dearest(), dearest->name.c_str());
    say("every steady frame at the tick <= 10 memcpys on two", dearest->sets[1].Dearest() <= 10, text);
  }
  if (firstSet == 0 && lastSet >= 1) {
    const TRow* dearest = &rows[0];
    int config = 0;
    const auto ratio = [](const TRow& r, int c) { return r.sets[1].steady[c] / r.sets[0].steady[c]; };
    for (const TRow& r : rows)
      for (int c = 0; c < kConfigs; ++c)
        if (ratio(r, c) > ratio(*dearest, config)) dearest = &r, config = c;
    std::snprintf(text, sizeof text, "two over one %.2f at most (%s, Resolution %d, turn %d: %.2f on two, %.2f on one)",
                  ratio(*dearest, config), dearest->name.c_str(), kConfig[config].first, int(kConfig[config].second),
                  dearest->sets[1].steady[config], dearest->sets[0].steady[config]);
    say("never dearer on two processors than on one", ratio(*dearest, config) <= 1, text);
  }
  for (int s = firstSet; s <= lastSet; ++s) {
    const TRow* dearest = &rows[0];
    for (const TRow& r : rows)
      if (r.sets[s].first > dearest->sets[s].first) dearest = &r;
    std::snprintf(text, sizeof text, "first frame %.2f steady frames at the tick (%s)", dearest->sets[s].first,
                  dearest->name.c_str());
    say((std::string("first frames within 2 steady frames, ") + kSets[s].name).c_str(), dearest->sets[s].first <= 2,
        text);
  }
  std::snprintf(text, sizeof text, "%.3f processors busy", quiet);
  say("a quiet second costs next to nothing (<= 0.02)", quiet <= 0.02, text);
  return 0;
}
