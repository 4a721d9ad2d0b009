// TBitmap: a DIB section or a DDB, its formats, pixels, canvas and drawing.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "vcl/bitmap_file.h"
#include "vcl/change.h"
#include "vcl/graphics.h"

namespace vcl {

namespace {

using detail::DibLayout;

// A memory context holding a bitmap for the length of a scope.
class ScopedBitmapDC {
 public:
  // CreateCompatibleDC(nullptr) makes a context compatible with the screen. If it fails, dc_ stays
  // null, nothing is selected, and the destructor does nothing.
  explicit ScopedBitmapDC(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_) old_ = SelectObject(dc_, bitmap);
  }
  // Putting the context's own bitmap back before DeleteDC releases the held bitmap. GDI lets a
  // bitmap be selected into only one context at a time, so the bitmap could not be selected
  // elsewhere until it is released.
  ~ScopedBitmapDC() {
    if (!dc_) return;
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  ScopedBitmapDC(const ScopedBitmapDC&) = delete;
  ScopedBitmapDC& operator=(const ScopedBitmapDC&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// The screen's depth, read once: reading it takes the screen's device context, which costs about
// as much as painting a small control. Zero until read, and again once the display changes.
std::atomic<int> screenBits{0};

// Relaxed order is enough here. Two threads may both read the screen and store the same depth, and
// ScreenDepthChanged stores 0 to force a fresh read.
int ScreenBitsPerPixel() {
  int bits = screenBits.load(std::memory_order_relaxed);
  if (bits != 0) return bits;
  HDC dc = GetDC(nullptr);
  // BITSPIXEL times PLANES gives the colour bits of one pixel. For example, a 32-bit display with
  // one plane gives 32.
  bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  ReleaseDC(nullptr, dc);
  screenBits.store(bits, std::memory_order_relaxed);
  return bits;
}

// The depth of a new DIB of no chosen format: the screen's, as 16, 24 or 32 bits.
int DeviceBits() {
  // Depths up to 16 become 16, exactly 24 stays 24, and every other depth becomes 32. An 8-bit
  // screen thus gets 16-bit DIBs, and a 32-bit screen gets 32-bit DIBs.
  const int screen = ScreenBitsPerPixel();
  return screen <= 16 ? 16 : screen == 24 ? 24 : 32;
}

// Only the seven depths a TPixelFormat names map to a format; any other depth is pfCustom.
TPixelFormat FormatOfBits(int bits) {
  switch (bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 15: return pf15bit;
    case 16: return pf16bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    default: return pfCustom;
  }
}

// The colour table of a new paletted DIB. It is black and white for 1 bit, the entries of
// SystemPalette16 for 4 bits, and the screen's halftone palette for 8 bits.
std::vector<RGBQUAD> DefaultColors(int bits) {
  std::vector<RGBQUAD> colors;
  if (bits == 1) {
    colors = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  } else if (bits == 4 || bits == 8) {
    HPALETTE palette = bits == 4 ? SystemPalette16() : nullptr;
    HDC screen = bits == 8 ? GetDC(nullptr) : nullptr;
    if (screen) palette = CreateHalftonePalette(screen);
    PALETTEENTRY entries[256]{};
    const UINT count = GetPaletteEntries(palette, 0, bits == 4 ? 16 : 256, entries);
    for (UINT i = 0; i < count; ++i) colors.push_back({entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0});
    if (screen) {
      DeleteObject(palette);
      ReleaseDC(nullptr, screen);
    }
  }
  // Pads the table with zero (black) entries, or trims it, to exactly 2^bits entries. For example,
  // a 4-bit table always ends up with 16 entries.
  colors.resize(size_t{1} << bits);
  return colors;
}

}  // namespace

// The canvas of a bitmap: a memory context made on first use, holding the bitmap.
class TBitmapCanvas : public TCanvas {
 public:
  // The canvas keeps a pointer back to its bitmap, and the bitmap owns the canvas through canvas_.
  explicit TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}
  ~TBitmapCanvas() override { FreeContext(); }

  // Handle() is only read after HandleAllocated, so it returns the existing context rather than
  // making one. SetHandle(nullptr) first selects the canvas's font, pen and brush out. The bitmap
  // is then put back out of the context so that it can be deleted or selected elsewhere.
  void FreeContext() {
    if (!HandleAllocated()) return;
    HDC dc = Handle();
    SetHandle(nullptr);
    SelectObject(dc, old_bitmap_);
    DeleteDC(dc);
  }

 protected:
  // Called on the first drawing call. An empty bitmap has no handle, so the context keeps its own
  // one-pixel bitmap, which is recorded so FreeContext can restore it.
  void CreateHandle() override {
    HBITMAP bitmap = bitmap_->Handle();
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) throw EOutOfResources(L"Out of system resources");
    if (bitmap) old_bitmap_ = SelectObject(dc, bitmap);
    else old_bitmap_ = GetCurrentObject(dc, OBJ_BITMAP);
    SetHandle(dc);
  }
  // Drawing on the canvas counts as a change of the bitmap: it sets Modified and runs the bitmap's
  // OnChange. This private call is allowed because TBitmapCanvas is a friend of TBitmap.
  void Changed() override {
    TCanvas::Changed();
    bitmap_->Changed();
  }

