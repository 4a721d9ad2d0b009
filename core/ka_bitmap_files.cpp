// TkaBitmap from and to outside data: the library's bitmap stream, PCX images and bitmap resources
// of other modules. Every reader checks what the data claims against what the stream holds
// before it allocates, and changes the bitmap only once the whole image has been read.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <vector>

#include "core/ka_bitmap.h"
#include "core/ka_utils_stream.h"
#include "vcl/bitmap_file.h"
#include "vcl/graphics.h"
#include "vcl/image_limits.h"
#include "vcl/scope.h"
#include "vcl/streams.h"

namespace ka_bitmap {

namespace {

// The shared limit of outside images.
constexpr int64_t kMaxPixelBytes = vcl::MaxImagePixels * 4;

// Count elements, with the platform's error when memory runs out (a 32-bit process may lack the
// room for an image that fits the stream).
template <typename T>
std::vector<T> Allocate(int64_t Count) {
  try {
    return std::vector<T>(static_cast<size_t>(Count));
  } catch (const std::bad_alloc&) {
    throw vcl::EOutOfMemory(L"Out of memory");
  }
}

int64_t BytesLeft(vcl::TStream* Stream) { return Stream->Size() - Stream->Position(); }

int32_t ReadInt32(vcl::TStream* Stream) {
  int32_t value = 0;
  Stream->ReadBuffer(&value, sizeof value);
  return value;
}

[[noreturn]] void BadPcx(const wchar_t* why) {
  throw vcl::EInvalidGraphic(vcl::String(L"Invalid PCX image: ") + why);
}

#pragma pack(push, 1)
struct TPcxHeader {
  uint8_t FileID;
  uint8_t Version;
  uint8_t Encoding;
  uint8_t BitsPerPixel;
  uint16_t XMin, YMin, XMax, YMax;
  uint16_t HRes, VRes;
  uint8_t ColorMap[48];
  uint8_t Reserved;
  uint8_t ColorPlanes;
  uint16_t BytesPerLine;
  uint16_t PaletteType;
  uint8_t Fill[58];
};
#pragma pack(pop)
static_assert(sizeof(TPcxHeader) == 128);

using TPcxPalette = std::array<TkaColor, 256>;

// The run-length coding of PCX rows: a byte of $C0 or more repeats the next byte (its low six
// bits times); any other byte stands for itself. Runs go on across rows.
class TPcxRunDecoder {
 public:
  explicit TPcxRunDecoder(std::span<const uint8_t> Data) : data_(Data) {}

  // The next Count decoded bytes: the first Keep of them into Out, the rest skipped.
  void Next(uint8_t* Out, int64_t Keep, int64_t Count) {
    for (int64_t done = 0; done < Count;) {
      if (run_ == 0) TakeRun();
      const int64_t n = std::min(run_, Count - done);
      if (done < Keep) std::fill_n(Out + done, std::min(done + n, Keep) - done, value_);
      done += n;
      run_ -= n;
    }
  }

