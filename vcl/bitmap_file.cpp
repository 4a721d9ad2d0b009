/*
 * Converts device-independent bitmaps between raw bytes, files and system bitmaps. ParseDib checks
 * a packed header, colour table and pixels against the data's size and the shared pixel limit and
 * describes them in a DibLayout, which CreateDib turns into a bottom-up DIB section. LayoutOf
 * reads the same description back from an existing DIB section, PackedDib lays it out again as
 * header, masks, colours and pixels, and WriteBitmapFile puts a file header in front of that.
 * ReadBitmapFile loads a whole file into a vector, and PixelOffsetInFile turns its pixel offset
 * into one ParseDib takes. PackedDibFits checks a packed DIB's sizes without raising, icon images
 * included.
 */
#include "vcl/bitmap_file.h"

#include <cstring>

#include "vcl/image_limits.h"

namespace vcl::detail {

namespace {

// The shared limit of outside images, in bytes of their widest (32-bit) pixels.
constexpr int64_t kMaxBitmapBytes = MaxImagePixels * 4;

// Every rejected input raises the same EInvalidGraphic, whichever check failed.
[[noreturn]] void Invalid() { throw EInvalidGraphic(L"Bitmap image is not valid"); }

// Rows are padded to a multiple of 4 bytes. Width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12, and
// width 10 at 1 bit gives 4. The width is widened to 64 bits before the multiplication.
size_t StrideOf(int32_t width, int bits) {
  return static_cast<size_t>((static_cast<int64_t>(width) * bits + 31) / 32 * 4);
}

// Copies the bytes out rather than casting the pointer, so a header at any alignment in the buffer
// can be read.
template <class T>
T Get(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof(T));
  return value;
}

}  // namespace

// 15 bits are stored as 16 with plain BI_RGB, which the DIB format reads as 5-5-5, while 16 bits
// get BI_BITFIELDS with 5-6-5 masks. Only depths of 8 bits or fewer keep the colour table.
DibLayout NewLayout(int32_t width, int32_t height, int bits, const std::vector<RGBQUAD>& colors) {
  DibLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bits = bits == 15 ? 16 : bits;
  if (bits == 16) {
    layout.compression = BI_BITFIELDS;
    layout.masks[0] = 0xF800;
    layout.masks[1] = 0x07E0;
    layout.masks[2] = 0x001F;
  }
  if (layout.bits <= 8) layout.colors = colors;
  layout.stride = StrideOf(width, layout.bits);
  return layout;
}

DibLayout LayoutOf(HBITMAP dib) {
  DIBSECTION ds{};
  // GetObjectW fills a whole DIBSECTION only for a DIB section, so any other bitmap is rejected
  // here.
  if (GetObjectW(dib, sizeof(ds), &ds) != sizeof(ds)) Invalid();
  DibLayout layout;
  layout.width = ds.dsBm.bmWidth;
  layout.height = ds.dsBm.bmHeight;
  layout.bits = ds.dsBmih.biBitCount;
  layout.compression = ds.dsBmih.biCompression == BI_BITFIELDS ? BI_BITFIELDS : BI_RGB;
  if (layout.compression == BI_BITFIELDS) std::memcpy(layout.masks, ds.dsBitfields, sizeof(layout.masks));
  // The stride comes from the bitmap itself rather than being recomputed.
  layout.stride = static_cast<size_t>(ds.dsBm.bmWidthBytes);
  layout.pixels = static_cast<const uint8_t*>(ds.dsBm.bmBits);
  if (layout.bits <= 8) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    // The table is sized for the most entries the depth allows, then cut to the count
    // GetDIBColorTable actually copied.
    layout.colors.resize(size_t{1} << layout.bits);
    layout.colors.resize(GetDIBColorTable(dc, 0, static_cast<UINT>(layout.colors.size()), layout.colors.data()));
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  return layout;
}

