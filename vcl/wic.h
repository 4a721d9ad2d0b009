// Decoding and encoding pictures with the Windows Imaging Component, for the PNG and JPEG classes.
#pragma once

#include <wincodec.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "vcl/sysutils.h"

namespace vcl::detail {

// Owns one COM reference.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      p_ = other.p_;
      other.p_ = nullptr;
    }
    return *this;
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  T** out() {
    Reset();
    return &p_;
  }
  explicit operator bool() const { return p_ != nullptr; }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

// The first frame of an encoded picture held in memory.
struct WicFrame {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  uint32_t width = 0;
  uint32_t height = 0;
  WICPixelFormatGUID format{};
};

ComPtr<IWICImagingFactory> WicFactory();
// Decodes the header of data (which must outlive the frame). Raises EInvalidGraphic with
// `error` when WIC cannot read it.
WicFrame WicDecode(const uint8_t* data, size_t size, const wchar_t* error);
// The frame's pixels in `format` (bits_per_pixel per pixel), rows top-down without padding
// beyond a byte; converted by WIC when the frame has another format. EInvalidGraphic with
// `error` when the pixels cannot be had (damaged data).
std::vector<uint8_t> WicPixels(WicFrame& frame, const WICPixelFormatGUID& format, int bits_per_pixel,
                               const wchar_t* error);
// Encodes 24-bit BGR rows (top-down, stride bytes apart) with the encoder of container.
std::vector<uint8_t> WicEncodeBgr(const GUID& container, uint32_t width, uint32_t height, const uint8_t* rows,
                                  uint32_t stride);

}  // namespace vcl::detail
