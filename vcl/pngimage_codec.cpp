// Reading PNG files (chunks checked here, pixels decoded by WIC) and writing them (zlib), in the
// image's own colour type and bit depth. WIC's encoder has no grey-with-alpha format and writes no
// transparent colour, so files are written here.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "vcl/image_limits.h"
#include "vcl/pngimage.h"
#include "vcl/wic.h"

namespace vcl {

namespace {

// Message of every EInvalidGraphic raised for a malformed file or a failed WIC step, so decoding
// errors read the same whatever their cause.
constexpr const wchar_t* kInvalid = L"The PNG image is not valid";
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// zlib's deflate stores at most about 1032 bytes of output in one byte of input.
constexpr uint64_t kMostInflation = 1032;

// Marked noreturn so callers can use it as the else-branch of a check without a following return.
[[noreturn]] void Invalid() { throw EInvalidGraphic(kInvalid); }

// The first byte is widened to uint32_t before the shift by 24; shifting a promoted int that far
// could reach its sign bit.
uint32_t BigEndian32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
uint16_t BigEndian16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Depths the PNG format allows for each colour type; any other colour type, or any depth not
// listed, is refused.
bool ValidDepth(uint8_t color_type, uint8_t depth) {
  switch (color_type) {
    case COLOR_GRAYSCALE: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case COLOR_PALETTE: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case COLOR_RGB:
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA: return depth == 8 || depth == 16;
    default: return false;
  }
}

// The WIC format whose memory layout equals this image's own packed rows, so pixels can be copied
// as they are; nullptr for 16-bit grey and for true colour, grey with alpha and RGBA, which go
// through WidePixels.
const GUID* DirectFormat(uint8_t color_type, uint8_t depth) {
  if (color_type == COLOR_PALETTE) {
    switch (depth) {
      case 1: return &GUID_WICPixelFormat1bppIndexed;
      case 2: return &GUID_WICPixelFormat2bppIndexed;
      case 4: return &GUID_WICPixelFormat4bppIndexed;
      default: return &GUID_WICPixelFormat8bppIndexed;
    }
  }
  if (color_type == COLOR_GRAYSCALE) {
    switch (depth) {
      case 1: return &GUID_WICPixelFormatBlackWhite;
      case 2: return &GUID_WICPixelFormat2bppGray;
      case 4: return &GUID_WICPixelFormat4bppGray;
      case 8: return &GUID_WICPixelFormat8bppGray;
      default: return nullptr;
    }
  }
  return nullptr;
}

// Every pixel as red, green, blue and alpha of 16 bits. 8-bit sources are widened (v * 257).
std::vector<uint16_t> WidePixels(detail::WicFrame& frame, bool sixteen_bits) {
  // Pixel count; the result always holds four 16-bit values for each pixel.
  const size_t count = static_cast<size_t>(frame.width) * frame.height;
  std::vector<uint16_t> rgba(count * 4);
  auto words = [](const std::vector<uint8_t>& bytes) {
    std::vector<uint16_t> w(bytes.size() / 2);
    // The WIC buffer's bytes are copied into 16-bit words as they lie in memory.
    std::memcpy(w.data(), bytes.data(), w.size() * 2);
    return w;
  };
  if (sixteen_bits) {
    if (IsEqualGUID(frame.format, GUID_WICPixelFormat16bppGray)) {
      const auto grey = words(detail::WicPixels(frame, GUID_WICPixelFormat16bppGray, 16, kInvalid));
      for (size_t i = 0; i < count; ++i) rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = grey[i], rgba[4 * i + 3] = 0xFFFF;
      return rgba;
    }
    if (IsEqualGUID(frame.format, GUID_WICPixelFormat48bppRGB)) {
      const auto rgb = words(detail::WicPixels(frame, GUID_WICPixelFormat48bppRGB, 48, kInvalid));
      for (size_t i = 0; i < count; ++i) {
        std::copy_n(&rgb[3 * i], 3, &rgba[4 * i]);
        rgba[4 * i + 3] = 0xFFFF;
      }
      return rgba;
    }
    // Any other 16-bit source is asked for as RGBA64; if WIC cannot convert to it, the 8-bit path
    // below is used instead.
    try {
      return words(detail::WicPixels(frame, GUID_WICPixelFormat64bppRGBA, 64, kInvalid));
    } catch (const EInvalidGraphic&) {
      // No 16-bit conversion for this source format: fall back to 8 bits a sample.
    }
  }
  const auto bgra = detail::WicPixels(frame, GUID_WICPixelFormat32bppBGRA, 32, kInvalid);
  for (size_t i = 0; i < count; ++i) {
    // BGRA is reordered to RGBA and widened: 255 * 257 = 65535 and 128 * 257 = 32896, so the high
    // byte equals the original 8-bit value.
    rgba[4 * i] = static_cast<uint16_t>(bgra[4 * i + 2] * 257);
    rgba[4 * i + 1] = static_cast<uint16_t>(bgra[4 * i + 1] * 257);
    rgba[4 * i + 2] = static_cast<uint16_t>(bgra[4 * i] * 257);
    rgba[4 * i + 3] = static_cast<uint16_t>(bgra[4 * i + 3] * 257);
  }
  return rgba;
}

// A chunk is its data length (big-endian), its 4-byte type, the data, then a CRC over type and
// data only.
void AppendChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
  const uint32_t length = static_cast<uint32_t>(data.size());
  const uint8_t length_bytes[4] = {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                                   static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
  file.insert(file.end(), length_bytes, length_bytes + 4);
  const size_t start = file.size();
  file.insert(file.end(), type, type + 4);
  file.insert(file.end(), data.begin(), data.end());
  // start marks the type bytes, so the length prefix is left out of the CRC.
  const uLong crc = crc32(0, file.data() + start, static_cast<uInt>(file.size() - start));
  const uint8_t crc_bytes[4] = {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                                static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)};
  file.insert(file.end(), crc_bytes, crc_bytes + 4);
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

}  // namespace

// Friend of TPngImage: fills and reads its private planes.
struct PngCodec {
  // The chunks that matter before the pixels: IHDR, PLTE, tRNS; the file must end with IEND.
  // Returns the file's length (up to the end of IEND).
  static size_t ReadChunks(const uint8_t* data, size_t size, TPngImage& png) {
    // The file must open with the 8-byte PNG signature.
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) Invalid();
    size_t pos = 8;
    bool have_header = false, have_data = false, have_end = false;
    TPngHeader& h = png.d_.header;
    uint64_t compressed = 0;
    while (!have_end) {
      // Every chunk needs at least 12 bytes: length, type and CRC; running out of data before IEND
      // is an error.
      if (size - pos < 12) Invalid();
      const uint32_t length = BigEndian32(data + pos);
      const uint8_t* type = data + pos + 4;
      const uint8_t* body = data + pos + 8;
      // Checked as a subtraction from the remaining size so that a huge declared length cannot
      // wrap pos + length around.
      if (length > size - pos - 12) Invalid();
      // IHDR must be the first chunk, so later checks can rely on the header being set.
      if (!have_header && std::memcmp(type, "IHDR", 4) != 0) Invalid();
      // A damaged critical chunk (upper-case first letter) spoils the image; a damaged ancillary
      // one is passed over.
      if (crc32(0, type, length + 4) != BigEndian32(body + length)) {
        if ((type[0] & 0x20) == 0) Invalid();
        pos += 12 + length;
        continue;
      }
      if (std::memcmp(type, "IHDR", 4) == 0) {
        // IHDR is always 13 bytes; a second IHDR is refused.
        if (have_header || length != 13) Invalid();
        h.Width = static_cast<int32_t>(BigEndian32(body));
        h.Height = static_cast<int32_t>(BigEndian32(body + 4));
        h.BitDepth = body[8];
        h.ColorType = body[9];
        h.CompressionMethod = body[10];
        h.FilterMethod = body[11];
        h.InterlaceMethod = body[12];
        if (h.Width <= 0 || h.Height <= 0 || !ValidDepth(h.ColorType, h.BitDepth) || h.CompressionMethod != 0 ||
            h.FilterMethod != 0 || h.InterlaceMethod > 1)
          Invalid();
        // The product is taken in 64 bits so two large 32-bit dimensions cannot overflow before
        // the comparison.
        if (static_cast<int64_t>(h.Width) * h.Height > MaxImagePixels)
          throw EInvalidGraphic(L"The PNG image is too large");
        have_header = true;
      } else if (std::memcmp(type, "PLTE", 4) == 0) {
        // PLTE holds 1 to 256 triples of red, green and blue.
        if (length % 3 != 0 || length == 0 || length / 3 > 256) Invalid();
        png.d_.palette.clear();
        // RGBQUAD stores blue, green, red, so the file's order is reversed; the fourth byte stays
        // 0.
        for (uint32_t i = 0; i < length; i += 3) png.d_.palette.push_back({body[i + 2], body[i + 1], body[i], 0});
      } else if (std::memcmp(type, "tRNS", 4) == 0) {
        if (h.ColorType == COLOR_PALETTE) {
          // A palette tRNS gives one alpha per entry and may be shorter than the palette; a tRNS
          // of the wrong length for grey or true colour is ignored.
          if (length > 256) Invalid();
          png.d_.palette_alpha.assign(body, body + length);
        } else if (h.ColorType == COLOR_GRAYSCALE && length == 2) {
          png.d_.transparent[0] = BigEndian16(body);
          png.d_.has_transparent_color = true;
        } else if (h.ColorType == COLOR_RGB && length == 6) {
          for (int c = 0; c < 3; ++c) png.d_.transparent[c] = BigEndian16(body + 2 * c);
          png.d_.has_transparent_color = true;
        }
      } else if (std::memcmp(type, "IDAT", 4) == 0) {
        have_data = true;
        // The total IDAT size feeds the inflation check after the loop.
        compressed += length;
      } else if (std::memcmp(type, "IEND", 4) == 0) {
        have_end = true;
      }
      pos += 12 + length;
    }
    // Image data is required, and palette images cannot decode without a PLTE.
    if (!have_data || (h.ColorType == COLOR_PALETTE && png.d_.palette.empty())) Invalid();
    // Data that cannot inflate to the pixels the header claims is refused before decoding.
    const uint64_t pixel_bits = static_cast<uint64_t>(h.Width) * h.Height * png.SamplesPerPixel() * h.BitDepth;
    // Example: 100 x 100 RGBA at 8 bits is 320000 bits, or 40000 bytes; 37 bytes of IDAT allow
    // only 38 * 1032 = 39216 bytes, so the file is refused, while 38 bytes allow 40248 and pass.
    if (pixel_bits / 8 > (compressed + 1) * kMostInflation) Invalid();
    // Alpha entries beyond the palette are dropped, so each alpha index names a real palette
    // entry.
    if (png.d_.palette_alpha.size() > png.d_.palette.size()) png.d_.palette_alpha.resize(png.d_.palette.size());
    // pos now sits just after IEND; bytes that follow are not read.
    return pos;
  }

