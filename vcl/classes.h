// The component model: objects with class references, persistent objects, components with
// owners and notifications, pointer and string lists. Streams and collections are in their own
// headers, included here so that one include gives the whole model.
//
// Every class of the model declares itself with VCL_CLASS(Self, Base) at the top of its body:
//   class TkaThing : public vcl::TComponent {
//     VCL_CLASS(TkaThing, vcl::TComponent)
//    public:
//     explicit TkaThing(vcl::TComponent* AOwner);
//     static void DefinePublished(vcl::TPropertyTable& t);  // optional, see vcl/typinfo.h
//   };
// That gives the class its metaclass (TkaThing::StaticClass(), obj->ClassType()), the class
// name, InheritsFrom, and a Create factory: Create(owner) for components, Create() for classes
// with a default constructor. Pascal's "inherited" is the alias `inherited`.
#pragma once

// First, so that Win32 macros (GetObject -> GetObjectW) rename our members the same way in every unit.
#include <windows.h>

#include <any>
#include <functional>
#include <new>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "vcl/scope.h"
#include "vcl/sysutils.h"

namespace vcl {

class TObject;
class TPersistent;
class TComponent;
class TCollection;
class TCollectionItem;
class TPropertyTable;
class TFiler;
class TReader;
class TWriter;
namespace detail {
class ReadLedger;
}

// A set of an enumeration with at most 32 members, bit i standing for ordinal i.
template <class E>
class Set {
 public:
  constexpr Set() = default;
  constexpr Set(std::initializer_list<E> members) {
    for (E e : members) bits_ |= Bit(e);
  }
  static constexpr Set FromBits(uint32_t bits) {
    Set s;
    s.bits_ = bits;
    return s;
  }
  constexpr uint32_t Bits() const { return bits_; }
  constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr void Include(E e) { bits_ |= Bit(e); }
  constexpr void Exclude(E e) { bits_ &= ~Bit(e); }
  constexpr Set operator+(Set o) const { return FromBits(bits_ | o.bits_); }
  constexpr Set operator-(Set o) const { return FromBits(bits_ & ~o.bits_); }
  constexpr Set operator*(Set o) const { return FromBits(bits_ & o.bits_); }
  constexpr bool operator==(const Set&) const = default;

 private:
  static constexpr uint32_t Bit(E e) { return 1u << static_cast<uint32_t>(e); }
  uint32_t bits_ = 0;
};

// Runs f between target.BeginUpdate() and target.EndUpdate() (EndUpdate also when f throws).
template <class T, class F>
void UpdateBlock(T& target, F f) {
  target.BeginUpdate();
  ScopeExit end([&] { target.EndUpdate(); });
  f();
}

// A class reference: the class's name, its parent and its virtual constructor.
class TMetaClass {
 public:
  using Factory = TObject* (*)();
  // Components are created with their owner, collection items with their collection.
  using OwnedFactory = TObject* (*)(TPersistent* owner);
  using PublishProc = void (*)(TPropertyTable&);
  using PublishOfProc = PublishProc (*)();

  // The parent's StaticClass rather than its metaclass, and the routine that tells the class's
  // published declarations rather than them, so that every argument is a constant and each
  // class's metaclass is constant-initialised: one identical object in every object file.
  using ParentProc = const TMetaClass* (*)();

  constexpr TMetaClass(const wchar_t* name, ParentProc parent, Factory factory, OwnedFactory owned_factory,
                       PublishOfProc publish)
      : name_(name), parent_(parent), factory_(factory), owned_factory_(owned_factory), publish_(publish) {}
  TMetaClass(const TMetaClass&) = delete;
  TMetaClass& operator=(const TMetaClass&) = delete;

  String ClassName() const { return name_; }
  const TMetaClass* ClassParent() const { return parent_ ? parent_() : nullptr; }
  bool InheritsFrom(const TMetaClass* ancestor) const;
  // A new instance of the class; EInvalidOperation when the class cannot be created that way
  // (abstract, or a component class, which needs an owner).
  TObject* Create() const;
  // A new component of the class with the given owner (component classes only).
  TComponent* Create(TComponent* owner) const;
  // A new item of the class in the given collection (collection-item classes only).
  TCollectionItem* CreateItem(TCollection* collection) const;
  // The class's own published-property declarations (nullptr when it adds none).
  PublishProc Publish() const { return publish_ ? publish_() : nullptr; }

