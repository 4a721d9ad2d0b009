// Component model: class references, ownership, names, notifications, Assign dispatch.
#include <gtest/gtest.h>

#include "vcl/classes.h"

using namespace vcl;

namespace {

// Records the notifications it receives and keeps one reference that must never dangle.
class TWatcher : public TComponent {
  VCL_CLASS(TWatcher, TComponent)
 public:
  explicit TWatcher(TComponent* AOwner) : TComponent(AOwner) {}
  void SetTarget(TComponent* Value) {
    target = Value;
    if (Value) Value->FreeNotification(this);
  }
  TComponent* target = nullptr;
  std::vector<std::pair<TComponent*, TOperation>> seen;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    seen.emplace_back(AComponent, Operation);
    if (Operation == opRemove && AComponent == target) target = nullptr;
  }
};

class TSpecialWatcher : public TWatcher {
  VCL_CLASS(TSpecialWatcher, TWatcher)
 public:
  using TWatcher::TWatcher;
};

// Counts its destruction and records whether it was marked as being destroyed by then.
class TDestructionProbe : public TComponent {
  VCL_CLASS(TDestructionProbe, TComponent)
 public:
  TDestructionProbe(TComponent* AOwner, int* counter) : TComponent(AOwner), counter_(counter) {}
  ~TDestructionProbe() override {
    ++*counter_;
    if (report) *report = ComponentState().Contains(csDestroying);
  }
  bool* report = nullptr;

 private:
  int* counter_;
};

// Knows how to copy itself to and from a watcher-like Value holder.
class TValue : public TPersistent {
  VCL_CLASS(TValue, TPersistent)
 public:
  int value = 0;
  void Assign(TPersistent* Source) override {
    if (auto* v = dynamic_cast<TValue*>(Source)) value = v->value;
    else TPersistent::Assign(Source);
  }
};

class TOther : public TPersistent {
  VCL_CLASS(TOther, TPersistent)
 public:
  int copied = -1;
  void AssignTo(TPersistent* Dest) override {
    if (auto* v = dynamic_cast<TValue*>(Dest)) v->value = 99;
    else TPersistent::AssignTo(Dest);
  }
};

}  // namespace

TEST(ClassReferences, NameInheritanceAndVirtualCreate) {
  TClass cls = TSpecialWatcher::StaticClass();
  EXPECT_EQ(cls->ClassName(), L"TSpecialWatcher");
  EXPECT_TRUE(cls->InheritsFrom(TWatcher::StaticClass()));
  EXPECT_TRUE(cls->InheritsFrom(TObject::StaticClass()));
  EXPECT_FALSE(TWatcher::StaticClass()->InheritsFrom(cls));
  EXPECT_EQ(cls->ClassParent(), TWatcher::StaticClass());

  TComponent owner(nullptr);
  TComponent* made = cls->Create(&owner);
  EXPECT_EQ(made->ClassType(), cls);
  EXPECT_NE(dynamic_cast<TSpecialWatcher*>(made), nullptr);
  EXPECT_EQ(made->Owner(), &owner);
  TObject* value = TValue::StaticClass()->Create();
  EXPECT_EQ(value->ClassName(), L"TValue");
  delete value;
  // A component class cannot be made without an owner argument, a plain class not as a component.
  EXPECT_THROW(cls->Create(), EInvalidOperation);
  EXPECT_THROW(TValue::StaticClass()->Create(&owner), EInvalidOperation);
  EXPECT_THROW(TStrings::StaticClass()->Create(), EInvalidOperation);  // abstract
}

TEST(ClassRegistry, RegisterFindAndDuplicates) {
  RegisterClasses({TWatcher::StaticClass(), TSpecialWatcher::StaticClass()});
  RegisterClass(TWatcher::StaticClass());  // again: no error
  EXPECT_EQ(GetClass(L"twatcher"), TWatcher::StaticClass());
  EXPECT_EQ(FindClass(L"TSpecialWatcher"), TSpecialWatcher::StaticClass());
  EXPECT_EQ(GetClass(L"TNoSuch"), nullptr);
  try {
    FindClass(L"TNoSuch");
    ADD_FAILURE();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), L"Class TNoSuch not found");
  }
  UnRegisterClass(TSpecialWatcher::StaticClass());
  EXPECT_EQ(GetClass(L"TSpecialWatcher"), nullptr);
}