  static void ReadPixels(const uint8_t* data, size_t size, TPngImage& png) {
    // Only the bytes up to the end of IEND are handed to WIC, as measured by ReadChunks.
    detail::WicFrame frame = detail::WicDecode(data, size, kInvalid);
    const TPngHeader& h = png.d_.header;
    // WIC must agree with the IHDR read earlier, since the planes are sized from that header.
    if (frame.width != static_cast<uint32_t>(h.Width) || frame.height != static_cast<uint32_t>(h.Height)) Invalid();
    const size_t w = static_cast<size_t>(h.Width), count = w * h.Height;
    const size_t row_bytes = png.RowBytes();
    const GUID* direct = DirectFormat(h.ColorType, h.BitDepth);
    // Packed palette and grey rows are taken as WIC gives them when its format matches the file's
    // depth.
    if (direct && IsEqualGUID(frame.format, *direct)) {
      png.d_.rows = detail::WicPixels(frame, *direct, h.BitDepth, kInvalid);
      // The bits after the last sample of a row are left as WIC wrote them: clear them.
      const int spare_bits = static_cast<int>(row_bytes * 8 - w * h.BitDepth);
      if (spare_bits > 0)
        for (int32_t y = 0; y < h.Height; ++y) png.d_.rows[row_bytes * (y + 1) - 1] &= static_cast<uint8_t>(0xFF << spare_bits);
      return;
    }
    const std::vector<uint16_t> rgba = WidePixels(frame, h.BitDepth == 16);
    const bool wide = h.BitDepth == 16;
    // Zero-filled because packed samples below are ORed into place.
    png.d_.rows.assign(row_bytes * h.Height, 0);
    if (wide) png.d_.rows_low.assign(row_bytes * h.Height, 0);
    if (h.ColorType == COLOR_GRAYSCALEALPHA || h.ColorType == COLOR_RGBALPHA) {
      png.d_.alpha.resize(count);
      if (wide) png.d_.alpha_low.resize(count);
    }
    // Key layout: red in the low byte, then green, blue and alpha in the high byte; entries
    // without a tRNS value count as alpha 255. On duplicate colours emplace keeps the first index.
    std::unordered_map<uint32_t, uint8_t> palette_index;
    for (size_t i = 0; i < png.d_.palette.size(); ++i) {
      const RGBQUAD& c = png.d_.palette[i];
      const uint32_t a = i < png.d_.palette_alpha.size() ? png.d_.palette_alpha[i] : 255;
      palette_index.emplace(c.rgbRed | (c.rgbGreen << 8) | (c.rgbBlue << 16) | (a << 24), static_cast<uint8_t>(i));
    }
    for (int32_t y = 0; y < h.Height; ++y) {
      uint8_t* row = png.d_.rows.data() + row_bytes * y;
      uint8_t* low = wide ? png.d_.rows_low.data() + row_bytes * y : nullptr;
      for (size_t x = 0; x < w; ++x) {
        const uint16_t* p = &rgba[4 * (y * w + x)];
        switch (h.ColorType) {
          case COLOR_GRAYSCALE:
          case COLOR_GRAYSCALEALPHA:
            if (h.BitDepth < 8) {
              // Samples are packed from the most significant bit. Example: 2 bits at x = 5 go to
              // byte 10 / 8 = 1 with shift 8 - 2 - 2 = 4.
              const int bits = h.BitDepth, shift = 8 - bits - static_cast<int>(x * bits % 8);
              // Scales the 8-bit high byte to the sample's range, rounded; at 2 bits, 200 gives
              // (600 + 127) / 255 = 2.
              const int sample = ((p[0] >> 8) * ((1 << bits) - 1) + 127) / 255;
              row[x * bits / 8] = static_cast<uint8_t>(row[x * bits / 8] | (sample << shift));
            } else {
              row[x] = static_cast<uint8_t>(p[0] >> 8);
              if (low) low[x] = static_cast<uint8_t>(p[0]);
            }
            break;
          case COLOR_PALETTE: {
            const uint32_t key = uint32_t{p[0]} >> 8 | (uint32_t{p[1]} >> 8) << 8 | (uint32_t{p[2]} >> 8) << 16 |
                                 (uint32_t{p[3]} >> 8) << 24;
            auto found = palette_index.find(key);
            // If no entry matches with the decoded alpha, an opaque entry of the same colour is
            // tried; no match at all gives index 0.
            if (found == palette_index.end()) found = palette_index.find(key | 0xFF000000u);
            const uint8_t index = found == palette_index.end() ? 0 : found->second;
            const int bits = h.BitDepth, shift = 8 - bits - static_cast<int>(x * bits % 8);
            row[x * bits / 8] = static_cast<uint8_t>(row[x * bits / 8] | (index << shift));
            break;
          }
          default:
            for (int c = 0; c < 3; ++c) {
              // Rows store blue, green, red, while p is red, green, blue, alpha, hence p[2 - c].
              row[3 * x + c] = static_cast<uint8_t>(p[2 - c] >> 8);
              if (low) low[3 * x + c] = static_cast<uint8_t>(p[2 - c]);
            }
            break;
        }
        // Only colour types 4 and 6 have an alpha plane; palette alpha stays in palette_alpha.
        if (!png.d_.alpha.empty()) {
          png.d_.alpha[y * w + x] = static_cast<uint8_t>(p[3] >> 8);
          if (wide) png.d_.alpha_low[y * w + x] = static_cast<uint8_t>(p[3]);
        }
      }
    }
  }

