// Property tables and access to published properties by name.
#include "vcl/typinfo.h"

#include <map>

namespace vcl {

// --- Type information ---

TTypeInfo TTypeInfo::Enumeration(const String& name, std::vector<String> names) {
  TTypeInfo t;
  t.Kind = tkEnumeration;
  t.Name = name;
  // MaxValue is the last ordinal: two names give 1, and an empty list gives -1. MinValue stays 0.
  t.MaxValue = static_cast<int64_t>(names.size()) - 1;
  t.EnumNames = std::move(names);
  return t;
}

bool IntToIdent(int32_t Int, String& Ident, std::span<const TIdentMapEntry> Map) {
  // First match wins, so in a map the first entry for a value is the identifier returned. Ident is
  // left untouched when nothing matches.
  for (const TIdentMapEntry& e : Map)
    if (e.Value == Int) {
      Ident = e.Name;
      return true;
    }
  return false;
}

bool IdentToInt(const String& Ident, int32_t& Int, std::span<const TIdentMapEntry> Map) {
  // SameText compares case-insensitively. Int is left untouched when no name matches.
  for (const TIdentMapEntry& e : Map)
    if (SameText(e.Name, Ident)) {
      Int = e.Value;
      return true;
    }
  return false;
}

TTypeInfo TTypeInfo::Integer(const String& name, int64_t min, int64_t max, TIntToIdent to_ident, TIdentToInt from_ident) {
  TTypeInfo t;
  t.Kind = tkInteger;
  t.Name = name;
  t.MinValue = min;
  t.MaxValue = max;
  t.ToIdent = to_ident;
  t.FromIdent = from_ident;
  return t;
}

namespace {
TTypeInfo Simple(TTypeKind kind, const String& name) {
  // Range, names, element type and class all keep their defaults.
  TTypeInfo t;
  t.Kind = kind;
  t.Name = name;
  return t;
}
}  // namespace

PTypeInfo WideCharTypeInfo() {
  static const TTypeInfo info = [] {
    // Built as an integer type so it keeps the 0 to 0xFFFF range; only the kind is switched.
    TTypeInfo t = TTypeInfo::Integer(L"WideChar", 0, 0xFFFF);
    t.Kind = tkWChar;
    return t;
  }();
  return &info;
}

PTypeInfo BooleanTypeInfo() {
  // Ordinals come from list positions, so False is 0 and True is 1.
  static const TTypeInfo info = TTypeInfo::Enumeration(L"Boolean", {L"False", L"True"});
  return &info;
}

PTypeInfo StringTypeInfo() {
  static const TTypeInfo info = Simple(tkString, L"string");
  return &info;
}

PTypeInfo FloatTypeInfo() {
  static const TTypeInfo info = Simple(tkFloat, L"Double");
  return &info;
}

PTypeInfo MethodTypeInfo() {
  static const TTypeInfo info = Simple(tkMethod, L"TMethod");
  return &info;
}

PTypeInfo ClassTypeInfo(TClass Class) {
  static std::map<TClass, std::unique_ptr<TTypeInfo>> infos;
  // operator[] inserts an empty slot on the first lookup, which is filled once. Every later call
  // for the class returns the same pointer.
  auto& slot = infos[Class];
  if (!slot) {
    slot = std::make_unique<TTypeInfo>(Simple(tkClass, Class->ClassName()));
    slot->ClassType = Class;
  }
  return slot.get();
}

PTypeInfo SetTypeInfo(PTypeInfo CompType) {
  static std::map<PTypeInfo, std::unique_ptr<TTypeInfo>> infos;
  auto& slot = infos[CompType];
  if (!slot) {
    // One type per element type, named like "set of TkaRotation".
    slot = std::make_unique<TTypeInfo>(Simple(tkSet, L"set of " + CompType->Name));
    slot->CompType = CompType;
  }
  return slot.get();
}

String GetEnumName(PTypeInfo TypeInfo, int Value) {
  // An ordinal outside the names gives an empty string.
  if (Value < 0 || Value >= static_cast<int>(TypeInfo->EnumNames.size())) return {};
  return TypeInfo->EnumNames[Value];
}

int GetEnumValue(PTypeInfo TypeInfo, const String& Name) {
  for (size_t i = 0; i < TypeInfo->EnumNames.size(); ++i)
    if (SameText(TypeInfo->EnumNames[i], Name)) return static_cast<int>(i);
  return -1;
}

String SetToString(PTypeInfo SetType, uint32_t Value) {
  String r = L"[";
  const auto& names = SetType->CompType->EnumNames;
  // Bit i stands for name i, and only the first 32 names can be named. Names {a,b,c} with Value 5
  // (bits 0 and 2) give "[a,c]"; Value 0 gives "[]".
  for (size_t i = 0; i < names.size() && i < 32; ++i)
    if (Value & (1u << i)) {
      if (r.size() > 1) r += L",";
      r += names[i];
    }
  return r + L"]";
}

uint32_t StringToSet(PTypeInfo SetType, const String& Value) {
  String text = Trim(Value);
  if (!text.empty() && text.front() == L'[') text.erase(0, 1);
  if (!text.empty() && text.back() == L']') text.pop_back();
  uint32_t bits = 0;
  size_t start = 0;
  // Using <= lets the last piece be read even when the text is empty. With "" the loop runs once
  // on an empty piece and then stops at start 1.
  while (start <= text.size()) {
    size_t end = text.find(L',', start);
    if (end == String::npos) end = text.size();
    const String name = Trim(text.substr(start, end - start));
    // Empty pieces are skipped, so "[]", "a," and "a,,b" are all accepted.
    if (!name.empty()) {
      const int ordinal = GetEnumValue(SetType->CompType, name);
      // An unknown name throws, and the bits gathered so far are discarded.
      if (ordinal < 0 || ordinal >= 32) throw EPropertyError(L"Invalid property element: " + name);
      bits |= 1u << ordinal;
    }
    start = end + 1;
  }
  return bits;
}

// --- TPropInfo ---

void TPropInfo::ReadOnlyError() const { throw EPropertyError(L"Property " + name_ + L" is read-only"); }

void TPropInfo::SetOrd(TObject* instance, int64_t value) const {
  // ReadOnlyError never returns, so a missing setter is never called.
  if (!set_ord_) ReadOnlyError();
  set_ord_(instance, value);
}

void TPropInfo::SetFloat(TObject* instance, double value) const {
  if (!set_float_) ReadOnlyError();
  set_float_(instance, value);
}

void TPropInfo::SetStr(TObject* instance, const String& value) const {
  if (!set_str_) ReadOnlyError();
  set_str_(instance, value);
}

void TPropInfo::SetObject(TObject* instance, TObject* value) const {
  if (!set_obj_) ReadOnlyError();
  // nil is always accepted. Otherwise the value must inherit from the declared class, checked
  // before set_obj_ narrows it.
  if (value && !value->InheritsFrom(type_->ClassType))
    throw EPropertyError(L"Property " + name_ + L" needs a " + type_->ClassType->ClassName() + L", not a " +
                         value->ClassName());
  set_obj_(instance, value);
}

bool TPropInfo::IsDefaultValue(TObject* instance) const {
  switch (Kind()) {
    case tkInteger:
    case tkEnumeration:
    case tkSet:
    case tkWChar:
      // An ordinal property counts as default only when a default was declared. Without Default()
      // it is never default and is always written.
      return default_ && GetOrd(instance) == *default_;
    case tkFloat:
      return GetFloat(instance) == 0;
    case tkString:
      return GetStr(instance).empty();
    case tkClass:
      return GetObject(instance) == nullptr;
    case tkMethod:
      return !MethodAssigned(instance);
  }
  return false;
}

// --- Tables ---

TPropInfo& TPropertyTable::Add(const String& name, PTypeInfo type) {
  auto info = std::make_unique<TPropInfo>();
  info->name_ = name;
  info->type_ = type;
  // A fresh TPropInfo replaces a same-named (case-insensitive) entry in place. Its position is
  // kept, but the earlier accessors, default and Stored setting are all dropped.
  for (auto& entry : entries_)
    if (SameText(entry->name_, name)) {
      entry = std::move(info);
      return *entry;
    }
  entries_.push_back(std::move(info));
  return *entries_.back();
}

TPropInfo& TPropertyTable::Publish(const String& name) {
  // The entry moves to the end with all its accessors, so published order is the order of the
  // Publish calls. An entry that is already published moves too.
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (SameText((*it)->name_, name)) {
      // Published properties are written in publication order: move it to the end.
      auto entry = std::move(*it);
      entries_.erase(it);
      entry->published_ = true;
      entries_.push_back(std::move(entry));
      return *entries_.back();
    }
  throw EPropertyError(L"Property " + name + L" is not declared");
}

namespace {
// The published list holds raw pointers into the table's entries. They stay valid because entries
// are unique_ptrs and the list is built only after the table is complete.
struct ClassTables {
  TPropertyTable table;
  TPropList published;
};

ClassTables& TablesOf(TClass Class) {
  static std::map<TClass, std::unique_ptr<ClassTables>> all;
  auto found = all.find(Class);
  if (found != all.end()) return *found->second;
  auto tables = std::make_unique<ClassTables>();
  // The parent's tables are built first, by recursion, and each of its entries is copied. A
  // descendant's Add or Publish then changes only its own copies. The const_cast is there because
  // Entries is read-only and Add would replace the entries instead of copying them.
  if (Class->ClassParent()) {
    for (const auto& entry : TablesOf(Class->ClassParent()).table.Entries())
      const_cast<std::vector<std::unique_ptr<TPropInfo>>&>(tables->table.Entries())
          .push_back(std::make_unique<TPropInfo>(*entry));
  }
  // The class's own declarations run after the inherited ones are in place, so they can replace or
  // publish them by name.
  if (Class->Publish()) Class->Publish()(tables->table);
  for (const auto& entry : tables->table.Entries())
    if (entry->Published()) tables->published.push_back(entry.get());
  // Tables are built once per class, on first request, and never change afterwards.
  return *all.emplace(Class, std::move(tables)).first->second;
}
}  // namespace

const TPropertyTable& PropertyTableOf(TClass Class) { return TablesOf(Class).table; }

const TPropList& GetPropList(TClass Class) { return TablesOf(Class).published; }

const TPropInfo* GetPropInfo(TClass Class, const String& PropName) {
  // Only published properties are searched, so protected declarations are not found by name.
  for (const TPropInfo* p : GetPropList(Class))
    if (SameText(p->Name(), PropName)) return p;
  return nullptr;
}

namespace {
const TPropInfo& Find(TObject* Instance, const String& PropName) {
  const TPropInfo* p = GetPropInfo(Instance, PropName);
  if (!p) throw EPropertyError(L"Property " + PropName + L" does not exist");
  return *p;
}
}  // namespace

// None of these check Kind. Calling the wrong kind's accessor invokes an empty std::function,
// which throws std::bad_function_call.
int64_t GetOrdProp(TObject* Instance, const String& PropName) { return Find(Instance, PropName).GetOrd(Instance); }
void SetOrdProp(TObject* Instance, const String& PropName, int64_t Value) { Find(Instance, PropName).SetOrd(Instance, Value); }
String GetStrProp(TObject* Instance, const String& PropName) { return Find(Instance, PropName).GetStr(Instance); }
void SetStrProp(TObject* Instance, const String& PropName, const String& Value) {
  Find(Instance, PropName).SetStr(Instance, Value);
}
double GetFloatProp(TObject* Instance, const String& PropName) { return Find(Instance, PropName).GetFloat(Instance); }
void SetFloatProp(TObject* Instance, const String& PropName, double Value) {
  Find(Instance, PropName).SetFloat(Instance, Value);
}
TObject* GetObjectProp(TObject* Instance, const String& PropName) { return Find(Instance, PropName).GetObject(Instance); }
void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value) {
  Find(Instance, PropName).SetObject(Instance, Value);
}

