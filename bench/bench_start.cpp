// Transitions as a user sees them start and end, at 1920x1080 and 800x600, for every effect:
// - in memory: the steady frame (as a cost of the memcpy of one frame), the first frame of a first
//   run (every cache let go before it) and of a later run, both in steady frames, and for the shape
//   effects the first frame of a run whose shape tables alone were let go (each the median of three
//   such runs); the memory held after the runs and at their peak, in frames, over what the process
//   held before any transition; at full HD also the dearest frame of all rotations, Resolution 1
//   and 4 (each the median of three runs);
// - on a shown form of that size with 50 windowed children (freeze, change, Execute, Restore at
//   Time 400): the play time from the first frame to the end of a first run and of later runs
//   (the median of three) and the later runs' wall time of Execute, in ticks (20 ms) over Time,
//   and their wait from the call of Execute to the first frame less the capture of the new look,
//   in ticks; capture and freeze (the median of fifteen) as a cost of one paint of the form and
//   its children into a memory DC.
// Each reference (the memcpy, the paint) is measured next to the figure taken against it.
// Then one verdict line per target. "bench_start --two" keeps the process, and with it the
// engine's threads, on two processors.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "core/ka_bitmap.h"
#include "core/ka_threads.h"
#include "effects/ka_ani.h"
#include "effects/ka_effect.h"
#include "effects/ka_effect_fade.h"
#include "effects/ka_effect_pool.h"
#include "effects/ka_grab.h"
#include "vcl/forms.h"
#include "vcl/sysutils.h"

namespace {

using namespace ka_effect;
using ka_bitmap::TkaBitmap;

constexpr double kTick = 0.020;
constexpr int kTime = 400;

using bench::Seconds;

// The memory the process has committed (what Wine reports of it: the private bytes where known).
double PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  if (counters.PrivateUsage) return double(counters.PrivateUsage);
  return double(counters.PagefileUsage ? counters.PagefileUsage : counters.WorkingSetSize);
}

std::string Name(const vcl::String& Effect) { return vcl::ToUtf8(Effect.substr(Effect.find(L'-') + 2)); }

bool IsShapeEffect(const std::string& Name) {
  // The families drawn through cover tables.
  for (const char* family : {"Circle", "Diamond", "Rotate", "SmoothDiagonal", "SmoothCross", "SmoothRect"})
    if (Name.find(family) != std::string::npos) return true;
  return false;
}

// ---- The first frame's moment: the effect's procedure wrapped for the real runs ----

double firstFrameAt = 0;
TkaProc wrapped = nullptr;
void Stamp() {
  if (firstFrameAt == 0) firstFrameAt = Seconds();
}
void TimedFade(PkaMatrixFade M, int32_t W, int32_t H, uint8_t P) {
  Stamp();
  reinterpret_cast<TkaProcFade>(wrapped)(M, W, H, P);
}
void TimedSlide(PkaMatrixSlide M, int32_t W, int32_t H, uint8_t P) {
  Stamp();
  reinterpret_cast<TkaProcSlide>(wrapped)(M, W, H, P);
}
void TimedManual(TkaBitmap* S, TkaBitmap* D, TkaAnimationRec* A, uint8_t P) {
  Stamp();
  reinterpret_cast<TkaProcManual>(wrapped)(S, D, A, P);
}

// ---- A form of 50 windowed children whose look changes ----

int page = 0;