  // The rows as the PNG format stores them, each led by filter type 0.
  static std::vector<uint8_t> RawRows(const TPngImage& png) {
    const TPngHeader& h = png.d_.header;
    const size_t w = static_cast<size_t>(h.Width), row_bytes = png.RowBytes();
    const bool wide = h.BitDepth == 16;
    std::vector<uint8_t> raw;
    for (int32_t y = 0; y < h.Height; ++y) {
      // Filter type 0 means the row's bytes follow unchanged.
      raw.push_back(0);
      const uint8_t* row = png.d_.rows.data() + row_bytes * y;
      const uint8_t* low = wide ? png.d_.rows_low.data() + row_bytes * y : nullptr;
      // Packed grey and palette rows already have the PNG layout, with spare bits cleared on
      // reading, so the row is copied whole.
      if ((h.ColorType == COLOR_GRAYSCALE && !wide) || h.ColorType == COLOR_PALETTE) {
        raw.insert(raw.end(), row, row + row_bytes);
        continue;
      }
      for (size_t x = 0; x < w; ++x) {
        auto sample = [&](size_t i) {
          // 16-bit samples are written big-endian: high plane byte, then low.
          if (wide) Put16(raw, static_cast<uint16_t>((row[i] << 8) | low[i]));
          else raw.push_back(row[i]);
        };
        if (h.ColorType == COLOR_GRAYSCALE || h.ColorType == COLOR_GRAYSCALEALPHA) {
          sample(x);
        } else {
          // Counting c down from 2 turns the stored blue-green-red back into the file's
          // red-green-blue.
          for (int c = 2; c >= 0; --c) sample(3 * x + c);
        }
        if (h.ColorType == COLOR_GRAYSCALEALPHA || h.ColorType == COLOR_RGBALPHA) {
          const size_t i = y * w + x;
          // Alpha follows the colour samples of each pixel, as types 4 and 6 require.
          if (wide) Put16(raw, static_cast<uint16_t>((png.d_.alpha[i] << 8) | png.d_.alpha_low[i]));
          else raw.push_back(png.d_.alpha[i]);
        }
      }
    }
    return raw;
  }

