/*
 * Turns each test case's sample table into real PNG bytes, packing rows and passing them to
 * png_file::Make, then decodes them through TkaPngImage's stream loading. It also reads pixels
 * back from the drawing surface and supplies the colour arithmetic the tests compare against: a
 * channel scaled by opacity on black, and a match within one step per channel.
 */
#include "tests/controls/png_fixture.h"

#include <windows.h>

#include <cstdlib>

#include "tests/common/png_file.h"
#include "vcl/streams.h"

namespace png_test {

namespace {
// WriteBuffer leaves the position at the end, so the stream is rewound before decoding.
std::unique_ptr<ka_pngimage::TkaPngImage> Load(const std::vector<uint8_t>& file) {
  vcl::TMemoryStream stream;
  stream.WriteBuffer(file.data(), static_cast<int32_t>(file.size()));
  stream.SetPosition(0);
  auto png = std::make_unique<ka_pngimage::TkaPngImage>();
  png->LoadFromStream(&stream);
  return png;
}
}  // namespace

const std::vector<PngCase>& AllPngCases() {
  // Every case has five pixels; for example "palette tRNS" gives entries 0 and 1 opacities 0 and
  // 128 and leaves 2 and 3 opaque, so samples 0, 1, 2, 3, 2 expect 0, 128, 255, 255, 255.
  // Sixteen-bit samples expect their high byte: 0x40FF reads as 0x40.
  static const std::vector<PngCase> cases = {
      {"palette tRNS", 3, 8, {0, 1, 2, 3, 2}, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, {0, 128},
       {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x0000FF}, {0, 128, 255, 255, 255}},
      {"palette 4-bit tRNS", 3, 4, {0, 1, 2, 3, 2}, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, {0, 128},
       {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x0000FF}, {0, 128, 255, 255, 255}},
      {"grey 2-bit", 0, 2, {0, 1, 2, 3, 3}, {}, {},
       {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF, 0xFFFFFF}, {255, 255, 255, 255, 255}},
      {"grey", 0, 8, {0, 64, 128, 200, 255}, {}, {},
       {0x000000, 0x404040, 0x808080, 0xC8C8C8, 0xFFFFFF}, {255, 255, 255, 255, 255}},
      {"grey tRNS", 0, 8, {0, 64, 128, 200, 255}, {}, {0, 64},
       {0x000000, 0x404040, 0x808080, 0xC8C8C8, 0xFFFFFF}, {255, 0, 255, 255, 255}},
      {"grey 16-bit", 0, 16, {0x0000, 0x40FF, 0x8000, 0xC8C8, 0xFFFF}, {}, {},
       {0x000000, 0x404040, 0x808080, 0xC8C8C8, 0xFFFFFF}, {255, 255, 255, 255, 255}},
      {"grey alpha", 4, 8, {10, 255, 60, 254, 110, 3, 160, 5, 210, 1}, {}, {},
       {0x0A0A0A, 0x3C3C3C, 0x6E6E6E, 0xA0A0A0, 0xD2D2D2}, {255, 254, 3, 5, 1}},
      {"RGB", 2, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 255, 255, 255}, {}, {},
       {0xFF0000, 0x00FF00, 0x0000FF, 0x0A141E, 0xFFFFFF}, {255, 255, 255, 255, 255}},
      {"RGB tRNS", 2, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 255, 255, 255}, {}, {0, 0, 0, 255, 0, 0},
       {0xFF0000, 0x00FF00, 0x0000FF, 0x0A141E, 0xFFFFFF}, {255, 0, 255, 255, 255}},
      {"RGBA", 6, 8, {200, 100, 50, 255, 200, 100, 50, 254, 255, 255, 255, 3, 255, 0, 0, 5, 0, 0, 255, 1}, {}, {},
       {0xC86432, 0xC86432, 0xFFFFFF, 0xFF0000, 0x0000FF}, {255, 254, 3, 5, 1}},
      {"RGBA 16-bit", 6, 16,
       {0xC800, 0x6400, 0x3200, 0xFFFF, 0xFF00, 0x00FF, 0x0000, 0x8000, 0x0000, 0x0000, 0xFFFF, 0x4000,
        0x1234, 0x5678, 0x9ABC, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFF00},
       {}, {}, {0xC86432, 0xFF0000, 0x0000FF, 0x12569A, 0xFFFFFF}, {255, 128, 64, 0, 255}},
  };
  return cases;
}

std::unique_ptr<ka_pngimage::TkaPngImage> MakePng(const PngCase& c) {
  // Each row begins with filter type 0, so the data bytes that follow are unfiltered.
  std::vector<uint8_t> rows = {0};
  int used = 8;  // bits of the last byte taken by samples narrower than a byte
  for (uint16_t s : c.samples) {
    if (c.depth < 8) {
      // A new byte is opened whenever the last is full, and samples fill it from the high bits
      // down; at depth 4 the samples 0, 1, 2, 3, 2 give 0x01, 0x23, 0x20.
      if (used == 8) rows.push_back(0), used = 0;
      used += c.depth;
      rows.back() = static_cast<uint8_t>(rows.back() | s << (8 - used));
      continue;
    }
    // Sixteen-bit samples are stored high byte first, as PNG requires.
    if (c.depth == 16) rows.push_back(static_cast<uint8_t>(s >> 8));
    rows.push_back(static_cast<uint8_t>(s));
  }
  // One row of kPixels pixels.
  return Load(png_file::Make({kPixels, 1, c.depth, c.color_type}, rows, c.plte, c.trns));
}

std::unique_ptr<ka_pngimage::TkaPngImage> SolidPng(int width, int height, uint32_t rgb, uint8_t a) {
  // Colour type 6 carries an alpha byte per pixel and is used only when a is below 255; otherwise
  // type 2 stores plain RGB.
  const bool alpha = a != 255;
  std::vector<uint8_t> rows;
  for (int y = 0; y < height; ++y) {
    rows.push_back(0);
    for (int x = 0; x < width; ++x) {
      rows.insert(rows.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
      if (alpha) rows.push_back(a);
    }
  }
  return Load(png_file::Make({static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8, uint8_t(alpha ? 6 : 2)}, rows));
}

Surface::Surface(int width, int height) { bitmap_.SetSize(width, height); }

uint32_t Surface::at(int x, int y) {
  // GdiFlush makes pending drawing reach the bitmap before it is read; the mask drops the top
  // byte.
  GdiFlush();
  return bitmap_.GetPixel(x, y) & 0xFFFFFF;
}

std::vector<uint32_t> Surface::pixels() {
  std::vector<uint32_t> all;
  for (int y = 0; y < bitmap_.Height(); ++y)
    for (int x = 0; x < bitmap_.Width(); ++x) all.push_back(at(x, y));
  return all;
}

uint32_t OnBlack(uint32_t c, uint8_t a) {
  uint32_t out = 0;
  // Integer division truncates: channel 200 at opacity 254 gives 50800 / 255 = 199.
  for (int shift : {0, 8, 16}) out |= ((c >> shift & 0xFF) * a / 255) << shift;
  return out;
}

::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
  // One step of slack per channel absorbs rounding in drawing, so 0xC76331 is near 0xC86432 but
  // 0xC56331 is not.
  for (int shift : {0, 8, 16})
    if (std::abs(int(actual >> shift & 0xFF) - int(expected >> shift & 0xFF)) > 1)
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
  return ::testing::AssertionSuccess();
}

}  // namespace png_test
