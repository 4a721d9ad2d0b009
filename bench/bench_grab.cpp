// Capture of a form with 50 windowed children (bordered and borderless, some nested, some
// sticking out of their parent), as the cost of one BitBlt of the form's area from the screen.
#include <windows.h>

#include <memory>

#include "bench/harness.h"
#include "core/ka_bitmap.h"
#include "effects/ka_grab.h"
#include "vcl/forms.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

}  // namespace

int main() {
  bench::Start();
  auto form = bench::ShowTiledForm(kWidth, kHeight);

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, kWidth, kHeight);
  HGDIOBJ old = SelectObject(memory, target);
  const bench::Stats blit = bench::Measure([&] { BitBlt(memory, 0, 0, kWidth, kHeight, screen, 0, 0, SRCCOPY); });
  const bench::Stats grab = bench::Measure([&] {
    std::unique_ptr<vcl::TBitmap> bitmap(ka_grab::GrabToBitmap(form.get(), vcl::Rect(0, 0, kWidth, kHeight)));
    bench::DoNotOptimize(bitmap.get());
  });
  const bench::Stats grab_ka = bench::Measure([&] {
    std::unique_ptr<ka_bitmap::TkaBitmap> bitmap(ka_grab::GrabTokaBitmap(form.get(), vcl::Rect(0, 0, kWidth, kHeight)));
    bench::DoNotOptimize(bitmap.get());
  });
  bench::Cost("capture", "form, 50 windowed children, 640x480", grab, blit, "BitBlt of the form's area");
  bench::Cost("capture", "the same into a TkaBitmap", grab_ka, blit, "BitBlt of the form's area");
  SelectObject(memory, old);
  DeleteObject(target);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  form.reset();
  return 0;
}
