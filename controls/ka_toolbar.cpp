// The glow toolbar: layout and scrolling, painting through the cached background, the hover and
// selection state machine, item transitions and hints.
#include "controls/ka_toolbar.h"

#include <algorithm>

#include "controls/ka_controls_draw.h"
#include "controls/ka_paint_part.h"
#include "core/ka_canvas_helpers.h"
#include "core/ka_utils_geometry.h"
#include "vcl/change.h"
#include "vcl/color_idents.h"
#include "vcl/free_watch.h"

namespace ka_controls {

using ka_bitmap::TkaBitmap;
using vcl::TRect;

namespace {

// The rectangles meet only when their intersection is non-empty. For example, (0,0,10,10) and
// (10,0,20,10) share only an edge and do not meet.
bool Meets(const TRect& A, const TRect& B) {
  RECT common;
  return IntersectRect(&common, vcl::AsRECT(&A), vcl::AsRECT(&B));
}

}  // namespace

TkaToolBarEx::TkaToolBarEx(vcl::TComponent* AOwner) : TkaPanel(AOwner) {
  SetControlStyle(ControlStyle() + vcl::TControlStyle{vcl::csAcceptsControls, vcl::csReplicatable});
  // The hint window is created with the toolbar as its owner. Items show their hints through it.
  HW = new TkaToolBarHintWindow(this);
  FHintFont->SetColor(vcl::clInfoText);
  FItems = std::make_unique<TkaToolBarExItems>(this);
  // The position is kept, and 300 by 50 is the size until AutoSize or the form file sets another.
  SetBounds(Left(), Top(), 300, 50);
}

TkaToolBarEx::~TkaToolBarEx() {
  // Running transitions end before anything they draw from is destroyed.
  StopAllAnimations();
  // The items (and their slots) go while the toolbar they paint on is whole.
  FItems.reset();
}

void TkaToolBarEx::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"ArrowImages", &TkaToolBarEx::ArrowImages, &TkaToolBarEx::SetArrowImages);
  t.Property(L"HintFont", &TkaToolBarEx::HintFont, &TkaToolBarEx::SetHintFont);
  t.Property(L"HintColor", &TkaToolBarEx::HintColor, &TkaToolBarEx::SetHintColor).Type(vcl::ColorTypeInfo());
  t.Property(L"ShowItemHints", &TkaToolBarEx::ShowItemHints, &TkaToolBarEx::SetShowItemHints);
  t.Property(L"ItemAnimation", &TkaToolBarEx::ItemAnimation, &TkaToolBarEx::SetItemAnimation);
  // The stored name as the form files have it.
  t.Property(L"ShowReflecton", &TkaToolBarEx::ShowReflection, &TkaToolBarEx::SetShowReflection);
  t.Property(L"ScrollArrowColor", &TkaToolBarEx::ScrollArrowColor, &TkaToolBarEx::SetScrollArrowColor)
      .Type(vcl::ColorTypeInfo());
  t.Property(L"ScrollArrowActiveColor", &TkaToolBarEx::ScrollArrowActiveColor,
             &TkaToolBarEx::SetScrollArrowActiveColor)
      .Type(vcl::ColorTypeInfo());
  t.Property(L"ShowGlow", &TkaToolBarEx::ShowGlow, &TkaToolBarEx::SetShowGlow);
  t.Property(L"HoldSelectedItem", &TkaToolBarEx::HoldSelectedItem, &TkaToolBarEx::SetHoldSelectedItem);
  t.Property(L"ItemIndex", &TkaToolBarEx::ItemIndex, &TkaToolBarEx::SetItemIndex);
  // AutoSize is bound to the toolbar's own accessors and then published under that name.
  t.Property(L"AutoSize", &TkaToolBarEx::AutoSize, &TkaToolBarEx::SetAutoSize);
  t.Publish(L"AutoSize");
  t.Property(L"ShowHandPointCursor", &TkaToolBarEx::ShowHandPointCursor, &TkaToolBarEx::SetShowHandPointCursor);
  t.Property(L"ItemSpacing", &TkaToolBarEx::ItemSpacing, &TkaToolBarEx::SetItemSpacing);
  t.Property(L"Images", &TkaToolBarEx::Images, &TkaToolBarEx::SetImages);
  t.Property(L"Items", &TkaToolBarEx::Items, &TkaToolBarEx::SetItems);
  t.Event(L"OnMouseEnterItem", &TkaToolBarEx::OnMouseEnterItem);
  t.Event(L"OnMouseLeaveItem", &TkaToolBarEx::OnMouseLeaveItem);
  t.Event(L"OnChange", &TkaToolBarEx::OnChange);
}

