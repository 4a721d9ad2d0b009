// The picture list: items owning a picture each, in a collection the list owns.
#include "controls/ka_imagelist.h"

namespace ka_imagelist {

TkaImageItem::TkaImageItem(vcl::TCollection* Collection)
    : TCollectionItem(nullptr), FPicture(std::make_unique<vcl::TPicture>()) {
  // Picture changes go to OnChange, which does nothing.
  FPicture->OnChange = [this](vcl::TObject* Sender) { OnChange(Sender); };
  // Joins only now, so that whoever hears of the new item finds its picture.
  SetCollection(Collection);
}

TkaImageItem::~TkaImageItem() = default;

void TkaImageItem::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"Picture", &TkaImageItem::Picture, &TkaImageItem::SetPicture);
  t.Property(L"Tag", &TkaImageItem::Tag, &TkaImageItem::SetTag);
}

// Only the picture is copied. Any source that is not an item goes to the base Assign.
void TkaImageItem::Assign(vcl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TkaImageItem*>(Source)) {
    FPicture->Assign(item->Picture());
    return;
  }
  TCollectionItem::Assign(Source);
}

void TkaImageItem::SetPicture(vcl::TPicture* Value) { FPicture->Assign(Value); }

void TkaImageItem::OnChange(vcl::TObject*) {}

// The collection's item class is TkaImageItem, so Add creates items of that class.
TkaImageCollection::TkaImageCollection(TkaImageList* ImageList)
    : TCollection(TkaImageItem::StaticClass()), FImageList(ImageList) {}

// The list is the collection's owner, which the platform uses to build its name path.
vcl::TPersistent* TkaImageCollection::GetOwner() { return FImageList; }

// The list creates its collection with itself as owner, and the unique_ptr frees it with the list.
TkaImageList::TkaImageList(vcl::TComponent* AOwner)
    : TComponent(AOwner), FImages(std::make_unique<TkaImageCollection>(this)) {}

TkaImageList::~TkaImageList() = default;

void TkaImageList::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"Images", &TkaImageList::Images, &TkaImageList::SetImages);
}

void TkaImageList::SetImages(TkaImageCollection* Value) {
  // Assigning the list's own collection is skipped, since the copy would read from the collection
  // it is rewriting.
  if (Value != FImages.get()) FImages->Assign(Value);
}

}  // namespace ka_imagelist