 private:
  TBitmap* bitmap_;
  HGDIOBJ old_bitmap_ = nullptr;
};

void RegisterBitmapFormat() { RegisterFileFormat(L"bmp", L"Bitmaps", TBitmap::StaticClass()); }

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int32_t width, int32_t height) { SetSize(width, height); }

// The canvas context goes first, because the bitmap must not be selected into a context while it
// is deleted.
TBitmap::~TBitmap() {
  DropCanvasHandle();
  if (handle_) DeleteObject(handle_);
  if (palette_) DeleteObject(palette_);
}

void TBitmap::DropCanvasHandle() {
  if (canvas_) static_cast<TBitmapCanvas*>(canvas_.get())->FreeContext();
}

// Takes ownership of bitmap and frees the previous handle and cached palette. The real kind and
// size are then read back from GDI, so the type argument only matters when bitmap is null.
void TBitmap::Reset(HBITMAP bitmap, void* bits, TBitmapHandleType type) {
  DropCanvasHandle();
  if (handle_) DeleteObject(handle_);
  if (palette_) DeleteObject(palette_);
  palette_ = nullptr;
  handle_ = bitmap;
  bits_ = bits;
  handle_type_ = type;
  width_ = height_ = 0;
  if (!bitmap) return;
  DIBSECTION ds{};
  // GetObjectW fills a whole DIBSECTION only for a DIB section. A DDB fills just the BITMAP part,
  // which is how the two cases are told apart.
  const int got = GetObjectW(bitmap, sizeof(ds), &ds);
  width_ = ds.dsBm.bmWidth;
  height_ = ds.dsBm.bmHeight;
  if (got == sizeof(DIBSECTION)) {
    bits_ = ds.dsBm.bmBits;
    handle_type_ = bmDIB;
    wanted_format_ = PixelFormat();
    // The colour table is kept for DIBs of 8 bits or fewer and cleared for deeper ones. A later
    // Recreate or Palette then starts from these colours.
    colors_ = ds.dsBmih.biBitCount <= 8 ? detail::LayoutOf(bitmap).colors : std::vector<RGBQUAD>();
  } else {
    bits_ = nullptr;
    handle_type_ = bmDDB;
    wanted_monochrome_ = ds.dsBm.bmBitsPixel == 1;
  }
}

