// Published properties: one table per class, read by the form-file streamer, the designer's
// property editors and GetPropInfo.
//
// How to publish (in the class body: `static void DefinePublished(vcl::TPropertyTable& t);`,
// defined in the .cpp; the table already holds the parent's published properties):
//
//   void TkaAnimationRec::DefinePublished(vcl::TPropertyTable& t) {
//     t.Property(L"Effect", &TkaAnimationRec::Effect, &TkaAnimationRec::SetEffect);
//     t.Property(L"Time", &TkaAnimationRec::Time, &TkaAnimationRec::SetTime).Default(400);
//     t.Property(L"Rotation", &TkaAnimationRec::Rotation, &TkaAnimationRec::SetRotation).Default(vrNone);
//     t.Property(L"Bitmap", &TkaAnimationRec::Bitmap, &TkaAnimationRec::SetBitmap);
//     t.Property(L"Active", &TkaAnimationRec::Active, &TkaAnimationRec::SetActive).Stored(false);
//     t.Event(L"OnStart", &TkaAnimationRec::OnStart);
//   }
//
// The kind follows the getter's type: integers, bool, enumerations declared with VCL_ENUM,
// Set<E>, String, float/double, pointers to TPersistent descendants (nested objects, TStrings,
// collections) or to TComponent descendants (references by name), std::function members
// (events). `.Type(info)` overrides the deduced type: colour properties (TColor is an integer)
// declare `.Type(vcl::ColorTypeInfo())` from vcl/color_idents.h so that they read and write clRed.
// Defaults: ordinal values are written unless equal to `.Default(v)`; strings unless empty,
// floats unless 0, objects unless nil. `.Stored(false)` or `.Stored(&C::IsXStored)` controls
// writing. A base can declare properties without publishing them (`.Protected()`), and a
// descendant publishes them by name with `t.Publish(L"Align")`, in the order it wants.
// Declaring a name again replaces the inherited declaration in place.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "vcl/classes.h"

namespace vcl {

// tkWChar: a character, written as a one-character string ('*', #9679).
enum TTypeKind { tkInteger, tkEnumeration, tkSet, tkFloat, tkString, tkClass, tkMethod, tkWChar };

class TTypeInfo;
using PTypeInfo = const TTypeInfo*;

// Names an integer value of a type that has identifiers (colours: clRed); false when none.
using TIntToIdent = bool (*)(int32_t value, String& ident);
using TIdentToInt = bool (*)(const String& ident, int32_t& value);

// One name of an integer value. In a map, the first entry of a value is the name written; later
// ones with the same value are read only (aliases).
struct TIdentMapEntry {
  int32_t Value;
  const wchar_t* Name;
};
bool IntToIdent(int32_t Int, String& Ident, std::span<const TIdentMapEntry> Map);
// Case-insensitive.
bool IdentToInt(const String& Ident, int32_t& Int, std::span<const TIdentMapEntry> Map);

// What the table knows of a property's type.
class TTypeInfo {
 public:
  TTypeKind Kind;
  String Name;
  // tkEnumeration: identifiers by ordinal (Boolean: False, True).
  std::vector<String> EnumNames;
  // tkSet: the element type.
  PTypeInfo CompType = nullptr;
  // tkClass: the declared class.
  TClass ClassType = nullptr;
  // tkInteger: range, and identifiers where the type has them.
  int64_t MinValue = 0;
  int64_t MaxValue = 0;
  TIntToIdent ToIdent = nullptr;
  TIdentToInt FromIdent = nullptr;