TEST(Components, OwnerFreesWhatItOwnsAndTellsTheOthers) {
  int destroyed = 0;
  auto* owner = new TComponent(nullptr);
  auto* watcher = new TWatcher(owner);
  auto* a = new TDestructionProbe(owner, &destroyed);
  auto* b = new TDestructionProbe(owner, &destroyed);
  EXPECT_EQ(owner->ComponentCount(), 3);
  EXPECT_EQ(b->ComponentIndex(), 2);
  ASSERT_EQ(watcher->seen.size(), 2u);
  EXPECT_EQ(watcher->seen[0], std::make_pair<TComponent*>(a, opInsert));

  const auto a_address = reinterpret_cast<uintptr_t>(a);
  delete a;
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(watcher->seen.back().first), a_address);
  EXPECT_EQ(watcher->seen.back().second, opRemove);
  EXPECT_THROW(owner->Components(2), EListError);

  bool b_marked = false;
  b->report = &b_marked;
  delete owner;
  EXPECT_EQ(destroyed, 2);
  EXPECT_TRUE(b_marked);  // the owner marked what it owns before freeing it
}

TEST(Components, DeleteMarksDestroyingBeforeTheDescendantsDestructor) {
  int destroyed = 0;
  bool marked = false;
  auto* owner = new TComponent(nullptr);
  auto* probe = new TDestructionProbe(owner, &destroyed);
  probe->report = &marked;
  delete probe;  // owner lives on
  EXPECT_TRUE(marked);
  EXPECT_FALSE(owner->ComponentState().Contains(csDestroying));
  marked = false;
  std::unique_ptr<TComponent> held(new TDestructionProbe(nullptr, &destroyed));
  static_cast<TDestructionProbe*>(held.get())->report = &marked;
  held.reset();
  EXPECT_TRUE(marked);
  EXPECT_EQ(destroyed, 2);
  delete owner;
}

TEST(Components, FreeNotificationClearsReferencesAcrossOwners) {
  auto* form1 = new TComponent(nullptr);
  auto* form2 = new TComponent(nullptr);
  auto* watcher = new TWatcher(form1);
  auto* target = new TComponent(form2);
  watcher->SetTarget(target);
  delete target;
  EXPECT_EQ(watcher->target, nullptr);

  // Freeing the whole other form, and the watcher going first, both leave nothing dangling.
  auto* target2 = new TComponent(form2);
  watcher->SetTarget(target2);
  delete form2;
  EXPECT_EQ(watcher->target, nullptr);
  auto* form3 = new TComponent(nullptr);
  auto* target3 = new TComponent(form3);
  watcher->SetTarget(target3);
  delete form1;
  delete form3;  // must not notify the freed watcher

  // RemoveFreeNotification ends the link.
  auto* lone = new TWatcher(nullptr);
  auto* t = new TComponent(nullptr);
  lone->SetTarget(t);
  lone->RemoveFreeNotification(t);
  delete t;
  EXPECT_NE(lone->target, nullptr);
  delete lone;
}

