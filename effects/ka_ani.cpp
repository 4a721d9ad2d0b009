// TkaAnimation as a component (settings, names, images, list membership) and TkaAnimationList.
// The freeze is laid and lifted in ka_ani_freeze.cpp, transitions are played in ka_ani_execute.cpp.
#include "effects/ka_ani.h"

namespace ka_ani {

std::function<void(TkaAnimation* Animation)> ShowDesignerProc;

// ---- TkaAnimation ------------------------------------------------------------------------------

TkaAnimation::TkaAnimation(vcl::TComponent* AOwner) : inherited(AOwner) {}

TkaAnimation::~TkaAnimation() {
  StopTransition();
  ReleaseFreeze();
  if (FParent) FParent->Remove(this);
}

void TkaAnimation::DefinePublished(vcl::TPropertyTable& t) {
  t.Event(L"OnStart", &TkaAnimation::OnStart);
  t.Event(L"OnFinish", &TkaAnimation::OnFinish);
}

void TkaAnimation::Assign(vcl::TPersistent* Source) { inherited::Assign(Source); }

void TkaAnimation::SetName(const String& NewName) {
  inherited::SetName(NewName);
  if (OnInternalChange) OnInternalChange(this);
}

void TkaAnimation::SetDestImage(ka_bitmap::TkaBitmap* Value) {
  FDestImage = Value;
  if (Value) Value->SetAlpha(255);
}

void TkaAnimation::SetSourceImage(ka_bitmap::TkaBitmap* Value) {
  FSourceImage = Value;
  if (Value) Value->SetAlpha(255);
}

bool TkaAnimation::IsControlFrozen(vcl::TControl*) const { return FFreezedControl != nullptr; }

void TkaAnimation::ShowDesigner() {
  if (ShowDesignerProc) ShowDesignerProc(this);
}

vcl::TComponent* TkaAnimation::GetParentComponent() const { return FParent; }

void TkaAnimation::SetParentComponent(vcl::TComponent* Value) {
  if (FParent) FParent->Remove(this);
  if (auto* list = dynamic_cast<TkaAnimationList*>(Value)) list->Insert(this);
}

// ---- TkaAnimationList --------------------------------------------------------------------------

TkaAnimationList::TkaAnimationList(vcl::TComponent* AOwner) : inherited(AOwner) {}

TkaAnimationList::~TkaAnimationList() {
  // Each animation leaves the list in its own destructor.
  while (FAnimationList.Count() > 0) delete static_cast<TkaAnimation*>(FAnimationList.Last());
}

void TkaAnimationList::Insert(TkaAnimation* Item) {
  // An animation is in one list, once: the list frees it, so a second entry would free it twice.
  if (!Item || Item->FParent == this) return;
  if (Item->FParent) Item->FParent->Remove(Item);
  Item->FParent = this;
  FAnimationList.Add(Item);
}

void TkaAnimationList::Remove(TkaAnimation* Item) {
  if (!Item || Item->FParent != this) return;
  Item->FParent = nullptr;
  FAnimationList.Remove(Item);
}

TkaAnimation* TkaAnimationList::GetItem(int Index) const {
  return static_cast<TkaAnimation*>(FAnimationList.Items(Index));
}

void TkaAnimationList::GetChildren(vcl::TGetChildProc Proc, vcl::TComponent* Root) {
  for (int i = 0; i < FAnimationList.Count(); ++i) Proc(GetItem(i));
  inherited::GetChildren(Proc, Root);
}

// ---- Unit start-up -----------------------------------------------------------------------------

// The list is registered too: form files find their classes only through the registry.
void Initialize() { vcl::RegisterClasses({TkaAnimation::StaticClass(), TkaAnimationList::StaticClass()}); }

void Finalize() {}

}  // namespace ka_ani
