// TBitmap: formats, scan lines, conversions, BMP streams, resources and drawing modes.
#include <gtest/gtest.h>

#include <cstring>

#include "vcl/graphics.h"

using namespace vcl;

namespace {

// The seven DIB formats that every loop below walks; pfDevice is left out since choosing it makes
// a DDB, as the conversion test shows.
const TPixelFormat kDibFormats[] = {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit};

// Bits per pixel as stored in a scan line, for the stride formula: pf15bit takes 16 bits like
// pf16bit, and any format not listed falls to 32.
int BitsOf(TPixelFormat f) {
  switch (f) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    default: return 32;
  }
}

// A 6 x 4 picture: a white background, a black top row and a red (or, in one bit, white on black)
// pixel at (2, 2). Colours that every format can hold exactly.
void Paint(TBitmap& b) {
  b.Canvas()->Brush()->SetColor(clWhite);
  b.Canvas()->FillRect(Rect(0, 0, b.Width(), b.Height()));
  b.Canvas()->Brush()->SetColor(clBlack);
  b.Canvas()->FillRect(Rect(0, 0, b.Width(), 1));
  // In one bit the marked pixel is black, which still differs from the white around it.
  b.Canvas()->SetPixel(2, 2, b.Monochrome() ? clBlack : clRed);
}

// Checks the three pixels Paint sets: the top-left in the black row, the bottom-right in the white
// background and the marked pixel; what labels a failure.
void ExpectPainted(TBitmap& b, const char* what) {
  EXPECT_EQ(b.Canvas()->Pixel(0, 0), clBlack) << what;
  EXPECT_EQ(b.Canvas()->Pixel(5, 3), clWhite) << what;
  EXPECT_EQ(b.Canvas()->Pixel(2, 2), b.Monochrome() ? clBlack : clRed) << what;
}

// The caller owns the returned bitmap; the tests hold it in a unique_ptr.
TBitmap* Made(TPixelFormat format) {
  auto* b = new TBitmap();
  b->SetPixelFormat(format);
  b->SetSize(6, 4);
  Paint(*b);
  return b;
}

}  // namespace

TEST(Bitmap, FormatsAndBottomUpScanLines) {
  for (TPixelFormat format : kDibFormats) {
    SCOPED_TRACE(testing::Message() << "format " << format);
    std::unique_ptr<TBitmap> b(Made(format));
    EXPECT_EQ(b->PixelFormat(), format);
    EXPECT_EQ(b->HandleType(), bmDIB);
    EXPECT_EQ(b->Monochrome(), format == pf1bit);
    // DIB rows are padded to whole 32-bit words: for width 6 at 24 bits, (144 + 31) / 32 = 5
    // words, so 20 bytes; 1 and 4 bits give 4 bytes, 8 bits 8, 16 bits 12 and 32 bits 24.
    const ptrdiff_t stride = ((6 * BitsOf(format) + 31) / 32) * 4;
    auto* row0 = static_cast<uint8_t*>(b->ScanLine(0));
    auto* row1 = static_cast<uint8_t*>(b->ScanLine(1));
    auto* row3 = static_cast<uint8_t*>(b->ScanLine(3));
    EXPECT_EQ(row0 - row1, stride) << "rows are bottom-up in memory";
    EXPECT_EQ(row0 - row3, 3 * stride);
    // The top row is black (all bits 0 in every format and palette here); the bottom row is not.
    EXPECT_EQ(row0[0], 0);
    // Row 3 belongs to the white background, so its first byte is nonzero in each format.
    EXPECT_NE(row3[0], 0);
    // Writing through a scan line shows on the canvas.
    std::memset(row3, 0, static_cast<size_t>(stride));
    // Zeroing row 3 in memory makes (4, 3) read black through the canvas, so the canvas and the
    // scan lines share one set of bits.
    EXPECT_EQ(b->Canvas()->Pixel(4, 3), clBlack);
    // Valid rows run from 0 to Height - 1; both 4 and -1 raise.
    EXPECT_THROW(b->ScanLine(4), EInvalidGraphicOperation);
    EXPECT_THROW(b->ScanLine(-1), EInvalidGraphicOperation);
  }
}

