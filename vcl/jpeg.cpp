#include "vcl/jpeg.h"

#include <cstring>

#include "vcl/image_limits.h"
#include "vcl/wic.h"

namespace vcl {

namespace {

constexpr const wchar_t* kInvalid = L"The JPEG image is not valid";

// Whether the data holds a whole JPEG file: a start marker and, somewhere after it, the end
// marker (WIC decodes truncated data as grey rows without an error).
bool WholeJpeg(const std::vector<uint8_t>& data) {
  if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  for (size_t i = data.size() - 1; i > 2; --i)
    if (data[i] == 0xD9 && data[i - 1] == 0xFF) return true;
  return false;
}

// Whether the frame header (the first start-of-frame segment before the scan) claims more pixels
// than any outside image may have. The system's decoder may work on the whole frame as soon as it
// opens the file, so this is read here first.
bool FrameTooLarge(const std::vector<uint8_t>& data) {
  const auto be16 = [&](size_t at) { return int64_t{data[at]} << 8 | data[at + 1]; };
  size_t pos = 2;
  while (pos + 4 <= data.size() && data[pos] == 0xFF) {
    const uint8_t marker = data[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // segments without a length
      pos += 2;
      continue;
    }
    if (marker == 0xDA) return false;  // the scan: no frame header before it
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) return pos + 9 <= data.size() && be16(pos + 5) * be16(pos + 7) > MaxImagePixels;
    pos += 2 + static_cast<size_t>(be16(pos + 2));
  }
  return false;
}

// Decodes a JPEG file into a 24-bit bitmap.
void DecodeInto(const std::vector<uint8_t>& data, TBitmap& bitmap) {
  if (!WholeJpeg(data) || FrameTooLarge(data)) throw EInvalidGraphic(kInvalid);
  detail::WicFrame frame = detail::WicDecode(data.data(), data.size(), kInvalid);
  if (frame.width == 0 || frame.height == 0) throw EInvalidGraphic(kInvalid);
  const std::vector<uint8_t> pixels = detail::WicPixels(frame, GUID_WICPixelFormat24bppBGR, 24, kInvalid);
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(static_cast<int32_t>(frame.width), static_cast<int32_t>(frame.height));
  const size_t row_bytes = size_t{frame.width} * 3;
  for (uint32_t y = 0; y < frame.height; ++y)
    std::memcpy(bitmap.ScanLine(static_cast<int32_t>(y)), pixels.data() + row_bytes * y, row_bytes);
}

}  // namespace

void RegisterJpegFormats() {
  RegisterFileFormat(L"jpg", L"JPEG Image File", TJPEGImage::StaticClass());
  RegisterFileFormat(L"jpeg", L"JPEG Image File", TJPEGImage::StaticClass());
}

void TJPEGImage::SetWidth(int32_t) { throw EInvalidGraphicOperation(L"A JPEG image cannot be resized"); }
void TJPEGImage::SetHeight(int32_t) { throw EInvalidGraphicOperation(L"A JPEG image cannot be resized"); }

void TJPEGImage::Draw(TCanvas* canvas, const TRect& rect) { bitmap_.Draw(canvas, rect); }

void TJPEGImage::Assign(TPersistent* source) {
  if (source == this) return;
  if (!source) {
    bitmap_.Assign(nullptr);
    data_.clear();
    Changed();
    return;
  }
  if (auto* jpeg = dynamic_cast<TJPEGImage*>(source)) {
    bitmap_.Assign(&jpeg->bitmap_);
    data_ = jpeg->data_;
    Changed();
    return;
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
    TBitmap rgb;
    rgb.Assign(bitmap);
    rgb.SetPixelFormat(pf24bit);
    std::vector<uint8_t> encoded;
    if (!rgb.Empty()) {
      const uint32_t w = static_cast<uint32_t>(rgb.Width()), h = static_cast<uint32_t>(rgb.Height());
      const uint32_t stride = (w * 3 + 3) & ~3u;
      std::vector<uint8_t> rows(size_t{stride} * h);
      for (uint32_t y = 0; y < h; ++y) std::memcpy(&rows[size_t{stride} * y], rgb.ScanLine(static_cast<int32_t>(y)), w * 3);
      encoded = detail::WicEncodeBgr(GUID_ContainerFormatJpeg, w, h, rows.data(), stride);
    }
    TBitmap decoded;
    if (!encoded.empty()) DecodeInto(encoded, decoded);
    bitmap_.Assign(&decoded);
    data_ = std::move(encoded);
    Changed();
    return;
  }
  inherited::Assign(source);
}

void TJPEGImage::AssignTo(TPersistent* dest) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) return bitmap->Assign(&bitmap_);
  inherited::AssignTo(dest);
}

void TJPEGImage::LoadFromStream(TStream* stream) {
  const int64_t available = stream->Size() - stream->Position();
  if (available <= 0 || available > 0x7FFFFFFF) throw EInvalidGraphic(kInvalid);
  std::vector<uint8_t> data(static_cast<size_t>(available));
  stream->ReadBuffer(data.data(), static_cast<int32_t>(data.size()));
  TBitmap decoded;
  DecodeInto(data, decoded);
  bitmap_.Assign(&decoded);
  data_ = std::move(data);
  Changed();
}

void TJPEGImage::SaveToStream(TStream* stream) {
  if (!data_.empty()) stream->WriteBuffer(data_.data(), static_cast<int32_t>(data_.size()));
}

}  // namespace vcl
