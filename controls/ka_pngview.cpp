// The PNG image view: placing the picture and its mirror image, and the transition of a new index.
#include "controls/ka_pngview.h"

#include "controls/ka_controls_draw.h"
#include "controls/ka_pngdraw.h"
#include "core/ka_parent_image.h"
#include "vcl/change.h"

namespace ka_controls {

using ka_bitmap::TkaBitmap;

TkaPngImageView::TkaPngImageView(vcl::TComponent* AOwner) : vcl::TGraphicControl(AOwner) {
  // Not opaque, so what lies under the view shows around the picture.
  SetControlStyle(ControlStyle() - vcl::TControlStyle{vcl::csOpaque} + vcl::TControlStyle{vcl::csReplicatable});
  SetBounds(Left(), Top(), 50, 50);
}

// The transition stops (in its own destructor) before the images it reads go.
TkaPngImageView::~TkaPngImageView() = default;

void TkaPngImageView::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"AutoSize", &TkaPngImageView::AutoSize, &TkaPngImageView::SetAutoSize).Default(true);
  t.Publish(L"AutoSize");
  t.Property(L"Animation", &TkaPngImageView::Animation, &TkaPngImageView::SetAnimation);
  t.Property(L"DoubleBuffered", &TkaPngImageView::DoubleBuffered, &TkaPngImageView::SetDoubleBuffered);
  t.Property(L"ReflectionEffect", &TkaPngImageView::ReflectionEffect, &TkaPngImageView::SetReflectionEffect);
  t.Property(L"PngImageList", &TkaPngImageView::PngImageList, &TkaPngImageView::SetPngImageList);
  t.Property(L"PngImageStorage", &TkaPngImageView::PngImageStorage, &TkaPngImageView::SetPngImageStorage);
  t.Property(L"ImageIndex", &TkaPngImageView::ImageIndex, &TkaPngImageView::SetImageIndex);
  t.Publish(L"Align");
  t.Publish(L"Anchors");
  t.Property(L"Center", &TkaPngImageView::Center, &TkaPngImageView::SetCenter).Default(false);
  for (const wchar_t* name :
       {L"Constraints", L"DragCursor", L"DragKind", L"DragMode", L"Enabled", L"PopupMenu", L"ShowHint",
        L"Visible", L"OnClick", L"OnContextPopup", L"OnDblClick", L"OnDragDrop", L"OnDragOver", L"OnEndDock",
        L"OnEndDrag", L"OnMouseDown", L"OnMouseMove", L"OnMouseUp", L"OnStartDock", L"OnStartDrag"})
    t.Publish(name);
  t.Event(L"OnMouseEnter", &TkaPngImageView::OnMouseEnter);
  t.Event(L"OnMouseLeave", &TkaPngImageView::OnMouseLeave);
}

void TkaPngImageView::SetAutoSize(bool Value) {
  // Only a real change refits: switching on fits the size at once, and switching off keeps the
  // current bounds.
  if (vcl::Change(FAutoSize, Value)) AdjustBounds();
}

void TkaPngImageView::SetDoubleBuffered(bool Value) {
  FDoubleBuffered = Value;
  SetOpaque(this, Value);
}

void TkaPngImageView::SetReflectionEffect(bool Value) {
  if (!vcl::Change(FReflectionEffect, Value)) return;
  // The stored mirror image exists only while the effect is on; AdjustBounds then adds half the
  // picture's height plus 5.
  if (Value) CreateReflection();
  else DestroyReflection();
  AdjustBounds();
  Repaint();
}

void TkaPngImageView::SetCenter(bool Value) {
  if (vcl::Change(FCenter, Value)) Repaint();
}

void TkaPngImageView::SetImageIndex(int Value) {
  const int old_index = FImageIndex;
  // A value below -1 leaves the index unchanged, yet the rest still runs, e.g. -5 can refit,
  // repaint or play the current index.
  if (Value >= -1) FImageIndex = Value;
  const bool animated = Animation() && !ComponentState().Contains(vcl::csDesigning);
  // When there is an Animation, the Repaint is left to the transition.
  if (FSource.Storage || FSource.List) {
    if (FReflectionEffect) CreateReflection();
    if (FAutoSize) AdjustBounds();
    if (!Animation()) Repaint();
  }
  if (!animated) return;
  // The look before and after, each drawn from its own index: the change has happened already.
  const bool played = FTransition.Play(
      Canvas(), 0, 0, Width(), Height(), [&](TkaBitmap* Old) { PrepareImage(old_index, Old); }, [] {},
      [&](TkaBitmap* New) { PrepareImage(FImageIndex, New); });
  // When the transition does not play, the view is redrawn directly so the new index still shows.
  if (!played) Repaint();
}