// Makes a new bitmap of the requested kind and fills it white. The overlapping top-left part of
// the old pixels is copied in before the old handle is freed. For example, going from 100x50 to
// 80x60 copies 80x50 pixels and leaves the bottom 10 rows white.
void TBitmap::Recreate(int32_t width, int32_t height, TPixelFormat format, TBitmapHandleType type,
                       bool monochrome_ddb) {
  HBITMAP made = nullptr;
  void* bits = nullptr;
  if (type == bmDDB) {
    if (monochrome_ddb) {
      made = CreateBitmap(width, height, 1, 1, nullptr);
    } else {
      HDC screen = GetDC(nullptr);
      made = CreateCompatibleBitmap(screen, width, height);
      ReleaseDC(nullptr, screen);
    }
  } else {
    int bits_per_pixel = 0;
    switch (format) {
      case pf1bit: bits_per_pixel = 1; break;
      case pf4bit: bits_per_pixel = 4; break;
      case pf8bit: bits_per_pixel = 8; break;
      case pf15bit: bits_per_pixel = 15; break;
      case pf16bit: bits_per_pixel = 16; break;
      case pf24bit: bits_per_pixel = 24; break;
      case pf32bit: bits_per_pixel = 32; break;
      default: bits_per_pixel = DeviceBits(); break;
    }
    std::vector<RGBQUAD> colors;
    if (bits_per_pixel <= 8) {
      // The colours wanted (a palette set, or those of the bitmap) when they fit the depth.
      const size_t capacity = size_t{1} << bits_per_pixel;
      // The colours are reused only when they fit the new depth. For example, 256 stored colours
      // going to pf4bit exceed the capacity of 16, so the default 16 colours are used instead.
      colors = colors_.empty() || colors_.size() > capacity ? DefaultColors(bits_per_pixel) : colors_;
      colors.resize(capacity);
    }
    made = detail::CreateDib(detail::NewLayout(width, height, bits_per_pixel, colors), &bits);
  }
  if (!made) throw EOutOfResources(L"Out of system resources");
  {
    // This block ends, deselecting the new bitmap, before Reset adopts it. The old bitmap's canvas
    // context is dropped first so it can be selected into the source context.
    ScopedBitmapDC target(made);
    PatBlt(target.dc(), 0, 0, width, height, WHITENESS);
    if (handle_) {
      DropCanvasHandle();
      ScopedBitmapDC source(handle_);
      BitBlt(target.dc(), 0, 0, std::min(width, width_), std::min(height, height_), source.dc(), 0, 0, SRCCOPY);
    }
  }
  Reset(made, bits, type);
}

void TBitmap::SetSize(int32_t width, int32_t height) {
  // Negative sizes count as 0, and any zero side empties the bitmap.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  if (width == 0 || height == 0) {
    // The format is read before Reset clears the handle, so that making the bitmap again later
    // keeps the same format.
    const TPixelFormat format = PixelFormat();
    Reset(nullptr, nullptr, handle_type_);
    wanted_format_ = format;
  } else {
    Recreate(width, height, handle_ ? PixelFormat() : wanted_format_, handle_type_, Monochrome());
  }
  Changed();
}

TPixelFormat TBitmap::DeviceFormat() { return FormatOfBits(DeviceBits()); }

void ScreenDepthChanged() { screenBits.store(0, std::memory_order_relaxed); }

TPixelFormat TBitmap::PixelFormat() const {
  // With no bitmap made yet, the format is the remembered one; a DDB always reports pfDevice.
  if (!handle_) return handle_type_ == bmDDB ? pfDevice : wanted_format_;
  if (handle_type_ == bmDDB) return pfDevice;
  DIBSECTION ds{};
  GetObjectW(handle_, sizeof(ds), &ds);
  const int bits = ds.dsBmih.biBitCount;
  // With BI_BITFIELDS the format is chosen by the colour masks: 5-6-5 gives pf16bit, 5-5-5 gives
  // pf15bit, and 8-8-8 in 32 bits gives pf32bit. Any other mask is pfCustom.
  if (ds.dsBmih.biCompression == BI_BITFIELDS) {
    if (bits == 16 && ds.dsBitfields[0] == 0xF800 && ds.dsBitfields[1] == 0x07E0 && ds.dsBitfields[2] == 0x1F)
      return pf16bit;
    if (bits == 16 && ds.dsBitfields[0] == 0x7C00 && ds.dsBitfields[1] == 0x03E0 && ds.dsBitfields[2] == 0x1F)
      return pf15bit;
    if (bits == 32 && ds.dsBitfields[0] == 0xFF0000 && ds.dsBitfields[1] == 0xFF00 && ds.dsBitfields[2] == 0xFF)
      return pf32bit;
    return pfCustom;
  }
  // A plain BI_RGB 16-bit DIB is laid out as 5-5-5 by GDI, which is why it reports pf15bit.
  return FormatOfBits(bits == 16 ? 15 : bits);
}

// Raises on pfCustom, and pfDevice turns the bitmap into a DDB. Asking for the current DIB format
// changes nothing and fires no OnChange. Without a handle, only the wanted format is remembered.
void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == pfCustom) throw EInvalidGraphic(L"Invalid pixel format");
  if (format == pfDevice) return SetHandleType(bmDDB);
  if (handle_type_ == bmDIB && PixelFormat() == format) return;
  if (!handle_) {
    wanted_format_ = format;
    handle_type_ = bmDIB;
  } else {
    Recreate(width_, height_, format, bmDIB, false);
  }
  Changed();
}

