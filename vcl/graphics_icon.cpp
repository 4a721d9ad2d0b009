// TIcon: an icon file's first image, kept as the file for writing back.
#include <cstring>

#include "vcl/bitmap_file.h"
#include "vcl/graphics.h"
#include "vcl/image_limits.h"
#include "vcl/streams.h"

namespace vcl {

// Files with the ico extension are routed to TIcon under the description "Icons".
void RegisterIconFormat() { RegisterFileFormat(L"ico", L"Icons", TIcon::StaticClass()); }

TIcon::~TIcon() {
  if (handle_) DestroyIcon(handle_);
}

// An icon's size comes from its image, so both setters always throw.
void TIcon::SetWidth(int32_t) { throw EInvalidGraphicOperation(L"Cannot change the size of an icon"); }
void TIcon::SetHeight(int32_t) { throw EInvalidGraphicOperation(L"Cannot change the size of an icon"); }

void TIcon::SetHandle(HICON icon) {
  if (icon == handle_) return;
  if (handle_) DestroyIcon(handle_);
  handle_ = icon;
  // The stored file bytes no longer describe the new handle, so saving is impossible until a file
  // is loaded again.
  data_.clear();
  width_ = height_ = 0;
  ICONINFO info{};
  if (icon && GetIconInfo(icon, &info)) {
    BITMAP bm{};
    // Only a monochrome icon lacks a colour bitmap. Its mask stacks two images of equal size, so a
    // 32×64 mask yields a 32×32 icon.
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
    width_ = bm.bmWidth;
    height_ = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    // GetIconInfo hands back new bitmaps that the caller must delete.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
  }
  Changed();
}

HICON TIcon::ReleaseHandle() {
  HICON icon = handle_;
  handle_ = nullptr;
  data_.clear();
  width_ = height_ = 0;
  Changed();
  return icon;
}

void TIcon::Draw(TCanvas* canvas, const TRect& rect) {
  if (!handle_) return;
  // Passing zero sizes draws the icon at its own size at the rectangle's top-left corner; the
  // rectangle's size is ignored.
  DrawIconEx(canvas->Handle(), rect.Left, rect.Top, handle_, 0, 0, 0, nullptr, DI_NORMAL);
}

void TIcon::Assign(TPersistent* source) {
  if (source == this) return;
  if (!source) return SetHandle(nullptr);
  auto* icon = dynamic_cast<TIcon*>(source);
  if (!icon) return inherited::Assign(source);
  // A copy of the icon is taken, so each TIcon destroys only its own handle.
  SetHandle(icon->handle_ ? CopyIcon(icon->handle_) : nullptr);
  // Set after SetHandle, which clears data_, so the copy can also be saved.
  data_ = icon->data_;
}

void TIcon::LoadFromStream(TStream* stream) {
  // ICONDIR, then ICONDIRENTRY records; the first image is taken.
  const int64_t available = stream->Size() - stream->Position();
  // The stream must hold at least the 6-byte header plus one 16-byte entry, and at most 64 MiB (1
  // << 26 bytes).
  if (available < 6 + 16 || available > (int64_t{1} << 26)) throw EInvalidGraphic(L"Icon image is not valid");
  std::vector<uint8_t> file(static_cast<size_t>(available));
  stream->ReadBuffer(file.data(), static_cast<int32_t>(file.size()));
  uint16_t reserved, type, count;
  std::memcpy(&reserved, &file[0], 2);
  std::memcpy(&type, &file[2], 2);
  std::memcpy(&count, &file[4], 2);
  uint32_t size = 0, offset = 0;
  if (count > 0) {
    // The first entry's image size and file offset are read from bytes 8 and 12 of that entry.
    std::memcpy(&size, &file[6 + 8], 4);
    std::memcpy(&offset, &file[6 + 12], 4);
  }
  // The offset is checked before subtracting, so file.size() - offset cannot wrap around as an
  // unsigned value.
  if (reserved != 0 || type != 1 || count == 0 || size == 0 || offset > file.size() || file.size() - offset < size)
    throw EInvalidGraphic(L"Icon image is not valid");
  // The system trusts the image's header: it must fit the image (a PNG image's IHDR only
  // within the shared limit).
  const uint8_t* image = &file[offset];
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 24 && std::memcmp(image, kPng, 8) == 0) {
    // After the 8-byte signature and the chunk's length and type, IHDR stores width at byte 16 and
    // height at byte 20, both big-endian. A 256×256 image counts as 65536 pixels.
    const auto big_endian = [](const uint8_t* p) { return int64_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]; };
    if (big_endian(image + 16) * big_endian(image + 20) > MaxImagePixels) throw EInvalidGraphic(L"Icon image is not valid");
  } else if (!detail::PackedDibFits(image, size, true)) {
    throw EInvalidGraphic(L"Icon image is not valid");
  }
  HICON icon = CreateIconFromResourceEx(&file[offset], size, TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
  if (!icon) throw EInvalidGraphic(L"Icon image is not valid");
  SetHandle(icon);
  // Must follow SetHandle, which clears data_. The whole file is kept so SaveToStream writes it
  // back unchanged.
  data_ = std::move(file);
}

void TIcon::SaveToStream(TStream* stream) {
  if (!handle_) return;
  // An icon obtained from a handle has no file bytes to write.
  if (data_.empty()) throw EInvalidGraphicOperation(L"Cannot save an icon that was not loaded from a file");
  stream->WriteBuffer(data_.data(), static_cast<int32_t>(data_.size()));
}

}  // namespace vcl