// DeviceFormat reports the format a bitmap gets when it is sized with no format set.
TEST(Bitmap, DeviceFormatIsThatOfANewBitmap) {
  TBitmap b;
  b.SetSize(2, 2);
  EXPECT_EQ(TBitmap::DeviceFormat(), b.PixelFormat());
}

TEST(Bitmap, ConversionsBetweenFormatsAndHandleTypesKeepThePixels) {
  for (TPixelFormat from : kDibFormats) {
    for (TPixelFormat to : kDibFormats) {
      SCOPED_TRACE(testing::Message() << from << " -> " << to);
      std::unique_ptr<TBitmap> b(Made(from));
      TBitmap copy;
      // Assign copies the source's format along with its pixels.
      copy.Assign(b.get());
      EXPECT_EQ(copy.PixelFormat(), from);
      ExpectPainted(copy, "assigned");
      // Pairs with a 1-bit side stop after the assign check, because a conversion through one bit
      // loses the red pixel.
      if (from == pf1bit || to == pf1bit) continue;  // red does not survive one bit
      copy.SetPixelFormat(to);
      EXPECT_EQ(copy.PixelFormat(), to);
      ExpectPainted(copy, "converted");
      // Converting the copy must not touch the bitmap it was assigned from.
      ExpectPainted(*b, "source untouched");
    }
  }
  std::unique_ptr<TBitmap> b(Made(pf24bit));
  // As a DDB the bitmap reports pfDevice as its format, and the pixels survive the trip back to a
  // DIB.
  b->SetHandleType(bmDDB);
  EXPECT_EQ(b->PixelFormat(), pfDevice);
  ExpectPainted(*b, "DDB");
  b->SetHandleType(bmDIB);
  ExpectPainted(*b, "DIB again");
  // The other way round: choosing pfDevice makes the bitmap a DDB.
  b->SetPixelFormat(pfDevice);
  EXPECT_EQ(b->HandleType(), bmDDB);
  // Asking a DDB for a scan line turns it back into a DIB.
  b->ScanLine(0);  // a scan line needs a DIB
  EXPECT_EQ(b->HandleType(), bmDIB);
}

TEST(Bitmap, ResizingKeepsTheOverlapAndFillsTheRestWhite) {
  std::unique_ptr<TBitmap> b(Made(pf24bit));
  // Growing from 6 x 4 to 8 x 6 keeps the old pixels and paints the new area white, checked at the
  // new corner (7, 5).
  b->SetSize(8, 6);
  ExpectPainted(*b, "grown");
  EXPECT_EQ(b->Canvas()->Pixel(7, 5), clWhite);
  // A zero width alone empties the bitmap and frees its handle, yet the format stays set.
  b->SetWidth(0);
  EXPECT_TRUE(b->Empty());
  EXPECT_EQ(b->Handle(), nullptr);
  EXPECT_EQ(b->PixelFormat(), pf24bit) << "an empty bitmap keeps its format for later";
}

TEST(Bitmap, PaletteIsTakenAsACopyAndSurvivesSizing) {
  TBitmap b;
  b.SetPixelFormat(pf8bit);
  PALETTEENTRY entries[256]{};
  // Entry i is (i, 0, 255 - i), so index 200 reads back as RGB(200, 0, 55) below.
  for (int i = 0; i < 256; ++i) entries[i] = {static_cast<BYTE>(i), 0, static_cast<BYTE>(255 - i), 0};
  HPALETTE own = detail::MakePalette(entries, 256);
  // The bitmap takes a copy of the palette, so the caller's handle can be deleted at once.
  b.SetPalette(own);
  DeleteObject(own);
  // Sizing after the palette is set keeps it: back[10] still holds the entries built above.
  b.SetSize(4, 2);
  // In 8 bits, byte 3 of row 1 is the palette index of pixel (3, 1).
  static_cast<uint8_t*>(b.ScanLine(1))[3] = 200;
  EXPECT_EQ(b.Canvas()->Pixel(3, 1), RGB(200, 0, 55));
  PALETTEENTRY back[256]{};
  ASSERT_EQ(GetPaletteEntries(b.Palette(), 0, 256, back), 256u);
  EXPECT_EQ(back[10].peRed, 10);

  TBitmap pcx_like;
  pcx_like.SetPixelFormat(pf8bit);
  // Index 9 of SystemPalette16 is red, in the order the canvas tests check.
  pcx_like.SetPalette(SystemPalette16());
  pcx_like.SetSize(2, 2);
  static_cast<uint8_t*>(pcx_like.ScanLine(0))[0] = 9;
  EXPECT_EQ(pcx_like.Canvas()->Pixel(0, 0), clRed);
}

