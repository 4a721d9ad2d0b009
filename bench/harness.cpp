/*
 * Times callables on the performance counter and prints each result as one table row of ratios.
 * Measure warms a callable up, sizes a batch from the warm-up rate and times several batches.
 * Summarize reduces the per-call means to median, least and greatest. Speed and Cost turn those
 * into ratios to a reference and hand them to Row. The form helpers give paint benchmarks real
 * shown windows, and RandomPicture fills a bitmap from the framework's seeded generator.
 */
#include "bench/harness.h"

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/ka_bitmap.h"
#include "packages/ka_package.h"
#include "vcl/controls_customcontrol.h"
#include "vcl/forms.h"
#include "vcl/sysutils.h"

namespace bench {

namespace {

void Row(const std::string& area, const std::string& name, double ratio, double low, double high,
         const char* kind, const std::string& referenceName) {
  std::printf("%-14s %-46s %8.3fx  [%7.3f .. %7.3f]  %s %s\n", area.c_str(), name.c_str(), ratio, low, high, kind,
              referenceName.c_str());
  std::fflush(stdout);
}

class Tile : public vcl::TCustomControl {
 public:
  Tile(vcl::TWinControl* parent, vcl::TRect bounds, bool bordered, const int* page)
      : vcl::TCustomControl(nullptr), bordered_(bordered), page_(page) {
    // csAcceptsControls lets another Tile be parented inside this one, as ShowTiledForm does.
    SetControlStyle(ControlStyle() + vcl::TControlStyle{vcl::csAcceptsControls});
    SetBoundsRect(bounds);
    SetParent(parent);
  }

 protected:
  void CreateParams(vcl::TCreateParams& Params) override {
    vcl::TCustomControl::CreateParams(Params);
    if (bordered_) Params.ExStyle |= WS_EX_CLIENTEDGE;
  }
  void Paint() override {
    const int page = page_ ? *page_ : 0;
    // The colour comes from the tile's position and from *page, so a new page value gives each
    // tile another colour.
    Canvas()->Brush()->SetColor(static_cast<vcl::TColor>(0x102030 * (Left() + Top() + 7 * page)));
    Canvas()->FillRect(ClientRect());
    Canvas()->TextOut(2, 2, page ? L"tile, second look" : L"tile");
  }

 private:
  bool bordered_;
  const int* page_;
};

}  // namespace

double Seconds() {
  // The frequency is read once, on the first call.
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(f.QuadPart);
  }();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return double(c.QuadPart) / frequency;
}

void Start() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ka_package::Initialize();
}

Stats Measure(const std::function<void()>& fn, int runs, double sampleSeconds) {
  long calls = 0;
  const double warmupStart = Seconds();
  // The warm-up lasts at least 50 ms and at least two calls, so a call slower than 50 ms still
  // gets a second run.
  while (Seconds() - warmupStart < 0.05 || calls < 2) {
    fn();
    ++calls;
  }
  const double perCall = (Seconds() - warmupStart) / calls;
  // Example: a 0.1 ms call with the default 0.03 s makes 300 calls per sample; a call over 30 ms
  // makes 1. The 1e-9 floor keeps a zero estimate from dividing by zero.
  const long batch = std::max(1L, long(sampleSeconds / std::max(perCall, 1e-9)));

  std::vector<double> samples;
  for (int r = 0; r < runs; ++r) {
    const double t0 = Seconds();
    for (long i = 0; i < batch; ++i) fn();
    samples.push_back((Seconds() - t0) / batch);
  }
  return Summarize(std::move(samples));
}

Stats Summarize(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  // Samples must hold at least one value. For an even count the median is the upper of the two
  // middle values.
  return {samples[samples.size() / 2], samples.front(), samples.back()};
}

void Speed(const std::string& area, const std::string& name, const Stats& measured, const Stats& reference,
           const std::string& referenceName) {
  // The greatest time gives the lowest ratio. Example: reference 10 ms, case 5 ms (4 to 8) prints
  // 2.000x [1.250 .. 2.500].
  Row(area, name, reference.median / measured.median, reference.median / measured.max,
      reference.median / measured.min, "speed of", referenceName);
}

void Cost(const std::string& area, const std::string& name, const Stats& measured, const Stats& reference,
          const std::string& referenceName) {
  Row(area, name, measured.median / reference.median, measured.min / reference.median,
      measured.max / reference.median, "cost of", referenceName);
}

// The empty asm takes p as input and clobbers memory, so the compiler must assume p's memory is
// read.
void DoNotOptimize(const void* p) { asm volatile("" : : "g"(p) : "memory"); }

std::unique_ptr<vcl::TForm> ShowForm(const int Width, const int Height) {
  auto form = std::make_unique<vcl::TForm>(nullptr);
  form->SetBounds(0, 0, Width, Height);
  form->Show();
  vcl::Application->ProcessMessages();
  return form;
}

std::unique_ptr<vcl::TForm> ShowTiledForm(int Width, int Height, const int* Page) {
  auto form = std::make_unique<vcl::TForm>(nullptr);
  form->SetBorderStyle(vcl::bsNone);
  form->SetBounds(0, 0, Width, Height);
  const int w = Width / 5, h = Height / 5;
  for (int i = 0; i < 25; ++i) {
    // Tile i sits at column i % 5, row i / 5, inset 10 px. Its child ends at w + 10 (for even w),
    // 20 px past the tile's width of w - 10.
    auto* tile = new Tile(form.get(), vcl::Bounds((i % 5) * w + 10, (i / 5) * h + 10, w - 10, h - 10), i % 2 == 0, Page);
    new Tile(tile, vcl::Bounds(w / 2, h / 4, w / 2 + 10, h / 2), i % 3 == 0, Page);
  }
  form->Show();
  for (int i = 0; i < 20; ++i) vcl::Application->ProcessMessages();
  return form;
}

std::unique_ptr<ka_bitmap::TkaBitmap> RandomPicture(int Width, int Height, uint32_t Seed) {
  auto b = std::make_unique<ka_bitmap::TkaBitmap>();
  b->SetSize(Width, Height);
  vcl::RandSeed = Seed;
  // Seeding first makes the same Seed give the same pixels; alpha is forced to 0xFF over a random
  // 24-bit colour.
  for (int i = 0; i < Width * Height; ++i) b->Bits()[i] = 0xFF000000u | uint32_t(vcl::Random(0x1000000));
  return b;
}

}  // namespace bench
