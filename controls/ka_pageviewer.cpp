// The page viewer, its items and its pages.
#include "controls/ka_pageviewer.h"

#include <algorithm>

#include "controls/ka_frozen_change.h"
#include "controls/ka_panel.h"
#include "core/ka_styles.h"
#include "vcl/change.h"
#include "vcl/forms.h"
#include "vcl/free_watch.h"

namespace ka_controls {

namespace {

// Tests of the component state flags, on which creation, deletion and page showing below branch.
bool IsDesigning(const vcl::TComponent* C) { return C->ComponentState().Contains(vcl::csDesigning); }
bool IsLoading(const vcl::TComponent* C) { return C->ComponentState().Contains(vcl::csLoading); }
bool IsDestroying(const vcl::TComponent* C) { return C->ComponentState().Contains(vcl::csDestroying); }
// Adding and deleting pages along with items: at run time, outside loading.
bool RunsPages(const TkaPageViewer* V) { return V && !IsDesigning(V) && !IsLoading(V); }

// The template with 1, 2, ...: the lowest number whose name Owner does not hold yet.
vcl::String GetUniqueName(const wchar_t* Template, vcl::TComponent* Owner) {
  // Example: with kaPageViewerPage1 and kaPageViewerPage2 already in Owner, this returns
  // kaPageViewerPage3. With no Owner it returns the number 1.
  int n = 1;
  vcl::String name = vcl::Format(Template, n);
  while (Owner && Owner->FindComponent(name)) name = vcl::Format(Template, ++n);
  return name;
}

}  // namespace

// ---- Page ----

TkaPageViewerPage::TkaPageViewerPage(vcl::TComponent* AOwner) : TkaBackgroundPage(AOwner) {
  SetControlStyle(ControlStyle() + vcl::TControlStyle{vcl::csAcceptsControls, vcl::csNoDesignVisible});
  SetAlign(vcl::alClient);
}

// The page does nothing on the way out while its viewer is unknown, loading or being destroyed. It
// leaves the parked list so that Update cannot free it a second time.
TkaPageViewerPage::~TkaPageViewerPage() {
  TkaPageViewer* viewer = PageViewer;
  if (!viewer || IsLoading(viewer) || IsDestroying(viewer)) return;
  auto& parked = viewer->FPages->DestroyPages;
  parked.erase(std::remove(parked.begin(), parked.end(), this), parked.end());
  if (viewer->FActivePage == this) viewer->FActivePage = nullptr;
  const int index = viewer->GetPageIndex(this);
  if (index < 0) return;
  // The item goes too; the collection's update then shows a neighbour when this page was
  // current, with no transition played from inside a destructor.
  viewer->FPages->GetItem(index)->FPage = nullptr;
  viewer->FPages->TCollection::Delete(index);
}

void TkaPageViewerPage::CMMouseEnter(vcl::TMessage& Message) {
  inherited::CMMouseEnter(Message);
  // The event fires after the inherited handling.
  if (OnMouseEnter) OnMouseEnter(this);
}

void TkaPageViewerPage::CMMouseLeave(vcl::TMessage& Message) {
  inherited::CMMouseLeave(Message);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TkaPageViewerPage::DefinePublished(vcl::TPropertyTable& t) {
  t.Publish(L"Color");
  for (const wchar_t* name :
       {L"BGImageIndex", L"BGDrawType", L"Align", L"Anchors", L"BiDiMode", L"Constraints", L"DockSite",
        L"DragCursor", L"DragKind", L"DragMode", L"Enabled", L"Font", L"Padding", L"Touch", L"ParentBiDiMode",
        L"ParentFont", L"ParentShowHint", L"PopupMenu", L"ShowHint", L"TabOrder", L"TabStop", L"Visible",
        L"OnAlignInsertBefore", L"OnAlignPosition", L"OnGesture"})
    t.Publish(name);
  t.Event(L"OnMouseEnter", &TkaPageViewerPage::OnMouseEnter);
  t.Event(L"OnMouseLeave", &TkaPageViewerPage::OnMouseLeave);
  for (const wchar_t* name :
       {L"OnClick", L"OnCanResize", L"OnContextPopup", L"OnDblClick", L"OnDragDrop", L"OnDockDrop",
        L"OnDockOver", L"OnDragOver", L"OnEndDock", L"OnEndDrag", L"OnEnter", L"OnExit", L"OnResize",
        L"OnGetSiteInfo", L"OnMouseDown", L"OnMouseMove", L"OnMouseUp", L"OnStartDock", L"OnStartDrag",
        L"OnUnDock"})
    t.Publish(name);
}

// A page that is not client-aligned ignores the requested bounds and takes the viewer's page
// rectangle. This is why ShowIndex and WMSize pass a page its own bounds: the call snaps it into
// place. The viewer is found from Parent when the page does not know it yet.
void TkaPageViewerPage::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (Align() == vcl::alClient) {
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    return;
  }
  if (!PageViewer) PageViewer = dynamic_cast<TkaPageViewer*>(Parent());
  if (Parent() && PageViewer) {
    const vcl::TRect r = PageViewer->GetPageBoundsRect();
    TCustomControl::SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    return;
  }
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

ka_imagelist::TkaImageList* TkaPageViewerPage::BGImageList() const {
  // Without a viewer the page has no picture list.
  return PageViewer ? PageViewer->BGImages() : nullptr;
}

// ---- Item ----

TkaPageViewerItem::TkaPageViewerItem(vcl::TCollection* Collection) : TCollectionItem(Collection) {
  TkaPageViewer* viewer = Viewer();
  // Only at design time, outside loading, does an item make its own page; at run time Add and
  // Insert do it. CreatePage's own activation cannot find the page before FPage holds it, so it is
  // activated again here.
  if (!viewer || !IsDesigning(viewer) || IsLoading(viewer)) return;
  FPage = viewer->CreatePage();
  viewer->SetActivePage(FPage);
}

TkaPageViewerItem::~TkaPageViewerItem() {
  TkaPageViewer* viewer = Viewer();
  // At design time the page is parked rather than freed; the collection's next Update frees it and
  // tells the designer.
  if (viewer && IsDesigning(viewer) && !IsLoading(viewer) && !IsDestroying(viewer) && FPage)
    static_cast<TkaPageViewerItems*>(Collection())->DestroyPages.push_back(FPage);
}

void TkaPageViewerItem::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"Page", &TkaPageViewerItem::Page, &TkaPageViewerItem::SetPage);
}

