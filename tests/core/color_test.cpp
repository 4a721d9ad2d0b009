// Colour conversions, channel arithmetic and the HSL model.
#include <gtest/gtest.h>

#include "core/ka_bitmap.h"

using namespace ka_bitmap;

namespace {

// The bytes are stored as 33 22 11 AA, so TkaColorRec reads B from the lowest address and A from
// the highest.
TEST(ColorModel, RecordViewsMatchMemoryOrder) {
  TkaColorRec c{0xAA112233};
  EXPECT_EQ(c.B, 0x33);
  EXPECT_EQ(c.G, 0x22);
  EXPECT_EQ(c.R, 0x11);
  EXPECT_EQ(c.A, 0xAA);
  EXPECT_EQ(c.HiWord, 0x2233);  // the word at the lower address
  EXPECT_EQ(c.LoWord, 0xAA11);
  // TkaColorRecBor names the same bytes in the opposite channel order, with R at the lowest
  // address and B at the third.
  TkaColorRecBor bor{0xAA112233};
  EXPECT_EQ(bor.R, 0x33);
  EXPECT_EQ(bor.B, 0x11);
}

TEST(ColorModel, RgbConversionsSwapRedAndBlue) {
  EXPECT_EQ(FromRGB(0x0000FF), 0xFFFF0000u);  // red
  EXPECT_EQ(FromRGB(0xFF0000), 0xFF0000FFu);  // blue
  EXPECT_EQ(FromRGB(0x7F123456), 0xFF563412u);  // high byte ignored
  EXPECT_EQ(ToRGB(0x80563412), 0x123456u);
  for (uint32_t x : {0x000000u, 0x0000FFu, 0xFF0000u, 0x123456u, 0xFFFFFFu, 0xA1B2C3u})
    EXPECT_EQ(ToRGB(FromRGB(x)), x) << std::hex << x;
  // Converting a record to a colour swaps red and blue and clears alpha: 0x80563412 becomes
  // 0x00123456.
  EXPECT_EQ(kaColor(TkaColorRec{0x80563412}), 0x00123456u);
}

TEST(ColorModel, VclColoursResolveSystemColours) {
  // The second argument becomes the top byte, and clRed's 0x0000FF moves into the red position
  // 0xFF0000.
  EXPECT_EQ(kaColor(vcl::clRed, 0), 0x00FF0000u);
  EXPECT_EQ(kaColor(vcl::clRed, 255), 0xFFFF0000u);
  // System colours are resolved through GetSysColor when the test runs, so the expected value is
  // computed here and is not a constant.
  const TkaColor face = FromRGB(GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(kaColor(vcl::clBtnFace, 0x80), (face & 0xFFFFFF) | 0x80000000u);
  EXPECT_EQ(kaColorToColor(0x80FF0000), vcl::clRed);
  // Red 0xFF stays, green 0 + 16 gives 0x10, and blue 0 - 16 clamps to 0; the result is back in
  // TColor order.
  EXPECT_EQ(StdChangeColor(vcl::clRed, 0, 16, -16, 99), 0x0010FF);  // Da has no effect
  // A negative change through StdChangeColor darkens the resolved face exactly as SunkenColor does
  // with the positive amount.
  EXPECT_EQ(StdChangeColor(vcl::clBtnFace, -8), kaColorToColor(SunkenColor(face, 8)));
}

TEST(ColorModel, ChannelsClampAsSigned16Bit) {
  // Red 300 clamps to 0xFF, green -5 clamps to 0, blue 128 stays and alpha 7 goes into the top
  // byte.
  EXPECT_EQ(kaColor(300, -5, 128, 7), 0x07FF0080u);
  EXPECT_EQ(kaColor(255, 0, -32768, 255), 0xFFFF0000u);
}

TEST(ColorModel, PackedFormats) {
  // For 0xFF080408 the 5-6-5 packing is (8 >> 3) << 11 | (4 >> 2) << 5 | 8 >> 3, which is 0x0821;
  // the 5-5-5 form gives 0x0421.
  EXPECT_EQ(kaColorToColor16(0xFFFFFFFF), 0xFFFF);
  EXPECT_EQ(kaColorToColor15(0xFFFFFFFF), 0x7FFF);
  EXPECT_EQ(kaColorToColor16(0xFF080408), 0x0821);
  EXPECT_EQ(kaColorToColor15(0xFF080808), 0x0421);
}

// A single delta changes only R, G and B. SunkenColor subtracts its deltas, so -16 raises blue
// from 0x80 to 0x90. ChangeBrightness returns alpha 0xFF, and 0x10000 taken as 16 bits is 0.
TEST(ColorModel, ChannelArithmetic) {
  struct Case {
    TkaColor got, want;
  } cases[] = {
      {ChangeColor(0x10FF0000, 10, 10, 10, 0xF0), 0x00FF0A0A},  // red clamps, alpha wraps
      {ChangeColor(0x80102030, -0x20), 0x80000010},
      {SunkenColor(0xFF808080, 16), 0xFF707070},
      {SunkenColor(0xFF808080, 16, 0, -16, 0x10), 0xEF708090},  // alpha lowered too
      {RaisedColor(0xFFF8F8F8, 16), 0xFFFFFFFF},
      {RaisedColor(0x10000000, 1, 2, 3, 4), 0x14010203},
      {ChangeBrightness(0x00101010, -32), 0xFF000000},
      {ChangeBrightness(0x00101010, 0x10000), 0xFF101010},  // the sum is taken as 16 bits
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << std::hex << c.want;
}

TEST(ColorModel, NegatingTheSmallestDeltaKeepsIt) {
  // 16-bit negation of -32768 is -32768: the colour still darkens to black.
  EXPECT_EQ(SunkenColor(0xFF808080, -32768), 0xFF000000u);
}

TEST(ColorModel, HslOfGreysAndPrimaries) {
  float h, s, l;
  RGBtoHSL(0x00808080, h, s, l);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(s, 0.0f);
  EXPECT_FLOAT_EQ(l, 128 / 255.0f);
  // In ARGB order blue is the low byte, and its hue is 240 degrees, which is 4/6 of the circle.
  RGBtoHSL(0xFF0000FF, h, s, l);  // blue
  EXPECT_FLOAT_EQ(h, 4.0f / 6.0f);
  EXPECT_FLOAT_EQ(s, 1.0f);
  EXPECT_FLOAT_EQ(l, 0.5f);
  // For magenta, red is the maximum and (G - B) / delta is -1, so the hue comes out as -1/6 and
  // wraps to 5/6.
  RGBtoHSL(0xFFFF00FF, h, s, l);  // magenta: hue below 0 wraps
  EXPECT_FLOAT_EQ(h, 5.0f / 6.0f);
  EXPECT_EQ(HSLtoRGB(0, 0, 0.5f), 0xFF808080u);  // 127.5 rounds to even
}

// The list includes near-extreme channels such as 0x01 and 0xFE, so the rounding in both
// directions must bring back every byte exactly. Alpha is 0xFF throughout because HSLtoRGB returns
// 0xFF.
TEST(ColorModel, HslRoundTripKeepsColours) {
  for (TkaColor c : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF123456u, 0xFFFEDCBAu, 0xFF7F007Fu,
                     0xFF010203u, 0xFFFFFFFEu, 0xFF000000u, 0xFFFFFFFFu}) {
    float h, s, l;
    RGBtoHSL(c, h, s, l);
    EXPECT_EQ(HSLtoRGB(h, s, l), c) << std::hex << c;
  }
}

// SetHue uses a 0..255 scale: 300 gives the same result as 255, and 255 is a full turn equal to 0.
TEST(ColorModel, HueAndSaturationChanges) {
  EXPECT_EQ(SetHue(0xFFFF0000, 300), SetHue(0xFFFF0000, 255));
  EXPECT_EQ(SetHue(0xFFFF0000, 255), SetHue(0xFFFF0000, 0));
  EXPECT_EQ(SetHue(0x00FF0000, 0), 0xFFFF0000u);  // alpha 255
  EXPECT_EQ(SetHue(0xFFFF0000, 85), 0xFF00FF00u);  // a third of the circle
  // Saturation 255 + 10 wraps to 10/255.
  float h, s, l;
  RGBtoHSL(ChangeSat(0xFFFF0000, 10), h, s, l);
  EXPECT_NEAR(s, 10 / 255.0f, 0.01f);
  EXPECT_EQ(ChangeSat(0xFFFF0000, 10), HSLtoRGB(0, 10 / 255.0f, 0.5f));
  // Hue 0 - 85 wraps to 170 (blue); hue 170 + 170 wraps to 85 (green).
  EXPECT_EQ(ChangeHue(0xFFFF0000, -85), 0xFF0000FFu);
  EXPECT_EQ(ChangeHue(0xFF0000FF, 170), 0xFF00FF00u);
}

// 1000 * 3 / 7 is 428.57, which truncates to 428.
TEST(ColorModel, MulDiv16) {
  EXPECT_EQ(MulDiv16(1000, 3, 7), 428);
  EXPECT_EQ(MulDiv16(65535, 65535, 65535), 65535);  // the product needs 32 bits
  // Out-of-contract arguments saturate instead of faulting.
  EXPECT_EQ(MulDiv16(300, 300, 1), 65535);
  // A zero divisor saturates to 65535 even when the numerator is 0.
  EXPECT_EQ(MulDiv16(5, 5, 0), 65535);
  EXPECT_EQ(MulDiv16(0, 5, 0), 65535);
}

}  // namespace
