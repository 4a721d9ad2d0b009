// Processor probe, keyboard timing, nested mouse capture, window queries and code-page text.
#include <gtest/gtest.h>

#include "core/ka_utils_platform.h"

using namespace ka_utils;

namespace {

// The family is taken from bits 8 to 11 of the signature: 0x0543 gives 5, 0x0F43 gives 15 and
// 0x0443 gives 4. MMX needs CPUID, a family of at least 5 and bit 23 of the feature word.
TEST(Probes, MmxNeedsCpuidFamilyFiveAndTheFeatureBit) {
  constexpr int32_t kMmxBit = 1 << 23;
  struct Case {
    bool cpuid;
    int32_t signature, features;
    bool mmx;
  } cases[] = {
      {true, 0x0543, kMmxBit, true},       // family 5
      {true, 0x0F43, kMmxBit | 1, true},   // family 15
      {true, 0x0443, kMmxBit, false},      // family 4
      {true, 0x0543, ~kMmxBit, false},     // no MMX bit
      {false, 0x0543, kMmxBit, false},     // no CPUID
  };
  for (const Case& c : cases)
    EXPECT_EQ(detail::MmxFromCpuid(c.cpuid, c.signature, c.features), c.mmx) << std::hex << c.signature;
  EXPECT_TRUE(HasMMX());  // every x86 processor that runs these tests
}

TEST(Probes, PixelFormatFollowsTheScreenDepth) {
  HDC screen = GetDC(nullptr);
  const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  ASSERT_EQ(depth, 32);  // the Xvfb display of the test run
  EXPECT_EQ(CPixelFormat, vcl::pf32bit);
  // Overwriting the cached format shows that GetPixelFormat queries the screen again and stores
  // the fresh value back into CPixelFormat.
  CPixelFormat = vcl::pfCustom;
  EXPECT_EQ(GetPixelFormat(), vcl::pf32bit);
  EXPECT_EQ(CPixelFormat, vcl::pf32bit);
}

// Only ranges are checked: the delay is a multiple of 200 between 200 and 800, and the speed lies
// between 14 and 435.
TEST(Probes, KeyboardIntervals) {
  const int32_t delay = GetKeyBoardDelayInterval();
  EXPECT_EQ(delay % 200, 0);
  EXPECT_GE(delay, 200);
  EXPECT_LE(delay, 800);
  const int32_t speed = GetKeyBoardSpeedInterval();
  EXPECT_GE(speed, 14);
  EXPECT_LE(speed, 435);
}

// A small popup STATIC window that is destroyed when it leaves scope, so each test cleans up the
// windows it used.
struct TestWindow {
  HWND handle;
  explicit TestWindow(const wchar_t* text = L"")
      : handle(CreateWindowExW(0, L"STATIC", text, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr)) {}
  ~TestWindow() { DestroyWindow(handle); }
};

// Capture nests. The inner EndCapture hands the mouse back to the outer window, and only the
// outermost one releases it and clears CaptureHandle.
TEST(Capture, NestedCaptureKeepsTheFirstWindow) {
  TestWindow a, b;
  CaptureMouse(a.handle);
  CaptureMouse(b.handle);
  EndCapture();
  EXPECT_EQ(GetCapture(), a.handle);
  EXPECT_EQ(CaptureHandle, a.handle);
  EndCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(CaptureHandle, nullptr);
}

// When another window took the capture directly, EndCapture leaves that capture in place and only
// forgets its own handle.
TEST(Capture, CaptureTakenMeanwhileIsLeftAlone) {
  TestWindow a, b;
  CaptureMouse(a.handle);
  SetCapture(b.handle);
  EndCapture();
  EXPECT_EQ(GetCapture(), b.handle);
  EXPECT_EQ(CaptureHandle, nullptr);
  // The test releases b's capture itself, since EndCapture did not.
  ReleaseCapture();
  // An unmatched EndCapture does not spoil the next capture.
  EndCapture();
  CaptureMouse(a.handle);
  EXPECT_EQ(GetCapture(), a.handle);
  EndCapture();
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(WindowQueries, TextAndClassName) {
  const std::wstring long_text(1500, L'q');
  TestWindow w(long_text.c_str());
  // A 1500-character caption comes back cut to its first 999 characters.
  EXPECT_EQ(GetWndText(w.handle), long_text.substr(0, 999));
  EXPECT_EQ(GetWndClassName(w.handle), L"Static");
  EXPECT_EQ(GetWndText(nullptr), L"");
  EXPECT_EQ(GetWndClassName(nullptr), L"");
}

TEST(CodePages, StringToWideString) {
  EXPECT_EQ(StringToWideString(1252, ""), L"");
  // In code page 1252, byte 0x80 is the euro sign U+20AC.
  EXPECT_EQ(StringToWideString(1252, "caf\xE9 \x80"), L"caf\u00E9 \u20AC");
  EXPECT_EQ(StringToWideString(1251, "\xC0\xE1"), L"\u0410\u0431");
  EXPECT_EQ(StringToWideString(CP_UTF8, "caf\xC3\xA9"), L"caf\u00E9");
  // A code page the system lacks converts as the system ANSI code page.
  EXPECT_EQ(StringToWideString(12345, "abc\xE9"), StringToWideString(0, "abc\xE9"));
}

}  // namespace
