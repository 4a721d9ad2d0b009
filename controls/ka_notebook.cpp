// The notebook, its pages and the string-list view of its pages.
#include "controls/ka_notebook.h"

#include <algorithm>

#include "controls/ka_frozen_change.h"
#include "controls/ka_panel.h"
#include "vcl/forms.h"
#include "vcl/free_watch.h"
#include "vcl/scope.h"
#include "vcl/streaming.h"

namespace ka_controls {

namespace {

// The page list keeps pages as components: a page's removal notice arrives when only its
// component part is left.
vcl::TComponent* AsEntry(TkaPage* Page) { return Page; }
TkaPage* PageOf(void* Entry) { return static_cast<TkaPage*>(static_cast<vcl::TComponent*>(Entry)); }

bool IsDesigning(const vcl::TComponent* C) { return C->ComponentState().Contains(vcl::csDesigning); }
bool IsLoading(const vcl::TComponent* C) { return C->ComponentState().Contains(vcl::csLoading); }

}  // namespace

// ---- The pages as a string list ----

// Captions are the strings, pages the objects. The current page follows every reordering, and
// the index moves with insertions and deletions before it, so that exactly the current page is
// shown.
class TkaPageAccess : public vcl::TStrings {
  VCL_CLASS(TkaPageAccess, vcl::TStrings)
 public:
  TkaPageAccess(vcl::TList* APageList, TkaNoteBook* ANotebook) : PageList(APageList), Notebook(ANotebook) {}

  // Frees every page, first to last; no page is current afterwards.
  void Clear() override {
    while (PageList->Count() > 0) delete PageOf(PageList->Items(0));
    Notebook->FPageIndex = -1;
  }
  // When the current page goes, its successor (or else its predecessor) becomes current, in one
  // transition from the page that went.
  void Delete(int Index) override {
    TkaPage* page = PageOf(PageList->Items(Index));
    // The notebook's removal notice takes the page out of the list and shifts the index.
    if (Index != Notebook->FPageIndex) {
      delete page;
    } else if (!Notebook->AnimatedChange([&] {
                 delete page;
                 if (PageList->Count() > 0) Notebook->ShowPage(std::min(Index, PageList->Count() - 1));
               })) {
      return;  // the notebook, and this list with it, was freed during the transition
    }
    Notebook->DesignerModified();
  }
  // The new page becomes current.
  void Insert(int Index, const vcl::String& S) override {
    // The list's own index error, before anything is made.
    if (Index < 0 || Index > PageList->Count())
      throw vcl::EListError(vcl::Format(L"List index out of bounds (%d)", Index));
    auto* page = new TkaPage(Notebook);
    page->SetParent(Notebook);
    page->SetCaption(S);
    PageList->Insert(Index, AsEntry(page));
    if (Index <= Notebook->FPageIndex) ++Notebook->FPageIndex;
    const vcl::TFreeWatch notebook(Notebook);
    Notebook->SetPageIndex(Index);
    if (notebook.Gone()) return;  // freed during the transition, and this list with it
    Notebook->DesignerModified();
  }
  // A real move: the page at CurIndex goes to NewIndex, the ones between close up.
  void Move(int CurIndex, int NewIndex) override {
    if (CurIndex == NewIndex) return;
    void* current = CurrentEntry();
    PageList->Move(CurIndex, NewIndex);
    Follow(current);
  }
  // Exchanges the pages themselves, not only their captions.
  void Exchange(int Index1, int Index2) override {
    void* current = CurrentEntry();
    PageList->Exchange(Index1, Index2);
    Follow(current);
  }

  vcl::TList* PageList;
  TkaNoteBook* Notebook;

 protected:
  vcl::String Get(int Index) const override { return PageOf(PageList->Items(Index))->Caption(); }
  int GetCount() const override { return PageList->Count(); }
  vcl::TObject* GetObject(int Index) const override { return PageOf(PageList->Items(Index)); }
  void Put(int Index, const vcl::String& S) override { PageOf(PageList->Items(Index))->SetCaption(S); }
  void SetUpdateState(bool) override {}

