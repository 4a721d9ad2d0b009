// Fonts, pens and brushes: settings plus a GDI object made from them on demand.
#include <algorithm>

#include "vcl/change.h"
#include "vcl/graphics.h"

namespace vcl {

namespace {

int32_t ScreenPixelsPerInch() {
  // Measured once per process with a thread-safe static. A missing screen context or a
  // non-positive answer falls back to 96.
  static const int32_t ppi = [] {
    HDC dc = GetDC(nullptr);
    const int32_t value = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    return value > 0 ? value : 96;
  }();
  return ppi;
}

}  // namespace

// ---- TGraphicsObject

TGraphicsObject::~TGraphicsObject() {
  if (handle_) DeleteObject(handle_);
}

HGDIOBJ TGraphicsObject::ObjectHandle() {
  if (!handle_) {
    handle_ = CreateObject();
    // CreateObject returning null is reported as exhaustion instead of handing a null handle to a
    // canvas.
    if (!handle_) throw EOutOfResources(L"Out of system resources");
  }
  return handle_;
}

void TGraphicsObject::AdoptHandle(HGDIOBJ made) {
  HGDIOBJ old = handle_;
  handle_ = made;
  // OnChange runs while the old object still exists, so a canvas can deselect it before it is
  // deleted below.
  if (OnChange) OnChange(this);
  if (old) DeleteObject(old);
}

void TGraphicsObject::Changed() {
  // The old object is deleted only after OnChange, when no canvas has it selected any more.
  HGDIOBJ old = handle_;
  // Nulling the handle makes ObjectHandle rebuild the object from the current settings on next
  // use.
  handle_ = nullptr;
  if (OnChange) OnChange(this);
  if (old) DeleteObject(old);
}

// ---- TFont

TFont::TFont() : pixels_per_inch_(ScreenPixelsPerInch()) {}

HGDIOBJ TFont::CreateObject() {
  LOGFONTW lf{};
  lf.lfHeight = face_.height;
  lf.lfEscapement = face_.orientation;
  lf.lfOrientation = face_.orientation;
  // Only two weights are produced, so a font read back with any weight from bold upward
  // round-trips as bold.
  lf.lfWeight = face_.style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = face_.style.Contains(fsItalic);
  lf.lfUnderline = face_.style.Contains(fsUnderline);
  lf.lfStrikeOut = face_.style.Contains(fsStrikeOut);
  lf.lfCharSet = face_.charset;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  // The platform's qualities in the order of the system's numbers.
  lf.lfQuality = static_cast<BYTE>(face_.quality);
  lf.lfPitchAndFamily = face_.pitch == fpVariable ? VARIABLE_PITCH : face_.pitch == fpFixed ? FIXED_PITCH : DEFAULT_PITCH;
  lstrcpynW(lf.lfFaceName, face_.name.c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&lf);
}

void TFont::SetHandle(HFONT font) {
  LOGFONTW lf{};
  if (!font || GetObjectW(font, sizeof(lf), &lf) == 0) return;
  face_.name = lf.lfFaceName;
  face_.height = lf.lfHeight;
  face_.orientation = lf.lfEscapement;
  face_.style = TFontStyles();
  if (lf.lfWeight >= FW_BOLD) face_.style.Include(fsBold);
  if (lf.lfItalic) face_.style.Include(fsItalic);
  if (lf.lfUnderline) face_.style.Include(fsUnderline);
  if (lf.lfStrikeOut) face_.style.Include(fsStrikeOut);
  face_.charset = lf.lfCharSet;
  const int pitch = lf.lfPitchAndFamily & 3;
  face_.pitch = pitch == VARIABLE_PITCH ? fpVariable : pitch == FIXED_PITCH ? fpFixed : fpDefault;
  face_.quality = lf.lfQuality <= CLEARTYPE_NATURAL_QUALITY ? static_cast<TFontQuality>(lf.lfQuality) : fqDefault;
  // The settings are copied out of the given font and a new font is made from them, so this object
  // never deletes the caller's handle.
  AdoptHandle(CreateFontIndirectW(&lf));
}

void TFont::SetName(const String& name) {
  // An empty name is ignored, leaving the current face.
  if (!name.empty() && vcl::Change(face_.name, name)) Changed();
}
void TFont::SetHeight(int32_t height) {
  // Heights are clamped to ±MaxHeight before comparison, so an out-of-range value that clamps to
  // the current height causes no change.
  if (vcl::Change(face_.height, std::clamp(height, -MaxHeight, MaxHeight))) Changed();
}
// A negative height is in pixels of character size: at 96 ppi, height -16 gives -MulDiv(-16, 72,
// 96) = 12 points.
int32_t TFont::Size() const { return -MulDiv(face_.height, 72, pixels_per_inch_); }
// Converts the other way: 12 points at 96 ppi become height -16.
void TFont::SetSize(int32_t points) { SetHeight(-MulDiv(points, pixels_per_inch_, 72)); }
void TFont::SetColor(TColor color) {
  // The colour is not part of the GDI font: report the change but keep the object.
  if (!vcl::Change(color_, color)) return;
  if (OnChange) OnChange(this);
}
void TFont::SetStyle(TFontStyles style) {
  if (vcl::Change(face_.style, style)) Changed();
}
void TFont::SetCharset(TFontCharset charset) {
  if (vcl::Change(face_.charset, charset)) Changed();
}
void TFont::SetPitch(TFontPitch pitch) {
  if (vcl::Change(face_.pitch, pitch)) Changed();
}
void TFont::SetOrientation(int32_t tenths) {
  if (vcl::Change(face_.orientation, tenths)) Changed();
}
void TFont::SetQuality(TFontQuality quality) {
  if (vcl::Change(face_.quality, quality)) Changed();
}

void TFont::Assign(TPersistent* source) {
  auto* font = dynamic_cast<TFont*>(source);
  if (!font) return inherited::Assign(source);
  if (font == this) return;
  // Compared before copying, so only a differing face rebuilds the GDI font.
  const bool same_face = face_ == font->face_;
  face_ = font->face_;
  color_ = font->color_;
  // Copies the source's resolution too, so Size reports the same points as the source.
  pixels_per_inch_ = font->pixels_per_inch_;
  if (!same_face) return Changed();
  if (OnChange) OnChange(this);  // the colour may differ; the GDI font stays
}

// ---- TPen

HGDIOBJ TPen::CreateObject() {
  static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
  // The style is used as an index, so this table must follow the order of the pen style values.
  return CreatePen(styles[style_], width_, static_cast<COLORREF>(ColorToRGB(color_)));
}

void TPen::SetHandle(HPEN pen) {
  LOGPEN lp{};
  if (!pen || GetObjectW(pen, sizeof(lp), &lp) == 0) return;
  color_ = static_cast<TColor>(lp.lopnColor);
  width_ = lp.lopnWidth.x;
  switch (lp.lopnStyle) {
    case PS_DASH: style_ = psDash; break;
    case PS_DOT: style_ = psDot; break;
    case PS_DASHDOT: style_ = psDashDot; break;
    case PS_DASHDOTDOT: style_ = psDashDotDot; break;
    case PS_NULL: style_ = psClear; break;
    case PS_INSIDEFRAME: style_ = psInsideFrame; break;
    default: style_ = psSolid; break;
  }
  AdoptHandle(CreatePenIndirect(&lp));
}

void TPen::SetColor(TColor color) {
  if (vcl::Change(color_, color)) Changed();
}
void TPen::SetWidth(int32_t width) {
  // Negative widths are ignored.
  if (width >= 0 && vcl::Change(width_, width)) Changed();
}
void TPen::SetStyle(TPenStyle style) {
  if (vcl::Change(style_, style)) Changed();
}
void TPen::SetMode(TPenMode mode) {
  // The mode is applied by the canvas through SetROP2, not stored in the GDI pen, so listeners are
  // told without rebuilding the object.
  if (!vcl::Change(mode_, mode)) return;
  if (OnChange) OnChange(this);
}

void TPen::Assign(TPersistent* source) {
  auto* pen = dynamic_cast<TPen*>(source);
  if (!pen) return inherited::Assign(source);
  if (pen == this) return;
  color_ = pen->color_;
  width_ = pen->width_;
  style_ = pen->style_;
  mode_ = pen->mode_;
  Changed();
}

// ---- TBrush

TBrush::~TBrush() = default;

HGDIOBJ TBrush::CreateObject() {
  // A non-empty bitmap overrides colour and style.
  if (bitmap_ && !bitmap_->Empty()) return CreatePatternBrush(bitmap_->Handle());
  static const int hatches[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
  LOGBRUSH lb{};
  lb.lbColor = static_cast<COLORREF>(ColorToRGB(color_));
  lb.lbStyle = style_ == bsSolid ? BS_SOLID : style_ == bsClear ? BS_HOLLOW : BS_HATCHED;
  // The hatch table is indexed by style, so it must follow the order of the brush style values.
  // Solid and clear styles read entries that are not used as hatches.
  lb.lbHatch = hatches[style_];
  return CreateBrushIndirect(&lb);
}

void TBrush::SetHandle(HBRUSH brush) {
  LOGBRUSH lb{};
  if (!brush || GetObjectW(brush, sizeof(lb), &lb) == 0) return;
  bitmap_ = nullptr;
  color_ = static_cast<TColor>(lb.lbColor);
  // Only hollow brushes map to bsClear; every other kind of brush is recorded as bsSolid.
  style_ = lb.lbStyle == BS_HOLLOW ? bsClear : bsSolid;
  // Made now: a pattern brush must copy the caller's bitmap while it still exists.
  HBRUSH copy = nullptr;
  if (lb.lbStyle == BS_PATTERN || lb.lbStyle == BS_DIBPATTERN || lb.lbStyle == BS_DIBPATTERNPT)
    copy = CreatePatternBrush(reinterpret_cast<HBITMAP>(lb.lbHatch));
  // If the pattern copy fails, or for a plain brush, a brush is rebuilt from the same description.
  if (!copy) copy = CreateBrushIndirect(&lb);
  AdoptHandle(copy);
}

void TBrush::SetColor(TColor color) {
  // Setting a colour on a clear brush always makes it solid, even when the colour is unchanged.
  if (color_ == color && style_ != bsClear) return;
  color_ = color;
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle style) {
  if (vcl::Change(style_, style)) Changed();
}
void TBrush::SetBitmap(TBitmap* bitmap) {
  // Only the pointer is kept, so the bitmap is read again each time the brush is rebuilt.
  bitmap_ = bitmap;
  Changed();
}

void TBrush::Assign(TPersistent* source) {
  auto* brush = dynamic_cast<TBrush*>(source);
  if (!brush) return inherited::Assign(source);
  if (brush == this) return;
  color_ = brush->color_;
  style_ = brush->style_;
  // Both brushes then point to the same bitmap object.
  bitmap_ = brush->bitmap_;
  Changed();
}

}  // namespace vcl
