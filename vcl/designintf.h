// The design-time host: what the IDE offers a package's Register and its editors. It keeps the
// palette, the component and property editor registrations and a designer of a form, and is
// driven by code (tests, the demo) as the IDE would drive it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "vcl/classes.h"
#include "vcl/forms.h"
#include "vcl/typinfo.h"

namespace vcl {

// What a form's designer offers editors.
class IDesigner : public IDesignerHook {
 public:
  // The form (or data module) being designed.
  virtual TComponent* GetRoot() = 0;
  // A component name not yet used in the root: BaseName without a leading 'T', then 1, 2, ...
  virtual String UniqueName(const String& BaseName) = 0;
  // Shows the component in the object inspector (nullptr: nothing selected).
  virtual void SelectComponent(TPersistent* Instance) = 0;
};

// ---- Property editors -----------------------------------------------------------------------

enum TPropertyAttribute {
  paValueList, paSubProperties, paDialog, paMultiSelect, paAutoUpdate, paSortList, paReadOnly, paRevertable,
  paFullWidthName, paVolatileSubProperties, paVCL, paNotNestable
};
using TPropertyAttributes = Set<TPropertyAttribute>;

// Edits one published property of the selected objects (PropCount of them, all having it).
class TPropertyEditor {
 public:
  TPropertyEditor(IDesigner* ADesigner, int APropCount);
  virtual ~TPropertyEditor() = default;
  TPropertyEditor(const TPropertyEditor&) = delete;
  TPropertyEditor& operator=(const TPropertyEditor&) = delete;

  IDesigner* Designer() const { return designer_; }
  int PropCount() const { return static_cast<int>(entries_.size()); }
  TPersistent* GetComponent(int Index) const;
  const TPropInfo* GetPropInfo() const { return entries_.empty() ? nullptr : entries_[0].info; }
  String GetName() const;
  // Sets the object and property of one entry; the host calls it once per selected object.
  void SetPropEntry(int Index, TPersistent* Instance, const TPropInfo* PropInfo);

  virtual TPropertyAttributes GetAttributes();
  // The value as the object inspector shows it; SetValue parses what the user typed.
  virtual String GetValue();
  virtual void SetValue(const String& Value);
  // The dialog of paDialog editors; by default nothing.
  virtual void Edit();
  // The entries of a paValueList editor.
  virtual void GetValues(const std::function<void(const String&)>& Proc);
  // Whether every selected object has the same value.
  virtual bool AllEqual();

  // The property of the first object; setting writes every object, then tells the designer.
  int64_t GetOrdValue() const { return GetOrdValueAt(0); }
  int64_t GetOrdValueAt(int Index) const;
  void SetOrdValue(int64_t Value);
  String GetStrValue() const { return GetStrValueAt(0); }
  String GetStrValueAt(int Index) const;
  void SetStrValue(const String& Value);
  double GetFloatValue() const;
  void SetFloatValue(double Value);
  TObject* GetObjectValue() const;
  // Tells the designer that the form changed.
  void Modified();

 private:
  struct Entry {
    TPersistent* instance = nullptr;
    const TPropInfo* info = nullptr;
  };
  IDesigner* designer_;
  std::vector<Entry> entries_;
};

class TOrdinalProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  bool AllEqual() override;
};

class TIntegerProperty : public TOrdinalProperty {
 public:
  using TOrdinalProperty::TOrdinalProperty;
};

// Enumerations and booleans: a value list of the identifiers.
class TEnumProperty : public TOrdinalProperty {
 public:
  using TOrdinalProperty::TOrdinalProperty;
  TPropertyAttributes GetAttributes() override;
  void GetValues(const std::function<void(const String&)>& Proc) override;
};

class TSetProperty : public TOrdinalProperty {
 public:
  using TOrdinalProperty::TOrdinalProperty;
  TPropertyAttributes GetAttributes() override;
};

class TFloatProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
};

class TStringProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  bool AllEqual() override;
};

// Nested objects: "(TClassName)", edited through their own properties.
class TClassProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  String GetValue() override;
};

// References to other components, by name.
class TComponentProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  String GetValue() override;
  void SetValue(const String& Value) override;
  void GetValues(const std::function<void(const String&)>& Proc) override;
};

// Events: the name of the handler.
class TMethodProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override;
  String GetValue() override;
};