// ---- Settings ----

void TkaToolBarEx::SetArrowImages(TkaPngImageList* Value) {
  // Assigning the same list again neither re-registers nor repaints.
  if (Value == FArrowImages) return;
  SetReference(this, FArrowImages, Value);
  Repaint();
}

void TkaToolBarEx::SetItemSpacing(int Value) {
  // Negative values and unchanged values are ignored.
  if (Value < 0 || Value == FItemSpacing) return;
  FItemSpacing = Value;
  // With glow and an item animation both on, the spacing is raised to kGlowSpacing. The inner call
  // stores and repaints that value, and this call then repaints once more.
  if (FItemSpacing < kGlowSpacing && FShowGlow && FItemAnimation) SetItemSpacing(kGlowSpacing);
  Repaint();
}

void TkaToolBarEx::SetItemAnimation(TkaControlAnimation* Value) {
  SetReference(this, FItemAnimation, Value);
  // Each item that has a transition slot takes the new animation; items without a slot are
  // skipped.
  for (int i = 0; i < FItems->Count(); ++i)
    if (FItems->GetItem(i)->Transition()) FItems->GetItem(i)->Transition()->SetAnimation(Value);
  // An animation assigned while glow is on also raises a spacing below kGlowSpacing to
  // kGlowSpacing.
  if (Value && FItemSpacing < kGlowSpacing && FShowGlow) SetItemSpacing(kGlowSpacing);
}

void TkaToolBarEx::SetShowGlow(bool Value) {
  if (!vcl::Change(FShowGlow, Value)) return;
  if (FItemSpacing < kGlowSpacing && Value && FItemAnimation) SetItemSpacing(kGlowSpacing);
  // The repaint happens only when a held selected item may be lit and show the glow. Otherwise the
  // change appears at the next paint.
  if (FHoldSelectedItem) Repaint();
}

void TkaToolBarEx::InitReflections() {
  for (int i = 0; i < FItems->Count(); ++i) FItems->GetItem(i)->InitReflectionBitmaps(FShowReflection);
}

void TkaToolBarEx::SetShowReflection(bool Value) {
  // There is no change check: every assignment rebuilds all mirror images, refits the height and
  // repaints.
  FShowReflection = Value;
  InitReflections();
  if (FAutoSize) AdjustBounds();
  Repaint();
}

void TkaToolBarEx::SetAutoSize(bool Value) {
  FAutoSize = Value;
  if (Value) AdjustBounds();
}

void TkaToolBarEx::AdjustBounds() {
  if (!FImages) return;
  const int h = FImages->Height();
  // The width is kept and only the height follows the picture height h. For example, h=32 gives
  // 32+16+12=60 with mirror images and 57 without.
  SetBounds(Left(), Top(), Width(), FShowReflection ? h + h / 2 + 12 : h + 25);
}

void TkaToolBarEx::SetImages(TkaPngImageList* Value) {
  if (Value == FImages) return;
  SetReference(this, FImages, Value);
  // The mirror images are made from the pictures: made again from the new list (Loaded makes
  // them for a form file).
  if (ComponentState().Contains(vcl::csLoading)) return;
  InitReflections();
  Repaint();
}

void TkaToolBarEx::SetItems(TkaToolBarExItems* Value) {
  // The items are copied from Value, so the toolbar keeps its own collection.
  FItems->Assign(Value);
  Repaint();
}

