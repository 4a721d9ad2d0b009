// TWriter: writes a component tree in the text form format.
#include <algorithm>

#include "vcl/streaming.h"
#include "vcl/scope.h"

namespace vcl {

using formtext::Value;

namespace {
// Nested persistent properties (Font.Style, Picture.Data, ...) deeper than this mean a cycle.
constexpr int kMaxNestedProperties = 32;
}  // namespace

// --- TWriter ---

TWriter::TWriter(TStream* Stream) : stream_(Stream) {}

// root_ is set first because ReferenceName and GetChildren rely on it; the whole tree is built in
// memory and printed once, so a throw while collecting writes nothing to the stream.
void TWriter::WriteRootComponent(TComponent* Root) {
  root_ = Root;
  formtext::Object tree;
  WriteComponent(Root, tree);
  const std::string bytes = ToUtf8(formtext::Print(tree));
  stream_->WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Restorer puts current_ back on exit, so a child written inside WriteState does not leave
// current_ pointing at the child's node.
void TWriter::WriteComponent(TComponent* Instance, formtext::Object& node) {
  node.name = Instance->Name();
  node.class_name = Instance->ClassName();
  Restorer restore(current_);
  current_ = &node;
  Instance->SetStateFlag(csWriting, true);
  // csWriting is cleared on every exit, including when WriteState throws.
  ScopeExit written([Instance] { Instance->SetStateFlag(csWriting, false); });
  Instance->WriteState(this);
}

void TWriter::WriteData(TComponent* Instance) {
  formtext::Object& node = *current_;
  // The component's properties come first with no prefix; then each child gets a node appended to
  // this node's children.
  WriteProperties(Instance, L"", node.properties);
  Instance->GetChildren(
      [this, &node](TComponent* child) {
        node.children.emplace_back();
        // The reference is only used during this call; grandchildren go into child_node's own
        // list, so node.children does not grow meanwhile.
        formtext::Object& child_node = node.children.back();
        WriteComponent(child, child_node);
      },
      root_);
}

void TWriter::WriteProperties(TPersistent* instance, const String& prefix, std::vector<formtext::Property>& out) {
  // Depth is the number of dots in the prefix: "Font." has one; more than kMaxNestedProperties
  // throws.
  if (std::count(prefix.begin(), prefix.end(), L'.') > kMaxNestedProperties)
    throw EWriteError(L"Properties nested too deep at " + prefix);
  for (const TPropInfo* info : GetPropList(instance->ClassType())) {
    if (!info->IsStored(instance)) continue;
    const String name = prefix + info->Name();
    if (info->Kind() == tkClass) {
      TObject* value = info->GetObject(instance);
      if (!value) continue;
      auto* component = dynamic_cast<TComponent*>(value);
      // Only a component that is not a subcomponent, held by a component-typed property, is
      // written by name; a subcomponent falls through and is written inline like any nested
      // persistent.
      const bool reference = component && info->PropType()->ClassType->InheritsFrom(TComponent::StaticClass()) &&
                             !component->ComponentStyle().Contains(csSubComponent);
      if (reference) {
        const String target = ReferenceName(component);
        // An unnamed target gives an empty name and the property is left out.
        if (info->HasSetter() && !target.empty()) {
          Value v;
          v.kind = Value::Ident;
          v.text = target;
          out.push_back({name, std::move(v)});
        }
      } else if (auto* collection = dynamic_cast<TCollection*>(value)) {
        Value v;
        v.kind = Value::Collection;
        for (int i = 0; i < collection->Count(); ++i) {
          v.collection_items.emplace_back();
          // Each collection item gets its own property list with no prefix, not the owner's
          // prefix.
          WriteProperties(collection->Items(i), L"", v.collection_items.back());
        }
        out.push_back({name, std::move(v)});
      } else if (auto* nested = dynamic_cast<TPersistent*>(value)) {
        WriteProperties(nested, name + L".", out);
      }
      continue;
    }
    // Scalar values are written only when they have a setter and differ from the default.
    if (!info->HasSetter() || info->IsDefaultValue(instance)) continue;
    Value v;
    if (WritePropValue(instance, *info, v)) out.push_back({name, std::move(v)});
  }
  // DefineProperties appends into out with this prefix; Restorer puts the outer target and prefix
  // back for the caller.
  Restorer restore(define_target_, define_prefix_);
  define_target_ = &out;
  define_prefix_ = prefix;
  instance->DefineProperties(this);
}

bool TWriter::WritePropValue(TPersistent* instance, const TPropInfo& info, Value& v) {
  const PTypeInfo type = info.PropType();
  switch (info.Kind()) {
    case tkInteger: {
      const int64_t value = info.GetOrd(instance);
      String ident;
      // An integer inside the 32-bit range that ToIdent can name is written as that identifier;
      // anything else as a plain number.
      if (type->ToIdent && value >= INT32_MIN && value <= INT32_MAX && type->ToIdent(static_cast<int32_t>(value), ident)) {
        v.kind = Value::Ident;
        v.text = ident;
      } else {
        v.kind = Value::Integer;
        v.integer = value;
      }
      return true;
    }
    case tkEnumeration:
      v.kind = Value::Ident;
      v.text = GetEnumName(type, static_cast<int>(info.GetOrd(instance)));
      // A value with no enum name is left out.
      return !v.text.empty();
    case tkSet: {
      v.kind = Value::SetOf;
      const uint32_t bits = static_cast<uint32_t>(info.GetOrd(instance));
      // Each set bit becomes the name at that index, up to 32: bits 0b101 give the names at 0 and
      // 2.
      for (size_t i = 0; i < type->CompType->EnumNames.size() && i < 32; ++i)
        if (bits & (1u << i)) v.elements.push_back(type->CompType->EnumNames[i]);
      return true;
    }
    case tkWChar:
      v.kind = Value::Str;
      v.text = String(1, static_cast<wchar_t>(info.GetOrd(instance)));
      return true;
    case tkFloat:
      v.kind = Value::Float;
      v.number = info.GetFloat(instance);
      return true;
    case tkString:
      v.kind = Value::Str;
      v.text = info.GetStr(instance);
      return true;
    case tkMethod: {
      auto* component = dynamic_cast<TComponent*>(instance);
      v.kind = Value::Ident;
      v.text = component ? component->EventHandlerName(info.Name()) : String();
      // Handlers of objects that are not components, or without a name, are not written.
      return !v.text.empty();
    }
    case tkClass:
      break;
  }
  return false;
}

String TWriter::ReferenceName(TComponent* component) const {
  // Components owned by the root are written by bare name, the root by its own name, and others as
  // "Owner.Name" when both names are set, e.g. "Form2.Button1".
  if (component->Owner() == root_) return component->Name();
  if (component == root_) return root_->Name();
  if (component->Owner() && !component->Owner()->Name().empty() && !component->Name().empty())
    return component->Owner()->Name() + L"." + component->Name();
  return component->Name();
}

void TWriter::DefineProperty(const String& Name, TReaderProc, TWriterProc WriteData, bool HasData) {
  // The first stack entry collects what WriteData emits; it must leave exactly one top-level value
  // with every list closed, e.g. WriteListBegin, two WriteString, WriteListEnd gives one List of
  // two strings.
  if (!HasData || !WriteData || !define_target_) return;
  value_stack_.clear();
  value_stack_.emplace_back();  // collects the top-level value
  value_stack_.back().kind = Value::List;
  WriteData(this);
  if (value_stack_.size() != 1 || value_stack_.back().items.size() != 1)
    throw EWriteError(L"Property " + Name + L" wrote " + IntToStr(value_stack_.back().items.size()) + L" values");
  define_target_->push_back({define_prefix_ + Name, std::move(value_stack_.back().items.front())});
  // Emptying the stack makes any later Write call outside a defined property throw in Emit.
  value_stack_.clear();
}

void TWriter::DefineBinaryProperty(const String& Name, TStreamProc, TStreamProc WriteData, bool HasData) {
  if (!HasData || !WriteData || !define_target_) return;
  TMemoryStream data;
  WriteData(&data);
  Value v;
  v.kind = Value::Binary;
  const auto* bytes = static_cast<const uint8_t*>(data.Memory());
  // The bytes written into the memory stream are copied whole into one Binary value.
  v.bytes.assign(bytes, bytes + data.Size());
  define_target_->push_back({define_prefix_ + Name, std::move(v)});
}

void TWriter::Emit(Value value) {
  if (value_stack_.empty()) throw EWriteError(L"Value written outside a defined property");
  // Values go into the innermost list still open.
  value_stack_.back().items.push_back(std::move(value));
}

void TWriter::WriteString(const String& Value_) {
  Value v;
  v.kind = Value::Str;
  v.text = Value_;
  Emit(std::move(v));
}

void TWriter::WriteInteger(int64_t Value_) {
  Value v;
  v.kind = Value::Integer;
  v.integer = Value_;
  Emit(std::move(v));
}

void TWriter::WriteBoolean(bool Value_) { WriteIdent(Value_ ? L"True" : L"False"); }

void TWriter::WriteFloat(double Value_) {
  Value v;
  v.kind = Value::Float;
  v.number = Value_;
  Emit(std::move(v));
}

void TWriter::WriteIdent(const String& Value_) {
  Value v;
  v.kind = Value::Ident;
  v.text = Value_;
  Emit(std::move(v));
}

void TWriter::WriteListBegin() {
  Value v;
  v.kind = Value::List;
  value_stack_.push_back(std::move(v));
}

void TWriter::WriteListEnd() {
  // Fewer than two entries means only the collector is left, so no list is open.
  if (value_stack_.size() < 2) throw EWriteError(L"WriteListEnd without WriteListBegin");
  Value list = std::move(value_stack_.back());
  value_stack_.pop_back();
  Emit(std::move(list));
}

}  // namespace vcl
