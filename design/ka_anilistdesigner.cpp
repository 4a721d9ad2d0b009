// The animation list editor window and its component editor.
#include "design/ka_anilistdesigner.h"

#include <memory>
#include <utility>

#include "design/ka_anidesignerform.h"
#include "design/ka_formres.h"
#include "vcl/sysutils.h"

namespace ka_anilistdesigner {

namespace {

bool Contains(ka_ani::TkaAnimationList* List, ka_ani::TkaAnimation* Item) {
  for (int i = 0; i < List->Count(); ++i)
    if (List->GetItem(i) == Item) return true;
  return false;
}

}  // namespace

// ---- The window --------------------------------------------------------------------------------

TkaAniListDesignerForm::TkaAniListDesignerForm() : vcl::TForm(vcl::Application) {
  ka_formres::RegisterHandlers<TkaAniListDesignerForm>(this, {
      {L"FormActivate", &TkaAniListDesignerForm::DoActivate},
      {L"AddButtonClick", &TkaAniListDesignerForm::DoAddButtonClick},
      {L"DeleteButtonClick", &TkaAniListDesignerForm::DoDeleteButtonClick},
      {L"ListClick", &TkaAniListDesignerForm::DoListClick},
      {L"ListDblClick", &TkaAniListDesignerForm::DoListDblClick},
  });
  RegisterMethod<vcl::TCloseEvent>(L"FormClose", [this](vcl::TObject* s, vcl::TCloseAction& a) { DoClose(s, a); });
  ka_formres::LoadFormResource(this);
  FToolbar = ka_formres::FormComponent<vcl::TPanel>(this, L"Toolbar");
  FAddButton = ka_formres::FormComponent<vcl::TSpeedButton>(this, L"AddButton");
  FDeleteButton = ka_formres::FormComponent<vcl::TSpeedButton>(this, L"DeleteButton");
  FList = ka_formres::FormComponent<vcl::TListBox>(this, L"List");
}

// Freed by other means than closing (the application ending, say), the window must not stay the
// animations' rename handler.
TkaAniListDesignerForm::~TkaAniListDesignerForm() { DetachItems(); }

void TkaAniListDesignerForm::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == vcl::opRemove && AComponent == FAnimationList && FAnimationList) {
    // The list has freed its animations already: nothing of it may be touched any more.
    FAnimationList = nullptr;
    delete this;
  }
}

void TkaAniListDesignerForm::BuildAniList() {
  FList->Items()->Clear();
  for (int i = 0; i < FAnimationList->Count(); ++i) {
    ka_ani::TkaAnimation* item = FAnimationList->GetItem(i);
    item->OnInternalChange = [this](vcl::TObject* s) { DoItemChange(s); };
    FList->Items()->Add(item->Name());
  }
}

void TkaAniListDesignerForm::DetachItems() {
  if (!FAnimationList) return;
  for (int i = 0; i < FAnimationList->Count(); ++i) FAnimationList->GetItem(i)->OnInternalChange = nullptr;
}

// With a designer, its unique name for the class. Without one, the class name and a random number
// below 100; where a component of the owner has that name already, the next free number after it,
// so that a new animation never fails to get a name.
vcl::String TkaAniListDesignerForm::UniqueName(vcl::TComponent* Component) {
  if (FDesigner) return FDesigner->UniqueName(Component->ClassName());
  vcl::TComponent* owner = Component->Owner();
  for (int number = vcl::Random(100);; ++number) {
    vcl::String name = Component->ClassName() + vcl::IntToStr(number);
    if (!owner || !owner->FindComponent(name)) return name;
  }
}

ka_ani::TkaAnimation* TkaAniListDesignerForm::SelectedRowItem() {
  const int row = FList->ItemIndex();
  if (row < 0 || row >= FAnimationList->Count()) return nullptr;
  return FAnimationList->GetItem(row);
}

void TkaAniListDesignerForm::DoClose(vcl::TObject*, vcl::TCloseAction& Action) {
  if (FDesigner) FDesigner->Modified();
  DetachItems();
  Action = vcl::caFree;
}

void TkaAniListDesignerForm::DoActivate(vcl::TObject*) {}

void TkaAniListDesignerForm::DoAddButtonClick(vcl::TObject*) {
  auto item = std::make_unique<ka_ani::TkaAnimation>(FAnimationList->Owner());
  // An animation that cannot be named is freed: it would stay on the form outside the list.
  item->SetName(UniqueName(item.get()));
  FSelected = item.release();
  FAnimationList->Insert(FSelected);
  BuildAniList();
  FList->SetItemIndex(FList->Count() - 1);
}

void TkaAniListDesignerForm::DoDeleteButtonClick(vcl::TObject*) {
  // Compared by address only: an animation destroyed elsewhere is no longer in the list.
  if (!FSelected || !Contains(FAnimationList, FSelected)) return;
  const int save_index = FList->ItemIndex();
  FAnimationList->Remove(FSelected);
  delete FSelected;
  FSelected = nullptr;
  BuildAniList();
  FList->SetItemIndex(save_index >= 1 ? save_index - 1 : 0);
  if (FAnimationList->Count() > 0 && FList->ItemIndex() >= 0) FSelected = FAnimationList->GetItem(FList->ItemIndex());
}

void TkaAniListDesignerForm::DoListClick(vcl::TObject*) {
  ka_ani::TkaAnimation* item = SelectedRowItem();
  if (!item) return;
  FSelected = item;
  if (FDesigner) FDesigner->SelectComponent(FSelected);
}

void TkaAniListDesignerForm::DoListDblClick(vcl::TObject*) {
  ka_ani::TkaAnimation* item = SelectedRowItem();
  if (!item) return;
  FSelected = item;
  ka_anidesignerform::ShowDesignerForm(FSelected);
  if (FDesigner) {
    FDesigner->SelectComponent(nullptr);
    FDesigner->SelectComponent(FSelected);
  }
}

void TkaAniListDesignerForm::DoItemChange(vcl::TObject*) {
  const int save_index = FList->ItemIndex();
  BuildAniList();
  FList->SetItemIndex(save_index);
}

void ShowAniListDesignerForm(ka_ani::TkaAnimationList* AAnimationList, vcl::IDesigner* ADesigner) {
  for (int i = 0; i < vcl::Screen->FormCount(); ++i) {
    auto* open = dynamic_cast<TkaAniListDesignerForm*>(vcl::Screen->Forms(i));
    if (!open || open->FAnimationList != AAnimationList) continue;
    open->Show();
    if (open->WindowState() == vcl::wsMinimized) open->SetWindowState(vcl::wsNormal);
    return;
  }
  auto form = std::make_unique<TkaAniListDesignerForm>();
  form->FDesigner = ADesigner;
  form->FSelected = nullptr;
  form->FAnimationList = AAnimationList;
  AAnimationList->FreeNotification(form.get());
  form->SetCaption(L"Editing component -" + AAnimationList->Name());
  form->BuildAniList();
  form->Show();
  form.release();
}

// ---- The component editor ----------------------------------------------------------------------

void TkaAnimationListEditor::Edit() {
  if (Component()) ShowAniListDesignerForm(dynamic_cast<ka_ani::TkaAnimationList*>(Component()), Designer());
}

void TkaAnimationListEditor::ExecuteVerb(int Index) {
  if (Index == 0) Edit();
}

vcl::String TkaAnimationListEditor::GetVerb(int Index) { return Index == 0 ? L"Edit..." : L""; }

int TkaAnimationListEditor::GetVerbCount() { return 1; }

}  // namespace ka_anilistdesigner
