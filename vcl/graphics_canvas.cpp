// TCanvas: drawing calls on a device context with the canvas's own font, pen and brush.
#include "vcl/graphics.h"

namespace vcl {

TCanvas::TCanvas() {
  InitializeCriticalSection(&lock_);
  // Each change callback routes to this canvas, so a font, pen or brush that is about to delete
  // its GDI object can first take it out of this context. The lambdas capture this, which is why
  // the destructor clears them.
  font_.OnChange = [this](TObject*) { FontChanged(); };
  pen_.OnChange = [this](TObject*) { PenChanged(); };
  brush_.OnChange = [this](TObject*) { BrushChanged(); };
}

TCanvas::~TCanvas() {
  // Hands the context back its original objects before the font, pen and brush members are
  // destroyed and delete theirs.
  SetHandle(nullptr);
  font_.OnChange = nullptr;
  pen_.OnChange = nullptr;
  brush_.OnChange = nullptr;
  DeleteCriticalSection(&lock_);
}

HDC TCanvas::Handle() {
  // CreateHandle may still leave handle_ null. In that case the null handle is returned and
  // nothing is selected.
  if (!handle_) CreateHandle();
  // Every caller that takes the handle gets the current font, pen and brush selected, so drawing
  // done directly on the handle uses this canvas's settings.
  if (handle_) SelectObjects();
  return handle_;
}

void TCanvas::SetHandle(HDC dc) {
  if (handle_ == dc) return;
  // The outgoing context must get its own objects back before this canvas forgets it. Otherwise
  // our objects would stay selected in a context we no longer track.
  if (handle_) DeselectHandles();
  handle_ = dc;
}

HDC TCanvas::RequiredHandle() {
  if (!handle_) CreateHandle();
  HDC dc = handle_;
  // Drawing methods reach handle_ only through this call (directly or via SelectObjects), so a
  // canvas that cannot produce a context throws here instead of drawing on null.
  if (!dc) throw EInvalidOperation(L"Canvas does not allow drawing");
  return dc;
}

void TCanvas::DeselectHandles() {
  // Give the context back the objects it had before we selected ours.
  if (font_selected_) SelectObject(handle_, own_font_);
  if (pen_selected_) SelectObject(handle_, own_pen_);
  if (brush_selected_) SelectObject(handle_, own_brush_);
  // Clearing the saved originals lets the next SelectObjects record whatever the context holds at
  // that point.
  font_selected_ = pen_selected_ = brush_selected_ = false;
  own_font_ = own_pen_ = own_brush_ = nullptr;
}

void TCanvas::SelectObjects() {
  // Throws when no context can be made, so every drawing method that calls this one may use
  // handle_ directly afterwards.
  HDC dc = RequiredHandle();
  if (!font_selected_) {
    HGDIOBJ old = SelectObject(dc, font_.Handle());
    // Only the first displaced object is kept. After a font change and reselect, own_font_ still
    // names the context's original font, not our previous one.
    if (!own_font_) own_font_ = old;
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(font_.Color())));
    font_selected_ = true;
  }
  if (!pen_selected_) {
    HGDIOBJ old = SelectObject(dc, pen_.Handle());
    if (!own_pen_) own_pen_ = old;
    // The pen's mode is used as an index, so this table must list the raster operations in the
    // same order as the mode values.
    static const int modes[] = {R2_BLACK,       R2_WHITE,      R2_NOP,        R2_NOT,         R2_COPYPEN,    R2_NOTCOPYPEN,
                                R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,   R2_NOTMERGEPEN,
                                R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,     R2_NOTXORPEN};
    SetROP2(dc, modes[pen_.Mode()]);
    pen_selected_ = true;
  }
  if (!brush_selected_) {
    HGDIOBJ old = SelectObject(dc, brush_.Handle());
    if (!own_brush_) own_brush_ = old;
    const COLORREF color = static_cast<COLORREF>(ColorToRGB(brush_.Color()));
    // A solid brush paints text and hatch gaps in its own colour. Any other style uses the
    // colour's complement with a transparent background, e.g. 0x0000FF gives 0xFFFF00.
    if (brush_.Style() == bsSolid) {
      SetBkColor(dc, color);
      SetBkMode(dc, OPAQUE);
    } else {
      SetBkColor(dc, ~color & 0xFFFFFF);
      SetBkMode(dc, TRANSPARENT);
    }
    brush_selected_ = true;
  }
}

// A changed object is taken out of the context now (its GDI object is deleted right after);
// the new one is selected by the next drawing call.
void TCanvas::FontChanged() {
  if (font_selected_) {
    // Putting the original font back releases ours, so TFont::Changed can delete it right after
    // this returns. The new font is selected lazily.
    SelectObject(handle_, own_font_);
    font_selected_ = false;
  }
}
void TCanvas::PenChanged() {
  if (pen_selected_) {
    SelectObject(handle_, own_pen_);
    pen_selected_ = false;
  }
}
void TCanvas::BrushChanged() {
  if (brush_selected_) {
    SelectObject(handle_, own_brush_);
    brush_selected_ = false;
  }
}

