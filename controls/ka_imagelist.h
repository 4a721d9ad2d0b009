// Unit ka_imagelist: TkaImageList, an ordered, owned collection of pictures. The background
// panel, the notebook pages and the page viewer pages take their background pictures from such a
// list by index; they read the collection's Count and an item's Picture, nothing else.
#pragma once

#include <memory>

#include "vcl/classes.h"
#include "vcl/graphics.h"

namespace ka_imagelist {

using vcl::String;

class TkaImageList;

// One picture of the list (owned) and a tag for the application.
class TkaImageItem : public vcl::TCollectionItem {
  VCL_CLASS(TkaImageItem, vcl::TCollectionItem)
 public:
  explicit TkaImageItem(vcl::TCollection* Collection);
  ~TkaImageItem() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  // From another item: its picture (not its Tag). Any other source: the platform's assign error.
  void Assign(vcl::TPersistent* Source) override;
  String GetDisplayName() override { return TCollectionItem::GetDisplayName(); }

  vcl::TPicture* Picture() const { return FPicture.get(); }
  // Copies Value; the item keeps its own picture object.
  void SetPicture(vcl::TPicture* Value);
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t Value) { FTag = Value; }

  // The picture's change handler: a change is reported to nobody; users see it at their next paint.
  void OnChange(vcl::TObject* Sender);

 private:
  std::unique_ptr<vcl::TPicture> FPicture;
  int32_t FTag = 0;
};

class TkaImageCollection : public vcl::TCollection {
  VCL_CLASS(TkaImageCollection, vcl::TCollection)
 public:
  explicit TkaImageCollection(TkaImageList* ImageList);

  TkaImageItem* Add() { return static_cast<TkaImageItem*>(TCollection::Add()); }
  TkaImageItem* Items(int Index) const { return static_cast<TkaImageItem*>(TCollection::Items(Index)); }
  TkaImageItem* operator[](int Index) const { return Items(Index); }
  // Copies Value into the existing item.
  void SetItems(int Index, TkaImageItem* Value) { Items(Index)->Assign(Value); }
  TPersistent* GetOwner() override;

 protected:
  void Update(vcl::TCollectionItem* Item) override { TCollection::Update(Item); }

 private:
  TkaImageList* FImageList;
};

class TkaImageList : public vcl::TComponent {
  VCL_CLASS(TkaImageList, vcl::TComponent)
 public:
  explicit TkaImageList(vcl::TComponent* AOwner);
  ~TkaImageList() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  TkaImageCollection* Images() const { return FImages.get(); }
  // Copies the items of Value into the list's own collection: the list never takes over or frees
  // a collection that is not its own.
  void SetImages(TkaImageCollection* Value);
  // Called by nobody in the library; for descendants.
  virtual void Change() {}

 private:
  std::unique_ptr<TkaImageCollection> FImages;
};

}  // namespace ka_imagelist