void TkaToolBarEx::Loaded() {
  TkaPanel::Loaded();
  // Mirror images are made once after the form file is read, when the pictures and ShowReflection
  // are both known.
  InitReflections();
}

void TkaToolBarEx::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  TkaPanel::Notification(AComponent, Operation);
  if (Operation != vcl::opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FArrowImages) FArrowImages = nullptr;
  if (AComponent == FItemAnimation) {
    // Every item's running transition stops before the animation it reads goes.
    for (int i = 0; FItems && i < FItems->Count(); ++i)
      if (FItems->GetItem(i)->Transition()) FItems->GetItem(i)->Transition()->Notification(AComponent, Operation);
    FItemAnimation = nullptr;
  }
}

void TkaToolBarEx::WMSize(vcl::TMessage& Message) {
  // OnResize may free the tool bar.
  const vcl::TFreeWatch self(this);
  TkaPanel::WMSize(Message);
  // A resize moves the item strips, so any transition still playing is stopped rather than left
  // drawing at stale places.
  if (!self.Gone() && FItemAnimation) StopAllAnimations();
}

// ---- Layout and scrolling ----

TkaToolBarExItem* TkaToolBarEx::ItemOrNull(int Index) const {
  // -1 and any index past the end give nullptr, which callers use to mean no item.
  return FItems && Index >= 0 && Index < FItems->Count() ? FItems->GetItem(Index) : nullptr;
}

int TkaToolBarEx::GetVisibleCount() const {
  int n = 0;
  for (int i = 0; i < FItems->Count(); ++i) n += FItems->GetItem(i)->IsVisible ? 1 : 0;
  // The count is at least 1, so (n - 1) * spacing in CalcItemRects never turns negative.
  return std::max(n, 1);
}

int TkaToolBarEx::ItemAtPos(int X, int Y) const {
  for (int i = 0; i < FItems->Count(); ++i) {
    const TkaToolBarExItem* item = FItems->GetItem(i);
    const TRect& r = item->ItemRect;
    // The test is half-open. Hidden items are excluded because they keep the rectangle from when
    // they were last shown.
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom && item->Enabled() && item->IsVisible) return i;
  }
  return -1;
}

void TkaToolBarEx::CalcItemRects() {
  if (!FImages) return;
  const int w = FImages->Width(), h = FImages->Height();
  const int n = GetVisibleCount();
  // For example, width 300, pictures 32 wide, 3 visible items and spacing 10 give total 116. The
  // first item is at 150-58=92, then 134, then 176.
  const int total = w * n + (n - 1) * FItemSpacing;
  // A row wider than the toolbar starts at 2 instead of going off the left edge.
  int x = std::max(Width() / 2 - total / 2, 2);
  const int y = 10;
  for (int i = 0; i < FItems->Count(); ++i) {
    TkaToolBarExItem* item = FItems->GetItem(i);
    if (!item->IsVisible) continue;
    item->ItemRect = vcl::Rect(x, y, x + w, y + h);
    x += w + FItemSpacing;
  }
  // The width is 7 when there are no arrow pictures, which is also the width DrawArrowImage draws
  // into.
  const int arrow_width = FArrowImages ? FArrowImages->GetPngWidth() : 7;
  // The two scroll buttons sit under the item row, from its bottom to the toolbar's bottom, at the
  // left and right edges.
  Buttons[0].R = vcl::Rect(2, y + h, 2 + arrow_width, Height());
  Buttons[1].R = vcl::Rect(Width() - 2 - arrow_width, y + h, Width() - 2, Height());
}

