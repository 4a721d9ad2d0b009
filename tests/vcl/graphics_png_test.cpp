// TPngImage: every colour type and bit depth of the format, made here byte by byte, loads with its
// size, pixels, alpha and colour type, and saves back to the same samples; damaged files raise.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "tests/common/png_file.h"
#include "vcl/pngimage.h"

using namespace vcl;

namespace {

// One PNG variant under test: the header's colour type (0 grey, 2 RGB, 3 palette, 4 grey with
// alpha, 6 RGBA), the bit depth, Adam7 interlacing, and whether a tRNS chunk is written.
struct Case {
  uint8_t color_type;
  uint8_t depth;
  bool interlaced;
  bool trns;
};

// Gives the SCOPED_TRACE label. For example, {3, 4, true, true} reads "type 3 depth 4 interlaced
// tRNS".
std::string Name(const Case& c) {
  return "type " + std::to_string(c.color_type) + " depth " + std::to_string(c.depth) +
         (c.interlaced ? " interlaced" : "") + (c.trns ? " tRNS" : "");
}

// Seven columns leave a partial last byte in every non-interlaced sub-byte row (depth 1 gives 7
// bits, depth 4 gives 28 bits). At 7 x 5, each of the seven Adam7 passes still has pixels.
constexpr int kW = 7, kH = 5;

// Samples per pixel for a colour type. Any type other than 0, 2, 3 and 4 counts as 4, which serves
// type 6.
int Channels(uint8_t type) { return type == 0 ? 1 : type == 2 ? 3 : type == 3 ? 1 : type == 4 ? 2 : 4; }

// Sample c of pixel (x, y), within the depth; palette images use few entries.
uint16_t Sample(const Case& c, int x, int y, int channel) {
  // The largest sample allowed. For palettes the index stays below the entry count min(2^depth,
  // 6), so depth 1 gives 1, depth 2 gives 3, and depth 4 or 8 gives 5. Other types use the full
  // depth range, e.g. 65535 at 16 bits.
  const uint32_t max = c.color_type == 3 ? std::min(1 << c.depth, 6) - 1 : (1u << c.depth) - 1;
  // Palette indices cycle with x + 2y, so each 7-pixel row uses every entry the depth allows.
  if (c.color_type == 3) return static_cast<uint16_t>((x + 2 * y) % (max + 1));
  // Mixes position and channel through wrapping 32-bit multiplication, so neighbouring pixels and
  // channels get unrelated values. The shift drops low bits before the value is reduced to the
  // range.
  const uint32_t v = static_cast<uint32_t>(x * 9973 + y * 7919 + channel * 4099) * 2654435761u >> 7;
  return static_cast<uint16_t>(v % (max + 1));
}

// The palette of palette cases: entry i.
RGBQUAD Entry(int i) { return {static_cast<BYTE>(40 * i), static_cast<BYTE>(255 - 30 * i), static_cast<BYTE>(10 + 45 * i), 0}; }

// Appends one scanline for the columns in xs: a filter byte of 0, then the samples. Below depth 8
// only channel 0 is packed, which fits the one-channel types the cases use there, with the first
// sample in the high bits (at depth 2 the shifts are 6, 4, 2, 0).
void PutSamples(std::vector<uint8_t>& out, const Case& c, const std::vector<int>& xs, int y) {
  out.push_back(0);  // filter: none
  if (c.depth < 8) {
    uint8_t byte = 0;
    int used = 0;
    for (int x : xs) {
      byte = static_cast<uint8_t>(byte | Sample(c, x, y, 0) << (8 - c.depth - used));
      used += c.depth;
      // A full byte is flushed, and packing starts again at the high bits.
      if (used == 8) out.push_back(byte), byte = 0, used = 0;
    }
    // A partial last byte keeps zero low bits. For example, 7 samples at depth 1 leave one unused
    // bit.
    if (used) out.push_back(byte);
    return;
  }
  // From depth 8 up, each channel is written in order, with 16-bit samples high byte first as PNG
  // stores them.
  for (int x : xs)
    for (int ch = 0; ch < Channels(c.color_type); ++ch) {
      const uint16_t s = Sample(c, x, y, ch);
      if (c.depth == 16) out.push_back(static_cast<uint8_t>(s >> 8));
      out.push_back(static_cast<uint8_t>(s));
    }
}

// The filtered rows of the image, in Adam7 passes when interlaced.
std::vector<uint8_t> RawRows(const Case& c, bool interlaced) {
  std::vector<uint8_t> raw;
  // Non-interlaced: all seven columns of each of the five rows.
  if (!interlaced) {
    std::vector<int> xs;
    for (int x = 0; x < kW; ++x) xs.push_back(x);
    for (int y = 0; y < kH; ++y) PutSamples(raw, c, xs, y);
    return raw;
  }
  // The Adam7 start and step of each pass in x and y. A pass stores its rows one after another,
  // each with its own filter byte.
  const int starts_x[] = {0, 4, 0, 2, 0, 1, 0}, starts_y[] = {0, 0, 4, 0, 2, 0, 1};
  const int steps_x[] = {8, 8, 4, 4, 2, 2, 1}, steps_y[] = {8, 8, 8, 4, 4, 2, 2};
  for (int pass = 0; pass < 7; ++pass) {
    std::vector<int> xs;
    for (int x = starts_x[pass]; x < kW; x += steps_x[pass]) xs.push_back(x);
    // A pass with no columns has no rows in the file, so it must add no filter bytes.
    if (xs.empty()) continue;
    for (int y = starts_y[pass]; y < kH; y += steps_y[pass]) PutSamples(raw, c, xs, y);
  }
  return raw;
}

// Packs each value as two big-endian bytes, the layout of the tRNS keys for grey and RGB.
std::vector<uint8_t> Be16(std::initializer_list<uint16_t> values) {
  std::vector<uint8_t> out;
  for (uint16_t v : values) out.push_back(static_cast<uint8_t>(v >> 8)), out.push_back(static_cast<uint8_t>(v));
  return out;
}

// The transparent colour of tRNS cases: the sample values of pixel (1, 1).
std::vector<uint8_t> Trns(const Case& c) {
  // The grey or RGB key is pixel (1, 1)'s own samples, so that pixel and any pixel with the same
  // samples turn clear.
  if (c.color_type == 0) return Be16({Sample(c, 1, 1, 0)});
  if (c.color_type == 2) return Be16({Sample(c, 1, 1, 0), Sample(c, 1, 1, 1), Sample(c, 1, 1, 2)});
  if (c.depth == 1) return {128, 0};  // palette: entry 0 half, entry 1 clear
  return {255, 0, 128};  // palette: entry 1 clear, entry 2 half
}

// Builds a whole file. Palettes get exactly min(2^depth, 6) RGB entries, matching the index range
// Sample produces, and interlaced cases get their rows in pass order.
std::vector<uint8_t> MakePng(const Case& c) {
  std::vector<uint8_t> plte;
  if (c.color_type == 3)
    for (int i = 0; i < std::min(1 << c.depth, 6); ++i) plte.insert(plte.end(), {Entry(i).rgbRed, Entry(i).rgbGreen, Entry(i).rgbBlue});
  return png_file::Make({kW, kH, c.depth, c.color_type, c.interlaced}, RawRows(c, c.interlaced), plte,
                        c.trns ? Trns(c) : std::vector<uint8_t>{});
}

// Scales a sample to the 8 bits the loaded pixels are expected to hold. 16-bit samples keep the
// high byte; smaller depths scale by 255 / (2^depth - 1), so depth 2 sample 1 gives 85 and depth 8
// is unchanged.
uint8_t High(const Case& c, uint16_t sample) {
  if (c.depth == 16) return static_cast<uint8_t>(sample >> 8);
  return static_cast<uint8_t>(sample * 255 / ((1 << c.depth) - 1));
}

// The colour Pixel should report: red in the low byte, green next, blue at bit 16. Palette pixels
// take their entry's colour, grey is repeated in all three, and alpha samples play no part.
TColor Expected(const Case& c, int x, int y) {
  if (c.color_type == 3) {
    const RGBQUAD e = Entry(Sample(c, x, y, 0));
    return e.rgbRed | e.rgbGreen << 8 | e.rgbBlue << 16;
  }
  if (c.color_type == 0 || c.color_type == 4) {
    const uint8_t v = High(c, Sample(c, x, y, 0));
    return v | v << 8 | v << 16;
  }
  return High(c, Sample(c, x, y, 0)) | High(c, Sample(c, x, y, 1)) << 8 | High(c, Sample(c, x, y, 2)) << 16;
}

// Rewinds so loading starts at the first byte just written.
void Load(TPngImage& png, const std::vector<uint8_t>& bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.SetPosition(0);
  png.LoadFromStream(&stream);
}

// Copies Size() bytes from Memory(), everything SaveToStream wrote.
std::vector<uint8_t> Saved(TPngImage& png) {
  TMemoryStream stream;
  png.SaveToStream(&stream);
  const auto* p = static_cast<const uint8_t*>(stream.Memory());
  return std::vector<uint8_t>(p, p + stream.Size());
}

// The inflated IDAT data of a PNG file.
std::vector<uint8_t> Inflated(const std::vector<uint8_t>& file) {
  // Walks the chunks after the 8-byte signature. Each chunk takes 12 bytes of length, type and
  // checksum plus its data, and the loop stops once a header and checksum no longer fit.
  std::vector<uint8_t> packed;
  for (size_t pos = 8; pos + 12 <= file.size();) {
    const uint32_t length = file[pos] << 24 | file[pos + 1] << 16 | file[pos + 2] << 8 | file[pos + 3];
    // The zlib stream may be split across several IDAT chunks, so all their data is joined before
    // inflating.
    if (std::memcmp(&file[pos + 4], "IDAT", 4) == 0) packed.insert(packed.end(), &file[pos + 8], &file[pos + 8 + length]);
    pos += 12 + length;
  }
  // 64 KiB is far above the largest case: 5 rows of 1 + 7 * 8 bytes, 285 bytes at 16-bit RGBA.
  // Data that does not fit makes uncompress fail.
  std::vector<uint8_t> raw(1 << 16);
  uLongf size = static_cast<uLongf>(raw.size());
  // Any inflate failure returns empty, which never equals the rows made here, so the comparison
  // fails.
  if (uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK) return {};
  raw.resize(size);
  return raw;
}

// 26 cases per interlace setting, 52 in all. Grey at every depth and palette up to 8 bits come
// with and without tRNS; RGB, grey with alpha and RGBA come at 8 and 16 bits. Only types 0, 2 and
// 3 take tRNS, since PNG forbids it where an alpha channel exists.
std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (bool interlaced : {false, true}) {
    for (uint8_t depth : {1, 2, 4, 8, 16}) {
      cases.push_back({0, depth, interlaced, false});
      cases.push_back({0, depth, interlaced, true});
      if (depth <= 8) cases.push_back({3, depth, interlaced, false});
      if (depth <= 8) cases.push_back({3, depth, interlaced, true});
    }
    for (uint8_t depth : {8, 16}) {
      cases.push_back({2, depth, interlaced, false});
      cases.push_back({2, depth, interlaced, true});
      cases.push_back({4, depth, interlaced, false});
      cases.push_back({6, depth, interlaced, false});
    }
  }
  return cases;
}

