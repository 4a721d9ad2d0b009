// TJPEGImage: a JPEG picture decoded and encoded with the Windows Imaging Component, registered
// with TPicture for .jpg and .jpeg.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/graphics.h"

namespace vcl {

class TJPEGImage : public TGraphic {
  VCL_CLASS(TJPEGImage, TGraphic)

 public:
  TJPEGImage() = default;

  bool Empty() const override { return bitmap_.Empty(); }
  int32_t Width() const override { return bitmap_.Width(); }
  int32_t Height() const override { return bitmap_.Height(); }
  // A JPEG is not resized: EInvalidGraphicOperation.
  void SetWidth(int32_t) override;
  void SetHeight(int32_t) override;

  void Draw(TCanvas* canvas, const TRect& rect) override;
  // From a JPEG, a bitmap (encoded anew) or nullptr (empties the image).
  void Assign(TPersistent* source) override;
  // A damaged or truncated stream raises EInvalidGraphic and leaves the image as it was.
  void LoadFromStream(TStream* stream) override;
  // Writes the file it was loaded from, or the encoding of the bitmap it was assigned.
  void SaveToStream(TStream* stream) override;
  void ReadData(TStream* stream) override { ReadSizedData(stream); }
  void WriteData(TStream* stream) override { WriteSizedData(stream); }

 protected:
  // Into a bitmap: 24-bit.
  void AssignTo(TPersistent* dest) override;

 private:
  TBitmap bitmap_;  // the decoded pixels, 24-bit
  std::vector<uint8_t> data_;  // the encoded file
};

// Registers TJPEGImage with TPicture for .jpg and .jpeg.
void RegisterJpegFormats();

}  // namespace vcl
