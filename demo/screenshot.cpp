/*
 * Writes 32-bit pictures as PNG files: SavePixelsAsPng copies caller pixels row by row,
 * SaveWindowScreenshot copies the window's rectangle from the screen, and both end in
 * SaveBitmapAsPng, which turns a library exception into false.
 */
#include "demo/screenshot.h"

#include <cstring>

#include "vcl/graphics.h"
#include "vcl/pngimage.h"

namespace {

bool SaveBitmapAsPng(vcl::TBitmap& bitmap, const wchar_t* path) {
  try {
    vcl::TPngImage png;
    png.Assign(&bitmap);
    png.SaveToFile(path);
    return true;
  } catch (const vcl::Exception&) {
    return false;
  }
}

}  // namespace

bool SavePixelsAsPng(const void* pixels, int w, int h, const wchar_t* path) {
  if (w <= 0 || h <= 0) return false;
  vcl::TBitmap bitmap;
  bitmap.SetPixelFormat(vcl::pf32bit);
  bitmap.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    std::memcpy(bitmap.ScanLine(y), static_cast<const BYTE*>(pixels) + size_t(y) * w * 4, size_t(w) * 4);
  return SaveBitmapAsPng(bitmap, path);
}

bool SaveWindowScreenshot(HWND window, const wchar_t* path) {
  RECT r;
  if (!GetWindowRect(window, &r)) return false;
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return false;
  vcl::TBitmap bitmap;
  bitmap.SetPixelFormat(vcl::pf32bit);
  bitmap.SetSize(w, h);
  HDC screen = GetDC(nullptr);
  // Copies from the screen, so anything covering the window's rectangle is in the picture too.
  BitBlt(bitmap.Canvas()->Handle(), 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  // Completes the batched GDI copy before the PNG reads the bitmap.
  GdiFlush();
  return SaveBitmapAsPng(bitmap, path);
}