// A pixel_offset of 0 means the pixels follow right after the colour table; a nonzero one is
// counted from the start of data.
DibLayout ParseDib(const uint8_t* data, size_t size, size_t pixel_offset) {
  if (size < sizeof(BITMAPCOREHEADER)) Invalid();
  const uint32_t header_size = Get<uint32_t>(data);
  if (header_size > size) Invalid();
  DibLayout layout;
  int colors_used = 0;
  size_t entry_size = sizeof(RGBQUAD);
  size_t table_offset = header_size;
  int64_t height = 0;
  // The core header has 16-bit fields and 3-byte colour entries. Any header at least
  // BITMAPINFOHEADER long is read through that structure.
  if (header_size == sizeof(BITMAPCOREHEADER)) {
    const auto core = Get<BITMAPCOREHEADER>(data);
    layout.width = core.bcWidth;
    height = core.bcHeight;
    layout.bits = core.bcBitCount;
    entry_size = sizeof(RGBTRIPLE);
  } else if (header_size >= sizeof(BITMAPINFOHEADER)) {
    const auto info = Get<BITMAPINFOHEADER>(data);
    if (info.biPlanes != 1) Invalid();
    layout.width = info.biWidth;
    height = info.biHeight;
    layout.bits = info.biBitCount;
    colors_used = static_cast<int>(info.biClrUsed);
    if (info.biCompression == BI_BITFIELDS) {
      layout.compression = BI_BITFIELDS;
      // A header long enough to carry the three masks holds them inside itself. A plain
      // BITMAPINFOHEADER has them right after it, which moves the colour table back by their 12
      // bytes.
      if (header_size >= sizeof(BITMAPINFOHEADER) + sizeof(layout.masks)) {
        std::memcpy(layout.masks, data + sizeof(BITMAPINFOHEADER), sizeof(layout.masks));
      } else {
        if (size < header_size + sizeof(layout.masks)) Invalid();
        std::memcpy(layout.masks, data + header_size, sizeof(layout.masks));
        table_offset += sizeof(layout.masks);
      }
      if (layout.bits != 16 && layout.bits != 32) Invalid();
    } else if (info.biCompression != BI_RGB) {
      Invalid();
    }
  } else {
    Invalid();
  }
  // Height is kept in 64 bits so its negation is exact, and INT32_MIN is refused because its
  // magnitude does not fit the 32-bit height.
  if (layout.width <= 0 || height == 0 || height == INT32_MIN) Invalid();
  if (layout.bits != 1 && layout.bits != 4 && layout.bits != 8 && layout.bits != 16 && layout.bits != 24 &&
      layout.bits != 32)
    Invalid();
  layout.top_down = height < 0;
  layout.height = static_cast<int32_t>(height < 0 ? -height : height);
  layout.stride = StrideOf(layout.width, layout.bits);
  // The pixel bytes are checked against the shared limit before anything is read for them.
  if (static_cast<int64_t>(layout.stride) * layout.height > kMaxBitmapBytes) Invalid();

  if (layout.bits <= 8) {
    const int max_colors = 1 << layout.bits;
    if (colors_used < 0 || colors_used > max_colors) Invalid();
    // A biClrUsed of 0 means the full table for the depth, for example 256 entries at 8 bits.
    // After reading, the table is padded with zero entries to that full size, so every index a
    // pixel can hold has an entry.
    const int count = colors_used ? colors_used : max_colors;
    if (table_offset + entry_size * count > size) Invalid();
    for (int i = 0; i < count; ++i) {
      const uint8_t* e = data + table_offset + entry_size * i;
      // Both entry sizes begin with blue, green and red, so the same three bytes are read, and the
      // fourth byte is set to 0.
      layout.colors.push_back({e[0], e[1], e[2], 0});
    }
    layout.colors.resize(max_colors);
    table_offset += entry_size * count;
  }
  const size_t offset = pixel_offset ? pixel_offset : table_offset;
  const size_t needed = layout.stride * static_cast<size_t>(layout.height);
  // The pixels may not start inside the headers or the table. offset is compared with size before
  // size - offset is taken, so the subtraction cannot wrap.
  if (offset < table_offset || offset > size || size - offset < needed) Invalid();
  layout.pixels = data + offset;
  return layout;
}

