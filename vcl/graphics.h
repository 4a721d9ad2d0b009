// Fonts, pens, brushes and the canvas over a device context; the graphic classes (bitmap, icon)
// and the picture that holds any registered graphic. All of it wraps real GDI objects.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vcl/classes.h"
#include "vcl/color_idents.h"
#include "vcl/colors.h"
#include "vcl/streams.h"
#include "vcl/sysutils.h"
#include "vcl/typinfo.h"
#include "vcl/types.h"

namespace vcl {

class TCanvas;
class TBitmap;

// ---- Fonts, pens and brushes ------------------------------------------------------------------

// Common base of TFont, TPen and TBrush: a GDI object created on first use of Handle and created
// anew after every change. OnChange runs after a change, while the old object still exists, so
// that a canvas can take it out of its device context before it is deleted.
class TGraphicsObject : public TPersistent {
  VCL_CLASS(TGraphicsObject, TPersistent)

 public:
  TNotifyEvent OnChange;
  ~TGraphicsObject() override;
  // True while a GDI object exists for the current settings.
  bool HandleAllocated() const { return handle_ != nullptr; }

 protected:
  HGDIOBJ ObjectHandle();
  // Replaces the GDI object by one already made (the caller's stays the caller's: we copy it).
  void AdoptHandle(HGDIOBJ made);
  virtual HGDIOBJ CreateObject() = 0;
  // Drops the current GDI object and reports the change.
  void Changed();

 private:
  HGDIOBJ handle_ = nullptr;
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
VCL_ENUM(TFontStyle, L"fsBold", L"fsItalic", L"fsUnderline", L"fsStrikeOut")
using TFontStyles = Set<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
VCL_ENUM(TFontPitch, L"fpDefault", L"fpVariable", L"fpFixed")

// How the system smooths the font's letters (the LOGFONT quality).
enum TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural };
VCL_ENUM(TFontQuality, L"fqDefault", L"fqDraft", L"fqProof", L"fqNonAntialiased", L"fqAntialiased", L"fqClearType",
         L"fqClearTypeNatural")

using TFontCharset = uint8_t;
// Charset names in form files (Font.Charset = DEFAULT_CHARSET); numbers without a name stay numbers.
bool CharsetToIdent(int32_t Charset, String& Ident);
bool IdentToCharset(const String& Ident, int32_t& Charset);
PTypeInfo CharsetTypeInfo();

class TFont : public TGraphicsObject {
  VCL_CLASS(TFont, TGraphicsObject)

 public:
  static void DefinePublished(TPropertyTable& t);
  TFont();
  HFONT Handle() { return static_cast<HFONT>(ObjectHandle()); }
  // Takes the settings of a font handle; the handle stays the caller's.
  void SetHandle(HFONT font);
  const String& Name() const { return face_.name; }
  void SetName(const String& name);
  // Character height in pixels, negative as in LOGFONT (a positive value is the cell height),
  // clamped to -MaxHeight .. MaxHeight: the system takes seconds to measure text in larger fonts,
  // and no screen shows them.
  static constexpr int32_t MaxHeight = 4096;
  int32_t Height() const { return face_.height; }
  void SetHeight(int32_t height);
  // Size in points at PixelsPerInch.
  int32_t Size() const;
  void SetSize(int32_t points);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFontStyles Style() const { return face_.style; }
  void SetStyle(TFontStyles style);
  TFontCharset Charset() const { return face_.charset; }
  void SetCharset(TFontCharset charset);
  TFontPitch Pitch() const { return face_.pitch; }
  void SetPitch(TFontPitch pitch);
  // Angle of the text in tenths of a degree.
  int32_t Orientation() const { return face_.orientation; }
  void SetOrientation(int32_t tenths);
  TFontQuality Quality() const { return face_.quality; }
  void SetQuality(TFontQuality quality);
  int32_t PixelsPerInch() const { return pixels_per_inch_; }
  void SetPixelsPerInch(int32_t ppi) { pixels_per_inch_ = ppi; }
  void Assign(TPersistent* source) override;

 protected:
  HGDIOBJ CreateObject() override;

