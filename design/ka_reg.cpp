/*
 * Registers the library's components on the "Kaleidra" palette page and installs the editors that
 * the IDE calls. The property editors show a fixed text in the inspector, refuse typed input and
 * open a dialog, but only when exactly one component is selected. The page viewer's component
 * editor serves both the viewer and its pages: it resolves either one to the viewer before adding
 * a page or deleting the active page, then tells the designer.
 */
#include "design/ka_reg.h"

#include "controls/ka_buttonlabel.h"
#include "controls/ka_image.h"
#include "controls/ka_imagelist.h"
#include "controls/ka_labels.h"
#include "controls/ka_notebook.h"
#include "controls/ka_pageviewer.h"
#include "controls/ka_panel.h"
#include "controls/ka_pngimagelist.h"
#include "controls/ka_pngpanel.h"
#include "controls/ka_pngview.h"
#include "controls/ka_pngxbutton.h"
#include "controls/ka_splash.h"
#include "controls/ka_toolbar.h"
#include "controls/ka_xbutton.h"
#include "design/ka_anilistdesigner.h"
#include "design/ka_nbpageseditor.h"
#include "design/ka_pngimageeditor.h"
#include "design/ka_reg_res.h"
#include "effects/ka_ani.h"
#include "effects/ka_form.h"

namespace ka_reg {

using vcl::paDialog;
using vcl::paReadOnly;
using vcl::String;
using vcl::TPropertyAttributes;

namespace {

// The notebook's Pages: edited in the pages dialog only.
class TkaSetPagesProperty : public vcl::TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;

  void Edit() override {
    // With several components selected nothing opens; the static_cast relies on this editor being
    // registered only for the notebook's Pages.
    if (PropCount() == 1) ka_nbpageseditor::Execute(static_cast<ka_controls::TkaNoteBook*>(GetComponent(0)));
  }
  // paDialog gives the inspector row a button that calls Edit.
  TPropertyAttributes GetAttributes() override { return {paDialog}; }
  String GetValue() override { return L"(Pages)"; }
  // No typed text changes the pages. An empty value would hand the notebook a nil list, which
  // either fails or drops every page; neither is what clearing the row in the inspector means.
  void SetValue(const String&) override {}
};

// Replaces the default editor of the class-typed property PropertyName on ComponentClass only;
// nothing when the class does not publish it.
void RewritePublishedProperty(vcl::TClass ComponentClass, const String& PropertyName) {
  // GetPropInfo yields null when the class does not publish the property, and then nothing is
  // registered.
  const vcl::TPropInfo* info = vcl::GetPropInfo(ComponentClass, PropertyName);
  if (!info) return;
  vcl::RegisterPropertyEditor(info->PropType(), ComponentClass, PropertyName,
                              vcl::PropertyEditorClass<TkaPNGPropertyEditor>());
}

}  // namespace

void Register() {
  vcl::RegisterComponents(L"Kaleidra", {
                                           ka_ani::TkaAnimationList::StaticClass(),
                                           ka_form::TkaAnimationForm::StaticClass(),
                                           ka_controls::TkaLayeredSplashForm::StaticClass(),
                                           ka_imagelist::TkaImageList::StaticClass(),
                                           ka_image::TkaImage::StaticClass(),
                                           ka_controls::TkaXButton::StaticClass(),
                                           ka_controls::TkaButtonLabel::StaticClass(),
                                           ka_controls::TkaXLabel::StaticClass(),
                                           ka_controls::TkaReflectLabel::StaticClass(),
                                           ka_pngimagelist::TkaPngImageList::StaticClass(),
                                           ka_controls::TkaPngXButton::StaticClass(),
                                           ka_pngimagelist::TkaPngImageStorage::StaticClass(),
                                           ka_controls::TkaPngImageView::StaticClass(),
                                           ka_controls::TkaPanel::StaticClass(),
                                           ka_controls::TkaNoteBook::StaticClass(),
                                           ka_controls::TkaToolBarEx::StaticClass(),
                                           ka_controls::TkaPngImagePanel::StaticClass(),
                                           ka_controls::TkaPageViewer::StaticClass(),
                                       });
  // Registered for form files without a palette icon, so that streamed viewer pages can be
  // created.
  vcl::RegisterClass(ka_controls::TkaPageViewerPage::StaticClass());
  // An animation gets no icon on the form; it appears as a child of its animation list.
  vcl::RegisterNoIcon({ka_ani::TkaAnimation::StaticClass()});
  vcl::RegisterComponentEditor(ka_controls::TkaPageViewer::StaticClass(),
                               vcl::ComponentEditorClass<TkaPageViewerEditor>());
  // The same editor on the page makes the verbs reachable when a page is the selected component.
  vcl::RegisterComponentEditor(ka_controls::TkaPageViewerPage::StaticClass(),
                               vcl::ComponentEditorClass<TkaPageViewerEditor>());
  vcl::RegisterComponentEditor(ka_ani::TkaAnimationList::StaticClass(),
                               vcl::ComponentEditorClass<ka_anilistdesigner::TkaAnimationListEditor>());
  vcl::RegisterPropertyEditor(vcl::TypeInfo<String>(), ka_ani::TkaAnimation::StaticClass(), L"Animation",
                              vcl::PropertyEditorClass<TkaAnimationPropertyEditor>());
  // The same PNG editor is installed on both item classes that publish PngImage.
  RewritePublishedProperty(ka_pngimagelist::TkaPngImageItem::StaticClass(), L"PngImage");
  RewritePublishedProperty(ka_pngimagelist::TkaPngStorageImageItem::StaticClass(), L"PngImage");
  vcl::RegisterPropertyEditor(vcl::TypeInfo<vcl::TStrings*>(), ka_controls::TkaNoteBook::StaticClass(), L"Pages",
                              vcl::PropertyEditorClass<TkaSetPagesProperty>());
}

