// TReader: builds a component tree from the text form format and resolves its references,
// also those to roots loaded later.
#include <algorithm>
#include <unordered_set>

#include "vcl/streaming.h"
#include "vcl/scope.h"
#include "vcl/streaming_snapshot.h"

namespace vcl {

using formtext::Value;

namespace {

// Form files larger than this are not forms.
constexpr int64_t kMaxFormFileSize = 64 << 20;

// Reads everything from the stream's current position to its end as one text. A negative remainder
// or one above the limit raises EReadError before anything is allocated. An empty remainder gives
// an empty string without calling ReadBuffer.
String ReadAllText(TStream* stream) {
  const int64_t size = stream->Size() - stream->Position();
  if (size < 0 || size > kMaxFormFileSize) throw EReadError(Format(L"Form file too large (%d bytes)", size));
  std::string bytes(static_cast<size_t>(size), '\0');
  if (size > 0) stream->ReadBuffer(bytes.data(), static_cast<int32_t>(size));
  // A leading three-byte sequence equal to this one is dropped before the bytes are converted from
  // UTF-8. Inputs shorter than three bytes are left alone.
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  return FromUtf8(bytes);
}

// Splits at every dot and keeps empty parts. "Font.Height" gives {"Font", "Height"}, "A..B" gives
// {"A", "", "B"}, and a path without a dot, even an empty one, gives a single part.
std::vector<String> SplitDotted(const String& path) {
  std::vector<String> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = path.find(L'.', start);
    parts.push_back(path.substr(start, dot == String::npos ? String::npos : dot - start));
    if (dot == String::npos) return parts;
    start = dot + 1;
  }
}

// Each part is looked up with FindComponent on the previous result, so "Notebook1.Page1" finds
// Page1 among what Notebook1 owns. Any missing step gives nullptr.
TComponent* FindNested(TComponent* start, const String& path) {
  TComponent* c = start;
  for (const String& part : SplitDotted(path)) {
    c = c->FindComponent(part);
    if (!c) return nullptr;
  }
  return c;
}

// A reference as a form file names it: a component of root (also nested: Notebook1.Page1),
// another root (Form2) or a component of another root (Form2.Button1).
TComponent* ResolveReference(TComponent* root, const String& name) {
  // A name found under root wins. Only when it fails is the first part taken as a root name,
  // matched case-insensitively against root's own name before FindGlobalComponent is asked.
  // Example: "Form2.Button1" read into Form1 fails under Form1, so first is "Form2", the global
  // Form2 is found, and Button1 is looked up under it.
  if (TComponent* c = FindNested(root, name)) return c;
  const size_t dot = name.find(L'.');
  const String first = name.substr(0, dot);
  TComponent* other = SameText(first, root->Name()) ? root : FindGlobalComponent(first);
  if (!other) return nullptr;
  return dot == String::npos ? other : FindNested(other, name.substr(dot + 1));
}

// References to roots that were not loaded yet: resolved when a later root finishes loading,
// dropped when the root or the component that holds them is freed.
class TPendingReferences : public TComponent {
  VCL_CLASS(TPendingReferences, TComponent)
 public:
  // Has no owner. It lives as the function-local static in PendingReferences.
  TPendingReferences() : TComponent(nullptr) {}

  // Asks for free notification from both the root and the holder, so Notification can drop the
  // entry when either is freed. Several entries may share one root.
  void Add(TComponent* root, detail::QueuedReference ref) {
    FreeNotification(root);
    FreeNotification(ref.holder);
    items_.push_back({root, std::move(ref)});
  }

  // After loaded_root has been read: what names it (or any other root now known) is resolved.
  void ResolveAll(TComponent* loaded_root) {
    // The index moves on only when an item stays. An erased item shifts the next one into position
    // i.
    for (size_t i = 0; i < items_.size();) {
      const String& name = items_[i].ref.name;
      const size_t dot = name.find(L'.');
      // If the first part names loaded_root, the rest is looked up only under it. Otherwise full
      // resolution is tried again from the item's own root, because another root may have become
      // known since.
      TComponent* target = SameText(name.substr(0, dot), loaded_root->Name())
                               ? (dot == String::npos ? loaded_root : FindNested(loaded_root, name.substr(dot + 1)))
                               : ResolveReference(items_[i].root, name);
      TObject* instance = items_[i].ref.Instance();
      if (!instance) {
        items_.erase(items_.begin() + i);
      } else if (target && target->InheritsFrom(items_[i].ref.prop->PropType()->ClassType)) {
        // The item is copied out and erased before SetObject runs. A throwing setter therefore
        // leaves the list without it, and the setter never sees a half-processed entry.
        const Item item = items_[i];
        items_.erase(items_.begin() + i);
        item.ref.prop->SetObject(instance, target);
      } else {
        ++i;
      }
    }
  }

