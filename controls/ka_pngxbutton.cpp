// The PNG button: its state pictures, glyph and caption, and the pointer's state machine.
#include "controls/ka_pngxbutton.h"

#include "controls/ka_controls_draw.h"
#include "controls/ka_pngdraw.h"
#include "core/ka_parent_image.h"
#include "core/ka_utils_geometry.h"
#include "vcl/change.h"
#include "vcl/color_idents.h"
#include "vcl/free_watch.h"

namespace ka_controls {

using ka_bitmap::TkaBitmap;

// The button starts opaque because FDoubleBuffered starts true. SetDoubleBuffered keeps the two in
// step afterwards through SetOpaque.
TkaPngXButton::TkaPngXButton(vcl::TComponent* AOwner) : vcl::TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() + vcl::TControlStyle{vcl::csOpaque, vcl::csReplicatable});
  // The position is kept and the size starts at 50 by 50. AdjustBounds later fits it to the
  // picture while AutoSize is on.
  SetBounds(Left(), Top(), 50, 50);
}

TkaPngXButton::~TkaPngXButton() = default;

void TkaPngXButton::DefinePublished(vcl::TPropertyTable& t) {
  // -1 is both FMargin's initial value and the lowest value SetMargin accepts.
  t.Property(L"Margin", &TkaPngXButton::Margin, &TkaPngXButton::SetMargin).Default(-1);
  // Declared as constructed, so that a button read without the entry is the button written.
  t.Property(L"Spacing", &TkaPngXButton::Spacing, &TkaPngXButton::SetSpacing).Default(1);
  // The default is the same layout the field starts with.
  t.Property(L"Layout", &TkaPngXButton::Layout, &TkaPngXButton::SetLayout).Default(ka_utils::kablGlyphLeft);
  t.Property(L"GlyphList", &TkaPngXButton::GlyphList, &TkaPngXButton::SetGlyphList);
  t.Property(L"GlyphIndex", &TkaPngXButton::GlyphIndex, &TkaPngXButton::SetGlyphIndex);
  t.Property(L"ImageNormalIndex", &TkaPngXButton::ImageNormalIndex, &TkaPngXButton::SetImageNormalIndex);
  t.Property(L"ImageHotIndex", &TkaPngXButton::ImageHotIndex, &TkaPngXButton::SetImageHotIndex);
  // The stored name as the form files have it.
  t.Property(L"ImageDonwIndex", &TkaPngXButton::ImageDownIndex, &TkaPngXButton::SetImageDownIndex);
  t.Property(L"Animation", &TkaPngXButton::Animation, &TkaPngXButton::SetAnimation);
  t.Property(L"PngImageList", &TkaPngXButton::PngImageList, &TkaPngXButton::SetPngImageList);
  t.Property(L"PngImageStorage", &TkaPngXButton::PngImageStorage, &TkaPngXButton::SetPngImageStorage);
  t.Property(L"ActiveFontColor", &TkaPngXButton::ActiveFontColor, &TkaPngXButton::SetActiveFontColor)
      .Type(vcl::ColorTypeInfo());
  t.Property(L"DownFontColor", &TkaPngXButton::DownFontColor, &TkaPngXButton::SetDownFontColor)
      .Type(vcl::ColorTypeInfo());
  // These are inherited properties and events, published by name without new accessors.
  for (const wchar_t* name : {L"Font", L"Align", L"Caption", L"Anchors", L"Constraints", L"DragCursor",
                              L"DragKind", L"DragMode", L"Enabled", L"PopupMenu", L"ShowHint", L"Visible"})
    t.Publish(name);
  // The name is bound to the field declared here, so a handler read from a form file lands on the
  // event that ButtonClick fires.
  t.Event(L"OnClick", &TkaPngXButton::OnClick);
  t.Publish(L"OnClick");
  for (const wchar_t* name : {L"OnContextPopup", L"OnDblClick", L"OnDragDrop", L"OnDragOver", L"OnEndDock",
                              L"OnEndDrag", L"OnMouseDown", L"OnMouseMove", L"OnMouseUp", L"OnStartDock",
                              L"OnStartDrag"})
    t.Publish(name);
  // Both events fire from the CM handlers only when the button is enabled and not being designed.
  t.Event(L"OnMouseEnter", &TkaPngXButton::OnMouseEnter);
  t.Event(L"OnMouseLeave", &TkaPngXButton::OnMouseLeave);
}

void TkaPngXButton::ButtonClick() {
  const vcl::TComponentState state = ComponentState();
  // While loading, property setters run as the form file is read, and no click may reach user code
  // then.
  if (state.Contains(vcl::csDesigning) || state.Contains(vcl::csLoading)) return;
  if (OnClick) OnClick(this);
}