TkaPageViewer* TkaPageViewerItem::Viewer() const {
  auto* items = dynamic_cast<TkaPageViewerItems*>(Collection());
  return items ? items->PageViewer : nullptr;
}

void TkaPageViewerItem::Assign(vcl::TPersistent* Source) {
  // Only the page pointer is copied, so both items then refer to the same page.
  if (auto* item = dynamic_cast<TkaPageViewerItem*>(Source)) {
    FPage = item->FPage;
    return;
  }
  TCollectionItem::Assign(Source);
}

void TkaPageViewerItem::SetPage(TkaPageViewerPage* Value) {
  if (!vcl::Change(FPage, Value)) return;
  // The lookup in SetActivePage finds this item, which now holds Value, so the page becomes
  // current.
  if (Value && Value->PageViewer) Value->PageViewer->SetActivePage(Value);
}

// ---- Items ----

TkaPageViewerItems::TkaPageViewerItems(TkaPageViewer* APageViewer)
    : TCollection(TkaPageViewerItem::StaticClass()), PageViewer(APageViewer) {}

vcl::TPersistent* TkaPageViewerItems::GetOwner() { return PageViewer; }

TkaPageViewerItem* TkaPageViewerItems::Add() {
  auto* item = static_cast<TkaPageViewerItem*>(TCollection::Add());
  if (!RunsPages(PageViewer)) return item;
  // Setting the page shows it; activated again, it is shown again through a transition between
  // two equal pictures, unless a handler freed the viewer (and this collection) or the page
  // during the first.
  TkaPageViewer* viewer = PageViewer;
  // CreatePage already tries to activate the page, but no item holds it yet, so nothing is shown
  // until SetPage.
  TkaPageViewerPage* page = viewer->CreatePage();
  const vcl::TFreeWatch viewer_watch(viewer), page_watch(page);
  item->SetPage(page);
  if (!viewer_watch.Gone() && !page_watch.Gone()) viewer->SetActivePage(page);
  return item;
}