void TkaToolBarEx::CheckScroll() {
  if (!FImages) return;
  const int count = FItems->Count();
  int fit = 0;
  // This counts how many pictures fit from x=2 up to Width()-2. For example, width 200, pictures
  // 32 wide and spacing 10 end at 34, 76, 118, 160 and 202, so 4 fit.
  for (int i = 0, a = 2; i < count; ++i) {
    a += FImages->Width();
    if (a <= Width() - 2) ++fit;
    a += FItemSpacing;
  }
  if (fit < count) {
    // For example, 6 items with 4 fitting allow FScrollIndex from 0 to 2.
    FScrollMax = count - fit;
  } else {
    FScrollMax = 0;
    FScrollIndex = 0;
    // With nothing to scroll, the arrows lose their hover so they do not come back lit later.
    Buttons[0].MouseIn = Buttons[1].MouseIn = false;
  }
  if (FScrollIndex != 0) {
    // When a wider toolbar now fits more items, the index is pulled back so the window still ends
    // at the last item.
    if (count < fit + FScrollIndex) FScrollIndex = count - fit;
    FScrollIndex = std::max(FScrollIndex, 0);
  }
  // The visible items are those in the window starting at FScrollIndex, fit items long. If not one
  // item fits, all items are hidden.
  for (int i = 0; i < count; ++i)
    FItems->GetItem(i)->IsVisible =
        fit > 0 && (FScrollMax == 0 || (i >= FScrollIndex && i < FScrollIndex + fit));
}

void TkaToolBarEx::DecScroll() {
  // The step is clamped to 0..FScrollMax. Visibility is recomputed by CheckScroll in the repaint.
  FScrollIndex = FScrollMax != 0 ? std::max(FScrollIndex - 1, 0) : 0;
  Repaint();
}

void TkaToolBarEx::IncScroll() {
  FScrollIndex = FScrollMax != 0 ? std::min(FScrollIndex + 1, FScrollMax) : 0;
  Repaint();
}

// ---- Painting ----

void TkaToolBarEx::Paint() {
  if (Width() <= 0 || Height() <= 0) return;
  // The window first, then the places: items that scrolled into view stand where they are drawn
  // and are hit-tested there at once.
  CheckScroll();
  CalcItemRects();
  // The background cache is rebuilt on every paint, so item transitions always copy the current
  // face.
  CacheBackground();
  // With no part to paint, nothing is drawn.
  const std::optional<TRect> part = PaintedPart(Canvas(), Width(), Height());
  if (!part) return;
  TkaBitmap frame;
  // The part is composed in an offscreen bitmap and copied to the canvas at the part's origin in
  // one step.
  DrawPart(&frame, *part, [&](vcl::TCanvas* Target) {
    DrawBackground(Target, *part);
    if (!FImages) return;
    for (int i = 0; i < FItems->Count(); ++i) {
      TkaToolBarExItem* item = FItems->GetItem(i);
      // Only items whose picture, glow or mirror image reaches into the part are drawn.
      if (item->IsVisible && Meets(ItemReach(item), *part)) DrawItem(Target, item);
    }
  });
  frame.Draw(Canvas(), part->Left, part->Top);
}

void TkaToolBarEx::CacheBackground() {
  // The cache covers only the shown part of the toolbar and holds the panel and arrows without any
  // items.
  FBGRect = ShownPart(this);
  DrawPart(FBGBuffer.get(), FBGRect, [&](vcl::TCanvas* Target) { PaintFace(Target); });
}

void TkaToolBarEx::PaintFace(vcl::TCanvas* Cnvs) {
  PaintPanel(Cnvs);
  if (FScrollMax != 0 && FImages) DrawButtons(Cnvs);
}

void TkaToolBarEx::DrawBackground(vcl::TCanvas* Cnvs, const TRect& Area) {
  // An area not wholly inside the cached rectangle is painted directly instead of being copied.
  if (!ka_utils::RectInRect(Area, FBGRect)) return PaintFace(Cnvs);
  // This turns control coordinates into cache coordinates. For example, FBGRect left 10, top 0 and
  // Area (30,5,60,20) copy source (20,5,50,20).
  const TRect source = vcl::Rect(Area.Left - FBGRect.Left, Area.Top - FBGRect.Top, Area.Right - FBGRect.Left,
                                 Area.Bottom - FBGRect.Top);
  FBGBuffer->Draw(Cnvs, Area.Left, Area.Top, source);
}