// A property editor class: makes an editor for a designer and a number of selected objects.
using TPropertyEditorClass = TPropertyEditor* (*)(IDesigner* Designer, int PropCount);
template <class E>
TPropertyEditorClass PropertyEditorClass() {
  return [](IDesigner* designer, int count) -> TPropertyEditor* { return new E(designer, count); };
}

// Offers EditorClass for published properties of type PropertyType (a class type also serves
// its descendants) of ComponentClass and its descendants (nullptr: any class) named
// PropertyName (empty: any name).
void RegisterPropertyEditor(PTypeInfo PropertyType, TClass ComponentClass, const String& PropertyName,
                            TPropertyEditorClass EditorClass);
// The editor the object inspector would use for the property PropName of the selected objects
// (which must all publish it): the most specific registration, else the default editor of the
// property's kind. nullptr when the first object has no such published property.
std::unique_ptr<TPropertyEditor> GetPropertyEditor(const std::vector<TPersistent*>& Selection,
                                                   const String& PropName, IDesigner* Designer);

// ---- Component editors ----------------------------------------------------------------------

// The editor of a component on the form: its verbs (the context menu) and its double click.
class TComponentEditor {
 public:
  TComponentEditor(TComponent* AComponent, IDesigner* ADesigner) : component_(AComponent), designer_(ADesigner) {}
  virtual ~TComponentEditor() = default;
  TComponentEditor(const TComponentEditor&) = delete;
  TComponentEditor& operator=(const TComponentEditor&) = delete;
  TComponent* Component() const { return component_; }
  IDesigner* Designer() const { return designer_; }
  // The double click; by default the first verb, when there is one.
  virtual void Edit();
  virtual void ExecuteVerb(int Index);
  virtual String GetVerb(int Index);
  virtual int GetVerbCount();

 private:
  TComponent* component_;
  IDesigner* designer_;
};

// The editor of components without one of their own: no verbs. The IDE's double click would
// open the default event's handler in its code editor; this host has no code editor, so Edit
// only selects the component.
class TDefaultEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
};

using TComponentEditorClass = TComponentEditor* (*)(TComponent* Component, IDesigner* Designer);
template <class E>
TComponentEditorClass ComponentEditorClass() {
  return [](TComponent* component, IDesigner* designer) -> TComponentEditor* { return new E(component, designer); };
}

void RegisterComponentEditor(TClass ComponentClass, TComponentEditorClass EditorClass);
// The editor registered for the nearest class of the component (the later registration of one
// class wins), else a TDefaultEditor.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, IDesigner* Designer);

// ---- Palette --------------------------------------------------------------------------------

struct TPalettePage {
  String Name;
  std::vector<TClass> Classes;
};

// Puts the classes on the palette page (made on first use), in order, and registers them for
// form files.
void RegisterComponents(const String& Page, std::initializer_list<TClass> ComponentClasses);
// Registers classes for form files that have no palette icon.
void RegisterNoIcon(std::initializer_list<TClass> ComponentClasses);
// The palette pages in the order they were made.
const std::vector<TPalettePage>& PalettePages();
// The classes of one page, empty when there is no such page.
std::vector<TClass> PaletteClasses(const String& Page);
bool IsNoIconClass(TClass ComponentClass);
// Forgets the palette and every editor registration, as a new IDE session would start.
void ClearDesignRegistrations();

// ---- The designer of a form -----------------------------------------------------------------

// Designs a form: while it lives the form and everything in it report csDesigning, and the form's
// Designer is this object.
class TFormDesigner : public IDesigner {
 public:
  explicit TFormDesigner(TCustomForm* Form);
  ~TFormDesigner() override;
  TFormDesigner(const TFormDesigner&) = delete;
  TFormDesigner& operator=(const TFormDesigner&) = delete;

  void Modified() override;
  // Nil once the form is freed.
  TComponent* GetRoot() override { return form_; }
  String UniqueName(const String& BaseName) override;
  void SelectComponent(TPersistent* Instance) override;
  void FormDestroying() override { form_ = nullptr; }

  int ModifiedCount() const { return modified_count_; }
  TPersistent* Selection() const { return selection_; }
  // Every SelectComponent call in order, nullptr included.
  const std::vector<TPersistent*>& SelectionHistory() const { return selections_; }
  // Puts a component added later (and what it owns or holds) into design state too.
  void AddComponent(TComponent* Component);

 private:
  TCustomForm* form_;
  int modified_count_ = 0;
  TPersistent* selection_ = nullptr;
  std::vector<TPersistent*> selections_;
};

}  // namespace vcl
