// The clipboard: bitmaps and pictures in and out as device-independent bitmaps (CF_DIB).
#pragma once

#include <windows.h>

#include "vcl/graphics.h"

namespace vcl {

class TClipboard : public TPersistent {
  VCL_CLASS(TClipboard, TPersistent)

 public:
  TClipboard() = default;
  ~TClipboard() override;

  // Nested; EInvalidOperation "Cannot open clipboard" when another program keeps it open.
  void Open();
  void Close();
  void Clear();
  bool HasFormat(UINT format) const;
  // Puts a bitmap, or a picture's graphic drawn into a bitmap, on the clipboard.
  void Assign(TPersistent* source) override;
  // Gives a bitmap or a picture the clipboard's bitmap (EInvalidGraphic when it holds none).
  void AssignTo(TPersistent* dest) override;

 private:
  void SetBitmap(TBitmap* bitmap);
  HWND window_ = nullptr;  // owner of what we put on the clipboard
  int open_count_ = 0;
};

// The process's clipboard object.
TClipboard* Clipboard();

}  // namespace vcl