bool TkaPngXButton::IsTransparentPixel(int X, int Y) const {
  ka_pngimage::TkaPngImage* png = FSource.Png(FImageIndex);
  // With no picture for the index, or a point outside the picture's bounds, the pixel counts as
  // transparent, so hit tests fall through there.
  if (!png || X < 0 || Y < 0 || X >= png->Width() || Y >= png->Height()) return true;
  if (const uint8_t* alpha = png->AlphaScanline(Y)) return alpha[X] == 0;
  // Without an alpha channel: the picture's own transparency (a key colour or palette
  // opacities), else opaque.
  if (png->TransparencyMode() == vcl::ptmNone) return false;
  // The index is row-major and computed in size_t so the product cannot overflow int. For example,
  // Y=2, X=3 on a picture 10 wide gives entry 23.
  return ka_pngimage::PixelAlpha(png)[static_cast<size_t>(Y) * png->Width() + X] == 0;
}

void TkaPngXButton::SetMargin(int Value) {
  // Values below -1 are dropped. Repaint follows only when Change reports a new value.
  if (Value >= -1 && vcl::Change(FMargin, Value)) Repaint();
}

void TkaPngXButton::SetSpacing(int Value) {
  if (vcl::Change(FSpacing, Value)) Repaint();
}

void TkaPngXButton::SetLayout(ka_utils::TkaButtonLayout Value) {
  if (vcl::Change(FLayout, Value)) Repaint();
}

void TkaPngXButton::SetGlyphList(vcl::TCustomImageList* Value) { SetReference(this, FGlyphList, Value); }

// There is no range check here: DrawButtonGlyphAndText turns an index outside the glyph list into
// no glyph. Every assignment repaints.
void TkaPngXButton::SetGlyphIndex(int Value) {
  FGlyphIndex = Value;
  Repaint();
}

// The picture switches to the normal one at once, even while the button is hot or down.
void TkaPngXButton::SetImageNormalIndex(int Value) {
  FImageNormalIndex = Value;
  SetImageIndex(Value);
  Repaint();
}

void TkaPngXButton::SetAutoSize(bool Value) {
  if (vcl::Change(FAutoSize, Value)) AdjustBounds();
}

void TkaPngXButton::SetDoubleBuffered(bool Value) {
  // Opacity follows buffering: while buffered, the bitmap fills the whole client area.
  FDoubleBuffered = Value;
  SetOpaque(this, Value);
}

// -1 means no picture of its own. For example, hot -1 with normal 3 gives 3.
int TkaPngXButton::HotImage() const { return FImageHotIndex != -1 ? FImageHotIndex : FImageNormalIndex; }
// The down picture falls back to the hot one, and through that to the normal one. For example,
// down -1, hot -1, normal 3 gives 3.
int TkaPngXButton::DownImage() const { return FImageDownIndex != -1 ? FImageDownIndex : HotImage(); }

void TkaPngXButton::SetImageIndex(int Value) {
  // The old index is kept so the transition's first frame can still draw the picture shown before.
  const int old_index = FImageIndex;
  // A value below -1 leaves the index, but the code below still redraws.
  if (Value >= -1) FImageIndex = Value;
  if (FSource.Storage || FSource.List) {
    if (FAutoSize) AdjustBounds();
    // With an Animation, the redraw comes from the transition below, or from the Repaint when it
    // does not play.
    if (!Animation()) Repaint();
  }
  if (!Animation() || Designing()) return;
  // Which look the old and the new picture have: a press or release changes the down state, a
  // hover change the hot one; anything else redraws the present state.
  bool old_active = false, new_active = false, old_down = FDown, new_down = FDown;
  // A press or release flips only the down state, and both frames are drawn active. For example,
  // after a press FDown is true, so the old frame is active and not down, and the new one is
  // active and down.
  if (FChangeDown) old_active = new_active = true, old_down = !FDown;
  else if (FChangeActive) old_active = !FMouseIn, new_active = FMouseIn;
  const bool played = FTransition.Play(
      Canvas(), 0, 0, Width(), Height(), [&](TkaBitmap* Old) { PrepareImage(old_index, Old, old_active, old_down); },
      [] {}, [&](TkaBitmap* New) { PrepareImage(FImageIndex, New, new_active, new_down); });
  // When the transition did not play, a plain repaint shows the new look.
  if (!played) Repaint();
}

void TkaPngXButton::DrawButtonGlyphAndText(vcl::TCanvas* Canvas, bool AActive, bool ADown) {
  // With no caption and no glyph there is nothing to draw, and the canvas font is left as it is.
  if (Caption().empty() && FGlyphIndex == -1) return;
  // The font is reset on every call, so a colour set by an earlier call never carries over.
  Canvas->SetFont(Font());
  // The down colour needs both flags; the active colour needs only the pointer inside.
  if (ADown && AActive) Canvas->Font()->SetColor(FDownFontColor);
  else if (AActive) Canvas->Font()->SetColor(FActiveFontColor);
  // An index outside the glyph list, or no list at all, becomes -1, so only the caption is drawn.
  const int glyph = FGlyphList && FGlyphIndex >= 0 && FGlyphIndex < FGlyphList->Count() ? FGlyphIndex : -1;
  DrawImageAndText(Canvas, ClientRect(), FMargin, FSpacing, FLayout, Caption(), glyph, FGlyphList, false, Enabled(),
                   false, 0);
}

