// Unit ka_anilistdesigner: the animation list editor, a modeless window (one per list) that lists
// the animations of a TkaAnimationList by name, inserts, deletes and selects them and opens the
// animation editor on one; and the component editor that opens it from the form designer.
#pragma once

#include "effects/ka_ani.h"
#include "vcl/buttons.h"
#include "vcl/designintf.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace ka_anilistdesigner {

class TkaAniListDesignerForm : public vcl::TForm {
  VCL_CLASS(TkaAniListDesignerForm, vcl::TForm)
 public:
  // Reads the window (owned by the Application) from its form file.
  TkaAniListDesignerForm();
  // Leaves no animation of the list reporting its renames to this window.
  ~TkaAniListDesignerForm() override;

  ka_ani::TkaAnimationList* AnimationList() const { return FAnimationList; }
  // The animation last inserted, clicked or left selected after a deletion; nullptr at first.
  ka_ani::TkaAnimation* Selected() const { return FSelected; }
  vcl::IDesigner* Designer() const { return FDesigner; }

  // The controls, for whoever drives the window (the tests).
  vcl::TListBox* List() const { return FList; }
  vcl::TSpeedButton* AddButton() const { return FAddButton; }
  vcl::TSpeedButton* DeleteButton() const { return FDeleteButton; }

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  friend void ShowAniListDesignerForm(ka_ani::TkaAnimationList*, vcl::IDesigner*);

  // One row per animation of the list, each animation reporting its renames here.
  void BuildAniList();
  // Stops every animation of the list reporting to this window.
  void DetachItems();
  // A name for a new animation that no component of its owner has.
  vcl::String UniqueName(vcl::TComponent* Component);
  // The animation at the selected row; nullptr when no row is selected or the list has none there.
  ka_ani::TkaAnimation* SelectedRowItem();

  void DoClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void DoActivate(vcl::TObject* Sender);
  void DoAddButtonClick(vcl::TObject* Sender);
  void DoDeleteButtonClick(vcl::TObject* Sender);
  void DoListClick(vcl::TObject* Sender);
  void DoListDblClick(vcl::TObject* Sender);
  void DoItemChange(vcl::TObject* Sender);

  ka_ani::TkaAnimationList* FAnimationList = nullptr;
  ka_ani::TkaAnimation* FSelected = nullptr;
  vcl::TListBox* FList = nullptr;
  vcl::TPanel* FToolbar = nullptr;
  vcl::TSpeedButton* FAddButton = nullptr;
  vcl::TSpeedButton* FDeleteButton = nullptr;
  vcl::IDesigner* FDesigner = nullptr;
};

// Opens the window for AAnimationList, or brings back (restored) the one already open for it.
// ADesigner may be nullptr.
void ShowAniListDesignerForm(ka_ani::TkaAnimationList* AAnimationList, vcl::IDesigner* ADesigner);

// The component editor of TkaAnimationList: one verb, "Edit...", and the double click, both
// opening the window.
class TkaAnimationListEditor : public vcl::TDefaultEditor {
 public:
  using vcl::TDefaultEditor::TDefaultEditor;
  void Edit() override;
  void ExecuteVerb(int Index) override;
  vcl::String GetVerb(int Index) override;
  int GetVerbCount() override;
};

}  // namespace ka_anilistdesigner