void ExpectImage(TPngImage& png, const Case& c) {
  ASSERT_EQ(png.Width(), kW);
  ASSERT_EQ(png.Height(), kH);
  EXPECT_EQ(png.Header().ColorType, c.color_type);
  EXPECT_EQ(png.Header().BitDepth, c.depth);
  const bool alpha_channel = c.color_type == 4 || c.color_type == 6;
  // An alpha channel, or a palette tRNS (whose entries can be half clear), gives ptmPartial. A
  // grey or RGB key gives ptmBit, and anything else gives ptmNone.
  const TPngTransparencyMode mode = alpha_channel || (c.trns && c.color_type == 3) ? ptmPartial
                                    : c.trns                                       ? ptmBit
                                                                                   : ptmNone;
  EXPECT_EQ(png.TransparencyMode(), mode);
  if (mode == ptmBit) {
    EXPECT_EQ(png.TransparentColor(), Expected(c, 1, 1));
  }
  // An alpha scanline exists exactly for types 4 and 6.
  EXPECT_EQ(png.AlphaScanline(0) != nullptr, alpha_channel);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      ASSERT_EQ(png.Pixel(x, y), Expected(c, x, y)) << "pixel " << x << ", " << y;
      if (alpha_channel) {
        // Alpha is channel 1 for grey with alpha and channel 3 for RGBA, scaled like the colour
        // samples.
        ASSERT_EQ(png.AlphaScanline(y)[x], High(c, Sample(c, x, y, c.color_type == 4 ? 1 : 3)));
      }
    }
}

}  // namespace

