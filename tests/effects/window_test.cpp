// The real timer and the blocking transition on windows of the X display: frames reach the
// window, another slot keeps animating meanwhile, and the wait sleeps instead of spinning.
#include <windows.h>

#include <memory>
#include <vector>

#include "effects/ka_effect.h"
#include "tests/effects/slots_fixture.h"
#include "vcl/controls_customcontrol.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace effects_test {
namespace {

using namespace ka_effect;

// Percentages each effect procedure was called with, in call order; the test clears both lists
// before it starts, so frames from earlier tests never count.
std::vector<int> mainFrames, otherFrames;
// Records the frame's percentage, then fills the whole W*H matrix with it scaled to 0..255: 50 %
// gives 50*255/100 = 127 after the integer division, and 100 % gives 255.
void RecordMain(PkaMatrixFade M, int32_t W, int32_t H, uint8_t Percent) {
  mainFrames.push_back(Percent);
  std::fill(M, M + W * H, uint8_t(Percent * 255 / 100));
}
// The same as RecordMain, but into its own list, so each list holds only the frames of its own
// slot.
void RecordOther(PkaMatrixFade M, int32_t W, int32_t H, uint8_t Percent) {
  otherFrames.push_back(Percent);
  std::fill(M, M + W * H, uint8_t(Percent * 255 / 100));
}

// A windowed control that paints nothing of its own (the transition paints it).
class Plate : public vcl::TCustomControl {
 public:
  Plate(vcl::TWinControl* parent, vcl::TRect bounds) : vcl::TCustomControl(nullptr) {
    SetBoundsRect(bounds);
    SetParent(parent);
  }
};

// Kernel plus user time of the whole process, so it counts every thread. FILETIME counts 100 ns
// units, so 25,000,000 units come out as 2.5 s.
double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto seconds = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7; };
  return seconds(kernel) + seconds(user);
}

// Performance-counter ticks divided by their frequency; only the difference of two readings means
// anything.
double WallSeconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return double(now.QuadPart) / double(frequency.QuadPart);
}

// The colours (0x00RRGGBB) of a window's client area as the screen shows them.
std::vector<uint32_t> Screenshot(HWND window, int w, int h) {
  std::vector<uint32_t> pixels(size_t(w) * h);
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  // GetDIBits needs the bitmap deselected from any device context, so the old object goes back in
  // first.
  SelectObject(memory, old);
  BITMAPINFO bi{};
  // A negative height asks for top-down rows, so pixels[y * w + x] is row y counted from the top.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  GetDIBits(memory, bitmap, 0, h, pixels.data(), &bi, DIB_RGB_COLORS);
  // Drops the top byte, leaving 0x00RRGGBB to compare with the bitmaps' colours.
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return pixels;
}

class OnScreen : public SlotsTest {
 protected:
  void SetUp() override {
    // The real clock here: the shared timer drives the frames.
    form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBounds(60, 60, 320, 240);
    // The plate covers x 200..280 and y 10..70. The main transition draws at (10, 20) over 64x48,
    // so the two never overlap, and the 80x80 screenshot sees only the main one.
    plate = new Plate(form.get(), vcl::Rect(200, 10, 280, 70));
    form->Show();
    // Lets the form show and paint before a test starts.
    vcl::Application->ProcessMessages();
  }
  void TearDown() override {
    // The base teardown runs while the form, and the plate it parents, still exist.
    SlotsTest::TearDown();
    form.reset();
  }
  std::unique_ptr<vcl::TForm> form;
  Plate* plate = nullptr;
};

TEST_F(OnScreen, ExecuteAnimationPaintsTheTransitionWhileAnotherSlotAnimates) {
  ScopedEffect mainEffect(L"RecordMain", pkFade, ToProc(RecordMain));
  ScopedEffect otherEffect(L"RecordOther", pkFade, ToProc(RecordOther));
  auto source = MakeBitmap(64, 48, OldColour), dest = MakeBitmap(64, 48, NewColour);
  auto otherSource = MakeBitmap(80, 60, OldColour), otherDest = MakeBitmap(80, 60, NewColour);
  // A 20 ms tick is 5 % of 400 ms, so the main effect gets at most 20 frames. The other effect's
  // 3000 ms outlasts the wait, so its slot is still animating when the call returns.
  auto transition = Animation(mainEffect.Name(), 400);
  auto other = Animation(otherEffect.Name(), 3000);
  mainFrames.clear();
  otherFrames.clear();

  const int otherSlot = ReserveIndex();
  StartMultiAnimation(plate->Canvas(), 0, 0, otherSource.get(), otherDest.get(), other.get(), otherSlot);
  // CPU and wall time are taken around the blocking call alone.
  const double cpu0 = CpuSeconds(), wall0 = WallSeconds();
  ExecuteAnimation(form->Canvas(), 10, 20, source.get(), dest.get(), transition.get());
  const double cpu = CpuSeconds() - cpu0, wall = WallSeconds() - wall0;

  // A frame per tick, 20 ms on at least (5 %, or 4 by rounding): more when a tick came late; the
  // last at 100 %.
  ASSERT_GE(mainFrames.size(), 2u);
  EXPECT_EQ(mainFrames.front(), 5);
  EXPECT_EQ(mainFrames.back(), 100);
  EXPECT_LE(mainFrames.size(), 20u);
  // Only the inner steps must be at least 4. The last frame is clamped to 100 and may rise by
  // less, so only its rise is checked.
  for (size_t i = 1; i + 1 < mainFrames.size(); ++i) EXPECT_GE(mainFrames[i] - mainFrames[i - 1], 4) << "frame " << i;
  EXPECT_GT(mainFrames.back(), mainFrames[mainFrames.size() - 2]);
  // The 400 ms wait spans about 20 ticks; asking for 15 leaves room for late ones.
  EXPECT_GE(otherFrames.size(), 15u) << "the other slot kept animating during the wait";
  EXPECT_TRUE(IsAnimating(otherSlot));
  EXPECT_LT(cpu, wall / 2) << "the wait sleeps between messages (cpu " << cpu << " s, wall " << wall << " s)";

  const auto shown = Screenshot(form->Handle(), 80, 80);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(shown[(y + 20) * 80 + x + 10], NewColour(x, y) & 0xFFFFFF) << "the last frame at " << x << "," << y;
}

TEST_F(OnScreen, ExecuteAnimationReturnsAtOnceWhenNothingStarts) {
  auto source = MakeBitmap(8, 8, OldColour);
  TkaBitmap empty;
  auto transition = Animation(L"Slide");
  ExecuteAnimation(form->Canvas(), 0, 0, source.get(), &empty, transition.get());
  // Each ReserveIndex returning the next index shows that no slot, 0 through MaxAni, was left held
  // by the first call.
  for (int i = 0; i <= MaxAni; ++i) ASSERT_EQ(ReserveIndex(), i);
  ExecuteAnimation(form->Canvas(), 0, 0, source.get(), source.get(), transition.get());
  // The same bitmap as source and destination must not start the shared timer.
  EXPECT_FALSE(detail::GetMultiTimer()->Enabled());
}

}  // namespace
}  // namespace effects_test