 private:
  void* CurrentEntry() const {
    const int index = Notebook->FPageIndex;
    return index >= 0 && index < PageList->Count() ? PageList->Items(index) : nullptr;
  }
  void Follow(void* Current) {
    if (Current) Notebook->FPageIndex = PageList->IndexOf(Current);
  }
};

// ---- Page ----

TkaPage::TkaPage(vcl::TComponent* AOwner) : TkaBackgroundPage(AOwner) {
  SetControlStyle(ControlStyle() + vcl::TControlStyle{vcl::csAcceptsControls, vcl::csOpaque});
  SetVisible(false);
  SetAlign(vcl::alClient);
}

void TkaPage::DefinePublished(vcl::TPropertyTable& t) {
  t.Publish(L"Color");
  t.Publish(L"BGImageIndex");
  t.Publish(L"BGDrawType");
  t.Publish(L"Caption");
  // Size, visibility and tab order follow from the alignment and the notebook's page index.
  t.Publish(L"Height").Stored(false);
  t.Publish(L"TabOrder").Stored(false);
  t.Publish(L"Visible").Stored(false);
  t.Publish(L"Width").Stored(false);
}

TkaNoteBook* TkaPage::Notebook() const { return dynamic_cast<TkaNoteBook*>(Owner()); }

ka_imagelist::TkaImageList* TkaPage::BGImageList() const {
  TkaNoteBook* notebook = Notebook();
  return notebook ? notebook->BGImageList() : nullptr;
}

void TkaPage::ReadState(vcl::TReader* Reader) {
  if (auto* notebook = dynamic_cast<TkaNoteBook*>(Reader->Parent())) notebook->FPageList.Add(AsEntry(this));
  TCustomControl::ReadState(Reader);
}

void TkaPage::CreateParams(vcl::TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  RemoveRedrawOnSize(Params);
}

void TkaPage::WndProc(vcl::TMessage& Message) {
  // At run time a click on the page's empty area reaches the notebook.
  if (Message.Msg == WM_NCHITTEST && !IsDesigning(this)) {
    Message.Result = HTTRANSPARENT;
    return;
  }
  TCustomControl::WndProc(Message);
}

void TkaPage::WMSize(vcl::TMessage& Message) {
  // OnResize may free the page.
  const vcl::TFreeWatch self(this);
  TCustomControl::WMSize(Message);
  if (!self.Gone()) Repaint();
}

// ---- Notebook ----

TkaNoteBook::TkaNoteBook(vcl::TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(Left(), Top(), 150, 150);
  FAccess = new TkaPageAccess(&FPageList, this);
  FPageIndex = -1;
  FAccess->Add(L"Default");
  SetPageIndex(0);
  SetComponentStyle(ComponentStyle() - vcl::TComponentStyle{vcl::csInheritable});
  vcl::RegisterClass(TkaPage::StaticClass());
}

TkaNoteBook::~TkaNoteBook() {
  delete FAccess;
  FAccess = nullptr;
  // The pages go while the list that names them still exists.
  while (FPageList.Count() > 0) delete PageOf(FPageList.Last());
}

void TkaNoteBook::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"Animation", &TkaNoteBook::Animation, &TkaNoteBook::SetAnimation);
  t.Property(L"ForceControlUpdate", &TkaNoteBook::ForceControlUpdate, &TkaNoteBook::SetForceControlUpdate).NoDefault();
  t.Property(L"BGImageList", &TkaNoteBook::BGImageList, &TkaNoteBook::SetBGImageList);
  t.Property(L"ActivePage", &TkaNoteBook::GetActivePage, &TkaNoteBook::SetActivePage).Stored(false);
  for (const wchar_t* name : {L"Align", L"Color", L"Ctl3D", L"DragCursor", L"DragMode", L"Font", L"Enabled"})
    t.Publish(name);
  t.Property(L"PageIndex", &TkaNoteBook::PageIndex, &TkaNoteBook::SetPageIndex).Default(0);
  t.Property(L"Pages", &TkaNoteBook::Pages, &TkaNoteBook::SetPages).Stored(false);
  for (const wchar_t* name :
       {L"ParentColor", L"ParentCtl3D", L"ParentFont", L"ParentShowHint", L"PopupMenu", L"ShowHint",
        L"TabOrder", L"TabStop", L"Visible", L"OnClick", L"OnDblClick", L"OnDragDrop", L"OnDragOver",
        L"OnEndDrag", L"OnEnter", L"OnExit", L"OnMouseDown", L"OnMouseMove", L"OnMouseUp"})
    t.Publish(name);
  t.Event(L"OnPageChanged", &TkaNoteBook::OnPageChanged);
  t.Publish(L"OnStartDrag");
}

void TkaNoteBook::SetAnimation(ka_ani::TkaAnimation* Value) { SetReference(this, FAnimation, Value); }

void TkaNoteBook::SetBGImageList(ka_imagelist::TkaImageList* Value) { SetReference(this, FBGImageList, Value); }

vcl::String TkaNoteBook::GetActivePage() const {
  // The object inspector reads this while no page is current.
  if (FPageIndex < 0 || FPageIndex >= FPageList.Count()) return vcl::String();
  return FAccess->Strings(FPageIndex);
}