  static std::vector<uint8_t> Write(const TPngImage& png) {
    const TPngHeader& h = png.d_.header;
    std::vector<uint8_t> file(kSignature, kSignature + 8);
    std::vector<uint8_t> ihdr;
    for (uint32_t v : {static_cast<uint32_t>(h.Width), static_cast<uint32_t>(h.Height)})
      for (int shift = 24; shift >= 0; shift -= 8) ihdr.push_back(static_cast<uint8_t>(v >> shift));
    // Compression, filter and interlace methods are all 0, so the file is never interlaced.
    ihdr.insert(ihdr.end(), {h.BitDepth, h.ColorType, 0, 0, 0});
    AppendChunk(file, "IHDR", ihdr);
    if (h.ColorType == COLOR_PALETTE) {
      std::vector<uint8_t> plte;
      for (const RGBQUAD& c : png.d_.palette) plte.insert(plte.end(), {c.rgbRed, c.rgbGreen, c.rgbBlue});
      AppendChunk(file, "PLTE", plte);
      std::vector<uint8_t> trns(png.d_.palette_alpha);
      while (!trns.empty() && trns.back() == 255) trns.pop_back();
      if (!trns.empty()) AppendChunk(file, "tRNS", trns);
    } else if (png.d_.has_transparent_color && (h.ColorType == COLOR_GRAYSCALE || h.ColorType == COLOR_RGB)) {
      std::vector<uint8_t> trns;
      for (int c = 0; c < (h.ColorType == COLOR_GRAYSCALE ? 1 : 3); ++c) Put16(trns, png.d_.transparent[c]);
      AppendChunk(file, "tRNS", trns);
    }
    const std::vector<uint8_t> raw = RawRows(png);
    // compressBound is the worst-case size; compress2 lowers packed_size to the real one, and the
    // vector is shrunk to it.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
      throw EInvalidGraphic(L"The PNG image could not be compressed");
    packed.resize(packed_size);
    AppendChunk(file, "IDAT", packed);
    AppendChunk(file, "IEND", {});
    return file;
  }
};