void TBitmap::SetHandleType(TBitmapHandleType type) {
  if (type == handle_type_) return;
  if (!handle_) {
    handle_type_ = type;
    // With nothing made, the wanted state is carried across the change of kind. A monochrome DDB
    // becomes a pf1bit DIB and any other a device-depth DIB; a pf1bit DIB becomes a monochrome
    // DDB.
    if (type == bmDIB) wanted_format_ = wanted_monochrome_ ? pf1bit : pfDevice;
    else wanted_monochrome_ = wanted_format_ == pf1bit;
  } else {
    const bool monochrome = Monochrome();
    // An existing bitmap keeps monochrome as 1 bit on both sides. Otherwise it goes to the device
    // depth.
    Recreate(width_, height_, monochrome ? pf1bit : pfDevice, type, monochrome);
  }
  Changed();
}

bool TBitmap::Monochrome() const {
  // A DDB's monochrome flag comes from wanted_monochrome_, which Reset sets from the bits per
  // pixel of an adopted DDB.
  if (handle_type_ == bmDDB) return wanted_monochrome_;
  return PixelFormat() == pf1bit;
}

void TBitmap::SetMonochrome(bool value) {
  if (value == Monochrome()) return;
  // For a DIB, true means pf1bit and false means pf24bit.
  if (handle_type_ == bmDIB) return SetPixelFormat(value ? pf1bit : pf24bit);
  if (!handle_) {
    wanted_monochrome_ = value;
  } else {
    Recreate(width_, height_, pfDevice, bmDDB, value);
  }
  Changed();
}

void TBitmap::SetAlphaFormat(TAlphaFormat format) {
  if (vcl::Change(alpha_format_, format)) Changed();
}

HBITMAP TBitmap::Handle() { return handle_; }

// Adopting the handle already held is a no-op. Without this check, Reset would delete the very
// bitmap it is adopting.
void TBitmap::SetHandle(HBITMAP bitmap) {
  if (bitmap == handle_) return;
  Reset(bitmap, nullptr, bmDIB);
  Changed();
}

// The canvas context is dropped so the handed-out bitmap is not selected anywhere. Nulling handle_
// keeps the destructor from deleting it.
HBITMAP TBitmap::ReleaseHandle() {
  DropCanvasHandle();
  HBITMAP released = handle_;
  handle_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
  Changed();
  return released;
}

// Built lazily from colors_ and cached until Reset, SetPalette or ReleasePalette drops it. With no
// stored colours the result is nullptr.
HPALETTE TBitmap::Palette() {
  if (!palette_ && !colors_.empty()) {
    std::vector<PALETTEENTRY> entries;
    for (const RGBQUAD& c : colors_) entries.push_back({c.rgbRed, c.rgbGreen, c.rgbBlue, 0});
    palette_ = detail::MakePalette(entries.data(), static_cast<int>(entries.size()));
  }
  return palette_;
}

// Reads up to 256 entries, and a null palette clears the stored colours. An existing paletted DIB
// gets the new table at once. Otherwise the colours wait for the next Recreate.
void TBitmap::SetPalette(HPALETTE palette) {
  PALETTEENTRY entries[256]{};
  const UINT count = palette ? GetPaletteEntries(palette, 0, 256, entries) : 0;
  colors_.clear();
  for (UINT i = 0; i < count; ++i) colors_.push_back({entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0});
  if (palette_) DeleteObject(palette_);
  palette_ = nullptr;
  if (handle_ && handle_type_ == bmDIB && PixelFormat() <= pf8bit && !colors_.empty()) {
    DropCanvasHandle();
    ScopedBitmapDC dc(handle_);
    // SetDIBColorTable works through a context holding the DIB, hence the scoped context. The
    // canvas context was dropped just before so the DIB can be selected into it.
    SetDIBColorTable(dc.dc(), 0, static_cast<UINT>(colors_.size()), colors_.data());
  }
  Changed();
}

// The caller owns the returned palette. Because palette_ is nulled, a later Palette() builds a
// fresh one from the stored colours.
HPALETTE TBitmap::ReleasePalette() {
  HPALETTE palette = Palette();
  palette_ = nullptr;
  return palette;
}