TkaPageViewerItem* TkaPageViewerItems::Insert(int Index) {
  auto* item = static_cast<TkaPageViewerItem*>(TCollection::Insert(Index));
  // The page shown keeps its place in the viewer's count.
  if (PageViewer && PageViewer->FActivePage) {
    const int current = PageViewer->GetPageIndex(PageViewer->FActivePage);
    if (current >= 0) PageViewer->FPageIndex = current;
  }
  // At run time the new page becomes current through SetPage.
  if (RunsPages(PageViewer)) item->SetPage(PageViewer->CreatePage());
  return item;
}

void TkaPageViewerItems::Delete(int Index) {
  TkaPageViewerItem* item = GetItem(Index);
  // At design time, while loading, or for an item without a page, the item simply goes.
  if (!RunsPages(PageViewer) || !item->FPage) {
    TCollection::Delete(Index);
    return;
  }
  // Only deleting the current item plays the animation. It runs from the deleted page to the
  // neighbour that Update chooses; other deletions pass no animation.
  const bool current = Index == PageViewer->FPageIndex;
  FrozenChange(current ? PageViewer->FAnimation : nullptr, PageViewer, [&] {
    TkaPageViewerPage* page = item->FPage;
    // With FPage cleared, the page's destructor finds no item for itself and leaves the item to
    // TCollection::Delete.
    item->FPage = nullptr;
    delete page;
    TCollection::Delete(Index);
  }, PageViewer->FForceControlUpdate);
}

void TkaPageViewerItems::Notify(vcl::TCollectionItem* Item, vcl::TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  // Example: with current index 3, extracting item 1 gives 2; extracting item 3 gives -1 and
  // leaves 3 pending for SelectPendingNeighbour.
  if (Action == vcl::cnExtracting && PageViewer) PageViewer->ItemRemoving(Item->Index());
}

void TkaPageViewerItems::Update(vcl::TCollectionItem* Item) {
  TCollection::Update(Item);
  if (!PageViewer || IsDestroying(PageViewer)) return;
  if (!DestroyPages.empty() && IsDesigning(PageViewer) && !IsLoading(PageViewer)) {
    // Every page parked since the last update: each is taken off the list before it is freed.
    while (!DestroyPages.empty()) {
      TkaPageViewerPage* page = DestroyPages.back();
      DestroyPages.pop_back();
      delete page;
    }
    PageViewer->DesignerModified();
  }
  // This runs after every update, and so also after the deletions above.
  PageViewer->SelectPendingNeighbour();
}

// ---- Viewer ----

TkaPageViewer::TkaPageViewer(vcl::TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(ControlStyle() + vcl::TControlStyle{vcl::csAcceptsControls, vcl::csNoDesignVisible});
  SetTabStop(false);
  FPages = new TkaPageViewerItems(this);
  SetBounds(Left(), Top(), 300, 300);
}

TkaPageViewer::~TkaPageViewer() {
  delete FPages;
  FPages = nullptr;
  // Pages that outlive the viewer forget it.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* page = dynamic_cast<TkaPageViewerPage*>(Controls(i)); page && page->PageViewer == this)
      page->PageViewer = nullptr;
}