TEST(Bitmap, HandleCanBeAdoptedAndReleased) {
  TBitmap b;
  // A 3 x 2 bitmap with one plane and one bit per pixel is adopted as a monochrome DDB.
  b.SetHandle(CreateBitmap(3, 2, 1, 1, nullptr));
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.HandleType(), bmDDB);
  EXPECT_TRUE(b.Monochrome());
  // ReleaseHandle empties the bitmap and hands over a GDI bitmap that is still valid; the caller
  // must delete it.
  HBITMAP released = b.ReleaseHandle();
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(GetObjectType(released), static_cast<DWORD>(OBJ_BITMAP));
  DeleteObject(released);

  TBitmap mono;
  // Monochrome on a DDB gives a one-bit device bitmap once it is sized, as GetObjectW shows.
  mono.SetHandleType(bmDDB);
  mono.SetMonochrome(true);
  mono.SetSize(16, 16);
  BITMAP bm{};
  GetObjectW(mono.Handle(), sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
}

TEST(Bitmap, BmpStreamRoundTripInEveryFormat) {
  for (TPixelFormat format : kDibFormats) {
    SCOPED_TRACE(testing::Message() << "format " << format);
    std::unique_ptr<TBitmap> b(Made(format));
    TMemoryStream stream;
    b->SaveToStream(&stream);
    stream.SetPosition(0);
    TBitmap loaded;
    loaded.LoadFromStream(&stream);
    // Loading reads exactly the bytes that were saved, leaving the stream at its end.
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(loaded.PixelFormat(), format);
    EXPECT_EQ(loaded.Width(), 6);
    EXPECT_EQ(loaded.Height(), 4);
    ExpectPainted(loaded, "loaded");
  }
  std::unique_ptr<TBitmap> ddb(Made(pf24bit));
  ddb->SetHandleType(bmDDB);
  TMemoryStream stream;
  // WriteData and ReadData carry form-file data; a DDB source still reloads with its pixels.
  ddb->WriteData(&stream);
  stream.SetPosition(0);
  TBitmap loaded;
  loaded.ReadData(&stream);
  ExpectPainted(loaded, "form data of a DDB");
}

TEST(Bitmap, TopDownBmpFilesLoadWithTheirRowsInPlace) {
  // At 32 bits a 6-pixel row is 24 bytes with no padding, which the row swap below relies on.
  std::unique_ptr<TBitmap> b(Made(pf32bit));
  TMemoryStream stream;
  b->SaveToStream(&stream);
  // Turn the file top-down: negative height, rows reversed.
  // The info header sits at offset 14 of the file, unaligned for its type: edit it through copies.
  auto* bytes = static_cast<uint8_t*>(stream.Memory());
  BITMAPFILEHEADER file;
  BITMAPINFOHEADER header;
  std::memcpy(&file, bytes, sizeof file);
  std::memcpy(&header, bytes + sizeof file, sizeof header);
  // A negative biHeight marks a top-down file, whose first stored row is the top one.
  header.biHeight = -header.biHeight;
  std::memcpy(bytes + sizeof file, &header, sizeof header);
  uint8_t* pixels = bytes + file.bfOffBits;
  // Swaps rows 0 and 3 and rows 1 and 2 of the four 24-byte rows, so the top row comes first.
  for (int row = 0; row < 2; ++row) std::swap_ranges(pixels + row * 24, pixels + row * 24 + 24, pixels + (3 - row) * 24);
  stream.SetPosition(0);
  TBitmap loaded;
  loaded.LoadFromStream(&stream);
  ExpectPainted(loaded, "top-down");
}

