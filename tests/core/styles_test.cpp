// Style colours, the themed border and the version test, without and with a custom style (a
// colour table activated for the test).
#include <gtest/gtest.h>

#include "core/ka_bitmap.h"
#include "core/ka_styles.h"
#include "vcl/styleengine.h"
#include "vcl/themes.h"

namespace {

using namespace ka_utils;

// Activates a custom style for one test and returns to the system look afterwards.
struct CustomStyle {
  CustomStyle() {
    vcl::TCustomStyle style;
    style.Name = L"Test";
    style.SystemColors[vcl::clBtnFace] = 0x123456;
    style.BorderColor = vcl::clRed;
    vcl::TStyleManager::SetStyle(&style);
  }
  ~CustomStyle() { vcl::TStyleManager::SetStyle(nullptr); }
};

TEST(Styles, WithoutACustomStyleColoursStayAsGiven) {
  ASSERT_FALSE(vcl::TStyleManager::IsCustomStyleActive());
  EXPECT_EQ(GetStyleColor(vcl::clBtnFace), vcl::clBtnFace);
  EXPECT_EQ(GetStyleColor(vcl::clRed), vcl::clRed);
  EXPECT_EQ(IsThemeEnabled(), vcl::StyleServices()->Enabled());
}

TEST(Styles, ACustomStyleRecoloursAndFramesEveryVersion) {
  CustomStyle style;
  EXPECT_EQ(GetStyleColor(vcl::clBtnFace), 0x123456);
  EXPECT_EQ(GetStyleColor(vcl::clWindow), vcl::clWindow);  // not in the style's table
  EXPECT_EQ(GetStyleColor(vcl::clRed), vcl::clRed);
  EXPECT_TRUE(IsThemeEnabled());
  EXPECT_TRUE(CanDrawThemeBorder());

  ka_bitmap::TkaBitmap b;
  b.SetSize(6, 5);
  b.Clear(0xFFFFFFFF);
  DrawThemeBorder(b.DC(), vcl::Rect(1, 1, 5, 4));
  GdiFlush();
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      const bool frame = x >= 1 && x <= 4 && y >= 1 && y <= 3 && (x == 1 || x == 4 || y == 1 || y == 3);
      EXPECT_EQ(b.GetPixel(x, y) & 0xFFFFFF, frame ? 0xFF0000u : 0xFFFFFFu) << x << "," << y;
    }
}

TEST(Styles, WindowsEightOrLaterByVersionNumber) {
  struct Case {
    BYTE major, minor;
    bool expected;
  };
  for (const Case c : {Case{6, 1, false}, Case{6, 2, true}, Case{6, 3, false}, Case{10, 0, true}, Case{5, 2, false}})
    EXPECT_EQ(ka_utils::detail::IsWindos8Plus(MAKEWORD(c.major, c.minor) | (1234u << 16)), c.expected)
        << int(c.major) << "." << int(c.minor);
}

}  // namespace