void TkaPageViewer::DefinePublished(vcl::TPropertyTable& t) {
  for (const wchar_t* name : {L"Align", L"Font", L"Color"}) t.Publish(name);
  t.Property(L"Animation", &TkaPageViewer::Animation, &TkaPageViewer::SetAnimation);
  // With NoDefault the index is always stored, 0 included.
  t.Property(L"PageIndex", &TkaPageViewer::PageIndex, &TkaPageViewer::SetPageIndex).NoDefault();
  t.Property(L"Pages", &TkaPageViewer::Pages, &TkaPageViewer::SetPages);
  t.Property(L"ActivePage", &TkaPageViewer::ActivePage, &TkaPageViewer::SetActivePage);
  t.Property(L"BGImages", &TkaPageViewer::BGImages, &TkaPageViewer::SetBGImages);
  t.Property(L"ForceControlUpdate", &TkaPageViewer::ForceControlUpdate, &TkaPageViewer::SetForceControlUpdate)
      .NoDefault();
  t.Event(L"OnChangePage", &TkaPageViewer::OnChangePage);
  for (const wchar_t* name :
       {L"Ctl3D", L"DragCursor", L"DragMode", L"Enabled", L"ParentColor", L"ParentCtl3D", L"ParentFont",
        L"ParentShowHint", L"PopupMenu", L"ShowHint", L"TabOrder", L"TabStop", L"Visible", L"OnClick",
        L"OnDblClick", L"OnDragDrop", L"OnDragOver", L"OnEndDrag", L"OnEnter", L"OnExit", L"OnMouseDown",
        L"OnMouseMove", L"OnMouseUp", L"OnStartDrag", L"OnResize", L"OnKeyDown", L"OnKeyPress", L"OnKeyUp"})
    t.Publish(name);
}

void TkaPageViewer::SetAnimation(ka_ani::TkaAnimation* Value) { SetReference(this, FAnimation, Value); }

void TkaPageViewer::SetBGImages(ka_imagelist::TkaImageList* Value) { SetReference(this, FBGImages, Value); }

TkaPageViewerPage* TkaPageViewer::CreatePage() {
  vcl::TCustomForm* form = vcl::GetParentForm(this);
  // The parent form owns the page, and its name is unique within that form. FreeNotification lets
  // Notification clear FActivePage when the page is freed.
  auto* page = new TkaPageViewerPage(form);
  // At run time the page shows only through the switch to it, after the picture of the page
  // before has been taken.
  if (RunsPages(this)) page->SetVisible(false);
  page->SetParent(this);
  page->PageViewer = this;
  page->SetBoundsRect(GetPageBoundsRect());
  page->SetName(GetUniqueName(L"kaPageViewerPage%d", form));
  FreeNotification(page);
  // This shows the page only when an item already holds it; for a new item, SetPage does that
  // later.
  SetActivePage(page);
  return page;
}

int32_t TkaPageViewer::GetPageIndex(TkaPageViewerPage* Value) const {
  // This is a linear search. A null Value matches the first item without a page, which is why
  // SetActivePage skips null.
  for (int i = 0; i < FPages->Count(); ++i)
    if (FPages->GetItem(i)->Page() == Value) return i;
  return -1;
}

void TkaPageViewer::SetActivePage(TkaPageViewerPage* Value) {
  if (Value) SetPageIndex(GetPageIndex(Value));
}

void TkaPageViewer::SetPageIndex(int32_t Value) {
  // An empty collection (Count - 1 = -1) rejects every index.
  if (Value < 0 || Value > FPages->Count() - 1) return;
  const bool animate = !IsDesigning(this) && !IsLoading(this);
  // The animation is passed only at run time outside loading; otherwise nullptr goes to
  // FrozenChange.
  FrozenChange(animate ? FAnimation : nullptr, this, [&] { ShowIndex(Value); }, FForceControlUpdate);
}