TEST(Bitmap, DamagedBmpStreamsRaiseAndLeaveTheBitmapAsItWas) {
  std::unique_ptr<TBitmap> good(Made(pf24bit));
  TMemoryStream file;
  good->SaveToStream(&file);
  const auto* bytes = static_cast<const uint8_t*>(file.Memory());
  const size_t size = static_cast<size_t>(file.Size());

  struct Damage {
    const char* name;
    size_t offset;  // byte to overwrite (SIZE_MAX: none)
    uint32_t value;
    size_t keep;  // bytes kept
  };
  // Offsets follow the BMP layout of a 14-byte file header then a 40-byte info header: 0 the
  // signature, 2 the file size, 18 width, 22 height, 28 bit count, 30 compression; a keep of
  // SIZE_MAX keeps the whole file.
  const Damage cases[] = {
      {"truncated header", SIZE_MAX, 0, 20},
      {"truncated pixels", SIZE_MAX, 0, 0},  // keep set below
      {"not BM", 0, 'X', SIZE_MAX},
      {"zero width", 18, 0, SIZE_MAX},
      {"absurd width", 18, 0x7FFFFFFF, SIZE_MAX},
      {"absurd height", 22, 0x40000000, SIZE_MAX},
      {"bit count 7", 28, 7, SIZE_MAX},
      {"RLE compression", 30, BI_RLE8, SIZE_MAX},
      {"file size beyond the stream", 2, 0x10000, SIZE_MAX},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    std::vector<uint8_t> data(bytes, bytes + size);
    if (d.offset != SIZE_MAX) {
      // The bit count gets only its low byte written, the signature change writes one byte, and
      // every other field gets four.
      if (d.offset == 28) data[d.offset] = static_cast<uint8_t>(d.value);
      else std::memcpy(&data[d.offset], &d.value, d.offset == 0 ? 1 : 4);
    }
    size_t keep = d.keep == SIZE_MAX ? data.size() : d.keep;
    if (std::strcmp(d.name, "truncated pixels") == 0) {
      // Cutting 10 bytes and setting the file-size field to match keeps the header consistent, so
      // only the pixel data comes up short.
      keep = data.size() - 10;
      const uint32_t file_size = static_cast<uint32_t>(keep);
      std::memcpy(&data[2], &file_size, 4);
    }
    TMemoryStream stream;
    stream.WriteBuffer(data.data(), static_cast<int32_t>(keep));
    stream.SetPosition(0);
    // The target starts as a painted 8-bit bitmap, so its format, width and pixels show whether a
    // failed load changed it.
    std::unique_ptr<TBitmap> target(Made(pf8bit));
    EXPECT_THROW(target->LoadFromStream(&stream), EInvalidGraphic);
    EXPECT_EQ(target->PixelFormat(), pf8bit);
    EXPECT_EQ(target->Width(), 6);
    ExpectPainted(*target, "unchanged");
  }
}

TEST(Bitmap, LoadFromResourceName) {
  // The test program's resources (graphics_resources.rc): a 32-bit bitmap with alpha and an
  // 8-bit one.
  TBitmap alpha;
  // The resources are looked up in the test executable, whose module handle
  // GetModuleHandleW(nullptr) returns.
  alpha.LoadFromResourceName(GetModuleHandleW(nullptr), L"GRAPHICS_ALPHA32");
  EXPECT_EQ(alpha.PixelFormat(), pf32bit);
  EXPECT_EQ(alpha.Width(), 4);
  EXPECT_EQ(alpha.Height(), 2);
  // ScanLine(0) is the top row; at 32 bits each pixel's bytes run blue, green, red, alpha.
  const auto* top = static_cast<const uint8_t*>(alpha.ScanLine(0));
  EXPECT_EQ(top[3], 0x80) << "alpha of the top-left pixel";
  EXPECT_EQ(top[2], 0xFF) << "red of the top-left pixel";

  TBitmap indexed;
  indexed.LoadFromResourceName(GetModuleHandleW(nullptr), L"GRAPHICS_INDEXED8");
  EXPECT_EQ(indexed.PixelFormat(), pf8bit);
  EXPECT_EQ(indexed.Canvas()->Pixel(0, 0), clBlue);

  EXPECT_THROW(indexed.LoadFromResourceName(GetModuleHandleW(nullptr), L"NO_SUCH_BITMAP"), EResNotFound);
  // The failed lookup raises EResNotFound and keeps the 8-bit bitmap loaded before, whose width is
  // 3.
  EXPECT_EQ(indexed.Width(), 3);
}