 private:
  // What the GDI font is made of.
  struct Face {
    String name = L"Tahoma";
    int32_t height = -11;
    TFontStyles style;
    TFontCharset charset = DEFAULT_CHARSET;
    TFontPitch pitch = fpDefault;
    int32_t orientation = 0;
    TFontQuality quality = fqDefault;
    bool operator==(const Face&) const = default;
  };
  Face face_;
  TColor color_ = clWindowText;
  int32_t pixels_per_inch_;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
VCL_ENUM(TPenStyle, L"psSolid", L"psDash", L"psDot", L"psDashDot", L"psDashDotDot", L"psClear", L"psInsideFrame")
enum TPenMode {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
VCL_ENUM(TPenMode, L"pmBlack", L"pmWhite", L"pmNop", L"pmNot", L"pmCopy", L"pmNotCopy", L"pmMergePenNot",
         L"pmMaskPenNot", L"pmMergeNotPen", L"pmMaskNotPen", L"pmMerge", L"pmNotMerge", L"pmMask", L"pmNotMask",
         L"pmXor", L"pmNotXor")

class TPen : public TGraphicsObject {
  VCL_CLASS(TPen, TGraphicsObject)

 public:
  static void DefinePublished(TPropertyTable& t);
  HPEN Handle() { return static_cast<HPEN>(ObjectHandle()); }
  void SetHandle(HPEN pen);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  int32_t Width() const { return width_; }
  void SetWidth(int32_t width);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle style);
  // The raster operation a canvas sets (SetROP2) while this pen is selected.
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode mode);
  void Assign(TPersistent* source) override;

 protected:
  HGDIOBJ CreateObject() override;

 private:
  TColor color_ = clBlack;
  int32_t width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
VCL_ENUM(TBrushStyle, L"bsSolid", L"bsClear", L"bsHorizontal", L"bsVertical", L"bsFDiagonal", L"bsBDiagonal",
         L"bsCross", L"bsDiagCross")

class TBrush : public TGraphicsObject {
  VCL_CLASS(TBrush, TGraphicsObject)

 public:
  static void DefinePublished(TPropertyTable& t);
  ~TBrush() override;
  HBRUSH Handle() { return static_cast<HBRUSH>(ObjectHandle()); }
  // Takes a copy of a brush handle (also of a pattern brush); the handle stays the caller's.
  void SetHandle(HBRUSH brush);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle style);
  // Pattern bitmap; not owned. The brush takes a copy of its pixels when it is made.
  TBitmap* Bitmap() const { return bitmap_; }
  void SetBitmap(TBitmap* bitmap);
  void Assign(TPersistent* source) override;

 protected:
  HGDIOBJ CreateObject() override;

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  TBitmap* bitmap_ = nullptr;
};

// ---- Canvas -----------------------------------------------------------------------------------

class TGraphic;

using TCopyMode = DWORD;  // a ternary raster operation
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmWhiteness = WHITENESS;

// Drawing on a device context with a font, a pen and a brush of its own. The three are selected
// into the context when a drawing call needs them; detaching the context (SetHandle(0) or another
// context) selects the context's own objects back. Classes whose context is made on demand (a
// bitmap's or a control's canvas) override CreateHandle.
class TCanvas : public TPersistent {
  VCL_CLASS(TCanvas, TPersistent)

 public:
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The context, with the canvas's font, pen and brush selected into it (so that a platform call
  // on it draws with them); asks CreateHandle for one when there is none.
  HDC Handle();
  void SetHandle(HDC dc);
  bool HandleAllocated() const { return handle_ != nullptr; }

  TFont* Font() { return &font_; }
  TPen* Pen() { return &pen_; }
  TBrush* Brush() { return &brush_; }
  void SetFont(TFont* font) { font_.Assign(font); }
  void SetPen(TPen* pen) { pen_.Assign(pen); }
  void SetBrush(TBrush* brush) { brush_.Assign(brush); }
  TCopyMode CopyMode() const { return copy_mode_; }
  void SetCopyMode(TCopyMode mode) { copy_mode_ = mode; }
  TPoint PenPos();
  void SetPenPos(TPoint p) { MoveTo(p.X, p.Y); }
  TRect ClipRect();