 protected:
  // Called for the roots and holders registered in Add. On opRemove, every item tied to the
  // component being freed is dropped, so no entry keeps a pointer to it.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove)
      std::erase_if(items_, [AComponent](const Item& item) { return item.root == AComponent || item.ref.holder == AComponent; });
  }

 private:
  struct Item {
    TComponent* root;
    detail::QueuedReference ref;
  };
  std::vector<Item> items_;
};

// One list is shared by every TReader and is built on first use.
TPendingReferences& PendingReferences() {
  static TPendingReferences pending;
  return pending;
}

// The object that holds the last of the dotted parts (Font of Font.Height).
TPersistent* PropertyOwner(TPersistent* instance, const std::vector<String>& parts) {
  // Each part but the last must be a published class-typed property that holds an object.
  // "Font.Height" steps into the Font object and returns it, while a one-part name returns
  // instance itself. ReadData adds the component and line to these messages.
  TPersistent* target = instance;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const TPropInfo* info = GetPropInfo(target, parts[i]);
    if (!info || info->Kind() != tkClass) throw EReadError(L"Property " + parts[i] + L" does not exist");
    target = dynamic_cast<TPersistent*>(info->GetObject(target));
    if (!target) throw EReadError(L"Property " + parts[i] + L" has no object to read into");
  }
  return target;
}

}  // namespace

namespace detail {

// Each collection on the way is asked for the item's ID, outermost first. If any is gone, nullptr
// is returned before the stored instance pointer is used.
TObject* QueuedReference::Instance() const {
  for (const auto& [collection, id] : items)
    if (!collection->FindItemID(id)) return nullptr;
  return instance;
}

// The components a read has created, in creation order, without those freed since. It hears of
// their end through links made without marking them as asked of (FreeNotification), so that a
// form freed later does not tell all its components of each of them.
class ReadLedger : public TComponent {
  VCL_CLASS(ReadLedger, TComponent)
 public:
  ReadLedger() : TComponent(nullptr) {}
  // Lets go of the components kept quietly, latest first: they need not hear of the ledger's end.
  ~ReadLedger() override {
    // Only components still alive are unlinked. Those already freed were removed from alive_ by
    // Notification.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
      if (Alive(*it)) RemoveFreeNotification(*it);
  }

  // The lists on both sides are appended directly, so the component calls this ledger's
  // Notification when it is freed. created_ keeps the creation order even after that.
  void Add(TComponent* c) {
    free_notifies_.push_back(c);
    c->free_notifies_.push_back(this);
    created_.push_back(c);
    alive_.insert(c);
  }
  bool Alive(TComponent* c) const { return alive_.contains(c); }

  // Latest first, so that what a component brought along (its children, its pages) goes before it.
  void FreeAll() {
    // A component freed as a side effect of deleting a later one has left alive_ by the time it is
    // reached, so it is skipped rather than deleted twice.
    while (!created_.empty()) {
      TComponent* c = created_.back();
      created_.pop_back();
      if (Alive(c)) delete c;
    }
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) alive_.erase(AComponent);
  }

 private:
  std::vector<TComponent*> created_;
  std::unordered_set<TComponent*> alive_;
};

}  // namespace detail

// --- TReader ---

TReader::TReader(TStream* Stream) : stream_(Stream) {}

// Sets or clears both flags together. After the properties are read, ReadRootComponent and
// ReadComponent clear csReading alone.
void TReader::SetLoadingFlags(TComponent* c, bool on) {
  c->SetStateFlag(csLoading, on);
  c->SetStateFlag(csReading, on);
}