TRect TkaToolBarEx::ItemReach(const TkaToolBarExItem* Item) const {
  const TRect& r = Item->ItemRect;
  // The glow reaches kGlowSize beyond the picture and its mirror image kGlowSize below the
  // picture's height under it; the mirror images of the pictures hang below at their own size.
  const TkaBitmap* mirrors[] = {Item->FReflectionBitmap.get(), Item->FReflectionActiveBitmap.get()};
  // For a picture rectangle (100,10,132,42), the glow alone reaches right to 132+kGlowSize and
  // down to 42+32+kGlowSize. A wider or taller mirror image extends that further.
  int right = r.Right + kGlowSize, bottom = r.Bottom + ka_utils::RectHeight(r) + kGlowSize;
  for (const TkaBitmap* m : mirrors) {
    right = std::max(right, r.Left + m->Width());
    bottom = std::max(bottom, r.Bottom + m->Height());
  }
  return vcl::Rect(r.Left - kGlowSize, r.Top - kGlowSize, right, bottom);
}

void TkaToolBarEx::DrawButtons(vcl::TCanvas* Cnvs) {
  for (int i = 0; i < 2; ++i) {
    const TkaControlButton& b = Buttons[i];
    // With at least two arrow pictures, 0 is the left arrow and 1 the right. 2 and 3 are their hot
    // forms, used only when the list holds them.
    if (FArrowImages && FArrowImages->Count() >= 2) {
      // For example, with three pictures a hovered left arrow uses 2, while a hovered right arrow
      // stays on 1.
      const int image = b.MouseIn && FArrowImages->Count() > i + 2 ? i + 2 : i;
      // The arrow picture is centred vertically in its button rectangle.
      const int y = b.R.Top + ka_utils::RectHeight(b.R) / 2 - FArrowImages->GetPngHeight() / 2;
      FArrowImages->Draw(Cnvs, b.R.Left + 2, y, image, true);
    } else {
      // Without arrow pictures, the arrows are drawn in the plain or active colour.
      ka_utils::DrawArrowImage(Cnvs, b.R, b.MouseIn ? FScrollArrowActiveColor : FScrollArrowColor, i + 1);
    }
  }
}

bool TkaToolBarEx::Lit(const TkaToolBarExItem* Item) const {
  // The selection keeps an item lit only while HoldSelectedItem is on.
  return Item->Active || (FHoldSelectedItem && Item->Index() == FItemIndex);
}

void TkaToolBarEx::DrawItem(vcl::TCanvas* Cnvs, TkaToolBarExItem* Item) {
  PrepareItemImage(Cnvs, Item, Lit(Item), Item->ItemRect);
}

void TkaToolBarEx::PrepareItemImage(vcl::TCanvas* Cnvs, TkaToolBarExItem* Item, bool AActive, const TRect& ARect) {
  const auto in_range = [&](int Index) { return Index >= 0 && Index < FImages->Count(); };
  const bool active_image = in_range(Item->ActiveImageIndex());
  if (AActive && FShowGlow) {
    const int glow_image = active_image ? Item->ActiveImageIndex() : Item->ImageIndex();
    // A glow picture the list cannot supply ends the item's drawing, and then not even the picture
    // is drawn.
    if (!in_range(glow_image) || glow_image >= FImages->PngImages()->Count()) return;
    TkaBitmap B;
    // The bitmap is padded by kGlowSize on every side so the blur has room to spread.
    B.SetSize(FImages->Width() + 2 * kGlowSize, FImages->Height() + 2 * kGlowSize);
    MakeBlurBlank(&B, FImages->PngImages()->Items(glow_image)->PngImage(), kGlowSize);
    ka_bitmap::Blur(&B, kGlowSize);
    detail::ColourByRed(&B, static_cast<uint32_t>(Item->GlowColor()));
    // The padding is drawn up and left of the picture, so the glow centres on it.
    B.Draw(Cnvs, ARect.Left - kGlowSize, ARect.Top - kGlowSize);
    if (FShowReflection) {
      // The glow is mirrored and drawn from the picture's bottom, under the picture's own mirror
      // image.
      B.Reflection3();
      B.Draw(Cnvs, ARect.Left - kGlowSize, ARect.Bottom - kGlowSize);
    }
  }
  TkaBitmap* reflection = nullptr;
  if (AActive && active_image) {
    // The active picture is always drawn enabled, while the normal one follows the item's Enabled.
    FImages->Draw(Cnvs, ARect.Left, ARect.Top, Item->ActiveImageIndex(), true);
    reflection = Item->FReflectionActiveBitmap.get();
  } else if (in_range(Item->ImageIndex())) {
    FImages->Draw(Cnvs, ARect.Left, ARect.Top, Item->ImageIndex(), Item->Enabled());
    reflection = Item->FReflectionBitmap.get();
  } else {
    // With no usable picture, no mirror image is drawn either.
    return;
  }
  // The mirror image hangs directly under the picture and matches the picture that was drawn.
  if (FShowReflection && !reflection->Empty()) reflection->Draw(Cnvs, ARect.Left, ARect.Bottom);
}