TEST(Bitmap, DrawingOpaqueTransparentAndWithAlpha) {
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(12, 4);
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(Rect(0, 0, 12, 4));

  // Red with a blue pixel; its bottom-left pixel (red) is the automatic transparent colour.
  TBitmap keyed;
  keyed.SetPixelFormat(pf24bit);
  keyed.SetSize(2, 2);
  keyed.Canvas()->Brush()->SetColor(clRed);
  keyed.Canvas()->FillRect(Rect(0, 0, 2, 2));
  keyed.Canvas()->SetPixel(1, 0, clBlue);
  // The automatic colour comes from the bottom-left pixel, red here, not from the blue one at (1,
  // 0).
  EXPECT_EQ(keyed.TransparentColor(), clRed | 0x02000000);

  // Transparency is not yet on, so the bitmap is drawn opaque and red covers the white target.
  target.Canvas()->Draw(0, 0, &keyed);
  EXPECT_EQ(target.Canvas()->Pixel(0, 0), clRed);
  keyed.SetTransparent(true);
  // Now red is keyed out: (4, 0) keeps its white and only the blue pixel lands, at (5, 0).
  target.Canvas()->Draw(4, 0, &keyed);
  EXPECT_EQ(target.Canvas()->Pixel(4, 0), clWhite);
  EXPECT_EQ(target.Canvas()->Pixel(5, 0), clBlue);
  // Setting a colour switches the mode from automatic to fixed; blue becomes the key and red is
  // drawn.
  keyed.SetTransparentColor(clBlue);
  EXPECT_EQ(keyed.TransparentMode(), tmFixed);
  // Each source pixel covers 2 x 2: blue (1, 0) maps to x 2..3 of row 2, while red (0, 0) and (1,
  // 1) map over (1, 2) and (3, 3).
  target.Canvas()->StretchDraw(Rect(0, 2, 4, 4), &keyed);  // stretched to twice the size
  EXPECT_EQ(target.Canvas()->Pixel(3, 2), clWhite) << "blue is now transparent: what was there stays";
  EXPECT_EQ(target.Canvas()->Pixel(1, 2), clRed);
  EXPECT_EQ(target.Canvas()->Pixel(3, 3), clRed);

  // Per-pixel alpha: half-transparent red over white.
  TBitmap alpha;
  alpha.SetPixelFormat(pf32bit);
  alpha.SetSize(1, 1);
  auto* p = static_cast<uint8_t*>(alpha.ScanLine(0));
  // Bytes run blue, green, red, alpha: pure red with alpha 128.
  p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 128;
  target.Canvas()->Draw(8, 0, &alpha);
  EXPECT_EQ(target.Canvas()->Pixel(8, 0), clRed) << "alpha is ignored by default";
  alpha.SetAlphaFormat(afDefined);
  // With afDefined the alpha is used: over white, red stays 255 while green and blue come out near
  // 255 x (255 - 128) / 255, about 127, checked within 2.
  target.Canvas()->Draw(9, 0, &alpha);
  const TColor blended = target.Canvas()->Pixel(9, 0);
  EXPECT_EQ(blended & 0xFF, 255);
  EXPECT_NEAR((blended >> 8) & 0xFF, 127, 2);
  EXPECT_NEAR((blended >> 16) & 0xFF, 127, 2);
  EXPECT_EQ(p[0], 0) << "drawing does not premultiply the bitmap's own pixels";
}