 private:
  const wchar_t* name_;
  ParentProc parent_;
  Factory factory_;
  OwnedFactory owned_factory_;
  PublishOfProc publish_;
};

using TClass = const TMetaClass*;

namespace detail {
// The factories are function templates, not lambdas, so that their bodies are instantiated at
// the end of the file, where the classes they cast to are complete.
template <class T>
TObject* New() {
  return new T();
}
template <class T, class Owner>
TObject* NewOwned(TPersistent* owner) {
  return new T(static_cast<Owner*>(owner));
}
template <class T>
constexpr TMetaClass::Factory FactoryOf() {
  if constexpr (std::is_constructible_v<T> && !std::is_abstract_v<T>) return &New<T>;
  else return nullptr;
}
template <class T, class Collection = TCollection, class Component = TComponent>
constexpr TMetaClass::OwnedFactory OwnedFactoryOf() {
  if constexpr (std::is_abstract_v<T>) {
    return nullptr;
  } else if constexpr (std::is_base_of_v<TComponent, T> && std::is_constructible_v<T, TComponent*>) {
    return &NewOwned<T, Component>;
  } else if constexpr (std::is_base_of_v<TCollectionItem, T> && std::is_constructible_v<T, TCollection*>) {
    return &NewOwned<T, Collection>;
  } else {
    return nullptr;
  }
}
template <class T, class Base>
TMetaClass::PublishProc PublishOf() {
  TMetaClass::PublishProc own = &T::DefinePublished;
  TMetaClass::PublishProc inherited = &Base::DefinePublished;
  return own == inherited ? nullptr : own;
}
}  // namespace detail

#define VCL_WIDEN_(x) L##x
#define VCL_WIDEN(x) VCL_WIDEN_(x)
#define VCL_CLASS(Self, Base)                                                                         \
 public:                                                                                              \
  using inherited = Base;                                                                             \
  static ::vcl::TClass StaticClass() {                                                                \
    static constexpr ::vcl::TMetaClass meta(VCL_WIDEN(#Self), &Base::StaticClass,                    \
                                            ::vcl::detail::FactoryOf<Self>(),                         \
                                            ::vcl::detail::OwnedFactoryOf<Self>(),                   \
                                            &::vcl::detail::PublishOf<Self, Base>);                   \
    return &meta;                                                                                     \
  }                                                                                                   \
  ::vcl::TClass ClassType() const override { return StaticClass(); }                                 \
                                                                                                      \
 private:

// Root of every class of the model.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }
  String ClassName() const { return ClassType()->ClassName(); }
  bool InheritsFrom(TClass ancestor) const { return ClassType()->InheritsFrom(ancestor); }
  // Classes with published properties hide this with their own (see vcl/typinfo.h).
  static void DefinePublished(TPropertyTable&) {}
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// The modifier keys and mouse buttons held while a key or the mouse acts.
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateFlag>;
// The shift, ctrl and alt keys held as the message being handled was sent.
TShiftState KeyboardShiftState();

// An object that can copy itself from another and be stored in form files.
class TPersistent : public TObject {
  VCL_CLASS(TPersistent, TObject)
 public:
  TPersistent() = default;
  // Copies Source into this object: Source->AssignTo(this). Classes that know their sources
  // override Assign; classes that know their destinations override AssignTo.
  virtual void Assign(TPersistent* Source);
  // Called by Assign when the destination does not know the source; the default raises
  // EConvertError "Cannot assign a <source class> to a <destination class>".
  virtual void AssignTo(TPersistent* Dest);
  // Unpublished data stored in form files (binary data of pictures, string-list lines).
  virtual void DefineProperties(TFiler* Filer);
  // The object that holds this one as a property (collections their owner, items their
  // collection, components their owner).
  virtual TPersistent* GetOwner() { return nullptr; }
  // Dotted path for the designer ("Form1.Button1.Font").
  virtual String GetNamePath();

 protected:
  [[noreturn]] void AssignError(TPersistent* Source);
};

// Assign of a list (strings, a collection) from another of its kind: cleared and refilled by
// Refill(source) within one update; any other source goes to TPersistent::Assign.
template <class T, class F>
void AssignList(T& Target, TPersistent* Source, F Refill) {
  auto* source = dynamic_cast<T*>(Source);
  if (!source) return Target.TPersistent::Assign(Source);
  if (source == &Target) return;
  UpdateBlock(Target, [&] {
    Target.Clear();
    Refill(*source);
  });
}

// --- Pointer list ---

// An ordered list of untyped pointers. Index errors raise EListError.
class TList : public TObject {
  VCL_CLASS(TList, TObject)
 public:
  TList() = default;
  ~TList() override = default;

  int Add(void* Item);
  void Insert(int Index, void* Item);
  void Delete(int Index);
  // Deletes the first occurrence; returns its former index or -1.
  int Remove(void* Item);
  // Removes the first occurrence and returns it (nullptr when absent).
  void* Extract(void* Item);
  int IndexOf(void* Item) const;
  void Move(int CurIndex, int NewIndex);
  void Exchange(int Index1, int Index2);
  virtual void Clear();
  void Pack();
  void* First() const { return Items(0); }
  void* Last() const { return Items(Count() - 1); }
  int Count() const { return static_cast<int>(items_.size()); }
  void SetCount(int NewCount);
  int Capacity() const { return static_cast<int>(items_.capacity()); }
  void SetCapacity(int NewCapacity);
  void* Items(int Index) const;
  void SetItems(int Index, void* Item);
  void* operator[](int Index) const { return Items(Index); }

 private:
  void CheckIndex(int Index, int limit) const;
  std::vector<void*> items_;
};

// --- String lists ---

// Abstract list of strings with associated objects. Descendants supply Get, GetCount, Insert,
// Delete and Clear (and GetObject/PutObject when they keep objects); everything else is built on
// those.
class TStrings : public TPersistent {
  VCL_CLASS(TStrings, TPersistent)
 public:
  TStrings() = default;

  int Count() const { return GetCount(); }
  String Strings(int Index) const { return Get(Index); }
  void SetStrings(int Index, const String& S) { Put(Index, S); }
  String operator[](int Index) const { return Get(Index); }
  TObject* Objects(int Index) const { return GetObject(Index); }
  void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }

  virtual int Add(const String& S);
  virtual int AddObject(const String& S, TObject* AObject);
  void AddStrings(TStrings* Strings);
  virtual void Insert(int Index, const String& S) = 0;
  void InsertObject(int Index, const String& S, TObject* AObject);
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  virtual void Move(int CurIndex, int NewIndex);
  virtual void Exchange(int Index1, int Index2);
  // Case-insensitive; -1 when absent.
  virtual int IndexOf(const String& S) const;
  int IndexOfObject(TObject* AObject) const;
  bool Equals(TStrings* Strings) const;

  void Assign(TPersistent* Source) override;
  // The lines as the unpublished "Strings" list of form files.
  void DefineProperties(TFiler* Filer) override;

  // Lines each ended by CR LF; setting splits at CR, LF or CR LF.
  virtual String Text() const;
  virtual void SetText(const String& Value);
  // Comma-separated, strings with blanks, commas or quotes in double quotes.
  String CommaText() const;
  void SetCommaText(const String& Value);

  // Nested; SetUpdateState(true) at the first BeginUpdate, SetUpdateState(false) at the last EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return update_count_; }

  void LoadFromStream(class TStream* Stream);
  void SaveToStream(class TStream* Stream) const;

 protected:
  virtual String Get(int Index) const = 0;
  virtual int GetCount() const = 0;
  virtual TObject* GetObject(int Index) const;
  virtual void Put(int Index, const String& S);
  virtual void PutObject(int Index, TObject* AObject);
  virtual void SetUpdateState(bool Updating);
  [[noreturn]] void Error(const String& message, int Index) const;

 private:
  int update_count_ = 0;
};

// The ordinary string list: strings and objects in memory; OnChanging/OnChange around changes
// outside BeginUpdate/EndUpdate. Does not own its objects.
class TStringList : public TStrings {
  VCL_CLASS(TStringList, TStrings)
 public:
  TStringList() = default;