 private:
  void TakeRun() {
    const uint8_t b = TakeByte();
    if (b >= 0xC0) {
      run_ = b & 0x3F;  // a run of 0 writes nothing
      value_ = TakeByte();
    } else {
      run_ = 1;
      value_ = b;
    }
  }
  uint8_t TakeByte() {
    if (pos_ >= data_.size()) BadPcx(L"the image data ends early");
    return data_[pos_++];
  }

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  int64_t run_ = 0;
  uint8_t value_ = 0;
};

TPcxPalette SystemPcxPalette() {
  TPcxPalette palette;
  palette.fill(kaBlack);  // indices past the 16 system colours have no colour of their own
  PALETTEENTRY entries[16]{};
  const UINT count = GetPaletteEntries(vcl::SystemPalette16(), 0, 16, entries);
  for (UINT i = 0; i < count; ++i)
    palette[i] = kaColor(entries[i].peRed, entries[i].peGreen, entries[i].peBlue, 255);
  return palette;
}

// The 256 colours of the stream's last 768 bytes (after a marker byte of any value).
TPcxPalette TrailingPcxPalette(vcl::TStream* Stream, int64_t DataStart) {
  const int64_t start = Stream->Size() - 769;
  if (start < DataStart) BadPcx(L"the palette is missing");
  uint8_t bytes[769];
  Stream->SetPosition(start);
  Stream->ReadBuffer(bytes, sizeof bytes);
  Stream->SetPosition(DataStart);
  TPcxPalette palette;
  for (size_t i = 0; i < palette.size(); ++i) {
    const uint8_t* rgb = bytes + 1 + i * 3;
    palette[i] = kaColor(rgb[0], rgb[1], rgb[2], 255);
  }
  return palette;
}

}  // namespace

void TkaBitmap::SaveToStream(vcl::TStream* Stream) {
  ka_utils::WriteString(Stream, FName);
  Stream->WriteBuffer(&FWidth, sizeof FWidth);
  Stream->WriteBuffer(&FHeight, sizeof FHeight);
  if (!FBits) return;
  GdiFlush();
  Stream->WriteBuffer(FBits, static_cast<int32_t>(static_cast<int64_t>(FWidth) * FHeight * 4));
}

void TkaBitmap::LoadFromStream(vcl::TStream* Stream) {
  vcl::String name = ka_utils::ReadString(Stream);
  const int32_t width = ReadInt32(Stream);
  const int32_t stored_height = ReadInt32(Stream);
  // SaveToStream never writes a negative width, and such a record gives no way to tell where its
  // pixels end.
  if (width < 0) throw vcl::EInvalidGraphic(L"Invalid bitmap stream: negative width");
  const int64_t height = std::llabs(static_cast<int64_t>(stored_height));
  const int64_t area = width * height;  // below 2^62: no overflow
  if (area == 0) {
    // An empty bitmap's record: a bitmap cannot be made empty again, so only the name is taken.
    FName = std::move(name);
    return;
  }
  if (area > BytesLeft(Stream) / 4) throw vcl::EReadError(L"Stream read error");
  const int64_t bytes = area * 4;
  if (bytes > kMaxPixelBytes) throw vcl::EInvalidGraphic(L"Invalid bitmap stream: image too large");
  std::vector<TkaColor> pixels = Allocate<TkaColor>(area);
  Stream->ReadBuffer(pixels.data(), static_cast<int32_t>(bytes));

  SetSize(width, static_cast<int32_t>(height));
  GdiFlush();
  MoveLongwordFunc(pixels.data(), FBits, FWidth * FHeight);
  if (stored_height < 0) FlipVert();
  FName = std::move(name);
}

void TkaBitmap::LoadFromPcxStream(vcl::TStream* Stream) {
  TPcxHeader header{};
  const int32_t got = Stream->Read(&header, sizeof header);
  if (got < 1 || (header.FileID != 0x0A && header.FileID != 0xCD)) return;
  if (got < static_cast<int32_t>(sizeof header)) BadPcx(L"the header is incomplete");

  const int64_t data_start = Stream->Position();
  const int64_t data_size = Stream->Size() - data_start;
  if (data_size > INT32_MAX) BadPcx(L"the image is too large");
  const int64_t width = int64_t{header.XMax} - header.XMin + 1;
  const int64_t height = int64_t{header.YMax} - header.YMin + 1;
  const int64_t row_size = int64_t{header.ColorPlanes} * header.BytesPerLine;
  if (width <= 0 || height <= 0) BadPcx(L"the size is not positive");
  if (row_size < width) BadPcx(L"a row is shorter than the image");
  if (width * height * 4 > kMaxPixelBytes) BadPcx(L"the image is too large");
  const int64_t needed = height * row_size;
  const bool encoded = header.Encoding == 1;
  // A run of two bytes gives at most 63: data that cannot fill the rows is refused before the
  // pixels are allocated.
  const int64_t most_decoded = data_size / 2 * 63 + data_size % 2;
  if (needed > (encoded ? most_decoded : data_size)) BadPcx(L"the image data ends early");

  const TPcxPalette palette = header.Version == 3 ? SystemPcxPalette() : TrailingPcxPalette(Stream, data_start);
  std::vector<uint8_t> data = Allocate<uint8_t>(data_size);
  Stream->ReadBuffer(data.data(), static_cast<int32_t>(data_size));

  std::vector<TkaColor> pixels = Allocate<TkaColor>(width * height);
  std::vector<uint8_t> row(static_cast<size_t>(width));
  TPcxRunDecoder runs(data);
  for (int64_t y = 0; y < height; ++y) {
    if (encoded)
      runs.Next(row.data(), width, row_size);
    else
      std::copy_n(data.data() + y * row_size, width, row.data());
    std::transform(row.begin(), row.end(), pixels.begin() + y * width, [&](uint8_t i) { return palette[i]; });
  }

  SetSize(static_cast<int32_t>(width), static_cast<int32_t>(height));
  GdiFlush();
  MoveLongwordFunc(pixels.data(), FBits, FWidth * FHeight);
}

void TkaBitmap::LoadFromResource(const vcl::String& ResFileName, const vcl::String& ResName) {
  // Without the module there is nothing to read: a null module would make the resource
  // functions read the application's own resources instead.
  const HMODULE module = LoadLibraryExW(ResFileName.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return;
  vcl::ScopeExit unload([module] { FreeLibrary(module); });
  if (!FindResourceW(module, ResName.c_str(), RT_BITMAP)) return;

  // The system reads as far as the header says: a resource that does not hold what its header
  // claims (or claims more pixels than any outside image may have) is refused before it is
  // handed over.
  bool bits32 = false;
  {
    vcl::TResourceStream resource(module, ResName, RT_BITMAP);
    const auto* dib = static_cast<const uint8_t*>(resource.Memory());
    if (!vcl::detail::PackedDibFits(dib, static_cast<size_t>(resource.Size()), false))
      throw vcl::EInvalidGraphic(L"Bitmap image is not valid");
    BITMAPINFOHEADER info{};
    std::memcpy(&info, dib, std::min<size_t>(sizeof info, static_cast<size_t>(resource.Size())));
    bits32 = info.biSize >= sizeof info && info.biBitCount == 32;
  }
  vcl::TBitmap bitmap;
  if (bits32) {
    bitmap.LoadFromResourceName(module, ResName);
  } else if (const HBITMAP handle = LoadBitmapW(module, ResName.c_str())) {
    bitmap.SetHandle(handle);
  } else {
    bitmap.LoadFromResourceName(module, ResName);
  }
  if (!bitmap.Empty()) Assign(&bitmap);
}

}  // namespace ka_bitmap
