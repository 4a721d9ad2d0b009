// Transition frames: one frame of every effect composed in memory (the old image copied into the
// frame, the effect, the alpha and the blend; no paint) at 800x600 and 1920x1080, Resolution 1
// and 4, and at 1920x1080 turned, averaged over whole 400 ms runs, as a cost of the memcpy of one
// frame of that size; the paint of a frame onto a window as a cost of BitBlt; and a real 400 ms
// transition on a window. The engine shares a large frame among up to eight threads (one row says
// how many processors it may use here); the memcpy is one thread's.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "core/ka_bitmap.h"
#include "core/ka_threads.h"
#include "effects/ka_effect.h"
#include "vcl/forms.h"
#include "vcl/sysutils.h"

namespace {

using namespace ka_effect;
using ka_bitmap::TkaBitmap;

using bench::Seconds;

// A frame's cost varies along a run, and a run's first frame is the first to touch the frame
// memory the start allocated (fresh pages cost a fault each): of three whole runs, the first
// frame and the average of the others, per run.
struct TRunFrames {
  bench::Stats first, later;
};

TRunFrames PlayRuns(TkaBitmap* Source, TkaBitmap* Dest, TkaAnimationRec& Animation) {
  std::vector<double> first, later;
  for (int run = 0; run < 3; ++run) {
    const int slot = StartMultiAnimation(nullptr, 0, 0, Source, Dest, &Animation, -1);
    double t = Seconds(), rest = 0;
    int frames = 0;
    for (; IsAnimating(slot); ++frames) {
      detail::DoMultiTimer();
      const double now = Seconds();
      if (frames == 0) first.push_back(now - t);
      else rest += now - t;
      t = now;
    }
    later.push_back(rest / std::max(1, frames - 1));
  }
  return {bench::Summarize(first), bench::Summarize(later)};
}

// Effects whose display name holds `only` (all when empty), unturned at Resolution 1 and 4, or
// (Turned) at Resolution 1 in the three other rotations.
void Frames(int w, int h, const std::string& only = {}, bool Turned = false) {
  const size_t bytes = size_t(w) * h * 4;
  std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
  const bench::Stats copy = bench::Measure([&] {
    std::memcpy(to.data(), from.data(), bytes);
    bench::DoNotOptimize(to.data());
  });
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  auto source = bench::RandomPicture(w, h, 1), dest = bench::RandomPicture(w, h, 2);
  TkaAnimationRec animation(nullptr);
  std::vector<vcl::String> effects;
  for (int i = 0; i < ProcList->Count(); ++i) effects.push_back(ProcList->Items(i)->Name());
  effects.push_back(SBitmap);
  std::erase_if(effects, [&](const vcl::String& e) { return vcl::ToUtf8(e).find(only) == std::string::npos; });
  struct Setting {
    int res;
    TkaRotation rotation;
  };
  std::vector<Setting> settings;
  if (Turned) settings = {{1, vrRotate90}, {1, vrRotate180}, {1, vrRotate270}};
  else settings = {{1, vrNone}, {4, vrNone}};
  for (const Setting& setting : settings)
    for (const vcl::String& effect : effects) {
      animation.SetEffect(effect);
      animation.SetResolution(setting.res);
      animation.SetRotation(setting.rotation);
      const TRunFrames frames = PlayRuns(source.get(), dest.get(), animation);
      const std::string name = vcl::ToUtf8(effect.substr(effect.find(L'-') + 2));
      const std::string turn = setting.rotation == vrNone ? "" : " turned " + std::to_string(90 * setting.rotation);
      bench::Cost("frame " + size, name + " res " + std::to_string(setting.res) + turn, frames.later, copy,
                  "memcpy of a frame");
      if (&effect == &effects.front() && &setting == &settings.front())
        bench::Cost("frame " + size, "first of a run (fresh frame memory)", frames.first, copy, "memcpy of a frame");
    }
}

// One 32-bit frame painted onto a window: the engine's paint against BitBlt from a memory DC.
void Paint(vcl::TForm& form, int w, int h) {
  auto frame = bench::RandomPicture(w, h, 3);
  HDC window = GetDC(form.Handle());
  const bench::Stats blt = bench::Measure([&] {
    BitBlt(window, 0, 0, w, h, frame->DC(), 0, 0, SRCCOPY);
    GdiFlush();
  });
  const bench::Stats paint = bench::Measure([&] {
    frame->Draw(form.Canvas(), 0, 0);
    GdiFlush();
  });
  ReleaseDC(form.Handle(), window);
  bench::Cost("frame paint", std::to_string(w) + "x" + std::to_string(h), paint, blt, "BitBlt of the frame");
}

int framesSeen = 0;
void CountingFade(PkaMatrixFade M, int32_t W, int32_t H, uint8_t Percent) {
  ++framesSeen;
  std::memset(M, Percent * 255 / 100, size_t(W) * H);
}

// Wall time and frames of real 400 ms transitions on a window, with the shared 20 ms timer.
void RealTransition(vcl::TForm& form, int w, int h) {
  RegisterProc(L"Bench counting fade", pkFade, ToProc(CountingFade));
  auto source = bench::RandomPicture(w, h, 4), dest = bench::RandomPicture(w, h, 5);
  TkaAnimationRec animation(nullptr);
  animation.SetEffect(L"Bench counting fade");
  for (int run = 0; run < 3; ++run) {
    framesSeen = 0;
    const double t0 = Seconds();
    ExecuteAnimation(form.Canvas(), 0, 0, source.get(), dest.get(), &animation);
    const double wall = Seconds() - t0;
    std::printf("%-14s %-46s %8.3fx  %4d frames, %6.1f ms wall   of 400 ms\n", "transition",
                (std::to_string(w) + "x" + std::to_string(h) + " run " + std::to_string(run + 1)).c_str(),
                wall / 0.4, framesSeen, wall * 1000);
    std::fflush(stdout);
  }
}

}  // namespace

// bench_frames [EFFECT]: with an effect name (or part of one), only that effect's full-HD frames.
int main(int argc, char** argv) {
  bench::Start();
  std::printf("%-14s %-46s %9d\n", "frame threads", "processors the engine may use", ka_threads::ProcessorCount());
  if (argc > 1) {
    Frames(1920, 1080, argv[1]);
    Frames(1920, 1080, argv[1], true);
    return 0;
  }
  const auto form = bench::ShowForm(820, 640);
  RealTransition(*form, 800, 600);
  Paint(*form, 800, 600);
  Frames(800, 600);
  Frames(1920, 1080);
  Frames(1920, 1080, {}, true);
  return 0;
}
