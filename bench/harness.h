// A small benchmark harness: each figure is a ratio to a reference measured in the same run, so
// the numbers mean the same on a fast or a slow machine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {
class TForm;
}
namespace ka_bitmap {
class TkaBitmap;
}

namespace bench {

struct Stats {
  double median = 0;  // seconds per call
  double min = 0;
  double max = 0;
};

// COM and the package's start-up (binds the kernels); every benchmark program calls it first.
void Start();

// The performance counter in seconds.
double Seconds();

// Calls fn until a warm-up of about 50 ms has passed, then takes `runs` samples, each the mean
// time of as many calls as fill about `sampleSeconds`.
Stats Measure(const std::function<void()>& fn, int runs = 7, double sampleSeconds = 0.03);
// The median, least and greatest of samples taken some other way (seconds each).
Stats Summarize(std::vector<double> samples);

// One table row: how many times faster the case runs than the reference (reference time / case
// time; above 1 means faster), from the medians, with the spread of the case in brackets.
void Speed(const std::string& area, const std::string& name, const Stats& measured, const Stats& reference,
           const std::string& referenceName);

// One table row: how many times the case costs the reference (case time / reference time).
void Cost(const std::string& area, const std::string& name, const Stats& measured, const Stats& reference,
          const std::string& referenceName);

// A form shown at the top left of the screen, its first paint done, for benchmarks of real windows.
std::unique_ptr<vcl::TForm> ShowForm(int Width, int Height);
// A borderless form of Width x Height at the top left, shown and painted, holding 50 windowed
// children: 25 tiles in a grid, bordered and borderless, each with a child that sticks out on its
// right. The tiles' colours and captions follow *Page (0 when Page is nil).
std::unique_ptr<vcl::TForm> ShowTiledForm(int Width, int Height, const int* Page = nullptr);
// A picture of Width x Height opaque pixels of random colours, the same for the same Seed.
std::unique_ptr<ka_bitmap::TkaBitmap> RandomPicture(int Width, int Height, uint32_t Seed);

// Keeps the optimiser from dropping work whose result nobody reads.
void DoNotOptimize(const void* p);

}  // namespace bench