// Returns nullptr when the system cannot make the section and frees a half-made one; *bits is
// written only on success.
HBITMAP CreateDib(const DibLayout& layout, void** bits) {
  struct {
    BITMAPINFOHEADER header;
    // Room after the header for either the three masks or up to 256 colour entries.
    RGBQUAD extra[256];
  } info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = layout.width;
  // The positive height makes the new section bottom-up, whatever order the source rows are in.
  info.header.biHeight = layout.height;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(layout.bits);
  info.header.biCompression = layout.compression;
  if (layout.compression == BI_BITFIELDS) {
    std::memcpy(info.extra, layout.masks, sizeof(layout.masks));
  } else if (layout.bits <= 8) {
    std::memcpy(info.extra, layout.colors.data(), sizeof(RGBQUAD) * std::min<size_t>(layout.colors.size(), 256));
    info.header.biClrUsed = static_cast<DWORD>(layout.colors.size());
  }
  void* made_bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &made_bits, nullptr, 0);
  if (!dib || !made_bits) {
    if (dib) DeleteObject(dib);
    return nullptr;
  }
  if (layout.pixels) {
    auto* target = static_cast<uint8_t*>(made_bits);
    for (int32_t row = 0; row < layout.height; ++row) {
      // A top-down source is flipped into the bottom-up section. With height 3, row 0 of the
      // section is copied from source row 2.
      const int32_t from = layout.top_down ? layout.height - 1 - row : row;
      std::memcpy(target + layout.stride * row, layout.pixels + layout.stride * from, layout.stride);
    }
  }
  *bits = made_bits;
  return dib;
}

