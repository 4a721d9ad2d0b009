// Collections and their items.
#include <algorithm>

#include "vcl/classes.h"
#include "vcl/typinfo.h"

namespace vcl {

// --- TCollectionItem ---

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

// Detaching goes through RemoveItem, so the collection sends cnExtracting, drops the pointer and
// reports the change before the item is gone.
TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

// collection_ is set only by InsertItem and RemoveItem. The early return keeps a repeated call
// from inserting twice and handing out a new ID.
void TCollectionItem::SetCollection(TCollection* Value) {
  if (collection_ == Value) return;
  if (collection_) collection_->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

// While collection_ is set, the item is in items_, because InsertItem and RemoveItem update both
// together.
int TCollectionItem::Index() const {
  if (!collection_) return -1;
  const auto& items = collection_->items_;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
  const int current = Index();
  // A detached item ignores the request. Value is checked against size, not size+1, because the
  // item is already counted.
  if (current < 0 || current == Value) return;
  auto& items = collection_->items_;
  if (Value < 0 || Value >= static_cast<int>(items.size()))
    throw EListError(Format(L"List index out of bounds (%d)", Value));
  // Erase, then insert at the target. For example, [A,B,C] with A moved to 2 becomes [B,C] and
  // then [B,C,A].
  items.erase(items.begin() + current);
  items.insert(items.begin() + Value, this);
  Changed(true);
}

String TCollectionItem::GetDisplayName() { return ClassName(); }

// The name is ignored; only this item's change is reported.
void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

TPersistent* TCollectionItem::GetOwner() { return collection_; }

String TCollectionItem::GetNamePath() {
  if (!collection_) return ClassName();
  // For example, "Form1.Columns[2]".
  return Format(L"%s[%d]", collection_->GetNamePath(), Index());
}

void TCollectionItem::Changed(bool AllItems) {
  // Nothing is reported while an update block is open. nullptr tells Update that every item may
  // have changed.
  if (collection_ && collection_->update_count_ == 0) collection_->Update(AllItems ? nullptr : this);
}

// --- TCollection ---

TCollection::TCollection(TClass ItemClass) : item_class_(ItemClass) {
  // Add creates items through this class, so it must derive from TCollectionItem.
  if (!ItemClass || !ItemClass->InheritsFrom(TCollectionItem::StaticClass()))
    throw EInvalidOperation(L"A collection needs a collection-item class");
}

TCollection::~TCollection() {
  // Holding the count above zero keeps Changed, called from each removal, from calling Update
  // while the collection is torn down.
  update_count_ = 1;
  Clear();
}

// The item's constructor attaches it through SetCollection, which appends it at the end with a
// fresh ID.
TCollectionItem* TCollection::Add() { return item_class_->CreateItem(this); }

TCollectionItem* TCollection::Insert(int Index) {
  // Index may equal Count() to append. The check runs before Add, so a bad index creates no item.
  if (Index < 0 || Index > Count()) throw EListError(Format(L"List index out of bounds (%d)", Index));
  TCollectionItem* item = Add();
  // SetIndex checks against the grown count, so an Index equal to the old Count() is in range.
  item->SetIndex(Index);
  return item;
}

void TCollection::Delete(int Index) {
  TCollectionItem* item = Items(Index);
  // The cnDeleting notice comes first. The delete that follows detaches the item and sends
  // cnExtracting.
  Notify(item, cnDeleting);
  delete item;
}

void TCollection::Clear() {
  if (items_.empty()) return;
  // Each delete removes the item from items_ through its destructor, which is what empties the
  // list and ends the loop.
  UpdateBlock(*this, [&] {
    while (!items_.empty()) delete items_.back();
  });
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format(L"List index out of bounds (%d)", Index));
  return items_[Index];
}

// next_id_ only grows, so an ID is never given twice within one collection.
TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* item : items_)
    if (item->id_ == ID) return item;
  return nullptr;
}

void TCollection::BeginUpdate() { ++update_count_; }

void TCollection::EndUpdate() {
  // An unbalanced EndUpdate cannot drive the count negative, but it still reports a change.
  if (update_count_ > 0) --update_count_;
  Changed();
}

void TCollection::Changed() {
  if (update_count_ == 0) Update(nullptr);
}

// Update and Notify are hooks that do nothing here.
void TCollection::Update(TCollectionItem*) {}
void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Assign(TPersistent* Source) {
  AssignList(*this, Source, [this](TCollection& source) {
    for (TCollectionItem* item : source.items_) Add()->Assign(item);
  });
}

String TCollection::GetNamePath() {
  TPersistent* owner = GetOwner();
  if (!owner) return ClassName();
  const String owner_path = owner->GetNamePath();
  if (owner_path.empty()) return ClassName();
  // The name of the owner's published property that holds this collection.
  for (const TPropInfo* prop : GetPropList(owner->ClassType()))
    if (prop->Kind() == tkClass && prop->GetObject(owner) == this) return owner_path + L"." + prop->Name();
  return ClassName();
}

void TCollection::InsertItem(TCollectionItem* Item) {
  items_.push_back(Item);
  Item->collection_ = this;
  // An item moved into another collection gets a new ID there.
  Item->id_ = next_id_++;
  Notify(Item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  // The notice goes out while the item is still in the list.
  Notify(Item, cnExtracting);
  auto it = std::find(items_.begin(), items_.end(), Item);
  if (it != items_.end()) items_.erase(it);
  Item->collection_ = nullptr;
  Changed();
}

}  // namespace vcl