  // Serialises drawing from several threads; nested calls of one thread count.
  void Lock();
  void Unlock();
  bool TryLock();
  int32_t LockCount() const { return lock_count_; }

  void MoveTo(int32_t x, int32_t y);
  void LineTo(int32_t x, int32_t y);
  void Polyline(const std::vector<TPoint>& points);
  void Polygon(const std::vector<TPoint>& points);
  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
  void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void DrawFocusRect(const TRect& r);
  void TextOut(int32_t x, int32_t y, const String& text);
  // The text at (x, y), clipped to r, whose background is filled unless the brush is clear.
  void TextRect(const TRect& r, int32_t x, int32_t y, const String& text);
  TSize TextExtent(const String& text);
  int32_t TextWidth(const String& text) { return TextExtent(text).cx; }
  int32_t TextHeight(const String& text) { return TextExtent(text).cy; }
  void Draw(int32_t x, int32_t y, TGraphic* graphic);
  void StretchDraw(const TRect& r, TGraphic* graphic);
  // Copies source's rectangle into dest with CopyMode, stretching when the sizes differ.
  void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
  TColor Pixel(int32_t x, int32_t y);
  void SetPixel(int32_t x, int32_t y, TColor color);
  // Forgets which objects are selected, so that the next call selects them again.
  void Refresh();

 protected:
  // Called when Handle is read with no context; a derived canvas makes one with SetHandle.
  virtual void CreateHandle() {}
  // Raises EInvalidOperation "Canvas does not allow drawing" when no context can be had.
  HDC RequiredHandle();
  // Selects the font, pen and brush (whichever is not yet selected) into the context.
  void SelectObjects();
  virtual void Changing();
  virtual void Changed();

 private:
  void DeselectHandles();
  void FontChanged();
  void PenChanged();
  void BrushChanged();

  HDC handle_ = nullptr;
  TFont font_;
  TPen pen_;
  TBrush brush_;
  bool font_selected_ = false, pen_selected_ = false, brush_selected_ = false;
  HGDIOBJ own_font_ = nullptr, own_pen_ = nullptr, own_brush_ = nullptr;
  TCopyMode copy_mode_ = cmSrcCopy;
  CRITICAL_SECTION lock_;
  int32_t lock_count_ = 0;
};

// ---- Graphics ---------------------------------------------------------------------------------

// Base of every picture format: a size, a transparency switch, drawing into a rectangle and
// stream and file storage.
class TGraphic : public TPersistent {
  VCL_CLASS(TGraphic, TPersistent)

 public:
  TNotifyEvent OnChange;

  virtual bool Empty() const = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual void SetWidth(int32_t width) = 0;
  virtual void SetHeight(int32_t height) = 0;
  virtual void SetSize(int32_t width, int32_t height);
  virtual bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool value);
  bool Modified() const { return modified_; }
  void SetModified(bool value);
  virtual HPALETTE Palette() { return nullptr; }
  virtual void SetPalette(HPALETTE) {}

  // Draws the graphic into rect of the canvas, stretching it to the rectangle's size.
  virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
  // A damaged stream raises EInvalidGraphic and leaves the graphic as it was.
  virtual void LoadFromStream(TStream* stream) = 0;
  virtual void SaveToStream(TStream* stream) = 0;
  void LoadFromFile(const String& file_name);
  void SaveToFile(const String& file_name);
  // The form-file data of the graphic (by default its stream format).
  virtual void ReadData(TStream* stream) { LoadFromStream(stream); }
  virtual void WriteData(TStream* stream) { SaveToStream(stream); }
  // Form files keep a graphic property's data as the binary property Data.
  void DefineProperties(TFiler* filer) override;

 protected:
  // Form-file data as a 32-bit byte count and then the stream format (bitmaps, JPEG).
  void ReadSizedData(TStream* stream);
  void WriteSizedData(TStream* stream);
  // Reports a change: sets Modified and calls OnChange.
  virtual void Changed();

 private:
  bool transparent_ = false;
  bool modified_ = false;
};

// A graphic class reference (TBitmap::StaticClass(), ...).
using TGraphicClass = TClass;

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TBitmapHandleType { bmDIB, bmDDB };
enum TTransparentMode { tmAuto, tmFixed };
// How Draw treats the fourth byte of a 32-bit bitmap: ignored, straight alpha, premultiplied.
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };

