// Unit ka_reg: the library's entry into the IDE. Register puts the components on the palette page
// "Kaleidra" and installs the editors below; the editors open the design-time dialogs or call one
// operation of a component, and tell the form's designer of the change.
//
// The palette bitmaps, the verb strings and the dialogs' form files are resources of the DLL
// (design/kaleidra_design.rc); a program that links the static library and opens the editors
// links that resource script too.
#pragma once

#include "vcl/designintf.h"

namespace ka_reg {

// Fills the design-time host's palette and editor registries.
void Register();

// The PngImage of a PNG image list item or a PNG storage item: edited in the PNG image dialog.
class TkaPNGPropertyEditor : public vcl::TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  // With exactly one item selected: the dialog, then the designer hears of a change (also after
  // Cancel).
  void Edit() override;
  vcl::TPropertyAttributes GetAttributes() override;
  // "(none)" for an empty image, else "PNG image".
  vcl::String GetValue() override;
};

// A string property named "Animation" of an animation (descendants only: TkaAnimation has none):
// opens the animation editor.
class TkaAnimationPropertyEditor : public vcl::TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  void Edit() override;
  vcl::TPropertyAttributes GetAttributes() override;
  // The animation's effect; "(none)" without a component.
  vcl::String GetValue() override;
};

// The verbs "New page" and "Delete page" of a page viewer, and of its pages.
class TkaPageViewerEditor : public vcl::TDefaultEditor {
 public:
  using TDefaultEditor::TDefaultEditor;
  void ExecuteVerb(int Index) override;
  vcl::String GetVerb(int Index) override;
  int GetVerbCount() override;
};

}  // namespace ka_reg