void Change(vcl::TForm& Form) {
  page = 1 - page;
  RedrawWindow(Form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// The form and each of its windows painted once into a memory DC, at their places: the frame,
// then the background and the client area.
void PrintOnce(vcl::TForm& Form, HDC DC) {
  const auto print = [&](HWND Window) {
    RECT outer;
    GetWindowRect(Window, &outer);
    POINT at{outer.left, outer.top}, client{0, 0};
    ScreenToClient(Form.Handle(), &at);
    ClientToScreen(Window, &client);
    const int saved = SaveDC(DC);
    SetWindowOrgEx(DC, -at.x, -at.y, nullptr);
    SendMessageW(Window, WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_NONCLIENT);
    SetWindowOrgEx(DC, -(at.x + client.x - outer.left), -(at.y + client.y - outer.top), nullptr);
    SendMessageW(Window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    SendMessageW(Window, WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
  };
  print(Form.Handle());
  EnumChildWindows(Form.Handle(), [](HWND child, LPARAM p) -> BOOL {
    (*reinterpret_cast<decltype(print)*>(p))(child);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&print));
}

// ---- One size ----

struct TEffectRow {
  std::string name;
  double steady = 0, firstOfFirst = 0, firstOfLater = 0, firstOfTables = 0, worstTurned = 0;
  double held = 0, peak = 0;  // frames
  double playFirst = 0, playLater = 0, execute = 0, startDelay = 0;  // ticks
};

struct TSizeResult {
  int w = 0, h = 0;
  std::vector<TEffectRow> rows;
  double capture = 0, freeze = 0;  // paints
};

double baseline = 0;

constexpr int kSamples = 3;
constexpr int kFreezeSamples = 15;

constexpr int kPaintCalls = 4;
constexpr int kCopyCalls = 16;

double Median(std::vector<double> Samples) { return Samples.empty() ? 0 : bench::Summarize(std::move(Samples)).median; }

// The mean time of Calls calls of Fn, in seconds.
template <typename F>
double MeanTime(const F& Fn, int Calls) {
  const double t0 = Seconds();
  for (int i = 0; i < Calls; ++i) Fn();
  return (Seconds() - t0) / Calls;
}

// Frames of one in-memory run: the first and the mean of the others; the peak memory seen.
struct TRun {
  double first = 0, later = 0, peak = 0;
};
TRun PlayInMemory(TkaBitmap& Source, TkaBitmap& Dest, TkaAnimationRec& Animation) {
  TRun r;
  const int slot = StartMultiAnimation(nullptr, 0, 0, &Source, &Dest, &Animation, -1);
  double t = Seconds(), rest = 0;
  int frames = 0;
  for (; IsAnimating(slot); ++frames) {
    detail::DoMultiTimer();
    (frames == 0 ? r.first : rest) += Seconds() - t;
    r.peak = std::max(r.peak, PrivateBytes());
    t = Seconds();  // asking the system for the memory is no part of the next frame
  }
  r.later = rest / std::max(1, frames - 1);
  return r;
}

TSizeResult MeasureSize(int w, int h, const std::string& only) {
  TSizeResult result;
  result.w = w, result.h = h;
  const double frameBytes = double(w) * h * 4;
  const size_t bytes = size_t(w) * h * 4;
  std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
  // The memcpy of a frame, from and to buffers in the cache as ever, measured next to each figure
  // taken against it (as the paint below).
  const auto copyFrame = [&] {
    std::memcpy(to.data(), from.data(), bytes);
    bench::DoNotOptimize(to.data());
  };
  const auto copyTime = [&] {
    copyFrame();
    return MeanTime(copyFrame, kCopyCalls);
  };
  auto source = bench::RandomPicture(w, h, 1), dest = bench::RandomPicture(w, h, 2);
  const std::unique_ptr<vcl::TForm> form = bench::ShowTiledForm(w, h, &page);
  vcl::TForm& stage = *form;
  const vcl::TRect client = stage.ClientRect();
  detail::ReleaseFrameMemory();
  baseline = PrivateBytes();  // the caller's pictures and form are made: nothing of a transition yet

  // One paint of the form into memory, the capture and the freeze, taken in turn kFreezeSamples
  // times, each figure against the paint of its own turn: the machine's speed drifts within a
  // run by more than these figures' margins, and a paint measured apart drifted with it.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(memory, target);
  const auto paint = [&] {
    PrintOnce(stage, memory);
    GdiFlush();
  };
  // Each capture given back as the animation gives its own back, for the next one's memory.
  const auto capture = [&] {
    TkaBitmap* b = ka_grab::GrabTokaBitmap(&stage, client);
    bench::DoNotOptimize(b);
    ka_grab::ReleaseCapture(b);
  };
  paint();
  capture();
  std::vector<double> captures, captureRatios, freezeRatios;
  for (int i = 0; i < kFreezeSamples; ++i) {
    const double painted = MeanTime(paint, kPaintCalls), captured = MeanTime(capture, kPaintCalls);
    ka_ani::TkaAnimation a(nullptr);
    const double t0 = Seconds();
    a.FreezeControlClient(&stage, client, nullptr);
    const double frozen = Seconds() - t0;
    a.Restore();
    vcl::Application->ProcessMessages();
    captures.push_back(captured);
    captureRatios.push_back(captured / painted);
    freezeRatios.push_back(frozen / painted);
  }
  SelectObject(memory, old);
  DeleteObject(target);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  result.capture = Median(captureRatios);
  result.freeze = Median(freezeRatios);
  const double captureSeconds = Median(captures);

  TkaAnimationRec animation(nullptr);
  animation.SetTime(kTime);
  for (int i = 0; i < ProcList->Count(); ++i) {
    TkaProcItem* item = ProcList->Items(i);
    TEffectRow row;
    row.name = Name(item->Name());
    if (row.name.find(only) == std::string::npos) continue;
    animation.SetEffect(item->Name());
    animation.SetResolution(1);
    animation.SetRotation(vrNone);

    // A first frame is a single sample, at 800x600 of a fraction of a millisecond: each figure is
    // the median of kSamples, each against the steady frames of its own later run.
    std::vector<double> firstOfFirst, firstOfLater, firstOfTables, steady;
    double peak = 0;
    for (int sample = 0; sample < kSamples; ++sample) {
      detail::ReleaseFrameMemory();
      const TRun first = PlayInMemory(*source, *dest, animation);
      const TRun later = PlayInMemory(*source, *dest, animation);
      steady.push_back(later.later / copyTime());
      firstOfFirst.push_back(first.first / later.later);
      firstOfLater.push_back(later.first / later.later);
      peak = std::max({peak, first.peak, later.peak});
      if (IsShapeEffect(row.name)) {
        // The frames kept, the tables made anew: the tables' own share of a first frame at a size.
        detail::ReleaseShapeCovers();
        firstOfTables.push_back(PlayInMemory(*source, *dest, animation).first / later.later);
      }
    }
    row.steady = Median(steady);
    row.firstOfFirst = Median(firstOfFirst);
    row.firstOfLater = Median(firstOfLater);
    row.firstOfTables = Median(firstOfTables);
    row.held = (PrivateBytes() - baseline) / frameBytes;
    row.peak = (peak - baseline) / frameBytes;
    if (w == 1920) {
      for (const auto& [res, rotation] : {std::pair{1, vrRotate90}, {1, vrRotate180}, {1, vrRotate270}, {4, vrNone}}) {
        animation.SetResolution(res);
        animation.SetRotation(rotation);
        // After a run that sizes the frames, the median of kSamples runs: a run's mean frame
        // on two processors now and then doubles when the system takes a processor away.
        PlayInMemory(*source, *dest, animation);
        std::vector<double> turned;
        for (int sample = 0; sample < kSamples; ++sample)
          turned.push_back(PlayInMemory(*source, *dest, animation).later / copyTime());
        row.worstTurned = std::max(row.worstTurned, Median(turned));
      }
      animation.SetResolution(1);
      animation.SetRotation(vrNone);
    }

    // Real runs on the form: the first after every cache was let go, then kSamples later ones,
    // whose figures are their medians: a later run's start is one sample, which a stall of the
    // system decides. The effect runs wrapped, to stamp its first frame; a wrapped slide effect
    // fills its whole matrix each frame, the dearer way its own runs of rows save.
    wrapped = item->Proc();
    item->SetProc(item->Kind() == pkFade ? ToProc(TimedFade) : item->Kind() == pkSlide ? ToProc(TimedSlide)
                                                                                       : ToProc(TimedManual));
    detail::ReleaseFrameMemory();
    std::vector<double> playLater, execute, startDelay;
    for (int run = 0; run <= kSamples; ++run) {
      ka_ani::TkaAnimation a(nullptr);
      a.Assign(&animation);
      a.FreezeControlClient(&stage, client, nullptr);
      Change(stage);
      firstFrameAt = 0;
      const double t0 = Seconds();
      a.Execute();
      const double end = Seconds();
      a.Restore();
      vcl::Application->ProcessMessages();
      const double play = (end - firstFrameAt - kTime / 1000.0) / kTick;
      if (run == 0) {
        row.playFirst = play;
      } else {
        playLater.push_back(play);
        execute.push_back((end - t0 - kTime / 1000.0) / kTick);
        startDelay.push_back((firstFrameAt - t0 - captureSeconds) / kTick);
      }
    }
    item->SetProc(wrapped);
    row.playLater = Median(playLater);
    row.execute = Median(execute);
    row.startDelay = Median(startDelay);
    result.rows.push_back(row);
    std::printf("%-22s %7.2f %7.2f %7.2f %7.2f %7.2f | %6.2f %6.2f %6.2f %6.2f | %6.2f %6.2f\n", row.name.c_str(),
                row.steady, row.firstOfFirst, row.firstOfLater, row.firstOfTables, row.worstTurned, row.playFirst, row.playLater, row.execute,
                row.startDelay, row.held, row.peak);
    std::fflush(stdout);
  }
  return result;
}

void Verdicts(const std::vector<TSizeResult>& Sizes, bool Two) {
  const auto worst = [](const TSizeResult& s, auto field, auto pick) {
    const TEffectRow* w = nullptr;
    for (const TEffectRow& r : s.rows)
      if (pick(r) && (!w || field(r) > field(*w))) w = &r;
    return w;
  };
  const auto all = [](const TEffectRow&) { return true; };
  const auto shapes = [](const TEffectRow& r) { return IsShapeEffect(r.name); };
  for (const TSizeResult& s : Sizes) {
    if (s.rows.empty()) continue;
    const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    const auto say = [&](const char* target, bool met, const std::string& detail) {
      std::printf("verdict %-9s %-44s %-4s %s\n", size.c_str(), target, met ? "MET" : "NOT", detail.c_str());
    };
    char text[200];
    const TEffectRow* later = worst(s, [](const TEffectRow& r) { return r.playLater; }, all);
    const TEffectRow* first = worst(s, [](const TEffectRow& r) { return r.playFirst; }, all);
    const TEffectRow* delay = worst(s, [](const TEffectRow& r) { return r.startDelay; }, all);
    std::snprintf(text, sizeof text, "later run %+.2f ticks (%s), first run %+.2f (%s), start %+.2f (%s)",
                  later->playLater, later->name.c_str(), first->playFirst, first->name.c_str(), delay->startDelay,
                  delay->name.c_str());
    say("plays on time, starts at once", later->playLater <= 1 && first->playFirst <= 3 && delay->startDelay <= 1, text);
    if (const TEffectRow* cliff = worst(s, [](const TEffectRow& r) { return r.firstOfFirst; }, shapes)) {
      std::snprintf(text, sizeof text, "first frame of a first run %.2f steady frames (%s)", cliff->firstOfFirst,
                    cliff->name.c_str());
      say("shape effects without a cliff (<= 3)", cliff->firstOfFirst <= 3, text);
    }
    if (const TEffectRow* tables = worst(s, [](const TEffectRow& r) { return r.firstOfTables; }, shapes)) {
      std::snprintf(text, sizeof text, "first frame with the frames kept, the tables new %.2f steady frames (%s)",
                    tables->firstOfTables, tables->name.c_str());
      say("shape tables without a cliff (<= 3)", tables->firstOfTables <= 3, text);
    }
    std::snprintf(text, sizeof text, "freeze %.2f, capture %.2f paints", s.freeze, s.capture);
    say("capture close to one paint (<= 2)", s.freeze <= 2, text);
    if (s.w == 1920) {
      const TEffectRow* frame = worst(s, [](const TEffectRow& r) { return std::max(r.steady, r.worstTurned); }, all);
      const double f = std::max(frame->steady, frame->worstTurned);
      std::snprintf(text, sizeof text, "dearest frame %.2f memcpys (%s)%s", f, frame->name.c_str(),
                    Two ? "" : "; the target is for two processors: see the --two run");
      say("every frame <= 10 memcpys on two processors", f <= 10, text);
    }
    const TEffectRow* held = worst(s, [](const TEffectRow& r) { return r.held; }, all);
    const TEffectRow* peak = worst(s, [](const TEffectRow& r) { return r.peak; }, all);
    std::snprintf(text, sizeof text, "held %.2f frames (%s; pool bound %.2f), peak %.2f (%s)", held->held,
                  held->name.c_str(), double(detail::kFramePoolBytes) / (double(s.w) * s.h * 4), peak->peak,
                  peak->name.c_str());
    say("memory: peak <= 4 frames", peak->peak <= 4, text);
  }
}

}  // namespace

// bench_start [--two] [EFFECT]: --two keeps the process on two processors; with an effect name (or
// part of one), only the effects whose names hold it.
int main(int argc, char** argv) {
  bool two = false;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--two") == 0) two = true;
    else only = argv[i];
  }
  if (two) {
    // Before the engine first counts the processors it may use.
    DWORD_PTR process = 0, system = 0;
    GetProcessAffinityMask(GetCurrentProcess(), &process, &system);
    DWORD_PTR mask = 0;
    for (int n = 0; process != 0 && n < 2; process &= process - 1, ++n) mask |= process & (~process + 1);
    SetProcessAffinityMask(GetCurrentProcess(), mask);
  }
  bench::Start();
  std::printf("transitions that start at once: %d processors\n", ka_threads::ProcessorCount());
  std::printf("%-22s %7s %7s %7s %7s %7s | %6s %6s %6s %6s | %6s %6s\n", "effect", "steady", "1st/1", "1st/2",
              "1st/tb", "turned", "play1", "play2", "exec", "start", "held", "peak");
  std::printf("%-22s %7s %7s %7s %7s %7s | %6s %6s %6s %6s | %6s %6s\n", "", "memcpy", "steady", "steady", "steady",
              "memcpy",
              "ticks", "ticks", "ticks", "ticks", "frames", "frames");
  std::vector<TSizeResult> sizes;
  for (const auto& [w, h] : {std::pair{1920, 1080}, {800, 600}}) {
    std::printf("-- %dx%d\n", w, h);
    sizes.push_back(MeasureSize(w, h, only));
    std::printf("capture %dx%d: %.2f, freeze %.2f paints of the form and its children into memory\n", w, h,
                sizes.back().capture, sizes.back().freeze);
  }
  Verdicts(sizes, two);
  return 0;
}