  void Insert(int Index, const String& S) override;
  void Delete(int Index) override;
  void Clear() override;
  void Exchange(int Index1, int Index2) override;

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  String Get(int Index) const override;
  int GetCount() const override { return static_cast<int>(items_.size()); }
  TObject* GetObject(int Index) const override;
  void Put(int Index, const String& S) override;
  void PutObject(int Index, TObject* AObject) override;
  void SetUpdateState(bool Updating) override;
  virtual void Changing();
  virtual void Changed();

 private:
  struct Item {
    String text;
    TObject* object = nullptr;
  };
  void CheckIndex(int Index, int limit) const;
  std::vector<Item> items_;
};

// --- Components ---

enum TComponentStateFlag {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
using TComponentState = Set<TComponentStateFlag>;

enum TComponentStyleFlag { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = Set<TComponentStyleFlag>;

enum TOperation { opInsert, opRemove };

using TGetChildProc = std::function<void(TComponent* Child)>;

// A named, owned object of a form. An owner frees the components it owns. A component is told
// (Notification) when a component of its owner is inserted or removed, except while the owner is
// read (no insertion, and only removals of components linked by FreeNotification) or freed (only
// those removals), and when a component of another owner it is linked to by FreeNotification is
// removed; so references between components, which are so linked, never dangle.
//
// `delete` marks the component and what it owns csDestroying before any destructor runs, so
// descendants' destructors see it as the platform's do. A descendant whose Notification must
// still run while its own owned components are freed calls DestroyComponents() in its own
// destructor (C++ destroys derived parts first).
class TComponent : public TPersistent {
  VCL_CLASS(TComponent, TPersistent)
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  void operator delete(TComponent* p, std::destroying_delete_t);
  // Frees the memory of a component whose constructor threw (no destructor to run then).
  static void* operator new(std::size_t size);
  static void operator delete(void* p);

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int Index) const;
  // This component's index among its owner's components (-1 without owner).
  int ComponentIndex() const;
  void SetComponentIndex(int Value);
  // The owned component of that name (case-insensitive), nullptr if none; a lookup in an index of
  // the names, which an owner keeps unique, so that reading thousands of components stays linear.
  TComponent* FindComponent(const String& AName) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();
  void Destroying();