TEST(PngImage, EveryColourTypeAndDepthLoadsAndSavesWithItsOwnSamples) {
  for (const Case& c : AllCases()) {
    SCOPED_TRACE(Name(c));
    TPngImage png;
    ASSERT_NO_THROW(Load(png, MakePng(c)));
    ExpectImage(png, c);
    // Saved without interlacing: the file's samples are exactly the ones made here.
    const std::vector<uint8_t> saved = Saved(png);
    // Equality also requires every saved row to use filter 0 and keep the same type and depth,
    // since RawRows writes filter bytes of 0.
    EXPECT_EQ(Inflated(saved), RawRows(c, false));
    TPngImage again;
    // Reloading the saved file checks that it decodes to the same image that was made here.
    Load(again, saved);
    ExpectImage(again, c);
  }
}

TEST(PngImage, ScanlinesHoldTheImagesOwnLayout) {
  const Case grey2{0, 2, false, false}, rgb{2, 8, false, false}, palette4{3, 4, false, false};
  TPngImage png;
  Load(png, MakePng(grey2));
  // Grey at 2 bits: byte 0 of row 1 holds pixels 0 to 3, so its top two bits are pixel 0, and byte
  // 1's top bits are pixel 4.
  EXPECT_EQ(png.Scanline(1)[0] >> 6, Sample(grey2, 0, 1, 0)) << "2-bit samples, first in the high bits";
  EXPECT_EQ(png.Scanline(1)[1] >> 6, Sample(grey2, 4, 1, 0)) << "four samples a byte";
  Load(png, MakePng(palette4));
  // At 4 bits two indices share a byte, high nibble first.
  EXPECT_EQ(png.Scanline(2)[0] >> 4, Sample(palette4, 0, 2, 0));
  EXPECT_EQ(png.Scanline(2)[0] & 15, Sample(palette4, 1, 2, 0));
  Load(png, MakePng(rgb));
  const uint8_t* row = png.Scanline(3);
  // 8-bit RGB rows hold 3 bytes a pixel in blue, green, red order, so pixel 2 starts at byte 6
  // with its channel 2 sample.
  EXPECT_EQ(row[3 * 2 + 0], Sample(rgb, 2, 3, 2)) << "blue first";
  EXPECT_EQ(row[3 * 2 + 2], Sample(rgb, 2, 3, 0));
  // Row kH is one past the last row.
  EXPECT_THROW(png.Scanline(kH), EInvalidGraphicOperation);
  EXPECT_EQ(png.AlphaScanline(0), nullptr);
}