// ---- Item transitions ----

void TkaToolBarEx::StopAnimation(TkaToolBarExItem* Item) {
  if (FImages && FItemAnimation && Item->Transition()) Item->Transition()->Stop();
}

void TkaToolBarEx::StopAllAnimations() {
  if (!FItemAnimation || !FItems) return;
  for (int i = 0; i < FItems->Count(); ++i) StopAnimation(FItems->GetItem(i));
}

void TkaToolBarEx::StartAnimation(TkaToolBarExItem* Item, bool WasLit) {
  if (!FImages || !FItemAnimation || !Item->Transition()) return;
  // With glow on, the strip is wider by the glow on each side so the whole glow changes inside the
  // transition.
  const int offset = FShowGlow ? kGlowSize : 0;
  const int width = FImages->Width() + 2 * offset;
  const int strip_left = Item->ItemRect.Left - offset;
  // The item's column over the rows of the cached background, which are those that can show; a
  // column wholly out of sight plays nothing.
  const int left = std::max(strip_left, FBGRect.Left), right = std::min(strip_left + width, FBGRect.Right);
  const int top = FBGRect.Top, height = right > left ? ka_utils::RectHeight(FBGRect) : 0;
  // This is the picture's place inside the strip. For example, ItemRect (92,10,124,42) with
  // FBGRect.Top 0 becomes (kGlowSize, 10, kGlowSize+32, 42).
  const TRect r = vcl::Rect(offset, Item->ItemRect.Top - top, width - offset, Item->ItemRect.Bottom - top);
  // The cached background under the column: a strip reaching past the toolbar's edge keeps the
  // background where there is one.
  const auto draw = [&](TkaBitmap* Frame, bool Lit) {
    // Only columns the cache covers are copied, shifted by left - strip_left. For example, a strip
    // starting at -3 against a cache starting at 0 is copied from frame column 3.
    FBGBuffer->Draw(Frame, left - strip_left, 0, vcl::Rect(left - FBGRect.Left, 0, right - FBGRect.Left, height));
    PrepareItemImage(Frame->Canvas(), Item, Lit, r);
  };
  // The new look is read after the caller has set Active or the selection, while WasLit gives the
  // old one.
  const bool lit = Lit(Item);
  const bool played = Item->Transition()->Play(
      Canvas(), strip_left, top, width, height, [&](TkaBitmap* Old) { draw(Old, WasLit); }, [] {},
      [&](TkaBitmap* New) { draw(New, lit); });
  // Not played (not showing, no slot, nothing painted yet): the new look by a repaint.
  if (!played) Repaint();
}

// ---- Hover and selection ----