// The whole text is parsed before anything is created, so a syntax error creates nothing. With
// Root null, the root's class comes from the top object's class name. root_created_ then decides
// whether a failure deletes the root or rolls it back.
TComponent* TReader::ReadRootComponent(TComponent* Root) {
  const formtext::Object tree = formtext::Parse(ReadAllText(stream_));
  root_created_ = !Root;
  if (!Root) {
    TClass cls = FindClass(tree.class_name);
    if (!cls->InheritsFrom(TComponent::StaticClass()))
      throw EReadError(Format(L"Line %d: %s is not a component class", tree.line, tree.class_name));
    Root = cls->Create(static_cast<TComponent*>(nullptr));
  }
  // Owner and parent start at the root; ReadData moves them for each level of children.
  root_ = owner_ = parent_ = Root;
  // Cleared so that nothing from an earlier read with the same reader carries over.
  loaded_.clear();
  fixups_.clear();
  undo_.clear();
  detail::ReadLedger ledger;
  // ledger_ and holder_ get their earlier values back when the function ends, so ledger_ never
  // points past the life of the local ledger.
  Restorer restore(ledger_, holder_);
  ledger_ = &ledger;
  std::vector<TComponent*> before;
  // The components the root owned before the read. RollBack deletes any owned component missing
  // from this list.
  for (int i = 0; i < Root->ComponentCount(); ++i) before.push_back(Root->Components(i));
  const String old_name = Root->Name();
  detail::RootSnapshot snapshot(Root);
  std::vector<detail::QueuedReference> unresolved;
  {
    // A failed read frees what it made and puts the root back as it was, or frees a root it made.
    ScopeFail undo([&] {
      // The ledger is emptied first, so the created components go before the root is deleted or
      // rolled back.
      current_ = nullptr;
      loaded_.clear();
      fixups_.clear();
      ledger.FreeAll();
      if (root_created_) delete Root;
      else RollBack(before, snapshot, old_name);
    });
    SetLoadingFlags(Root, true);
    Root->Updating();
    loaded_.push_back(Root);
    // The root takes the file's name only when the file gives one. old_name is put back on
    // failure.
    if (!tree.name.empty()) Root->SetName(tree.name);
    current_ = &tree;
    holder_ = Root;
    Root->ReadState(this);
    current_ = nullptr;
    // csReading ends before references are resolved and Loaded runs. csLoading stays on.
    Root->SetStateFlag(csReading, false);
    unresolved = FixupReferences();
    // A Loaded may free another component read.
    for (TComponent* c : loaded_)
      if (c == Root || ledger.Alive(c)) c->Loaded();
  }
  // Reached only on success. The references still unresolved are then handed to the shared pending
  // list, and ResolveAll lets this root satisfy references that earlier roots left waiting for it.
  loaded_.clear();
  undo_.clear();
  Root->Updated();
  for (detail::QueuedReference& ref : unresolved) PendingReferences().Add(Root, std::move(ref));
  PendingReferences().ResolveAll(Root);
  return Root;
}

// made_here searches again from the end after each delete, because deleting one component can free
// others the root owns and shift the indexes.
void TReader::RollBack(const std::vector<TComponent*>& OwnedBefore, detail::RootSnapshot& Snapshot,
                       const String& OldName) {
  TComponent* root = root_;
  auto made_here = [&] {
    for (int i = root->ComponentCount() - 1; i >= 0; --i)
      if (std::find(OwnedBefore.begin(), OwnedBefore.end(), root->Components(i)) == OwnedBefore.end())
        return root->Components(i);
    return static_cast<TComponent*>(nullptr);
  };
  while (TComponent* extra = made_here()) delete extra;
  // The published values are restored once the extra components are gone. Then the undo actions
  // run, latest first, and their exceptions are swallowed.
  Snapshot.Restore();
  for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) {
    try {
      (*undo)();
    } catch (const Exception&) {  // the read's own error is the one to report
    }
  }
  undo_.clear();
  SetLoadingFlags(root, false);
  try {
    // The name is put back last. If SetName throws, the name that was read stays and the read's
    // own exception still propagates.
    root->SetName(OldName);
  } catch (const Exception&) {  // keeps the name read
  }
  // Balances the Updating call in ReadRootComponent.
  root->Updated();
}

