// Class references, persistent objects and components.
#include "vcl/classes.h"

#include <algorithm>

namespace vcl {

// --- TMetaClass, TObject ---

bool TMetaClass::InheritsFrom(const TMetaClass* ancestor) const {
  // Walks up through ClassParent until the root's null parent; a class also counts as inheriting
  // from itself.
  for (const TMetaClass* c = this; c; c = c->ClassParent())
    if (c == ancestor) return true;
  return false;
}

TObject* TMetaClass::Create() const {
  // factory_ is null for abstract classes and for those without a default constructor, which
  // includes components.
  if (!factory_) throw EInvalidOperation(L"Cannot create an instance of " + ClassName() + L" without an owner");
  return factory_();
}

TComponent* TMetaClass::Create(TComponent* owner) const {
  // owned_factory_ serves both components and collection items, so the ancestry test keeps an item
  // class from being built with a component as its owner.
  if (!owned_factory_ || !InheritsFrom(TComponent::StaticClass()))
    throw EInvalidOperation(L"Cannot create an instance of " + ClassName() + L" as a component");
  return static_cast<TComponent*>(owned_factory_(owner));
}

TCollectionItem* TMetaClass::CreateItem(TCollection* collection) const {
  if (!owned_factory_ || !InheritsFrom(TCollectionItem::StaticClass()))
    throw EInvalidOperation(L"Cannot create an instance of " + ClassName() + L" as a collection item");
  return static_cast<TCollectionItem*>(owned_factory_(collection));
}

TClass TObject::StaticClass() {
  // The root metaclass has no parent, no factories and no published declarations; being
  // constant-initialised, every caller gets the same object.
  static constexpr TMetaClass meta(L"TObject", nullptr, nullptr, nullptr, nullptr);
  return &meta;
}

// --- TPersistent ---

void TPersistent::Assign(TPersistent* Source) {
  // AssignError never returns, so a null Source never reaches the next line.
  if (!Source) AssignError(nullptr);
  // Double dispatch: the source's AssignTo decides, and the base AssignTo reports the failure.
  Source->AssignTo(this);
}

// Calls the error on Dest with this as source, so the message reads "Cannot assign a <this class>
// to a <Dest class>".
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  const String source_name = Source ? Source->ClassName() : String(L"nil");
  throw EConvertError(L"Cannot assign a " + source_name + L" to a " + ClassName());
}

void TPersistent::DefineProperties(TFiler*) {}

String TPersistent::GetNamePath() {
  // Only objects that know their place in a form have a path; the base has its class name.
  return ClassName();
}

// --- TComponent ---

TComponent::TComponent(TComponent* AOwner) {
  // InsertComponent validates the container and the name before listing this component, so a
  // refusal throws out of the constructor.
  if (AOwner) AOwner->InsertComponent(this);
}

// Marks this component and everything it owns csDestroying before any destructor runs.
void TComponent::operator delete(TComponent* p, std::destroying_delete_t) {
  p->Destroying();
  // Taken before the destructor: p may point into the object, and only the live object's dynamic
  // type gives the start of its memory.
  void* memory = dynamic_cast<void*>(p);
  p->~TComponent();
  ::operator delete(memory);
}

// A plain new and delete pair, so memory from a constructor that throws is freed without running
// Destroying or a destructor.
void* TComponent::operator new(std::size_t size) { return ::operator new(size); }
void TComponent::operator delete(void* p) { ::operator delete(p); }

TComponent::~TComponent() {
  // Returns at once when the destroying delete has already marked this component.
  Destroying();
  // Everyone who asked to hear of our end, latest first; each answer removes the link both ways.
  while (!free_notifies_.empty()) {
    TComponent* other = free_notifies_.back();
    // Popped before the call: the other's Notification removes the link both ways, and by then
    // this entry is already gone.
    free_notifies_.pop_back();
    other->Notification(this, opRemove);
  }
  // Owned components go first, while this component is still listed by its owner.
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) throw EListError(Format(L"List index out of bounds (%d)", Index));
  return components_[Index];
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  const auto& list = owner_->components_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int Value) {
  if (!owner_) return;
  auto& list = owner_->components_;
  const int count = static_cast<int>(list.size());
  const int current = ComponentIndex();
  // Clamped: with three components, 7 becomes 2 and -1 becomes 0.
  if (Value < 0) Value = 0;
  if (Value >= count) Value = count - 1;
  if (Value == current) return;
  // Erase, then insert at the final index: with [A,B,C], moving A to 2 gives [B,C], then [B,C,A].
  list.erase(list.begin() + current);
  list.insert(list.begin() + Value, this);
}

