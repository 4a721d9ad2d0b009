// The property editors of the design-time host.
#include "vcl/designintf.h"

namespace vcl {

// A negative APropCount is taken as 0; such an editor has no entries, so every index check below
// fails.
TPropertyEditor::TPropertyEditor(IDesigner* ADesigner, int APropCount)
    : designer_(ADesigner), entries_(static_cast<size_t>(APropCount < 0 ? 0 : APropCount)) {}

// Valid indexes run from 0 to PropCount()-1; any other index raises EListError with the index in
// its message.
TPersistent* TPropertyEditor::GetComponent(int Index) const {
  if (Index < 0 || Index >= PropCount()) throw EListError(Format(L"List index out of bounds (%d)", Index));
  return entries_[static_cast<size_t>(Index)].instance;
}

// Only replaces a slot made by the constructor; the number of entries never changes after
// construction.
void TPropertyEditor::SetPropEntry(int Index, TPersistent* Instance, const TPropInfo* PropInfo) {
  if (Index < 0 || Index >= PropCount()) throw EListError(Format(L"List index out of bounds (%d)", Index));
  entries_[static_cast<size_t>(Index)] = {Instance, PropInfo};
}

String TPropertyEditor::GetName() const { return GetPropInfo() ? GetPropInfo()->Name() : String(); }

TPropertyAttributes TPropertyEditor::GetAttributes() { return {paMultiSelect, paRevertable}; }

// The text is read from the first selected component only; AllEqual tells whether the other
// components agree with it.
String TPropertyEditor::GetValue() {
  const TPropInfo* info = GetPropInfo();
  if (!info) return {};
  TPersistent* instance = GetComponent(0);
  switch (info->Kind()) {
    case tkInteger:
      // When the type supplies ToIdent and it knows the value, the identifier is shown instead of
      // the decimal number.
      if (String ident; info->PropType()->ToIdent && info->PropType()->ToIdent(static_cast<int32_t>(GetOrdValue()), ident))
        return ident;
      return std::to_wstring(GetOrdValue());
    case tkEnumeration: return GetEnumName(info->PropType(), static_cast<int>(GetOrdValue()));
    case tkSet: return SetToString(info->PropType(), static_cast<uint32_t>(GetOrdValue()));
    case tkFloat: return FloatToStr(GetFloatValue());
    case tkString: return GetStrValue();
    case tkWChar: {
      const auto c = static_cast<wchar_t>(GetOrdValue());
      // Characters above space show as themselves; space and control characters show as '#' and
      // their code, e.g. a tab (9) gives "#9".
      return c > L' ' ? String(1, c) : L"#" + std::to_wstring(static_cast<int>(c));
    }
    case tkClass:
    case tkMethod: return {};
  }
  (void)instance;
  return {};
}

// Parses Value according to the property kind and writes it to every selected component through
// the Set*Value methods, which then call Modified; class and method properties are left unchanged.
void TPropertyEditor::SetValue(const String& Value) {
  const TPropInfo* info = GetPropInfo();
  if (!info) return;
  switch (info->Kind()) {
    case tkInteger: {
      int32_t v = 0;
      // An identifier known to FromIdent wins over StrToInt.
      if (info->PropType()->FromIdent && info->PropType()->FromIdent(Value, v)) return SetOrdValue(v);
      return SetOrdValue(StrToInt(Value));
    }
    case tkEnumeration: {
      const int v = GetEnumValue(info->PropType(), Value);
      // GetEnumValue gives a negative number for an unknown name, which is refused rather than
      // stored.
      if (v < 0) throw EPropertyError(L"Invalid property value");
      return SetOrdValue(v);
    }
    case tkSet: return SetOrdValue(StringToSet(info->PropType(), Value));
    case tkFloat: return SetFloatValue(StrToFloat(Value));
    case tkString: return SetStrValue(Value);
    case tkWChar:
      if (Value.size() == 1) return SetOrdValue(Value[0]);
      // Accepts the "#code" form that GetValue produces; the mask keeps the low 16 bits, so
      // "#65601" stores 65 (65601 & 0xFFFF).
      if (Value.size() > 1 && Value[0] == L'#') return SetOrdValue(StrToInt(Value.substr(1)) & 0xFFFF);
      throw EPropertyError(L"Invalid property value");
    case tkClass:
    case tkMethod: return;
  }
}

void TPropertyEditor::Edit() {}

void TPropertyEditor::GetValues(const std::function<void(const String&)>&) {}

// A single component is always equal to itself; the base class reports any larger selection as
// unequal, and subclasses compare values.
bool TPropertyEditor::AllEqual() { return PropCount() == 1; }

// The ordinal value of an object property is the object's address, as the IDE hands it to
// editors: SetOrdValue(0) gives the property nil through its setter.
int64_t TPropertyEditor::GetOrdValueAt(int Index) const {
  const TPropInfo* info = entries_.at(static_cast<size_t>(Index)).info;
  TPersistent* instance = GetComponent(Index);
  if (info->Kind() == tkClass) return static_cast<int64_t>(reinterpret_cast<intptr_t>(info->GetObject(instance)));
  return info->GetOrd(instance);
}

// Object properties take the value back as a pointer through SetObject; Modified is called once,
// after every entry has been written.
void TPropertyEditor::SetOrdValue(int64_t Value) {
  for (const Entry& e : entries_) {
    if (e.info->Kind() == tkClass)
      e.info->SetObject(e.instance, reinterpret_cast<TObject*>(static_cast<intptr_t>(Value)));
    else
      e.info->SetOrd(e.instance, Value);
  }
  Modified();
}

String TPropertyEditor::GetStrValueAt(int Index) const {
  return entries_.at(static_cast<size_t>(Index)).info->GetStr(GetComponent(Index));
}

void TPropertyEditor::SetStrValue(const String& Value) {
  for (const Entry& e : entries_) e.info->SetStr(e.instance, Value);
  Modified();
}

// Reads from the first component only.
double TPropertyEditor::GetFloatValue() const { return GetPropInfo()->GetFloat(GetComponent(0)); }

void TPropertyEditor::SetFloatValue(double Value) {
  for (const Entry& e : entries_) e.info->SetFloat(e.instance, Value);
  Modified();
}

TObject* TPropertyEditor::GetObjectValue() const { return GetPropInfo()->GetObject(GetComponent(0)); }

// Without a designer the change is not reported anywhere.
void TPropertyEditor::Modified() {
  if (designer_) designer_->Modified();
}

// Index 0 is the reference value, so the comparison starts at 1; the first mismatch ends the loop.
bool TOrdinalProperty::AllEqual() {
  for (int i = 1; i < PropCount(); ++i)
    if (GetOrdValueAt(i) != GetOrdValue()) return false;
  return true;
}

TPropertyAttributes TEnumProperty::GetAttributes() { return {paMultiSelect, paValueList, paSortList, paRevertable}; }

void TEnumProperty::GetValues(const std::function<void(const String&)>& Proc) {
  for (const String& name : GetPropInfo()->PropType()->EnumNames) Proc(name);
}

TPropertyAttributes TSetProperty::GetAttributes() { return {paMultiSelect, paSubProperties, paReadOnly, paRevertable}; }

TPropertyAttributes TStringProperty::GetAttributes() { return {paMultiSelect, paRevertable}; }

// Same check as the ordinal case, comparing the string value of each later component with the
// first.
bool TStringProperty::AllEqual() {
  for (int i = 1; i < PropCount(); ++i)
    if (GetStrValueAt(i) != GetStrValue()) return false;
  return true;
}

TPropertyAttributes TClassProperty::GetAttributes() { return {paMultiSelect, paSubProperties, paReadOnly}; }

// Shows the type name in parentheses, e.g. "(TFont)" for a property of type TFont.
String TClassProperty::GetValue() { return L"(" + GetPropInfo()->PropType()->Name + L")"; }

TPropertyAttributes TComponentProperty::GetAttributes() { return {paMultiSelect, paValueList, paSortList, paRevertable}; }

String TComponentProperty::GetValue() {
  auto* component = dynamic_cast<TComponent*>(GetObjectValue());
  return component ? component->Name() : String();
}

// An empty Value clears the reference on every component. Otherwise the name must be the root's
// own name (compared with SameText) or a component that root->FindComponent finds; if not,
// EPropertyError is raised before anything is written.
void TComponentProperty::SetValue(const String& Value) {
  TComponent* found = nullptr;
  if (!Value.empty()) {
    TComponent* root = Designer() ? Designer()->GetRoot() : nullptr;
    found = root ? (SameText(root->Name(), Value) ? root : root->FindComponent(Value)) : nullptr;
    if (!found) throw EPropertyError(L"Invalid property value");
  }
  for (int i = 0; i < PropCount(); ++i) GetPropInfo()->SetObject(GetComponent(i), found);
  Modified();
}

// Offers only named components owned by the root whose class inherits from the property's class;
// the root itself is not listed.
void TComponentProperty::GetValues(const std::function<void(const String&)>& Proc) {
  TComponent* root = Designer() ? Designer()->GetRoot() : nullptr;
  if (!root) return;
  const TClass wanted = GetPropInfo()->PropType()->ClassType;
  for (int i = 0; i < root->ComponentCount(); ++i)
    if (root->Components(i)->InheritsFrom(wanted) && !root->Components(i)->Name().empty())
      Proc(root->Components(i)->Name());
}

TPropertyAttributes TMethodProperty::GetAttributes() { return {paMultiSelect, paValueList, paSortList, paRevertable}; }

// Shows the handler name that the first component reports for this property through
// EventHandlerName; a non-component gives an empty string.
String TMethodProperty::GetValue() {
  auto* component = dynamic_cast<TComponent*>(GetComponent(0));
  return component ? component->EventHandlerName(GetName()) : String();
}

}  // namespace vcl