// A GDI bitmap: a DIB section (bmDIB; its rows bottom-up in memory, as GDI keeps them) or a
// device-dependent bitmap (bmDDB), with a canvas on a memory context of its own.
class TBitmap : public TGraphic {
  VCL_CLASS(TBitmap, TGraphic)

 public:

  TBitmap();
  TBitmap(int32_t width, int32_t height);
  ~TBitmap() override;

  bool Empty() const override { return width_ <= 0 || height_ <= 0; }
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  void SetWidth(int32_t width) override { SetSize(width, height_); }
  void SetHeight(int32_t height) override { SetSize(width_, height); }
  // Keeps the overlapping pixels; new pixels are white.
  void SetSize(int32_t width, int32_t height) override;

  // The DIB's format; pfDevice for a DDB, pfCustom for a layout of no other name.
  TPixelFormat PixelFormat() const;
  // The format of a new bitmap's DIB where none is chosen (the screen's depth), without making one.
  static TPixelFormat DeviceFormat();
  // Converts the pixels; pfDevice makes a DDB.
  void SetPixelFormat(TPixelFormat format);
  TBitmapHandleType HandleType() const { return handle_type_; }
  void SetHandleType(TBitmapHandleType type);
  bool Monochrome() const;
  void SetMonochrome(bool value);
  TAlphaFormat AlphaFormat() const { return alpha_format_; }
  void SetAlphaFormat(TAlphaFormat format);

  // The bitmap; made now when the size is not empty. The bitmap keeps owning it.
  HBITMAP Handle();
  // Adopts a bitmap handle (the bitmap owns and deletes it from now on); 0 empties the bitmap.
  void SetHandle(HBITMAP bitmap);
  // Hands the bitmap handle to the caller, who then owns it; the bitmap becomes empty.
  HBITMAP ReleaseHandle();
  // The colours of a paletted DIB as a palette owned by the bitmap (0 for other formats).
  HPALETTE Palette() override;
  // Takes the colours of the palette (the handle stays the caller's).
  void SetPalette(HPALETTE palette) override;
  HPALETTE ReleasePalette();

  // Address of row `row` (0 = top). The rows are bottom-up in memory, so addresses descend;
  // a DDB becomes a DIB first. Raises EInvalidGraphicOperation outside 0..Height-1.
  void* ScanLine(int32_t row);
  TCanvas* Canvas();

  // tmAuto: the colour of the bottom-left pixel; tmFixed: the colour set. Read with the
  // platform's $02000000 marker bit set.
  TColor TransparentColor();
  void SetTransparentColor(TColor color);
  TTransparentMode TransparentMode() const { return transparent_mode_; }
  void SetTransparentMode(TTransparentMode mode);

  void Draw(TCanvas* canvas, const TRect& rect) override;
  void Assign(TPersistent* source) override;
  // The BMP file format (BITMAPFILEHEADER, header, colours, pixels).
  void LoadFromStream(TStream* stream) override;
  void SaveToStream(TStream* stream) override;
  void ReadData(TStream* stream) override { ReadSizedData(stream); }
  void WriteData(TStream* stream) override { WriteSizedData(stream); }
  // Loads a RT_BITMAP resource of the module (32-bit resources keep their alpha).
  void LoadFromResourceName(HINSTANCE instance, const String& name);
  void LoadFromResourceID(HINSTANCE instance, int id);
  void Dormant() {}
  void FreeImage() {}

 private:
  friend class TBitmapCanvas;
  void Reset(HBITMAP bitmap, void* bits, TBitmapHandleType type);
  void Recreate(int32_t width, int32_t height, TPixelFormat format, TBitmapHandleType type,
                bool monochrome_ddb);
  void LoadDib(const uint8_t* data, size_t size, size_t pixel_offset);
  void AssignBitmap(TBitmap* source);
  void DropCanvasHandle();
  HBITMAP handle_ = nullptr;
  void* bits_ = nullptr;  // DIB section pixels
  int32_t width_ = 0, height_ = 0;
  TBitmapHandleType handle_type_ = bmDIB;
  TPixelFormat wanted_format_ = pfDevice;  // for a bitmap not yet made
  bool wanted_monochrome_ = false;
  HPALETTE palette_ = nullptr;  // cache of Palette(), owned
  std::vector<RGBQUAD> colors_;  // colour table wanted for a new paletted DIB
  TAlphaFormat alpha_format_ = afIgnored;
  TTransparentMode transparent_mode_ = tmAuto;
  TColor transparent_color_ = clDefault;
  std::unique_ptr<TCanvas> canvas_;
};

