/*
 * Keeps PNG entries in collections whose items own their picture and name. In the image list,
 * building an item inserts a monochrome placeholder into the underlying image list and destroying
 * it deletes that placeholder, so the two counts move together. Loaded re-matches them after
 * streaming, and a size change clears the entries. The list draws through DoDraw and the storage
 * through Draw; both hand the item's PNG and a target rectangle to DrawPNG.
 */
#include "controls/ka_pngimagelist.h"

#include <algorithm>

#include "vcl/typinfo.h"

namespace ka_pngimagelist {

using vcl::TCanvas;
using vcl::TCollection;
using vcl::TComponent;
using vcl::TPersistent;

// ---- Items ----

template <class Self>
TkaPngItemBase<Self>::TkaPngItemBase(TCollection* Collection) : vcl::TCollectionItem(Collection) {
  // The index at construction gives the name, e.g. index 2 gives "PngImage2".
  FName = vcl::Format(L"PngImage%d", Index());
}

template <class Self>
void TkaPngItemBase<Self>::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<Self*>(Source);
  if (!source) return vcl::TCollectionItem::Assign(Source);
  // Picture and name are copied; unlike SetPngImage, no change is reported here.
  FPngImage->Assign(source->PngImage());
  FName = source->Name();
}

template <class Self>
void TkaPngItemBase<Self>::AssignTo(TPersistent* Dest) {
  auto* dest = dynamic_cast<Self*>(Dest);
  if (!dest) return vcl::TCollectionItem::AssignTo(Dest);
  // Only the picture goes to the destination, through SetPngImage, so the destination reports the
  // change; the name is not copied.
  dest->SetPngImage(FPngImage.get());
}

template <class Self>
String TkaPngItemBase<Self>::GetDisplayName() {
  // An empty name falls back to the inherited display name.
  return FName.empty() ? vcl::TCollectionItem::GetDisplayName() : FName;
}

template <class Self>
void TkaPngItemBase<Self>::SetPngImage(TkaPngImage* Value) {
  FPngImage->Assign(Value);
  Changed(true);
}

template class TkaPngItemBase<TkaPngImageItem>;
template class TkaPngItemBase<TkaPngStorageImageItem>;

TkaPngImageItem::TkaPngImageItem(TCollection* Collection) : TkaPngItemBase(Collection) {
  // Outside a PNG image list's collection ImageList() is null, and no placeholder is added.
  if (TkaPngImageList* list = ImageList()) list->InsertBitMap(Index());
}

TkaPngImageItem::~TkaPngImageItem() {
  TkaPngImageList* list = ImageList();
  // The index check skips the deletion when the list has no placeholder at this index any more.
  // For example, after Resize's SetSize has dropped them all, Count() is 0 while Clear destroys
  // the items.
  if (list && Index() < list->Count()) list->DeleteBitMap(Index());
}

TkaPngImageList* TkaPngImageItem::ImageList() const {
  auto* items = dynamic_cast<TkaPngImageItems*>(Collection());
  return items ? items->FPngImageList : nullptr;
}

void TkaPngImageItem::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"Name", &TkaPngImageItem::Name, &TkaPngImageItem::SetName);
  t.Property(L"PngImage", &TkaPngImageItem::PngImage, &TkaPngImageItem::SetPngImage);
}

void TkaPngStorageImageItem::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"Name", &TkaPngStorageImageItem::Name, &TkaPngStorageImageItem::SetName);
  t.Property(L"PngImage", &TkaPngStorageImageItem::PngImage, &TkaPngStorageImageItem::SetPngImage);
  // Width and height are published read-only: they come from the picture.
  t.Property(L"PngWidth", &TkaPngStorageImageItem::GetWidth);
  t.Property(L"PngHeight", &TkaPngStorageImageItem::GetHeight);
}

// ---- Collections ----

template <class TItem, class TOwner>
TPersistent* TkaPngCollection<TItem, TOwner>::GetOwner() {
  return FPngImageList;
}

