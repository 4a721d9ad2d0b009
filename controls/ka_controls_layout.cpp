// Button faces: a glyph of an image list and a caption laid out together, plain or glowing.
#include "controls/ka_controls_draw.h"
#include "core/ka_canvas_text.h"
#include "core/ka_utils_geometry.h"

namespace ka_controls {

using ka_utils::RectHeight;
using ka_utils::RectWidth;

namespace {

// The caption is centred in its rectangle, wrapped at word breaks, with tabs expanded; the
// measuring call uses the same wrap and tab flags.
constexpr uint32_t kCaptionFlags = DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EXPANDTABS;

// Where glyph and caption of one face go, and their sizes.
struct TFaceLayout {
  // The sizes stay 0 for a missing glyph or an empty caption.
  int32_t gw = 0, gh = 0, tw = 0, th = 0;
  int32_t gx = 0, gy = 0, tx = 0, ty = 0;
  // This tests the width only, so a list whose width is 0 counts as no glyph.
  bool HasGlyph() const { return gw != 0; }
  // The caption's rectangle, 2 pixels wider than measured.
  TRect CaptionRect() const { return vcl::Rect(tx, ty, tx + tw + 2, ty + th); }
};

// Measures glyph and caption, places them with CalcLCoord and shifts them for the pressed face; it
// also leaves the canvas brush clear, which the caption drawn afterwards relies on to keep the
// background.
TFaceLayout LayOut(TCanvas* Cnvs, const TRect& R, int32_t Margin, int32_t Spacing, TkaButtonLayout Layout,
                   const String& Caption, int32_t ImageIndex, vcl::TCustomImageList* IL, bool ADown) {
  TFaceLayout face;
  // The glyph size is the list's size, and only for an index the list has.
  if (IL && ImageIndex >= 0 && ImageIndex < IL->Count()) {
    face.gw = IL->Width();
    face.gh = IL->Height();
  }
  if (!Caption.empty()) {
    // The caption word-wraps within the space the glyph leaves.
    TRect tr = vcl::Rect(0, 0, RectWidth(R), RectHeight(R));
    // Example: an R 100 wide with a 16-pixel glyph on the left wraps the caption within 84 pixels;
    // Spacing is not taken off.
    if (Layout == ka_utils::kablGlyphLeft || Layout == ka_utils::kablGlyphRight) tr.Right -= face.gw;
    else tr.Bottom -= face.gh;
    ka_utils::DrawText(Cnvs, Caption, tr, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
    face.tw = RectWidth(tr);
    face.th = RectHeight(tr);
  }
  Cnvs->Brush()->SetStyle(vcl::bsClear);
  detail::CalcLCoord(Layout, R, face.gw, face.gh, face.tw, face.th, Spacing, Margin, face.tx, face.ty, face.gx,
                     face.gy);
  // Example: a glyph at (20, 17) moves to (21, 18) when down, and the caption moves with it.
  if (ADown) ++face.gx, ++face.gy, ++face.tx, ++face.ty;
  return face;
}

void DrawColorMarker(TCanvas* Cnvs, const TRect& R, const TFaceLayout& face, bool HasCaption, TColor Color) {
  // With neither glyph nor caption, the marker fills R inset by 4 on the left, top and bottom and
  // by 2 on the right.
  if (!face.HasGlyph() && !HasCaption) {
    Cnvs->Brush()->SetColor(Color);
    Cnvs->Brush()->SetStyle(vcl::bsSolid);
    Cnvs->FillRect(vcl::Rect(R.Left + 4, R.Top + 4, R.Right - 2, R.Bottom - 4));
    return;
  }
  const TRect tr = face.CaptionRect();
  // Under the glyph when there is one, else under the caption.
  const int32_t left = face.HasGlyph() ? face.gx : tr.Left;
  const int32_t right = face.HasGlyph() ? face.gx + face.gw : tr.Right;
  // The marker is a 3-row band starting two rows above the glyph's bottom edge, or at the caption
  // rectangle's last row.
  const int32_t top = face.HasGlyph() ? face.gy + face.gh - 2 : tr.Bottom - 1;
  Cnvs->Pen()->SetColor(Color);
  for (int32_t y = top; y < top + 3; ++y) {
    Cnvs->MoveTo(left, y);
    Cnvs->LineTo(right, y);
  }
}

}  // namespace

namespace detail {

void CalcLCoord(TkaButtonLayout Layout, const TRect& R, int32_t gw, int32_t gh, int32_t tw, int32_t th,
                int32_t Spacing, int32_t Margin, int32_t& tx, int32_t& ty, int32_t& gx, int32_t& gy) {
  // Hc and Wc are R's centre. On the cross axis each part is centred on its own; the main axis is
  // set below by Margin.
  const int32_t Hc = R.Top + RectHeight(R) / 2;
  const int32_t Wc = R.Left + RectWidth(R) / 2;
  // Without a glyph the spacing is dropped, so a lone caption is not pushed off centre.
  if (gw == 0) Spacing = 0;
  const bool horizontal = Layout == ka_utils::kablGlyphLeft || Layout == ka_utils::kablGlyphRight;
  if (horizontal) {
    gy = Hc - gh / 2;
    ty = Hc - th / 2;
  } else {
    gx = Wc - gw / 2;
    tx = Wc - tw / 2;
  }
  if (Margin == -1) {
    // Example: R from 0 to 100, glyph on the left 16 wide, caption 40 wide, Spacing 4: W1 = 30, so
    // gx = 20 and tx = 40, leaving the glyph at 20..35, a 4-pixel gap and the caption at 40..79.
    const int32_t W1 = (tw + gw + Spacing) / 2, H1 = (th + gh + Spacing) / 2;
    switch (Layout) {
      case ka_utils::kablGlyphLeft: gx = Wc - W1, tx = Wc + W1 - tw; break;
      case ka_utils::kablGlyphRight: gx = Wc + W1 - gw, tx = Wc - W1; break;
      case ka_utils::kablGlyphTop: gy = Hc - H1, ty = Hc + H1 - th; break;
      case ka_utils::kablGlyphBottom: gy = Hc + H1 - gh, ty = Hc - H1; break;
    }
    return;
  }
  // Any other Margin is the glyph's distance from its edge, with the caption Spacing beyond it;
  // values below -1 are not filtered here.
  switch (Layout) {
    case ka_utils::kablGlyphLeft: gx = R.Left + Margin, tx = gx + gw + Spacing; break;
    case ka_utils::kablGlyphRight: gx = R.Right - gw - Margin, tx = gx - Spacing - tw; break;
    case ka_utils::kablGlyphTop: gy = R.Top + Margin, ty = gy + gh + Spacing; break;
    case ka_utils::kablGlyphBottom: gy = R.Bottom - gh - Margin, ty = gy - Spacing - th; break;
  }
}

}  // namespace detail

void DrawImageAndText(TCanvas* Cnvs, const TRect& R, int32_t Margin, int32_t Spacing, TkaButtonLayout Layout,
                      const String& Caption, int32_t ImageIndex, vcl::TCustomImageList* IL, bool ADown,
                      bool AEnabled, bool ADrawColorMarker, TColor AColorMarkerValue) {
  const TFaceLayout face = LayOut(Cnvs, R, Margin, Spacing, Layout, Caption, ImageIndex, IL, ADown);
  // The caption is drawn first and the glyph over it, then the marker on top.
  if (!Caption.empty()) {
    TRect tr = face.CaptionRect();
    ka_utils::DrawText(Cnvs, Caption, tr, kCaptionFlags);
  }
  if (face.HasGlyph()) IL->Draw(Cnvs, face.gx, face.gy, ImageIndex, AEnabled);
  if (ADrawColorMarker) DrawColorMarker(Cnvs, R, face, !Caption.empty(), AColorMarkerValue);
}

void DrawImageAndTextGlow(TCanvas* Cnvs, const TRect& R, int32_t Margin, int32_t Spacing, TkaButtonLayout Layout,
                          const String& Caption, int32_t ImageIndex, vcl::TCustomImageList* IL, bool ADown,
                          bool AEnabled, bool ADrawColorMarker, TColor AColorMarkerValue, TColor FGlowColor,
                          int32_t FGlowSize) {
  const TFaceLayout face = LayOut(Cnvs, R, Margin, Spacing, Layout, Caption, ImageIndex, IL, ADown);
  const uint32_t glow_color = static_cast<uint32_t>(FGlowColor);
  // A negative glow size gives a 0 radius for the glyph; the caption's glow gets FGlowSize as
  // given.
  const int32_t radius = std::max(FGlowSize, 0);
  if (face.HasGlyph()) {
    TkaBitmap B;
    // The working bitmap is the glyph's size plus the radius on each side, e.g. 16 with radius 7
    // gives 30, so the blur has room to spread.
    B.SetSize(detail::GrownBy(IL->Width(), radius), detail::GrownBy(IL->Height(), radius));
    MakeBlurBlank3(&B, IL, ImageIndex, radius);
    ka_bitmap::Blur(&B, radius);
    detail::ColourByRed(&B, glow_color);
    // Drawn radius pixels up and to the left, so the silhouette, placed at (radius, radius) inside
    // B, lands on the glyph.
    B.Draw(Cnvs, face.gx - radius, face.gy - radius);
  }
  // A ShadowDistance of 0 turns DrawEffectText2's widened shadow into a glow centred on the
  // caption.
  if (!Caption.empty()) DrawEffectText2(Cnvs, face.CaptionRect(), Caption, kCaptionFlags, 0, glow_color, FGlowSize);
  // The glyph goes over its own glow, drawn after it.
  if (face.HasGlyph()) IL->Draw(Cnvs, face.gx, face.gy, ImageIndex, AEnabled);
  if (ADrawColorMarker) DrawColorMarker(Cnvs, R, face, !Caption.empty(), AColorMarkerValue);
}

}  // namespace ka_controls