  static TTypeInfo Enumeration(const String& name, std::vector<String> names);
  static TTypeInfo Integer(const String& name, int64_t min, int64_t max, TIntToIdent to_ident = nullptr,
                           TIdentToInt from_ident = nullptr);
};

// Declares the identifiers of an enumeration, in ordinal order. Use in the enumeration's own
// namespace: VCL_ENUM(TkaRotation, L"vrNone", L"vrRotate90", L"vrRotate180", L"vrRotate270")
#define VCL_ENUM(E, ...)                                                                               \
  inline ::vcl::PTypeInfo VclTypeInfo(E*) {                                                            \
    static const ::vcl::TTypeInfo info = ::vcl::TTypeInfo::Enumeration(VCL_WIDEN(#E), {__VA_ARGS__}); \
    return &info;                                                                                      \
  }

String GetEnumName(PTypeInfo TypeInfo, int Value);
// Ordinal of the identifier (case-insensitive), -1 when unknown.
int GetEnumValue(PTypeInfo TypeInfo, const String& Name);
PTypeInfo BooleanTypeInfo();
PTypeInfo WideCharTypeInfo();
PTypeInfo StringTypeInfo();
PTypeInfo FloatTypeInfo();
PTypeInfo MethodTypeInfo();
PTypeInfo ClassTypeInfo(TClass Class);
PTypeInfo SetTypeInfo(PTypeInfo CompType);

template <class T>
PTypeInfo TypeInfo();

namespace detail {
template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<Set<E>> : std::true_type {
  using Element = E;
};
template <class T>
concept HasVclTypeInfo = requires { VclTypeInfo(static_cast<T*>(nullptr)); };

template <class T>
PTypeInfo IntegerTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Integer(L"Integer", std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  return &info;
}
}  // namespace detail

template <class T>
PTypeInfo TypeInfo() {
  using V = std::remove_cvref_t<T>;
  if constexpr (detail::HasVclTypeInfo<V>) return VclTypeInfo(static_cast<V*>(nullptr));
  else if constexpr (std::is_same_v<V, bool>) return BooleanTypeInfo();
  else if constexpr (std::is_same_v<V, wchar_t>) return WideCharTypeInfo();
  else if constexpr (detail::IsSet<V>::value) return SetTypeInfo(TypeInfo<typename detail::IsSet<V>::Element>());
  else if constexpr (std::is_integral_v<V>) return detail::IntegerTypeInfo<V>();
  else if constexpr (std::is_floating_point_v<V>) return FloatTypeInfo();
  else if constexpr (std::is_same_v<V, String>) return StringTypeInfo();
  else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>)
    return ClassTypeInfo(std::remove_pointer_t<V>::StaticClass());
  else if constexpr (std::is_base_of_v<TObject, V>) return ClassTypeInfo(V::StaticClass());
  else static_assert(sizeof(V) == 0, "no published-property type for this C++ type");
}

// One published (or declared, not yet published) property.
class TPropInfo {
 public:
  const String& Name() const { return name_; }
  PTypeInfo PropType() const { return type_; }
  TTypeKind Kind() const { return type_->Kind; }
  bool Published() const { return published_; }
  bool HasSetter() const { return writable_; }
  // The declared default of an ordinal property (none: always written).
  const std::optional<int64_t>& DefaultValue() const { return default_; }

  // Chained modifiers used while declaring.
  TPropInfo& Default(int64_t value) {
    default_ = value;
    return *this;
  }
  template <class E>
    requires std::is_enum_v<E> || detail::IsSet<E>::value
  TPropInfo& Default(E value) {
    if constexpr (detail::IsSet<E>::value) default_ = value.Bits();
    else default_ = static_cast<int64_t>(value);
    return *this;
  }
  TPropInfo& NoDefault() {
    default_.reset();
    return *this;
  }
  TPropInfo& Stored(bool value) {
    stored_ = [value](TObject*) { return value; };
    return *this;
  }
  template <class C>
  TPropInfo& Stored(bool (C::*is_stored)() const) {
    stored_ = [is_stored](TObject* o) { return (static_cast<C*>(o)->*is_stored)(); };
    return *this;
  }
  TPropInfo& Type(PTypeInfo type) {
    type_ = type;
    return *this;
  }
  TPropInfo& Protected() {
    published_ = false;
    return *this;
  }

  // Access by kind (the caller checks Kind()). Setting a read-only property raises EPropertyError.
  int64_t GetOrd(TObject* instance) const { return get_ord_(instance); }
  void SetOrd(TObject* instance, int64_t value) const;
  double GetFloat(TObject* instance) const { return get_float_(instance); }
  void SetFloat(TObject* instance, double value) const;
  String GetStr(TObject* instance) const { return get_str_(instance); }
  void SetStr(TObject* instance, const String& value) const;
  TObject* GetObject(TObject* instance) const { return get_obj_(instance); }
  // EPropertyError when the value is not of the declared class.
  void SetObject(TObject* instance, TObject* value) const;
  bool MethodAssigned(TObject* instance) const { return method_assigned_(instance); }
  // The handler as SetMethod takes it back.
  std::any GetMethod(TObject* instance) const { return get_method_(instance); }
  // False when handler is not of the event's type.
  bool SetMethod(TObject* instance, const std::any& handler) const { return set_method_(instance, handler); }
  // Whether the value differs from the default and the property wants to be written.
  bool IsStored(TObject* instance) const { return !stored_ || stored_(instance); }
  bool IsDefaultValue(TObject* instance) const;

 private:
  friend class TPropertyTable;
  [[noreturn]] void ReadOnlyError() const;

  String name_;
  PTypeInfo type_ = nullptr;
  bool published_ = true;
  bool writable_ = false;
  std::optional<int64_t> default_;
  std::function<bool(TObject*)> stored_;
  std::function<int64_t(TObject*)> get_ord_;
  std::function<void(TObject*, int64_t)> set_ord_;
  std::function<double(TObject*)> get_float_;
  std::function<void(TObject*, double)> set_float_;
  std::function<String(TObject*)> get_str_;
  std::function<void(TObject*, const String&)> set_str_;
  std::function<TObject*(TObject*)> get_obj_;
  std::function<void(TObject*, TObject*)> set_obj_;
  std::function<bool(TObject*)> method_assigned_;
  std::function<std::any(TObject*)> get_method_;
  std::function<bool(TObject*, const std::any&)> set_method_;
};

using TPropList = std::vector<const TPropInfo*>;

// The declarations of one class, filled by its DefinePublished.
class TPropertyTable {
 public:
  template <class C, class V, class CS, class S>
  TPropInfo& Property(const String& name, V (C::*getter)() const, void (CS::*setter)(S)) {
    return Declare<V>(name, [getter](TObject* o) -> V { return (static_cast<C*>(o)->*getter)(); },
                      [setter](TObject* o, std::remove_cvref_t<S> v) { (static_cast<CS*>(o)->*setter)(v); });
  }
  template <class C, class V, class CS, class S>
  TPropInfo& Property(const String& name, V (C::*getter)(), void (CS::*setter)(S)) {
    return Declare<V>(name, [getter](TObject* o) -> V { return (static_cast<C*>(o)->*getter)(); },
                      [setter](TObject* o, std::remove_cvref_t<S> v) { (static_cast<CS*>(o)->*setter)(v); });
  }
  // Read-only: readable by the designer, written to form files only as a subcomponent.
  template <class C, class V>
  TPropInfo& Property(const String& name, V (C::*getter)() const) {
    return Declare<V>(name, [getter](TObject* o) -> V { return (static_cast<C*>(o)->*getter)(); }, nullptr);
  }
  template <class C, class V>
  TPropInfo& Property(const String& name, V (C::*getter)()) {
    return Declare<V>(name, [getter](TObject* o) -> V { return (static_cast<C*>(o)->*getter)(); }, nullptr);
  }
  // An event: a std::function data member.
  template <class C, class E>
  TPropInfo& Event(const String& name, E C::*field) {
    TPropInfo& p = Add(name, MethodTypeInfo());
    p.writable_ = true;
    p.method_assigned_ = [field](TObject* o) { return static_cast<bool>(static_cast<C*>(o)->*field); };
    p.get_method_ = [field](TObject* o) { return std::any(static_cast<C*>(o)->*field); };
    p.set_method_ = [field](TObject* o, const std::any& handler) {
      if (!handler.has_value()) {
        static_cast<C*>(o)->*field = E();
        return true;
      }
      const E* f = std::any_cast<E>(&handler);
      if (!f) return false;
      static_cast<C*>(o)->*field = *f;
      return true;
    };
    return p;
  }
  // Publishes an inherited declaration; EPropertyError when there is none.
  TPropInfo& Publish(const String& name);

  const std::vector<std::unique_ptr<TPropInfo>>& Entries() const { return entries_; }

 private:
  template <class V, class Get, class SetFn>
  TPropInfo& Declare(const String& name, Get get, SetFn set) {
    using T = std::remove_cvref_t<V>;
    TPropInfo& p = Add(name, TypeInfo<T>());
    p.writable_ = !std::is_same_v<SetFn, std::nullptr_t>;
    if constexpr (std::is_same_v<T, String>) {
      p.get_str_ = get;
      if constexpr (!std::is_same_v<SetFn, std::nullptr_t>) p.set_str_ = set;
    } else if constexpr (std::is_floating_point_v<T>) {
      p.get_float_ = [get](TObject* o) { return static_cast<double>(get(o)); };
      if constexpr (!std::is_same_v<SetFn, std::nullptr_t>)
        p.set_float_ = [set](TObject* o, double v) { set(o, static_cast<T>(v)); };
    } else if constexpr (std::is_pointer_v<T>) {
      using Obj = std::remove_pointer_t<T>;
      p.get_obj_ = [get](TObject* o) -> TObject* { return get(o); };
      if constexpr (!std::is_same_v<SetFn, std::nullptr_t>)
        p.set_obj_ = [set](TObject* o, TObject* v) { set(o, static_cast<T>(dynamic_cast<Obj*>(v))); };
    } else if constexpr (detail::IsSet<T>::value) {
      p.get_ord_ = [get](TObject* o) { return static_cast<int64_t>(get(o).Bits()); };
      if constexpr (!std::is_same_v<SetFn, std::nullptr_t>)
        p.set_ord_ = [set](TObject* o, int64_t v) { set(o, T::FromBits(static_cast<uint32_t>(v))); };
    } else {
      p.get_ord_ = [get](TObject* o) { return static_cast<int64_t>(get(o)); };
      if constexpr (!std::is_same_v<SetFn, std::nullptr_t>)
        p.set_ord_ = [set](TObject* o, int64_t v) { set(o, static_cast<T>(v)); };
    }
    return p;
  }
  TPropInfo& Add(const String& name, PTypeInfo type);

  friend const TPropertyTable& PropertyTableOf(TClass Class);
  std::vector<std::unique_ptr<TPropInfo>> entries_;
};

// The class's table: its parent's declarations, then its own.
const TPropertyTable& PropertyTableOf(TClass Class);
// Published properties in declaration order.
const TPropList& GetPropList(TClass Class);
// The published property of that name (case-insensitive), nullptr when none.
const TPropInfo* GetPropInfo(TClass Class, const String& PropName);
inline const TPropInfo* GetPropInfo(TObject* Instance, const String& PropName) {
  return GetPropInfo(Instance->ClassType(), PropName);
}

// Access by name; EPropertyError "Property <name> does not exist" for an unknown name.
int64_t GetOrdProp(TObject* Instance, const String& PropName);
void SetOrdProp(TObject* Instance, const String& PropName, int64_t Value);
String GetStrProp(TObject* Instance, const String& PropName);
void SetStrProp(TObject* Instance, const String& PropName, const String& Value);
double GetFloatProp(TObject* Instance, const String& PropName);
void SetFloatProp(TObject* Instance, const String& PropName, double Value);
TObject* GetObjectProp(TObject* Instance, const String& PropName);
void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value);
// Enumeration values by identifier; EPropertyError for an unknown identifier.
String GetEnumProp(TObject* Instance, const String& PropName);
void SetEnumProp(TObject* Instance, const String& PropName, const String& Value);
// Sets as "[a,b]".
String GetSetProp(TObject* Instance, const String& PropName);
void SetSetProp(TObject* Instance, const String& PropName, const String& Value);
bool IsStoredProp(TObject* Instance, const String& PropName);

// Set text "[a,b]" of a set value; SetToString's reverse raises EPropertyError for an unknown
// element.
String SetToString(PTypeInfo SetType, uint32_t Value);
uint32_t StringToSet(PTypeInfo SetType, const String& Value);

}  // namespace vcl