template class TkaPngCollection<TkaPngImageItem, TkaPngImageList>;
template class TkaPngCollection<TkaPngStorageImageItem, TkaPngImageStorage>;

// ---- The PNG image list ----

TkaPngImageList::TkaPngImageList(TComponent* AOwner)
    : TCustomImageList(AOwner), FPngImages(std::make_unique<TkaPngImageItems>(this)) {}

TkaPngImageList::~TkaPngImageList() { FPngImages.reset(); }

void TkaPngImageList::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"PngImages", &TkaPngImageList::PngImages, &TkaPngImageList::SetPngImages);
  t.Property(L"PngWidth", &TkaPngImageList::GetPngWidth, &TkaPngImageList::SetPngWidth);
  t.Property(L"PngHeight", &TkaPngImageList::GetPngHeight, &TkaPngImageList::SetPngHeight);
}

void TkaPngImageList::SetPngWidth(int Value) { Resize(Value, Height()); }
void TkaPngImageList::SetPngHeight(int Value) { Resize(Width(), Value); }

void TkaPngImageList::Resize(int AWidth, int AHeight) {
  if (AWidth == Width() && AHeight == Height()) return;
  // The image list drops its images (the placeholders) with the old size.
  SetSize(AWidth, AHeight);
  // While loading, the streamed entries are kept; Loaded then adds their placeholders at the new
  // size.
  if (!ComponentState().Contains(vcl::csLoading)) FPngImages->Clear();
}

void TkaPngImageList::InsertBitMap(int Index) {
  vcl::TBitmap placeholder;
  // The placeholder's content is never shown: DoDraw draws the entry's PNG instead.
  placeholder.SetMonochrome(true);
  placeholder.SetSize(Width(), Height());
  // Placeholders are all alike: only their number matters, so one past the end stays at the end.
  Insert(std::min(Index, Count()), &placeholder, nullptr);
}

void TkaPngImageList::DeleteBitMap(int Index) { Delete(Index); }

void TkaPngImageList::Loaded() {
  // The inherited loading runs first. Then placeholders are trimmed or appended at the end until
  // there is one per item, e.g. 5 placeholders for 3 items lose the last 2.
  TCustomImageList::Loaded();
  while (Count() > FPngImages->Count()) DeleteBitMap(Count() - 1);
  while (Count() < FPngImages->Count()) InsertBitMap(Count());
}

void TkaPngImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, uint32_t, bool Enabled) {
  // The bounds are checked against the items, not the placeholders.
  if (Index < 0 || Index >= FPngImages->Count()) return;
  // The PNG is stretched to the list's size at (X, Y), e.g. a 32 x 32 list at (10, 4) fills (10,
  // 4)-(42, 36).
  DrawPNG(FPngImages->Items(Index)->PngImage(), Canvas, vcl::Rect(X, Y, X + Width(), Y + Height()), Enabled);
}

// ---- The PNG storage ----

TkaPngImageStorage::TkaPngImageStorage(TComponent* AOwner)
    : TComponent(AOwner), FPngImages(std::make_unique<TkaPngStorageImageItems>(this)) {}

TkaPngImageStorage::~TkaPngImageStorage() { FPngImages.reset(); }

void TkaPngImageStorage::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"PngImages", &TkaPngImageStorage::PngImages, &TkaPngImageStorage::SetPngImages);
}

void TkaPngImageStorage::Draw(int Index, TCanvas* Canvas, int X, int Y, bool Enabled) {
  // A null canvas also draws nothing.
  if (!Canvas || Index < 0 || Index >= FPngImages->Count()) return;
  TkaPngStorageImageItem* item = FPngImages->Items(Index);
  // The rectangle is the picture's own size, so DrawPNG draws it unscaled.
  DrawPNG(item->PngImage(), Canvas, vcl::Rect(X, Y, X + item->GetWidth(), Y + item->GetHeight()), Enabled);
}

}  // namespace ka_pngimagelist