String GetEnumProp(TObject* Instance, const String& PropName) {
  const TPropInfo& p = Find(Instance, PropName);
  // An ordinal outside the enumeration's names gives an empty string.
  return GetEnumName(p.PropType(), static_cast<int>(p.GetOrd(Instance)));
}

void SetEnumProp(TObject* Instance, const String& PropName, const String& Value) {
  const TPropInfo& p = Find(Instance, PropName);
  const int ordinal = GetEnumValue(p.PropType(), Value);
  // An unknown identifier throws before the setter runs; SetOrd may still raise the read-only
  // error.
  if (ordinal < 0) throw EPropertyError(L"Invalid enumeration name: " + Value);
  p.SetOrd(Instance, ordinal);
}

String GetSetProp(TObject* Instance, const String& PropName) {
  const TPropInfo& p = Find(Instance, PropName);
  return SetToString(p.PropType(), static_cast<uint32_t>(p.GetOrd(Instance)));
}

void SetSetProp(TObject* Instance, const String& PropName, const String& Value) {
  const TPropInfo& p = Find(Instance, PropName);
  // StringToSet parses before anything is set, so a bad element leaves the property unchanged.
  p.SetOrd(Instance, StringToSet(p.PropType(), Value));
}

// Only the Stored setting is consulted here; comparison with the default is done by
// IsDefaultValue.
bool IsStoredProp(TObject* Instance, const String& PropName) { return Find(Instance, PropName).IsStored(Instance); }

// The component's own published properties; here, so that classes need not know the table.
void TComponent::DefinePublished(TPropertyTable& t) {
  // Name is never written as a property value; Tag is written only when it is not 0.
  t.Property(L"Name", &TComponent::Name, &TComponent::SetName).Stored(false);
  t.Property(L"Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

}  // namespace vcl
