/*
 * Turns pictures held in memory into pixel buffers and back through the Windows Imaging Component.
 * WicFactory supplies the imaging factory, starting COM on the calling thread when it has not been
 * started. WicDecode must run first: it opens the first frame and records its size and pixel
 * format, and WicPixels then copies that frame's pixels, converting the format if needed.
 * WicEncodeBgr writes 24-bit BGR rows through an encoder into a memory stream and copies the
 * result out. Each failed HRESULT becomes an exception carrying the caller's message.
 */
#include "vcl/wic.h"

#include <objbase.h>

#include "vcl/image_limits.h"

namespace vcl::detail {

namespace {

// Every WIC call in this file that returns an HRESULT goes through here, so any failure surfaces
// as EInvalidGraphic with the message the caller passed.
void Check(HRESULT hr, const wchar_t* error) {
  if (FAILED(hr)) throw EInvalidGraphic(error);
}

}  // namespace

ComPtr<IWICImagingFactory> WicFactory() {
  ComPtr<IWICImagingFactory> factory;
  HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.out()));
  if (hr == CO_E_NOTINITIALIZED) {
    // A thread that never started COM: start it for the thread's lifetime.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                          reinterpret_cast<void**>(factory.out()));
  }
  // Failure even after starting COM is reported as an unusable operation rather than as bad
  // picture data.
  if (FAILED(hr)) throw EInvalidGraphicOperation(L"The Windows Imaging Component is not available");
  return factory;
}

WicFrame WicDecode(const uint8_t* data, size_t size, const wchar_t* error) {
  WicFrame f;
  f.factory = WicFactory();
  // Keeps the size within the positive 32-bit range so the DWORD cast below loses nothing.
  if (size > 0x7FFFFFFF) throw EInvalidGraphic(error);
  Check(f.factory->CreateStream(f.stream.out()), error);
  Check(f.stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size)), error);
  Check(f.factory->CreateDecoderFromStream(f.stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, f.decoder.out()),
        error);
  Check(f.decoder->GetFrame(0, f.frame.out()), error);
  Check(f.frame->GetSize(&f.width, &f.height), error);
  // Multiplied in 64 bits, so 70000 by 70000 does not wrap around before it is compared with the
  // limit.
  if (static_cast<int64_t>(f.width) * f.height > MaxImagePixels) throw EInvalidGraphic(error);
  Check(f.frame->GetPixelFormat(&f.format), error);
  return f;
}

std::vector<uint8_t> WicPixels(WicFrame& frame, const WICPixelFormatGUID& format, int bits_per_pixel,
                               const wchar_t* error) {
  ComPtr<IWICBitmapSource> converted;
  // Reads straight from the decoded frame unless a conversion is needed; `converted` then keeps
  // the converter alive until CopyPixels has run.
  IWICBitmapSource* source = frame.frame.get();
  if (!IsEqualGUID(frame.format, format)) {
    Check(WICConvertBitmapSource(format, frame.frame.get(), converted.out()), error);
    source = converted.get();
  }
  // Rounds each row up to whole bytes: 10 pixels at 1 bit give (10 + 7) / 8 = 2 bytes, and 3
  // pixels at 24 bits give 9.
  const uint64_t stride = (static_cast<uint64_t>(frame.width) * bits_per_pixel + 7) / 8;
  const uint64_t total = stride * frame.height;
  // The cap keeps both casts to UINT and the vector size exact.
  if (total > (uint64_t{1} << 31) - 1) throw EInvalidGraphic(error);
  std::vector<uint8_t> pixels(static_cast<size_t>(total));
  Check(source->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(total), pixels.data()), error);
  return pixels;
}

std::vector<uint8_t> WicEncodeBgr(const GUID& container, uint32_t width, uint32_t height, const uint8_t* rows,
                                  uint32_t stride) {
  const wchar_t* error = L"The picture could not be encoded";
  ComPtr<IWICImagingFactory> factory = WicFactory();
  ComPtr<IStream> memory;
  // TRUE frees the memory along with the stream, so the bytes are copied out before `memory` is
  // released.
  Check(CreateStreamOnHGlobal(nullptr, TRUE, memory.out()), error);
  ComPtr<IWICBitmapEncoder> encoder;
  Check(factory->CreateEncoder(container, nullptr, encoder.out()), error);
  Check(encoder->Initialize(memory.get(), WICBitmapEncoderNoCache), error);
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  Check(encoder->CreateNewFrame(frame.out(), options.out()), error);
  Check(frame->Initialize(options.get()), error);
  Check(frame->SetSize(width, height), error);
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  Check(frame->SetPixelFormat(&format), error);
  // SetPixelFormat may swap in a format the encoder prefers, and the rows are BGR only.
  if (!IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) throw EInvalidGraphic(error);
  Check(frame->WritePixels(height, stride, stride * height, const_cast<BYTE*>(rows)), error);
  Check(frame->Commit(), error);
  Check(encoder->Commit(), error);
  HGLOBAL global = nullptr;
  Check(GetHGlobalFromStream(memory.get(), &global), error);
  STATSTG stat{};
  // The stream's own size, not the memory block's, decides how many bytes are copied.
  Check(memory->Stat(&stat, STATFLAG_NONAME), error);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(global));
  std::vector<uint8_t> encoded(bytes, bytes + stat.cbSize.QuadPart);
  GlobalUnlock(global);
  return encoded;
}

}  // namespace vcl::detail