void TkaPageViewer::ShowIndex(int32_t Value) {
  TkaPageViewerPage* page = FPages->GetItem(Value)->Page();
  if (Value == FPageIndex) {
    // Pages created hidden at run time are made visible when their index is already current.
    if (page && !page->Visible()) page->SetVisible(true);
    return;
  }
  const int32_t previous = FPageIndex;
  TkaPageViewerPage* shown = FActivePage;
  FPageIndex = Value;
  if (page) {
    // The new page is shown and brought to the front before the old one hides, so the viewer's own
    // background never shows in between.
    page->SetParent(this);
    page->SetVisible(true);
    page->BringToFront();
    FActivePage = page;
    page->SetBounds(page->Left(), page->Top(), page->Width(), page->Height());
  }
  if (previous >= 0 && previous < FPages->Count())
    if (TkaPageViewerPage* old = FPages->GetItem(previous)->Page(); old && old != page) old->SetVisible(false);
  // A page shown last whose item went (its index is no longer the previous one).
  if (shown && shown != page) shown->SetVisible(false);
  // No OnChangePage fires during loading.
  if (!IsLoading(this) && OnChangePage) OnChangePage(this);
}

void TkaPageViewer::ItemRemoving(int32_t Index) {
  // During destruction the indices are left as they are.
  if (IsDestroying(this)) return;
  if (Index < FPageIndex) {
    --FPageIndex;
  } else if (Index == FPageIndex) {
    FPageIndex = -1;
    FRemovedCurrent = Index;
  }
}

void TkaPageViewer::SelectPendingNeighbour() {
  if (FRemovedCurrent < 0) return;
  // Example: three pages, current 2 removed, count now 2, so index 1 is shown. When the last page
  // goes, the index is -1, nothing is shown and FPageIndex stays -1. ShowIndex runs directly, with
  // no transition.
  const int32_t index = std::min(FRemovedCurrent, FPages->Count() - 1);
  FRemovedCurrent = -1;
  if (index >= 0) ShowIndex(index);
}

void TkaPageViewer::Loaded() {
  TCustomControl::Loaded();
  for (int i = 0; i < FPages->Count(); ++i)
    if (TkaPageViewerPage* page = FPages->GetItem(i)->Page()) {
      page->PageViewer = this;
      // After loading, the streamed ActivePage decides which page alone is visible.
      page->SetVisible(page == FActivePage);
    }
}

void TkaPageViewer::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != vcl::opRemove) return;
  if (AComponent == FActivePage) FActivePage = nullptr;
  if (AComponent == FBGImages) FBGImages = nullptr;
  if (AComponent == FAnimation) FAnimation = nullptr;
}

void TkaPageViewer::CreateParams(vcl::TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  RemoveRedrawOnSize(Params);
}

void TkaPageViewer::Paint() {
  // With pages present, the current page covers the viewer; only an empty viewer paints its styled
  // colour.
  if (FPages->Count() != 0) return;
  Canvas()->Brush()->SetColor(ka_utils::GetStyleColor(Color()));
  Canvas()->FillRect(vcl::Rect(0, 0, Width(), Height()));
}

void TkaPageViewer::WMSize(vcl::TMessage& Message) {
  // OnResize may free the viewer.
  const vcl::TFreeWatch self(this);
  TCustomControl::WMSize(Message);
  // A page that is not client-aligned is snapped to the new page rectangle by its SetBounds.
  if (!self.Gone() && FActivePage && FActivePage->Align() != vcl::alClient)
    FActivePage->SetBounds(FActivePage->Left(), FActivePage->Top(), FActivePage->Width(), FActivePage->Height());
}

// Result 1 marks the background as erased, leaving the drawing to Paint and the pages.
void TkaPageViewer::WMEraseBkgnd(vcl::TMessage& Message) { Message.Result = 1; }

void TkaPageViewer::DesignerModified() {
  // There is no design-time test here; Update calls this only at design time.
  vcl::TCustomForm* form = vcl::GetParentForm(this);
  if (form && form->Designer()) form->Designer()->Modified();
}

}  // namespace ka_controls