TEST(PngImage, CreateAlphaAndRemoveTransparency) {
  struct {
    Case c;
    uint8_t with_alpha;
  } cases[] = {{{0, 4, false, true}, COLOR_GRAYSCALEALPHA}, {{0, 16, false, false}, COLOR_GRAYSCALEALPHA},
               {{2, 8, false, true}, COLOR_RGBALPHA},       {{3, 2, false, false}, COLOR_PALETTE},
               {{6, 8, false, false}, COLOR_RGBALPHA}};
  for (const auto& t : cases) {
    SCOPED_TRACE(Name(t.c));
    TPngImage png;
    Load(png, MakePng(t.c));
    png.CreateAlpha();
    // Grey and RGB images gain an alpha channel; the palette and RGBA cases keep their type.
    EXPECT_EQ(png.Header().ColorType, t.with_alpha);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        ASSERT_EQ(png.Pixel(x, y), Expected(t.c, x, y));
        // Palette and already-RGBA images keep their own alpha, so only converted images are
        // checked here.
        if (t.with_alpha == COLOR_PALETTE || t.c.color_type == 6) continue;
        // With a key, pixels matching the colour of (1, 1) become alpha 0 and all others 255.
        // Without a key, every pixel is opaque.
        const bool clear = t.c.trns && Expected(t.c, x, y) == Expected(t.c, 1, 1);
        ASSERT_EQ(png.AlphaScanline(y)[x], clear ? 0 : 255);
      }
    png.RemoveTransparency();
    EXPECT_EQ(png.TransparencyMode(), ptmNone);
    EXPECT_EQ(png.AlphaScanline(0), nullptr);
    // Dropping transparency leaves the colours as they were.
    EXPECT_EQ(png.Pixel(3, 3), Expected(t.c, 3, 3));
  }
}