TEST(Components, NamesAreIdentifiersUniqueWithinTheOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName(L"Button1");
  EXPECT_EQ(owner.FindComponent(L"BUTTON1"), a);
  EXPECT_EQ(owner.FindComponent(L""), nullptr);
  struct Case {
    const wchar_t* name;
    const wchar_t* message;
  } bad[] = {
      {L"1abc", L"'1abc' is not a valid component name"},
      {L"a b", L"'a b' is not a valid component name"},
      {L"button1", L"A component named button1 already exists"},
  };
  for (const Case& c : bad) {
    try {
      b->SetName(c.name);
      ADD_FAILURE() << c.name;
    } catch (const EComponentError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(b->Name(), L"");
  }
  a->SetName(L"BUTTON1");  // case change of its own name is allowed
  EXPECT_EQ(a->Name(), L"BUTTON1");
  b->SetName(L"Button2");
  b->SetName(L"");
  EXPECT_EQ(b->Name(), L"");
}

// The owner finds its components by name through renames, removals and moves to another owner.
TEST(Components, NamesAreFoundThroughRenamesRemovalsAndMoves) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName(L"First");
  a->SetName(L"Second");
  EXPECT_EQ(owner.FindComponent(L"first"), nullptr);
  EXPECT_EQ(owner.FindComponent(L"SECOND"), a);
  auto* b = new TComponent(&owner);
  b->SetName(L"First");
  EXPECT_EQ(owner.FindComponent(L"fIRST"), b);
  TComponent other(nullptr);
  owner.RemoveComponent(a);
  EXPECT_EQ(owner.FindComponent(L"Second"), nullptr);
  other.InsertComponent(a);
  EXPECT_EQ(other.FindComponent(L"second"), a);
  b->SetName(L"Second");  // free here once a went
  EXPECT_EQ(owner.FindComponent(L"Second"), b);
  a->SetName(L"");
  EXPECT_EQ(other.FindComponent(L"Second"), nullptr);
  delete b;
  EXPECT_EQ(owner.FindComponent(L"Second"), nullptr);
}

// Records the notifications it hears in a log that outlives it.
class TLogger : public TComponent {
  VCL_CLASS(TLogger, TComponent)
 public:
  TLogger(TComponent* AOwner, std::vector<std::pair<TComponent*, TOperation>>* log) : TComponent(AOwner), log_(log) {}

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    log_->emplace_back(AComponent, Operation);
  }

 private:
  std::vector<std::pair<TComponent*, TOperation>>* log_;
};

// An owner being freed tells its components only of those linked by FreeNotification, whichever of
// the two asked: the others go with it, and a form of thousands of components is not told each of
// each.
TEST(Components, AnOwnerBeingFreedTellsOnlyOfTheLinkedComponents) {
  using Entry = std::pair<TComponent*, TOperation>;
  for (bool later_asks : {true, false}) {
    SCOPED_TRACE(later_asks ? "the later one asks" : "the earlier one asks");
    std::vector<Entry> log;
    auto* owner = new TComponent(nullptr);
    new TLogger(owner, &log);
    auto* earlier = new TComponent(owner);
    auto* later = new TComponent(owner);
    new TComponent(owner);  // linked to none
    EXPECT_EQ(log.size(), 3u) << "insertions, while the owner lives";
    if (later_asks) later->FreeNotification(earlier);
    else earlier->FreeNotification(later);
    log.clear();
    delete owner;  // latest first: the one linked to none, later, earlier, then the logger
    EXPECT_EQ(log, (std::vector<Entry>{{later, opRemove}, {earlier, opRemove}}));
  }
}

TEST(Components, DesigningSpreadsToOwnedComponents) {
  TComponent owner(nullptr);
  owner.SetDesigning(true);
  auto* child = new TComponent(&owner);
  EXPECT_TRUE(child->ComponentState().Contains(csDesigning));
  owner.SetDesigning(false);
  EXPECT_FALSE(child->ComponentState().Contains(csDesigning));
}

TEST(Persistent, AssignDispatchesBothWaysAndNamesBothClassesOnFailure) {
  TValue a, b;
  b.value = 5;
  a.Assign(&b);
  EXPECT_EQ(a.value, 5);
  TOther other;
  a.Assign(&other);  // TValue does not know TOther, but TOther knows how to fill a TValue
  EXPECT_EQ(a.value, 99);
  try {
    other.Assign(&a);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), L"Cannot assign a TValue to a TOther");
  }
  try {
    a.Assign(nullptr);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), L"Cannot assign a nil to a TValue");
  }
}