// Kept only while the root itself is the holder and the caller supplied the root. Calls made while
// a child is being read, or for a created root, are dropped, because freeing handles those.
void TReader::UndoOnFailure(std::function<void()> Undo) {
  if (holder_ == root_ && !root_created_) undo_.push_back(std::move(Undo));
}

void TReader::ReadData(TComponent* Instance) {
  const formtext::Object& node = *current_;
  Restorer restore_holder(holder_);
  holder_ = Instance;
  for (const formtext::Property& p : node.properties) {
    try {
      ReadProperty(Instance, p);
    } catch (Exception& e) {
      const String owner_name = Instance->Name().empty() ? Instance->ClassName() : Instance->Name();
      e.SetMessage(Format(L"Error reading %s.%s (line %d): %s", owner_name, p.name, p.line, e.Message()));
      throw;
    }
  }
  // owner_ and parent_ are restored after the children, so the siblings of Instance are read with
  // the right ones. A null child owner means the root owns them.
  Restorer restore(owner_, parent_);
  parent_ = Instance->GetChildParent();
  owner_ = Instance->GetChildOwner();
  if (!owner_) owner_ = root_;
  for (const formtext::Object& child : node.children) ReadComponent(child);
}

void TReader::ReadComponent(const formtext::Object& node) {
  TClass cls = GetClass(node.class_name);
  if (!cls) throw EClassNotFound(Format(L"Line %d: Class %s not found", node.line, node.class_name));
  if (!cls->InheritsFrom(TComponent::StaticClass()))
    throw EReadError(Format(L"Line %d: %s is not a component class", node.line, node.class_name));
  // On failure the root's read frees it with everything else read.
  TComponent* c = cls->Create(owner_);
  // Registered with the ledger right after creation, before anything that can throw, so a failure
  // frees it.
  ledger_->Add(c);
  SetLoadingFlags(c, true);
  loaded_.push_back(c);
  try {
    if (!node.name.empty()) c->SetName(node.name);
  } catch (Exception& e) {
    e.SetMessage(Format(L"Line %d: %s", node.line, e.Message()));
    throw;
  }
  // A component is placed only when it HasParent and a parent is known.
  if (c->HasParent() && parent_) {
    c->SetParentComponent(parent_);
    // Only the root writes back a component that no parent holds (a menu item outside any menu):
    // one placed inside another that cannot hold it would be lost on writing.
    if (!c->GetParentComponent() && parent_ != root_)
      throw EReadError(Format(L"Line %d: %s cannot be placed in a %s", node.line, node.class_name, parent_->ClassName()));
  }
  {
    // Restored after the child's ReadState, so the caller's loop goes on with its own node and
    // holder.
    Restorer restore(current_, holder_);
    current_ = &node;
    holder_ = c;
    c->ReadState(this);
  }
  c->SetStateFlag(csReading, false);
}

void TReader::ReadProperties(TPersistent* instance, const std::vector<formtext::Property>& props) {
  for (const formtext::Property& p : props) ReadProperty(instance, p);
}

// A published property is tried first. Otherwise the target's DefineProperties is run, and
// DefineProperty sets prop_found_ for a matching name, e.g. "Strings" on a TStrings.
void TReader::ReadProperty(TPersistent* instance, const formtext::Property& prop) {
  const std::vector<String> parts = SplitDotted(prop.name);
  TPersistent* target = PropertyOwner(instance, parts);
  const String& name = parts.back();
  if (const TPropInfo* info = GetPropInfo(target, name)) {
    ReadPropValue(target, *info, prop.value);
    return;
  }
  // Only prop_value_ gets its earlier value back. prop_name_ and prop_found_ are overwritten for
  // each property.
  Restorer restore(prop_value_);
  prop_name_ = name;
  prop_value_ = &prop.value;
  prop_found_ = false;
  target->DefineProperties(this);
  if (!prop_found_) throw EReadError(L"Property " + name + L" does not exist");
}

void TReader::PropertyError(const String& what) const { throw EReadError(what); }