void TkaPngXButton::PrepareImage(int AImageIndex, TkaBitmap* ABitmap, bool AActive, bool ADown) {
  // The transition frame is an offscreen bitmap, so it first takes the parent's image for the
  // picture's alpha to blend over.
  ka_utils::GetParentImage(this, ABitmap->Canvas());
  FSource.Draw(ABitmap->Canvas(), 0, 0, AImageIndex, Enabled());
  DrawButtonGlyphAndText(ABitmap->Canvas(), AActive, ADown);
}

void TkaPngXButton::Paint() {
  if (Width() <= 0 || Height() <= 0) return;
  PaintBuffered(this, Canvas(), FDoubleBuffered, [&](vcl::TCanvas* Target) {
    FSource.Draw(Target, 0, 0, FImageIndex, Enabled());
    // The active look shows only while the pointer is inside, and the down look only while the
    // button is both pressed and under the pointer.
    DrawButtonGlyphAndText(Target, FMouseIn, FDown && FMouseIn);
    if (Designing()) DrawDesignOutline(Target, Width(), Height());
  });
}

void TkaPngXButton::AdjustBounds() {
  if (!FAutoSize) return;
  // Without a picture to fit, FitSize gives nothing and the bounds stay as they are.
  if (const auto size = FSource.FitSize(FImageIndex)) SetBounds(Left(), Top(), size->X, size->Y);
}

void TkaPngXButton::Loaded() {
  inherited::Loaded();
  // ImageNormalIndex is read before PngImageList and PngImageStorage, so SetImageIndex found no
  // source during loading and could not fit the size then.
  AdjustBounds();
}

void TkaPngXButton::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The transition hears every notification first, so it can drop an animation that is being
  // removed.
  FTransition.Notification(AComponent, Operation);
  if (Operation != vcl::opRemove) return;
  FSource.Forget(AComponent);
  if (AComponent == FGlyphList) FGlyphList = nullptr;
}

void TkaPngXButton::CMMouseEnter(vcl::TMessage& Message) {
  inherited::CMMouseEnter(Message);
  if (Designing()) return;
  // FMouseIn is set even while disabled, so Paint and MouseUp still know where the pointer is.
  FMouseIn = true;
  if (!Enabled()) return;
  FChangeActive = true;
  // A button still down from a press that left and came back shows the down picture again.
  SetImageIndex(FDown ? DownImage() : HotImage());
  FChangeActive = false;
  if (OnMouseEnter) OnMouseEnter(this);
}

void TkaPngXButton::CMMouseLeave(vcl::TMessage& Message) {
  inherited::CMMouseLeave(Message);
  // A leave without a matching enter is ignored.
  if (Designing() || !FMouseIn) return;
  FMouseIn = false;
  if (!Enabled()) return;
  FChangeActive = true;
  // FDown stays set here, so coming back in while still pressed shows the down picture.
  SetImageIndex(FImageNormalIndex);
  FChangeActive = false;
  if (OnMouseLeave) OnMouseLeave(this);
}

void TkaPngXButton::CMTextChanged(vcl::TMessage& Message) {
  inherited::CMTextChanged(Message);
  Repaint();
}

// Only the left button presses and clicks: the right one is the context menu's.
void TkaPngXButton::MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  // The inherited handler may run user events that free the button; the watch reports whether that
  // happened.
  const vcl::TFreeWatch self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (self.Gone() || Button != vcl::mbLeft) return;
  // A transition still running is ended before the press's own transition starts.
  FTransition.Stop();
  FDown = true;
  FChangeDown = true;
  SetImageIndex(DownImage());
  FChangeDown = false;
}

void TkaPngXButton::MouseMove(vcl::TShiftState Shift, int X, int Y) {
  const vcl::TFreeWatch self(this);
  inherited::MouseMove(Shift, X, Y);
  if (!self.Gone()) TrackPressedPointer(this, X, Y, FMouseIn, FDown);
}

void TkaPngXButton::MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  const vcl::TFreeWatch self(this);
  inherited::MouseUp(Button, Shift, X, Y);
  // Only a left release that ends this button's own press counts.
  if (self.Gone() || Button != vcl::mbLeft || !FDown) return;
  // FDown is cleared even when released outside, so a press dragged off and released there never
  // clicks.
  FDown = false;
  // Released outside, the picture does not change here: the leave already showed the normal one.
  if (!FMouseIn) return;
  FChangeDown = true;
  SetImageIndex(HotImage());
  FChangeDown = false;
  // The click fires after the hot look has been started, so OnClick sees the button in its
  // released state.
  ButtonClick();
}

}  // namespace ka_controls