TComponent* TComponent::FindComponent(const String& AName) const {
  if (AName.empty() || names_.empty()) return nullptr;
  // Names are indexed in upper case, so a lookup in any case finds the component.
  const auto it = names_.find(UpperCase(AName));
  return it == names_.end() ? nullptr : it->second;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // Both checks come before Insert, so a refusal leaves the lists unchanged; ValidateContainer
  // asks this prospective owner's ValidateInsert.
  AComponent->ValidateContainer(this);
  ValidateRename(AComponent, L"", AComponent->name_);
  Insert(AComponent);
  // A component added to a designed owner is marked designing, together with what it owns.
  if (state_.Contains(csDesigning)) AComponent->SetDesigning(true);
  // Told after Insert, so handlers already see the new component as owned.
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  // Told before Remove, so handlers still find the component among the owned ones.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  ValidateInsert(AComponent);
  components_.push_back(AComponent);
  AComponent->owner_ = this;
  if (!AComponent->name_.empty()) names_[UpperCase(AComponent->name_)] = AComponent;
}

void TComponent::Remove(TComponent* AComponent) {
  // Latest first: owners free their components from the last one.
  auto it = std::find(components_.rbegin(), components_.rend(), AComponent);
  // std::next(it).base() is the forward iterator to the element the reverse iterator found.
  if (it != components_.rend()) components_.erase(std::next(it).base());
  AComponent->owner_ = nullptr;
  if (!AComponent->name_.empty()) UnindexName(AComponent);
}

void TComponent::UnindexName(TComponent* AComponent) {
  const auto it = names_.find(UpperCase(AComponent->name_));
  // Only this component's own entry is dropped, never another's entry under the same name.
  if (it != names_.end() && it->second == AComponent) names_.erase(it);
}

void TComponent::ChangeName(const String& NewName) {
  // The old name is unindexed before the change and the new one indexed after it; an empty name is
  // never indexed.
  if (owner_ && !name_.empty()) owner_->UnindexName(this);
  name_ = NewName;
  if (owner_ && !name_.empty()) owner_->names_[UpperCase(name_)] = this;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // Detach first so the child's destructor does not look for us, but tell the others.
    RemoveComponent(last);
    // Goes through the destroying delete, so the child's tree is marked before its destructors
    // run.
    delete last;
  }
}

void TComponent::Destroying() {
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  // The guard above stops this recursion from marking a tree twice.
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::SetName(const String& NewName) {
  if (name_ == NewName) return;
  // An empty name is allowed and leaves the component unnamed.
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(Format(L"'%s' is not a valid component name", NewName));
  // Without an owner, ValidateRename returns at once for a null component, so any valid identifier
  // is accepted.
  if (owner_) owner_->ValidateRename(this, name_, NewName);
  else ValidateRename(nullptr, name_, NewName);
  ChangeName(NewName);
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
  // Changing only the case of a name, as "button1" to "Button1", is not taken as a clash with
  // itself.
  if (!AComponent || SameText(CurName, NewName)) return;
  TComponent* other = FindComponent(NewName);
  if (other && other != AComponent) throw EComponentError(Format(L"A component named %s already exists", NewName));
}

void TComponent::ValidateInsert(TComponent*) {}
void TComponent::ValidateContainer(TComponent* AComponent) { AComponent->ValidateInsert(this); }

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  SetStateFlag(csDesigning, Value);
  if (SetChildren)
    for (TComponent* c : components_) c->SetDesigning(Value, true);
}