// A collection is read in place. Any other class property must be component-typed and given as an
// identifier. "nil" clears it at once, and any other name is queued with holder_ and items_ to be
// resolved once the whole tree is read.
void TReader::ReadPropValue(TPersistent* instance, const TPropInfo& info, const Value& v) {
  const PTypeInfo type = info.PropType();
  const auto invalid = [&] { PropertyError(L"Invalid property value"); };
  if (info.Kind() == tkClass) {
    TObject* current = info.GetObject(instance);
    if (auto* collection = dynamic_cast<TCollection*>(current)) {
      if (v.kind != Value::Collection) invalid();
      ReadCollection(collection, v);
      return;
    }
    if (!type->ClassType->InheritsFrom(TComponent::StaticClass()) || v.kind != Value::Ident) invalid();
    if (!info.HasSetter()) PropertyError(L"Property " + info.Name() + L" is read-only");
    if (SameText(v.text, L"nil")) info.SetObject(instance, nullptr);
    else fixups_.push_back({holder_, items_, instance, &info, v.text});
    return;
  }
  if (!info.HasSetter()) PropertyError(L"Property " + info.Name() + L" is read-only");
  switch (info.Kind()) {
    // Takes an integer, or an identifier converted by FromIdent, and then checks the type's range.
    // With MinValue 0 and MaxValue 255, a value of 300 raises the range error.
    case tkInteger: {
      int64_t value = 0;
      if (v.kind == Value::Integer) {
        value = v.integer;
      } else if (v.kind == Value::Ident && type->FromIdent) {
        int32_t ident_value;
        if (!type->FromIdent(v.text, ident_value)) invalid();
        value = ident_value;
      } else {
        invalid();
      }
      if (value < type->MinValue || value > type->MaxValue)
        PropertyError(Format(L"Value %d out of range for %s", value, type->Name));
      info.SetOrd(instance, value);
      break;
    }
    case tkEnumeration: {
      const int ordinal = v.kind == Value::Ident ? GetEnumValue(type, v.text) : -1;
      if (ordinal < 0) invalid();
      info.SetOrd(instance, ordinal);
      break;
    }
    case tkSet: {
      // Each element's ordinal sets one bit, so [fsBold] with ordinal 0 gives 1. Ordinals of 32 or
      // more are rejected because the set is held in 32 bits.
      if (v.kind != Value::SetOf) invalid();
      uint32_t bits = 0;
      for (const String& element : v.elements) {
        const int ordinal = GetEnumValue(type->CompType, element);
        if (ordinal < 0 || ordinal >= 32) PropertyError(L"Invalid set element " + element);
        bits |= 1u << ordinal;
      }
      info.SetOrd(instance, bits);
      break;
    }
    case tkWChar:
      // A one-character string as the designer writes it ('*', #9679), or its code.
      if (v.kind == Value::Str && v.text.size() == 1) info.SetOrd(instance, static_cast<uint16_t>(v.text[0]));
      else if (v.kind == Value::Integer && v.integer >= 0 && v.integer <= 0xFFFF) info.SetOrd(instance, v.integer);
      else invalid();
      break;
    // An integer literal is accepted and converted to double.
    case tkFloat:
      if (v.kind == Value::Float) info.SetFloat(instance, v.number);
      else if (v.kind == Value::Integer) info.SetFloat(instance, static_cast<double>(v.integer));
      else invalid();
      break;
    case tkString:
      if (v.kind != Value::Str) invalid();
      info.SetStr(instance, v.text);
      break;
    // The handler is looked up on root_ by name. Its name is recorded on a component holder, and
    // "nil" clears both the handler and the recorded name.
    case tkMethod: {
      if (v.kind != Value::Ident) invalid();
      const bool clear = SameText(v.text, L"nil");
      const std::any* handler = clear ? nullptr : root_->FindMethod(v.text);
      if (!clear && !handler) PropertyError(L"Method " + v.text + L" not found");
      if (!info.SetMethod(instance, handler ? *handler : std::any()))
        PropertyError(L"Method " + v.text + L" does not fit event " + info.Name());
      if (auto* component = dynamic_cast<TComponent*>(instance))
        component->SetEventHandlerName(info.Name(), clear ? String() : v.text);
      break;
    }
    case tkClass:
      break;
  }
}

// Clears the collection, then adds and reads one item for each entry. (collection, ID) is pushed
// onto items_ for that item only, so references queued inside it record the path to it.
void TReader::ReadCollection(TCollection* collection, const Value& v) {
  UpdateBlock(*collection, [&] {
    collection->Clear();
    for (const auto& item_props : v.collection_items) {
      TCollectionItem* item = collection->Add();
      Restorer restore(items_);
      items_.emplace_back(collection, item->ID());
      ReadProperties(item, item_props);
    }
  });
}