TEST(PngImage, AssignsWithBitmapsAndNil) {
  TPngImage png;
  Load(png, MakePng({6, 8, false, false}));
  TBitmap bitmap;
  bitmap.Assign(&png);
  // An RGBA image becomes a 32-bit bitmap whose alpha is defined.
  EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
  EXPECT_EQ(bitmap.AlphaFormat(), afDefined);
  const auto* p = static_cast<const uint8_t*>(bitmap.ScanLine(2));
  // Bitmap rows hold 4 bytes a pixel with alpha last, so pixel 3's alpha is byte 15.
  EXPECT_EQ(p[4 * 3 + 3], png.AlphaScanline(2)[3]);
  // Only the colour bytes are compared; the top byte of the canvas colour is masked off.
  EXPECT_EQ(bitmap.Canvas()->Pixel(3, 2) & 0xFFFFFF, png.Pixel(3, 2));

  TPngImage back;
  // Converting back keeps the colour and alpha of the same pixel.
  back.Assign(&bitmap);
  EXPECT_EQ(back.Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(back.Pixel(3, 2), png.Pixel(3, 2));
  EXPECT_EQ(back.AlphaScanline(2)[3], png.AlphaScanline(2)[3]);

  TBitmap opaque;
  opaque.SetPixelFormat(pf24bit);
  opaque.SetSize(3, 2);
  opaque.Canvas()->SetPixel(2, 1, clRed);
  TPngImage from_bitmap;
  from_bitmap.Assign(&opaque);
  // A 24-bit bitmap without alpha becomes 8-bit RGB.
  EXPECT_EQ(from_bitmap.Header().ColorType, COLOR_RGB);
  EXPECT_EQ(from_bitmap.Header().BitDepth, 8);
  EXPECT_EQ(from_bitmap.Pixel(2, 1), clRed);
  from_bitmap.CreateAlpha();
  EXPECT_EQ(from_bitmap.Header().ColorType, COLOR_RGBALPHA);

  TPngImage keyed;
  Load(keyed, MakePng({2, 8, false, true}));
  TBitmap keyed_bitmap;
  keyed_bitmap.Assign(&keyed);
  // A tRNS key becomes the bitmap's transparent colour.
  EXPECT_TRUE(keyed_bitmap.Transparent());
  EXPECT_EQ(keyed_bitmap.TransparentColor() & 0xFFFFFF, keyed.TransparentColor());

  // Assigning nil empties the image.
  png.Assign(nullptr);
  EXPECT_TRUE(png.Empty());
  // A source that is not a graphic is refused with EConvertError.
  EXPECT_THROW(png.Assign(new TStringList()), EConvertError);
}

TEST(PngImage, DrawsWithAlphaAndStretches) {
  // A 2 x 1 RGBA image: opaque red, then blue at alpha 0.
  TPngImage png;
  TBitmap source;
  source.SetPixelFormat(pf32bit);
  source.SetSize(2, 1);
  auto* p = static_cast<uint8_t*>(source.ScanLine(0));
  // Bitmap bytes are blue, green, red, alpha: pixel 0 is red at alpha 255, pixel 1 is blue at
  // alpha 0.
  const uint8_t pixels[] = {0, 0, 255, 255, 255, 0, 0, 0};
  std::memcpy(p, pixels, sizeof(pixels));
  // Marks the fourth byte as alpha so it reaches the assigned image.
  source.SetAlphaFormat(afDefined);
  png.Assign(&source);

  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(8, 2);
  target.Canvas()->Brush()->SetColor(clLime);
  // Lime goes down first, so any pixel the drawing leaves alone shows lime.
  target.Canvas()->FillRect(Rect(0, 0, 8, 2));
  // Stretching 2 x 1 to 8 x 2 gives each source pixel a 4 x 2 block: columns 0 to 3 are red, and
  // columns 4 to 7 hold the clear blue pixel.
  target.Canvas()->StretchDraw(Rect(0, 0, 8, 2), &png);
  EXPECT_EQ(target.Canvas()->Pixel(0, 0), clRed);
  EXPECT_EQ(target.Canvas()->Pixel(3, 1), clRed);
  EXPECT_EQ(target.Canvas()->Pixel(4, 0), clLime) << "clear pixels leave the target";
  EXPECT_EQ(target.Canvas()->Pixel(7, 1), clLime);
}

TEST(PngImage, DamagedFilesRaiseAndLeaveTheImageAsItWas) {
  const Case good_case{2, 8, false, false};
  const std::vector<uint8_t> good = MakePng(good_case);
  // The good file with bytes changed, every chunk's checksum made good again (damaged: left).
  auto with = [&](size_t offset, std::initializer_list<uint8_t> bytes, bool damaged = false) {
    // Copies the good file and overwrites bytes from offset on. at() throws if they run past the
    // end.
    std::vector<uint8_t> d(good);
    for (uint8_t b : bytes) d.at(offset++) = b;
    // Recomputes each chunk's CRC over its type and data and stores it big-endian after the data,
    // so only the intended damage remains. A damaged call skips this, and a length beyond the file
    // ends the walk.
    for (size_t pos = 8; !damaged && pos + 12 <= d.size();) {
      const size_t length = size_t{d[pos]} << 24 | d[pos + 1] << 16 | d[pos + 2] << 8 | d[pos + 3];
      if (length > d.size() - pos - 12) break;
      const uLong crc = crc32(0, d.data() + pos + 4, static_cast<uInt>(length + 4));
      for (int i = 0; i < 4; ++i) d[pos + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
      pos += 12 + length;
    }
    return d;
  };
  const size_t idat_data = 8 + 25 + 8;  // signature, IHDR chunk, IDAT length and type
  // Offsets used below: 8 is the IHDR length field. The IHDR data starts at 16 with the width,
  // then the height at 20, bit depth at 24, colour type at 25, and the IHDR checksum at 29.
  // "absurd size" sets both width and height to 0x40000000.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"signature", with(1, {'J'})},
      {"truncated in IDAT", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(idat_data + 5))},
      {"without IEND", std::vector<uint8_t>(good.begin(), good.end() - 12)},
      {"bit depth 3", with(8 + 8 + 8, {3})},
      {"colour type 5", with(8 + 8 + 9, {5})},
      {"zero width", with(8 + 8, {0, 0, 0, 0})},
      {"absurd size", with(8 + 8, {0x40, 0, 0, 0, 0x40, 0, 0, 0})},
      {"chunk length beyond the file", with(8, {0x7F, 0xFF, 0xFF, 0xFF})},
      {"garbage compressed data", with(idat_data, {0xDE, 0xAD, 0xBE, 0xEF, 0xDE, 0xAD, 0xBE, 0xEF})},
      {"bad IHDR checksum", with(8 + 8 + 13, {0x00, 0x00, 0x00, 0x00}, true)},
      {"bad IDAT checksum", with(idat_data, {static_cast<uint8_t>(good[idat_data] ^ 1)}, true)},
      // 16384 x 8192 at 16 bits: 1 GiB of samples from a few bytes, beyond any inflation.
      {"more pixels than the data can hold", with(8 + 8, {0, 0, 0x40, 0, 0, 0, 0x20, 0, 16})},
  };
  // Each damaged file is loaded over a valid palette image whose saved bytes are kept first, so a
  // failed load must leave that earlier image untouched.
  for (const auto& d : cases) {
    SCOPED_TRACE(d.name);
    TPngImage png;
    Load(png, MakePng({3, 4, false, true}));
    const std::vector<uint8_t> before = Saved(png);
    const ULONGLONG start = GetTickCount64();
    EXPECT_THROW(Load(png, d.bytes), EInvalidGraphic);
    // Two seconds bounds the work: sizes claimed by damaged headers must fail quickly rather than
    // run through their claimed pixel count.
    EXPECT_LT(GetTickCount64() - start, 2000u);
    EXPECT_EQ(Saved(png), before);
  }
  // A damaged ancillary chunk is passed over.
  std::vector<uint8_t> with_text(good.begin(), good.begin() + 8 + 25);
  // tEXt is an ancillary chunk in PNG (lowercase first letter), so damage there must not stop the
  // load.
  png_file::Chunk(with_text, "tEXt", {'a', 0, 'b'});
  // Flips the last byte appended for the chunk, damaging the chunk just added.
  with_text[with_text.size() - 1] ^= 1;
  // The rest of the good file, from IDAT on, follows the damaged chunk.
  with_text.insert(with_text.end(), good.begin() + 8 + 25, good.end());
  TPngImage png;
  Load(png, with_text);
  EXPECT_EQ(png.Width(), kW);
}
