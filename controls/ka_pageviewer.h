// Unit ka_controls: TkaPageViewer, a page container without tabs whose pages are components of
// the form. A collection of items references the pages in page order; the viewer shows exactly
// one page and switches pages with a blocking transition of its Animation. At design time the
// viewer makes a page for every item added and frees the page of every item deleted.
#pragma once

#include <vector>

#include "controls/ka_background_page.h"
#include "controls/ka_imagelist.h"
#include "vcl/controls_customcontrol.h"

namespace ka_ani {
class TkaAnimation;
}

namespace ka_controls {

class TkaPageViewer;
class TkaPageViewerItems;

// One page: covers the whole viewer and paints its background from the viewer's BGImages.
class TkaPageViewerPage : public TkaBackgroundPage {
  VCL_CLASS(TkaPageViewerPage, TkaBackgroundPage)
 public:
  explicit TkaPageViewerPage(vcl::TComponent* AOwner);
  // A page freed while the viewer goes on leaves the viewer's items; when it was the current
  // page, a neighbour becomes current.
  ~TkaPageViewerPage() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  // Other than client-aligned, the page still takes the viewer's whole rectangle.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // The viewer that shows the page; nil until known.
  TkaPageViewer* PageViewer = nullptr;
  // Fired as the pointer enters and leaves the page.
  vcl::TNotifyEvent OnMouseEnter;
  vcl::TNotifyEvent OnMouseLeave;

 protected:
  // The viewer's BGImages.
  ka_imagelist::TkaImageList* BGImageList() const override;
  void CMMouseEnter(vcl::TMessage& Message) override;
  void CMMouseLeave(vcl::TMessage& Message) override;
};

class TkaPageViewerItem : public vcl::TCollectionItem {
  VCL_CLASS(TkaPageViewerItem, vcl::TCollectionItem)
 public:
  // At design time a new item brings a new page, which becomes current.
  explicit TkaPageViewerItem(vcl::TCollection* Collection);
  // At design time the page is parked, to be freed at the collection's next update.
  ~TkaPageViewerItem() override;
  static void DefinePublished(vcl::TPropertyTable& t);
  // From another item: its page reference, without switching pages.
  void Assign(vcl::TPersistent* Source) override;

  TkaPageViewerPage* Page() const { return FPage; }
  // A page whose viewer is known becomes current.
  void SetPage(TkaPageViewerPage* Value);

 private:
  friend class TkaPageViewerItems;
  friend class TkaPageViewerPage;
  TkaPageViewer* Viewer() const;
  TkaPageViewerPage* FPage = nullptr;
};

class TkaPageViewerItems : public vcl::TCollection {
  VCL_CLASS(TkaPageViewerItems, vcl::TCollection)
 public:
  explicit TkaPageViewerItems(TkaPageViewer* APageViewer);

  // At run time each brings a page of its own; Add makes it current.
  TkaPageViewerItem* Add();
  TkaPageViewerItem* Insert(int Index);
  // At run time frees the item's page as well (one transition when it was the current page).
  void Delete(int Index);
  TkaPageViewerItem* GetItem(int Index) const { return static_cast<TkaPageViewerItem*>(Items(Index)); }
  void SetItem(int Index, TkaPageViewerItem* Value) { Items(Index)->Assign(Value); }
  TPersistent* GetOwner() override;

  TkaPageViewer* PageViewer;
  // Pages of items deleted at design time, freed at the next update.
  std::vector<TkaPageViewerPage*> DestroyPages;

 protected:
  void Update(vcl::TCollectionItem* Item) override;
  void Notify(vcl::TCollectionItem* Item, vcl::TCollectionNotification Action) override;
};

class TkaPageViewer : public vcl::TCustomControl {
  VCL_CLASS(TkaPageViewer, vcl::TCustomControl)
 public:
  explicit TkaPageViewer(vcl::TComponent* AOwner);
  ~TkaPageViewer() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  // A new page owned by the viewer's form (named kaPageViewerPage<n>, the lowest n free there),
  // parented to the viewer.
  TkaPageViewerPage* CreatePage();
  // The index of the first item referencing Value; -1 when none.
  int32_t GetPageIndex(TkaPageViewerPage* Value) const;
  vcl::TRect GetPageBoundsRect() const { return vcl::Rect(0, 0, Width(), Height()); }

  ka_ani::TkaAnimation* Animation() const { return FAnimation; }
  void SetAnimation(ka_ani::TkaAnimation* Value);
  int32_t PageIndex() const { return FPageIndex; }
  // Shows the page of item Value as one transition of Animation (not at design time nor while
  // loading); an index outside the items does nothing at all.
  void SetPageIndex(int32_t Value);
  TkaPageViewerItems* Pages() const { return FPages; }
  void SetPages(TkaPageViewerItems* AValue) { FPages->Assign(AValue); }
  TkaPageViewerPage* ActivePage() const { return FActivePage; }
  void SetActivePage(TkaPageViewerPage* Value);
  ka_imagelist::TkaImageList* BGImages() const { return FBGImages; }
  void SetBGImages(ka_imagelist::TkaImageList* Value);
  bool ForceControlUpdate() const { return FForceControlUpdate; }
  void SetForceControlUpdate(bool Value) { FForceControlUpdate = Value; }

  vcl::TNotifyEvent OnChangePage;

  void Loaded() override;

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  void CreateParams(vcl::TCreateParams& Params) override;
  void Paint() override;
  void WMSize(vcl::TMessage& Message) override;
  void WMEraseBkgnd(vcl::TMessage& Message) override;

 private:
  friend class TkaPageViewerItems;
  friend class TkaPageViewerPage;
  // The page switch itself (no transition).
  void ShowIndex(int32_t Value);
  // An item leaves: the index follows the pages after it; the current item's going leaves a
  // neighbour to choose once it is gone.
  void ItemRemoving(int32_t Index);
  // Shows the neighbour of a current item that went, without a transition.
  void SelectPendingNeighbour();
  void DesignerModified();

  int32_t FPageIndex = -1;
  TkaPageViewerItems* FPages = nullptr;
  TkaPageViewerPage* FActivePage = nullptr;
  ka_imagelist::TkaImageList* FBGImages = nullptr;
  ka_ani::TkaAnimation* FAnimation = nullptr;
  bool FForceControlUpdate = false;
  // Index of the current item that went, until a neighbour is shown; -1 when none.
  int32_t FRemovedCurrent = -1;
};

}  // namespace ka_controls
