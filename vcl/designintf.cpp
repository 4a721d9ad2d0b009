// The design-time host's registries: palette, component editors and property editors.
#include "vcl/designintf.h"

#include <algorithm>

namespace vcl {

namespace {

struct PropertyEditorEntry {
  PTypeInfo type;
  TClass component_class;
  String name;
  TPropertyEditorClass editor;
};

struct ComponentEditorEntry {
  TClass component_class;
  TComponentEditorClass editor;
};

struct Registry {
  std::vector<TPalettePage> pages;
  std::vector<TClass> no_icon;
  std::vector<PropertyEditorEntry> property_editors;
  std::vector<ComponentEditorEntry> component_editors;
};

// Made on first call, so Register functions run from other files' static initializers find the
// registry ready; ClearDesignRegistrations resets this same object.
Registry& Registrations() {
  static Registry registry;
  return registry;
}

// Registers only when looking the name up does not already give this class, so listing a class on
// several pages or in RegisterNoIcon registers it once.
void RegisterForFormFiles(TClass Class) {
  if (GetClass(Class->ClassName()) != Class) RegisterClass(Class);
}

// Whether a property of type Actual is served by an editor registered for Registered.
bool TypeMatches(PTypeInfo Registered, PTypeInfo Actual) {
  // An editor for a class type also serves descendants; for example, an editor registered for a
  // base class is offered for a property typed with a class derived from it.
  if (Registered == Actual) return true;
  return Registered->Kind == tkClass && Actual->Kind == tkClass && Actual->ClassType &&
         Actual->ClassType->InheritsFrom(Registered->ClassType);
}

// Whether P is a more specific registration than C, deciding in this order: one naming a component
// class beats one for any class; one naming the property beats one for any name; the nearer
// component class wins; for class-typed properties the nearer type wins; of equal ones the later
// registration wins.
bool IsBetter(const PropertyEditorEntry& P, const PropertyEditorEntry& C) {
  // True when exactly one of the two names a component class; the one naming a class wins.
  if (!P.component_class != !C.component_class) return P.component_class != nullptr;
  if (P.name.empty() != C.name.empty()) return !P.name.empty();
  // Both name a class here; unrelated or equal classes fall through to the type test.
  if (P.component_class && P.component_class != C.component_class) {
    if (P.component_class->InheritsFrom(C.component_class)) return true;
    if (C.component_class->InheritsFrom(P.component_class)) return false;
  }
  if (P.type != C.type && P.type->Kind == tkClass && C.type->Kind == tkClass) {
    if (P.type->ClassType->InheritsFrom(C.type->ClassType)) return true;
    if (C.type->ClassType->InheritsFrom(P.type->ClassType)) return false;
  }
  // Ties go to P; GetPropertyEditor passes each later entry as P, so the later registration of
  // equal ones wins.
  return true;
}

// Kinds without a case fall to the plain TPropertyEditor. A class property holding a component
// gets the by-name editor, and any other class gets the nested-object one.
TPropertyEditor* DefaultPropertyEditor(const TPropInfo* Info, IDesigner* Designer, int Count) {
  switch (Info->Kind()) {
    case tkInteger: return new TIntegerProperty(Designer, Count);
    case tkWChar: return new TOrdinalProperty(Designer, Count);
    case tkEnumeration: return new TEnumProperty(Designer, Count);
    case tkSet: return new TSetProperty(Designer, Count);
    case tkFloat: return new TFloatProperty(Designer, Count);
    case tkString: return new TStringProperty(Designer, Count);
    case tkMethod: return new TMethodProperty(Designer, Count);
    case tkClass:
      if (Info->PropType()->ClassType && Info->PropType()->ClassType->InheritsFrom(TComponent::StaticClass()))
        return new TComponentProperty(Designer, Count);
      return new TClassProperty(Designer, Count);
  }
  return new TPropertyEditor(Designer, Count);
}

}  // namespace

// ---- Palette --------------------------------------------------------------------------------

void RegisterComponents(const String& Page, std::initializer_list<TClass> ComponentClasses) {
  auto& pages = Registrations().pages;
  auto page = std::find_if(pages.begin(), pages.end(), [&](const TPalettePage& p) { return p.Name == Page; });
  // A new page goes at the end, so PalettePages keeps the order pages were first named.
  if (page == pages.end()) page = pages.insert(pages.end(), TPalettePage{Page, {}});
  for (TClass c : ComponentClasses) {
    RegisterForFormFiles(c);
    // A class already on this page is skipped, but the same class may sit on several pages.
    if (std::find(page->Classes.begin(), page->Classes.end(), c) == page->Classes.end()) page->Classes.push_back(c);
  }
}

void RegisterNoIcon(std::initializer_list<TClass> ComponentClasses) {
  auto& no_icon = Registrations().no_icon;
  for (TClass c : ComponentClasses) {
    RegisterForFormFiles(c);
    if (std::find(no_icon.begin(), no_icon.end(), c) == no_icon.end()) no_icon.push_back(c);
  }
}

const std::vector<TPalettePage>& PalettePages() { return Registrations().pages; }

// Returns a copy, so changing the result leaves the palette as it is.
std::vector<TClass> PaletteClasses(const String& Page) {
  for (const TPalettePage& p : Registrations().pages)
    if (p.Name == Page) return p.Classes;
  return {};
}

bool IsNoIconClass(TClass ComponentClass) {
  const auto& no_icon = Registrations().no_icon;
  return std::find(no_icon.begin(), no_icon.end(), ComponentClass) != no_icon.end();
}

// Only this registry is reset; classes already handed to RegisterClass for form files stay
// registered.
void ClearDesignRegistrations() { Registrations() = Registry{}; }

// ---- Component editors ----------------------------------------------------------------------

void RegisterComponentEditor(TClass ComponentClass, TComponentEditorClass EditorClass) {
  // Duplicates are kept. GetComponentEditor lets the later of two entries for one class win,
  // because a class counts as inheriting from itself.
  Registrations().component_editors.push_back({ComponentClass, EditorClass});
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, IDesigner* Designer) {
  const ComponentEditorEntry* best = nullptr;
  for (const ComponentEditorEntry& e : Registrations().component_editors) {
    if (!Component->InheritsFrom(e.component_class)) continue;
    // An entry replaces best only when its class descends from (or equals) best's class. For
    // example, with editors registered for A and then for B derived from A, a component of a class
    // derived from B gets B's editor, whatever the registration order.
    if (!best || e.component_class->InheritsFrom(best->component_class)) best = &e;
  }
  // The factory returns a raw new object; the unique_ptr takes ownership of it.
  if (best) return std::unique_ptr<TComponentEditor>(best->editor(Component, Designer));
  return std::make_unique<TDefaultEditor>(Component, Designer);
}

void TComponentEditor::Edit() {
  if (GetVerbCount() > 0) ExecuteVerb(0);
}

void TComponentEditor::ExecuteVerb(int) {}

String TComponentEditor::GetVerb(int) { return {}; }

int TComponentEditor::GetVerbCount() { return 0; }

void TDefaultEditor::Edit() {
  // Without a designer the double click does nothing.
  if (Designer()) Designer()->SelectComponent(Component());
}

// ---- Property editors -----------------------------------------------------------------------

void RegisterPropertyEditor(PTypeInfo PropertyType, TClass ComponentClass, const String& PropertyName,
                            TPropertyEditorClass EditorClass) {
  // A null component class and an empty name are allowed, as wildcards; only the type and the
  // factory are required.
  if (!PropertyType || !EditorClass) throw EInvalidOperation(L"A property editor needs a type and a class");
  Registrations().property_editors.push_back({PropertyType, ComponentClass, PropertyName, EditorClass});
}

std::unique_ptr<TPropertyEditor> GetPropertyEditor(const std::vector<TPersistent*>& Selection,
                                                   const String& PropName, IDesigner* Designer) {
  // An empty selection yields nullptr.
  if (Selection.empty()) return nullptr;
  std::vector<const TPropInfo*> infos;
  for (TPersistent* p : Selection) {
    const TPropInfo* info = p ? vcl::GetPropInfo(p, PropName) : nullptr;
    // Yields nullptr when any selected object is null, lacks the property, or publishes it with a
    // different type than the first one.
    if (!info || (!infos.empty() && info->PropType() != infos.front()->PropType())) return nullptr;
    infos.push_back(info);
  }
  const TPropInfo* info = infos.front();
  const PropertyEditorEntry* best = nullptr;
  for (const PropertyEditorEntry& e : Registrations().property_editors) {
    if (!TypeMatches(e.type, info->PropType())) continue;
    // A class-restricted entry applies only when every selected object descends from that class.
    if (e.component_class && !std::all_of(Selection.begin(), Selection.end(), [&](TPersistent* p) {
          return p->InheritsFrom(e.component_class);
        }))
      continue;
    // Property names are compared without regard to case.
    if (!e.name.empty() && !SameText(e.name, info->Name())) continue;
    if (!best || IsBetter(e, *best)) best = &e;
  }
  const int count = static_cast<int>(Selection.size());
  std::unique_ptr<TPropertyEditor> editor(best ? best->editor(Designer, count)
                                               : DefaultPropertyEditor(info, Designer, count));
  // Entries are filled in selection order, so entry 0 is the first selected object, the one whose
  // value GetValue shows.
  for (int i = 0; i < count; ++i) editor->SetPropEntry(i, Selection[static_cast<size_t>(i)], infos[static_cast<size_t>(i)]);
  return editor;
}

// ---- The designer of a form -----------------------------------------------------------------

namespace {
// The component, what it owns and the controls it holds, all in design state.
void SetDesigningTree(TComponent* Component, bool Value) {
  // The recursion over Controls also reaches held controls that this component does not own.
  Component->SetDesigning(Value, true);
  if (auto* control = dynamic_cast<TWinControl*>(Component))
    for (int i = 0; i < control->ControlCount(); ++i) SetDesigningTree(control->Controls(i), Value);
}
}  // namespace

TFormDesigner::TFormDesigner(TCustomForm* Form) : form_(Form) {
  // A null form throws before anything is put into design state.
  if (!Form) throw EInvalidOperation(L"A designer needs a form");
  SetDesigningTree(Form, true);
  Form->SetDesigner(this);
}

TFormDesigner::~TFormDesigner() {
  // Clears the form's hook only when it is still this designer; after FormDestroying, form_ is
  // null and the freed form is not touched.
  if (form_ && form_->Designer() == this) form_->SetDesigner(nullptr);
}

void TFormDesigner::AddComponent(TComponent* Component) { SetDesigningTree(Component, true); }

// Only counts calls; nothing is saved.
void TFormDesigner::Modified() { ++modified_count_; }

String TFormDesigner::UniqueName(const String& BaseName) {
  String base = BaseName;
  // One leading T or t is dropped, unless it is the whole name: "TButton" gives "Button", while
  // "T" stays "T".
  if (base.size() > 1 && (base[0] == L'T' || base[0] == L't')) base.erase(0, 1);
  for (int i = 1;; ++i) {
    const String name = base + std::to_wstring(i);
    // Tries Button1, Button2, ... and returns the first that no component of the form has and that
    // differs from the form's own name regardless of case. Without a form, the first name, base
    // plus 1, is returned.
    if (!form_ || (!form_->FindComponent(name) && !SameText(form_->Name(), name))) return name;
  }
}

void TFormDesigner::SelectComponent(TPersistent* Instance) {
  // nullptr clears the selection, and it is still added to the history.
  selection_ = Instance;
  selections_.push_back(Instance);
}

}  // namespace vcl
