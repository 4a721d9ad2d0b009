// Capture of a form with 50 windowed children (bordered and borderless, some nested, some
// sticking out of their parent), as the cost of one BitBlt of the form's area from the screen.
#include <windows.h>

#include <memory>

#include "bench/harness.h"
#include "core/ka_bitmap.h"
#include "effects/ka_grab.h"
#include "vcl/controls.h"
#include "vcl/forms.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

class Tile : public vcl::TCustomControl {
 public:
  Tile(vcl::TWinControl* parent, vcl::TRect bounds, bool bordered) : vcl::TCustomControl(nullptr), bordered_(bordered) {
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
    Canvas()->Brush()->SetColor(static_cast<vcl::TColor>(0x102030 * (Left() + Top())));
    Canvas()->FillRect(ClientRect());
    Canvas()->TextOut(2, 2, L"tile");
  }

 private:
  bool bordered_;
};

}  // namespace

int main() {
  bench::Start();
  auto form = std::make_unique<vcl::TForm>(nullptr);
  form->SetBorderStyle(vcl::bsNone);
  form->SetBounds(0, 0, kWidth, kHeight);
  // 25 tiles in a grid, each holding one child that sticks out on its right: 50 windows.
  for (int i = 0; i < 25; ++i) {
    auto* tile = new Tile(form.get(), vcl::Bounds(10 + (i % 5) * 125, 10 + (i / 5) * 92, 115, 82), i % 2 == 0);
    new Tile(tile, vcl::Bounds(60, 20, 70, 40), i % 3 == 0);
  }
  form->Show();
  for (int i = 0; i < 20; ++i) vcl::Application->ProcessMessages();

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