// A DDB is first converted to a DIB of the device depth, or of 1 bit if monochrome. GdiFlush makes
// pending GDI drawing reach memory before the caller touches the pixels.
void* TBitmap::ScanLine(int32_t row) {
  if (row < 0 || row >= height_) throw EInvalidGraphicOperation(L"Scan line index out of range");
  if (handle_type_ == bmDDB) SetHandleType(bmDIB);
  GdiFlush();
  DIBSECTION ds{};
  GetObjectW(handle_, sizeof(ds), &ds);
  // bmWidthBytes is the padded row length. For example, with height 10 and row 0 the address is
  // bits_ plus 9 strides.
  const size_t stride = static_cast<size_t>(ds.dsBm.bmWidthBytes);
  // Bottom-up: the top row is the last in memory.
  return static_cast<uint8_t*>(bits_) + stride * static_cast<size_t>(height_ - 1 - row);
}

TCanvas* TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TBitmapCanvas>(this);
  return canvas_.get();
}

// Every result gets the marker bit. Draw strips it again with & 0xFFFFFF before handing the colour
// to TransparentBlt.
TColor TBitmap::TransparentColor() {
  TColor color;
  if (transparent_mode_ == tmFixed) color = ColorToRGB(transparent_color_);
  else if (Monochrome()) color = clWhite;
  else color = Empty() ? clBlack : Canvas()->Pixel(0, height_ - 1);
  return color | 0x02000000;
}

// clDefault returns to automatic mode; any other colour fixes it.
void TBitmap::SetTransparentColor(TColor color) {
  if (color == transparent_color_ && transparent_mode_ == (color == clDefault ? tmAuto : tmFixed)) return;
  transparent_color_ = color;
  transparent_mode_ = color == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
  if (!vcl::Change(transparent_mode_, mode)) return;
  if (mode == tmAuto) transparent_color_ = clDefault;
  else if (transparent_color_ == clDefault) transparent_color_ = TransparentColor() & 0xFFFFFF;
  Changed();
}

// Picks one of three ways to draw. A transparent bitmap is keyed out with TransparentBlt. A 32-bit
// DIB with alpha is blended with AlphaBlend. Anything else is stretched with StretchBlt using the
// target canvas's CopyMode.
void TBitmap::Draw(TCanvas* canvas, const TRect& rect) {
  if (Empty()) return;
  HDC target = canvas->Handle();
  HDC source = Canvas()->Handle();
  const int w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
  if (Transparent()) {
    TransparentBlt(target, rect.Left, rect.Top, w, h, source, 0, 0, width_, height_,
                   static_cast<UINT>(TransparentColor() & 0xFFFFFF));
    return;
  }
  if (alpha_format_ != afIgnored && handle_type_ == bmDIB && PixelFormat() == pf32bit) {
    // AC_SRC_ALPHA makes AlphaBlend take per-pixel alpha, which it expects premultiplied.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (alpha_format_ == afPremultiplied) {
      AlphaBlend(target, rect.Left, rect.Top, w, h, source, 0, 0, width_, height_, blend);
      return;
    }
    // Straight alpha: blend a premultiplied copy, the pixels themselves stay as they are.
    TBitmap copy;
    copy.Assign(this);
    copy.SetAlphaFormat(afPremultiplied);
    GdiFlush();
    for (int32_t y = 0; y < height_; ++y) {
      auto* p = static_cast<uint8_t*>(copy.ScanLine(y));
      for (int32_t x = 0; x < width_; ++x, p += 4)
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * p[3] + 127) / 255);
    }
    // The copy now reports afPremultiplied, so this call takes the AlphaBlend path.
    copy.Draw(canvas, rect);
    return;
  }
  // COLORONCOLOR drops pixels when shrinking instead of merging them. The target's previous mode
  // is restored afterwards.
  const int old_mode = SetStretchBltMode(target, COLORONCOLOR);
  StretchBlt(target, rect.Left, rect.Top, w, h, source, 0, 0, width_, height_, canvas->CopyMode());
  SetStretchBltMode(target, old_mode);
}