// Processes references in read order. Those whose collection item was freed are skipped, and
// unresolved ones are returned as copies. A setter's error is prefixed with the property name.
std::vector<detail::QueuedReference> TReader::FixupReferences() {
  std::vector<detail::QueuedReference> unresolved;
  for (const detail::QueuedReference& f : fixups_) {
    TObject* instance = f.Instance();
    if (!instance) continue;  // a later value of its collection property freed the item
    TComponent* target = ResolveReference(root_, f.name);
    if (!target) {
      unresolved.push_back(f);
      continue;
    }
    try {
      f.prop->SetObject(instance, target);
    } catch (Exception& e) {
      e.SetMessage(Format(L"Error reading %s: %s", f.prop->Name(), e.Message()));
      throw;
    }
  }
  fixups_.clear();
  return unresolved;
}

// Only the first definition with a matching name counts. The value becomes a one-element cursor,
// so the ReadString-style calls consume it, and the cursor stack is restored even when ReadData
// throws.
void TReader::DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc, bool) {
  if (prop_found_ || !prop_value_ || !SameText(Name, prop_name_)) return;
  prop_found_ = true;
  if (!ReadData) return;
  Restorer restore(cursors_);
  cursors_.push_back({prop_value_, 1, 0});
  ReadData(this);
}

// The value's bytes are copied into a memory stream, which is rewound to 0 before ReadData gets
// it.
void TReader::DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc, bool) {
  if (prop_found_ || !prop_value_ || !SameText(Name, prop_name_)) return;
  prop_found_ = true;
  if (prop_value_->kind != Value::Binary) PropertyError(L"Invalid property value");
  if (!ReadData) return;
  TMemoryStream data;
  if (!prop_value_->bytes.empty()) data.WriteBuffer(prop_value_->bytes.data(), static_cast<int32_t>(prop_value_->bytes.size()));
  data.SetPosition(0);
  ReadData(&data);
}

// Takes the next value of the innermost cursor. An integer is accepted where a float is asked for.
const Value& TReader::NextValue(Value::Kind kind, const wchar_t* what) {
  if (cursors_.empty() || cursors_.back().index >= cursors_.back().count)
    PropertyError(Format(L"%s expected", String(what)));
  const Value& v = cursors_.back().values[cursors_.back().index];
  const bool integer_for_float = kind == Value::Float && v.kind == Value::Integer;
  if (v.kind != kind && !integer_for_float) PropertyError(Format(L"%s expected", String(what)));
  ++cursors_.back().index;
  return v;
}

String TReader::ReadString() { return NextValue(Value::Str, L"String").text; }

int64_t TReader::ReadInt64() { return NextValue(Value::Integer, L"Integer").integer; }

// 3000000000 is read as Int64 and then rejected as outside Integer.
int32_t TReader::ReadInteger() {
  const int64_t v = ReadInt64();
  if (v < INT32_MIN || v > INT32_MAX) PropertyError(Format(L"Value %d out of range for Integer", v));
  return static_cast<int32_t>(v);
}

bool TReader::ReadBoolean() {
  const String ident = NextValue(Value::Ident, L"Boolean").text;
  if (SameText(ident, L"True")) return true;
  if (SameText(ident, L"False")) return false;
  PropertyError(L"Boolean expected");
}

double TReader::ReadFloat() {
  const Value& v = NextValue(Value::Float, L"Float");
  return v.kind == Value::Integer ? static_cast<double>(v.integer) : v.number;
}

String TReader::ReadIdent() { return NextValue(Value::Ident, L"Identifier").text; }

// Pushes a cursor over the list's items; ReadListEnd pops it.
void TReader::ReadListBegin() {
  const Value& list = NextValue(Value::List, L"List");
  cursors_.push_back({list.items.data(), list.items.size(), 0});
}

// No cursor at all counts as the end.
bool TReader::EndOfList() const { return cursors_.empty() || cursors_.back().index >= cursors_.back().count; }

// Any item left unread raises an error instead of being silently skipped.
void TReader::ReadListEnd() {
  if (!EndOfList()) PropertyError(L"End of list expected");
  cursors_.pop_back();
}

}  // namespace vcl