void TkaToolBarEx::TestActive(int X, int Y) {
  MouseInItem = ItemAtPos(X, Y);
  // A move within the same item, or within no item, changes nothing.
  if (MouseInItem == OldMouseInItem) return;
  // The item handlers may free the tool bar.
  const vcl::TFreeWatch self(this);
  // Leaving an item hides its hint and plays its unlit transition. A held selected item stays lit,
  // so nothing plays for it.
  if (TkaToolBarExItem* old = ItemOrNull(OldMouseInItem)) {
    if (FShowItemHints) HideHint();
    old->Active = false;
    if (!(FHoldSelectedItem && OldMouseInItem == FItemIndex)) StartAnimation(old, true);
    if (OnMouseLeaveItem) OnMouseLeaveItem(old);
    if (self.Gone()) return;
  }
  // The index is updated before the enter handler runs, so a reentrant call sees the new item as
  // the old one.
  OldMouseInItem = MouseInItem;
  if (TkaToolBarExItem* item = ItemOrNull(MouseInItem)) {
    item->Active = true;
    if (!(FHoldSelectedItem && MouseInItem == FItemIndex)) StartAnimation(item, false);
    if (OnMouseEnterItem) OnMouseEnterItem(item);
    if (self.Gone()) return;
    // The hint shows only after OnMouseEnterItem, and only when the toolbar survived that handler.
    if (FShowItemHints) ShowItemHint(item);
  }
  // Without an item animation, a single repaint shows both items' new looks.
  if (!FItemAnimation) Repaint();
  if (FShowHandPointCursor) SetCursor(MouseInItem != -1 ? vcl::crHandPoint : vcl::crDefault);
}

void TkaToolBarEx::SetItemIndex(int Value) {
  const int old_value = FItemIndex;
  // The new value is stored first so that Lit reads the new selection while the transitions are
  // drawn. Out-of-range values are stored as well.
  FItemIndex = Value;
  if (old_value != Value) {
    TkaToolBarExItem* old = ItemOrNull(old_value);
    TkaToolBarExItem* now = ItemOrNull(Value);
    if (FItemAnimation && FHoldSelectedItem && (old || now)) {
      // Each item whose look changes plays its own transition; one under the pointer stays lit.
      if (old && !old->Active) StartAnimation(old, true);
      if (now && !now->Active) StartAnimation(now, false);
    } else {
      // With no animation, no held selection or no such items, a repaint shows the change.
      Repaint();
    }
  }
  const vcl::TComponentState state = ComponentState();
  // OnClick fires on every assignment in range, including the same index again. OnChange fires
  // only when the value changed, and neither fires while designing or loading.
  if (Value < 0 || Value >= FItems->Count() || state.Contains(vcl::csDesigning) || state.Contains(vcl::csLoading))
    return;
  // The item's OnClick may free the tool bar.
  const vcl::TFreeWatch self(this);
  if (FItems->GetItem(Value)->OnClick) FItems->GetItem(Value)->OnClick(this);
  if (!self.Gone() && OnChange && old_value != Value) OnChange(this);
}

void TkaToolBarEx::MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  const vcl::TFreeWatch self(this);
  TkaPanel::MouseDown(Button, Shift, X, Y);
  if (self.Gone()) return;
  // A press hides a visible hint.
  if (HW->HandleAllocated() && IsWindowVisible(HW->Handle())) HideHint();
  if (FHoldSelectedItem && Button == vcl::mbLeft) {
    const int item = ItemAtPos(X, Y);
    // With HoldSelectedItem on, an item is selected on the press.
    if (item != -1) SetItemIndex(item);
  }
}

void TkaToolBarEx::MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  const vcl::TFreeWatch self(this);
  TkaPanel::MouseUp(Button, Shift, X, Y);
  if (self.Gone() || Button != vcl::mbLeft) return;
  const int item = ItemAtPos(X, Y);
  const auto inside = [&](const TRect& r) { return X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom; };
  // Otherwise the item is selected on the release. Scroll buttons act only when nothing was
  // selected here and there is something to scroll.
  if (item != -1 && !FHoldSelectedItem) SetItemIndex(item);
  else if (FScrollMax != 0) {
    if (inside(Buttons[0].R)) DecScroll();
    else if (inside(Buttons[1].R)) IncScroll();
  }
}

