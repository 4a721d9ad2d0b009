// PNG images of every colour type for the control tests, each five pixels in one row with known
// colours and opacities, and a black 32-bit surface to draw them on.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/ka_pngimage.h"
#include "core/ka_bitmap.h"

namespace png_test {

struct PngCase {
  std::string name;
  uint8_t color_type, depth;
  std::vector<uint16_t> samples;  // the channels of the five pixels in file order
  std::vector<uint8_t> plte, trns;
  std::vector<uint32_t> colour;   // expected 0xRRGGBB of each pixel
  std::vector<uint8_t> alpha;     // expected opacity of each pixel
};

constexpr int kPixels = 5;

// Palette with tRNS (8 and 4 bits), grey (with and without tRNS, 2, 8 and 16 bits), grey with alpha, true colour
// (with and without tRNS), true colour with alpha (8 and 16 bits).
const std::vector<PngCase>& AllPngCases();
std::unique_ptr<ka_pngimage::TkaPngImage> MakePng(const PngCase& c);
// A size x size true-colour PNG of one colour (alpha when a < 255).
std::unique_ptr<ka_pngimage::TkaPngImage> SolidPng(int width, int height, uint32_t rgb, uint8_t a = 255);

// A black top-down 32-bit bitmap with a canvas; pixels read as 0xRRGGBB.
class Surface {
 public:
  Surface(int width, int height);
  vcl::TCanvas* canvas() { return bitmap_.Canvas(); }
  uint32_t at(int x, int y);
  ka_bitmap::TkaBitmap& bitmap() { return bitmap_; }
  // A copy of every pixel (alpha dropped), to compare before and after.
  std::vector<uint32_t> pixels();

 private:
  ka_bitmap::TkaBitmap bitmap_;
};

// 0xRRGGBB as the platform's colour value 0x00BBGGRR.
inline vcl::TColor ToTColor(uint32_t rgb) {
  return static_cast<vcl::TColor>((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
}
// c * a / 255 of each channel: a pixel of colour c and opacity a drawn on black.
uint32_t OnBlack(uint32_t c, uint8_t a);
// Channels within one of each other.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected);

}  // namespace png_test