void TComponent::SetSubComponent(bool IsSubComponent) {
  if (IsSubComponent) style_.Include(csSubComponent);
  else style_.Exclude(csSubComponent);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // Components of the same owner get no direct link; they hear of each other through that owner's
  // Notification. The duplicate check ends the mutual call: the second call finds the link already
  // made.
  if (!owner_ || AComponent->owner_ != owner_) {
    if (std::find(free_notifies_.begin(), free_notifies_.end(), AComponent) == free_notifies_.end()) {
      free_notifies_.push_back(AComponent);
      AComponent->FreeNotification(this);
    }
  }
  // Either may be the one referred to: a component's setter may ask either way round.
  state_.Include(csFreeNotification);
  AComponent->state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  // Latest first: links usually end in the reverse order of their making.
  auto it = std::find(free_notifies_.rbegin(), free_notifies_.rend(), AComponent);
  if (it != free_notifies_.rend()) free_notifies_.erase(std::next(it).base());
}

bool TComponent::TellsComponentsOf(TComponent* AComponent) const {
  // For example, while loading, a removal of a component without csFreeNotification gives false,
  // and the owned components are not told.
  return !(state_.Contains(csLoading) || state_.Contains(csDestroying)) ||
         (AComponent && AComponent->state_.Contains(csFreeNotification));
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // Dropping the link first means the departing component will not be told of this one again
  // later.
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  if (!TellsComponentsOf(AComponent)) return;
  // Latest first, by index: a handler may free components (those not told yet move down, and one
  // told may be told twice) or add some (after the index, not told), and no copy of the list is
  // made or searched for each of them.
  for (size_t i = components_.size(); i-- > 0;) {
    components_[i]->Notification(AComponent, Operation);
    // If a handler shrinks the list, i is clamped. With five components, at i=4 a handler frees
    // components 4 and 3, i becomes 3, and the next test yields 2.
    i = std::min(i, components_.size());
  }
}

void TComponent::GetChildren(TGetChildProc, TComponent*) {}
TComponent* TComponent::GetChildOwner() { return nullptr; }
TComponent* TComponent::GetChildParent() { return this; }

void TComponent::SetChildOrder(TComponent*, int) {}
void TComponent::SetParentComponent(TComponent*) {}

// Clearing csLoading makes TellsComponentsOf report every insertion and removal again.
void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::Updating() { state_.Include(csUpdating); }
void TComponent::Updated() { state_.Exclude(csUpdating); }

String TComponent::EventHandlerName(const String& PropName) const {
  for (const auto& [prop, handler] : event_names_)
    if (SameText(prop, PropName)) return handler;
  return {};
}

void TComponent::SetEventHandlerName(const String& PropName, const String& HandlerName) {
  for (auto it = event_names_.begin(); it != event_names_.end(); ++it)
    if (SameText(it->first, PropName)) {
      // Returns right after erase, so the invalidated iterator is never advanced. An empty handler
      // name deletes the entry.
      if (HandlerName.empty()) event_names_.erase(it);
      else it->second = HandlerName;
      return;
    }
  // A new entry is made only for a non-empty handler name.
  if (!HandlerName.empty()) event_names_.emplace_back(PropName, HandlerName);
}

const std::any* TComponent::FindMethod(const String& MethodName) const {
  for (const auto& [name, handler] : methods_)
    if (SameText(name, MethodName)) return &handler;
  return nullptr;
}

void TComponent::SetMethod(const String& MethodName, std::any Handler) {
  for (auto& [name, handler] : methods_)
    if (SameText(name, MethodName)) {
      handler = std::move(Handler);
      return;
    }
  methods_.emplace_back(MethodName, std::move(Handler));
}

// --- Resources of this library ---

HINSTANCE HInstance() {
  HMODULE module = nullptr;
  // FROM_ADDRESS with this function's own address finds the module holding this code;
  // UNCHANGED_REFCOUNT leaves nothing to release.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&HInstance), &module);
  return module;
}

String LoadStr(UINT Ident) {
  // Tries the library's module first, then the program's executable.
  for (HINSTANCE module : {HInstance(), GetModuleHandleW(nullptr)}) {
    const wchar_t* text = nullptr;
    // A buffer size of 0 asks for a pointer into the resource itself (not null-terminated).
    const int length = module ? LoadStringW(module, Ident, reinterpret_cast<LPWSTR>(&text), 0) : 0;
    // The length is passed because the resource text has no terminator.
    if (length > 0 && text) return String(text, static_cast<size_t>(length));
  }
  return {};
}

TShiftState KeyboardShiftState() {
  TShiftState shift;
  // GetKeyState sets the high bit, making the short negative, when the key was down as the current
  // message was sent.
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  return shift;
}

}  // namespace vcl