void TkaToolBarEx::MouseMove(vcl::TShiftState Shift, int X, int Y) {
  const vcl::TFreeWatch self(this);
  TkaPanel::MouseMove(Shift, X, Y);
  if (self.Gone()) return;
  // Hover is tested on every move, before the scroll buttons, because item handlers may free the
  // toolbar.
  TestActive(X, Y);
  if (self.Gone() || FScrollMax == 0) return;
  for (TkaControlButton& b : Buttons) {
    const bool inside = X >= b.R.Left && X < b.R.Right && Y >= b.R.Top && Y < b.R.Bottom;
    // The toolbar repaints only when a button's hover state actually flips.
    if (inside != b.MouseIn) {
      b.MouseIn = inside;
      Repaint();
    }
  }
}

void TkaToolBarEx::CMMouseLeave(vcl::TMessage& Message) {
  const vcl::TFreeWatch self(this);
  TkaPanel::CMMouseLeave(Message);
  if (self.Gone()) return;
  // (-1,-1) lies outside every item rectangle, so the item under the pointer is left.
  TestActive(-1, -1);
  if (self.Gone()) return;
  if ((Buttons[0].MouseIn || Buttons[1].MouseIn) && FScrollMax != 0) {
    Buttons[0].MouseIn = Buttons[1].MouseIn = false;
    Repaint();
  }
}

// ---- Hints ----

void TkaToolBarEx::ShowItemHint(TkaToolBarExItem* Item) {
  if (!FShowItemHints || Item->Hint().empty()) return;
  // An open hint is hidden first, so the hint window is reactivated for this item.
  if (HW->HandleAllocated() && IsWindowVisible(HW->Handle())) HideHint();
  HW->SetFont(FHintFont.get());
  HW->Canvas()->SetFont(FHintFont.get());
  HW->SetColor(FHintColor);
  HW->Canvas()->Font()->SetColor(FHintFont->Color());
  HW->SetCaption(Item->Hint());
  // Width() is given as the hint's maximum width, and the size comes back in r.
  TRect r = HW->CalcHintRect(Width(), Item->Hint(), nullptr);
  // Placed by the size this hint takes, not the one the window had for the last hint.
  const int width = ka_utils::RectWidth(r), height = ka_utils::RectHeight(r);
  const vcl::TPoint p = ClientOrigin();
  // The hint is centred on the item. For example, origin X 100, item left 92 and 32 wide, and a
  // hint 60 wide give x=178.
  const int x = p.X + Item->ItemRect.Left + ka_utils::RectWidth(Item->ItemRect) / 2 - width / 2;
  // The hint goes below for a toolbar that is unaligned or top-aligned, and above it for any other
  // alignment.
  const bool below = Align() == vcl::alNone || Align() == vcl::alTop;
  // Below a toolbar that reaches past the desktop, the hint stands at the desktop's bottom, where
  // showing it would move it anyway (the sum is taken in 64 bits: a huge toolbar ends beyond int).
  const int64_t desktop_bottom = GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  const int y = below ? static_cast<int>(std::min(int64_t{p.Y} + Height(), desktop_bottom)) : p.Y - height;
  r = vcl::Rect(x, y, x + width, y + height);
  HW->ActivateHint(r, Item->Hint());
  // The hint window may add a margin to what it was given: above the toolbar it ends at its top.
  if (!below && HW->Top() + HW->Height() != p.Y)
    SetWindowPos(HW->Handle(), HWND_TOPMOST, HW->Left(), p.Y - HW->Height(), 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TkaToolBarEx::HideHint() {
  // With hints off, the hint window is left untouched.
  if (!FShowItemHints) return;
  HW->SetVisible(false);
  // The window is also hidden through SetWindowPos, without taking activation.
  SetWindowPos(HW->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
}

}  // namespace ka_controls