void TkaPngImageView::DrawImage(vcl::TCanvas* Canvas, int AImageIndex, TkaBitmap* Reflection) {
  // An index no source has draws nothing, not even its reflection.
  if (!FSource.Has(AImageIndex)) return;
  const vcl::TPoint size = FSource.Size(AImageIndex);
  int x = 0, y = 0;
  if (FCenter) {
    // Centred on the control, counting the reflection's half height. For example, a 100 x 100 view
    // with a 40 x 40 picture and reflection gives x = 50 - 20 = 30 and y = 50 - 60 / 2 = 20.
    x = Width() / 2 - size.X / 2;
    const int drawn_height = Reflection ? size.Y + size.Y / 2 : size.Y;
    y = Height() / 2 - drawn_height / 2;
  }
  FSource.Draw(Canvas, x, y, AImageIndex, Enabled());
  // The reflection goes right under the picture, at y plus the picture's height.
  if (Reflection && !Reflection->Empty()) Reflection->Draw(Canvas, x, y + size.Y);
}

void TkaPngImageView::PrepareImage(int AImageIndex, TkaBitmap* ABitmap) {
  // The parent's image under the view is the background, so the transition frames look as the view
  // does over its parent.
  ka_utils::GetParentImage(this, ABitmap->Canvas());
  std::unique_ptr<TkaBitmap> reflection;
  if (FReflectionEffect) {
    // A reflection built for this index; the stored one only follows FImageIndex.
    reflection = std::make_unique<TkaBitmap>();
    CreateReflectionBitmap(reflection.get(), AImageIndex);
  }
  DrawImage(ABitmap->Canvas(), AImageIndex, reflection.get());
}

void TkaPngImageView::CreateReflectionBitmap(TkaBitmap* AReflectionImage, int AImageIndex) {
  // With no PNG for the index the bitmap stays as made, and DrawImage skips it when it is empty.
  if (ka_pngimage::TkaPngImage* png = FSource.Png(AImageIndex)) MakeReflection(AReflectionImage, png, Enabled());
}

void TkaPngImageView::CreateReflection() {
  DestroyReflection();
  // The stored reflection is dropped first, so an index no source has leaves none.
  if (!FSource.Has(FImageIndex)) return;
  FReflectionImage = std::make_unique<TkaBitmap>();
  CreateReflectionBitmap(FReflectionImage.get(), FImageIndex);
}

void TkaPngImageView::AdjustBounds() {
  if (!FAutoSize) return;
  const auto size = FSource.FitSize(FImageIndex);
  // For example, a 40 x 40 picture with the effect on gives bounds of 40 x 65 (40 + 20 + 5).
  if (size) SetBounds(Left(), Top(), size->X, FReflectionEffect ? size->Y + size->Y / 2 + 5 : size->Y);
}

void TkaPngImageView::Paint() {
  if (Width() <= 0 || Height() <= 0) return;
  PaintBuffered(this, Canvas(), FDoubleBuffered, [&](vcl::TCanvas* Target) {
    DrawImage(Target, FImageIndex, FReflectionImage.get());
    // The outline goes into the same target after the picture, at design time only.
    if (ComponentState().Contains(vcl::csDesigning)) DrawDesignOutline(Target, Width(), Height());
  });
}

void TkaPngImageView::Loaded() {
  inherited::Loaded();
  // After streaming, the reflection and the fitted size are built from the loaded index and
  // sources.
  if (FReflectionEffect) CreateReflection();
  AdjustBounds();
}

void TkaPngImageView::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The transition also hears of removals, before the sources are forgotten.
  FTransition.Notification(AComponent, Operation);
  if (Operation == vcl::opRemove) FSource.Forget(AComponent);
}

void TkaPngImageView::CMEnabledChanged(vcl::TMessage& Message) {
  // The reflection depends on Enabled (Reflection or Reflection2), so it is rebuilt before the
  // inherited handler runs.
  if (FReflectionEffect) CreateReflection();
  inherited::CMEnabledChanged(Message);
}

void TkaPngImageView::CMMouseEnter(vcl::TMessage& Message) {
  inherited::CMMouseEnter(Message);
  // Enter and leave events fire only at run time and while the view is enabled.
  if (!ComponentState().Contains(vcl::csDesigning) && Enabled() && OnMouseEnter) OnMouseEnter(this);
}

void TkaPngImageView::CMMouseLeave(vcl::TMessage& Message) {
  inherited::CMMouseLeave(Message);
  if (!ComponentState().Contains(vcl::csDesigning) && Enabled() && OnMouseLeave) OnMouseLeave(this);
}

}  // namespace ka_controls