void TCanvas::Refresh() {
  // Forces all three objects to be selected afresh on the next drawing call.
  if (handle_) DeselectHandles();
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}
void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::Lock() {
  // The critical section is re-entrant for the owning thread. lock_count_ records the nesting
  // depth, and each Lock needs a matching Unlock.
  EnterCriticalSection(&lock_);
  ++lock_count_;
}
void TCanvas::Unlock() {
  --lock_count_;
  LeaveCriticalSection(&lock_);
}
bool TCanvas::TryLock() {
  // Returns false at once instead of waiting when another thread holds the canvas.
  if (!TryEnterCriticalSection(&lock_)) return false;
  ++lock_count_;
  return true;
}

TPoint TCanvas::PenPos() {
  POINT p{};
  // The current position does not depend on the selected objects, so only a context is required.
  GetCurrentPositionEx(RequiredHandle(), &p);
  return {p.x, p.y};
}

TRect TCanvas::ClipRect() {
  TRect r;
  GetClipBox(RequiredHandle(), AsRECT(&r));
  return r;
}

void TCanvas::MoveTo(int32_t x, int32_t y) { MoveToEx(RequiredHandle(), x, y, nullptr); }

void TCanvas::LineTo(int32_t x, int32_t y) {
  // Each drawing method follows the same order: Changing, then SelectObjects (which also
  // guarantees handle_), then the call on handle_, then Changed.
  Changing();
  SelectObjects();
  ::LineTo(handle_, x, y);
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  // An empty list draws nothing and sends no change notifications.
  if (points.empty()) return;
  Changing();
  SelectObjects();
  ::Polyline(handle_, AsPOINT(points.data()), static_cast<int>(points.size()));
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  if (points.empty()) return;
  Changing();
  SelectObjects();
  ::Polygon(handle_, AsPOINT(points.data()), static_cast<int>(points.size()));
  Changed();
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Changing();
  SelectObjects();
  ::Rectangle(handle_, x1, y1, x2, y2);
  Changed();
}

void TCanvas::RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
  Changing();
  SelectObjects();
  ::RoundRect(handle_, x1, y1, x2, y2, x3, y3);
  Changed();
}

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Changing();
  SelectObjects();
  ::Ellipse(handle_, x1, y1, x2, y2);
  Changed();
}

void TCanvas::FillRect(const TRect& r) {
  Changing();
  SelectObjects();
  ::FillRect(handle_, AsRECT(&r), brush_.Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& r) {
  Changing();
  SelectObjects();
  ::FrameRect(handle_, AsRECT(&r), brush_.Handle());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& r) {
  Changing();
  SelectObjects();
  ::DrawFocusRect(handle_, AsRECT(&r));
  Changed();
}

void TCanvas::TextOut(int32_t x, int32_t y, const String& text) {
  Changing();
  SelectObjects();
  ExtTextOutW(handle_, x, y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  // Leaves the pen position at the end of the drawn text, e.g. text 40 pixels wide drawn at x=10
  // moves it to x=50.
  MoveTo(x + TextWidth(text), y);
  Changed();
}

void TCanvas::TextRect(const TRect& r, int32_t x, int32_t y, const String& text) {
  Changing();
  SelectObjects();
  // Unless the brush is clear, the rectangle is filled with the background colour that
  // SelectObjects set from the brush. Text is always clipped to the rectangle.
  const UINT options = ETO_CLIPPED | (brush_.Style() != bsClear ? ETO_OPAQUE : 0);
  ExtTextOutW(handle_, x, y, options, AsRECT(&r), text.c_str(), static_cast<UINT>(text.size()), nullptr);
  Changed();
}

TSize TCanvas::TextExtent(const String& text) {
  // Measurement needs the current font selected but draws nothing, so no change notifications are
  // sent.
  SelectObjects();
  SIZE size{};
  GetTextExtentPoint32W(handle_, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

void TCanvas::Draw(int32_t x, int32_t y, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  // Draws at natural size: a 32×16 graphic at (10,5) is stretched into (10,5)-(42,21), which is a
  // one-to-one copy.
  StretchDraw(Rect(x, y, x + graphic->Width(), y + graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (!graphic) return;
  Changing();
  // Fails early if there is no context. The graphic selects what it needs itself, e.g. TIcon::Draw
  // through Handle().
  RequiredHandle();
  graphic->Draw(this, r);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  Changing();
  SelectObjects();
  // The source canvas must also have a context and its objects selected before its handle_ can be
  // read.
  canvas->SelectObjects();
  // Sizes come from the rectangles' edges, so differing source and destination sizes stretch or
  // shrink the image using copy_mode_ as the raster operation.
  StretchBlt(handle_, dest.Left, dest.Top, dest.Right - dest.Left, dest.Bottom - dest.Top, canvas->handle_,
             source.Left, source.Top, source.Right - source.Left, source.Bottom - source.Top, copy_mode_);
  Changed();
}

TColor TCanvas::Pixel(int32_t x, int32_t y) {
  return static_cast<TColor>(GetPixel(RequiredHandle(), x, y));
}

void TCanvas::SetPixel(int32_t x, int32_t y, TColor color) {
  // Drawing a pixel uses no font, pen or brush, so only the context is required.
  Changing();
  ::SetPixel(RequiredHandle(), x, y, static_cast<COLORREF>(ColorToRGB(color)));
  Changed();
}

}  // namespace vcl