// ---- TkaPNGPropertyEditor -------------------------------------------------------------------

void TkaPNGPropertyEditor::Edit() {
  // Only a single selection is edited.
  if (PropCount() != 1) return;
  ka_pngimageeditor::ExecutePngEditor(static_cast<ka_pngimage::TkaPngImage*>(GetObjectValue()));
  // Also after Cancel: the designer cannot tell whether the dialog changed anything.
  Modified();
}

TPropertyAttributes TkaPNGPropertyEditor::GetAttributes() {
  // paReadOnly keeps typed text out; the image is changed only through the dialog.
  return TStringProperty::GetAttributes() + TPropertyAttributes{paDialog, paReadOnly};
}

String TkaPNGPropertyEditor::GetValue() {
  // A missing object and an empty image both read as "(none)".
  auto* image = dynamic_cast<vcl::TGraphic*>(GetObjectValue());
  return !image || image->Empty() ? L"(none)" : L"PNG image";
}

// ---- TkaAnimationPropertyEditor -------------------------------------------------------------

void TkaAnimationPropertyEditor::Edit() {
  if (PropCount() != 1) return;
  // The animation editor writes into the animation itself; the designer is not told here.
  if (auto* animation = dynamic_cast<ka_ani::TkaAnimation*>(GetComponent(0))) animation->ShowDesigner();
}

TPropertyAttributes TkaAnimationPropertyEditor::GetAttributes() {
  return TStringProperty::GetAttributes() + TPropertyAttributes{paDialog, paReadOnly};
}

String TkaAnimationPropertyEditor::GetValue() {
  // PropCount is checked first so that GetComponent(0) is not asked for a component that is not
  // there; a component that is not an animation also gives "(none)".
  auto* animation = PropCount() > 0 ? dynamic_cast<ka_ani::TkaAnimation*>(GetComponent(0)) : nullptr;
  return animation ? animation->Effect() : String(L"(none)");
}

// ---- TkaPageViewerEditor --------------------------------------------------------------------

void TkaPageViewerEditor::ExecuteVerb(int Index) {
  auto* viewer = dynamic_cast<ka_controls::TkaPageViewer*>(Component());
  // A page maps to its parent; when that parent is not a page viewer, viewer becomes null and no
  // page changes.
  if (auto* page = dynamic_cast<ka_controls::TkaPageViewerPage*>(Component()))
    viewer = dynamic_cast<ka_controls::TkaPageViewer*>(page->Parent());
  if (viewer) {
    if (Index == 0) viewer->Pages()->Add();
    // The page's destruction updates the viewer.
    else if (Index == 1 && viewer->ActivePage()) delete viewer->ActivePage();
  }
  // The designer is told even when no page changed.
  if (Designer()) Designer()->Modified();
}

String TkaPageViewerEditor::GetVerb(int Index) {
  switch (Index) {
    // The verb texts come from the string table under the identifiers of ka_reg_res.h.
    case 0: return vcl::LoadStr(KA_STR_NEW_PAGE);
    case 1: return vcl::LoadStr(KA_STR_DELETE_PAGE);
    default: return {};
  }
}

// The count matches the two cases of GetVerb and ExecuteVerb, indices 0 and 1.
int TkaPageViewerEditor::GetVerbCount() { return 2; }

}  // namespace ka_reg
