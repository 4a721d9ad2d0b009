// Containers: the panel's background paint for each rule at 150x150 and 1024x768 with 1x1, 16x16
// and face-sized pictures, and page switches of an 800x600 notebook holding controls (latency to
// the first frame, frames, wall time), all as fractions of the engine's 20 ms tick.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/harness.h"
#include "controls/ka_background.h"
#include "controls/ka_imagelist.h"
#include "controls/ka_notebook.h"
#include "controls/ka_panel.h"
#include "effects/ka_ani.h"
#include "effects/ka_effect.h"
#include "vcl/forms.h"

namespace {

// All three figures are 20 ms, so each Cost against it reads as a fraction of one engine tick: a 5
// ms paint shows as 0.25.
const bench::Stats kTick{0.020, 0.020, 0.020};

using bench::Seconds;

// A list of one picture of the given size with a pattern in it.
std::unique_ptr<ka_imagelist::TkaImageList> PatternList(int w, int h) {
  auto list = std::make_unique<ka_imagelist::TkaImageList>(nullptr);
  vcl::TBitmap* b = list->Images()->Add()->Picture()->Bitmap();
  b->SetSize(w, h);
  // The step is a sixteenth of each side but at least 1: a 1x1 picture gets its one pixel, a 16x16
  // picture every pixel, and a 150x150 picture every ninth row and column (150 / 16 = 9).
  for (int y = 0; y < h; y += std::max(1, h / 16))
    for (int x = 0; x < w; x += std::max(1, w / 16)) b->Canvas()->SetPixel(x, y, RGB(x & 255, y & 255, 90));
  return list;
}

void BackgroundPaint(int w, int h) {
  vcl::TBitmap face;
  face.SetPixelFormat(vcl::pf32bit);
  face.SetSize(w, h);
  const char* rules[] = {"tile", "stretch", "vert strips", "horz strips"};
  // A side of 0 stands for a picture as large as the face itself, so pw and ph become w and h.
  for (int side : {1, 16, 0}) {
    const int pw = side ? side : w, ph = side ? side : h;
    auto list = PatternList(pw, ph);
    for (int rule = 0; rule < 4; ++rule) {
      const bench::Stats paint = bench::Measure([&] {
        // The same index picks the label from rules and is cast to the draw type, so the labels
        // hold only while both orders agree.
        ka_controls::PaintBackground(face.Canvas(), list.get(), 0, static_cast<ka_controls::TkaBGDrawType>(rule),
                                     vcl::clBtnFace, w, h);
        // GdiFlush makes GDI's batched calls finish inside the measured time.
        GdiFlush();
      });
      bench::Cost("panel paint",
                  std::to_string(w) + "x" + std::to_string(h) + " " + rules[rule] + " " + std::to_string(pw) + "x" +
                      std::to_string(ph),
                  paint, kTick, "20 ms tick");
    }
  }
}

int framesSeen = 0;
double firstFrame = 0;
void CountingFade(ka_effect::PkaMatrixFade M, int32_t W, int32_t H, uint8_t Percent) {
  // The post-increment makes only a run's first frame record its time.
  if (framesSeen++ == 0) firstFrame = Seconds();
  // The matrix gets Percent scaled to a byte: 50 % gives 50 * 255 / 100 = 127.
  std::memset(M, Percent * 255 / 100, size_t(W) * H);
}

void PageSwitch(vcl::TForm& form) {
  ka_effect::RegisterProc(L"Bench page fade", ka_effect::pkFade, ka_effect::ToProc(CountingFade));
  auto* notebook = new ka_controls::TkaNoteBook(&form);
  notebook->SetParent(&form);
  notebook->SetBounds(0, 0, 800, 600);
  notebook->Pages()->Add(L"Second");
  // Twelve panels on each of pages 0 and 1 in a 4 x 3 grid of 190 px steps: panel 5 lands at (210,
  // 210).
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < 12; ++i) {
      auto* panel = new ka_controls::TkaPanel(&form);
      panel->SetParent(notebook->GetPage(p));
      panel->SetBounds(20 + (i % 4) * 190, 20 + (i / 4) * 190, 170, 170);
      panel->SetColor(RGB(40 * p + 10 * i, 120, 200 - 10 * i));
    }
  auto* animation = new ka_ani::TkaAnimation(&form);
  animation->SetEffect(L"Bench page fade");
  animation->SetTime(400);
  notebook->SetAnimation(animation);
  vcl::Application->ProcessMessages();
  for (int run = 0; run < 4; ++run) {
    framesSeen = 0;
    const double t0 = Seconds();
    // Each run flips between page 0 and page 1, so the four runs go both ways twice.
    notebook->SetPageIndex(1 - notebook->PageIndex());
    const double wall = Seconds() - t0;
    // Figures are in ticks of 20 ms: 20 frames in a 400 ms wall is 20 frames over 20 ticks, 1.00
    // per tick.
    std::printf("%-14s %-46s %8.3fx  latency %.3fx, %d frames (%.2f per tick), %6.1f ms wall of 400 ms\n",
                "page switch", ("800x600 run " + std::to_string(run + 1)).c_str(), wall / 0.020,
                (firstFrame - t0) / 0.020, framesSeen, framesSeen / (wall / 0.020), wall * 1000);
    std::fflush(stdout);
  }
}

}  // namespace

int main() {
  bench::Start();
  const auto form = bench::ShowForm(820, 640);
  PageSwitch(*form);
  BackgroundPaint(150, 150);
  BackgroundPaint(1024, 768);
  return 0;
}