  const String& Name() const { return name_; }
  // EComponentError for a name that is not an identifier or is taken in the owner.
  virtual void SetName(const String& NewName);
  intptr_t Tag() const { return tag_; }
  void SetTag(intptr_t Value) { tag_ = Value; }
  TComponentState ComponentState() const { return state_; }
  TComponentStyle ComponentStyle() const { return style_; }
  void SetComponentStyle(TComponentStyle Value) { style_ = Value; }
  // Marks this component (and what it owns) as being designed.
  void SetDesigning(bool Value, bool SetChildren = true);
  void SetSubComponent(bool IsSubComponent);

  // Links this component and AComponent so that each is told by Notification(..., opRemove) when
  // the other is freed: directly when their owners differ, through their owner otherwise. Both
  // are marked csFreeNotification, whichever of them asks.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Streaming.
  virtual void GetChildren(TGetChildProc Proc, TComponent* Root);
  virtual TComponent* GetChildOwner();
  virtual TComponent* GetChildParent();
  virtual void SetChildOrder(TComponent* Child, int Order);
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* Value);
  virtual bool HasParent() const { return false; }
  virtual void ReadState(TReader* Reader);
  virtual void WriteState(TWriter* Writer);
  // Called once a form file has been read and every reference resolved; clears csLoading.
  virtual void Loaded();

  TPersistent* GetOwner() override { return owner_; }
  String GetNamePath() override { return name_; }
  // Name (not stored: the form file's object line holds it) and Tag.
  static void DefinePublished(TPropertyTable& t);
  // Left and Top, where the designer shows a non-visual component's icon: kept as read and
  // written back; they mean nothing at run time. Controls publish Left and Top of their own.
  void DefineProperties(TFiler* Filer) override;

  // Event-handler names of this component's event properties, as a form file names them.
  String EventHandlerName(const String& PropName) const;
  void SetEventHandlerName(const String& PropName, const String& HandlerName);

  // Handlers a root component (a form) offers to the event properties of its form file, by
  // name. Event is the event's own type (TNotifyEvent, ...): the reader assigns the handler only
  // to properties of exactly that type.
  template <class Event>
  void RegisterMethod(const String& MethodName, Event Handler) {
    SetMethod(MethodName, std::any(std::move(Handler)));
  }
  const std::any* FindMethod(const String& MethodName) const;

 protected:
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);
  virtual void ValidateInsert(TComponent* AComponent);
  virtual void ValidateContainer(TComponent* AComponent);
  virtual void Updating();
  virtual void Updated();
  void ChangeName(const String& NewName);

