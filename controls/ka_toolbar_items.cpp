// Toolbar items, their collection and the toolbar's hint window.
#include "controls/ka_pngdraw.h"
#include "controls/ka_toolbar.h"
#include "vcl/color_idents.h"

namespace ka_controls {

// ---- Items ----

TkaToolBarExItem::TkaToolBarExItem(vcl::TCollection* Collection)
    : vcl::TCollectionItem(Collection),
      FReflectionBitmap(std::make_unique<ka_bitmap::TkaBitmap>()),
      FReflectionActiveBitmap(std::make_unique<ka_bitmap::TkaBitmap>()) {
  // The frames are painted on the toolbar; without one (an item of a loose collection) there is
  // nothing to play on.
  if (TkaToolBarEx* toolbar = ToolBar()) {
    // The frames are drawn on the toolbar's canvas, so an item only gets a transition when its
    // collection knows its toolbar.
    FTransition = std::make_unique<TkaLookTransition>(toolbar);
    // The item starts with whatever animation the toolbar holds at the moment the item is made.
    FTransition->SetAnimation(toolbar->ItemAnimation());
  }
}

// The transition stops and gives its slot back before the frames it reads go.
TkaToolBarExItem::~TkaToolBarExItem() = default;

// The -1 defaults for both indexes match the fields' initial values and mean "no picture".
void TkaToolBarExItem::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"GlowColor", &TkaToolBarExItem::GlowColor, &TkaToolBarExItem::SetGlowColor).Type(vcl::ColorTypeInfo());
  t.Property(L"Enabled", &TkaToolBarExItem::Enabled, &TkaToolBarExItem::SetEnabled);
  t.Property(L"Hint", &TkaToolBarExItem::Hint, &TkaToolBarExItem::SetHint);
  t.Property(L"ImageIndex", &TkaToolBarExItem::ImageIndex, &TkaToolBarExItem::SetImageIndex).Default(-1);
  t.Property(L"ActiveImageIndex", &TkaToolBarExItem::ActiveImageIndex, &TkaToolBarExItem::SetActiveImageIndex)
      .Default(-1);
  t.Event(L"OnClick", &TkaToolBarExItem::OnClick);
}

// The toolbar is found through the collection; a collection of any other type gives nil, which
// callers here test.
TkaToolBarEx* TkaToolBarExItem::ToolBar() const {
  auto* items = dynamic_cast<TkaToolBarExItems*>(Collection());
  return items ? items->ToolBarEx : nullptr;
}

// OnClick, the layout fields and the mirror images are left as they were, and Rebuilt does not
// run, so reflections are not remade. A source that is not an item goes to the base Assign.
void TkaToolBarExItem::Assign(vcl::TPersistent* Source) {
  auto* source = dynamic_cast<TkaToolBarExItem*>(Source);
  if (!source) return vcl::TCollectionItem::Assign(Source);
  FImageIndex = source->FImageIndex;
  FActiveImageIndex = source->FActiveImageIndex;
  FEnabled = source->FEnabled;
  FHint = source->FHint;
  FGlowColor = source->FGlowColor;
}

// This is the common tail of the setters. The mirror images are remade, or emptied when there is
// no toolbar or it hides reflections. Then Changed(false) reaches the collection's Update, which
// repaints the toolbar.
void TkaToolBarExItem::Rebuilt() {
  TkaToolBarEx* toolbar = ToolBar();
  InitReflectionBitmaps(toolbar && toolbar->ShowReflection());
  Changed(false);
}

void TkaToolBarExItem::SetImageIndex(int Value) {
  FImageIndex = Value;
  Rebuilt();
}

void TkaToolBarExItem::SetActiveImageIndex(int Value) {
  FActiveImageIndex = Value;
  Rebuilt();
}

void TkaToolBarExItem::SetEnabled(bool Value) {
  FEnabled = Value;
  Rebuilt();
}

// Both bitmaps are replaced before any test, so an early return still leaves them empty rather
// than stale.
void TkaToolBarExItem::InitReflectionBitmaps(bool AInit) {
  FReflectionBitmap = std::make_unique<ka_bitmap::TkaBitmap>();
  FReflectionActiveBitmap = std::make_unique<ka_bitmap::TkaBitmap>();
  TkaToolBarEx* toolbar = ToolBar();
  if (!AInit || !toolbar || !toolbar->Images()) return;
  TkaPngImageList* images = toolbar->Images();
  const auto png = [&](int Index) -> ka_pngimage::TkaPngImage* {
    // An index must fall inside both counts. For example, index 3 with Count 5 but only 3 PNG
    // entries gives nil, and that mirror stays empty.
    return Index >= 0 && Index < images->Count() && Index < images->PngImages()->Count()
               ? images->PngImages()->Items(Index)->PngImage()
               : nullptr;
  };
  // The normal picture's mirror follows the item's Enabled state, while the active picture's
  // mirror is always made as enabled.
  if (auto* p = png(FImageIndex)) MakeReflection(FReflectionBitmap.get(), p, FEnabled);
  if (auto* p = png(FActiveImageIndex)) MakeReflection(FReflectionActiveBitmap.get(), p, true);
}

// ---- The collection ----

TkaToolBarExItems::TkaToolBarExItems(TkaToolBarEx* AListBox)
    : vcl::TCollection(TkaToolBarExItem::StaticClass()), ToolBarEx(AListBox) {}

vcl::TPersistent* TkaToolBarExItems::GetOwner() { return ToolBarEx; }

// Each change of membership repaints at once. Unlike Update, these methods do not test ToolBarEx
// for nil.
TkaToolBarExItem* TkaToolBarExItems::Add() {
  auto* item = static_cast<TkaToolBarExItem*>(vcl::TCollection::Add());
  ToolBarEx->Repaint();
  return item;
}

TkaToolBarExItem* TkaToolBarExItems::Insert(int Index) {
  auto* item = static_cast<TkaToolBarExItem*>(vcl::TCollection::Insert(Index));
  ToolBarEx->Repaint();
  return item;
}

void TkaToolBarExItems::Delete(int Index) {
  vcl::TCollection::Delete(Index);
  ToolBarEx->Repaint();
}

void TkaToolBarExItems::Clear() {
  vcl::TCollection::Clear();
  ToolBarEx->Repaint();
}

void TkaToolBarExItems::SetItem(int Index, TkaToolBarExItem* Value) {
  SetItems(Index, Value);
  ToolBarEx->Repaint();
}

// Whichever item changed, the response is a full repaint.
void TkaToolBarExItems::Update(vcl::TCollectionItem*) {
  if (ToolBarEx) ToolBarEx->Repaint();
}

// ---- The hint window ----

void TkaToolBarHintWindow::CreateParams(vcl::TCreateParams& Params) {
  vcl::THintWindow::CreateParams(Params);
  // The style is replaced outright, so every style bit the base class set is dropped.
  Params.Style = WS_POPUP;
}

void TkaToolBarHintWindow::Paint() {
  // The text is inset 2 pixels at top and left only. It wraps at words and shows '&' literally,
  // and this method paints no background.
  vcl::TRect r = ClientRect();
  r.Left += 2;
  r.Top += 2;
  const vcl::String text = Caption();
  DrawTextW(Canvas()->Handle(), text.c_str(), -1, reinterpret_cast<RECT*>(&r),
            DT_WORDBREAK | DT_NOPREFIX | DrawTextBiDiModeFlagsReadingOnly());
}

}  // namespace ka_controls