// For an icon image the height covers the colour image and its 1-bit mask, so rows are halved and
// the mask's rows are added to the bytes needed. An icon 32 wide and 64 high at 32 bits needs 32 *
// 128 + 32 * 4 bytes after the header and table.
bool PackedDibFits(const uint8_t* data, size_t size, bool icon_image) {
  if (size < sizeof(BITMAPCOREHEADER)) return false;
  const uint32_t header_size = Get<uint32_t>(data);
  if (header_size > size) return false;
  int64_t width = 0, height = 0, colors = 0, image_size = 0;
  int bits = 0;
  uint32_t compression = BI_RGB;
  size_t entry_size = sizeof(RGBQUAD), offset = header_size;
  if (header_size == sizeof(BITMAPCOREHEADER)) {
    const auto core = Get<BITMAPCOREHEADER>(data);
    width = core.bcWidth;
    height = core.bcHeight;
    bits = core.bcBitCount;
    entry_size = sizeof(RGBTRIPLE);
  } else if (header_size >= sizeof(BITMAPINFOHEADER)) {
    const auto info = Get<BITMAPINFOHEADER>(data);
    width = info.biWidth;
    height = info.biHeight;
    bits = info.biBitCount;
    compression = info.biCompression;
    colors = info.biClrUsed;
    image_size = info.biSizeImage;
    // A plain BITMAPINFOHEADER with BI_BITFIELDS is followed by three DWORD masks.
    if (compression == BI_BITFIELDS && header_size == sizeof(BITMAPINFOHEADER)) offset += 3 * sizeof(DWORD);
  } else {
    return false;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (bits <= 8) {
    if (colors > (1 << bits)) return false;
    if (colors == 0) colors = 1 << bits;
  }
  // Depths above 8 bits may still list colours in biClrUsed, but more than 256 are refused.
  if (colors > 256) return false;
  offset += static_cast<size_t>(colors) * entry_size;
  int64_t rows = height < 0 ? -height : height;
  if (icon_image) rows /= 2;
  if (width <= 0 || rows <= 0 || width * rows > MaxImagePixels) return false;
  int64_t needed = 0;
  if (compression == BI_RGB || compression == BI_BITFIELDS) {
    needed = static_cast<int64_t>(StrideOf(static_cast<int32_t>(width), bits)) * rows;
    if (icon_image) needed += static_cast<int64_t>(StrideOf(static_cast<int32_t>(width), 1)) * rows;
  } else {
    // Compressed bits: as many bytes as the header says.
    needed = image_size > 0 ? image_size : 1;
  }
  // offset is compared with size first, so size - offset cannot wrap.
  return offset <= size && needed <= static_cast<int64_t>(size - offset);
}

// Reads the whole file, file header included, into one buffer, so offsets counted from the file
// start index the buffer directly.
std::vector<uint8_t> ReadBitmapFile(TStream* stream, int64_t available) {
  BITMAPFILEHEADER file_header{};
  if (available < static_cast<int64_t>(sizeof(file_header))) Invalid();
  stream->ReadBuffer(&file_header, sizeof(file_header));
  if (file_header.bfType != 0x4D42) Invalid();
  // Some writers leave bfSize 0: then the file runs to the end of the stream.
  const int64_t file_size = file_header.bfSize ? file_header.bfSize : available;
  // The file has to hold at least both headers in their smallest forms, fit in what the stream has
  // left and stay under the shared limit.
  if (file_size < static_cast<int64_t>(sizeof(file_header) + sizeof(BITMAPCOREHEADER)) || file_size > available ||
      file_size > kMaxBitmapBytes)
    Invalid();
  std::vector<uint8_t> file(static_cast<size_t>(file_size));
  // The file header already read goes back to the front, so the buffer holds the file as it was.
  std::memcpy(file.data(), &file_header, sizeof(file_header));
  stream->ReadBuffer(file.data() + sizeof(file_header), static_cast<int32_t>(file_size - sizeof(file_header)));
  return file;
}

size_t PixelOffsetInFile(const std::vector<uint8_t>& file) {
  const auto header = Get<BITMAPFILEHEADER>(file.data());
  // Turns bfOffBits, counted from the file start, into an offset from the end of the file header,
  // where the packed DIB begins: 54 becomes 40. A value inside the file header gives 0, which
  // ParseDib takes as pixels right after the colour table.
  return header.bfOffBits > sizeof(BITMAPFILEHEADER) ? header.bfOffBits - sizeof(BITMAPFILEHEADER) : 0;
}

// Lays out the header, then the masks if any, then the colour table, then the pixels, with
// biClrUsed set to the table's actual length.
std::vector<uint8_t> PackedDib(HBITMAP dib) {
  const DibLayout layout = LayoutOf(dib);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = layout.width;
  header.biHeight = layout.height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(layout.bits);
  header.biCompression = layout.compression;
  header.biSizeImage = static_cast<DWORD>(layout.stride * layout.height);
  header.biClrUsed = static_cast<DWORD>(layout.colors.size());
  std::vector<uint8_t> packed(sizeof(header));
  std::memcpy(packed.data(), &header, sizeof(header));
  auto append = [&packed](const void* p, size_t n) {
    const auto* bytes = static_cast<const uint8_t*>(p);
    packed.insert(packed.end(), bytes, bytes + n);
  };
  if (layout.compression == BI_BITFIELDS) append(layout.masks, sizeof(layout.masks));
  append(layout.colors.data(), layout.colors.size() * sizeof(RGBQUAD));
  // Pending GDI drawing is flushed first so that the copied bits include it.
  GdiFlush();
  append(layout.pixels, header.biSizeImage);
  return packed;
}

void WriteBitmapFile(TStream* stream, HBITMAP dib) {
  const std::vector<uint8_t> packed = PackedDib(dib);
  const DibLayout layout = LayoutOf(dib);
  const size_t pixel_bytes = layout.stride * layout.height;
  BITMAPFILEHEADER file_header{};
  file_header.bfType = 0x4D42;
  file_header.bfSize = static_cast<DWORD>(sizeof(file_header) + packed.size());
  // The pixels are the last part of the packed data, so they start pixel_bytes before its end. A 2
  // by 2 image at 24 bits has 16 pixel bytes and 56 packed bytes, which gives bfSize 70 and
  // bfOffBits 54.
  file_header.bfOffBits = static_cast<DWORD>(sizeof(file_header) + packed.size() - pixel_bytes);
  stream->WriteBuffer(&file_header, sizeof(file_header));
  stream->WriteBuffer(packed.data(), static_cast<int32_t>(packed.size()));
}

}  // namespace vcl::detail