 private:
  friend class TReader;
  friend class TWriter;
  friend class detail::ReadLedger;
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void UnindexName(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);
  // Whether the components it owns hear of AComponent coming or going: always, but while it is
  // read or freed only of a component linked by FreeNotification (as every reference to a
  // component is): those read hear of one another through the references fixed after reading,
  // and those freed with it go too. So reading and freeing a form of thousands of components does
  // not tell each of each.
  bool TellsComponentsOf(TComponent* AComponent) const;
  void SetMethod(const String& MethodName, std::any Handler);
  void SetStateFlag(TComponentStateFlag flag, bool on) {
    if (on) state_.Include(flag);
    else state_.Exclude(flag);
  }

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  // The named ones of components_, by their name in upper case (as SameText compares).
  std::unordered_map<String, TComponent*> names_;
  std::optional<int32_t> design_left_, design_top_;
  std::vector<TComponent*> free_notifies_;
  String name_;
  intptr_t tag_ = 0;
  TComponentState state_;
  TComponentStyle style_{csInheritable};
  std::vector<std::pair<String, String>> event_names_;
  std::vector<std::pair<String, std::any>> methods_;
};

// --- Collections ---

// One item of a collection: created by its collection (TCollection::Add), freed by it or by
// delete, which takes it out of its collection.
class TCollectionItem : public TPersistent {
  VCL_CLASS(TCollectionItem, TPersistent)
 public:
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;

  TCollection* Collection() const { return collection_; }
  // Moves the item into another collection (or out of any with nullptr).
  void SetCollection(TCollection* Value);
  // Position in the collection; setting it moves the item and reports a change of all items.
  int Index() const;
  virtual void SetIndex(int Value);
  // Stable number, unique within the collection.
  int ID() const { return id_; }
  // The text the collection editor shows; the class name unless overridden.
  virtual String GetDisplayName();
  virtual void SetDisplayName(const String& Value);
  String DisplayName() { return GetDisplayName(); }

  TPersistent* GetOwner() override;
  String GetNamePath() override;

 protected:
  // Reports a change to the collection: Update(this), or Update(nullptr) when AllItems; nothing
  // while the collection is between BeginUpdate and EndUpdate.
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int id_ = 0;
};

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// An owned, ordered list of items of one class, streamed as `item ... end` blocks. Update(Item)
// runs after each change outside BeginUpdate/EndUpdate (Item nullptr when several items may
// have changed), and once at the last EndUpdate.
class TCollection : public TPersistent {
  VCL_CLASS(TCollection, TPersistent)
 public:
  explicit TCollection(TClass ItemClass);
  ~TCollection() override;

  TCollectionItem* Add();
  // A new item at Index (0 .. Count).
  TCollectionItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  // EListError for an index out of range.
  TCollectionItem* Items(int Index) const;
  void SetItems(int Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }
  TCollectionItem* FindItemID(int ID) const;
  TClass ItemClass() const { return item_class_; }

  virtual void BeginUpdate();
  virtual void EndUpdate();
  int UpdateCount() const { return update_count_; }

  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() override { return nullptr; }
  String GetNamePath() override;

 protected:
  virtual void Update(TCollectionItem* Item);
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
  // Update(nullptr) unless updating.
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);

  TClass item_class_;
  std::vector<TCollectionItem*> items_;
  int update_count_ = 0;
  int next_id_ = 0;
};

// A collection that reports its owner (a component or another persistent) to the designer and
// the form-file writer.
class TOwnedCollection : public TCollection {
  VCL_CLASS(TOwnedCollection, TCollection)
 public:
  TOwnedCollection(TPersistent* AOwner, TClass ItemClass) : TCollection(ItemClass), owner_(AOwner) {}
  TPersistent* GetOwner() override { return owner_; }

 private:
  TPersistent* owner_;
};

// --- Class registry: the classes form files may name ---

// Registers a class (and makes it findable by name); registering it again does nothing. Another
// class of the same name raises EFilerError "A class named <name> already exists".
void RegisterClass(TClass AClass);
void RegisterClasses(std::initializer_list<TClass> AClasses);
void UnRegisterClass(TClass AClass);
// The registered class of that name (case-insensitive), nullptr when none.
TClass GetClass(const String& AClassName);
// As GetClass; EClassNotFound "Class <name> not found" when none.
TClass FindClass(const String& AClassName);

// Root components (forms, data modules) other form files may refer to by name. Hosts of such
// roots (the screen's form list) register a finder; the first one that knows the name answers.
using TFindGlobalComponent = std::function<TComponent*(const String& Name)>;
int RegisterFindGlobalComponentProc(TFindGlobalComponent Proc);
void UnregisterFindGlobalComponentProc(int Id);
TComponent* FindGlobalComponent(const String& Name);

// --- Resources of this library ---

// The module this library's code runs in: the DLL, or the program it is linked into.
HINSTANCE HInstance();
// The string table entry Ident of HInstance, else of the program; empty when neither has it.
String LoadStr(UINT Ident);

}  // namespace vcl