void TPngImage::LoadFromStream(TStream* stream) {
  const int64_t start = stream->Position();
  const int64_t available = stream->Size() - start;
  // ReadBuffer takes an int32_t count, so larger streams are refused, as are empty ones.
  if (available <= 0 || available > 0x7FFFFFFF) Invalid();
  std::vector<uint8_t> data(static_cast<size_t>(available));
  stream->ReadBuffer(data.data(), static_cast<int32_t>(data.size()));
  // Built apart and taken over only when complete, so a bad file leaves this image as it was.
  TPngImage loaded;
  // ReadChunks fills loaded's header, palette and transparency, which ReadPixels then needs for
  // row sizes and palette matching.
  const size_t length = PngCodec::ReadChunks(data.data(), data.size(), loaded);
  PngCodec::ReadPixels(data.data(), length, loaded);
  // Only after both steps succeed is the decoded image taken over; an exception above leaves this
  // image untouched.
  Assign(&loaded);
  stream->SetPosition(start + static_cast<int64_t>(length));  // what follows the file is not ours
}

void TPngImage::SaveToStream(TStream* stream) {
  // An empty image writes nothing to the stream.
  if (Empty()) return;
  const std::vector<uint8_t> file = PngCodec::Write(*this);
  stream->WriteBuffer(file.data(), static_cast<int32_t>(file.size()));
}

}  // namespace vcl