void TBitmap::AssignBitmap(TBitmap* source) {
  HBITMAP copy = nullptr;
  void* bits = nullptr;
  if (!source->Empty()) {
    if (source->handle_type_ == bmDIB) {
      source->DropCanvasHandle();  // its colour table is read through a context of our own
      GdiFlush();
      copy = detail::CreateDib(detail::LayoutOf(source->handle_), &bits);
    } else {
      // A monochrome DDB is copied by hand into a new 1-bit bitmap; any other DDB is copied with
      // CopyImage.
      copy = source->Monochrome() ? CreateBitmap(source->width_, source->height_, 1, 1, nullptr)
                                  : static_cast<HBITMAP>(CopyImage(source->handle_, IMAGE_BITMAP, 0, 0, 0));
      if (copy && source->Monochrome()) {
        ScopedBitmapDC target(copy);
        ScopedBitmapDC from(source->handle_);
        BitBlt(target.dc(), 0, 0, source->width_, source->height_, from.dc(), 0, 0, SRCCOPY);
      }
    }
    if (!copy) throw EOutOfResources(L"Out of system resources");
  }
  colors_ = source->colors_;
  Reset(copy, bits, source->handle_type_);
  // An empty source also hands over its remembered format and monochrome flag.
  if (!copy) {
    wanted_format_ = source->wanted_format_;
    wanted_monochrome_ = source->wanted_monochrome_;
  }
  alpha_format_ = source->alpha_format_;
  transparent_mode_ = source->transparent_mode_;
  transparent_color_ = source->transparent_color_;
  TGraphic::SetTransparent(source->Transparent());
}

// Assigning a bitmap to itself does nothing, and nullptr empties the bitmap. A TBitmap source is
// copied, and any other source goes to the inherited Assign.
void TBitmap::Assign(TPersistent* source) {
  if (source == this) return;
  if (!source) {
    Reset(nullptr, nullptr, handle_type_);
    Changed();
    return;
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
    AssignBitmap(bitmap);
    Changed();
    return;
  }
  inherited::Assign(source);
}

void TBitmap::LoadDib(const uint8_t* data, size_t size, size_t pixel_offset) {
  // Parsing and creating the DIB both happen before Reset. If either one raises, the bitmap keeps
  // its old image.
  const DibLayout layout = detail::ParseDib(data, size, pixel_offset);
  void* bits = nullptr;
  HBITMAP made = detail::CreateDib(layout, &bits);
  if (!made) throw EOutOfResources(L"Out of system resources");
  Reset(made, bits, bmDIB);
  alpha_format_ = afIgnored;
}

void TBitmap::LoadFromStream(TStream* stream) {
  const int64_t available = stream->Size() - stream->Position();
  // A stream with no bytes left empties the bitmap rather than raising.
  if (available <= 0) {
    Reset(nullptr, nullptr, handle_type_);
    Changed();
    return;
  }
  std::vector<uint8_t> file = detail::ReadBitmapFile(stream, available);
  // The DIB starts after the BITMAPFILEHEADER, and the file header supplies where the pixels
  // begin.
  LoadDib(file.data() + sizeof(BITMAPFILEHEADER), file.size() - sizeof(BITMAPFILEHEADER),
          detail::PixelOffsetInFile(file));
  Changed();
}

void TBitmap::SaveToStream(TStream* stream) {
  if (Empty()) return;
  // A DDB is written through a temporary DIB copy, because only a DIB section is written as a
  // file.
  if (handle_type_ == bmDDB) {
    TBitmap dib;
    dib.Assign(this);
    dib.SetHandleType(bmDIB);
    dib.SaveToStream(stream);
    return;
  }
  DropCanvasHandle();
  GdiFlush();
  detail::WriteBitmapFile(stream, handle_);
}

void TBitmap::LoadFromResourceName(HINSTANCE instance, const String& name) {
  TResourceStream resource(instance, name, RT_BITMAP);
  // A bitmap resource holds the DIB without a BITMAPFILEHEADER, so the data is passed from its
  // start with 0 as the pixel offset.
  LoadDib(static_cast<const uint8_t*>(resource.Memory()), static_cast<size_t>(resource.Size()), 0);
  Changed();
}

void TBitmap::LoadFromResourceID(HINSTANCE instance, int id) {
  TResourceStream resource(instance, id, RT_BITMAP);
  LoadDib(static_cast<const uint8_t*>(resource.Memory()), static_cast<size_t>(resource.Size()), 0);
  Changed();
}

}  // namespace vcl