void TkaNoteBook::SetActivePage(const vcl::String& Value) { SetPageIndex(FAccess->IndexOf(Value)); }

void TkaNoteBook::SetPages(vcl::TStrings* Value) { FAccess->Assign(Value); }

TkaPage* TkaNoteBook::GetPage(int32_t Index) const { return PageOf(FPageList.Items(Index)); }

void TkaNoteBook::InvalidatePage(int32_t Index) { GetPage(Index)->Invalidate(); }

void TkaNoteBook::SetPageIndex(int32_t Value) {
  if (IsLoading(this)) {
    FPageIndex = Value;
    return;
  }
  AnimatedChange([&] { ShowPage(Value); });
}

bool TkaNoteBook::AnimatedChange(const std::function<void()>& Change) {
  return FrozenChange(IsDesigning(this) ? nullptr : FAnimation, this, Change, FForceControlUpdate);
}

void TkaNoteBook::ShowPage(int32_t Value) {
  if (Value == FPageIndex || Value < 0 || Value >= FPageList.Count()) return;
  vcl::TCustomForm* form = vcl::GetParentForm(this);
  // Focus leaves the page that is about to hide.
  if (form && form->ActiveControl() && ContainsControl(form->ActiveControl()) && CanFocus())
    form->SetActiveControl(this);
  TkaPage* page = GetPage(Value);
  page->BringToFront();
  page->SetVisible(true);
  page->SetAlign(vcl::alClient);
  if (FPageIndex >= 0 && FPageIndex < FPageList.Count()) GetPage(FPageIndex)->SetVisible(false);
  FPageIndex = Value;
  if (form && form->ActiveControl() == this) SelectFirst();
  if (OnPageChanged) OnPageChanged(this);
}

void TkaNoteBook::ShowControl(vcl::TControl* AControl) {
  auto* component = static_cast<vcl::TComponent*>(AControl);
  const int index = FPageList.IndexOf(component);
  if (index >= 0) {
    SetPageIndex(index);
    return;
  }
  TCustomControl::ShowControl(AControl);
}

void TkaNoteBook::GetChildren(vcl::TGetChildProc Proc, vcl::TComponent*) {
  for (int i = 0; i < FPageList.Count(); ++i) Proc(GetPage(i));
}

void TkaNoteBook::ReadState(vcl::TReader* Reader) {
  FAccess->Clear();
  // A stored index of 0 is the default and not written.
  FPageIndex = 0;
  TCustomControl::ReadState(Reader);
  if (FPageIndex >= 0 && FPageIndex < FPageList.Count()) {
    TkaPage* page = GetPage(FPageIndex);
    page->BringToFront();
    page->SetVisible(true);
    page->SetAlign(vcl::alClient);
  } else {
    FPageIndex = -1;
  }
}

void TkaNoteBook::Loaded() {
  TCustomControl::Loaded();
  NotebookHandlesNeeded(this);
}

void TkaNoteBook::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != vcl::opRemove) return;
  if (AComponent == FBGImageList) FBGImageList = nullptr;
  if (AComponent == FAnimation) FAnimation = nullptr;
  // A page freed in any way leaves the list; the pages after it move up.
  const int index = FPageList.IndexOf(AComponent);
  if (index < 0) return;
  FPageList.Delete(index);
  if (index < FPageIndex) --FPageIndex;
  else if (index == FPageIndex) FPageIndex = -1;
}

void TkaNoteBook::CreateParams(vcl::TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;
  RemoveRedrawOnSize(Params);
}

void TkaNoteBook::Paint() {
  if (!IsDesigning(this) || FPageIndex != -1) return;
  vcl::TCanvas* c = Canvas();
  c->Pen()->SetStyle(vcl::psDash);
  c->Brush()->SetStyle(vcl::bsClear);
  c->Rectangle(0, 0, Width(), Height());
}

void TkaNoteBook::WMEraseBkgnd(vcl::TMessage& Message) { Message.Result = 1; }

void TkaNoteBook::DesignerModified() {
  if (!IsDesigning(this)) return;
  vcl::TCustomForm* form = vcl::GetParentForm(this);
  if (form && form->Designer()) form->Designer()->Modified();
}

void NotebookHandlesNeeded(TkaNoteBook* Notebook) {
  if (!Notebook) return;
  for (int i = 0; i < Notebook->PageCount(); ++i) {
    TkaPage* page = Notebook->GetPage(i);
    page->DisableAlign();
    vcl::ScopeExit realign([page] {
      page->EnableAlign();
      page->Realign();
    });
    page->HandleNeeded();
    page->SetControlState(page->ControlState() - vcl::TControlState{vcl::csAlignmentNeeded});
  }
}

}  // namespace ka_controls