// Forgets the screen's depth that new bitmaps take (read once): the display mode has changed.
void ScreenDepthChanged();

// An icon handle, drawn with DrawIconEx.
class TIcon : public TGraphic {
  VCL_CLASS(TIcon, TGraphic)

 public:
  ~TIcon() override;
  bool Empty() const override { return handle_ == nullptr; }
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  void SetWidth(int32_t) override;
  void SetHeight(int32_t) override;
  HICON Handle() const { return handle_; }
  // Adopts an icon (deleted with the TIcon); 0 empties it.
  void SetHandle(HICON icon);
  HICON ReleaseHandle();
  void Draw(TCanvas* canvas, const TRect& rect) override;
  void Assign(TPersistent* source) override;
  // The ICO file format (the first image of the file); saving writes the loaded file back.
  void LoadFromStream(TStream* stream) override;
  void SaveToStream(TStream* stream) override;

 private:
  HICON handle_ = nullptr;
  int32_t width_ = 0, height_ = 0;
  std::vector<uint8_t> data_;  // the file it was loaded from, written back unchanged
};

// ---- Picture and graphic registry -------------------------------------------------------------

// Holds one graphic of any registered class; files choose the class by their extension.
class TPicture : public TPersistent {
  VCL_CLASS(TPicture, TPersistent)

 public:
  TNotifyEvent OnChange;
  ~TPicture() override;

  TGraphic* Graphic() const { return graphic_; }
  // Takes a copy of the graphic (of the same class); nullptr empties the picture.
  void SetGraphic(TGraphic* graphic);
  // The graphic as a bitmap: a picture holding another class (or none) gets a new empty bitmap.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* bitmap);
  TIcon* Icon();
  int32_t Width() const { return graphic_ ? graphic_->Width() : 0; }
  int32_t Height() const { return graphic_ ? graphic_->Height() : 0; }

  void LoadFromFile(const String& file_name);
  void SaveToFile(const String& file_name);
  // Form-file data: the graphic's class name (a short string) and then its data.
  void ReadData(TStream* stream);
  void WriteData(TStream* stream);
  // Form files keep the picture as the binary property Data (only while it holds a graphic).
  void DefineProperties(TFiler* filer) override;
  void Assign(TPersistent* source) override;

 protected:
  void AssignTo(TPersistent* dest) override;

 private:
  void Take(TGraphic* graphic);
  void Changed();
  TGraphic* graphic_ = nullptr;
};

// Registers a graphic class for files with the extension (without the dot), replacing an
// earlier registration of the extension.
void RegisterFileFormat(const String& extension, const String& description, TGraphicClass graphic_class);
void UnregisterGraphicClass(TGraphicClass graphic_class);
// The extension of the first format registered for exactly this class; empty when none.
String GraphicExtension(TGraphicClass graphic_class);
// An open-dialog filter of the formats whose class is graphic_class or derives from it (nullptr:
// all), led by an entry for all of them: "All (*.bmp;*.png)|*.bmp;*.png|Bitmaps (*.bmp)|*.bmp".
String GraphicFilter(TGraphicClass graphic_class);
// The registered class for the extension (without the dot, any case); nullptr when none.
TGraphicClass FindGraphicClass(const String& extension);
// The registered class of that name (any case); nullptr when none.
TGraphicClass FindGraphicClassByName(const String& class_name);
// The start-up registers each format where its class lives, in the order file dialogs list them:
// bitmaps, icons, PNG (pngimage.h), then JPEG (jpeg.h).
void RegisterBitmapFormat();
void RegisterIconFormat();

}  // namespace vcl
