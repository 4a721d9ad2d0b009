// Unit ka_pngimagelist: PNG images with per-pixel alpha for the library's controls. A PNG image
// list is a real image list (one placeholder image per entry) whose entries are PNGs drawn at the
// list's size; a PNG storage keeps PNGs of any size, drawn at their own size. A disabled entry is
// drawn at half its opacity.
#pragma once

#include <memory>

#include "controls/ka_pngimage.h"
#include "vcl/imglist.h"

namespace ka_pngimagelist {

using ka_pngimage::TkaPngImage;
using vcl::String;

class TkaPngImageList;
class TkaPngImageStorage;

// What the items of both collections share: an owned PNG and a name ("PngImage<index>" at
// creation). Assign and AssignTo copy between items of one class only.
template <class Self>
class TkaPngItemBase : public vcl::TCollectionItem {
 public:
  explicit TkaPngItemBase(vcl::TCollection* Collection);

  void Assign(vcl::TPersistent* Source) override;
  String GetDisplayName() override;

  const String& Name() const { return FName; }
  void SetName(const String& Value) { FName = Value; }
  TkaPngImage* PngImage() const { return FPngImage.get(); }
  // Copies Value and reports the change to the collection.
  void SetPngImage(TkaPngImage* Value);

 protected:
  void AssignTo(vcl::TPersistent* Dest) override;

 private:
  std::unique_ptr<TkaPngImage> FPngImage = std::make_unique<TkaPngImage>();
  String FName;
};

class TkaPngImageItem : public TkaPngItemBase<TkaPngImageItem> {
  VCL_CLASS(TkaPngImageItem, vcl::TCollectionItem)
 public:
  // Adds the entry's placeholder to the owning list.
  explicit TkaPngImageItem(vcl::TCollection* Collection);
  // Removes the placeholder while the list still has one at this index.
  ~TkaPngImageItem() override;
  static void DefinePublished(vcl::TPropertyTable& t);

 private:
  TkaPngImageList* ImageList() const;
};

// What both collections share: typed items and the owning component, which GetOwner reports.
template <class TItem, class TOwner>
class TkaPngCollection : public vcl::TCollection {
 public:
  explicit TkaPngCollection(TOwner* AOwner) : TCollection(TItem::StaticClass()), FPngImageList(AOwner) {}
  TPersistent* GetOwner() override;
  TItem* Items(int Index) const { return static_cast<TItem*>(TCollection::Items(Index)); }
  TItem* operator[](int Index) const { return Items(Index); }
  // Copies Value into the existing item.
  void SetItems(int Index, TItem* Value) { Items(Index)->Assign(Value); }

  TOwner* FPngImageList;
};

class TkaPngImageItems : public TkaPngCollection<TkaPngImageItem, TkaPngImageList> {
  VCL_CLASS(TkaPngImageItems, vcl::TCollection)
 public:
  explicit TkaPngImageItems(TkaPngImageList* APNGImageList) : TkaPngCollection(APNGImageList) {}
};

class TkaPngImageList : public vcl::TCustomImageList {
  VCL_CLASS(TkaPngImageList, vcl::TCustomImageList)
 public:
  explicit TkaPngImageList(vcl::TComponent* AOwner);
  ~TkaPngImageList() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  TkaPngImageItems* PngImages() const { return FPngImages.get(); }
  void SetPngImages(TkaPngImageItems* Value) { FPngImages->Assign(Value); }
  int GetPngWidth() const { return Width(); }
  int GetPngHeight() const { return Height(); }
  // A new size drops every entry, except while the list is loading.
  void SetPngWidth(int Value);
  void SetPngHeight(int Value);

  // The placeholders of the entries.
  void InsertBitMap(int Index);
  void DeleteBitMap(int Index);

  // The placeholders are not stored: rebuilt here, one per entry read.
  void Loaded() override;

 protected:
  // The entry's PNG scaled to the list's size; nothing for an index outside the entries.
  void DoDraw(int Index, vcl::TCanvas* Canvas, int X, int Y, uint32_t Style, bool Enabled) override;

 private:
  void Resize(int AWidth, int AHeight);
  std::unique_ptr<TkaPngImageItems> FPngImages;
};

class TkaPngStorageImageItem : public TkaPngItemBase<TkaPngStorageImageItem> {
  VCL_CLASS(TkaPngStorageImageItem, vcl::TCollectionItem)
 public:
  explicit TkaPngStorageImageItem(vcl::TCollection* Collection) : TkaPngItemBase(Collection) {}
  static void DefinePublished(vcl::TPropertyTable& t);

  int GetWidth() const { return PngImage()->Width(); }
  int GetHeight() const { return PngImage()->Height(); }
};

class TkaPngStorageImageItems : public TkaPngCollection<TkaPngStorageImageItem, TkaPngImageStorage> {
  VCL_CLASS(TkaPngStorageImageItems, vcl::TCollection)
 public:
  explicit TkaPngStorageImageItems(TkaPngImageStorage* APNGImageList) : TkaPngCollection(APNGImageList) {}
};

class TkaPngImageStorage : public vcl::TComponent {
  VCL_CLASS(TkaPngImageStorage, vcl::TComponent)
 public:
  explicit TkaPngImageStorage(vcl::TComponent* AOwner);
  ~TkaPngImageStorage() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  TkaPngStorageImageItems* PngImages() const { return FPngImages.get(); }
  void SetPngImages(TkaPngStorageImageItems* Value) { FPngImages->Assign(Value); }
  // The PNG at its own size, at half opacity when not Enabled; nothing for an index outside the
  // entries.
  void Draw(int Index, vcl::TCanvas* Canvas, int X, int Y, bool Enabled);

 private:
  std::unique_ptr<TkaPngStorageImageItems> FPngImages;
};

// Png stretched into Rect; when not AEnabled a copy at half opacity (MakeImageBlended, 127).
void DrawPNG(TkaPngImage* Png, vcl::TCanvas* Canvas, const vcl::TRect& Rect, bool AEnabled);

// Every pixel's opacity scaled by (Amount + 1) / 256, rounded half to even; the transparent colour
// of bit transparency clear. Grey and true-colour images gain an alpha channel first; palette
// images become true colour with alpha, their entries' own alpha scaled as the rest.
void MakeImageBlended(TkaPngImage* Image, int Amount);

}  // namespace ka_pngimagelist
